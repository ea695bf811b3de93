/*
 * Reports memory load, CPU times, power and battery state, remote-session status and host IPv4
 * addresses. The sources are files under the roots given to the constructor, logind, the
 * environment and getifaddrs. Parsing is done by static functions on byte arrays, and the instance
 * methods only read the files and pass their contents in. Missing or unparsable data yields
 * std::nullopt rather than a guess. The remote answer is cached in remote_ after the first call,
 * and the volume comes from volume_.
 */
#include "platform/linux/LinuxSystemInfo.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

// The logind call below blocks the calling thread for at most this long.
constexpr int kLogindTimeoutMs = 500;

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read; an unreadable file gives an empty array, which the parsers treat as
    // no data.
    return file.read(64 * 1024);
}

QByteArray readValue(const QString &folder, const char *name)
{
    return readSmallFile(folder + u'/' + QLatin1String(name)).trimmed();
}

std::optional<int> readInt(const QString &folder, const char *name)
{
    bool ok = false;
    const int value = readValue(folder, name).toInt(&ok);
    // Anything toInt rejects, including an empty or missing file, gives nothing.
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> batteryPercent(const QString &folder)
{
    // The kernel's own capacity is preferred. Otherwise the energy pair and then the charge pair
    // are tried as now * 100 / full, so 30000 of 60000 gives 50. A full value of zero is skipped,
    // and results are clamped to 0..100.
    if (const std::optional<int> capacity = readInt(folder, "capacity"))
        return std::clamp(*capacity, 0, 100);
    for (const auto &[now, full] : {std::pair{"energy_now", "energy_full"}, std::pair{"charge_now", "charge_full"}}) {
        const std::optional<int> level = readInt(folder, now);
        const std::optional<int> capacity = readInt(folder, full);
        if (level && capacity && *capacity > 0)
            return std::clamp(int(qint64(*level) * 100 / *capacity), 0, 100);
    }
    return std::nullopt;
}

// Only these status words are mapped; any other word, or none, gives unknown.
int acFromBatteryStatus(const QByteArray &status)
{
    if (status == "Discharging")
        return PowerStatus::kAcOffline;
    if (status == "Charging" || status == "Full" || status == "Not charging")
        return PowerStatus::kAcOnline;
    return PowerStatus::kAcUnknown;
}

}  // namespace

LinuxSystemInfo::LinuxSystemInfo(QString procRoot, QString sysRoot)
    : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot))
{
}

std::optional<int> LinuxSystemInfo::memoryLoadFromMeminfo(const QByteArray &meminfo)
{
    std::optional<qint64> total, available, free, buffers, cached;
    // Each line has the form "Key: value kB": the first word after the colon is the count in
    // kilobytes, and lines that do not parse are skipped.
    for (const QByteArray &line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        bool ok = false;
        const qint64 kilobytes = line.mid(colon + 1).trimmed().split(' ').value(0).toLongLong(&ok);
        if (!ok)
            continue;
        if (key == "MemTotal")
            total = kilobytes;
        else if (key == "MemAvailable")
            available = kilobytes;
        else if (key == "MemFree")
            free = kilobytes;
        else if (key == "Buffers")
            buffers = kilobytes;
        else if (key == "Cached")
            cached = kilobytes;
    }
    // Without MemAvailable, the estimate is MemFree plus Buffers and Cached, each missing one
    // counting as 0.
    if (!available && free)  // kernels before 3.14
        available = *free + buffers.value_or(0) + cached.value_or(0);
    if (!total || *total <= 0 || !available)
        return std::nullopt;
    // Example: MemTotal 8000000 and MemAvailable 2000000 give used 6000000 and a load of 75. The
    // clamp keeps an available value above total from going negative.
    const qint64 used = std::clamp(*total - *available, qint64(0), *total);
    return int(used * 100 / *total);
}

std::optional<CpuTimes> LinuxSystemInfo::cpuTimesFromStat(const QByteArray &stat)
{
    // Only the first line, the sum over all CPUs, is used; without a newline, indexOf gives -1 and
    // left takes the whole text.
    const QByteArray firstLine = stat.left(stat.indexOf('\n'));
    const QList<QByteArray> fields = firstLine.simplified().split(' ');
    constexpr int kUser = 1, kNice = 2, kSystem = 3, kIdle = 4, kIowait = 5, kIrq = 6, kSoftirq = 7;
    // At least eight fields are needed, the first exactly "cpu"; any unparsable count rejects the
    // whole line.
    if (fields.size() <= kSoftirq || fields[0] != "cpu")
        return std::nullopt;
    std::uint64_t values[kSoftirq + 1] = {};
    for (int i = kUser; i <= kSoftirq; ++i) {
        bool ok = false;
        values[i] = fields[i].toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    CpuTimes times;
    // Example: "cpu 10 2 5 80 3 1 1" gives idle 83, kernel 5+1+1+83 = 90 and user 12. Kernel time
    // includes idle time, so busy kernel time is kernel minus idle.
    times.idle = values[kIdle] + values[kIowait];
    times.kernel = values[kSystem] + values[kIrq] + values[kSoftirq] + times.idle;
    times.user = values[kUser] + values[kNice];
    return times;
}

std::optional<int> LinuxSystemInfo::memoryLoadPercent()
{
    return memoryLoadFromMeminfo(readSmallFile(procRoot_ + QStringLiteral("/meminfo")));
}

std::optional<CpuTimes> LinuxSystemInfo::cpuTimes()
{
    return cpuTimesFromStat(readSmallFile(procRoot_ + QStringLiteral("/stat")));
}

std::optional<std::uint32_t> LinuxSystemInfo::outputVolume()
{
    return volume_.read();
}

std::optional<PowerStatus> LinuxSystemInfo::powerStatus()
{
    const QDir supplies(sysRoot_ + QStringLiteral("/class/power_supply"));
    if (!supplies.exists())
        return std::nullopt;
    bool anyMains = false, mainsOnline = false;
    QList<int> percents;
    QByteArray batteryStatus;
    // Entries are sorted by name, so the status kept is that of the first battery that gives a
    // percentage.
    for (const QString &name : supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = supplies.filePath(name);
        const QByteArray type = readValue(folder, "type");
        // Any Mains or USB supply counts as an AC source, and one that reports online as 1 is
        // enough for online.
        if (type == "Mains" || type.startsWith("USB")) {
            anyMains = true;
            mainsOnline = mainsOnline || readValue(folder, "online") == "1";
        } else if (type == "Battery") {
            // A wireless mouse's battery is not the system's.
            if (readValue(folder, "scope") == "Device" || readValue(folder, "present") == "0")
                continue;
            if (const std::optional<int> percent = batteryPercent(folder)) {
                percents.append(*percent);
                if (batteryStatus.isEmpty())
                    batteryStatus = readValue(folder, "status");
            }
        }
    }
    PowerStatus status;
    // A mains supply, when present, decides the AC state; only without one does the battery status
    // stand in for it.
    if (anyMains)
        status.acLineStatus = mainsOnline ? PowerStatus::kAcOnline : PowerStatus::kAcOffline;
    else if (!percents.isEmpty())
        status.acLineStatus = acFromBatteryStatus(batteryStatus);
    if (!percents.isEmpty()) {
        status.batteryFlag = 0;
        int sum = 0;
        for (int percent : percents)
            sum += percent;
        // Several batteries are averaged with integer division, so 90 and 55 give 72. Without a
        // system battery, the battery fields are not set here.
        status.batteryLifePercent = sum / int(percents.size());
    }
    return status;
}

int LinuxSystemInfo::remoteFromEnvironment(const QByteArray &sshConnection, const QByteArray &sshClient,
                                           const QByteArray &display)
{
    // Any SSH variable means remote. Otherwise the host part before the last ':' of DISPLAY
    // decides: ":0", "unix:0" and a path are local (0), while "localhost:10.0" is remote (1).
    if (!sshConnection.isEmpty() || !sshClient.isEmpty())
        return 1;
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = colon < 0 ? QByteArray() : display.left(colon);
    return (host.isEmpty() || host == "unix" || host.startsWith('/')) ? 0 : 1;
}

// Remote sessions do not become local or the other way round, so the answer
// is kept for the life of the process.
int LinuxSystemInfo::remoteSessionMetric()
{
    // logind is asked first, and the environment is checked only when logind gives no answer.
    if (!remote_) {
        remote_ = readRemoteFromLogind();
        if (!remote_)
            remote_ = remoteFromEnvironment(qgetenv("SSH_CONNECTION"), qgetenv("SSH_CLIENT"), qgetenv("DISPLAY"));
    }
    return *remote_;
}

std::optional<int> LinuxSystemInfo::readRemoteFromLogind() const
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    // The "auto" path names the caller's own session; this call blocks for up to kLogindTimeoutMs.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Remote");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kLogindTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    // Anything other than a boolean gives nothing, so the environment check runs instead.
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool() ? 1 : 0;
}

QStringList LinuxSystemInfo::hostIPv4Addresses()
{
    QStringList addresses;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        // Lists IPv4 addresses of interfaces that are up and not loopback, in the order getifaddrs
        // gives them; a failed getifaddrs gives an empty list.
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            addresses.append(QString::fromLatin1(text));
    }
    freeifaddrs(list);
    return addresses;
}
