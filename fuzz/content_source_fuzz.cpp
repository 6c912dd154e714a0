// The page cache over fuzzed content: an e-book of fuzzed records (deflated fuzzed text, or
// raw bytes) with fuzzed section rows, and entry pages of fuzzed links tapped in a module whose
// lexicon holds fuzzed entries. The text view's own moves drive them: seeks to fuzzed positions
// and offsets, steps on and back, fetches before and after, cache clears.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/sources/ebook_source.h"
#include "content/sources/entry_source.h"
#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/cross_ref_builder.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace {

using namespace kel;

// The fuzzer's moves of a text view over its source.
void Browse(ContentSource& source, LinkTarget start, FuzzedDataProvider& input) {
    LinkTarget position = start;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    char c = 0;
    std::uint16_t offset = 0;
    if (!source.SeekTo(position, input.ConsumeIntegral<std::uint16_t>())) {
        return;
    }
    // Sixteen steps bound the time of one input, and the loop stops sooner when the bytes run out,
    // as the provider would then return just the low end of each range.
    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
            // Two of the six choices walk, so walks come up twice as often as each other move. Up
            // to 20000 characters is more than a record of at most 12000 holds, so one walk can
            // cross from one record into the next.
            case 0:
            case 1: {
                const bool forward = input.ConsumeBool();
                const int count = input.ConsumeIntegralInRange(1, 20000);
                for (int i = 0; i < count; ++i) {
                    const bool moved = forward
                                           ? source.NextChar(c, position, offset, marks, same)
                                           : source.PreviousChar(c, position, offset, marks, same);
                    if (!moved) {
                        break;
                    }
                }
                break;
            }
            case 2:
                source.CharAtCursor(c, position, offset, marks, same, input.ConsumeBool());
                break;
            case 3: {
                static constexpr ContentSource::FetchMode kModes[] = {
                    ContentSource::FetchMode::kAt, ContentSource::FetchMode::kBefore,
                    ContentSource::FetchMode::kAfter};
                // A copy, so that whatever the fetch does to its target leaves the walk's position
                // alone.
                LinkTarget at = position;
                std::uint16_t size = 0;
                bool complete = false;
                std::uint16_t from = input.ConsumeIntegral<std::uint16_t>();
                if (source.FetchText(at, marks, input.PickValueInArray(kModes), size, complete,
                                     from)) {
                    // The fetched text is the caller's to read whole.
                    const std::string_view text = source.FetchedText(size);
                    // The text handed out must have the length reported; abort turns a mismatch
                    // into a crash the fuzzer records.
                    if (text.size() != size) {
                        std::abort();
                    }
                }
                break;
            }
            case 4:
                source.ClearPageCache();
                // After the cache is cleared the source is sought afresh, from the start and not
                // from where the walk stood.
                position = start;
                if (!source.SeekTo(position, input.ConsumeIntegral<std::uint16_t>())) {
                    return;
                }
                break;
            default: {
                std::uint16_t record = 0;
                std::uint16_t at = 0;
                source.LookupLinkTarget(position, record, at);
                break;
            }
        }
    }
}

// Builds an e-book from the input, opens it and browses it. A module that cannot be written or
// opened ends the run quietly, since refusing bad content is a proper result.
void BrowseEBook(FuzzedDataProvider& input) {
    builder::IndexedModuleBuilder module;
    module.header.documentId = 51;
    const int records = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < records; ++i) {
        // About one record in four is raw bytes, which need not inflate; the rest are properly
        // deflated, so their fuzzed text gets past the inflater.
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            module.textRecords.push_back(input.ConsumeBytes<std::uint8_t>(
                input.ConsumeIntegralInRange<std::size_t>(0, 200)));
        } else {
            module.textRecords.push_back(builder::DeflateRecord(input.ConsumeRandomLengthString(
                input.ConsumeIntegralInRange<std::size_t>(0, 12000))));
        }
    }
    // Asked for after the text records are in place, for the rows and the start are counted from
    // it.
    const std::uint16_t first = module.LaidOutHeader().firstTextRecord;
    const int rows = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < rows; ++i) {
        // Rows may point just outside the text: with 3 records and a first one of 10, they range
        // from 9 to 14 while the text is in 10 to 12.
        module.header.sectionRows.push_back(
            {static_cast<std::uint16_t>(first + input.ConsumeIntegralInRange(-1, records + 1)),
             input.ConsumeIntegral<std::uint16_t>()});
    }
    if (!module.Write("\\Book.pdb")) {
        return;
    }
    ModuleDocument document(fuzz::Services());
    if (!document.Open("\\Book.pdb")) {
        return;
    }
    EBookSource source(fuzz::Services().buffers);
    source.SetDocument(&document);
    LinkTarget start;
    // The start may also miss the text, by up to two records on either side.
    start.SetRecordPosition(
        static_cast<std::uint16_t>(first + input.ConsumeIntegralInRange(-2, records + 1)), 0);
    source.SetPosition(start);
    Browse(source, start, input);
}

// Opens a small pane module beside a pair of lexicons and browses the entry page of one fuzzed
// link.
void BrowseEntry(FuzzedDataProvider& input) {
    // A lexicon pair the pane's module, by its name, looks its Strong's numbers up in.
    for (const char* name : {"\\WordStudy_GrkLex.pdb", "\\WordStudy_HebLex.pdb"}) {
        builder::CrossRefFileBuilder lexicon;
        lexicon.documentId = builder::CrossRefFileBuilder::kNumberKeyed;
        lexicon.compression = input.ConsumeBool() ? 4 : 0;
        lexicon.records.emplace_back();
        const int entries = input.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < entries; ++i) {
            // Keys are drawn freely, so they may repeat and stand out of order.
            lexicon.records.back().push_back({std::to_string(input.ConsumeIntegralInRange(0, 9999)),
                                              input.ConsumeRandomLengthString(3000)});
        }
        if (!lexicon.Write(name)) {
            return;
        }
    }
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    builder::ModuleHeaderBuilder header;
    header.mainFlags = input.ConsumeIntegral<std::uint16_t>();
    pdb.AddRecord(header.Build());
    pdb.AddRecord(std::string_view("Copyright"));
    if (!pdb.Write("\\WordStudyPane.pdb")) {
        return;
    }
    ModuleDocument pane(fuzz::Services());
    if (!pane.Open("\\WordStudyPane.pdb")) {
        return;
    }
    FakeServices& services = fuzz::Services();
    EntrySource source(services.buffers, services.panes, services.display, services.userData,
                       services.verseOwner);
    source.SetDocument(&pane);
    static constexpr std::int32_t kKinds[] = {0, 3, 4, 8, 9, 10, 18, 21, 1, 5};
    // Request gives a reference, so the lines below set the source's own request; this has to be
    // done before Browse makes its first seek.
    LinkRequest& request = source.Request();
    request.target = LinkTarget(input.PickValueInArray(kKinds));
    request.target.SetText(input.ConsumeRandomLengthString(120));
    request.origin = LinkTarget();
    if (input.ConsumeBool()) {
        // Books up to 90 and chapters up to 160 run past the Bible's usual 66 and 150, and both
        // may be 0.
        request.origin.SetVerse(input.ConsumeIntegralInRange<std::uint16_t>(0, 90),
                                input.ConsumeIntegralInRange<std::uint16_t>(0, 160), 1);
    }
    Browse(source, LinkTarget(), input);
}

}  // namespace

// One input drives one kind of source: the first boolean picks the e-book or the entry page, and
// the rest of the bytes shape it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("input.bin", data, size);  // sets up the fuzzing device root
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        BrowseEBook(input);
    } else {
        BrowseEntry(input);
    }
    return 0;
}
