/*
 * Test fixture for the desktop program's main window with every platform service faked. The
 * constructor records a fresh temporary folder as the settings path in the faked per-user store,
 * then builds a VornadelContext over the store, screen, clock, debug output and notifier. A test
 * may first write a library or settings file into that folder, then call create to build TMain
 * from the context and the remaining fakes. Afterwards it inspects the fakes, for example the
 * shell requests through launchedFiles. The destructor releases the window before the context.
 */
#pragma once

#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakeEngineScheduler.h"
#include "support/FakeForegroundActivator.h"
#include "support/FakeGlobalHotkeys.h"
#include "support/FakePerUserStore.h"
#include "support/FakePowerSession.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeScreenSaver.h"
#include "support/FakeShell.h"
#include "support/FakeSoundPlayer.h"
#include "support/FakeSystemEvents.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeUserNotifier.h"

#include "app/TMain.h"
#include "platform/SystemFacts.h"
#include "settings/VornadelContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// Grants every activation at once, as a window manager would a little later:
// the Qt window becomes active, so activation events reach it offscreen too.
class ActivatingForegroundActivator : public FakeForegroundActivator {
  public:
    // Takes the grant decision from the base fake and acts only on a grant. When no Qt widget owns
    // the given native id, nothing is activated, but the grant is still returned.
    bool forceForeground(quintptr window, quint32 timestamp) override
    {
        const bool granted = FakeForegroundActivator::forceForeground(window, timestamp);
        if (granted) {
            if (QWidget *widget = QWidget::find(WId(window)))
                widget->activateWindow();
        }
        return granted;
    }
};

// The desktop program's main window over a fresh data folder (a library file
// written by the test, or none) with every platform service faked.
struct AppFixture {
    static inline const QString kStartupTarget = QStringLiteral("startup-target");
    static inline const QString kDisplayTarget = QStringLiteral("display-target");

    AppFixture()
    {
        // The settings path entry is written first, so it is already in the store when the context
        // below is constructed.
        store.set(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"), dataFolder.path());
        context = std::make_unique<VornadelContext>(
            VornadelContext::Services{store, screen, clock, debug, notifier},
            dataFolder.filePath(QStringLiteral("vornadel")), QStringLiteral("M/d/yyyy"));
        facts.computerName = QStringLiteral("desk");
        facts.userName = QStringLiteral("ann");
    }

    // The window was built from *context in create, so it is released before the context.
    ~AppFixture()
    {
        main.reset();
        context.reset();
    }

    // Library entries as "[name]\r\nFilename=...\r\n..." sections.
    void writeLibrary(const QString &sections)
    {
        QFile file(dataFolder.filePath(VornadelContext::kLibraryFileName));
        // When the file cannot be opened, nothing is written and no error is reported. The three
        // leading bytes are the UTF-8 byte order mark.
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("\xEF\xBB\xBF") + sections.toUtf8());
    }

    // Writes Vornadel.ini in the data folder as plain UTF-8 with no byte order mark, replacing any
    // earlier content.
    void writeSettings(const QString &iniText)
    {
        QFile file(dataFolder.filePath(QStringLiteral("Vornadel.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(iniText.toUtf8());
    }

    // Builds one library section; for example entry("a", "/bin/x") gives
    // "[a]\r\nFilename=\"/bin/x\"\r\nStartMode=1\r\n". The Params line is added only for non-empty
    // params, and quotes inside the values are not escaped.
    static QString entry(const QString &name, const QString &filename, const QString &params = QString())
    {
        QString text = QStringLiteral("[%1]\r\nFilename=\"%2\"\r\n").arg(name, filename);
        if (!params.isEmpty())
            text += QStringLiteral("Params=\"%1\"\r\n").arg(params);
        return text + QStringLiteral("StartMode=1\r\n");
    }

    // Creates the window and runs FormCreate; then shows it.
    TMain &create(bool show = true)
    {
        // A second call builds a new window before the assignment destroys the previous one.
        main = std::make_unique<TMain>(TMain::Services{*context, hotkeys, activator, screenSaver,
                                                       systemEvents, systemInfo, shell, sound, clipboard,
                                                       power, scheduler, notifier, facts});
        // FormCreate runs before the window is shown, so create(false) lets a test inspect the
        // state left by FormCreate on a hidden window.
        main->FormCreate();
        if (show)
            main->show();
        return *main;
    }

    // Gives one string per shell request, in request order: the file, followed by a space and the
    // params when params are non-empty. For example, file "/bin/x" with params "-v" gives "/bin/x
    // -v".
    QStringList launchedFiles() const
    {
        QStringList files;
        for (const ShellExecuteRequest &request : shell.requests)
            files.append(request.file +
                         (request.params.isEmpty() ? QString() : QLatin1Char(' ') + request.params));
        return files;
    }

    QTemporaryDir dataFolder;
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    // Held by pointer so it can be built in the constructor body after the store entry is set, and
    // released explicitly in the destructor.
    std::unique_ptr<VornadelContext> context;
    FakeGlobalHotkeys hotkeys;
    // This subclass also activates the Qt window on each granted request.
    ActivatingForegroundActivator activator;
    FakeScreenSaver screenSaver;
    FakeSystemEvents systemEvents;
    FakeSystemInfo systemInfo;
    FakeShell shell;
    FakeSoundPlayer sound;
    FakeClipboard clipboard;
    FakePowerSession power;
    FakeEngineScheduler scheduler;
    SystemFacts facts;
    std::unique_ptr<TMain> main;
};
