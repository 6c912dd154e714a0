// What the install rules know of a handheld: the properties a Windows CE handheld gives after
// connecting, and the install targets of a Palm desktop.
#pragma once

#include <cstdint>
#include <string>

namespace kel::installer {

// The properties of a Windows CE handheld, read after connecting.
struct CeDeviceInfo {
    std::string platformName;
    std::uint32_t processorType = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t osMajorVersion = 0;
    std::uint32_t osMinorVersion = 0;
    std::uint32_t platformId = 0;
    std::uint32_t totalPhysicalMemory = 0;
    std::uint32_t availablePhysicalMemory = 0;
    std::string deviceTypeText;
};

// One install target of a Palm desktop: a HotSync user's main memory or one of its cards.
struct PalmUserTarget {
    // At most this many characters of a name are kept.
    static constexpr std::size_t kMaxName = 127;
    std::string name;      // shown: a card's is the user, " - ", the card
    std::string userName;  // the HotSync user's own name, whatever it holds
    std::uint32_t userId = 0;
    std::uint32_t slotReference = 0;
    bool card = false;
};

}  // namespace kel::installer
