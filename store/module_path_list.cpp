/*
 * Collects the folders where modules may lie on storage cards. ScanStorageCards notes a card's own
 * folder and passes it to ReadPathIni, which adds the folders listed in that card's ini file. Both
 * lists grow in scan order and only Clear empties them, so a second scan without it adds the same
 * folders again.
 */
#include "store/module_path_list.h"

#include <algorithm>

#include "platform/device_file.h"
#include "platform/device_root.h"
#include "store/text_helpers.h"

namespace kel {

ModulePathList& ModulePathList::Instance() {
    static ModulePathList list;
    return list;
}

void ModulePathList::ScanStorageCards() {
    for (const std::string& card : platform::CurrentDeviceRoot().StorageCards()) {
        std::string folder = "\\" + card + "\\";
        cardFolders_.push_back(folder);
        ReadPathIni(folder);
    }
}

bool ModulePathList::ReadPathIni(std::string_view cardFolder) {
    std::string path(cardFolder);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    const std::string card = path;
    path += kPathIniName;
    const auto text = platform::ReadFilePrefix(path, kPathIniMaxBytes);
    if (!text) {
        return false;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        // CR and LF both end a line, so a CR LF pair leaves an empty line between its two bytes,
        // which is skipped below.
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text->size();
        }
        std::string_view line = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        line = TextBeforeNul(line);  // the file is text: a NUL ends its line
        if (line.empty()) {
            continue;
        }
        // One leading '\' is dropped because card already ends in one. With card "\SD\" the line
        // "\Books" gives "\SD\Books\", and a line of just "\" gives the card folder itself.
        if (line.front() == '\\') {
            line.remove_prefix(1);
        }
        std::string folder = card + std::string(line);
        if (folder.back() != '\\') {
            folder += '\\';
        }
        iniFolders_.push_back(std::move(folder));
    }
    return true;
}

std::string ModulePathList::CardFolderAt(std::size_t i) const {
    return i < cardFolders_.size() ? cardFolders_[i] : std::string();
}

std::string ModulePathList::IniFolderAt(std::size_t i) const {
    return i < iniFolders_.size() ? iniFolders_[i] : std::string();
}

bool ModulePathList::HasIniFolder(std::string_view folder) const {
    return std::find(iniFolders_.begin(), iniFolders_.end(), folder) != iniFolders_.end();
}

void ModulePathList::Clear() {
    cardFolders_.clear();
    iniFolders_.clear();
}

}  // namespace kel
