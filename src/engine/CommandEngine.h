#pragma once

#include "engine/BuiltinCommands.h"
#include "engine/CommandLineText.h"
#include "engine/DynamicInputModel.h"
#include "engine/KeyState.h"
#include "engine/LaunchString.h"
#include "text/FormatSettings.h"

#include <QProcessEnvironment>
#include <QString>
#include <functional>

class IClipboard;
class IEngineHost;
class IEngineScheduler;
class IPowerSession;
class IShell;
class ISoundPlayer;
class VornadelContext;
struct TMagicWord;

// The command engine: turns a line into an action. RunCommandLine is the one
// entry point (the command box, the menus, the second start, event words and
// "@multi@" all come through it): a "=" line goes to the calculator; any other
// line is recorded in the history, tried as a built-in word, then every
// matching MagicWord of the library runs in list order (a built-in target, or
// a launch with its placeholders filled); with no match the line goes to the
// shell with its chain of fallbacks (open-with, whole-line path, web-address
// endings, "_DEFAULT").
//
// Every launch goes through ShellLaunch, which counts iCommandsRunCount.
// Windows and dialogs are reached through IEngineHost, launches through IShell,
// sounds through ISoundPlayer; "@multi@" pauses through IEngineScheduler, so
// nothing here blocks the user-interface thread except the host's modal
// dialogs. Trace lines go to the context's IDebugOutput.
//
// User-interface thread only. The context and services must outlive the
// engine.
class CommandEngine {
public:
    struct Services {
        VornadelContext &context;
        IShell &shell;
        ISoundPlayer &sound;
        IClipboard &clipboard;
        IPowerSession &power;
        IEngineScheduler &scheduler;
        IEngineHost &host;
    };

    enum class LaunchResult { Launched, Failed, Cancelled };

    // Launch strings longer than this are beyond the expansion buffer and
    // become empty (they are not supported).
    static constexpr int kMaxExpandedLength = 32767;

    // environment: what %NAME% references expand from. numberFormat: the
    // calculator's number text.
    CommandEngine(Services services, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                  FormatSettings numberFormat = FormatSettings::fromLocale(QLocale::system()));

    // Runs a line. recordInHistory: record the line and mark it "~" when it
    // fails. quiet: no success or failure sound and no red flash from the
    // dispatch itself. keys: the modifiers held when the line was run
    // (Ctrl+Shift elevated, Ctrl+Alt+Shift another user). Returns false only
    // for a calculator line (the box keeps its result) or what a "_DEFAULT"
    // fallback returned; true otherwise, failures included.
    bool RunCommandLine(const QString &line, bool recordInHistory, bool quiet, KeyState keys = {});

    // An event MagicWord ("_STARTUP", "_DISPLAYCHANGE"): when the library
    // holds it, runs the word (and a blank and the data, when given) without
    // history and quietly, returning the dispatch's result; false otherwise.
    bool RunEventWord(const QString &word, const QString &data);

    // SplitCommandLine with the real file system: a line that names an
    // existing file or folder once expanded is all word.
    CommandLineText::Split SplitCommandLine(const QString &line) const;
    // LooksLikeURL against the settings' slURLExts (false without settings).
    bool LooksLikeURL(const QString &line) const;

    // "$VDPATH$" (any letter case) as the program's folder, then %NAME%
    // references from the environment; empty when the result is longer than
    // kMaxExpandedLength.
    QString ExpandCommandText(const QString &text) const;
    // The environment %NAME% references expand from, e.g. after the desktop
    // session's environment changed.
    void SetEnvironment(QProcessEnvironment environment) { m_environment = std::move(environment); }
    // The single launch wrapper: expands its texts, counts the attempt, picks
    // the verb ("runasuser" before "runas") and returns the shell's code
    // (above 32: success).
    int ShellLaunch(const QString &file, const QString &params, const QString &folder, int show, bool elevate,
                    bool promptUser);

    // "$C$": the clipboard's plain text, then each of its files as a quoted
    // path followed by a blank.
    QString ClipboardText() const;
    // "$D$": the mount point holding the program, without a trailing "/".
    QString ProgramDrive() const;
    // "$VDPATH$": the program's folder without a trailing "/".
    QString ProgramFolder() const;

    // Fills "$W$" (URL-encoded) and then "$I$", any letter case, from typed
    // params when there are any and the entry's text holds either; true when
    // it did.
    bool FillPlaceholdersFromParams(LaunchString &text, const QString &typedParams) const;
    // Asks the Dynamic Input prompt once for each "$I$" and then each "$W$"
    // (exact upper case) left in the entry's text; false when the user
    // cancelled. Answers are inserted as typed (URL-encoded for "$W$") and
    // never searched again.
    bool PromptPlaceholders(LaunchString &text, const QString &prompt);
    // The Dynamic Input prompt with the text rule of its label; true when
    // confirmed, the answer is then DynamicInput().s_DynamicInput().
    bool AskDynamicInput(const QString &prompt);
    DynamicInputModel &DynamicInput() { return m_dynamicInput; }

    // Launches the library entry at `index` with its placeholders filled;
    // elevate and promptUser take in the entry's run-as flags and keep them
    // for the caller; typedParams is emptied once a placeholder used it.
    LaunchResult LaunchMagicWord(int index, QString &typedParams, bool &elevate, bool &promptUser, bool quiet);
    // Red flash, "Command Failure", and the question whether to edit the
    // entry in Setup.
    void ReportBrokenMagicWord(const TMagicWord &entry, int code);
    // The detail line of the broken-MagicWord question for a shell code.
    static QString BrokenMagicWordDetail(int code, const QString &exeName);
    // The open-with chooser for a file no application is associated with.
    void OpenWithDialog(const QString &word, const QString &params);
    void ShowNetworkShareMessage();

    // Built-in words: true when the word was one and has been acted on.
    bool RunIntrinsicWord(const QString &word, const QString &params);
    // True while a "@multi@" sequence still has lines or pauses to come.
    bool IsRunningMulti() const { return m_builtins.IsRunningMulti(); }

private:
    enum class MagicWordsOutcome { NoneFound, Done };

    bool Dispatch(const QString &line, bool recordInHistory, bool quiet, KeyState keys);
    void RunCalculator(const QString &expression);
    MagicWordsOutcome RunMatchingMagicWords(const QString &word, QString params, bool &elevate, bool &promptUser,
                                            bool quiet, KeyState keys);
    bool RunShellFallback(const QString &fullLine, bool recordInHistory, bool quiet, KeyState keys, bool elevate,
                          bool promptUser);
    bool FillEntryPlaceholders(LaunchString &text, QString &typedParams, const QString &prompt);
    int ShellLaunchExpanded(const QString &file, const QString &params, const QString &folder, int show,
                            bool elevate, bool promptUser);
    int DefaultShowType() const;
    void PlaySound(const QString &event);
    void Trace(const QString &line);
    void DeclinedElevation();

    Services m_services;
    QProcessEnvironment m_environment;
    FormatSettings m_numberFormat;
    DynamicInputModel m_dynamicInput;
    // How many RunCommandLine calls are under way (nested ones included).
    int m_dispatchDepth = 0;
    BuiltinCommands m_builtins;
};
