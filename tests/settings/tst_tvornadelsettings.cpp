/*
 * Drives TVornadelSettings through construction, loading and saving, with each outside dependency
 * replaced by a fake: a per-user store, screen facts, a clock and a debug log. init gives each
 * test a fresh temporary directory, store and screen. makeSettings points the settings' data path
 * into that directory, and the tests write and read the settings file at SettingsFilePath. Loading
 * is checked field by field through SettingsFieldTexts, and saving by reading the file back with
 * IniFile to compare section order, key order and values, and by reading the store.
 */
#include "library/IniFile.h"
#include "settings/SettingsFieldTexts.h"
#include "settings/TVornadelSettings.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "text/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

namespace {

// Contains a space; the run value is expected to be this path wrapped in quotes.
const QString kProgramPath = QStringLiteral("/opt/Vornadel Apps/vornadel");

// Finds a field's text by name; an unknown name gives a marker text that matches none of the
// expected values used here, so a misspelt field name fails the comparison.
QString field(const TVornadelSettings &settings, const QString &name)
{
    for (const auto &[fieldName, text] : SettingsFieldTexts(settings)) {
        if (fieldName == name)
            return text;
    }
    return QStringLiteral("<no field %1>").arg(name);
}

// Reads a saved file back as the tests inspect it: the bytes are decoded by TextCodec with the
// Utf8 rule for unmarked text, then parsed as INI.
IniFile readIni(const QString &path)
{
    return IniFile::parse(TextCodec::decode(readBytes(path), TextCodec::NoMarkRule::Utf8).text);
}

}  // namespace

class TestTVornadelSettings : public QObject {
    Q_OBJECT
private slots:
    void init();

    void dateFormatDefaultFollowsShortDatePattern_data();
    void dateFormatDefaultFollowsShortDatePattern();
    void createTakesStoreValuesAndScreenFacts();
    void urlExtensionsSplitLikeACommaList_data();
    void urlExtensionsSplitLikeACommaList();

    void loadReadsAndNormalises_data();
    void loadReadsAndNormalises();
    void mainPositionIsPulledBackInsideTheWorkArea();

    void newFileIsWrittenInWriteOrder();
    void existingFileKeepsOrderAndUnknownKeys();
    void quotedFormatsRoundTrip();
    void runValueFollowsAutoStart_data();
    void runValueFollowsAutoStart();
    void failedWriteKeepsFileAndStore_data();
    void failedWriteKeepsFileAndStore();

private:
    std::unique_ptr<TVornadelSettings> makeSettings(const QString &datePattern = QStringLiteral("M/d/yy"));

    std::unique_ptr<QTemporaryDir> m_dir;
    FakePerUserStore m_store;
    FakeScreenInfo m_screen;
    FakeClock m_clock;
    FakeDebugOutput m_debug;
};

// Runs before each test function and each data row; m_clock and m_debug persist across tests,
// while the directory, store and screen are replaced.
void TestTVornadelSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = FakePerUserStore();
    m_screen = FakeScreenInfo();
}

std::unique_ptr<TVornadelSettings> TestTVornadelSettings::makeSettings(const QString &datePattern)
{
    auto settings =
        std::make_unique<TVornadelSettings>(m_store, m_screen, m_clock, m_debug, kProgramPath, datePattern);
    // The path ends in a slash, as does the missing-folder path that failedWriteKeepsFileAndStore
    // puts in its place.
    settings->UserDataPath = m_dir->path() + u'/';
    return settings;
}

// A pattern with d before M gives day/month; any other order, including year first or no month at
// all, gives month/day. Loading with no settings file must leave that default untouched.
void TestTVornadelSettings::dateFormatDefaultFollowsShortDatePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("dateFormat");
    const QString dayFirst = QStringLiteral("\"Mem: \"%fm%\" - \"d/m");
    const QString monthFirst = QStringLiteral("\"Mem: \"%fm%\" - \"m/d");
    QTest::newRow("a day-first pattern gives day/month") << "dd.MM.yyyy" << dayFirst;
    QTest::newRow("a month-first pattern gives month/day") << "M/d/yyyy" << monthFirst;
    QTest::newRow("year-month-day counts as month first") << "yyyy-MM-dd" << monthFirst;
    QTest::newRow("a pattern without a month counts its month as first") << "dd yyyy" << monthFirst;
}

void TestTVornadelSettings::dateFormatDefaultFollowsShortDatePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, dateFormat);
    const auto settings = makeSettings(pattern);
    QCOMPARE(settings->DateFormat, dateFormat);
    settings->LoadFromFile();
    QCOMPARE(settings->DateFormat, dateFormat);
}

// The first block checks the defaults with an empty store. The rest sets values under the program
// key, a run value and swapped mouse buttons, and each of these overrides its default.
void TestTVornadelSettings::createTakesStoreValuesAndScreenFacts()
{
    {
        const auto settings = makeSettings();
        QCOMPARE(settings->TimeFormat, QStringLiteral("h:nn am/pm"));
        QCOMPARE(settings->MainHeight, 20);
        QCOMPARE(settings->PrimaryMouseButton, 1);
        QVERIFY(!settings->bAutoStart);
        QCOMPARE(settings->slURLExts.join(u','), TVornadelSettings::kDefaultURLExtensions);
        QCOMPARE(settings->CmdFont, (FontSpec{QStringLiteral("Tahoma"), 1, 0, 11, 0}));
    }
    m_store.set(IPerUserStore::kProgramKey, QStringLiteral("TimeFormat"), QStringLiteral("hh:nn"));
    m_store.set(IPerUserStore::kProgramKey, QStringLiteral("DateFormat"), QStringLiteral("yyyy"));
    m_store.set(IPerUserStore::kRunKey, IPerUserStore::kRunValueName, QStringLiteral("\"/x\""));
    m_screen.buttonsSwapped = true;
    const auto settings = makeSettings();
    QCOMPARE(settings->TimeFormat, QStringLiteral("hh:nn"));
    QCOMPARE(settings->DateFormat, QStringLiteral("yyyy"));
    QVERIFY(settings->bAutoStart);
    QCOMPARE(settings->PrimaryMouseButton, 2);
}

// URLExtensions from the store is split at commas and white space and lower-cased, and quotes
// protect an item. Empty items between commas or after a final comma survive, but an empty value
// yields no items.
void TestTVornadelSettings::urlExtensionsSplitLikeACommaList_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("extensions");
    QTest::newRow("items are lower-cased and split at commas")
        << ".COM,.Org" << QStringList{".com", ".org"};
    QTest::newRow("white space ends an item as a comma does")
        << " .a .b, .c" << QStringList{".a", ".b", ".c"};
    QTest::newRow("a quoted item keeps commas and blanks")
        << "\"x, y\",.z" << QStringList{"x, y", ".z"};
    QTest::newRow("empty items between commas and after a final comma are kept")
        << ".a,,.b," << QStringList{".a", "", ".b", ""};
    QTest::newRow("an empty value gives no items") << "" << QStringList{};
}

void TestTVornadelSettings::urlExtensionsSplitLikeACommaList()
{
    QFETCH(QString, value);
    QFETCH(QStringList, extensions);
    m_store.set(IPerUserStore::kProgramKey, QStringLiteral("URLExtensions"), value);
    QCOMPARE(makeSettings()->slURLExts, extensions);
}

void TestTVornadelSettings::loadReadsAndNormalises_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("expected");

    // Screen: desktop 0,0-1920,1080; work area 0,0-1920,1040; text height 16.
    QTest::newRow("no file: main strip sits at the work area's bottom right")
        << "" << "MainLeft" << "1673";
    // With no file, the height is 16 + 4 = 20 and the top is the work area bottom 1040 minus 20
    // plus 1, which is 1021. The left is 1920 - 250 + 3 = 1673, the formula
    // mainPositionIsPulledBackInsideTheWorkArea spells out.
    QTest::newRow("no file: strip top uses the text height") << "" << "MainTop" << "1021";
    QTest::newRow("no file: strip height is the text height plus 4") << "" << "MainHeight" << "20";
    QTest::newRow("no file: Win is the main hotkey's modifier") << "" << "BringUpMod" << "8";
    QTest::newRow("no file: Jot sits above the bottom right") << "" << "Frm_JotTop" << "880";
    QTest::newRow("no file: Setup left") << "" << "Frm_SetupLeft" << "1470";
    QTest::newRow("no file: Dynamic Input left") << "" << "Frm_ParametersLeft" << "1570";
    QTest::newRow("no file: command font") << "" << "CmdFont" << "Tahoma,1,65535,11,0";
    QTest::newRow("no file: Jot font follows the command font and Jot text colour")
        << "" << "JotFont" << "Tahoma,1,16777215,11,0";
    QTest::newRow("Jot font takes size from the command font and colour from ColorText")
        << "[Main]\nEditFontSize=14\nEditFontStyle=3\n[Jot]\nColorText=255\nFontName=\"Mono\""
        << "JotFont" << "Mono,1,255,14,3";
    // The rows put the limit for Left and Top five pixels short of the desktop's edge. Left 1915
    // stays, while Left 5000 and Top 1076 on a 1080-high desktop return to the default position.
    // Negative values are not pulled back.
    QTest::newRow("a main Left past the desktop's right edge is pulled back")
        << "[Main]\nLeft=5000" << "MainLeft" << "1673";
    QTest::newRow("a main Left just inside the edge stays") << "[Main]\nLeft=1915" << "MainLeft" << "1915";
    QTest::newRow("a main Top past the bottom is pulled back") << "[Main]\nTop=1076" << "MainTop" << "1021";
    QTest::newRow("a negative main Left stays") << "[Main]\nLeft=-30" << "MainLeft" << "-30";
    // Other windows are clamped differently. Jot Top -300 goes to 0, and Jot Left 1890 with width
    // 200 becomes 1920 - 200 = 1720. The Dynamic Input Left and Top go back to 1920 - 300 = 1620
    // and 1080 - 200 = 880.
    QTest::newRow("a Jot Top above the desktop goes to its top") << "[Jot]\nTop=-300" << "Frm_JotTop" << "0";
    QTest::newRow("a Jot Left past the right edge keeps the window's width in view")
        << "[Jot]\nLeft=1890\nWidth=200" << "Frm_JotLeft" << "1720";
    QTest::newRow("a Setup Top past the bottom keeps its height in view")
        << "[Setup]\nTop=1001" << "Frm_SetupTop" << "780";
    QTest::newRow("a Dynamic Input Left past the right edge goes back 300")
        << "[Parameters]\nLeft=3000" << "Frm_ParametersLeft" << "1620";
    QTest::newRow("a Dynamic Input Top past the bottom goes back 200")
        << "[Parameters]\nTop=1001" << "Frm_ParametersTop" << "880";
    // 0 switches the icon off, but a non-numeric value such as yes is ignored and the default
    // stays.
    QTest::newRow("ShowTrayIcon 0 turns the icon off") << "[General]\nShowTrayIcon=0" << "bShowTrayIcon"
                                                       << "false";
    QTest::newRow("ShowTrayIcon yes leaves the default") << "[General]\nShowTrayIcon=yes" << "bShowTrayIcon"
                                                         << "true";
    QTest::newRow("GrabWinR 1 takes over Win+R") << "[General]\nGrabWinR=1" << "bGrabWinR" << "true";
    QTest::newRow("sections and keys ignore letter case")
        << "[general]\nstayontop=0" << "bStayOnTop" << "false";
    // Numbers may be hexadecimal with 0x or $, so $51 is 81, and a value that is not a number
    // keeps the default, which is also 81 here. A colour of -1 reads as 2^32 - 1.
    QTest::newRow("hexadecimal with 0x") << "[General]\nAutocompleteOffers=0x3" << "AutoCompleteOffers" << "3";
    QTest::newRow("hexadecimal with $") << "[General]\nBringUpKey=$51" << "BringUpKey" << "81";
    QTest::newRow("a bad number keeps the default") << "[General]\nBringUpKey=Q" << "BringUpKey" << "81";
    QTest::newRow("a negative colour reads as its 32-bit pattern")
        << "[Main]\nClippedColor=-1" << "Color_Clipboard" << "4294967295";
    // Exactly one outer pair of quotes is removed, so doubled quotes leave one pair in the value.
    QTest::newRow("the formats lose one pair of quotes")
        << "[General]\nTimeFormat=\"\"hh:nn\"\"" << "TimeFormat" << "\"hh:nn\"";
    // The value -1 reads as true.
    QTest::newRow("a key read-only by hand is honoured")
        << "[General]\nSaveVDLOnExit=-1" << "bSaveVDLOnExit" << "true";
    // Section names match regardless of case, so both sections feed the same setting and the later
    // WeekAdjust wins.
    QTest::newRow("a later occurrence of a key wins")
        << "[Calendar]\nWeekAdjust=1\n[CALENDAR]\nWeekAdjust=-1" << "iWeekAdjust" << "-1";
    // A UTF-8 byte-order mark before the first section does not stop [Main] from being found.
    QTest::newRow("a byte-order mark is skipped")
        << "\xEF\xBB\xBF[Main]\nWidth=300" << "MainWidth" << "300";
}

void TestTVornadelSettings::loadReadsAndNormalises()
{
    QFETCH(QString, file);
    QFETCH(QString, fieldName);
    QFETCH(QString, expected);
    const auto settings = makeSettings();
    // An empty file string means no file is written, so the row checks defaults.
    if (!file.isEmpty())
        writeBytes(settings->SettingsFilePath(), file.toUtf8());
    settings->LoadFromFile();
    QCOMPARE(field(*settings, fieldName), expected);
}

void TestTVornadelSettings::mainPositionIsPulledBackInsideTheWorkArea()
{
    // A panel on the left and a second screen below: the work area is 100..1920
    // wide, the desktop reaches down to 2160.
    m_screen.workArea = {100, 0, 1920, 1040};
    m_screen.desktop = {0, 0, 1920, 2160};
    // A text height of 26 gives a strip height of 26 + 4 = 30.
    m_screen.textHeightPixels = 26;
    const auto settings = makeSettings();
    writeBytes(settings->SettingsFilePath(), "[Main]\nLeft=1916\nTop=2155\n");
    settings->LoadFromFile();
    // Left 1916 passes the limit five short of the 1920 edge, so it goes to the work area width
    // 1820 - 250 + 3. Top 2155 is exactly five short of the 2160 bottom and stays, while Top 2156
    // goes to the work area bottom 1040 minus the height 30 plus 1.
    QCOMPARE(settings->MainHeight, 30);
    QCOMPARE(settings->MainLeft, 1820 - 250 + 3);
    QCOMPARE(settings->MainTop, 2155);
    writeBytes(settings->SettingsFilePath(), "[Main]\nTop=2156\n");
    settings->LoadFromFile();
    QCOMPARE(settings->MainTop, 1040 - 30 + 1);
}

// A new file starts with a byte-order mark, uses only CRLF line ends and ends with a blank line.
// Sections and keys follow a fixed write order, and reloading the file gives the same field texts,
// so the write and read paths agree.
void TestTVornadelSettings::newFileIsWrittenInWriteOrder()
{
    const auto settings = makeSettings();
    settings->LoadFromFile();
    settings->bGhost = true;
    QVERIFY(settings->SaveToFile());

    const QByteArray bytes = readBytes(settings->SettingsFilePath());
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Main]\r\nActiveOpacity=200\r\nIdleOpacity=200\r\nGhost=1\r\n"));
    QVERIFY(bytes.endsWith("WeekAdjust=0\r\n\r\n"));
    QVERIFY(!bytes.contains("\n\n") && !bytes.contains("\r\r"));

    const IniFile ini = readIni(settings->SettingsFilePath());
    QCOMPARE(ini.sectionNames(), (QStringList{"Main", "General", "LastPersist", "Jot", "Setup", "Parameters",
                                              "Calendar"}));
    QCOMPARE(ini.keys("Main"),
             (QStringList{"ActiveOpacity", "IdleOpacity", "Ghost", "AutoHide", "Left", "Top", "Width", "Locked",
                          "LeftMargin", "Color", "EditColor", "CuckooColor", "ClippedColor", "EditFontName",
                          "EditFontCharSet", "EditFontColor", "EditFontSize", "EditFontStyle", "ColorDate",
                          "ColorTime", "ColorMail"}));
    QCOMPARE(ini.keys("General"),
             (QStringList{"UseUTF8", "AllowAltTab", "ShowTrayIcon", "ChaseCursor", "StayOnTop",
                          "AutocompleteOffers", "GrabWinR", "GrabWinQ", "GrabWinSpace", "NoMouseActivation",
                          "BringUpKey", "BringUpModifier", "CommandsRunCount", "CuckooAdvanceWarning",
                          "CuckooEnabled", "DefaultShowType", "TimeFormat", "DateFormat"}));
    QCOMPARE(ini.keys("Jot"), (QStringList{"Height", "Width", "Left", "Top", "BringUpJotKey",
                                           "BringUpJotModifier", "Color", "ColorText"}));
    QCOMPARE(ini.keys("Setup"), (QStringList{"Height", "Width", "Left", "Top"}));
    QCOMPARE(ini.keys("Parameters"), (QStringList{"Left", "Top", "Width"}));
    QCOMPARE(ini.keys("Calendar"), (QStringList{"ShowWeekNumbers", "WeekAdjust"}));
    // LastPersist is the fake clock's fixed time in this text form.
    QCOMPARE(ini.value("LastPersist", "LastPersist"), QStringLiteral("3-14-26 09:26:53"));
    QCOMPARE(ini.value("General", "DateFormat"), QStringLiteral("\"Mem: \"%fm%\" - \"m/d"));
    QCOMPARE(ini.value("Main", "ClippedColor"), QStringLiteral("15859569"));

    // What was written reads back as the same settings.
    const auto reloaded = makeSettings();
    reloaded->LoadFromFile();
    QCOMPARE(SettingsFieldTexts(*reloaded), SettingsFieldTexts(*settings));
}

// Sections and keys already in the file keep their place and spelling, and unknown keys and
// sections stay. Known keys are updated in place rather than added: stayontop keeps its lower-case
// name yet reads back as 1. Missing known keys follow the existing ones, and Main ends with
// exactly the 21 keys a new file gets.
void TestTVornadelSettings::existingFileKeepsOrderAndUnknownKeys()
{
    const auto settings = makeSettings();
    writeBytes(settings->SettingsFilePath(), "; hand-made\r\n[General]\r\nZeta=keep me\r\nstayontop=0\r\n"
                                             "[Custom]\r\nx=1\r\n[Main]\r\nLeft=5\r\nColor=-1\r\n");
    settings->LoadFromFile();
    settings->bStayOnTop = true;
    QVERIFY(settings->SaveToFile());

    const IniFile ini = readIni(settings->SettingsFilePath());
    QCOMPARE(ini.sectionNames(), (QStringList{"General", "Custom", "Main", "LastPersist", "Jot", "Setup",
                                              "Parameters", "Calendar"}));
    QCOMPARE(ini.keys("General").mid(0, 3), (QStringList{"Zeta", "stayontop", "UseUTF8"}));
    QCOMPARE(ini.value("General", "Zeta"), QStringLiteral("keep me"));
    QCOMPARE(ini.value("General", "StayOnTop"), QStringLiteral("1"));
    QCOMPARE(ini.value("Custom", "x"), QStringLiteral("1"));
    QCOMPARE(ini.keys("Main").mid(0, 3), (QStringList{"Left", "Color", "ActiveOpacity"}));
    // Color=-1 from the hand-made file is written back as -1.
    QCOMPARE(ini.value("Main", "Color"), QStringLiteral("-1"));
    QCOMPARE(ini.keys("Main").size(), 21);
}

// Saving adds one pair of quotes around the format and loading removes one, so a format that
// itself starts and ends with quotes survives the round trip.
void TestTVornadelSettings::quotedFormatsRoundTrip()
{
    const auto settings = makeSettings();
    settings->LoadFromFile();
    settings->TimeFormat = QStringLiteral("\"at\" hh:nn \"o'clock\"");
    QVERIFY(settings->SaveToFile());
    QCOMPARE(readIni(settings->SettingsFilePath()).value("General", "TimeFormat"),
             QStringLiteral("\"\"at\" hh:nn \"o'clock\"\""));

    const auto reloaded = makeSettings();
    reloaded->LoadFromFile();
    QCOMPARE(reloaded->TimeFormat, settings->TimeFormat);
    QCOMPARE(reloaded->DateFormat, settings->DateFormat);
}

void TestTVornadelSettings::runValueFollowsAutoStart_data()
{
    QTest::addColumn<bool>("autoStart");
    QTest::newRow("auto-start writes the quoted program path") << true;
    QTest::newRow("no auto-start deletes the value") << false;
}

// Saving rewrites the run value from bAutoStart, replacing the old path with the quoted program
// path or deleting the value, and stores LastPersist under the program key in both cases.
void TestTVornadelSettings::runValueFollowsAutoStart()
{
    QFETCH(bool, autoStart);
    m_store.set(IPerUserStore::kRunKey, IPerUserStore::kRunValueName, QStringLiteral("\"/old/vornadel\""));
    const auto settings = makeSettings();
    settings->LoadFromFile();
    settings->bAutoStart = autoStart;
    QVERIFY(settings->SaveToFile());

    const auto run = m_store.readValue(IPerUserStore::kRunKey, IPerUserStore::kRunValueName);
    QCOMPARE(run.has_value(), autoStart);
    if (autoStart)
        QCOMPARE(*run, u'"' + kProgramPath + u'"');
    QCOMPARE(m_store.readValue(IPerUserStore::kProgramKey, QStringLiteral("LastPersist")),
             QStringLiteral("3-14-26 09:26:53"));
}

void TestTVornadelSettings::failedWriteKeepsFileAndStore_data()
{
    QTest::addColumn<bool>("settingsFileUnreadable");
    QTest::newRow("the data folder is missing") << false;
    QTest::newRow("the settings file cannot be read") << true;
}

// There are two failure paths: a data folder that does not exist, or a directory where the
// settings file should be. In both cases SaveToFile returns false, logs an error line as the last
// debug line, leaves the store empty and leaves the directory in place.
void TestTVornadelSettings::failedWriteKeepsFileAndStore()
{
    QFETCH(bool, settingsFileUnreadable);
    const auto settings = makeSettings();
    if (settingsFileUnreadable)
        QVERIFY(QDir().mkdir(settings->SettingsFilePath()));
    else
        settings->UserDataPath = m_dir->path() + QStringLiteral("/missing/");
    // A successful save would write a run value, so an empty store afterwards shows that nothing
    // was stored after the failure.
    settings->bAutoStart = true;

    QVERIFY(!settings->SaveToFile());
    QVERIFY(!m_debug.lines().isEmpty());
    QVERIFY(m_debug.lines().last().startsWith(QStringLiteral("TVornadelSettings::SaveToFile:Error: ")));
    QVERIFY(m_store.values.isEmpty());
    QCOMPARE(QFileInfo(settings->SettingsFilePath()).isDir(), settingsFileUnreadable);
}

QTEST_GUILESS_MAIN(TestTVornadelSettings)
#include "tst_tvornadelsettings.moc"
