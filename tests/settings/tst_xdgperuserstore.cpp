/*
 * Checks XdgPerUserStore, which keeps named values under key paths in an ini-style store.ini
 * inside the XDG config folder. The run value is the exception: the store maps it onto an
 * autostart desktop entry. init gives each test a fresh temporary folder and points HOME and
 * XDG_CONFIG_HOME inside it, so store paths can be compared exactly. The tests cover path
 * resolution, value round trips and refusal of names and values that would break the file's line
 * structure. They also cover how the autostart Exec line is quoted and escaped.
 */
#include "platform/linux/XdgPerUserStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The run key with the run value name is the one pair the store routes to the autostart file
// instead of store.ini.
const QString kProgramKey = IPerUserStore::kProgramKey;
const QString kRunKey = IPerUserStore::kRunKey;
const QString kRunName = IPerUserStore::kRunValueName;

// Returns an empty string when the file cannot be opened, so a missing file and an empty one read
// the same.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestXdgPerUserStore : public QObject {
    Q_OBJECT
private slots:
    void init();

    void storeFollowsHomeAndXdgConfigHome();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void unstorableNamesAndValuesAreRefused();
    void runValueIsTheAutostartEntry_data();
    void runValueIsTheAutostartEntry();
    void hiddenAutostartEntryCountsAsAbsent();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestXdgPerUserStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/config")));
}

void TestXdgPerUserStore::storeFollowsHomeAndXdgConfigHome()
{
    XdgPerUserStore store;
    QVERIFY(store.writeValue(kProgramKey, QStringLiteral("SettingsPath"), QStringLiteral("/data/")));
    const QString file = m_dir->path() + QStringLiteral("/config/vornadel/store.ini");
    QCOMPARE(store.storeFilePath(), file);
    // The section header is the full key path in brackets, lines end in CRLF, and values are
    // written in double quotes.
    QVERIFY(readText(file).contains(QStringLiteral("[Software\\Kestor Systems\\Vornadel]\r\n"
                                                   "SettingsPath=\"/data/\"\r\n")));
    // Key paths and names compare ignoring case; a new instance sees the value.
    QCOMPARE(XdgPerUserStore().readValue(kProgramKey.toUpper(), QStringLiteral("settingspath")),
             QStringLiteral("/data/"));

    // The path is recomputed on each call: with XDG_CONFIG_HOME unset it falls back to
    // $HOME/.config, where nothing was written, so the value reads as absent.
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(store.storeFilePath(), m_dir->path() + QStringLiteral("/home/.config/vornadel/store.ini"));
    QCOMPARE(store.readValue(kProgramKey, QStringLiteral("SettingsPath")), std::nullopt);
}

void TestXdgPerUserStore::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain text") << "h:nn am/pm";
    QTest::newRow("empty text") << "";
    QTest::newRow("blanks at both ends") << "  x  ";
    // Quotes inside a value are the hard case, because the file itself wraps values in quotes;
    // reading must return them unchanged.
    QTest::newRow("text in quotes") << "\"quoted\"";
    QTest::newRow("two quotes") << "\"\"";
    QTest::newRow("equals signs and brackets") << "a=b [c]";
    QTest::newRow("non-Latin text") << "\u65E5\u672C \U0001F600";
}

void TestXdgPerUserStore::valuesRoundTrip()
{
    QFETCH(QString, value);
    XdgPerUserStore store;
    QVERIFY(store.writeValue(kProgramKey, QStringLiteral("Other"), QStringLiteral("kept")));
    QVERIFY(store.writeValue(kProgramKey, QStringLiteral("Value"), value));
    QCOMPARE(store.readValue(kProgramKey, QStringLiteral("Value")), value);
    QVERIFY(store.deleteValue(kProgramKey, QStringLiteral("Value")));
    QCOMPARE(store.readValue(kProgramKey, QStringLiteral("Value")), std::nullopt);
    // Deleting a value that is already gone still reports success.
    QVERIFY(store.deleteValue(kProgramKey, QStringLiteral("Value")));
    // A delete touches only the named value; its neighbour in the same key survives.
    QCOMPARE(store.readValue(kProgramKey, QStringLiteral("Other")), QStringLiteral("kept"));
}

void TestXdgPerUserStore::unstorableNamesAndValuesAreRefused()
{
    XdgPerUserStore store;
    // These writes are refused because they would put an "=" into a name, or a line break or
    // section header into the file; afterwards no Injected value exists and no x was stored.
    QVERIFY(!store.writeValue(kProgramKey, QStringLiteral("a=b"), QStringLiteral("x")));
    QVERIFY(!store.writeValue(kProgramKey, QStringLiteral("Name"), QStringLiteral("one\nInjected=1")));
    QVERIFY(!store.writeValue(QStringLiteral("Key\r\n[Other]"), QStringLiteral("Name"), QStringLiteral("x")));
    QCOMPARE(store.readValue(kProgramKey, QStringLiteral("Injected")), std::nullopt);
    QVERIFY(!QFile::exists(store.storeFilePath()) || !readText(store.storeFilePath()).contains(u'x'));

    // ensureKey alone writes the section header, even with no values under it.
    QVERIFY(store.ensureKey(kProgramKey));
    QVERIFY(readText(store.storeFilePath()).startsWith(QStringLiteral("[Software\\Kestor Systems\\Vornadel]")));
}

void TestXdgPerUserStore::runValueIsTheAutostartEntry_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("a plain path stays bare") << "/usr/bin/vornadel" << "/usr/bin/vornadel";
    QTest::newRow("a blank makes quotes") << "/opt/My Apps/vornadel" << "\"/opt/My Apps/vornadel\"";
    // Inside quotes, $, `, backslash and quote each gain a backslash, and every backslash is then
    // doubled again because the desktop file treats backslash as an escape.
    QTest::newRow("shell characters are quoted and escaped, backslashes doubled for the key file")
        << "/opt/a$b`c\\d\"e/vornadel" << "\"/opt/a\\\\$b\\\\`c\\\\\\\\d\\\\\"e/vornadel\"";
    // A desktop Exec line treats % as a field code, so a literal one is written as %%.
    QTest::newRow("a percent sign is doubled") << "/opt/100%/vornadel" << "/opt/100%%/vornadel";
}

void TestXdgPerUserStore::runValueIsTheAutostartEntry()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    XdgPerUserStore store;
    QCOMPARE(store.readValue(kRunKey, kRunName), std::nullopt);
    QVERIFY(store.ensureKey(kRunKey));
    // The run value is a quoted command line; it reads back in the same quoted form, even through
    // a lower-cased key, and store.ini is never created.
    QVERIFY(store.writeValue(kRunKey, kRunName, u'"' + program + u'"'));

    const QString entry = m_dir->path() + QStringLiteral("/config/autostart/vornadel.desktop");
    QCOMPARE(store.autostartFilePath(), entry);
    const QString text = readText(entry);
    // The desktop entry uses LF line ends, unlike the CRLF of store.ini.
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    QVERIFY2(text.contains(QStringLiteral("\nExec=") + exec + u'\n'), qPrintable(text));
    QCOMPARE(store.readValue(kRunKey.toLower(), kRunName), u'"' + program + u'"');
    QVERIFY(!QFile::exists(store.storeFilePath()));

    // Deleting the run value removes the whole desktop file.
    QVERIFY(store.deleteValue(kRunKey, kRunName));
    QVERIFY(!QFile::exists(entry));
    QCOMPARE(store.readValue(kRunKey, kRunName), std::nullopt);
}

void TestXdgPerUserStore::hiddenAutostartEntryCountsAsAbsent()
{
    XdgPerUserStore store;
    // The entry is written by hand with a valid Exec line, so only its Hidden=true line can make
    // readValue report nothing.
    QVERIFY(QDir().mkpath(QFileInfo(store.autostartFilePath()).absolutePath()));
    QFile file(store.autostartFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=vornadel\nHidden=true\n");
    file.close();
    QCOMPARE(store.readValue(kRunKey, kRunName), std::nullopt);
}

QTEST_GUILESS_MAIN(TestXdgPerUserStore)
#include "tst_xdgperuserstore.moc"
