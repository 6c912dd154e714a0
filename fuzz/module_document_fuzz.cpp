// A fuzzed file opened as a content module: the header parsed, the book list walked, every
// predicate asked, the copyright read and verses read; and the same bytes parsed as a record 0
// of their own. Then the bytes build a module of their own: a record 0 (as given, or a
// well-formed header with fuzzed chapter locations) and text records (as given, or deflated
// fuzzed text), in which verses, lines, characters and e-book records are read.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_setup.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/module_header.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace {

using namespace kel;

// Every text a read gives is terminated inside the buffer, and its length is its own.
void CheckText(const std::vector<char>& buffer, std::size_t length) {
    // The scan is bounded, so a missing terminator gives buffer.size() and an abort instead of a
    // read past the end. In a 3-byte buffer holding "ab", only length 2 passes. An empty buffer
    // would always abort, which is why ReadText makes buffers of at least one byte.
    const std::size_t text = strnlen(buffer.data(), buffer.size());
    if (text == buffer.size() || length != text) {
        std::abort();
    }
}

// Reads from a module by the fuzzer's choice of operations.
void ReadText(ModuleDocument& doc, FuzzedDataProvider& input) {
    static constexpr int kModes[] = {0, 1, 3, 4, 5, 6, 7, 8, 10, 2};
    // The same document serves every step, so an operation meets whatever state the one before
    // left behind. The limit of 24 keeps one input short, and the loop ends early once the bytes
    // run out, because the provider would then answer every range with its minimum.
    for (int step = 0; step < 24 && input.remaining_bytes() > 0; ++step) {
        std::vector<char> buffer(input.ConsumeIntegralInRange<std::size_t>(1, 600));
        std::size_t length = 0;
        // Values 1 and 2 share the text read, so it is chosen twice as often as the others; 6 has
        // no case of its own and goes to the default.
        switch (input.ConsumeIntegralInRange(0, 7)) {
            case 0:
                doc.SetReference(input.ConsumeIntegralInRange<std::uint16_t>(0, 90),
                                 input.ConsumeIntegralInRange<std::uint16_t>(0, 160),
                                 input.ConsumeIntegralInRange<std::uint16_t>(0, 210));
                break;
            case 1:
            case 2: {
                const bool read = doc.ReadText(input.PickValueInArray(kModes), buffer, length);
                CheckText(buffer, length);
                if (read && buffer.size() >= 3 && length + 1 > buffer.size()) {
                    std::abort();
                }
                break;
            }
            case 3: {
                doc.LoadVerseRecord(input.ConsumeIntegral<std::uint16_t>());
                const std::ptrdiff_t n = doc.ReadOneVerse(buffer);
                // The sign is tested before the cast: -1 turned into std::size_t would be huge and
                // abort on a result that wrote nothing.
                if (n > 0 && static_cast<std::size_t>(n) > buffer.size()) {
                    std::abort();
                }
                break;
            }
            case 4: {
                char c = 0;
                int boundary = 0;
                const int steps = input.ConsumeIntegralInRange(0, 400);
                const bool back = input.ConsumeBool();
                // The walk keeps one direction and stops at the first step that fails, so the peek
                // after it is also tried at the place where stepping ended.
                for (int i = 0; i < steps; ++i) {
                    if (back ? !doc.StepStreamBack(c, boundary)
                             : !doc.StepStreamForward(c, boundary)) {
                        break;
                    }
                }
                doc.PeekStreamChar(c, boundary);
                break;
            }
            case 7: {
                std::uint32_t counter = 0;
                // Some text before the entry, as a page that appends several entries has.
                length = buffer.size() / 2;
                // A 600-byte buffer gets 300 of these and its terminator at index 300; a 1-byte
                // buffer gets none and the terminator at index 0. CheckText counts from the start
                // of the buffer, so the length that comes back must include this filling.
                std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length),
                          'x');
                buffer[length] = '\0';
                const std::string key = input.ConsumeRandomLengthString(8);
                doc.ReadEBookEntry(key, buffer, length, counter,
                                   input.ConsumeIntegralInRange<std::uint32_t>(0, 50));
                CheckText(buffer, length);
                break;
            }
            case 5:
                doc.SeekVerse(input.ConsumeIntegralInRange<std::uint16_t>(0, 90),
                              input.ConsumeIntegralInRange<std::uint16_t>(0, 160),
                              input.ConsumeIntegralInRange<std::uint16_t>(0, 210));
                break;
            default: {
                bool overflow = false;
                // A module from WriteModule has at most eleven records, 0 to 10, so 11 and 12
                // always ask past its end.
                const std::uint16_t record = input.ConsumeIntegralInRange<std::uint16_t>(0, 12);
                doc.ReadEBookRecord(record, buffer, length, input.ConsumeBool(), overflow);
                // This check is looser than CheckText: a length equal to the buffer size passes
                // and no terminator is required.
                if (length > buffer.size()) {
                    std::abort();
                }
                break;
            }
        }
    }
    doc.EndedAtLineBreak();
}

// A module made of the fuzzer's bytes: its path, or empty when none was written.
std::string WriteModule(FuzzedDataProvider& input) {
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("KB00"));
    if (input.ConsumeBool()) {
        pdb.AddRecord(
            input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 900)));
    } else {
        builder::ModuleHeaderBuilder header;
        static constexpr std::uint16_t kVersions[] = {11, 10, 9, 8};
        // Value 4 fills three of the six places, so it is picked about half the time.
        static constexpr std::uint16_t kCompressions[] = {4, 4, 4, 6, 5, 8};
        header.version = input.PickValueInArray(kVersions);
        header.compression = input.PickValueInArray(kCompressions);
        header.documentId = input.ConsumeBool() ? 51 : 1;
        header.overlapSwitch = input.ConsumeIntegralInRange<std::uint16_t>(0, 1);
        // Drawn independently of the number of records added below, so the header can announce 10
        // text records where one follows, or none where ten do.
        header.textRecordCount = input.ConsumeIntegralInRange<std::uint16_t>(0, 10);
        ChapterTable table{};
        // One flag comes before each entry, and the first false flag ends the filling. The used
        // entries are therefore a run from the start of the table, and the rest stay zero.
        for (ChapterTableEntry& entry : table) {
            if (input.remaining_bytes() == 0 || !input.ConsumeBool()) {
                break;
            }
            // Any 16-bit record number is allowed, although at most ten records follow the header,
            // so most values point outside the module.
            entry.record = input.ConsumeIntegral<std::uint16_t>();
            entry.book = input.ConsumeIntegralInRange<std::uint8_t>(0, 4);
            entry.firstChapter = input.ConsumeIntegral<std::uint8_t>();
        }
        header.chapterTable = table;
        if (input.ConsumeBool()) {
            header.chapterList =
                input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 64));
        }
        if (input.ConsumeBool()) {
            header.bookTable = builder::BookTableOf({1, 2, 3}, 3);
        }
        // The count is separate from the pairs: it may say 40 while the loop below appends just
        // four.
        header.substitutionCount = input.ConsumeIntegralInRange<std::uint16_t>(0, 40);
        for (int i = 0; i < 4; ++i) {
            header.substitutions.emplace_back(input.ConsumeIntegral<std::uint8_t>(),
                                              input.ConsumeIntegralInRange<std::uint8_t>(14, 30));
        }
        pdb.AddRecord(header.Build());
    }
    // At least one record follows record 0, even when no input is left.
    const int records = input.ConsumeIntegralInRange(1, 10);
    for (int i = 0; i < records; ++i) {
        if (input.ConsumeBool()) {
            pdb.AddRecord(input.ConsumeBytes<std::uint8_t>(
                input.ConsumeIntegralInRange<std::size_t>(0, 300)));
        } else {
            // Random bytes are seldom a valid deflate stream. Compressing the fuzzed text here
            // lets the reads get beyond inflation, while the raw branch covers damaged streams;
            // the choice is made per record, so one module can mix both.
            pdb.AddRecord(builder::DeflateRecord(input.ConsumeRandomLengthString(2000)));
        }
    }
    // An empty path reports a failed write, and the caller must test for it before opening.
    return pdb.Write("\\built.pdb") ? "\\built.pdb" : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ModuleHeader header;
    // An older version may still be accepted from a short record; the abort needs a successful
    // parse, the current version and too few bytes together.
    if (ModuleHeader::Parse(ByteSpan(data, size), header) == ModuleHeader::Status::kOk &&
        header.databaseVersion == format::record0::kCurrentVersion &&
        size < format::record0::kBlocks) {
        std::abort();  // a version-11 header is never taken from a record without its fields
    }

    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    // Each pass has a fresh document, so the second open inherits nothing from the first. A
    // refusal with the checks on does not end the run: the pass that skips them still follows.
    for (const bool skipChecks : {false, true}) {
        ModuleDocument doc(fuzz::Services());
        if (!doc.Open(path, skipChecks)) {
            if (doc.IsDocumentOpen() || doc.IsOpen()) {
                std::abort();  // a refused module leaves the document closed
            }
            continue;
        }
        const std::uint16_t count = doc.BookCount();
        // With a count of 3 this asks for 0 to 4, so indexes past the list are tried too, and
        // whatever BookAt gives for them goes into the look-ups below. The count comes from the
        // fuzzed file, hence the cap at 300.
        for (std::uint32_t i = 0; i <= count + 1u && i <= 300; ++i) {
            const std::uint16_t book = doc.BookAt(static_cast<std::uint16_t>(i));
            doc.NextBook(book);
            doc.PreviousBook(book);
            doc.IndexOfBook(book);
        }
        for (std::uint16_t book = 0; book <= 86; ++book) {
            doc.HasBook(book);
        }
        for (int part = 0; part <= 4; ++part) {
            doc.CoversTestament(part);
        }
        doc.UsesGreekFont();
        doc.UsesHebrewFont();
        doc.IsOriginalLanguageText();
        doc.IsIndexedVerseBook();
        doc.IsDatedModule();
        doc.IsVerseKeyedEBook();
        doc.IsBibleText();
        doc.VerseLayoutKind();
        doc.TextScriptCode();
        doc.ReadCopyright();
        if (!skipChecks) {
            // FuzzedDataProvider takes integers from the end of the data and strings from the
            // front, so the tail of the file steers these reads while its front is the database
            // header. A provider of its own leaves the full input for the built module below.
            FuzzedDataProvider reads(data, size);
            ReadText(doc, reads);
        }
    }

    FuzzedDataProvider input(data, size);
    const std::string built = WriteModule(input);
    ModuleDocument doc(fuzz::Services());
    if (!built.empty() && doc.Open(built)) {
        // Continues with the bytes WriteModule left; if none are left, the loop in ReadText does
        // nothing and only its closing call is made.
        ReadText(doc, input);
    }
    return 0;
}
