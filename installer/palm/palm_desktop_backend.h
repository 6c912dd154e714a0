// What the Palm OS device asks of the Palm desktop: its HotSync users, their card slots, and
// queueing a file for a user's next HotSync, into main memory or onto a card. One interface
// stands for the desktop's three libraries (the connection manager, the install aide and the
// user data), with the calls the device makes; results are 0 on success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel::installer {

// The Palm four-character codes of the card media the installer offers.
constexpr std::uint32_t PalmCode(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// A user name holds at most this many characters (its buffer and its terminator).
inline constexpr std::size_t kPalmUserNameChars = 128;
// A slot's display name likewise.
inline constexpr std::size_t kPalmSlotNameChars = 256;

class PalmDesktopBackend {
public:
    virtual ~PalmDesktopBackend() = default;

    // Loads the desktop's libraries from the HotSync folder; false when they are not there
    // (MissingPath then names what was missing). Nothing is loaded from anywhere else.
    virtual bool Load(const std::filesystem::path& hotSyncFolder) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Unload() = 0;
    virtual std::filesystem::path MissingPath() const = 0;

    virtual std::int32_t GetUserCount() = 0;
    // The name of the user at index; non-zero when there is none or it does not fit.
    virtual std::int32_t GetUser(std::int32_t index, std::string& name) = 0;
    virtual std::int32_t GetIdFromName(std::string_view name, std::uint32_t& id) = 0;
    virtual std::int32_t SlotGetSlotCount(std::uint32_t userId, std::int32_t& count) = 0;
    virtual std::int32_t SlotGetInfo(std::uint32_t userId, std::vector<std::uint32_t>& references) = 0;
    virtual std::int32_t SlotGetDisplayName(std::uint32_t userId, std::uint32_t slot,
                                            std::string& name) = 0;
    virtual std::int32_t SlotGetMediaType(std::uint32_t userId, std::uint32_t slot,
                                          std::uint32_t& mediaType) = 0;
    // Queues the desktop file for the user's main memory, or for a card slot of the user.
    virtual std::int32_t InstallFile(std::string_view userName,
                                     const std::filesystem::path& file) = 0;
    virtual std::int32_t SlotInstallFile(std::uint32_t userId, std::uint32_t slot,
                                         const std::filesystem::path& file) = 0;
};

}  // namespace kel::installer
