#include "store/module_folder_list.h"

#include <algorithm>

namespace kel {
namespace {

bool SameFolderNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
               return fold(x) == fold(y);
           });
}

}  // namespace

ModuleFolderList& ModuleFolderList::Instance() {
    static ModuleFolderList list;
    return list;
}

std::string ModuleFolderList::At(std::size_t i) const {
    return i < folders_.size() ? folders_[i] : std::string();
}

bool ModuleFolderList::AddIfMissing(std::string_view folder) {
    const bool listed = std::any_of(folders_.begin(), folders_.end(), [&](const std::string& f) {
        return SameFolderNoCase(f, folder);
    });
    if (!listed) {
        Add(folder);
    }
    return !listed;
}

void ModuleFolderList::PutFirst(std::string_view folder) {
    std::erase_if(folders_, [&](const std::string& f) { return SameFolderNoCase(f, folder); });
    folders_.insert(folders_.begin(), std::string(folder));
}

}  // namespace kel
