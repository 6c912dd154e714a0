#include "store/module_file_enumerator.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/device_root.h"
#include "store/module_category.h"
#include "store/module_folder_list.h"
#include "store/module_names.h"
#include "store/module_path_list.h"
#include "store/pdb_file.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

FileEnumerator*& InstalledSlot() {
    static FileEnumerator* installed = nullptr;
    return installed;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder text as the scan reads it: doubled separators made single (on card folders '/'
// becomes '\' first) and a final '\' added when the text lacks one, so that a file name can
// follow it.
std::string FolderText(std::string_view text, bool slashToBackslash) {
    std::string folder;
    folder.reserve(text.size() + 1);
    for (char c : text) {
        if (slashToBackslash && c == '/') {
            c = '\\';
        }
        if (IsSeparator(c) && !folder.empty() && folder.back() == c) {
            continue;
        }
        folder += c;
    }
    if (folder.empty() || !IsSeparator(folder.back())) {
        folder += '\\';
    }
    return folder;
}

// What makes two folder texts the same folder: case, either separator, doubled separators and
// a leading or final separator do not count. None for a text that cannot name a folder.
std::optional<std::string> FolderKey(std::string_view folder) {
    const auto parts = platform::SplitDevicePath(folder);
    if (!parts) {
        return std::nullopt;
    }
    std::string key;
    for (const std::string& part : *parts) {
        key += '\\';
        key += part;
    }
    ToUpperString(key);
    return key;
}

// The folders of one extension's pass, in visiting order, each once.
std::vector<std::string> ScanFolders() {
    const ModulePathList& paths = ModulePathList::Instance();
    std::vector<std::string> folders;
    std::vector<std::string> keys;
    const auto visit = [&](std::string folder) {
        std::optional<std::string> key = FolderKey(folder);
        if (!key || std::find(keys.begin(), keys.end(), *key) != keys.end()) {
            return;
        }
        keys.push_back(std::move(*key));
        folders.push_back(std::move(folder));
    };
    for (const std::string& folder : ModuleFolderList::Instance().Folders()) {
        for (const std::string& card : paths.CardFolders()) {
            std::string onCard = FolderText(card + folder, true);
            // A card folder that is also an ini folder is read in the ini folders' turn.
            if (!paths.HasIniFolder(onCard)) {
                visit(std::move(onCard));
            }
        }
        visit(FolderText(folder, false));
    }
    for (const std::string& folder : paths.IniFolders()) {
        visit(FolderText(folder, false));
    }
    return folders;
}

// The display short name of a clip of the multimedia line; none when the name has none.
std::optional<std::string> VideoShortName(std::string_view fileName) {
    const std::string_view base = WithoutThreeLetterExtension(fileName);
    for (const module_names::FixedTitle& video : module_names::VideoTitles()) {
        if (EqualsNoCase(video.name, base)) {
            return std::string(video.title);
        }
    }
    const bool clip =
        (StartsWithNoCase(fileName, "Glim_a") && !StartsWithNoCase(fileName, "Glim_an")) ||
        (StartsWithNoCase(fileName, "Glim_v") && !StartsWithNoCase(fileName, "Glim_vt"));
    const std::size_t dash = fileName.find('-');
    if (!clip || fileName.size() <= 9 || dash == std::string_view::npos ||
        dash + 1 >= fileName.size()) {
        return std::nullopt;
    }
    // "<group>-<title>": the title, with '_' for blanks and '+' for dots.
    std::string_view title = fileName.substr(dash + 1);
    title = title.substr(0, title.find('.'));
    std::string name = "Glim_" + std::string(title);
    for (std::size_t i = 6; i < name.size(); ++i) {
        if (name[i] == '_') {
            name[i] = ' ';
        } else if (name[i] == '+') {
            name[i] = '.';
        }
    }
    return name;
}

}  // namespace

ModuleFileEnumerator::ModuleFileEnumerator() { RestartScan(); }

ModuleFileEnumerator::~ModuleFileEnumerator() = default;

FileEnumerator& ModuleFileEnumerator::Shared() {
    if (FileEnumerator* installed = InstalledSlot()) {
        return *installed;
    }
    static ModuleFileEnumerator standard;
    return standard;
}

FileEnumerator* ModuleFileEnumerator::InstallShared(FileEnumerator* enumerator) {
    FileEnumerator* previous = InstalledSlot();
    InstalledSlot() = enumerator;
    return previous;
}

void ModuleFileEnumerator::Reset() {
    FileEnumerator::Clear();
    RestartScan();
}

void ModuleFileEnumerator::RestartScan() {
    folders_ = ScanFolders();
    extension_ = 0;
    folder_ = 0;
    found_.clear();
    nextFound_ = 0;
    newFind_ = true;
    scanning_ = !folders_.empty();
}

void ModuleFileEnumerator::NextFolder() {
    newFind_ = true;
    found_.clear();
    nextFound_ = 0;
    if (++folder_ < folders_.size()) {
        return;
    }
    folder_ = 0;
    if (++extension_ == kExtensions.size()) {
        scanning_ = false;  // the pass is over
    }
}

bool ModuleFileEnumerator::NextFile(FileEntry& out) {
    while (scanning_) {
        if (newFind_) {
            found_ = platform::ListFolder(folders_[folder_]);
            nextFound_ = 0;
            newFind_ = false;
        }
        while (nextFound_ < found_.size()) {
            const platform::FolderEntry& file = found_[nextFound_++];
            if (!file.isFolder && MakeEntry(file.name, out)) {
                return true;
            }
        }
        NextFolder();
    }
    return false;
}

bool ModuleFileEnumerator::MakeEntry(const std::string& fileName, FileEntry& out) const {
    const std::string_view extension = kExtensions[extension_];
    if (fileName.size() <= extension.size() ||
        fileName[fileName.size() - extension.size() - 1] != '.' ||
        !EndsWithNoCase(fileName, extension)) {
        return false;
    }
    std::uint32_t creator = 0;
    std::uint32_t type = 0;
    // User files (notes, highlights, bookmarks) go by their names alone.
    if (extension_ == 0 && !ContainsNoCase(fileName, "-High") &&
        !ContainsNoCase(fileName, "note_") && !StartsWithNoCase(fileName, "bkm_")) {
        creator = ReadPdbTypeAndCreator(folders_[folder_] + fileName, type);
        if (creator == 0) {
            return false;
        }
    }
    FileEntry entry;
    entry.flags = ModuleCategoryOf(fileName, creator, type, true);
    // A file no rule knows (category 0) cannot be opened from the library: not listed.
    if (entry.flags == 0) {
        return false;
    }
    entry.value = kFileValue;
    const std::size_t dash = fileName.find('-');
    if ((entry.flags & ModuleCategory::kAudioBible) != 0 && dash != std::string::npos &&
        HasFullList()) {
        // A part of an audio module: listed by its file name, grouped by the module's name.
        entry.name = fileName.substr(0, FileEntry::kMaxName);
        entry.shortName = fileName.substr(0, std::min(dash, FileEntry::kMaxShortName));
        for (std::size_t i = 0; i < Count(); ++i) {
            const FileEntry* listed = EntryAt(i);
            if (listed != nullptr && EqualsNoCase(listed->shortName, entry.shortName)) {
                entry.flags |= ModuleCategory::kFurtherAudioPart;
                break;
            }
        }
    } else {
        std::string_view name = fileName;
        if (EndsWithNoCase(name, ".pdb")) {
            name.remove_suffix(4);
        }
        entry.name = std::string(name.substr(0, FileEntry::kMaxName));
        entry.shortName =
            std::string(WithoutThreeLetterExtension(name).substr(0, FileEntry::kMaxShortName));
        if ((entry.flags & ModuleCategory::kVideo) != 0) {
            if (auto display = VideoShortName(fileName)) {
                entry.shortName = display->substr(0, FileEntry::kMaxShortName);
            }
        }
    }
    // A file named only ".pdb" has no name to list or open.
    if (entry.name.empty()) {
        return false;
    }
    out = std::move(entry);
    return true;
}

std::optional<std::string> ModuleFileEnumerator::FindFolderOfFile(std::string_view name) const {
    if (name.empty() || name.find_first_of("\\/") != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string> folders = ScanFolders();
    for (std::string_view suffix : {"", ".pdb", ".wmv", ".ogg"}) {
        for (const std::string& folder : folders) {
            if (platform::FileExists(folder + std::string(name) + std::string(suffix))) {
                return folder;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> ModuleFileEnumerator::CurrentFolder() const {
    if (!scanning_) {
        return std::nullopt;
    }
    return folders_[folder_];
}

}  // namespace kel
