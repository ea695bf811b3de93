#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Cumulative processor times since boot, in one unit of the source's choice.
// Kernel time includes the idle time, as the idle display's CPU measure
// expects.
struct CpuTimes {
    std::uint64_t idle = 0;
    std::uint64_t kernel = 0;
    std::uint64_t user = 0;
    bool operator==(const CpuTimes &) const = default;
};

// The system power status in the shape the idle display reads.
struct PowerStatus {
    static constexpr int kAcOffline = 0;
    static constexpr int kAcOnline = 1;
    static constexpr int kAcUnknown = 255;
    static constexpr int kNoBatteryFlag = 128;  // no system battery, or no status for it

    int acLineStatus = kAcUnknown;
    int batteryFlag = kNoBatteryFlag;  // bit set; the display reads only kNoBatteryFlag
    int batteryLifePercent = 255;      // 0 to 100; 255 when unknown
};

// Live system figures for the idle display. Each call reads the source anew
// (the display asks only for what its strings name); an empty result means
// the source is unavailable. Called on the user-interface thread, twice a
// second at most: implementations must answer without waiting on the network.
class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;

    // Percentage (0 to 100) of physical memory in use.
    virtual std::optional<int> memoryLoadPercent() = 0;
    virtual std::optional<CpuTimes> cpuTimes() = 0;
    // The main output volume: left channel in the low 16 bits, right channel
    // in the high 16 bits, each 0 to 65535 (0 when muted).
    virtual std::optional<std::uint32_t> outputVolume() = 0;
    virtual std::optional<PowerStatus> powerStatus() = 0;
    // 0 at the local console, non-zero in a remote session.
    virtual int remoteSessionMetric() = 0;
    // The host's IPv4 addresses in dotted-decimal form, in the system's
    // order; empty when there are none or they cannot be read.
    virtual QStringList hostIPv4Addresses() = 0;
};
