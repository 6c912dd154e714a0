// The library list: the module files the reader can open, read once from a live scan of the
// module folders into a sorted list held in blocks of entries, served entry by entry and looked
// up by name. The live scan itself belongs to a subclass (ModuleFileEnumerator); this base class
// keeps the list.
//
// Reading the library: Clear() to start from the first entry, then NextEntry() until it returns
// null. The first read fills the list (FillList). When the list does not fit (more than
// kMaxEntries files, or memory too short for a block), it is marked overflowed and every reader
// is served from the live scan instead, unsorted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/roles/pane_documents.h"

namespace kel {

// One library entry.
struct FileEntry {
    // The file name without ".pdb" (kept with its extension for other files and for the parts
    // of an audio module); at most kMaxName characters.
    static constexpr std::size_t kMaxName = 39;
    // The module name without a three-letter extension; a display name for videos of the
    // multimedia line; for audio modules the name up to the first '-'. At most kMaxShortName.
    static constexpr std::size_t kMaxShortName = 31;

    std::uint32_t flags = 0;  // ModuleCategory bits
    std::uint16_t value = 0;  // a number the live scan gives with each file
    std::string name;
    std::string shortName;
};

// The name without a final three-letter extension (a '.' and three characters), if it has one.
std::string_view WithoutThreeLetterExtension(std::string_view name);

class FileEnumerator {
public:
    static constexpr std::size_t kBlockEntries = 50;
    static constexpr std::size_t kMaxBlocks = 20;
    static constexpr std::size_t kMaxEntries = kBlockEntries * kMaxBlocks;
    // Below this much free physical memory no block of our own is allocated: the first block
    // borrows the engine's large work buffer and any further block fails.
    static constexpr std::uint64_t kMinFreeMemory = 92160;

    FileEnumerator();
    virtual ~FileEnumerator();
    FileEnumerator(const FileEnumerator&) = delete;
    FileEnumerator& operator=(const FileEnumerator&) = delete;

    // Starts reading from the first entry. A borrowed first block is given back, so the list
    // is no longer sorted and the next read fills it again.
    virtual void Clear();
    // Forgets the list (and an overflow) so that the next read scans the folders again; used
    // after a folder is added to the module folders.
    void Rewind();

    // Reads the live scan into the list and sorts it, or marks it overflowed.
    void FillList();

    // The list is held in blocks of our own: not borrowed, not overflowed.
    bool HasFullList() const { return !borrowed_ && !overflow_; }
    bool IsSorted() const { return sorted_; }
    bool IsOverflowed() const { return overflow_; }
    bool IsBorrowed() const { return borrowed_; }
    // Entries in the list.
    std::size_t Count() const { return count_; }

    // The next entry: fills the list when needed, then serves it from the sorted list or, when
    // the list overflowed, from the live scan. Null at the end. The entry stays valid until the
    // next call that reads or changes the list.
    const FileEntry* NextEntry();
    // The same, copied into out; false at the end.
    bool NextEntryToRef(FileEntry& out);
    // The entry at the cursor of the sorted list, then the cursor moves on; null past the end
    // and while the list is not sorted.
    virtual const FileEntry* CachedNextEntry();
    // Entry i of the list; null when its block is missing or i is past the list.
    const FileEntry* EntryAt(std::size_t i) const;

    // A module by file name (a path or a bare name, with or without extension): when any of the
    // engine's panes (PaneDocuments::PaneFileCategories) has a file category, the first pane
    // whose file name is part of the name gives its file name (in the entry's name), the display
    // name and its category; otherwise the library entry whose name without extension equals
    // the name. None when nothing matches.
    virtual std::optional<FileEntry> LookupEntry(std::string_view name,
                                                 std::span<const PaneFileCategory> panes = {});
    // LookupEntry's names only: the title and the short name; false when nothing matches.
    virtual bool CopyEntryNames(std::string_view name, std::string& title, std::string& shortName,
                                std::span<const PaneFileCategory> panes = {});

    // The folder that holds a file of the name (without a three-letter extension, any case):
    // restarts the live scan and reads it until such a file comes. None when there is none.
    virtual std::optional<std::string> FindByName(std::string_view name);
    // The folder the live scan is reading; none when it reads none.
    virtual std::optional<std::string> CurrentFolder() const;
    // The folder of the settings file; empty.
    virtual std::string SettingsFolder() const;

protected:
    // The next file of the live scan; false at its end. The base scan has no files.
    virtual bool NextFile(FileEntry& out);
    // Starts the live scan again from its first file.
    virtual void RestartScan();

private:
    template <typename Self>
    static auto* SlotOf(Self& self, std::size_t i);
    FileEntry* Slot(std::size_t i);
    bool AllocateBlock(std::size_t block);
    void ReleaseBlocks();
    void GiveBackBorrowed();
    void Sort(std::size_t lo, std::size_t hi);

    // Own blocks: an empty vector is a block not allocated.
    std::array<std::vector<FileEntry>, kMaxBlocks> blocks_;
    // Block 0 when it is borrowed; not ours.
    std::vector<FileEntry>* borrowedBlock_ = nullptr;
    std::size_t count_ = 0;
    std::size_t cursor_ = 0;
    bool sorted_ = false;
    bool overflow_ = false;
    bool borrowed_ = false;
    // The entry most recently read from the live scan.
    FileEntry current_;
};

}  // namespace kel
