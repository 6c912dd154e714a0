/*
 * Keeps one ordered, process-wide list of folders; Add takes duplicates, while the two methods
 * here look for them without regard to case.
 */
#include "store/module_folder_list.h"

#include <algorithm>

#include "store/text_helpers.h"

namespace kel {
ModuleFolderList& ModuleFolderList::Instance() {
    static ModuleFolderList list;
    return list;
}

std::string ModuleFolderList::At(std::size_t i) const {
    return i < folders_.size() ? folders_[i] : std::string();
}

bool ModuleFolderList::AddIfMissing(std::string_view folder) {
    const bool listed = std::any_of(folders_.begin(), folders_.end(),
                                    [&](const std::string& f) { return EqualsNoCase(f, folder); });
    if (!listed) {
        Add(folder);
    }
    return !listed;
}

void ModuleFolderList::PutFirst(std::string_view folder) {
    // Every match goes, so duplicates left by Add collapse into the one new entry, spelled as
    // given here.
    std::erase_if(folders_, [&](const std::string& f) { return EqualsNoCase(f, folder); });
    folders_.insert(folders_.begin(), std::string(folder));
}

}  // namespace kel
