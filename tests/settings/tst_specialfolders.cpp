/*
 * Checks how special-folder indexes map to XDG folders and when the folder dialog is shown.
 * initTestCase points HOME and the XDG variables at a temporary directory and writes a
 * user-dirs.dirs file there. The QTemporaryDir member keeps that directory alive for every test.
 * RecordingFolderPicker stands in for the dialog, recording each call and always answering
 * /chosen.
 */
#include "platform/IFolderPicker.h"
#include "settings/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingFolderPicker : public IFolderPicker {
public:
    QString pickFolder(const QString &title, const QString &rootFolder, const QString &initialFolder) override
    {
        calls.append(QStringList{title, rootFolder, initialFolder});
        return QStringLiteral("/chosen");
    }
    QList<QStringList> calls;
};

}  // namespace

class TestSpecialFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void foldersFollowTheXdgSettings_data();
    void foldersFollowTheXdgSettings();
    void browseOnlyForRootsOneToNine();

private:
    QTemporaryDir m_dir;
};

void TestSpecialFolders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString home = m_dir.path();
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/cfg")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    QVERIFY(QDir().mkpath(home + QStringLiteral("/cfg")));
    QFile dirs(home + QStringLiteral("/cfg/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // The entries cover a $HOME-relative path, one with a trailing slash and an absolute path.
    dirs.write("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
               "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen/\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
}

void TestSpecialFolders::foldersFollowTheXdgSettings_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("folder");  // "~" stands for the home folder
    // Rows 1 and 2 come from XDG_DATA_HOME, row 6 from XDG_CONFIG_HOME, and rows 4, 5, 8 and 9
    // from user-dirs.dirs. Index 7 and any index outside 0 to 9 give an empty string.
    QTest::newRow("0 is the system applications folder") << 0 << "/usr/share/applications";
    QTest::newRow("1 is the user's applications folder") << 1 << "~/data/applications";
    QTest::newRow("2 is the user's applications folder too") << 2 << "~/data/applications";
    QTest::newRow("3 is the file-system root") << 3 << "/";
    QTest::newRow("4 is the desktop folder") << 4 << "~/Desk";
    QTest::newRow("5 is the documents folder") << 5 << "/srv/docs";
    QTest::newRow("6 is the configuration folder") << 6 << "~/cfg";
    QTest::newRow("7 has no folder") << 7 << "";
    QTest::newRow("8 is the templates folder without its trailing slash") << 8 << "~/Vorlagen";
    QTest::newRow("9 is the desktop") << 9 << "~/Desk";
    QTest::newRow("an unknown index has no folder") << 10 << "";
    QTest::newRow("a negative index has no folder") << -1 << "";
}

void TestSpecialFolders::foldersFollowTheXdgSettings()
{
    QFETCH(int, index);
    QFETCH(QString, folder);
    // replace edits the fetched copy in place, turning each ~ into the temporary home path before
    // the comparison.
    QCOMPARE(GetSpecialFolder(index), folder.replace(u'~', m_dir.path()));
}

// Roots 0, 7 and 10 return an empty string without ever calling the picker. Root 3 passes its
// folder, /, to the picker as the root folder, with the title and initial folder unchanged, and
// returns the picker's answer.
void TestSpecialFolders::browseOnlyForRootsOneToNine()
{
    RecordingFolderPicker picker;
    QCOMPARE(BrowseForFolder(picker, QStringLiteral("t"), 0, QString()), QString());
    QCOMPARE(BrowseForFolder(picker, QStringLiteral("t"), 7, QString()), QString());
    QCOMPARE(BrowseForFolder(picker, QStringLiteral("t"), 10, QString()), QString());
    QVERIFY(picker.calls.isEmpty());
    QCOMPARE(BrowseForFolder(picker, QStringLiteral("Select the application startup path..."), 3,
                             QStringLiteral("/usr")),
             QStringLiteral("/chosen"));
    QCOMPARE(picker.calls, (QList<QStringList>{{"Select the application startup path...", "/", "/usr"}}));
}

QTEST_GUILESS_MAIN(TestSpecialFolders)
#include "tst_specialfolders.moc"
