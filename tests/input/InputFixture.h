#pragma once

#include "engine/KeyState.h"
#include "input/CommandLineRunner.h"
#include "library/TMagicWordList.h"
#include "settings/VornadelContext.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

// A fresh program context for the input tests: settings with their defaults,
// a small sorted library, the built-in words and a given history, with the
// data folder in a temporary directory. Records every RunCommandLine call.
struct InputFixture {
    struct Run {
        QString line;
        bool record;
        bool quiet;
        KeyState keys;
    };

    explicit InputFixture(const QStringList &history = {}, const QStringList &magicWords = {})
        : context({store, screen, clock, debug, notifier}, QStringLiteral("/opt/vornadel/vornadel"))
    {
        context.oSettings->UserDataPath = dataFolder.path() + u'/';
        context.slHistory = history;
        context.iHistoryPos = int(history.size());
        context.slBuiltins = VornadelContext::kBuiltinWords.split(u',');
        context.oMagicWords = std::make_unique<TMagicWordList>();
        for (const QString &word : magicWords)
            context.oMagicWords->Add(NewMagicWord(word, QStringLiteral("/usr/bin/true"), {}, {}, {}, 1));
        context.oMagicWords->Sort();
    }

    CommandLineRunner runner()
    {
        return [this](const QString &line, bool record, bool quiet, KeyState keys) {
            runs.append({line, record, quiet, keys});
            return runResult;
        };
    }

    // "$VDPATH$" and %HOME%, enough to see that expansion was applied;
    // %HUGE% stands for an expansion too long to use (it comes back empty).
    static QString expand(const QString &text)
    {
        if (text.contains(QStringLiteral("%HUGE%")))
            return QString();
        QString expanded = text;
        expanded.replace(QStringLiteral("$VDPATH$"), QStringLiteral("/opt/vornadel"), Qt::CaseInsensitive);
        expanded.replace(QStringLiteral("%HOME%"), QStringLiteral("/home/u"));
        return expanded;
    }

    QTemporaryDir dataFolder;
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    VornadelContext context;
    QList<Run> runs;
    bool runResult = true;
};
