// The real vornadel on a real X display (Xvfb, openbox and a D-Bus session
// from scripts/desktop-session.sh), driven through xdotool as a user would.
// Each test starts the program with its own home and data folder.

#include "settings/HistoryFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace {

// The start timeout covers the whole way from launch to a visible strip; the action timeout covers
// each xdotool call, each wait for the probe, each second start and each wait for the end.
constexpr int kStartTimeoutMs = 15000;
constexpr int kActionTimeoutMs = 10000;

// Blocks until xdotool ends. The output is trimmed, so a single window id compares directly with
// another one.
bool xdotool(const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kActionTimeoutMs))
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A folder of its own for one run of the program: home, configuration (with
// the data folder "Vornadel" in it), runtime folder, a probe program that
// writes its working folder and arguments to out.txt, and the library.
class Sandbox {
  public:
    Sandbox()
    {
        QDir root(m_dir.path());
        for (const char *folder : {"home", "config/Vornadel", "runtime", "work"})
            root.mkpath(QLatin1String(folder));
        // The XDG base directory rules ask for a runtime folder that only its owner may use.
        QFile::setPermissions(root.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The probe writes to out.tmp and then renames it. takeProbeRun waits only until out.txt
        // exists, so it never reads a half-written file.
        writeFile(probePath(), "#!/bin/sh\n"
                               "d=$(dirname \"$0\")\n"
                               "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$d/out.tmp\"\n"
                               "mv \"$d/out.tmp\" \"$d/out.txt\"\n");
        QFile::setPermissions(probePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // "probe" hands over "fixed" followed by the typed input, while "ask" hands over only the
        // input; both run in the work folder, which the probe prints first.
        const QString entries =
            QStringLiteral("[probe]\r\nFilename=\"%1\"\r\nPath=\"%2\"\r\nParams=\"fixed $I$\"\r\n"
                           "StartMode=1\r\n"
                           "[ask]\r\nFilename=\"%1\"\r\nPath=\"%2\"\r\nParams=\"$I$\"\r\n"
                           "Notes=\"Words to hand over\"\r\nStartMode=1\r\n")
                .arg(probePath(), workFolder());
        // The library is written as UTF-8 with a BOM into the sandbox's data folder.
        writeFile(dataFile("Vornadel.vdl"), QByteArray("\xEF\xBB\xBF") + entries.toUtf8());
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Every path lies inside the temporary folder, which is removed together with the Sandbox.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QString probePath() const { return path(QStringLiteral("probe.sh")); }
    QString workFolder() const { return path(QStringLiteral("work")); }
    QString outputPath() const { return path(QStringLiteral("out.txt")); }
    QString dataFile(const QString &name) const { return path(QStringLiteral("config/Vornadel/") + name); }
    QString stderrPath() const { return path(QStringLiteral("stderr.txt")); }

    // QT_QPA_PLATFORM is removed so that the program uses the X display instead of an inherited
    // platform setting. HOME and the XDG folders point into the sandbox, so settings, library and
    // history land in config/Vornadel. The debug logging is switched on because the tests count
    // its lines in stderr.txt.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/.local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("home/.cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vornadel.debug=true"));
        return environment;
    }

    // The probe's last run: working folder first, then its arguments.
    QStringList takeProbeRun(int timeoutMs = kActionTimeoutMs) const
    {
        QElapsedTimer waited;
        waited.start();
        // Polls every 20 ms; if no file appears within the timeout, the result is an empty list.
        while (!QFile::exists(outputPath()) && waited.elapsed() < timeoutMs)
            QTest::qWait(20);
        QFile file(outputPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The last argument ends with a newline, which would leave an empty last element.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // Removed so that the next call waits for a new run rather than reading this one again.
        file.remove();
        return lines;
    }

    QByteArray stderrText() const
    {
        QFile file(stderrPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private:
    QTemporaryDir m_dir;
};

// One run of the desktop program.
class Vornadel {
  public:
    explicit Vornadel(const Sandbox &sandbox) : m_sandbox(sandbox)
    {
        m_process.setProcessEnvironment(sandbox.environment());
        // Appended to the same file as the second starts, so line counts in stderrText() cover
        // every process of the test.
        m_process.setStandardErrorFile(sandbox.stderrPath(), QIODevice::Append);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    ~Vornadel()
    {
        // A failing test must not leave an instance running that a later test would meet.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts it and waits until its strip is on the screen.
    bool start(const QStringList &arguments = {})
    {
        m_process.start(QStringLiteral(VORNADEL_PROGRAM), arguments);
        if (!m_process.waitForStarted())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kStartTimeoutMs) {
            QString found;
            // Only a visible window of this process whose title matches the pattern exactly
            // counts; the first id found is kept.
            if (xdotool({"search", "--onlyvisible", "--pid", QString::number(m_process.processId()), "--name",
                         "^Vornadel$"},
                        &found) &&
                !found.isEmpty()) {
                m_window = found.split(QLatin1Char('\n')).first();
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }

    // A second start with these arguments; its exit code.
    int startAgain(const QStringList &arguments) const
    {
        QProcess second;
        // The same environment makes the second start find the running instance in the same
        // runtime and data folders.
        second.setProcessEnvironment(m_sandbox.environment());
        second.setStandardErrorFile(m_sandbox.stderrPath(), QIODevice::Append);
        second.start(QStringLiteral(VORNADEL_PROGRAM), arguments);
        if (!second.waitForFinished(kActionTimeoutMs)) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        // -1 also when the process crashed, so only a normal exit gives a comparable code.
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    bool waitForEnd(int timeoutMs = kActionTimeoutMs)
    {
        // True at once when the process has already ended.
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    }
    // Only a process that still runs; never pid 0 (the whole process group).
    void signal(int number) const
    {
        const qint64 pid = m_process.processId();
        if (pid > 0 && m_process.state() == QProcess::Running)
            ::kill(pid_t(pid), number);
    }
    qint64 pid() const { return m_process.processId(); }
    const QString &window() const { return m_window; }

  private:
    const Sandbox &m_sandbox;
    QProcess m_process;
    QString m_window;
};

QRect windowGeometry(const QString &window)
{
    QString shell;
    // An empty rectangle when xdotool fails, which makes screenshot() skip the close-up.
    if (!xdotool({"getwindowgeometry", "--shell", window}, &shell))
        return {};
    QHash<QString, int> values;
    for (const QString &line : shell.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        // Each line of --shell output has the form KEY=value; lines without a key before "=" are
        // skipped.
        if (at > 0)
            values.insert(line.left(at), line.mid(at + 1).toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

// The whole screen, and a three times enlarged close-up of the window, for
// people to look at.
void screenshot(const QString &name, const QString &window = QString())
{
    const QDir output(QStringLiteral(VORNADEL_TEST_OUTPUT_DIR));
    output.mkpath(QStringLiteral("."));
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPixmap whole = screen->grabWindow(0);
    whole.save(output.filePath(name + QStringLiteral(".png")));
    // The window plus a 12-pixel margin on each side, clipped to the screen.
    const QRect around = windowGeometry(window).adjusted(-12, -12, 12, 12).intersected(whole.rect());
    if (!window.isEmpty() && !around.isEmpty())
        whole.copy(around)
            .scaled(around.size() * 3)
            .save(output.filePath(name + QStringLiteral("-closeup.png")));
}

QStringList historyOf(const Sandbox &sandbox)
{
    QString error;
    // A read failure gives {"?"}, which matches no expected list, so the comparison fails visibly.
    return HistoryFile::read(sandbox.dataFile(QStringLiteral("Vornadel.chf")), &error)
        .value_or(QStringList{"?"});
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void theHotkeyTypingAndEnterRunTheMagicWord();
    void aCapturedWinRBringsUpTheBoxToo();
    void theDynamicInputPromptAsksForTheMissingText();
    void aSecondStartHandsOverItsCommandAndQuitSaves();
    void sigtermSavesOnce();
    void simultaneousStartsLeaveOneInstance();
    void killDuringTheExitSaveNeverLeavesADamagedFile();
};

// A skip in initTestCase skips every test of the class.
void TestDesktop::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run inside scripts/desktop-session.sh)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
}

void TestDesktop::theHotkeyTypingAndEnterRunTheMagicWord()
{
    Sandbox sandbox;
    Vornadel vornadel(sandbox);
    QVERIFY(vornadel.start());
    // Gives the strip time to paint before the screenshot.
    QTest::qWait(300);
    screenshot(QStringLiteral("idle-strip"), vornadel.window());

    // Typed the instant the hotkey went down: nothing may be lost.
    QVERIFY(xdotool({"key", "super+q", "type", "--delay", "1", "probe typed words"}));
    QTest::qWait(300);
    screenshot(QStringLiteral("serving-strip"), vornadel.window());
    QString active;
    QVERIFY(xdotool({"getactivewindow"}, &active));
    // After the hotkey the strip must be the active window.
    QCOMPARE(active, vornadel.window());
    QVERIFY(xdotool({"key", "Return"}));

    // The probe receives "fixed" from Params, followed by the typed words as separate arguments.
    QCOMPARE(sandbox.takeProbeRun(), (QStringList{sandbox.workFolder(), "fixed", "typed", "words"}));
}

void TestDesktop::aCapturedWinRBringsUpTheBoxToo()
{
    Sandbox sandbox;
    // Written before the start, so the program reads GrabWinR at start-up.
    Sandbox::writeFile(sandbox.dataFile(QStringLiteral("Vornadel.ini")), "[General]\r\nGrabWinR=1\r\n");
    Vornadel vornadel(sandbox);
    QVERIFY(vornadel.start());
    QVERIFY(xdotool({"key", "super+r", "type", "--delay", "1", "probe captured"}));
    QVERIFY(xdotool({"key", "Return"}));
    QCOMPARE(sandbox.takeProbeRun(), (QStringList{sandbox.workFolder(), "fixed", "captured"}));
}

void TestDesktop::theDynamicInputPromptAsksForTheMissingText()
{
    Sandbox sandbox;
    Vornadel vornadel(sandbox);
    QVERIFY(vornadel.start());
    QVERIFY(xdotool({"key", "super+q", "type", "--delay", "1", "ask"}));
    QVERIFY(xdotool({"key", "Return"}));
    QString prompt;
    // --sync waits until the prompt window shows up.
    QVERIFY(xdotool({"search", "--sync", "--onlyvisible", "--name", "^Dynamic Input$"}, &prompt));
    QTest::qWait(200);
    screenshot(QStringLiteral("dynamic-input"), prompt.split(QLatin1Char('\n')).first());
    QVERIFY(xdotool({"type", "--delay", "1", "answer words"}));
    QVERIFY(xdotool({"key", "Return"}));

    // "ask" hands over only the answer, with no "fixed" in front.
    QCOMPARE(sandbox.takeProbeRun(), (QStringList{sandbox.workFolder(), "answer", "words"}));
}

void TestDesktop::aSecondStartHandsOverItsCommandAndQuitSaves()
{
    Sandbox sandbox;
    Vornadel vornadel(sandbox);
    QVERIFY(vornadel.start());

    // The second start hands its word and arguments to the first instance and ends with 0; the
    // probe runs inside the first instance's work folder.
    QCOMPARE(vornadel.startAgain({"probe", "from second start"}), 0);
    QCOMPARE(sandbox.takeProbeRun(), (QStringList{sandbox.workFolder(), "fixed", "from", "second", "start"}));

    // "quit" ends the first instance, which saves the handed-over line into the history.
    QCOMPARE(vornadel.startAgain({"quit"}), 0);
    QVERIFY(vornadel.waitForEnd());
    QCOMPARE(historyOf(sandbox), QStringList{"probe from second start"});
    // stderr.txt collects both processes, so a count of one shows a single save in all.
    QCOMPARE(sandbox.stderrText().count("Vornadel::SaveSettings:Enter"), 1);
}

void TestDesktop::sigtermSavesOnce()
{
    Sandbox sandbox;
    Vornadel vornadel(sandbox);
    QVERIFY(vornadel.start());
    QCOMPARE(vornadel.startAgain({"probe", "before the signal"}), 0);
    QVERIFY(!sandbox.takeProbeRun().isEmpty());

    // SIGTERM must lead to one save and one complete release, just as "quit" does.
    vornadel.signal(SIGTERM);
    QVERIFY(vornadel.waitForEnd());
    QCOMPARE(historyOf(sandbox), QStringList{"probe before the signal"});
    QCOMPARE(sandbox.stderrText().count("Vornadel::SaveSettings:Enter"), 1);
    QCOMPARE(sandbox.stderrText().count("Vornadel::DoFreeStuff:Exit"), 1);
}

void TestDesktop::simultaneousStartsLeaveOneInstance()
{
    Sandbox sandbox;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 4; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(sandbox.environment());
        process->setStandardErrorFile(sandbox.stderrPath(), QIODevice::Append);
        starts.push_back(std::move(process));
    }
    // The four start together, so they race for the single-instance check.
    for (auto &process : starts)
        process->start(QStringLiteral(VORNADEL_PROGRAM), {});
    // The later starts hand over (nothing) and end; one instance stays.
    const auto stillRunning = [&starts] {
        return int(std::count_if(starts.begin(), starts.end(),
                                 [](const auto &p) { return p->state() != QProcess::NotRunning; }));
    };
    // The later starts hand over an empty command and end; the test waits until exactly one
    // process is still running.
    QTRY_COMPARE_WITH_TIMEOUT(stillRunning(), 1, kActionTimeoutMs);
    // Another 500 ms, so that a late exit of the last instance would still show up in the count
    // below.
    QTest::qWait(500);
    int running = 0;
    for (auto &process : starts) {
        if (process->state() != QProcess::NotRunning) {
            ++running;
            process->terminate();
            QVERIFY(process->waitForFinished(kActionTimeoutMs));
        } else {
            // Each start that ended must have ended with 0.
            QCOMPARE(process->exitCode(), 0);
        }
    }
    QCOMPARE(running, 1);
}

void TestDesktop::killDuringTheExitSaveNeverLeavesADamagedFile()
{
    Sandbox sandbox;
    // A long history makes the exit save take long enough to be hit.
    QStringList old;
    // 100000 lines make the history file large, so its exit save takes long enough to be hit.
    for (int i = 0; i < 100000; ++i)
        old.append(QStringLiteral("old command number %1 with some words after it").arg(i));
    QString error;
    QVERIFY(HistoryFile::write(sandbox.dataFile(QStringLiteral("Vornadel.chf")), old, &error));

    QStringList expectedAfterSave = old;
    // Eight rounds, each starting from the history that the previous round left on disk.
    for (int round = 0; round < 8; ++round) {
        Vornadel vornadel(sandbox);
        QVERIFY(vornadel.start());
        const QString line = QStringLiteral("probe round %1").arg(round);
        QCOMPARE(vornadel.startAgain(line.split(QLatin1Char(' '))), 0);
        QVERIFY(!sandbox.takeProbeRun().isEmpty());

        vornadel.signal(SIGTERM);
        // Spread over the save: before it starts, inside it, after it.
        QTest::qWait(round * 40 + QRandomGenerator::global()->bounded(40));
        vornadel.signal(SIGKILL);
        QVERIFY(vornadel.waitForEnd());

        // The new history holds this round's line once, at the end; the disk must hold either the
        // whole old or the whole new list, never a mix or a cut-off file.
        const QStringList before = expectedAfterSave;
        QStringList after = before;
        after.removeAll(line);
        after.append(line);
        const QStringList onDisk = historyOf(sandbox);
        QVERIFY2(onDisk == before || onDisk == after,
                 qPrintable(QStringLiteral("round %1: %2 lines, last \"%3\"")
                                .arg(round)
                                .arg(onDisk.size())
                                .arg(onDisk.value(onDisk.size() - 1))));
        qInfo("round %d: the history on disk is the %s one", round, onDisk == after ? "new" : "old");
        // The next round builds on whichever version survived.
        expectedAfterSave = onDisk;
        const QByteArray settings = [&] {
            QFile file(sandbox.dataFile(QStringLiteral("Vornadel.ini")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // A settings file that exists must end with a complete CR LF line.
        QVERIFY(settings.isEmpty() || settings.endsWith("\r\n"));
    }
}

int main(int argc, char **argv)
{
    // ctest asks for the offscreen platform, but the screenshots need the real display.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
