#pragma once

#include "settings/TVornadelSettings.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class IClock;
class IDebugOutput;
class IPerUserStore;
class IScreenInfo;
class IUserNotifier;
class TMagicWordList;

// The program-wide objects: the settings, the MagicWord library, the command
// history with its cursor and the built-in words, plus the platform services
// they were made with. Created at start (which creates oSettings), filled by
// the start-up load, torn down by FreeProgramObjects() (also run by the
// destructor).
//
// Everything here runs on the user-interface thread. Background readers
// (autocomplete, searches) take copies of slHistory, slBuiltins and the
// library's snapshot on that thread; nothing here locks.
class VornadelContext {
public:
    struct Services {
        IPerUserStore &store;
        IScreenInfo &screen;
        IClock &clock;
        IDebugOutput &debug;
        IUserNotifier &notifier;
    };

    // Where the main window stands, copied into the settings by SaveSettings.
    struct MainWindowPlacement {
        int left = 0;
        int top = 0;
        int width = 0;
    };
    using PlacementSource = std::function<std::optional<MainWindowPlacement>()>;

    static inline const QString kLibraryFileName = QStringLiteral("Vornadel.vdl");
    static inline const QString kHistoryFileName = TVornadelSettings::kHistoryFileName;
    static inline const QString kJotFileName = QStringLiteral("Jot.txt");
    static inline const QString kPortableMarkerName = QStringLiteral("Vornadel.local");
    static inline const QString kDefaultLibraryName = QStringLiteral("DefaultMagic.zds");
    static inline const QString kBuiltinWords = QStringLiteral("add,corner,help,hide,jot,quit,savepos,setup");
    static inline const QString kWipeQuestion = QStringLiteral(
        "Are you sure you want to wipe your ENTIRE history?\r\rHint:\rHit CTRL+Del instead to delete only "
        "the active command line.");

    // programPath: full path of the desktop program; its folder is where
    // "Vornadel.local" and "DefaultMagic.zds" are looked for.
    VornadelContext(Services services, const QString &programPath,
                    const QString &shortDatePattern = QLocale::system().dateFormat(QLocale::ShortFormat));
    ~VornadelContext();
    VornadelContext(const VornadelContext &) = delete;
    VornadelContext &operator=(const VornadelContext &) = delete;

    // ---- Start-up ----
    // The whole start-up sequence: ResolveDataFolder, LoadAll, ApplyJotFilename.
    void StartUpLoad();
    // "SettingsPath" from the store, beaten by "Vornadel.local" beside the
    // program (then the program's folder with a trailing "/"); empty when
    // neither applies.
    QString ResolveDataFolder();
    // Sets the data folder (a given folder gets a trailing "/" when it lacks
    // one; empty means GetSpecialFolder(6) + "/Vornadel/"), creates it, loads
    // the settings, the history, the built-in words and the library (copying
    // "DefaultMagic.zds" on a first start). Traces each stage.
    void LoadAll(const QString &dataFolder);
    // "JotFilename" from the store replaces JotFilePath when present.
    void ApplyJotFilename();

    // ---- History ----
    // Moves the line to the end, dropping an earlier copy and an earlier
    // failed copy ("~" + line), both compared ignoring case.
    void RecordHistoryLine(const QString &line);
    // Prefixes the newest entry with "~". Does nothing on an empty history.
    void MarkLastHistoryFailed();
    // Drops empty entries, failed ones and whole-entry built-in words.
    void PurgeHistory();
    // Asks first (No is the default); on Yes empties the history and deletes
    // its file. True when wiped.
    bool WipeHistory();
    // Writes the history, unpurged; errors go to the debug output only.
    bool WriteCommandHistorySilently();
    bool IsBuiltinWord(const QString &word) const;
    QString HistoryFilePath() const;

    // ---- Exit ----
    // The exit save: library (when bSaveVDLOnExit), purged history, the main
    // window's placement, settings. Each write is guarded on its own: an error
    // is shown to the user and the next step still runs.
    void SaveSettings();
    // Releases the library, the history, the built-in words and the settings,
    // in that order, leaving each empty.
    void FreeProgramObjects();

    // The desktop program tells where its main window is; without a source the
    // settings keep the position they have.
    void setMainWindowPlacementSource(PlacementSource source) { m_placementSource = std::move(source); }

    const QString &ProgramPath() const { return m_programPath; }
    // The program's folder with a trailing "/".
    QString ProgramFolder() const;
    const Services &services() const { return m_services; }

    // ---- Program-wide objects ----
    std::unique_ptr<TVornadelSettings> oSettings;
    std::unique_ptr<TMagicWordList> oMagicWords;
    QStringList slHistory;  // oldest first; "~" marks a failed line
    int iHistoryPos = 0;    // 0..slHistory.size(); size means nothing recalled
    QStringList slBuiltins;

private:
    void CreateDataFolder(const QString &folder, bool perUserDefault);
    void LoadHistory();
    void LoadLibrary();
    bool WriteHistoryFile(QString *error) const;

    Services m_services;
    QString m_programPath;
    PlacementSource m_placementSource;
};
