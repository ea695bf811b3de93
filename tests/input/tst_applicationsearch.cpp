/*
 * Tests desktop-entry parsing and the application search over a throwaway folder tree that
 * initTestCase builds once for every test. Parse is checked on byte arrays with a locale, Read on
 * paths, and Command on the Exec or URL value. TFindThread runs to completion on explicit system
 * and user folders, and TFileList is driven through its done signal on folders taken from the XDG
 * environment variables. DoFileExecute is checked with a recording runner. The tree mixes shadowed
 * IDs, hidden and NoDisplay entries, unreadable files and a symbolic-link cycle, so each search
 * row can aim at one rule.
 */
#include "input/DesktopEntry.h"
#include "input/TFileList.h"
#include "input/TFindThread.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The application search: reading desktop entries, and walking XDG
// application folders in a temporary tree.
class TestApplicationSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void commandDropsFieldCodes_data();
    void commandDropsFieldCodes();
    void anythingButARegularFileIsUnreadable();
    void search_data();
    void search();
    void standardFoldersComeFromTheEnvironment();
    void choosingAnEntryRunsTheEntryFile();
    void destroyingARunningSearchStopsIt();

private:
    // Returns the tree path with a trailing slash, so callers append file names directly.
    QString folder(const QString &name) const { return m_tree.filePath(name) + u'/'; }
    QTemporaryDir m_tree;
};

namespace {

bool write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Builds a minimal Application entry; extra goes after the Exec line, so it must end with its own
// newline.
QByteArray entry(const char *name, const char *exec, const char *extra = "")
{
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + exec + "\n" + extra;
}

}  // namespace

void TestApplicationSearch::initTestCase()
{
    QVERIFY(m_tree.isValid());
    // sys1 and sys2 play the system data folders and user the user's one; the search rows depend
    // on exactly the files created here.
    const QString sys1 = folder("sys1/applications");
    const QString sys2 = folder("sys2/applications");
    const QString user = folder("user/applications");
    QVERIFY(write(sys1 + "firefox.desktop", entry("Firefox Web Browser", "firefox %u")));
    QVERIFY(write(sys1 + "gimp.desktop", entry("GIMP", "gimp %F", "NoDisplay=true\n")));
    QVERIFY(write(sys1 + "editor.desktop", entry("Text Editor", "gedit %U")));
    // Lying in a subfolder gives this entry the ID kde-konsole, the same ID as sys2's
    // kde-konsole.desktop, so only this one is expected.
    QVERIFY(write(sys1 + "kde/konsole.desktop", entry("Konsole", "konsole")));
    // The length is passed explicitly because the literal starts with a NUL byte, which would
    // otherwise end it at once.
    QVERIFY(write(sys1 + "broken.desktop", QByteArray("\x00\xff garbage", 10)));
    QVERIFY(write(sys1 + "masked.desktop", entry("Masked", "masked")));
    QVERIFY(write(sys1 + "readme.txt", "firefox"));
    // Links sys1/applications/loop back to sys1/applications itself, a cycle; the search tests
    // must still finish within their wait.
    QVERIFY(QFile::link(sys1, sys1 + "loop"));
    // Same ID as sys1's firefox.desktop; since sys1 comes first, Firefox Old must never appear.
    QVERIFY(write(sys2 + "firefox.desktop", entry("Firefox Old", "firefox-old")));
    QVERIFY(write(sys2 + "kde-konsole.desktop", entry("Konsole Old", "konsole-old")));
    // Hidden=true in the user folder masks sys1's entry with the same ID completely.
    QVERIFY(write(user + "masked.desktop", entry("Masked", "masked", "Hidden=true\n")));
    QVERIFY(write(user + "editor.desktop", entry("My Editor", "myeditor")));
    // Has the group but neither Type nor Exec, so it has no command and is listed by its path.
    QVERIFY(write(user + "noexec.desktop", "[Desktop Entry]\nName=NoExec\n"));
    QVERIFY(write(user + "boxer.desktop", entry("Boxer", "boxer")));
}

void TestApplicationSearch::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<bool>("noDisplay");
    QTest::addColumn<bool>("hidden");

    const QByteArray localised = "[Desktop Entry]\nName=Files\nName[de]=Dateien\nName[de_AT]=Dateien (AT)\n"
                                 "Name[sr@latin]=Datoteke\nExec=files\n";
    QTest::newRow("the main keys") << entry("Files", "files %U") << "C" << true << "Files" << "files %U" << false
                                   << false;
    // de_AT.UTF-8 selects Name[de_AT]; the encoding after the dot plays no part in the key chosen.
    QTest::newRow("lang_COUNTRY beats lang") << localised << "de_AT.UTF-8" << true << "Dateien (AT)" << "files"
                                             << false << false;
    QTest::newRow("lang when the country has none") << localised << "de_DE.UTF-8" << true << "Dateien" << "files"
                                                    << false << false;
    // There is no Name[sr_RS@latin] or Name[sr_RS] here, so sr_RS@latin falls to Name[sr@latin].
    QTest::newRow("lang@MODIFIER before lang") << localised << "sr_RS@latin" << true << "Datoteke" << "files"
                                               << false << false;
    QTest::newRow("no translation in the C locale") << localised << "C" << true << "Files" << "files" << false
                                                    << false;
    QTest::newRow("escapes, blanks around = and CR LF line ends")
        << QByteArray("[Desktop Entry]\r\nName = A\\sB\\\\C\r\nExec= run\\tit\r\n") << "" << true << "A B\\C"
        << "run\tit" << false << false;
    QTest::newRow("comments, other groups and keys outside the group are ignored")
        << QByteArray("Name=Before\n# Name=Comment\n[Desktop Entry]\nName=Main\nExec=main\n"
                      "[Desktop Action new]\nName=Action\nExec=other\n")
        << "" << true << "Main" << "main" << false << false;
    QTest::newRow("NoDisplay and Hidden") << entry("X", "x", "NoDisplay=true\nHidden=true\n") << "" << true << "X"
                                          << "x" << true << true;
    QTest::newRow("a file without the group is not readable")
        << QByteArray("Name=Loose\nExec=loose\n") << "" << false << "" << "" << false << false;
    QTest::newRow("binary garbage is not readable") << QByteArray("\x00\xff\xfe[\x01", 5) << "" << false << ""
                                                    << "" << false << false;
}

void TestApplicationSearch::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, locale);
    const DesktopEntry parsed = DesktopEntry::Parse(bytes, locale);
    QTEST(parsed.readable, "readable");
    QTEST(parsed.Name, "name");
    QTEST(parsed.Exec, "exec");
    QTEST(parsed.NoDisplay, "noDisplay");
    QTEST(parsed.Hidden, "hidden");
}

void TestApplicationSearch::commandDropsFieldCodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("command");
    QTest::newRow("file and URL codes go") << entry("A", "firefox %u") << "firefox";
    // Field codes and the blanks before them are removed and %% becomes one percent sign, so the
    // %s after it is kept as text.
    QTest::newRow("%% stays a percent sign") << entry("A", "app --x=%%s %F %i %c %k") << "app --x=%s";
    // For Type=Link the command is the URL value itself.
    QTest::newRow("a link runs its URL")
        << QByteArray("[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n") << "https://example.org/";
}

void TestApplicationSearch::commandDropsFieldCodes()
{
    QFETCH(QByteArray, bytes);
    QTEST(DesktopEntry::Parse(bytes, QString()).Command(), "command");
}

void TestApplicationSearch::anythingButARegularFileIsUnreadable()
{
    // A folder path and a missing file both fail; only the existing regular file reads.
    QVERIFY(!DesktopEntry::Read(folder("sys1/applications"), QString()).readable);
    QVERIFY(!DesktopEntry::Read(folder("nowhere") + "x.desktop", QString()).readable);
    QVERIFY(DesktopEntry::Read(folder("sys1/applications") + "firefox.desktop", QString()).readable);
}

void TestApplicationSearch::search_data()
{
    QTest::addColumn<QString>("filter");
    // A caption is the Name and the command joined by a backspace character, or the entry's path
    // when it has no usable name and command.
    QTest::addColumn<QStringList>("captions");  // "@" stands for the tree

    QTest::newRow("the name and the command, without field codes")
        << "fire" << QStringList{"Firefox Web Browser\bfirefox"};
    QTest::newRow("the filter ignores case and matches the Name too")
        << "WEB BROW" << QStringList{"Firefox Web Browser\bfirefox"};
    QTest::newRow("the user's entry beats a system entry with the same ID")
        << "edit" << QStringList{"My Editor\bmyeditor"};
    QTest::newRow("subfolders are searched, and give the ID a prefix")
        << "konsole" << QStringList{"Konsole\bkonsole"};
    QTest::newRow("a Hidden user entry masks the system one") << "masked" << QStringList();
    QTest::newRow("NoDisplay entries are left out") << "gimp" << QStringList();
    // The garbage bytes make the entry unreadable, yet it still appears, under its full path.
    QTest::newRow("an unreadable entry is listed by its path")
        << "broken" << QStringList{"@/sys1/applications/broken.desktop"};
    QTest::newRow("an entry without a command is listed by its path")
        << "noexec" << QStringList{"@/user/applications/noexec.desktop"};
    // "ox" hits Firefox in sys1 and Boxer in the user folder; the expected order puts the system
    // match first.
    QTest::newRow("system folders come first, then the user's")
        << "ox" << QStringList{"Firefox Web Browser\bfirefox", "Boxer\bboxer"};
    QTest::newRow("only desktop entries count") << "readme" << QStringList();
}

void TestApplicationSearch::search()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, captions);
    // The locale is fixed to C so the untranslated Name values are the ones matched.
    TFindThread thread({folder("sys1/applications"), folder("sys2/applications")}, folder("user/applications"),
                       filter, QStringLiteral("C"));
    thread.start();
    QVERIFY(thread.wait(10000));
    QStringList found;
    for (const ApplicationMatch &match : thread.Results())
        found.append(match.caption());
    // replaceInStrings turns each "@" into the tree path, so the expected captions hold real
    // paths.
    QCOMPARE(found, captions.replaceInStrings(QStringLiteral("@"), m_tree.path()));
}

void TestApplicationSearch::standardFoldersComeFromTheEnvironment()
{
    // XDG_DATA_DIRS is colon-separated; each of its entries and XDG_DATA_HOME get applications
    // appended to form the folders compared below.
    qputenv("XDG_DATA_HOME", m_tree.filePath("user").toUtf8());
    qputenv("XDG_DATA_DIRS", (m_tree.filePath("sys1") + u':' + m_tree.filePath("sys2")).toUtf8());
    QCOMPARE(TFileList::UserApplicationFolder(), m_tree.filePath("user/applications"));
    QCOMPARE(TFileList::SystemApplicationFolders(),
             (QStringList{m_tree.filePath("sys1/applications"), m_tree.filePath("sys2/applications")}));

    TFileList list(QStringLiteral("konsole"));
    // The search runs in the background; the spy's wait runs the event loop until done is emitted
    // or 10 s pass.
    QSignalSpy done(&list, &TFileList::done);
    list.AddStandardPaths();
    QVERIFY(done.wait(10000));
    QVERIFY(list.IsDone());
    // Konsole Old in sys2 shares the ID kde-konsole with sys1's kde/konsole.desktop, so a single
    // match is expected.
    QCOMPARE(list.Matches().size(), 1);
    QCOMPARE(list.Matches().at(0).name, QStringLiteral("Konsole"));
}

void TestApplicationSearch::choosingAnEntryRunsTheEntryFile()
{
    ApplicationMatch match;
    match.entryPath = QStringLiteral("/usr/share/applications/my app.desktop");
    match.name = QStringLiteral("My App");
    match.command = QStringLiteral("myapp");
    QString ran;
    bool recorded = false;
    bool quiet = true;
    TFileList::DoFileExecute(
        match,
        [&](const QString &line, bool record, bool beQuiet, KeyState) {
            ran = line;
            recorded = record;
            quiet = beQuiet;
            return true;
        },
        KeyState{});
    // The runner gets the entry file's path, not its command, in double quotes because the path
    // has a blank; the run is recorded and not quiet.
    QCOMPARE(ran, QStringLiteral("\"/usr/share/applications/my app.desktop\""));
    QVERIFY(recorded);
    QVERIFY(!quiet);
}

void TestApplicationSearch::destroyingARunningSearchStopsIt()
{
    auto list = std::make_unique<TFileList>(QStringLiteral("e"));
    list->AddPath({folder("sys1/applications"), folder("sys2/applications")}, folder("user/applications"));
    // The one-letter filter "e" matches many entries in the tree, giving the search work to do
    // when reset destroys the list.
    list.reset();  // waits for the thread; nothing is left running
}

QTEST_GUILESS_MAIN(TestApplicationSearch)
#include "tst_applicationsearch.moc"
