// The program-wide list of module folders (device paths). The user interface fills it: the data
// folder and the root folder, folders the user adds, the chosen data folder put first; module
// path resolution adds the DbDir folder when the list is empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class ModuleFolderList {
public:
    static ModuleFolderList& Instance();

    std::size_t Count() const { return folders_.size(); }
    bool Empty() const { return folders_.empty(); }
    // The folder at i; an empty text past the end.
    std::string At(std::size_t i) const;
    const std::vector<std::string>& Folders() const { return folders_; }

    void Add(std::string_view folder) { folders_.emplace_back(folder); }
    // Adds the folder unless it is listed already (compared without regard to case); true when
    // it was added.
    bool AddIfMissing(std::string_view folder);
    // Puts the folder first, removing any other entry of it (any case).
    void PutFirst(std::string_view folder);
    void Clear() { folders_.clear(); }

private:
    std::vector<std::string> folders_;
};

}  // namespace kel
