/*
 * Reads the HotSync users and their card slots from users.ini into memory, answers lookups from
 * that list, and queues files by copying them into a user's install folder. Load must succeed
 * first; until then, and again after Unload, lookups report failure or a count of zero. Card calls
 * go by user id and slot number through UserById and FindSlot, while main memory installs go by
 * user name. Both kinds of install end in Queue, the one place that writes to disk. Names are held
 * in Windows-1252 and turned back into UTF-8 for paths.
 */
#include "installer/palm/folder_palm_backend.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSlotKey = "Slot";
// Slots run from 1 to 99; zero and larger numbers are reported and skipped.
constexpr std::uint32_t kMaxSlot = 99;

}  // namespace

void FolderPalmBackend::Note(const std::string& text) const {
    // The callback is optional, and calling an empty std::function would throw.
    if (note_) {
        note_(text);
    }
}

// Starts by dropping the earlier users, so a failed Load leaves the backend unloaded instead of
// holding the old list. Lines that cannot be used are noted and do not make it fail; only a users
// file that cannot be found or opened does.
bool FolderPalmBackend::Load(const fs::path& hotSyncFolder) {
    Unload();
    const auto list = FindHostFile(hotSyncFolder / kPalmUsersName);
    std::ifstream in;
    if (list) {
        in.open(*list);
    }
    if (!in.is_open()) {
        // Also set when the file exists but does not open, so the caller has a path to show in
        // both cases.
        missing_ = hotSyncFolder / kPalmUsersName;
        return false;
    }
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so the note carries the current line. Counting
    // starts at 1 and includes blank and comment lines, to match what a text editor shows.
    const auto skip = [&](std::string_view text) {
        Note(std::string(kPalmUsersName) + " line " + std::to_string(number) +
             " is not used: " + platform::Utf8ToCp1252(text));
    };
    while (std::getline(in, line)) {
        ++number;
        const std::string_view text = TrimText(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        // A section needs something between its brackets; "[]" falls through and is noted as
        // unused.
        if (text.front() == '[' && text.back() == ']' && text.size() > 2) {
            User user;
            user.name = platform::Utf8ToCp1252(TrimText(text.substr(1, text.size() - 2)));
            // The name serves as folder until a Folder line replaces it.
            user.folder = user.name;
            users_.push_back(std::move(user));
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. A setting before the first
        // section belongs to no user and is skipped.
        const std::size_t equals = text.find('=');
        if (users_.empty() || equals == std::string_view::npos) {
            skip(text);
            continue;
        }
        User& user = users_.back();
        const std::string_view key = TrimText(text.substr(0, equals));
        const std::string value = platform::Utf8ToCp1252(TrimText(text.substr(equals + 1)));
        if (SameNoCase(key, "Id")) {
            // An unreadable number leaves the id as it was, which is 0 for a new user.
            if (const auto id = ReadNumber32(value)) {
                user.id = *id;
            } else {
                skip(text);
            }
        } else if (SameNoCase(key, "Folder")) {
            // Stored unchecked: a user with an unusable folder is still listed, and Queue refuses
            // the folder when a file is to be copied.
            user.folder = value;
        } else if (key.size() > kSlotKey.size() &&
                   SameNoCase(key.substr(0, kSlotKey.size()), kSlotKey)) {
            // "NAME,CODE": the media type is the last four characters after the last comma.
            const auto reference = ReadNumber32(key.substr(kSlotKey.size()));
            // The last comma splits the value, so a slot name may itself contain commas: "Red,
            // small,sdig" gives the name "Red, small".
            const std::size_t comma = value.rfind(',');
            // The code must be exactly four characters, spaces included. "SD Card,sdig" has 12
            // characters with the comma at 7, and 12 - 7 - 1 = 4 passes; "SD Card, sdig" leaves 5
            // and is skipped.
            if (!reference || *reference == 0 || *reference > kMaxSlot ||
                comma == std::string::npos || value.size() - comma - 1 != 4) {
                skip(text);
                continue;
            }
            const std::string code = value.substr(comma + 1);
            // PalmCode takes an array of five characters, so the code is copied out with a
            // terminator. "sdig" becomes 0x73646967, first letter in the highest byte.
            const char chars[5] = {code[0], code[1], code[2], code[3], 0};
            user.cardSlots.push_back(
                {*reference, std::string(TrimText(value.substr(0, comma))), PalmCode(chars)});
        } else {
            skip(text);
        }
    }
    folder_ = hotSyncFolder;
    missing_.clear();
    // Set last, once the users and the folder that Queue builds on are in place.
    loaded_ = true;
    return true;
}

// Destroys the users, so pointers from UserById and FindSlot must not be kept across this call or
// a new Load.
void FolderPalmBackend::Unload() {
    loaded_ = false;
    users_.clear();
}

std::int32_t FolderPalmBackend::GetUserCount() {
    return loaded_ ? static_cast<std::int32_t>(users_.size()) : 0;
}

std::int32_t FolderPalmBackend::GetUser(std::int32_t index, std::string& name) {
    if (!loaded_ || index < 0 || static_cast<std::size_t>(index) >= users_.size()) {
        return kPalmNoSuchUser;
    }
    const std::string& found = users_[static_cast<std::size_t>(index)].name;
    // The limit includes a terminator: 127 characters fit and 128 are refused, with the caller's
    // name left unchanged.
    if (found.size() >= kPalmUserNameChars) {
        return kPalmNameTooLong;
    }
    name = found;
    return 0;
}

std::int32_t FolderPalmBackend::GetIdFromName(std::string_view name, std::uint32_t& id) {
    // Compares exact Windows-1252 bytes, case included; of two users with the same name the first
    // in the file is found.
    const auto it = std::find_if(users_.begin(), users_.end(),
                                 [&](const User& user) { return user.name == name; });
    if (!loaded_ || it == users_.end()) {
        return kPalmNoSuchUser;
    }
    id = it->id;
    return 0;
}

const FolderPalmBackend::User* FolderPalmBackend::UserById(std::uint32_t id) const {
    const auto it =
        std::find_if(users_.begin(), users_.end(), [&](const User& user) { return user.id == id; });
    return loaded_ && it != users_.end() ? &*it : nullptr;
}

// Tells an unloaded desktop apart from an unknown user, which UserById reports alike as null. The
// slot pointer is set only on success.
std::int32_t FolderPalmBackend::FindSlot(std::uint32_t userId, std::uint32_t reference,
                                         const Slot*& slot) const {
    const User* user = UserById(userId);
    if (user == nullptr) {
        return loaded_ ? kPalmNoSuchUser : kPalmNotLoaded;
    }
    const auto it = std::find_if(user->cardSlots.begin(), user->cardSlots.end(),
                                 [&](const Slot& s) { return s.reference == reference; });
    if (it == user->cardSlots.end()) {
        return kPalmNoSuchSlot;
    }
    slot = &*it;
    return 0;
}

std::int32_t FolderPalmBackend::SlotGetSlotCount(std::uint32_t userId, std::int32_t& count) {
    const User* user = UserById(userId);
    if (user == nullptr) {
        return kPalmNoSuchUser;
    }
    count = static_cast<std::int32_t>(user->cardSlots.size());
    return 0;
}

std::int32_t FolderPalmBackend::SlotGetInfo(std::uint32_t userId,
                                            std::vector<std::uint32_t>& references) {
    const User* user = UserById(userId);
    if (user == nullptr) {
        return kPalmNoSuchUser;
    }
    references.clear();
    for (const Slot& slot : user->cardSlots) {
        references.push_back(slot.reference);
    }
    return 0;
}

std::int32_t FolderPalmBackend::SlotGetDisplayName(std::uint32_t userId, std::uint32_t slot,
                                                   std::string& name) {
    const Slot* found = nullptr;
    const std::int32_t result = FindSlot(userId, slot, found);
    if (result == 0) {
        // An overlong slot name is cut to 255 characters, unlike a user name, which GetUser
        // refuses.
        name = found->name.substr(0, kPalmSlotNameChars - 1);
    }
    return result;
}

std::int32_t FolderPalmBackend::SlotGetMediaType(std::uint32_t userId, std::uint32_t slot,
                                                 std::uint32_t& mediaType) {
    const Slot* found = nullptr;
    const std::int32_t result = FindSlot(userId, slot, found);
    if (result == 0) {
        mediaType = found->mediaType;
    }
    return result;
}

// Creates the folders as needed and replaces a file of the same name that is already waiting.
std::int32_t FolderPalmBackend::Queue(const User& user, const fs::path& below,
                                      const fs::path& file) {
    // The folder comes from an editable text file. Requiring a bare name keeps something like
    // "../../outside" from leading the copy out of the HotSync folder, and it is checked before
    // anything is created.
    if (!IsBareName(user.folder)) {
        return kPalmBadFolder;
    }
    const fs::path folder = folder_ / platform::Cp1252ToUtf8(user.folder) / below;
    const fs::path target = folder / file.filename();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // If the folders could not be made, the copy is not attempted. The error_code overloads turn
    // file system errors into a result instead of an exception.
    if (ec || !fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(target, ec);  // no part of a file is left for the HotSync
        return kPalmCopyFailed;
    }
    return 0;
}

std::int32_t FolderPalmBackend::InstallFile(std::string_view userName, const fs::path& file) {
    const auto it = std::find_if(users_.begin(), users_.end(),
                                 [&](const User& user) { return user.name == userName; });
    // Tested before the search result is used, because after Unload the list is empty and the
    // answer would otherwise be "no such user".
    if (!loaded_) {
        return kPalmNotLoaded;
    }
    return it == users_.end() ? kPalmNoSuchUser : Queue(*it, "Install", file);
}

std::int32_t FolderPalmBackend::SlotInstallFile(std::uint32_t userId, std::uint32_t slot,
                                                const fs::path& file) {
    const Slot* found = nullptr;
    const std::int32_t result = FindSlot(userId, slot, found);
    // A slot was found, so its user exists and UserById cannot return null here. Slot 1 queues
    // into "Install/Slot1" below the user's folder.
    return result != 0 ? result
                       : Queue(*UserById(userId),
                               fs::path("Install") / ("Slot" + std::to_string(slot)), file);
}

}  // namespace kel::installer
