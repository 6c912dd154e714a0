// The verses of documents that the module's index locates: verse-navigable word-indexed Bibles
// read verse by verse from their decoded text records, between the positions of the index.
#include <algorithm>
#include <string_view>
#include <vector>

#include "store/module_document.h"

namespace kel {
namespace {

// Room for the whole text of a record that a 16-bit offset can name, and the terminator.
constexpr std::size_t kIndexedPageSize = std::size_t{0xFFFF} + 2;

}  // namespace

std::optional<ModuleDocument::PositionReference> ModuleDocument::NextIndexedVerse(
    std::uint16_t record, std::uint16_t offset) {
    const std::uint32_t position = PackPosition(record, offset);
    PositionReference next;
    bool found = false;
    if (header_.indexedToc) {
        // The verse index passes over the entry at the position itself.
        found = ReferenceAtPosition(record, offset, next, true);
    } else {
        // The location index answers with the entry at the position when asked there.
        if (position == 0xFFFFFFFF) {
            return std::nullopt;
        }
        const std::uint32_t after = position + 1;
        found = ReferenceAtPosition(static_cast<std::uint16_t>(after >> 16),
                                    static_cast<std::uint16_t>(after & 0xFFFF), next, true);
    }
    // Past the last entry the verse index answers with the last one.
    if (!found || PackPosition(next.record, next.offset) <= position) {
        return std::nullopt;
    }
    return next;
}

bool ModuleDocument::ReadIndexedVerse(std::uint16_t book, std::uint16_t chapter,
                                      std::uint16_t verse, IndexedVerse& out) {
    if (!open_) {
        return false;
    }
    LocationIndexEntry entry;
    if (!LocateReference({}, book, chapter, verse, entry)) {
        return false;
    }
    PositionReference at{book, chapter, verse, entry.record, entry.offset};
    // The key-index stream and the verse index give the nearest verse before one they lack; the
    // location index finds only the verse itself.
    if (header_.adjustedKeyIndexCount > 0 &&
        !ReferenceForPosition(at.record, at.offset, at.book, at.chapter, at.verse)) {
        return false;
    }
    return ReadIndexedVerseAt(at, out);
}

std::optional<std::string_view> ModuleDocument::IndexedPageText(std::uint16_t record) {
    IndexedPage& page = indexedPage_;
    // A decoration may mark the text differently from one read to the next.
    const bool keep = services_.hooks.decoration == nullptr;
    if (!keep || page.record != record) {
        page.record = kNotComputed;
        page.text.resize(kIndexedPageSize);
        bool overflow = false;
        if (!ReadEBookRecord(record, page.text, page.length, true, overflow)) {
            return std::nullopt;
        }
        page.record = keep ? record : kNotComputed;
    } else {
        // What reading the record again would have left.
        lastEBookRecord_ = record;
        lastEBookLength_ = ClampToU16(page.length);
    }
    return std::string_view(page.text.data(), page.length);
}

bool ModuleDocument::ReadIndexedVerseAt(PositionReference at, IndexedVerse& out) {
    out = IndexedVerse{at, std::nullopt, {}};
    if (!open_) {
        return false;
    }
    const std::uint32_t first = header_.firstTextRecord;
    const std::uint32_t end =
        header_.textRecordCount > 0
            ? std::min<std::uint32_t>(first + header_.textRecordCount, RecordCount())
            : RecordCount();
    if (at.record < first || at.record >= end) {
        return false;
    }
    out.next = NextIndexedVerse(at.record, at.offset);
    // The last record that holds some of the verse.
    std::uint32_t last = end - 1;
    if (out.next) {
        last = out.next->offset == 0 ? out.next->record - 1u : out.next->record;
        last = std::min(last, end - 1);
    }
    for (std::uint32_t record = at.record; record <= last; ++record) {
        const auto page = IndexedPageText(static_cast<std::uint16_t>(record));
        if (!page) {
            return false;
        }
        const std::string_view text = *page;
        const std::size_t from = record == at.record ? at.offset : 0;
        if (from > text.size()) {
            return false;
        }
        std::size_t to = text.size();
        if (out.next && record == out.next->record) {
            to = std::clamp<std::size_t>(out.next->offset, from, text.size());
        }
        const std::size_t room = kMaxIndexedVerseText - out.text.size();
        out.text.append(text.substr(from, std::min(to - from, room)));
        if (out.text.size() == kMaxIndexedVerseText) {
            break;
        }
    }
    return true;
}

}  // namespace kel
