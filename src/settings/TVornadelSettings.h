#pragma once

#include "platform/FontSpec.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

class IClock;
class IDebugOutput;
class IniFile;
class IPerUserStore;
class IScreenInfo;

// Every option and remembered window position of the program.
//
// The constructor is the creation step: it sets the creation defaults and reads
// the per-user store (the log-on Run value, TimeFormat, DateFormat,
// URLExtensions under IPerUserStore::kProgramKey). LoadFromFile() then reads
// "Vornadel.ini" from UserDataPath, which the start-up load sets first, and
// normalises the window positions against the screens. SaveToFile() writes the
// file back, keeping its own order and every unknown key, and updates the Run
// value and LastPersist in the store.
//
// Fields keep the names other parts of the program use to read and write them
// directly. Fields without a creation step start at the value LoadFromFile()
// gives them when the file lacks the key.
//
// The settings file is UTF-8 (a byte-order mark is skipped when read and always
// written), CR LF line ends, booleans "1"/"0", integers and colours in signed
// decimal. Colours are 0x00BBGGRR.
//
// Lives on the user-interface thread; no locking. The services passed in must
// outlive the object.
class TVornadelSettings {
public:
    static inline const QString kSettingsFileName = QStringLiteral("Vornadel.ini");
    static inline const QString kHistoryFileName = QStringLiteral("Vornadel.chf");

    // programPath: full path of the desktop program (written into the log-on
    // Run value). shortDatePattern: the user's short date pattern in Qt's
    // letters, only its first "M" and "d" matter (they pick the DateFormat
    // default).
    TVornadelSettings(IPerUserStore &store, IScreenInfo &screen, IClock &clock, IDebugOutput &debug,
                      const QString &programPath,
                      const QString &shortDatePattern = QLocale::system().dateFormat(QLocale::ShortFormat));
    ~TVornadelSettings();
    TVornadelSettings(const TVornadelSettings &) = delete;
    TVornadelSettings &operator=(const TVornadelSettings &) = delete;

    // Reads UserDataPath + "Vornadel.ini". Missing keys, a missing or an
    // unreadable file and bad numbers give the defaults; positions are always
    // normalised. Never fails.
    void LoadFromFile();
    // Applies an already parsed settings file (what LoadFromFile does after
    // reading it).
    void LoadFromIni(const IniFile &ini);

    // Writes the settings file, then the Run value, then LastPersist. Errors go
    // to the debug output only and skip the steps after the failing one; a
    // failed write leaves the old file whole. True when every step succeeded.
    bool SaveToFile();
    // Sets every written key of the settings in `ini` from the fields, in the
    // write order (what SaveToFile does to the file's current content).
    void StoreToIni(IniFile &ini) const;

    // Writes the command history to UserDataPath + "Vornadel.chf"; an error
    // goes to the debug output only. True when written.
    bool WriteCommandHistorySilently(const QStringList &slHistory);

    QString SettingsFilePath() const { return UserDataPath + kSettingsFileName; }
    QString HistoryFilePath() const { return UserDataPath + kHistoryFileName; }
    const QString &ProgramPath() const { return m_programPath; }

    // "m-d-yy hh:nn:ss" (month and day without leading zeros, 24-hour time).
    static QString FormatLastPersist(const QDateTime &time);
    // The URLExtensions rule: items end at a comma or white space, an item in
    // double quotes may hold both (a doubled quote inside stands for one).
    static QStringList SplitCommaText(const QString &text);

    static inline const QString kDefaultURLExtensions =
        QStringLiteral(".com,.org,.net,.edu,.gov,.uk,.io,.app,.dev,.jp,.de,.biz,.ms,.co,.ly");

    // ---- Fields, in declaration order ----
    QString JotFilePath;
    bool vHotkeyFailed = false;
    bool bUsingWinShiftJ = false;
    QString UserZDSFile;
    QString UserDataPath;  // ends with a path separator
    std::int32_t AutoCompleteOffers = 15;
    std::int32_t BringUpMod = 8;
    std::uint32_t BringUpKey = 81;
    std::uint32_t DefaultShowType = 1;
    std::int32_t BringUpJotMod = 8;
    std::uint32_t BringUpJotKey = 74;
    std::uint32_t tcLastIPCheck = 0;
    std::uint32_t iCacheIPSeconds = 120;
    bool bLockPosition = false;
    std::uint32_t Color_Jot = 0x808000;
    std::uint32_t Color_JotText = 0xFFFFFF;
    std::uint32_t Color_MainDate = 0xFFFFFF;
    std::uint32_t Color_MainTime = 0xFFFFFF;
    std::uint32_t Color_MainMail = 0xFFFFFF;
    std::uint32_t Color_Main = 0x800000;
    std::uint32_t Color_Edit = 0x000000;
    std::uint32_t Color_Flashing = 0;
    std::uint32_t Color_Clipboard = 15859569;
    std::uint32_t Color_Cuckoo = 35071;
    std::int32_t MainActiveOpacity = 200;
    std::int32_t MainIdleOpacity = 200;
    std::int32_t MainCornerRounding = 10;
    std::int32_t MainLeft = 0;
    std::int32_t MainTop = 0;
    std::int32_t MainWidth = 250;
    std::int32_t MainHeight = 20;
    std::int32_t MainLeftMargin = 2;
    FontSpec CmdFont;
    FontSpec JotFont;
    std::int32_t PrimaryMouseButton = 1;
    std::int32_t iCommandsRunCount = 0;
    std::int32_t iCuckooAdvanceWarningMinutes = 0;
    bool bCuckooEnabled = true;
    bool bGrabWinQ = false;
    bool bGrabWinR = false;
    bool bGrabWinSpace = false;
    bool bNoMouseActivation = false;
    bool bStayOnTop = true;
    bool bAggressiveStayOnTop = true;
    bool bAggressiveShowWindow = true;
    bool bAutoStart = false;
    bool bAllowAltTab = true;
    bool bSaveVDLOnExit = false;
    bool bLimitCaseFolding = true;
    bool bShowTrayIcon = true;
    bool bChaseCursor = false;
    bool bAutoHide = false;
    bool bGhost = false;
    bool bCalendarShowWeekNum = false;
    std::int32_t iWeekAdjust = 0;
    bool UseUTF8 = false;
    QStringList slURLExts;
    QString TimeFormat;
    QString DateFormat;
    std::int32_t Frm_JotWidth = 300;
    std::int32_t Frm_JotHeight = 150;
    std::int32_t Frm_JotLeft = 0;
    std::int32_t Frm_JotTop = 0;
    std::int32_t Frm_SetupWidth = 450;
    std::int32_t Frm_SetupHeight = 300;
    std::int32_t Frm_SetupLeft = 0;
    std::int32_t Frm_SetupTop = 0;
    std::int32_t Frm_ParametersLeft = 0;
    std::int32_t Frm_ParametersTop = 0;
    std::int32_t Frm_ParametersWidth = 280;

private:
    IPerUserStore &m_store;
    IScreenInfo &m_screen;
    IClock &m_clock;
    IDebugOutput &m_debug;
    QString m_programPath;
};
