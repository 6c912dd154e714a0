// The Palm desktop as a folder: the HotSync folder, whose users.ini lists the HotSync users with
// their ids and card slots, and where each user's files to install wait for the next HotSync:
//
//   ; one section a user, in the order the desktop lists them
//   [Alice Smith]
//   Id=1001
//   Folder=AliceS          ; her folder in the HotSync folder (a bare name); default her name
//   Slot1=SD Card,sdig     ; a card slot (its number the slot's reference): name, media type
//
// Queueing copies the file into "FOLDER/Install/" for main memory, or "FOLDER/Install/SlotN/"
// for the card in slot N, as a HotSync picks them up. The file is UTF-8; a line that does not
// read is reported and skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/palm/palm_desktop_backend.h"

namespace kel::installer {

inline constexpr char kPalmUsersName[] = "users.ini";

// The results of the folder's calls beyond 0.
enum FolderPalmResult : std::int32_t {
    kPalmNoSuchUser = -1,
    kPalmNoSuchSlot = -2,
    kPalmBadFolder = -3,
    kPalmCopyFailed = -4,
    kPalmNameTooLong = -5,
    kPalmNotLoaded = -6,
};

class FolderPalmBackend final : public PalmDesktopBackend {
public:
    explicit FolderPalmBackend(std::function<void(std::string_view)> note = {})
        : note_(std::move(note)) {}

    bool Load(const std::filesystem::path& hotSyncFolder) override;
    bool IsLoaded() const override { return loaded_; }
    void Unload() override;
    std::filesystem::path MissingPath() const override { return missing_; }

    std::int32_t GetUserCount() override;
    std::int32_t GetUser(std::int32_t index, std::string& name) override;
    std::int32_t GetIdFromName(std::string_view name, std::uint32_t& id) override;
    std::int32_t SlotGetSlotCount(std::uint32_t userId, std::int32_t& count) override;
    std::int32_t SlotGetInfo(std::uint32_t userId, std::vector<std::uint32_t>& references) override;
    std::int32_t SlotGetDisplayName(std::uint32_t userId, std::uint32_t slot,
                                    std::string& name) override;
    std::int32_t SlotGetMediaType(std::uint32_t userId, std::uint32_t slot,
                                  std::uint32_t& mediaType) override;
    std::int32_t InstallFile(std::string_view userName, const std::filesystem::path& file) override;
    std::int32_t SlotInstallFile(std::uint32_t userId, std::uint32_t slot,
                                 const std::filesystem::path& file) override;

private:
    struct Slot {
        std::uint32_t reference = 0;
        std::string name;
        std::uint32_t mediaType = 0;
    };
    struct User {
        std::string name;  // Windows-1252
        std::uint32_t id = 0;
        std::string folder;
        std::vector<Slot> cardSlots;
    };
    const User* UserById(std::uint32_t id) const;
    // 0 and the slot, or why there is none.
    std::int32_t FindSlot(std::uint32_t userId, std::uint32_t reference, const Slot*& slot) const;
    // Copies the file into the folder below the user's; 0 or the failure.
    std::int32_t Queue(const User& user, const std::filesystem::path& below,
                       const std::filesystem::path& file);
    void Note(const std::string& text) const;

    std::function<void(std::string_view)> note_;
    std::filesystem::path folder_;
    std::filesystem::path missing_;
    std::vector<User> users_;
    bool loaded_ = false;
};

}  // namespace kel::installer
