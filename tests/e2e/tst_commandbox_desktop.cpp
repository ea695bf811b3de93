// The command box on a real X display (Xvfb, openbox), typed into through
// xdotool as a user would: a typed prefix gets a completion proposal shown
// selected, Tab accepts part of it, Enter runs the line.

#include "app/CommandBox.h"
#include "input/InputFixture.h"
#include "support/FakeClipboard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace {

// Runs xdotool without blocking the event loop, so the window sees the keys
// while it types.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

class TestCommandBoxDesktop : public QObject {
    Q_OBJECT
private slots:
    void typedPrefixIsCompletedAcceptedInPartAndRun();
};

void TestCommandBoxDesktop::typedPrefixIsCompletedAcceptedInPartAndRun()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run inside scripts/desktop-session.sh)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");

    InputFixture fixture({QStringLiteral("ls"), QStringLiteral("notepad /tmp/x.txt")});
    FakeClipboard clipboard;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Command box harness"));
    window.resize(500, 40);
    auto *box = new CommandBox({fixture.context, clipboard, fixture.store, fixture.runner(), &InputFixture::expand},
                               &window);
    box->setGeometry(4, 4, 492, 28);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());

    // Two characters in quick succession: only the newer search's proposal shows.
    QVERIFY(xdotool({"type", "--delay", "1", "no"}));
    QTRY_COMPARE(box->text(), QStringLiteral("notepad /tmp/x.txt"));
    QCOMPARE(box->selectionStart(), 2);
    QCOMPARE(box->selectedText(), QStringLiteral("tepad /tmp/x.txt"));

    QVERIFY(xdotool({"key", "Tab"}));
    QTRY_COMPARE(box->selectionStart(), 9);
    QCOMPARE(box->selectedText(), QStringLiteral("tmp/x.txt"));
    QVERIFY(box->hasFocus());

    QVERIFY(xdotool({"key", "Return"}));
    QTRY_COMPARE(fixture.runs.size(), 1);
    QCOMPARE(fixture.runs.at(0).line, QStringLiteral("notepad /tmp/x.txt"));
    QVERIFY(fixture.runs.at(0).record);
    QCOMPARE(box->text(), QString());
}

int main(int argc, char **argv)
{
    // ctest asks every test for the offscreen platform; this one wants the display.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestCommandBoxDesktop test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_commandbox_desktop.moc"
