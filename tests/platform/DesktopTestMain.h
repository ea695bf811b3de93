/*
 * Provides a shared main and skip helpers for desktop tests. VORNADEL_DESKTOP_TEST_MAIN selects
 * the xcb platform when DISPLAY is set, which must happen before the application object is built.
 * It creates a QApplication when Qt Widgets is linked and a QGuiApplication otherwise, then runs
 * the test object with QTest::qExec. The SKIP macros turn a missing X server or xdotool into a
 * skipped case, and playKeys sends keys through xdotool.
 */
#pragma once

#include "platform/linux/X11Connection.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using DesktopTestApplication = QApplication;
#else
#include <QGuiApplication>
using DesktopTestApplication = QGuiApplication;
#endif
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// ctest starts every test offscreen; these tests want the real X display when
// there is one, and skip their X11 cases when there is none.
#define VORNADEL_DESKTOP_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))                                                       \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                             \
        DesktopTestApplication app(argc, argv);                                                                      \
        TestClass test;                                                                                    \
        return QTest::qExec(&test, argc, argv);                                                            \
    }

// The do/while(false) makes the macro one statement, so it works after an unbraced if; QSKIP
// returns from the calling test function, so the macro must be used inside a test slot.
#define SKIP_WITHOUT_X11()                                                                                 \
    do {                                                                                                   \
        if (!X11Connection::isAvailable())                                                                 \
            QSKIP("needs an X display");                                                                   \
    } while (false)

// The X check comes first because xdotool has nothing to type into without a display.
#define SKIP_WITHOUT_XDOTOOL()                                                                             \
    do {                                                                                                   \
        SKIP_WITHOUT_X11();                                                                                \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())                          \
            QSKIP("needs xdotool");                                                                        \
    } while (false)

// Plays keys through XTEST, as a user would type them ("super+q", ...).
// Blocks until xdotool is done.
inline bool playKeys(const QStringList &arguments)
{
    // QProcess::execute returns the exit code, or -2 when the program cannot start and -1 when it
    // crashes, so only a clean zero exit counts as success.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}
