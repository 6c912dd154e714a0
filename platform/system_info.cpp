/*
 * Keeps one process-wide set of machine facts that setters overwrite and getters read, without
 * locking. Only the available memory has a live source: the host is asked again on each call until
 * a value is set.
 */
#include "platform/system_info.h"

#include <fstream>
#include <string>

namespace kel::platform {
namespace {

struct SystemFacts {
    std::optional<std::uint64_t> memory;
    int bitsPerPixel = 16;
    int dpi = 96;
    std::uint32_t doubleClickMs = 500;
};

SystemFacts& Facts() {
    static SystemFacts facts;
    return facts;
}

std::uint64_t HostAvailableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    // Each pass takes a name, a number and a unit. A line without a unit would shift the fields,
    // but MemAvailable comes before such lines.
    while (in >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return 64u * 1024 * 1024;  // a host that does not say: plenty, as on a device at rest
}

}  // namespace

std::uint64_t AvailablePhysicalMemory() {
    const auto& set = Facts().memory;
    // Tests whether a value is set, not its size, so a set 0 is returned as 0.
    return set ? *set : HostAvailableMemory();
}

void SetAvailablePhysicalMemory(std::optional<std::uint64_t> bytes) { Facts().memory = bytes; }

int ScreenBitsPerPixel() { return Facts().bitsPerPixel; }
void SetScreenBitsPerPixel(int bits) { Facts().bitsPerPixel = bits; }

int GetScreenDpi() { return Facts().dpi; }
void SetScreenDpi(int dpi) { Facts().dpi = dpi; }

std::uint32_t DoubleClickTimeMs() { return Facts().doubleClickMs; }
void SetDoubleClickTimeMs(std::uint32_t ms) { Facts().doubleClickMs = ms; }

bool IsOsVersion5OrLater() { return true; }

}  // namespace kel::platform
