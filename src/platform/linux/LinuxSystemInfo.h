#pragma once

#include "platform/ISystemInfo.h"
#include "platform/linux/AlsaMixerVolume.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The idle display's live figures from a Linux system:
//   memory load   /proc/meminfo, 100 * (MemTotal - MemAvailable) / MemTotal
//   CPU times     first line of /proc/stat (idle + iowait; system + irq +
//                 softirq + idle as kernel; user + nice)
//   volume        the ALSA mixer (AlsaMixerVolume)
//   power         /sys/class/power_supply (system batteries; mains or USB
//                 supplies for the AC line)
//   remote flag   logind's session Remote property, else $SSH_CONNECTION,
//                 $SSH_CLIENT or a DISPLAY naming another host; read once
//   addresses     getifaddrs: IPv4 interfaces that are up and not loopback
// The roots of /proc and /sys can be moved for tests. User-interface thread.
class LinuxSystemInfo : public ISystemInfo {
public:
    explicit LinuxSystemInfo(QString procRoot = QStringLiteral("/proc"), QString sysRoot = QStringLiteral("/sys"));

    std::optional<int> memoryLoadPercent() override;
    std::optional<CpuTimes> cpuTimes() override;
    std::optional<std::uint32_t> outputVolume() override;
    std::optional<PowerStatus> powerStatus() override;
    int remoteSessionMetric() override;
    QStringList hostIPv4Addresses() override;

    // The pure readings of the files above, for tests.
    static std::optional<int> memoryLoadFromMeminfo(const QByteArray &meminfo);
    static std::optional<CpuTimes> cpuTimesFromStat(const QByteArray &stat);
    static int remoteFromEnvironment(const QByteArray &sshConnection, const QByteArray &sshClient,
                                     const QByteArray &display);

private:
    std::optional<int> readRemoteFromLogind() const;

    QString procRoot_;
    QString sysRoot_;
    AlsaMixerVolume volume_;
    std::optional<int> remote_;
};
