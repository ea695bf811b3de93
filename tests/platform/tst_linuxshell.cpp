/*
 * Tests LinuxShell, which carries out shell-execute requests: running programs with a
 * Windows-style parameter string, opening files, folders and URLs with the default desktop
 * application, desktop entries, elevation through pkexec, the open-with choices and the mount
 * point of a path. Before each launch a test calls newRecordFile, so the recorder writes to a new
 * file, and then reads it back with waitForRecord. Results are compared with ShellCode values.
 * Several tests look in /proc to check that launched programs are detached and reaped.
 */
#include "platform/linux/LinuxShell.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

// Lets a data column hold a user name that may be absent, the type the askUserName callback
// returns.
Q_DECLARE_METATYPE(std::optional<QString>)

// Every launch here starts a recording script instead of a real program: it
// writes its working folder and its arguments (one per line, in brackets) to
// the file named by $VORNADEL_RECORD. Desktop applications are confined to
// the test's own XDG folders, where a recording "opener" is the default for
// folders, plain text and the "vornadel-test:" scheme.
class TestLinuxShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void runsProgramsWithWindowsArguments_data();
    void runsProgramsWithWindowsArguments();
    void runsProgramsInTheWorkingFolder();
    void findsBareProgramNamesOnPath();
    void answersFailureCodes_data();
    void answersFailureCodes();
    void refusesUnreadableFolders();

    void opensByTypeWithTheDefaultApplication_data();
    void opensByTypeWithTheDefaultApplication();
    void runsDesktopEntries();

    void detachesLaunchedPrograms();
    void launchedProgramsOutliveTheLauncher();
    void reapsEndedPrograms();

    void runAsWithoutAuthenticationIsDeclined();
    void elevatesThroughPkexec_data();
    void elevatesThroughPkexec();
    void runAsUserNeedsAnAccountName_data();
    void runAsUserNeedsAnAccountName();

    void listsApplicationsForTheType();
    void opensWithTheChosenApplication();

    void findsTheDriveOfAPath_data();
    void findsTheDriveOfAPath();

private:
    // Every test file, XDG folder and record file lives inside the temporary folder.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Picks the next numbered record file and points VORNADEL_RECORD at it; the test must call it
    // before the launch it is meant to record.
    QString newRecordFile();
    // Waits up to 10 s and returns the record's lines; on a timeout or a read failure it returns a
    // single marker line, so the comparison fails with a readable difference.
    QStringList waitForRecord(const QString &recordFile);
    void writeFile(const QString &name, const QByteArray &content, bool executable = false);
    int launch(const QString &file, const QString &params = {}, const QString &folder = {},
               const QString &verb = {});
    // Returns -1 when the pid file does not appear within 10 s or cannot be opened, which the
    // callers' pid > 0 checks reject.
    static pid_t readPid(const QString &pidFile);
    // Alive means a /proc entry exists whose state is not zombie.
    static bool isAlive(pid_t pid);
    static QByteArray commandName(pid_t pid);

    // Removed together with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_recorder;
    // Counts record files so that each launch gets a name never used before.
    int m_records = 0;
};

void TestLinuxShell::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Only this test's applications are seen; the MIME database stays the
    // system's, linked in.
    QVERIFY(QDir().mkpath(path("share/applications")));
    QVERIFY(QDir().mkpath(path("config")));
    QVERIFY(QDir().mkpath(path("bin")));
    // Needed because XDG_DATA_DIRS below replaces the system data folders, which would otherwise
    // hide the MIME database.
    QVERIFY(QFile::link("/usr/share/mime", path("share/mime")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("share")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(path("share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path("config")));

    m_recorder = path("bin/vornadel-recorder");
    // The recorder writes to a .part file and then renames it, so waitForRecord, which only checks
    // that the file exists, never reads a half-written record. pwd -P records the resolved working
    // folder, which is why the tests compare against canonicalPath.
    writeFile("bin/vornadel-recorder",
              "#!/bin/sh\n"
              "{ pwd -P; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$VORNADEL_RECORD.part\"\n"
              "mv \"$VORNADEL_RECORD.part\" \"$VORNADEL_RECORD\"\n",
              true);
    const QByteArray exec = QFile::encodeName(m_recorder);
    // The fixed word before %U or %F tells which entry ran; the field code then receives the
    // opened URLs or file paths.
    writeFile("share/applications/vornadel-test-opener.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Opener\nExec=" + exec
                  + " opener %U\nMimeType=inode/directory;text/plain;x-scheme-handler/vornadel-test;\n");
    writeFile("share/applications/vornadel-test-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Viewer\nExec=" + exec
                  + " viewer %F\nMimeType=text/plain;\n");
    // What update-desktop-database writes from the entries' MimeType keys;
    // GIO reads the registrations from here.
    writeFile("share/applications/mimeinfo.cache",
              "[MIME Cache]\n"
              "inode/directory=vornadel-test-opener.desktop;\n"
              "text/plain=vornadel-test-opener.desktop;vornadel-test-viewer.desktop;\n"
              "x-scheme-handler/vornadel-test=vornadel-test-opener.desktop;\n");
    // mimeapps.list makes the opener the default for each registered type, so text files open with
    // it and not with the viewer.
    writeFile("config/mimeapps.list",
              "[Default Applications]\n"
              "inode/directory=vornadel-test-opener.desktop\n"
              "text/plain=vornadel-test-opener.desktop\n"
              "x-scheme-handler/vornadel-test=vornadel-test-opener.desktop\n");
}

QString TestLinuxShell::newRecordFile()
{
    // The third call, for example, names record-3 and sets VORNADEL_RECORD to it.
    const QString recordFile = path(QStringLiteral("record-%1").arg(++m_records));
    qputenv("VORNADEL_RECORD", QFile::encodeName(recordFile));
    return recordFile;
}

QStringList TestLinuxShell::waitForRecord(const QString &recordFile)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(recordFile); }, 10000))
        return {QStringLiteral("<nothing recorded>")};
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestLinuxShell::writeFile(const QString &name, const QByteArray &content, bool executable)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // Files get owner-only permissions. The x bit is added only for files meant to run, and
    // leaving it off is what the AccessDenied case relies on.
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(file.setPermissions(executable ? readWrite | QFile::ExeOwner : readWrite));
}

int TestLinuxShell::launch(const QString &file, const QString &params, const QString &folder,
                           const QString &verb)
{
    ShellExecuteRequest request;
    request.verb = verb;
    request.file = file;
    request.params = params;
    request.folder = folder;
    // A new LinuxShell is built for each launch.
    return LinuxShell().shellExecute(request);
}

pid_t TestLinuxShell::readPid(const QString &pidFile)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(pidFile); }, 10000))
        return -1;
    QFile file(pidFile);
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : -1;
}

bool TestLinuxShell::isAlive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The command name sits in parentheses and may itself contain ')', so the last one is used.
    // The state letter follows one blank later, and Z marks a zombie: for "7 (sh) Z", the letter
    // taken is Z.
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName > 0 && text.mid(afterName + 2, 1) != "Z";
}

QByteArray TestLinuxShell::commandName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

void TestLinuxShell::runsProgramsWithWindowsArguments_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no parameters give no arguments") << "" << QStringList{};
    // Two blanks in a row still separate exactly two words.
    QTest::newRow("blanks separate words") << "one  two" << QStringList{"[one]", "[two]"};
    QTest::newRow("quotes keep blanks in one argument")
        << R"("my file.txt" -x)" << QStringList{"[my file.txt]", "[-x]"};
    QTest::newRow("backslashes and escaped quotes follow the Windows rules")
        << R"(a\\b "c\"d" e\\\\"f g")" << QStringList{R"([a\\b])", R"([c"d])", R"([e\\f g])"};
    QTest::newRow("shell syntax is passed on literally, never run")
        << R"('$HOME' ;touch pwned `id` $(id))"
        << QStringList{"['$HOME']", "[;touch]", "[pwned]", "[`id`]", "[$(id)]"};
}

void TestLinuxShell::runsProgramsWithWindowsArguments()
{
    QFETCH(QString, params);
    QFETCH(QStringList, arguments);
    const QString record = newRecordFile();
    QCOMPARE(launch(m_recorder, params), ShellCode::Launched);
    // mid(1) skips the working-folder line the recorder writes first.
    QCOMPARE(waitForRecord(record).mid(1), arguments);
    // The absent file shows that the ;touch word reached the recorder only as an argument.
    QVERIFY(!QFile::exists(path("pwned")));
}

void TestLinuxShell::runsProgramsInTheWorkingFolder()
{
    const QString folder = path("a folder with blanks");
    QVERIFY(QDir().mkpath(folder));
    const QString record = newRecordFile();
    QCOMPARE(launch(m_recorder, "x", folder), ShellCode::Launched);
    // canonicalPath matches the resolved folder that pwd -P records.
    QCOMPARE(waitForRecord(record), (QStringList{QDir(folder).canonicalPath(), "[x]"}));
}

void TestLinuxShell::findsBareProgramNamesOnPath()
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(path("bin")) + ':' + oldPath);
    const QString record = newRecordFile();
    const int code = launch("vornadel-recorder", "found");
    // PATH is restored before any comparison, since a failing comparison ends the test early.
    qputenv("PATH", oldPath);
    QCOMPARE(code, ShellCode::Launched);
    QCOMPARE(waitForRecord(record).mid(1), QStringList{"[found]"});
}

void TestLinuxShell::answersFailureCodes_data()
{
    // If this script ran despite its missing x bit, it would create the record file, which
    // answersFailureCodes checks for.
    writeFile("not-executable.sh", "#!/bin/sh\ntouch \"$VORNADEL_RECORD\"\n", false);
    writeFile("notes.txt", "some text\n");

    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("code");

    QTest::newRow("a missing file in an existing folder is 2")
        << path("missing.sh") << "" << "" << ShellCode::FileNotFound;
    QTest::newRow("a file in a missing folder is 3")
        << path("no-such-folder/missing.sh") << "" << "" << ShellCode::PathNotFound;
    QTest::newRow("a missing working folder is 3")
        << m_recorder << path("no-such-folder") << "" << ShellCode::PathNotFound;
    QTest::newRow("a bare name found nowhere is 2")
        << "vornadel-no-such-program" << "" << "" << ShellCode::FileNotFound;
    QTest::newRow("a script without the x bit is 5")
        << path("not-executable.sh") << "" << "" << ShellCode::AccessDenied;
    QTest::newRow("a path through a file is 3")
        << path("notes.txt/inner") << "" << "" << ShellCode::PathNotFound;
    QTest::newRow("an empty file name is 2") << "" << "" << "" << ShellCode::FileNotFound;
    QTest::newRow("an unknown verb is 31") << m_recorder << "" << "print" << ShellCode::NoAssociation;
    QTest::newRow("elevating a document is 31")
        << path("notes.txt") << "" << "runas" << ShellCode::NoAssociation;
    QTest::newRow("a scheme without a handler is 31")
        << "mailto:ann@example.org" << "" << "" << ShellCode::NoAssociation;
}

void TestLinuxShell::answersFailureCodes()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(QString, verb);
    QFETCH(int, code);
    const QString record = newRecordFile();
    QCOMPARE(launch(file, "", folder, verb), code);
    // A short wait gives a wrongly started program time to write the record before its absence is
    // checked.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(record));
}

void TestLinuxShell::refusesUnreadableFolders()
{
    // Root ignores folder permissions, so this case cannot fail for root.
    if (geteuid() == 0)
        QSKIP("root reads every folder");
    QVERIFY(QDir().mkpath(path("locked")));
    writeFile("locked/program.sh", "#!/bin/sh\n", true);
    // Taking away every permission, search included, makes the script inside unreachable.
    QVERIFY(QFile::setPermissions(path("locked"), {}));
    const int code = launch(path("locked/program.sh"));
    // Permissions are restored before the comparison, so even a failing test leaves a folder the
    // temporary directory can delete.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(code, ShellCode::AccessDenied);
}

void TestLinuxShell::opensByTypeWithTheDefaultApplication_data()
{
    writeFile("document.txt", "plain text\n");
    writeFile("blob.vornadel-unknown", QByteArray("\x00\x01\x02\xff\xfe binary", 15));
    QVERIFY(QDir().mkpath(path("opened folder")));

    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("recorded");

    QTest::newRow("a folder opens with its handler")
        << path("opened folder") << ShellCode::Launched << QStringList{"[opener]", "[" + path("opened folder") + "]"};
    QTest::newRow("a document opens with its handler")
        << path("document.txt") << ShellCode::Launched << QStringList{"[opener]", "[" + path("document.txt") + "]"};
    // The handler receives the file URL as a plain path, as the expected record shows.
    QTest::newRow("a file URL opens as the file")
        << "file://" + path("document.txt") << ShellCode::Launched
        << QStringList{"[opener]", "[" + path("document.txt") + "]"};
    QTest::newRow("a URL opens with its scheme's handler")
        << "vornadel-test://host/a?b=c" << ShellCode::Launched
        << QStringList{"[opener]", "[vornadel-test://host/a?b=c]"};
    QTest::newRow("a type without an application is 31")
        << path("blob.vornadel-unknown") << ShellCode::NoAssociation << QStringList{};
}

void TestLinuxShell::opensByTypeWithTheDefaultApplication()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QStringList, recorded);
    const QString record = newRecordFile();
    const QString folder = path("bin");
    // Documents and URLs ignore the parameters, but the working folder still applies, as the first
    // record line shows.
    QCOMPARE(launch(file, "ignored parameters", folder), code);
    if (recorded.isEmpty())
        return;
    const QStringList lines = waitForRecord(record);
    QCOMPARE(lines.mid(1), recorded);
    QCOMPARE(lines.value(0), QDir(folder).canonicalPath());
}

void TestLinuxShell::runsDesktopEntries()
{
    writeFile("program.desktop", "[Desktop Entry]\nType=Application\nName=Program\nExec="
                                     + QFile::encodeName(m_recorder) + " entry\n");
    // A Link entry opens its URL with that scheme's handler, here the opener.
    writeFile("link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=vornadel-test://linked\n");
    // A file without a valid desktop-entry group is answered with BadFormat and runs nothing.
    writeFile("broken.desktop", "not a desktop entry at all\n");

    QString record = newRecordFile();
    QCOMPARE(launch(path("program.desktop")), ShellCode::Launched);
    QCOMPARE(waitForRecord(record).mid(1), QStringList{"[entry]"});

    record = newRecordFile();
    QCOMPARE(launch(path("link.desktop")), ShellCode::Launched);
    QCOMPARE(waitForRecord(record).mid(1), (QStringList{"[opener]", "[vornadel-test://linked]"}));

    QCOMPARE(launch(path("broken.desktop")), ShellCode::BadFormat);
}

void TestLinuxShell::detachesLaunchedPrograms()
{
    // The script records its own pid and then exec replaces it with sleep, so the pid stays the
    // same.
    writeFile("sleeper.sh", "#!/bin/sh\necho $$ > \"$1.part\"; mv \"$1.part\" \"$1\"\nexec sleep 30\n", true);
    // A pipe open without close-on-exec while launching; the checks below require that it did not
    // reach the launched program.
    int leaked[2];
    QCOMPARE(pipe(leaked), 0);  // deliberately without close-on-exec
    const QString pidFile = path("sleeper.pid");
    QCOMPARE(launch(path("sleeper.sh"), pidFile), ShellCode::Launched);
    const pid_t pid = readPid(pidFile);
    // Closed only after the pid is read, so the pipe stays open for the whole launch.
    close(leaked[0]);
    close(leaked[1]);
    QVERIFY(pid > 0);
    // Once "sleep" runs, the script's own descriptor for itself is gone.
    QTRY_COMPARE(commandName(pid), QByteArray("sleep"));

    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    // Only stdin, stdout and stderr remain, all on /dev/null; the inherited pipe ends do not
    // appear.
    QCOMPARE(descriptors.entryList(QDir::Files | QDir::System, QDir::Name), (QStringList{"0", "1", "2"}));
    for (const char *fd : {"0", "1", "2"})
        QCOMPARE(QFile::symLinkTarget(descriptors.filePath(fd)), QString("/dev/null"));
    // The program leads its own session when getsid returns its own pid, so it is not in this
    // process's session.
    QCOMPARE(getsid(pid), pid);
    // Ends the 30 s sleep so it does not outlive the test run.
    kill(pid, SIGTERM);
}

void TestLinuxShell::launchedProgramsOutliveTheLauncher()
{
    writeFile("survivor.sh", "#!/bin/sh\necho $$ > \"$1.part\"; mv \"$1.part\" \"$1\"\nexec sleep 30\n", true);
    const QString pidFile = path("survivor.pid");
    QProcess helper;
    // The launch helper starts the script and exits; the program it started must still be running
    // afterwards.
    helper.start(QCoreApplication::applicationDirPath() + "/vornadel_launch_helper",
                 {path("survivor.sh"), pidFile});
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.readAllStandardOutput().trimmed(), QByteArray("42"));
    const pid_t pid = readPid(pidFile);
    QVERIFY(pid > 0);
    QTest::qWait(200);
    // isAlive also rules out a zombie left behind by the helper's exit.
    QVERIFY(isAlive(pid));
    QVERIFY(getppid() != pid);
    kill(pid, SIGTERM);
}

void TestLinuxShell::reapsEndedPrograms()
{
    writeFile("quick.sh", "#!/bin/sh\necho $$ > \"$1.part\"; mv \"$1.part\" \"$1\"\n", true);
    const QString pidFile = path("quick.pid");
    QCOMPARE(launch(path("quick.sh"), pidFile), ShellCode::Launched);
    const pid_t pid = readPid(pidFile);
    QVERIFY(pid > 0);
    // Ended and reaped: no zombie is left under this process.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), 5000);
}

void TestLinuxShell::runAsWithoutAuthenticationIsDeclined()
{
    // This machine has no polkit authority or agent, so pkexec refuses, which
    // must read as a declined elevation prompt.
    const QString record = newRecordFile();
    const int code = launch(m_recorder, "elevated", "", "runas");
    // Without pkexec installed there is no way to elevate, and the answer is NoAssociation.
    if (QStandardPaths::findExecutable("pkexec").isEmpty())
        QCOMPARE(code, ShellCode::NoAssociation);
    else
        QCOMPARE(code, ShellCode::AccessDenied);
    // The missing record shows the program never ran.
    QVERIFY(!QFile::exists(record));
}

void TestLinuxShell::elevatesThroughPkexec_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QByteArray>("pkexecAnswer");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("pkexecOptions");

    QTest::newRow("an authorised elevation runs the program")
        << "runas" << QByteArray("run") << ShellCode::Launched << QStringList{"--keep-cwd"};
    // Each scripted status makes the fake pkexec exit before running anything, and both must read
    // as AccessDenied.
    QTest::newRow("a dismissed authentication is a declined elevation")
        << "runas" << QByteArray("126") << ShellCode::AccessDenied << QStringList{"--keep-cwd"};
    QTest::newRow("a refused authentication is a declined elevation")
        << "runas" << QByteArray("127") << ShellCode::AccessDenied << QStringList{"--keep-cwd"};
    // The account name comes from askUserName, which answers root in this test.
    QTest::newRow("another user's run names the account")
        << "runasuser" << QByteArray("run") << ShellCode::Launched << QStringList{"--user", "root", "--keep-cwd"};
}

void TestLinuxShell::elevatesThroughPkexec()
{
    QFETCH(QString, verb);
    QFETCH(QByteArray, pkexecAnswer);
    QFETCH(int, code);
    QFETCH(QStringList, pkexecOptions);
    // Stands in for pkexec: records its arguments, then fails with the
    // scripted status or, once "authorised", runs the rest of its line.
    QVERIFY(QDir().mkpath(path("fake-pkexec")));
    // printf writes one argument per line, so the test can compare the exact argument list pkexec
    // received.
    writeFile("fake-pkexec/pkexec",
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > \"$VORNADEL_RECORD.pkexec\"\n"
              "case \"$VORNADEL_PKEXEC\" in 126|127) exit \"$VORNADEL_PKEXEC\";; esac\n"
              "while [ $# -gt 0 ]; do case \"$1\" in --user) shift 2;; --keep-cwd) shift;; *) break;; esac; done\n"
              "exec \"$@\"\n",
              true);
    const QByteArray oldPath = qgetenv("PATH");
    // Putting the fake folder first in PATH makes the launch find this pkexec before any real one.
    qputenv("PATH", QFile::encodeName(path("fake-pkexec")) + ':' + oldPath);
    qputenv("VORNADEL_PKEXEC", pkexecAnswer);
    const QString record = newRecordFile();
    const QString folder = path("bin");

    ShellExecuteRequest request;
    request.verb = verb;
    request.file = m_recorder;
    request.params = R"("one arg" two)";
    request.folder = folder;
    // Only the runasuser verb asks for a name; runas leaves this callback unused.
    request.askUserName = [] { return std::optional<QString>("root"); };
    const int result = LinuxShell().shellExecute(request);
    // PATH is restored before the comparisons, which may end the test early.
    qputenv("PATH", oldPath);

    QCOMPARE(result, code);
    QFile pkexecArguments(record + ".pkexec");
    QVERIFY(pkexecArguments.open(QIODevice::ReadOnly));
    const QStringList line = QString::fromUtf8(pkexecArguments.readAll()).split('\n', Qt::SkipEmptyParts);
    // pkexec's own options must come first, before anything it runs.
    QCOMPARE(line.mid(0, pkexecOptions.size()), pkexecOptions);
    // The user's program and arguments follow the constant handshake script
    // and the FIFO's name as separate arguments; no shell parses them.
    QCOMPARE(line.mid(pkexecOptions.size() + 4), (QStringList{m_recorder, "one arg", "two"}));
    // On success the recorder ran in the requested folder with both arguments intact; otherwise it
    // must not have run at all.
    if (code == ShellCode::Launched)
        QCOMPARE(waitForRecord(record), (QStringList{QDir(folder).canonicalPath(), "[one arg]", "[two]"}));
    else
        QVERIFY(!QFile::exists(record));
}

void TestLinuxShell::runAsUserNeedsAnAccountName_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("a cancelled prompt") << std::optional<QString>();
    QTest::newRow("an empty name") << std::optional<QString>(QString());
    QTest::newRow("an unknown account") << std::optional<QString>("vornadel-no-such-user");
    // A name starting with -- must be refused instead of being passed on.
    QTest::newRow("a name that would read as an option") << std::optional<QString>("--help");
}

void TestLinuxShell::runAsUserNeedsAnAccountName()
{
    QFETCH(std::optional<QString>, answer);
    int asked = 0;
    ShellExecuteRequest request;
    request.verb = ShellExecuteRequest::kVerbRunAsUser;
    request.file = m_recorder;
    request.askUserName = [&] {
        ++asked;
        return answer;
    };
    const QString record = newRecordFile();
    // Each answer ends the request with AccessDenied after exactly one prompt, and the program
    // never runs.
    QCOMPARE(LinuxShell().shellExecute(request), ShellCode::AccessDenied);
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(record));
}

void TestLinuxShell::listsApplicationsForTheType()
{
    LinuxShell shell;
    const QList<ApplicationChoice> forText = shell.applicationsFor(path("anything.txt"));
    // The default application comes first, followed by the other application registered for the
    // type.
    QCOMPARE(forText.value(0).id, QString("vornadel-test-opener.desktop"));
    QCOMPARE(forText.value(1).id, QString("vornadel-test-viewer.desktop"));
    QCOMPARE(forText.size(), 2);
    QCOMPARE(forText.value(0).name, QString("Test Opener"));

    // Only the opener is registered for the scheme.
    const QList<ApplicationChoice> forScheme = shell.applicationsFor("vornadel-test:x");
    QCOMPARE(forScheme.size(), 1);

    // Nothing registered: every application is offered rather than none.
    const QList<ApplicationChoice> forUnknown = shell.applicationsFor(path("x.vornadel-unknown"));
    // Two, because the private tree holds only the opener and viewer entries.
    QCOMPARE(forUnknown.size(), 2);
}

void TestLinuxShell::opensWithTheChosenApplication()
{
    writeFile("chosen.txt", "text\n");
    LinuxShell shell;
    const QString record = newRecordFile();
    // The chosen viewer runs even though the opener is the default for text files.
    QCOMPARE(shell.openWith("vornadel-test-viewer.desktop", path("chosen.txt")), ShellCode::Launched);
    QCOMPARE(waitForRecord(record).mid(1), (QStringList{"[viewer]", "[" + path("chosen.txt") + "]"}));

    // An unknown application id is NoAssociation, and a missing file is FileNotFound.
    QCOMPARE(shell.openWith("vornadel-no-such-app.desktop", path("chosen.txt")), ShellCode::NoAssociation);
    QCOMPARE(shell.openWith("vornadel-test-viewer.desktop", path("gone.txt")), ShellCode::FileNotFound);
}

void TestLinuxShell::findsTheDriveOfAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("drive");
    // The root file system yields an empty drive and not "/".
    QTest::newRow("the root file system has no drive") << "/" << "";
    QTest::newRow("a path on a mounted file system") << "/proc/self/status" << "/proc";
    // A path that does not exist still resolves to the mount point it lies under.
    QTest::newRow("a missing path under a mount point") << "/proc/no/such/file" << "/proc";
}

void TestLinuxShell::findsTheDriveOfAPath()
{
    QFETCH(QString, path);
    QFETCH(QString, drive);
    QCOMPARE(LinuxShell().driveOf(path), drive);
}

QTEST_GUILESS_MAIN(TestLinuxShell)
#include "tst_linuxshell.moc"
