/*
 * Starts the program. It either hands the command line to an instance that is already running or
 * becomes that instance itself. It then builds the Linux platform services, the settings context
 * and the main window, and enters the Qt event loop. Every service is a local of Run passed on by
 * reference, so all of them live until exec returns. A command given at this start is handled by
 * the new main window once it is shown.
 */
#include "app/ProgramEntry.h"

#include "app/AppStrings.h"
#include "app/DesktopUserNotifier.h"
#include "app/InstanceCommand.h"
#include "platform/SystemClock.h"
#include "app/TMain.h"
#include "engine/QtEngineScheduler.h"
#include "platform/linux/CanberraSoundPlayer.h"
#include "platform/linux/LinuxDebugOutput.h"
#include "platform/linux/LinuxForegroundActivator.h"
#include "platform/linux/LinuxGlobalHotkeys.h"
#include "platform/linux/LinuxScreenInfo.h"
#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/LinuxSingleInstance.h"
#include "platform/linux/LinuxSystemEvents.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/LogindPowerSession.h"
#include "platform/linux/QtClipboard.h"
#include "platform/linux/XdgPerUserStore.h"
#include "settings/VornadelContext.h"

#include <QApplication>
#include <cstdio>

namespace ProgramEntry {

namespace {

bool hasNewSwitch(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (InstanceCommand::IsSwitch(argument, QStringLiteral("new")))
            return true;
    }
    return false;
}

// False when this process is to end because a running instance took its
// command (or could not be reached).
bool becomeInstance(LinuxSingleInstance &instance, const QStringList &arguments, const QString &commandText,
                    int &exitCode)
{
    // With -new, this process goes on alongside any running instance, and the result of
    // tryBecomePrimary does not decide anything.
    if (hasNewSwitch(arguments)) {
        // A further instance; it becomes the one later starts reach only
        // when no other is listening.
        instance.tryBecomePrimary();
        return true;
    }
    // Without -new, the first process to claim the primary role runs; any other forwards its
    // command text, even an empty one, and exits.
    if (instance.tryBecomePrimary())
        return true;
    if (instance.sendToPrimary(LinuxSingleInstance::messageFromThisProcess(commandText))) {
        exitCode = 0;
        return false;
    }
    // The running instance may just have ended.
    if (instance.tryBecomePrimary())
        return true;
    // Neither sending nor becoming primary worked, so the message goes to standard error and the
    // exit code is 1.
    std::fprintf(stderr, "%s\n", qPrintable(AppStrings::kInstanceDidNotAnswer));
    exitCode = 1;
    return false;
}

} // namespace

int Run(const QStringList &arguments, const SystemFacts &facts)
{
    QApplication::setApplicationName(AppStrings::kApplicationTitle);
    // Closing the strip's window does not end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);

    LinuxDebugOutput debug;
    const QString programPath = QCoreApplication::applicationFilePath();
    // Computed before the instance check because this is also the text sent to a running instance.
    const QString commandText = InstanceCommand::PassCommandLineText(arguments, programPath);

    LinuxSingleInstance instance(debug, LinuxSingleInstance::defaultDirectory(),
                                 LinuxSingleInstance::defaultName());
    int exitCode = 0;
    // When another instance took the command, the process ends before any settings or windows are
    // created.
    if (!becomeInstance(instance, arguments, commandText, exitCode))
        return exitCode;

    XdgPerUserStore store;
    LinuxScreenInfo screen;
    SystemClock clock;
    DesktopUserNotifier notifier(debug);
    VornadelContext context({store, screen, clock, debug, notifier}, programPath);

    LinuxGlobalHotkeys hotkeys(debug);
    LinuxForegroundActivator activator;
    LinuxScreenSaver screenSaver;
    LinuxSystemEvents systemEvents(debug, screenSaver);
    LinuxSystemInfo systemInfo;
    LinuxShell shell;
    CanberraSoundPlayer sound;
    QtClipboard clipboard;
    LogindPowerSession power;
    QtEngineScheduler scheduler;
    // Nobody answers a message box while the session ends: connected before
    // the main window's shutdown, so the exit save reports to the trace.
    QObject::connect(&systemEvents, &ISystemEvents::sessionEnding, &systemEvents,
                     [&notifier] { notifier.endSession(); });

    TMain main({context, hotkeys, activator, screenSaver, systemEvents, systemInfo, shell, sound, clipboard,
                power, scheduler, notifier, facts});
    main.FormCreate();
    main.show();
    // Connected after FormCreate and show, so messages from later starts reach a window that is
    // already set up.
    QObject::connect(&instance, &ISingleInstance::messageReceived, &main,
                     [&main](const InstanceMessage &message) { main.ReceiveInstanceMessage(message); });
    if (!commandText.isEmpty())
        main.ReceiveInstanceMessage(LinuxSingleInstance::messageFromThisProcess(commandText), false);
    // After the event loop returns, the locals are destroyed in reverse order, so the main window
    // goes before the services it refers to.
    return QApplication::exec();
}

} // namespace ProgramEntry
