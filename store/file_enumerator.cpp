#include "store/file_enumerator.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/system_info.h"
#include "store/module_category.h"
#include "store/module_display_name.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// The engine's large work buffer, which the list borrows as its first block when memory is
// short. One user holds it at a time; the list gives it back whenever it is cleared.
struct LargeWorkBlock {
    std::vector<FileEntry> entries = std::vector<FileEntry>(FileEnumerator::kBlockEntries);
    bool lent = false;
};

LargeWorkBlock& EngineLargeWorkBlock() {
    static LargeWorkBlock block;
    return block;
}

std::string_view WithoutExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Audio modules sort by their full names, so the parts of one module stay in part order;
// everything else by its short name.
std::string_view SortKey(const FileEntry& entry) {
    return (entry.flags & ModuleCategory::kAudioBible) != 0 ? std::string_view(entry.name)
                                                            : std::string_view(entry.shortName);
}

// Keys compare over the shorter of the two, so a name and its prefix compare equal.
int CompareKeys(std::string_view a, std::string_view b) {
    return CompareNoCaseN(a, b, std::min(a.size(), b.size()));
}

}  // namespace

std::string_view WithoutThreeLetterExtension(std::string_view name) {
    if (name.size() >= 4 && name[name.size() - 4] == '.') {
        return name.substr(0, name.size() - 4);
    }
    return name;
}

// The borrowed block is made before any list, so it outlives every list, the program's own
// scanner among them.
FileEnumerator::FileEnumerator() { EngineLargeWorkBlock(); }

FileEnumerator::~FileEnumerator() { GiveBackBorrowed(); }

void FileEnumerator::Clear() {
    cursor_ = 0;
    if (borrowed_) {
        // The engine needs its buffer back; what the list held there is gone.
        GiveBackBorrowed();
        count_ = 0;
        sorted_ = false;
    }
}

void FileEnumerator::Rewind() {
    ReleaseBlocks();
    sorted_ = false;
    overflow_ = false;
    cursor_ = 0;
}

template <typename Self>
auto* FileEnumerator::SlotOf(Self& self, std::size_t i) {
    using Entry = std::remove_reference_t<decltype(self.blocks_[0][0])>;
    const std::size_t block = i / kBlockEntries;
    if (block >= kMaxBlocks) {
        return static_cast<Entry*>(nullptr);
    }
    auto* entries = (block == 0 && self.borrowed_) ? self.borrowedBlock_ : &self.blocks_[block];
    if (entries == nullptr || entries->size() != kBlockEntries) {
        return static_cast<Entry*>(nullptr);
    }
    return static_cast<Entry*>(&(*entries)[i % kBlockEntries]);
}

FileEntry* FileEnumerator::Slot(std::size_t i) { return SlotOf(*this, i); }

const FileEntry* FileEnumerator::EntryAt(std::size_t i) const {
    return i < count_ ? SlotOf(*this, i) : nullptr;
}

bool FileEnumerator::AllocateBlock(std::size_t block) {
    const bool memoryShort = platform::AvailablePhysicalMemory() < kMinFreeMemory;
    if (block == 0 && memoryShort) {
        LargeWorkBlock& work = EngineLargeWorkBlock();
        if (work.lent) {
            return false;
        }
        work.lent = true;
        borrowedBlock_ = &work.entries;
        borrowed_ = true;
        return true;
    }
    if (memoryShort || borrowed_) {
        return false;
    }
    try {
        blocks_[block].resize(kBlockEntries);
    } catch (const std::bad_alloc&) {
        blocks_[block] = {};
        return false;
    }
    return true;
}

void FileEnumerator::GiveBackBorrowed() {
    if (!borrowed_) {
        return;
    }
    for (FileEntry& entry : *borrowedBlock_) {
        entry = FileEntry{};
    }
    EngineLargeWorkBlock().lent = false;
    borrowedBlock_ = nullptr;
    borrowed_ = false;
}

void FileEnumerator::ReleaseBlocks() {
    GiveBackBorrowed();
    for (std::vector<FileEntry>& block : blocks_) {
        block = {};
    }
    count_ = 0;
}

void FileEnumerator::FillList() {
    ReleaseBlocks();
    sorted_ = false;
    overflow_ = false;
    cursor_ = 0;
    RestartScan();
    if (!AllocateBlock(0)) {
        overflow_ = true;
    } else {
        FileEntry entry;
        while (NextFile(entry)) {
            if (count_ == kMaxEntries) {
                overflow_ = true;
                break;
            }
            if (count_ % kBlockEntries == 0 && count_ != 0 &&
                !AllocateBlock(count_ / kBlockEntries)) {
                overflow_ = true;
                break;
            }
            *Slot(count_) = std::move(entry);
            ++count_;
        }
    }
    if (overflow_) {
        // Readers are served from the live scan; the partial list is of no further use.
        ReleaseBlocks();
    } else {
        if (count_ > 1) {
            Sort(0, count_ - 1);
        }
        sorted_ = true;
    }
    RestartScan();
}

// Quicksort with the last entry of each range as pivot; entries whose key compares lower or
// equal go to the left part. The larger part is taken by the loop, so the depth stays small.
void FileEnumerator::Sort(std::size_t lo, std::size_t hi) {
    while (lo < hi) {
        const std::string_view pivot = SortKey(*Slot(hi));
        std::size_t i = lo;
        for (std::size_t j = lo; j < hi; ++j) {
            if (CompareKeys(SortKey(*Slot(j)), pivot) <= 0) {
                std::swap(*Slot(i), *Slot(j));
                ++i;
            }
        }
        std::swap(*Slot(i), *Slot(hi));
        if (i - lo < hi - i) {
            if (i > lo) {
                Sort(lo, i - 1);
            }
            lo = i + 1;
        } else {
            if (i + 1 < hi) {
                Sort(i + 1, hi);
            }
            hi = i - 1;  // i > lo here: the left part is the larger and not empty
        }
    }
}

const FileEntry* FileEnumerator::NextEntry() {
    if (!sorted_ && !overflow_) {
        FillList();
    }
    if (sorted_) {
        return CachedNextEntry();
    }
    return NextFile(current_) ? &current_ : nullptr;
}

bool FileEnumerator::NextEntryToRef(FileEntry& out) {
    const FileEntry* entry = NextEntry();
    if (entry == nullptr) {
        return false;
    }
    out = *entry;
    return true;
}

const FileEntry* FileEnumerator::CachedNextEntry() {
    if (!sorted_ || cursor_ >= count_) {
        return nullptr;
    }
    return Slot(cursor_++);
}

std::optional<FileEntry> FileEnumerator::LookupEntry(std::string_view name,
                                                     std::span<const PaneFileCategory> panes) {
    const std::string_view base = WithoutExtension(BaseNameOfPath(name));
    if (std::any_of(panes.begin(), panes.end(),
                    [](const PaneFileCategory& pane) { return pane.category != 0; })) {
        for (const PaneFileCategory& pane : panes) {
            // A pane without a file holds nothing to match.
            if (!pane.fileName.empty() && ContainsNoCase(base, pane.fileName)) {
                FileEntry entry;
                entry.flags = pane.category;
                entry.name = pane.fileName.substr(0, FileEntry::kMaxName);
                entry.shortName = ModuleDisplayName(base, FileEntry::kMaxShortName);
                return entry;
            }
        }
        return std::nullopt;
    }
    Clear();
    while (const FileEntry* entry = NextEntry()) {
        if (EqualsNoCase(WithoutExtension(entry->name), base)) {
            return *entry;
        }
    }
    return std::nullopt;
}

bool FileEnumerator::CopyEntryNames(std::string_view name, std::string& title,
                                    std::string& shortName,
                                    std::span<const PaneFileCategory> panes) {
    const std::optional<FileEntry> entry = LookupEntry(name, panes);
    if (!entry) {
        return false;
    }
    title = entry->name;
    shortName = entry->shortName;
    return true;
}

std::optional<std::string> FileEnumerator::FindByName(std::string_view name) {
    constexpr std::size_t kMaxWanted = 40;
    const std::string_view wanted = WithoutThreeLetterExtension(name.substr(0, kMaxWanted));
    RestartScan();
    FileEntry entry;
    while (NextFile(entry)) {
        if (EqualsNoCase(WithoutThreeLetterExtension(entry.name), wanted)) {
            return CurrentFolder();
        }
    }
    return std::nullopt;
}

std::optional<std::string> FileEnumerator::CurrentFolder() const { return std::nullopt; }

std::string FileEnumerator::SettingsFolder() const { return std::string(); }

bool FileEnumerator::NextFile(FileEntry&) { return false; }

void FileEnumerator::RestartScan() {}

}  // namespace kel
