/*
 * Stands in for live system figures. Each getter increments its own counter and returns the
 * matching public field, which a test may change or set to std::nullopt to simulate an unavailable
 * source.
 */
#pragma once

#include "platform/ISystemInfo.h"

// Scripted live figures; counts the calls so tests can see which sources a
// display string touched.
class FakeSystemInfo : public ISystemInfo {
public:
    std::optional<int> memoryLoadPercent() override
    {
        ++memoryCalls;
        return memoryLoad;
    }
    std::optional<CpuTimes> cpuTimes() override
    {
        ++cpuCalls;
        return cpu;
    }
    std::optional<std::uint32_t> outputVolume() override
    {
        ++volumeCalls;
        return volume;
    }
    std::optional<PowerStatus> powerStatus() override
    {
        ++powerCalls;
        return power;
    }
    // The remote-session figure is a plain int, so it has no unavailable case.
    int remoteSessionMetric() override
    {
        ++remoteCalls;
        return remote;
    }
    QStringList hostIPv4Addresses() override
    {
        ++addressCalls;
        return addresses;
    }

    // Zero means nothing was queried; a test can compare the total before and after formatting to
    // see whether any source was touched.
    int totalCalls() const { return memoryCalls + cpuCalls + volumeCalls + powerCalls + remoteCalls + addressCalls; }

    std::optional<int> memoryLoad = 37;
    std::optional<CpuTimes> cpu = CpuTimes{};
    std::optional<std::uint32_t> volume = 0xFFFFFFFFu;
    std::optional<PowerStatus> power = PowerStatus{};
    int remote = 0;
    QStringList addresses{QStringLiteral("192.168.1.20")};

    int memoryCalls = 0;
    int cpuCalls = 0;
    int volumeCalls = 0;
    int powerCalls = 0;
    int remoteCalls = 0;
    int addressCalls = 0;
};
