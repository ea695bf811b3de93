#pragma once

#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakeEngineScheduler.h"
#include "support/FakePerUserStore.h"
#include "support/FakePowerSession.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeShell.h"
#include "support/FakeSoundPlayer.h"
#include "support/FakeUserNotifier.h"
#include "support/RecordingHost.h"

#include "engine/CommandEngine.h"
#include "engine/EngineStrings.h"
#include "library/TMagicWordList.h"
#include "settings/VornadelContext.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

// A command engine over a fresh context (default settings, the built-in
// words, an empty library, an empty history) with every platform service
// faked. The program lives in /opt/vornadel; HOME is /home/ann.
struct EngineFixture {
    static inline const QString kProgramPath = QStringLiteral("/opt/vornadel/vornadel");

    EngineFixture()
    {
        context.oMagicWords = std::make_unique<TMagicWordList>();
        context.slBuiltins = EngineStrings::kBuiltinWords.split(QLatin1Char(','));
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ann"));
        shell.defaultDrive = QStringLiteral("/opt");
        engine = std::make_unique<CommandEngine>(
            CommandEngine::Services{context, shell, sound, clipboard, power, scheduler, host}, environment);
    }

    // Appends an entry (no duplicate rule: each gets its own GUID).
    TMagicWord &add(const QString &magicWord, const QString &exeName, const QString &params = QString(),
                    const QString &notes = QString())
    {
        TMagicWordList &library = *context.oMagicWords;
        const int index = library.Add(NewMagicWord(magicWord, exeName, QString(), params, notes, 1));
        return library.GetMagicWord(index);
    }

    bool run(const QString &line, KeyState keys = {}, bool record = true, bool quiet = false)
    {
        return engine->RunCommandLine(line, record, quiet, keys);
    }

    // The launches as "verb|file|params", verb empty for the default action.
    QStringList launches() const
    {
        QStringList lines;
        for (const ShellExecuteRequest &request : shell.requests)
            lines.append(request.verb + QLatin1Char('|') + request.file + QLatin1Char('|') + request.params);
        return lines;
    }

    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    VornadelContext context{VornadelContext::Services{store, screen, clock, debug, notifier}, kProgramPath,
                            QStringLiteral("M/d/yyyy")};

    FakeShell shell;
    FakeSoundPlayer sound;
    FakeClipboard clipboard;
    FakePowerSession power;
    FakeEngineScheduler scheduler;
    RecordingHost host;
    QProcessEnvironment environment;
    std::unique_ptr<CommandEngine> engine;
};
