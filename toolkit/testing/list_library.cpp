/*
 * Serves the entries vector as a library scan and logs each lookup before the base class answers
 * it.
 */
#include "toolkit/testing/list_library.h"

namespace kel {

std::optional<FileEntry> ListLibrary::LookupEntry(std::string_view name,
                                                  std::span<const PaneFileCategory> panes) {
    lookedUp.emplace_back(name);
    return FileEnumerator::LookupEntry(name, panes);
}

void ListLibrary::Add(std::string name, std::uint32_t flags) {
    FileEntry entry;
    entry.name = std::move(name);
    // Copied from entry.name, because name has already been moved from.
    entry.shortName = entry.name;
    entry.flags = flags;
    entries.push_back(entry);
}

bool ListLibrary::NextFile(FileEntry& out) {
    if (next_ >= entries.size()) {
        return false;
    }
    // Without RestartScan, a second scan would find nothing.
    out = entries[next_++];
    return true;
}

}  // namespace kel
