// The library scanner: the live scan over the module folders that fills the library list.
//
// For each extension in turn ("pdb", then "wmv", then "ogg") it visits, for each folder of
// ModuleFolderList, that folder on each storage card (unless the card's folder is one of the
// "BiblePath.ini" folders), then the folder itself, and after all of them the ini folders of
// ModulePathList. A folder met twice in one extension's pass is read once. Each file is
// classified with ModuleCategoryOf and named for the list.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_file.h"
#include "store/file_enumerator.h"

namespace kel {

class ModuleFileEnumerator : public FileEnumerator {
public:
    static constexpr std::array<std::string_view, 3> kExtensions{"pdb", "wmv", "ogg"};
    // The value the scan gives with every file.
    static constexpr std::uint16_t kFileValue = 65534;

    ModuleFileEnumerator();
    ~ModuleFileEnumerator() override;

    // The program's library scanner: the one installed, else a ModuleFileEnumerator made on
    // first use and kept for the run. The reader's host services install theirs.
    static FileEnumerator& Shared();
    // Installs a scanner for the program (null restores the default one); the caller keeps it
    // alive while installed. Returns the previously installed one.
    static FileEnumerator* InstallShared(FileEnumerator* enumerator);

    // Clear() is the reset: the list's cursor goes back to its start and the live scan starts a
    // new pass over the extensions and folders (the module folders as they are now).
    void Clear() override { Reset(); }
    void Reset();

    // The next file of the live scan (value kFileValue); false once the pass is over.
    bool NextFile(FileEntry& out) override;

    // The folder that holds the file: the name as given, then with ".pdb", ".wmv" and ".ogg",
    // each tried in every folder of the scan (a file counts when it opens for reading). Only bare
    // names are looked for: a name with a separator or ".." is none.
    std::optional<std::string> FindFolderOfFile(std::string_view name) const;
    std::optional<std::string> FindByName(std::string_view name) override {
        return FindFolderOfFile(name);
    }

    // The folder being read, ending in '\'; none when the pass is over.
    std::optional<std::string> CurrentFolder() const override;
    std::string SettingsFolder() const override { return settingsFolder_; }

protected:
    void RestartScan() override;

private:
    bool MakeEntry(const std::string& fileName, FileEntry& out) const;
    void NextFolder();

    // The folders of one extension's pass, each once, in visiting order (taken at reset).
    std::vector<std::string> folders_;
    std::size_t extension_ = 0;
    std::size_t folder_ = 0;
    // The find over the current folder: its entries and the next one to look at.
    std::vector<platform::FolderEntry> found_;
    std::size_t nextFound_ = 0;
    bool newFind_ = true;
    bool scanning_ = false;
    std::string settingsFolder_;
};

}  // namespace kel
