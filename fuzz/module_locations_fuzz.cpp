// A fuzzed file opened as a content module and asked every location look-up: references to
// positions and back, keys, dates, the TOC counts, the title group, the note markers and a verse
// read through the index. A bad index must give "not found", never a read past a record.
#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"

// The questions are fixed, so the whole input goes into the file and a mutation changes only the
// module. No answer is compared with an expected one: a failure shows as a crash or a sanitizer
// report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    using KeyStep = ModuleDocument::KeyStep;
    using PositionMode = ModuleDocument::PositionMode;
    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    ModuleDocument doc(fuzz::Services());
    doc.SetReportErrors(false);
    if (!doc.Open(path, true)) {
        return 0;
    }
    std::array<std::uint16_t, 4> counts{};
    doc.GetTocCounts(counts);
    LocationIndexEntry entry;
    // The keys differ in form: empty, dotted numbers, a letter with digits, with and without a
    // space, a date and a plain word.
    for (const char* key : {"", "1.1.1", "2.3.4", "H1", "G 12", "date_0101", "word"}) {
        doc.LocateReference(key, 1, 1, 1, entry);
    }
    for (const std::uint16_t book : std::array<std::uint16_t, 3>{1, 2, 40}) {
        doc.LocateInLocationIndex(book, 1, 2, entry);
        doc.LocateInVerseIndex(book, 1, 2, entry);
    }
    std::array<std::uint16_t, 8> positions{};
    // Four records by three offsets make twelve positions. None is checked against the module's
    // record count or record sizes, so a small file is asked far outside itself; 0xFFFF is the
    // largest offset the type holds.
    for (const std::uint16_t record : std::array<std::uint16_t, 4>{0, 5, 38, 40}) {
        for (const std::uint16_t offset : std::array<std::uint16_t, 3>{0, 10, 0xFFFF}) {
            ModuleDocument::PositionReference reference;
            doc.ReferenceAtPosition(record, offset, reference, false);
            doc.ReferenceAtPosition(record, offset, reference, true);
            for (const PositionMode mode :
                 {PositionMode::kPlain, PositionMode::kBefore, PositionMode::kAfter}) {
                doc.ReferenceAtPositionIndexed(record, offset, reference, mode);
            }
            std::uint16_t book = 0, chapter = 0, verse = 0;
            doc.ReferenceForPosition(record, offset, book, chapter, verse);
            // Refilled for each position, so the search starts from this record and offset and not
            // from what an earlier look-up left in the entry.
            entry = {{}, record, offset};
            doc.FindLocationEntry(entry, false);
            std::string key;
            doc.FindKeyForPosition(record, offset, key);
            int month = 0, day = 0;
            doc.FindDateEntry(record, offset, month, day);
            for (const KeyStep step : {KeyStep::kNone, KeyStep::kPrevious, KeyStep::kNext}) {
                // Made anew for each step, so all three start from the same position.
                ModuleDocument::PositionKey position;
                position.record = record;
                position.offset = offset;
                doc.ReferenceKeyAtPosition(position, step, step == KeyStep::kNext);
                // Copies for the same reason: a scan that moves them leaves the loop's own values
                // alone.
                std::uint16_t r = record, o = offset;
                doc.ScanLocationRecords(r, o, step);
            }
            doc.TextOffsetInRecord(record, offset);
        }
        doc.CollectAnnotatedVerses(record, positions, false, 0);
    }
    ModuleDocument::IndexedVerse verse;
    // The link is looked at only after a successful read and followed only when present, since
    // dereferencing an empty one is undefined. It comes from the fuzzed index and is followed
    // once, so a cycle cannot hang the target.
    if (doc.ReadIndexedVerse(1, 1, 1, verse) && verse.next) {
        doc.ReadIndexedVerseAt(*verse.next, verse);
    }
    return 0;
}
