#pragma once

#include "engine/KeyState.h"
#include "engine/MultiCommandRunner.h"

#include <QString>
#include <QStringList>
#include <functional>

class IClipboard;
class IEngineHost;
class IEngineScheduler;
class IPowerSession;
class VornadelContext;
struct TMagicWord;

// The two families of built-in commands: the eight words typed as the first
// word of a line ("add", "corner", "help", "hide", "jot", "quit", "savepos",
// "setup") and the eight targets a MagicWord's ExeName can name
// ("@shutdown@", "@standby@", "@hibernate@", "@screensave@", "@setpos@",
// "@calendar@", "@copy@", "@multi@"). Windows are reached through the host,
// power requests through IPowerSession, the clipboard through IClipboard.
//
// User-interface thread only. The services must outlive the object.
class BuiltinCommands {
public:
    static inline const QStringList kTargets = {
        QStringLiteral("@shutdown@"), QStringLiteral("@standby@"), QStringLiteral("@hibernate@"),
        QStringLiteral("@screensave@"), QStringLiteral("@setpos@"), QStringLiteral("@calendar@"),
        QStringLiteral("@copy@"), QStringLiteral("@multi@")};

    // RunCommandLine(line, record-in-history, quiet, keys): for "help" and the
    // lines of "@multi@".
    using CommandLineRunner = std::function<bool(const QString &, bool, bool, KeyState)>;
    // True while a command is being dispatched: "@multi@" lines wait for it.
    using BusyCheck = std::function<bool()>;

    struct Services {
        VornadelContext &context;
        IEngineHost &host;
        IClipboard &clipboard;
        IPowerSession &power;
        IEngineScheduler &scheduler;
    };

    BuiltinCommands(Services services, CommandLineRunner runCommandLine, BusyCheck dispatching = {});

    // When `word` (already lower-cased by the caller unless bLimitCaseFolding)
    // is in slBuiltins, ignoring case, performs it and returns true.
    bool RunIntrinsicWord(const QString &word, const QString &params);

    // The built-in target an ExeName names (compared lower-cased, exactly), or
    // an empty string.
    static QString TargetOf(const QString &exeName);
    // Performs a target for the matched entry: its Params are the argument;
    // "@calendar@" takes the typed params; "@multi@" lines run with `keys`.
    void RunTarget(const QString &target, const TMagicWord &entry, const QString &typedParams, KeyState keys);

    // True while a "@multi@" sequence still has lines or pauses to come.
    bool IsRunningMulti() const { return m_multi.IsRunning(); }

private:
    void Add(const QString &params);
    void Corner();
    void Hide(const QString &params);
    void SavePos();
    void Setup();

    void Shutdown();
    void SetPos(const QString &params);
    void Copy(const QString &params);
    void CopyFile(const QString &path);
    void Multi(const TMagicWord &entry, KeyState keys);

    Services m_services;
    CommandLineRunner m_runCommandLine;
    MultiCommandRunner m_multi;
};
