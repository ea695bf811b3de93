/*
 * Checks how LinuxSystemInfo reads memory load, CPU times, power supplies and session origin, and
 * how it lists the host's addresses. The text parsers are static calls fed straight from table
 * rows. Power status is read from a fake sysfs tree that writeSupplies builds in a temporary
 * directory, whose path goes to the constructor. Missing results are folded to -1 so optional
 * values can be compared against plain int columns. Only the address check reads the real machine.
 */
#include "platform/linux/LinuxSystemInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes "<root>/class/power_supply/<supply>/<file>" for each "supply/file=value".
bool writeSupplies(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        // The part before '=' is the path below power_supply and the rest is the file's content,
        // so "BAT0/capacity=80" writes "80\n" to .../power_supply/BAT0/capacity.
        const qsizetype equals = entry.indexOf(u'=');
        const QString path = root + QStringLiteral("/class/power_supply/") + entry.left(equals);
        // Creates the supply's own directory, which is the parent of the file being written.
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.mid(equals + 1).toUtf8() + '\n') < 0)
            return false;
    }
    // The power_supply directory is made even when entries is empty, so the "no supplies" row sees
    // an empty class directory rather than no sysfs at all, the case powerWithoutSysfsIsUnreadable
    // covers.
    return QDir().mkpath(root + QStringLiteral("/class/power_supply"));
}

}  // namespace

class TestLinuxSystemInfo : public QObject {
    Q_OBJECT

private slots:
    void readsMemoryLoad_data();
    void readsMemoryLoad();
    void readsCpuTimes();
    void readsPowerSupplies_data();
    void readsPowerSupplies();
    void powerWithoutSysfsIsUnreadable();
    void tellsRemoteSessionsFromTheEnvironment_data();
    void tellsRemoteSessionsFromTheEnvironment();
    void listsNoLoopbackAddress();
};

void TestLinuxSystemInfo::readsMemoryLoad_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<int>("load");  // -1: unreadable
    // 1000000 - 630000 = 370000 kB in use, 37 percent; MemFree is not used once MemAvailable is
    // there, or the result would be 90.
    QTest::newRow("in use is total minus available")
        << QByteArray("MemTotal:       1000000 kB\nMemFree:     100000 kB\nMemAvailable:    630000 kB\n") << 37;
    // Free 200 + buffers 100 + cached 300 = 600 kB, so 400 of 1000 kB are in use, 40 percent.
    QTest::newRow("kernels without MemAvailable count free, buffers and cache")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 200 kB\nBuffers: 100 kB\nCached: 300 kB\n") << 40;
    // Without a parsable MemTotal there is no percentage, whatever other fields are present.
    QTest::newRow("no total") << QByteArray("MemAvailable: 5 kB\n") << -1;
    QTest::newRow("an empty file") << QByteArray() << -1;
    QTest::newRow("garbage numbers") << QByteArray("MemTotal: x kB\nMemAvailable: y kB\n") << -1;
}

void TestLinuxSystemInfo::readsMemoryLoad()
{
    QFETCH(QByteArray, meminfo);
    // value_or(-1) turns an unreadable result into the -1 the table expects.
    QTEST(LinuxSystemInfo::memoryLoadFromMeminfo(meminfo).value_or(-1), "load");
}

void TestLinuxSystemInfo::readsCpuTimes()
{
    // user nice system idle iowait irq softirq steal
    const auto times = LinuxSystemInfo::cpuTimesFromStat("cpu  100 5 40 1000 20 3 2 0 0 0\ncpu0 1 2 3 4 5 6 7\n");
    QVERIFY(times.has_value());
    // Only the aggregate "cpu" line counts, not cpu0, and idle adds iowait: 1000 + 20 = 1020.
    QCOMPARE(times->idle, 1020u);
    // Kernel time is system, irq and softirq plus the idle total: 40 + 3 + 2 + 1020 = 1065.
    QCOMPARE(times->kernel, 40u + 3 + 2 + 1020);
    // User time is user plus nice: 100 + 5.
    QCOMPARE(times->user, 105u);
    // Too few fields, a line that is not a cpu line, and empty input all give no value.
    QVERIFY(!LinuxSystemInfo::cpuTimesFromStat("cpu 1 2 3\n").has_value());
    QVERIFY(!LinuxSystemInfo::cpuTimesFromStat("intr 1 2 3 4 5 6 7 8\n").has_value());
    QVERIFY(!LinuxSystemInfo::cpuTimesFromStat(QByteArray()).has_value());
}

void TestLinuxSystemInfo::readsPowerSupplies_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("acLine");
    QTest::addColumn<int>("batteryFlag");
    QTest::addColumn<int>("percent");
    // clang-format off
    QTest::newRow("no supplies: no battery, mains unknown")
        << QStringList{} << 255 << 128 << 255;
    // As the first row's name shows, 255 marks an unknown mains state or charge and 128 no system
    // battery.
    QTest::newRow("a desktop on mains")
        << QStringList{"AC/type=Mains", "AC/online=1"} << 1 << 128 << 255;
    QTest::newRow("a laptop on battery")
        << QStringList{"AC/type=Mains", "AC/online=0", "BAT0/type=Battery", "BAT0/capacity=80",
                       "BAT0/status=Discharging"} << 0 << 0 << 80;
    // An online supply of type USB counts as external power just like Mains.
    QTest::newRow("a laptop charging over USB-C")
        << QStringList{"ucsi/type=USB", "ucsi/online=1", "BAT0/type=Battery", "BAT0/capacity=55"} << 1 << 0 << 55;
    // With no mains-type supply, the battery status decides: Full gives 1 here, Discharging gives
    // 0 below.
    QTest::newRow("without a mains supply the battery status tells")
        << QStringList{"BAT0/type=Battery", "BAT0/capacity=100", "BAT0/status=Full"} << 1 << 0 << 100;
    // energy_now / energy_full = 30000 / 40000 gives 75 percent.
    QTest::newRow("charge from energy when capacity is missing")
        << QStringList{"BAT0/type=Battery", "BAT0/energy_now=30000", "BAT0/energy_full=40000",
                       "BAT0/status=Discharging"} << 0 << 0 << 75;
    // scope=Device keeps this battery out of the system's figures, so only AC counts.
    QTest::newRow("a wireless mouse battery is not the system's")
        << QStringList{"AC/type=Mains", "AC/online=1", "hid-mouse/type=Battery", "hid-mouse/scope=Device",
                       "hid-mouse/capacity=10"} << 1 << 128 << 255;
    // present=0 drops the battery, and with no other supply the mains state stays unknown.
    QTest::newRow("an absent battery is skipped")
        << QStringList{"BAT1/type=Battery", "BAT1/present=0", "BAT1/capacity=0"} << 255 << 128 << 255;
    // (90 + 30) / 2 = 60, and BAT0's Discharging status sets the mains state to 0.
    QTest::newRow("two batteries are averaged")
        << QStringList{"BAT0/type=Battery", "BAT0/capacity=90", "BAT1/type=Battery", "BAT1/capacity=30",
                       "BAT0/status=Discharging"} << 0 << 0 << 60;
    // clang-format on
}

void TestLinuxSystemInfo::readsPowerSupplies()
{
    QFETCH(QStringList, files);
    QTemporaryDir sys;
    QVERIFY(sys.isValid());
    QVERIFY(writeSupplies(sys.path(), files));
    // The first path does not exist, so only the fake sysfs tree in the second argument is read.
    LinuxSystemInfo info(sys.path() + QStringLiteral("/no-proc"), sys.path());
    const std::optional<PowerStatus> status = info.powerStatus();
    // With a power_supply directory present, even an empty one, the status must be readable.
    QVERIFY(status.has_value());
    QTEST(status->acLineStatus, "acLine");
    QTEST(status->batteryFlag, "batteryFlag");
    QTEST(status->batteryLifePercent, "percent");
}

void TestLinuxSystemInfo::powerWithoutSysfsIsUnreadable()
{
    QTemporaryDir empty;
    // Both roots point at an empty directory, so every reader finds nothing and returns no value.
    LinuxSystemInfo info(empty.path(), empty.path());
    QVERIFY(!info.powerStatus().has_value());
    QVERIFY(!info.memoryLoadPercent().has_value());
    QVERIFY(!info.cpuTimes().has_value());
}

void TestLinuxSystemInfo::tellsRemoteSessionsFromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("sshConnection");
    QTest::addColumn<QByteArray>("sshClient");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<int>("remote");
    QTest::newRow("a local display") << QByteArray() << QByteArray() << QByteArray(":0") << 0;
    QTest::newRow("a local display by socket") << QByteArray() << QByteArray() << QByteArray("unix:0") << 0;
    // An empty display with no SSH variables counts as local.
    QTest::newRow("no display at all") << QByteArray() << QByteArray() << QByteArray() << 0;
    // A non-empty SSH variable marks the session remote even with a local display.
    QTest::newRow("an ssh login") << QByteArray("10.0.0.2 5122 10.0.0.1 22") << QByteArray() << QByteArray(":0") << 1;
    QTest::newRow("an older ssh client variable") << QByteArray() << QByteArray("10.0.0.2 5122 22") << QByteArray()
                                                  << 1;
    // A host name before the colon marks a display on another machine.
    QTest::newRow("a display on another host") << QByteArray() << QByteArray() << QByteArray("remotebox:10.0") << 1;
}

void TestLinuxSystemInfo::tellsRemoteSessionsFromTheEnvironment()
{
    QFETCH(QByteArray, sshConnection);
    QFETCH(QByteArray, sshClient);
    QFETCH(QByteArray, display);
    QTEST(LinuxSystemInfo::remoteFromEnvironment(sshConnection, sshClient, display), "remote");
}

void TestLinuxSystemInfo::listsNoLoopbackAddress()
{
    LinuxSystemInfo info;
    // Runs against the real host; an empty list passes, and each listed address must be dotted
    // IPv4 outside 127.
    for (const QString &address : info.hostIPv4Addresses()) {
        QVERIFY2(!address.startsWith(QLatin1String("127.")), qPrintable(address));
        QCOMPARE(address.count(u'.'), 3);
    }
}

QTEST_GUILESS_MAIN(TestLinuxSystemInfo)
#include "tst_linuxsysteminfo.moc"
