/*
 * Holds the program's settings and moves them between fields, the settings INI file and the
 * per-user store. The constructor sets the defaults that depend on the machine (mouse buttons, the
 * locale's date order) and reads the time and date formats, the URL extensions and the Run value
 * from the store. LoadFromFile parses the settings file, and LoadFromIni fills each field, falling
 * back to a constant or to the field's current value, then pulls windows back onto the desktop.
 * SaveToFile reads the file again, lets StoreToIni overwrite the keys it owns, writes the file
 * whole, then updates the Run value and LastPersist in the store. LoadFromIni relies on values the
 * constructor set, so it must run after the constructor.
 */
#include "settings/TVornadelSettings.h"

#include "library/IniFile.h"
#include "library/IniQuoting.h"
#include "platform/IClock.h"
#include "platform/IDebugOutput.h"
#include "platform/IPerUserStore.h"
#include "platform/IScreenInfo.h"
#include "platform/AtomicFileWriter.h"
#include "settings/HistoryFile.h"
#include "text/TextCodec.h"

#include <QFile>

namespace {

// Section names in the settings file; LastPersist also names the value written under the store's
// program key.
const QString kMain = QStringLiteral("Main");
const QString kGeneral = QStringLiteral("General");
const QString kLastPersist = QStringLiteral("LastPersist");
const QString kJot = QStringLiteral("Jot");
const QString kSetup = QStringLiteral("Setup");
const QString kParameters = QStringLiteral("Parameters");
const QString kCalendar = QStringLiteral("Calendar");

const QString kDefaultFontName = QStringLiteral("Tahoma");
// Text measured in the command font to size the main window's height.
const QString kTextHeightSample = QStringLiteral("Wg!");
const QString kDefaultTimeFormat = QStringLiteral("h:nn am/pm");
const QString kDateFormatMonthFirst = QStringLiteral("\"Mem: \"%fm%\" - \"m/d");
const QString kDateFormatDayFirst = QStringLiteral("\"Mem: \"%fm%\" - \"d/m");

// Point size of the command font before loading; LoadFromIni uses it as the fallback for
// EditFontSize, and the jot font falls back to the command font's size.
constexpr int kCmdFontSize = 11;
// Added to the measured text height: text 16 high gives a main window 20 high.
constexpr int kMainHeightPadding = 4;
// The Win (Super) modifier. The Alt default that older Windows releases
// needed because they reserved Win+Q does not apply here.
constexpr int kWinModifier = 8;

// Where a window counts as pushed off the desktop's right and bottom edges.
constexpr int kEdgeSlackRight = 40;
// With the desktop's bottom at 1080, a top below 1000 counts as off the bottom edge.
constexpr int kEdgeSlackBottom = 80;

// 1-based position of the first occurrence, 0 when missing, so that a missing
// letter sorts first.
qsizetype positionOf(const QString &text, QChar letter)
{
    return text.indexOf(letter) + 1;
}

QString defaultDateFormat(const QString &shortDatePattern)
{
    // "M/d/yyyy" puts M at 1 and d at 3, so the month comes first; "dd.MM.yyyy" puts d at 1 and M
    // at 4, so the day comes first. A pattern without M counts as month first, one with neither
    // letter as day first.
    const bool monthFirst = positionOf(shortDatePattern, u'M') < positionOf(shortDatePattern, u'd');
    return monthFirst ? kDateFormatMonthFirst : kDateFormatDayFirst;
}

// Reads the key as a signed 32-bit number and keeps its bits, so "-1" becomes 0xFFFFFFFF;
// writeSigned writes the same bits back as a signed number.
std::uint32_t readColor(const IniFile &ini, const QString &section, const QString &key, std::uint32_t fallback)
{
    return std::uint32_t(ini.readInteger(section, key, std::int32_t(fallback)));
}

// Same bit-keeping conversion as readColor, for codes and counts held unsigned.
std::uint32_t readCardinal(const IniFile &ini, const QString &section, const QString &key,
                           std::uint32_t fallback)
{
    return std::uint32_t(ini.readInteger(section, key, std::int32_t(fallback)));
}

// qint64 holds every int and 32-bit value passed here without loss.
void writeInt(IniFile &ini, const QString &section, const QString &key, qint64 value)
{
    ini.setValue(section, key, QString::number(value));
}

// Writes the bits as a signed number: 0xFFFFFFFF becomes "-1", which readColor and readCardinal
// turn back into 0xFFFFFFFF.
void writeSigned(IniFile &ini, const QString &section, const QString &key, std::uint32_t value)
{
    writeInt(ini, section, key, std::int32_t(value));
}

void writeBool(IniFile &ini, const QString &section, const QString &key, bool value)
{
    ini.setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Only the corner moves; the sizes stay as read.
struct Bounds {
    int left;
    int top;
};

// Pulls a side window back when it was left beyond the desktop's right or
// bottom edge or before its left or top edge.
Bounds clampToDesktop(Bounds bounds, const ScreenRect &desktop, int widthBack, int heightBack)
{
    // A window more than 40 past the right edge is pulled back by widthBack: with desktop.right at
    // 1920 and a width of 300, a left of 1900 (past 1880) becomes 1620.
    if (bounds.left > desktop.right - kEdgeSlackRight)
        bounds.left = desktop.right - widthBack;
    if (bounds.top > desktop.bottom - kEdgeSlackBottom)
        bounds.top = desktop.bottom - heightBack;
    // The left and top checks run last, so a window larger than the desktop ends at its left and
    // top edges.
    if (bounds.left < desktop.left)
        bounds.left = desktop.left;
    if (bounds.top < desktop.top)
        bounds.top = desktop.top;
    return bounds;
}

}  // namespace

TVornadelSettings::TVornadelSettings(IPerUserStore &store, IScreenInfo &screen, IClock &clock,
                                     IDebugOutput &debug, const QString &programPath,
                                     const QString &shortDatePattern)
    : m_store(store), m_screen(screen), m_clock(clock), m_debug(debug), m_programPath(programPath)
{
    // Button 2 counts as primary when the system swaps the mouse buttons, otherwise button 1.
    PrimaryMouseButton = m_screen.mouseButtonsSwapped() ? 2 : 1;

    // These values are the fallbacks for LoadFromIni; the command font's size is read there with
    // CmdFont.size as its default.
    CmdFont.name = kDefaultFontName;
    CmdFont.size = kCmdFontSize;
    JotFont.name = kDefaultFontName;

    TimeFormat = kDefaultTimeFormat;
    DateFormat = defaultDateFormat(shortDatePattern);
    vHotkeyFailed = false;

    // Any Run value, even an empty one, means autostart is on.
    bAutoStart = m_store.readValue(IPerUserStore::kRunKey, IPerUserStore::kRunValueName).has_value();

    const QString &key = IPerUserStore::kProgramKey;
    // Store values replace the built-in formats; LoadFromIni then keeps them only when the
    // settings file has no TimeFormat or DateFormat key.
    if (const auto time = m_store.readValue(key, QStringLiteral("TimeFormat")))
        TimeFormat = *time;
    if (const auto date = m_store.readValue(key, QStringLiteral("DateFormat")))
        DateFormat = *date;
    const auto extensions = m_store.readValue(key, QStringLiteral("URLExtensions"));
    // Only a value from the store is lower-cased; a missing value falls back to
    // kDefaultURLExtensions, and either text is split by SplitCommaText.
    slURLExts = SplitCommaText(extensions ? extensions->toLower() : kDefaultURLExtensions);
}

TVornadelSettings::~TVornadelSettings() = default;

void TVornadelSettings::LoadFromFile()
{
    // A missing or unreadable file reads as an empty one: every key takes its
    // default and the positions are still placed on the screens.
    IniFile ini;
    QFile file(SettingsFilePath());
    // A failure to open an existing file is only traced; the defaults still load.
    if (file.open(QIODevice::ReadOnly))
        ini = IniFile::parse(TextCodec::decode(file.readAll(), TextCodec::NoMarkRule::Utf8).text);
    else if (file.exists())
        m_debug.trace(QStringLiteral("Cannot read \"%1\": %2").arg(file.fileName(), file.errorString()));
    LoadFromIni(ini);
}

void TVornadelSettings::LoadFromIni(const IniFile &ini)
{
    bAllowAltTab = ini.readBool(kGeneral, QStringLiteral("AllowAltTab"), true);
    BringUpKey = readCardinal(ini, kGeneral, QStringLiteral("BringUpKey"), 81);
    BringUpMod = ini.readInteger(kGeneral, QStringLiteral("BringUpModifier"), kWinModifier);
    AutoCompleteOffers = ini.readInteger(kGeneral, QStringLiteral("AutocompleteOffers"), 15);
    bSaveVDLOnExit = ini.readBool(kGeneral, QStringLiteral("SaveVDLOnExit"), false);
    UseUTF8 = ini.readBool(kGeneral, QStringLiteral("UseUTF8"), false);

    // Corner rounding, left margin and GrabWinQ fall back to the values the fields hold before
    // loading, not to a constant written here.
    MainCornerRounding = ini.readInteger(kMain, QStringLiteral("CornerRounding"), MainCornerRounding);
    MainLeftMargin = ini.readInteger(kMain, QStringLiteral("LeftMargin"), MainLeftMargin);

    iCuckooAdvanceWarningMinutes = ini.readInteger(kGeneral, QStringLiteral("CuckooAdvanceWarning"), 0);
    bCuckooEnabled = ini.readBool(kGeneral, QStringLiteral("CuckooEnabled"), true);
    iCommandsRunCount = ini.readInteger(kGeneral, QStringLiteral("CommandsRunCount"), 0);
    DefaultShowType = readCardinal(ini, kGeneral, QStringLiteral("DefaultShowType"), 1);
    bShowTrayIcon = ini.readBool(kGeneral, QStringLiteral("ShowTrayIcon"), true);
    bChaseCursor = ini.readBool(kGeneral, QStringLiteral("ChaseCursor"), false);
    // Taking over the system's own Win+ keys needs a modern system; every
    // system this program runs on counts as one.
    bGrabWinR = ini.readBool(kGeneral, QStringLiteral("GrabWinR"), false);
    bLimitCaseFolding = ini.readBool(kGeneral, QStringLiteral("LimitCaseFolding"), true);
    bGrabWinQ = ini.readBool(kGeneral, QStringLiteral("GrabWinQ"), bGrabWinQ);
    bGrabWinSpace = ini.readBool(kGeneral, QStringLiteral("GrabWinSpace"), false);
    bNoMouseActivation = ini.readBool(kGeneral, QStringLiteral("NoMouseActivation"), false);
    bStayOnTop = ini.readBool(kGeneral, QStringLiteral("StayOnTop"), true);
    bAggressiveStayOnTop = ini.readBool(kGeneral, QStringLiteral("AggressiveStayOnTop"), true);
    bAggressiveShowWindow = ini.readBool(kGeneral, QStringLiteral("AggressiveShowWindow"), true);

    // The current value, from the constructor or the store, is the fallback; the file's text is
    // unquoted because StoreToIni writes it with QuoteIniValue.
    TimeFormat = UnquoteIniValue(ini.readString(kGeneral, QStringLiteral("TimeFormat"), TimeFormat));
    DateFormat = UnquoteIniValue(ini.readString(kGeneral, QStringLiteral("DateFormat"), DateFormat));

    // Unlike the formats, the font name falls back to the constant, not to the current
    // CmdFont.name.
    CmdFont.name = UnquoteIniValue(ini.readString(kMain, QStringLiteral("EditFontName"), kDefaultFontName));
    CmdFont.charSet = ini.readInteger(kMain, QStringLiteral("EditFontCharSet"), CmdFont.charSet);
    CmdFont.color = readColor(ini, kMain, QStringLiteral("EditFontColor"), 0x00FFFF);
    CmdFont.size = ini.readInteger(kMain, QStringLiteral("EditFontSize"), CmdFont.size);
    CmdFont.style = ini.readInteger(kMain, QStringLiteral("EditFontStyle"), CmdFont.style);

    MainActiveOpacity = ini.readInteger(kMain, QStringLiteral("ActiveOpacity"), 200);
    MainIdleOpacity = ini.readInteger(kMain, QStringLiteral("IdleOpacity"), 200);
    bAutoHide = ini.readBool(kMain, QStringLiteral("AutoHide"), false);
    bGhost = ini.readBool(kMain, QStringLiteral("Ghost"), false);

    // MainHeight is measured, not read: the command font's height plus padding, which is why
    // StoreToIni never writes it and why the font must be loaded first.
    MainHeight = m_screen.textHeight(CmdFont, kTextHeightSample) + kMainHeightPadding;

    const ScreenRect desktop = m_screen.virtualDesktop();
    const ScreenRect workArea = m_screen.primaryWorkArea();
    const ScreenRect screen = m_screen.primaryScreen();

    MainWidth = ini.readInteger(kMain, QStringLiteral("Width"), 250);
    // The default sets the main window against the work area's right edge: with that edge at 1920
    // and a width of 250, left is 1673.
    MainLeft = ini.readInteger(kMain, QStringLiteral("Left"), workArea.right - MainWidth + 3);
    // A left within 5 of the desktop's right edge, or beyond it, falls back to a position from the
    // work area's width: 1920 wide and a width of 250 turn a saved 2000 into 1673.
    if (MainLeft > desktop.right - 5)
        MainLeft = workArea.width() - MainWidth + 3;
    // The default top uses MainHeight, so the height must be measured before this line.
    MainTop = ini.readInteger(kMain, QStringLiteral("Top"), workArea.bottom - MainHeight + 1);
    if (MainTop > desktop.bottom - 5)
        MainTop = workArea.height() - MainHeight + 1;

    bLockPosition = ini.readBool(kMain, QStringLiteral("Locked"), false);
    Color_Main = readColor(ini, kMain, QStringLiteral("Color"), 0x800000);
    Color_MainDate = readColor(ini, kMain, QStringLiteral("ColorDate"), 0xFFFFFF);
    Color_MainTime = readColor(ini, kMain, QStringLiteral("ColorTime"), 0xFFFFFF);
    Color_MainMail = readColor(ini, kMain, QStringLiteral("ColorMail"), 0xFFFFFF);
    Color_Edit = readColor(ini, kMain, QStringLiteral("EditColor"), 0);
    Color_Cuckoo = readColor(ini, kMain, QStringLiteral("CuckooColor"), 35071);
    Color_Clipboard = readColor(ini, kMain, QStringLiteral("ClippedColor"), 15859569);

    Frm_JotHeight = ini.readInteger(kJot, QStringLiteral("Height"), 150);
    Frm_JotWidth = ini.readInteger(kJot, QStringLiteral("Width"), 300);
    Frm_JotLeft = ini.readInteger(kJot, QStringLiteral("Left"), screen.width() - Frm_JotWidth);
    // The defaults put the jot window against the primary screen's right edge, with its bottom 50
    // above the screen's bottom.
    Frm_JotTop = ini.readInteger(kJot, QStringLiteral("Top"), screen.height() - Frm_JotHeight - 50);
    BringUpJotKey = readCardinal(ini, kJot, QStringLiteral("BringUpJotKey"), 74);
    BringUpJotMod = ini.readInteger(kJot, QStringLiteral("BringUpJotModifier"), kWinModifier);
    Color_Jot = readColor(ini, kJot, QStringLiteral("Color"), 0x808000);
    Color_JotText = readColor(ini, kJot, QStringLiteral("ColorText"), 0xFFFFFF);
    JotFont.name = UnquoteIniValue(ini.readString(kJot, QStringLiteral("FontName"), kDefaultFontName));
    // Charset, size and style fall back to the command font's values just loaded, so CmdFont must
    // be read first.
    JotFont.charSet = ini.readInteger(kJot, QStringLiteral("FontCharSet"), CmdFont.charSet);
    // The jot font's colour has no key of its own; it always follows the jot text colour.
    JotFont.color = Color_JotText;
    JotFont.size = ini.readInteger(kJot, QStringLiteral("FontSize"), CmdFont.size);
    JotFont.style = ini.readInteger(kJot, QStringLiteral("FontStyle"), CmdFont.style);

    // The window's own width and height are the distances it is pulled back by.
    const Bounds jot = clampToDesktop({Frm_JotLeft, Frm_JotTop}, desktop, Frm_JotWidth, Frm_JotHeight);
    Frm_JotLeft = jot.left;
    Frm_JotTop = jot.top;

    Frm_SetupHeight = ini.readInteger(kSetup, QStringLiteral("Height"), 300);
    Frm_SetupWidth = ini.readInteger(kSetup, QStringLiteral("Width"), 450);
    Frm_SetupLeft = ini.readInteger(kSetup, QStringLiteral("Left"), screen.width() - Frm_SetupWidth);
    Frm_SetupTop = ini.readInteger(kSetup, QStringLiteral("Top"), screen.height() - Frm_SetupHeight - 50);
    const Bounds setup =
        clampToDesktop({Frm_SetupLeft, Frm_SetupTop}, desktop, Frm_SetupWidth, Frm_SetupHeight);
    Frm_SetupLeft = setup.left;
    Frm_SetupTop = setup.top;

    // The Dynamic Input window is pulled back by fixed amounts.
    constexpr int kParametersWidthBack = 300;
    constexpr int kParametersHeightBack = 200;
    Frm_ParametersLeft = ini.readInteger(kParameters, QStringLiteral("Left"), screen.width() - 350);
    Frm_ParametersTop = ini.readInteger(kParameters, QStringLiteral("Top"), screen.height() - 150);
    Frm_ParametersWidth = ini.readInteger(kParameters, QStringLiteral("Width"), 280);
    const Bounds parameters = clampToDesktop({Frm_ParametersLeft, Frm_ParametersTop}, desktop,
                                             kParametersWidthBack, kParametersHeightBack);
    Frm_ParametersLeft = parameters.left;
    Frm_ParametersTop = parameters.top;

    bCalendarShowWeekNum = ini.readBool(kCalendar, QStringLiteral("ShowWeekNumbers"), false);
    iWeekAdjust = ini.readInteger(kCalendar, QStringLiteral("WeekAdjust"), 0);
}

// Writes only the keys it owns into ini and leaves every other key as it was; MainHeight is not
// written, since it is measured on load.
void TVornadelSettings::StoreToIni(IniFile &ini) const
{
    writeInt(ini, kMain, QStringLiteral("ActiveOpacity"), MainActiveOpacity);
    writeInt(ini, kMain, QStringLiteral("IdleOpacity"), MainIdleOpacity);
    writeBool(ini, kMain, QStringLiteral("Ghost"), bGhost);
    writeBool(ini, kMain, QStringLiteral("AutoHide"), bAutoHide);
    writeInt(ini, kMain, QStringLiteral("Left"), MainLeft);
    writeInt(ini, kMain, QStringLiteral("Top"), MainTop);
    writeInt(ini, kMain, QStringLiteral("Width"), MainWidth);
    writeBool(ini, kMain, QStringLiteral("Locked"), bLockPosition);
    writeInt(ini, kMain, QStringLiteral("LeftMargin"), MainLeftMargin);
    writeSigned(ini, kMain, QStringLiteral("Color"), Color_Main);
    writeSigned(ini, kMain, QStringLiteral("EditColor"), Color_Edit);
    writeSigned(ini, kMain, QStringLiteral("CuckooColor"), Color_Cuckoo);
    writeSigned(ini, kMain, QStringLiteral("ClippedColor"), Color_Clipboard);
    // The font name goes in as it is, without QuoteIniValue.
    ini.setValue(kMain, QStringLiteral("EditFontName"), CmdFont.name);
    writeInt(ini, kMain, QStringLiteral("EditFontCharSet"), CmdFont.charSet);
    writeSigned(ini, kMain, QStringLiteral("EditFontColor"), CmdFont.color);
    writeInt(ini, kMain, QStringLiteral("EditFontSize"), CmdFont.size);
    writeInt(ini, kMain, QStringLiteral("EditFontStyle"), CmdFont.style);
    writeSigned(ini, kMain, QStringLiteral("ColorDate"), Color_MainDate);
    writeSigned(ini, kMain, QStringLiteral("ColorTime"), Color_MainTime);
    writeSigned(ini, kMain, QStringLiteral("ColorMail"), Color_MainMail);

    writeBool(ini, kGeneral, QStringLiteral("UseUTF8"), UseUTF8);
    writeBool(ini, kGeneral, QStringLiteral("AllowAltTab"), bAllowAltTab);
    writeBool(ini, kGeneral, QStringLiteral("ShowTrayIcon"), bShowTrayIcon);
    writeBool(ini, kGeneral, QStringLiteral("ChaseCursor"), bChaseCursor);
    writeBool(ini, kGeneral, QStringLiteral("StayOnTop"), bStayOnTop);
    writeInt(ini, kGeneral, QStringLiteral("AutocompleteOffers"), AutoCompleteOffers);
    writeBool(ini, kGeneral, QStringLiteral("GrabWinR"), bGrabWinR);
    writeBool(ini, kGeneral, QStringLiteral("GrabWinQ"), bGrabWinQ);
    writeBool(ini, kGeneral, QStringLiteral("GrabWinSpace"), bGrabWinSpace);
    writeBool(ini, kGeneral, QStringLiteral("NoMouseActivation"), bNoMouseActivation);
    writeSigned(ini, kGeneral, QStringLiteral("BringUpKey"), BringUpKey);
    writeInt(ini, kGeneral, QStringLiteral("BringUpModifier"), BringUpMod);
    writeInt(ini, kGeneral, QStringLiteral("CommandsRunCount"), iCommandsRunCount);
    writeInt(ini, kGeneral, QStringLiteral("CuckooAdvanceWarning"), iCuckooAdvanceWarningMinutes);
    writeBool(ini, kGeneral, QStringLiteral("CuckooEnabled"), bCuckooEnabled);
    writeSigned(ini, kGeneral, QStringLiteral("DefaultShowType"), DefaultShowType);
    // Both formats are quoted with QuoteIniValue, and LoadFromIni unquotes them.
    ini.setValue(kGeneral, QStringLiteral("TimeFormat"), QuoteIniValue(TimeFormat));
    ini.setValue(kGeneral, QStringLiteral("DateFormat"), QuoteIniValue(DateFormat));

    // The stamp of this save in the file; SaveToFile writes its own stamp to the store from a
    // second clock read.
    ini.setValue(kLastPersist, QStringLiteral("LastPersist"), FormatLastPersist(m_clock.now()));

    writeInt(ini, kJot, QStringLiteral("Height"), Frm_JotHeight);
    writeInt(ini, kJot, QStringLiteral("Width"), Frm_JotWidth);
    writeInt(ini, kJot, QStringLiteral("Left"), Frm_JotLeft);
    writeInt(ini, kJot, QStringLiteral("Top"), Frm_JotTop);
    writeSigned(ini, kJot, QStringLiteral("BringUpJotKey"), BringUpJotKey);
    writeInt(ini, kJot, QStringLiteral("BringUpJotModifier"), BringUpJotMod);
    writeSigned(ini, kJot, QStringLiteral("Color"), Color_Jot);
    writeSigned(ini, kJot, QStringLiteral("ColorText"), Color_JotText);

    writeInt(ini, kSetup, QStringLiteral("Height"), Frm_SetupHeight);
    writeInt(ini, kSetup, QStringLiteral("Width"), Frm_SetupWidth);
    writeInt(ini, kSetup, QStringLiteral("Left"), Frm_SetupLeft);
    writeInt(ini, kSetup, QStringLiteral("Top"), Frm_SetupTop);

    writeInt(ini, kParameters, QStringLiteral("Left"), Frm_ParametersLeft);
    writeInt(ini, kParameters, QStringLiteral("Top"), Frm_ParametersTop);
    writeInt(ini, kParameters, QStringLiteral("Width"), Frm_ParametersWidth);

    writeBool(ini, kCalendar, QStringLiteral("ShowWeekNumbers"), bCalendarShowWeekNum);
    writeInt(ini, kCalendar, QStringLiteral("WeekAdjust"), iWeekAdjust);
}

// Runs three steps in order, the settings file, the Run value and the store's LastPersist, and
// stops at the first one that fails, tracing it with a common prefix.
bool TVornadelSettings::SaveToFile()
{
    const auto fail = [this](const QString &message) {
        m_debug.trace(QStringLiteral("TVornadelSettings::SaveToFile:Error: ") + message);
        return false;
    };

    // Saving rewrites the file from its own content, so a file that exists but
    // cannot be read must not be replaced: its unknown keys would be lost.
    QFile existing(SettingsFilePath());
    // Stays empty when no file exists, so the first save writes only this program's keys.
    IniFile ini;
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Cannot read \"%1\": %2").arg(existing.fileName(), existing.errorString()));
        ini = IniFile::parse(TextCodec::decode(existing.readAll(), TextCodec::NoMarkRule::Utf8).text);
        // Closed before AtomicFileWriter replaces the file.
        existing.close();
    }
    StoreToIni(ini);

    QString error;
    // Written with a UTF-8 byte-order mark; on failure the old file stays and the store is not
    // touched.
    if (!AtomicFileWriter::write(SettingsFilePath(), TextCodec::encodeUtf8WithMark(ini.toText()), &error))
        return fail(error);

    // The Run value is the program path in double quotes, which XdgPerUserStore takes whole as one
    // path even when it holds blanks.
    const bool runWritten =
        bAutoStart ? m_store.writeValue(IPerUserStore::kRunKey, IPerUserStore::kRunValueName,
                                        u'"' + m_programPath + u'"')
                   : m_store.deleteValue(IPerUserStore::kRunKey, IPerUserStore::kRunValueName);
    // The settings file is already written by now; a store failure returns false but does not undo
    // it.
    if (!runWritten)
        return fail(QStringLiteral("Cannot update the log-on start entry."));

    // ensureKey runs first, so the program key exists before its value is written.
    if (!m_store.ensureKey(IPerUserStore::kProgramKey)
        || !m_store.writeValue(IPerUserStore::kProgramKey, kLastPersist, FormatLastPersist(m_clock.now())))
        return fail(QStringLiteral("Cannot write LastPersist to the per-user store."));
    return true;
}

// A failure is only traced, and the result tells whether the file was written.
bool TVornadelSettings::WriteCommandHistorySilently(const QStringList &slHistory)
{
    QString error;
    if (HistoryFile::write(HistoryFilePath(), slHistory, &error))
        return true;
    m_debug.trace(error);
    return false;
}

QString TVornadelSettings::FormatLastPersist(const QDateTime &time)
{
    // The C locale keeps the stamp free of the user's language: month and day without leading
    // zeros, a two-digit year and a 24-hour clock.
    return QLocale::c().toString(time, QStringLiteral("M-d-yy HH:mm:ss"));
}

QStringList TVornadelSettings::SplitCommaText(const QString &text)
{
    // Blanks are the characters 1 to 32, that is, the space and the control characters.
    const auto isBlank = [](QChar ch) { return ch.unicode() >= 1 && ch.unicode() <= 0x20; };
    QStringList items;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size && isBlank(text[pos]))
        ++pos;
    while (pos < size) {
        QString item;
        // A quoted item runs to its closing quote, with a doubled quote inside standing for one;
        // blanks and commas inside are kept, so "a, ""b""",c gives a, "b" and c.
        if (text[pos] == u'"') {
            ++pos;
            while (pos < size) {
                if (text[pos] == u'"') {
                    if (pos + 1 < size && text[pos + 1] == u'"') {
                        item += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text[pos++];
            }
        } else {
            const qsizetype start = pos;
            // An unquoted item ends at the first blank or comma, so "htm html" gives two items,
            // just as "htm,html" does.
            while (pos < size && text[pos].unicode() > 0x20 && text[pos] != u',')
                ++pos;
            item = text.sliced(start, pos - start);
        }
        items.append(item);
        while (pos < size && isBlank(text[pos]))
            ++pos;
        // One comma is skipped together with the blanks after it, so a second comma yields an
        // empty item: "a,,b" gives a, an empty item and b.
        if (pos < size && text[pos] == u',') {
            // A comma that ends the text adds an empty last item: "a," gives a and an empty item.
            if (pos + 1 == size)
                items.append(QString());
            do {
                ++pos;
            } while (pos < size && isBlank(text[pos]));
        }
    }
    // Empty or all-blank text gives an empty list.
    return items;
}
