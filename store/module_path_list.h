// The storage-card folders and the folders named by the cards' "BiblePath.ini" files. The library
// scan and module path resolution walk both lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class ModulePathList {
public:
    // The program-wide instance, filled once by the engine's start-up.
    static ModulePathList& Instance();

    ModulePathList() = default;
    virtual ~ModulePathList() = default;

    // Adds "\" + card name + "\" for each storage card, in order, and reads that folder's
    // "BiblePath.ini". No card leaves both lists as they are.
    void ScanStorageCards();
    // Reads "BiblePath.ini" in the card folder (ending in '\'): at most 3999 bytes, one folder
    // relative to the card a line; true when the file was read.
    bool ReadPathIni(std::string_view cardFolder);

    std::size_t CardFolderCount() const { return cardFolders_.size(); }
    std::size_t IniFolderCount() const { return iniFolders_.size(); }
    // The entry at i; an empty text past the end.
    std::string CardFolderAt(std::size_t i) const;
    std::string IniFolderAt(std::size_t i) const;
    const std::vector<std::string>& CardFolders() const { return cardFolders_; }
    const std::vector<std::string>& IniFolders() const { return iniFolders_; }
    // True when the folder is one of the ini folders (exact comparison).
    bool HasIniFolder(std::string_view folder) const;

    void Clear();

    static constexpr std::string_view kPathIniName = "BiblePath.ini";
    static constexpr std::size_t kPathIniMaxBytes = 3999;

private:
    std::vector<std::string> cardFolders_;
    std::vector<std::string> iniFolders_;
};

}  // namespace kel
