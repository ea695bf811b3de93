#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Result codes of a shell launch, with the meanings the Windows shell gives
// them; anything above 32 is success.
namespace ShellCode {
constexpr int OutOfResources = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;         // also: the working folder is missing
constexpr int AccessDenied = 5;         // also: an elevation prompt was declined
constexpr int OutOfMemory = 8;
constexpr int BadFormat = 11;           // not a runnable program
constexpr int SharingViolation = 26;
constexpr int AssociationIncomplete = 27;
constexpr int DdeTimeout = 28;
constexpr int DdeFail = 29;
constexpr int DdeBusy = 30;
constexpr int NoAssociation = 31;       // no application for the type or scheme
constexpr int NoAssociatedApp = 1155;
constexpr int Launched = 42;            // the value a successful launch returns

// Above 32 is success, except 1155: "no application associated" is a
// failure even though its number is large.
constexpr bool succeeded(int code) { return code > 32 && code != NoAssociatedApp; }
}  // namespace ShellCode

// Show commands handed along with a launch (the system's show-window numbers).
namespace ShowCommand {
constexpr int Normal = 1;
constexpr int Maximized = 3;
constexpr int Show = 5;
constexpr int MinimizedNoActivate = 7;
}  // namespace ShowCommand

// One launch as the Windows shell call takes it (without the owner window).
struct ShellExecuteRequest {
    static inline const QString kVerbOpen = QStringLiteral("open");
    static inline const QString kVerbRunAs = QStringLiteral("runas");          // elevated
    static inline const QString kVerbRunAsUser = QStringLiteral("runasuser");  // as another user

    QString verb;    // empty or "open": the target's default action
    QString file;    // a program, document, folder, URL or .desktop entry
    QString params;  // one string, split into arguments by the Windows rules
    QString folder;  // working folder; empty: the caller's
    int showCommand = ShowCommand::Normal;
    // Asked for the account name when verb is "runasuser"; std::nullopt or an
    // empty name means the user cancelled (the launch then answers 5).
    std::function<std::optional<QString>()> askUserName;
};

// An application that can open a file, for the open-with chooser.
struct ApplicationChoice {
    QString name;  // what the user sees
    QString id;    // what openWith() takes back
    bool operator==(const ApplicationChoice &) const = default;
};

// The desktop shell: launching targets, the open-with choice and the drive of
// a path. Texts arrive already expanded ("$VDPATH$", %NAME%): the shell
// expands nothing. Called on the user-interface thread; shellExecute blocks
// while an elevation prompt is open, as the Windows call does.
class IShell {
public:
    virtual ~IShell() = default;

    // Starts the target and returns a code above 32, or one of ShellCode's
    // failure codes. A started program is detached: it outlives Vornadel.
    virtual int shellExecute(const ShellExecuteRequest &request) = 0;

    // The applications registered for the type of `target` (a file path or a
    // URL; the file need not exist), the default first. Empty when none.
    virtual QList<ApplicationChoice> applicationsFor(const QString &target) = 0;
    // Opens `target` with the application `applicationId` from
    // applicationsFor(); returns a shellExecute-style code.
    virtual int openWith(const QString &applicationId, const QString &target) = 0;

    // The "drive" of a path ("$D$"): the mount point of the file system that
    // holds it, without a trailing "/"; empty for the root file system.
    virtual QString driveOf(const QString &path) const = 0;
};
