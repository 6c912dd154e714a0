// A fuzzed file opened as a word-compressed module: its dictionary records loaded, every verse
// reading mode and record decoding run over its text records, verses read through its index, a
// few queries prepared and matched. Nothing may read or write outside the records and buffers.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/search/search_engine.h"
#include "content/search/search_session.h"
#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"

namespace {

// Drives one SearchEngine over a fuzzed module in three stages: decoding up to 40 records, reading
// verses by reference or position, and matching queries against the record that is still loaded.
// Whether the module is word-indexed decides which decoding and matching calls are used. The
// engine and its 600-byte buffer serve all the stages, so each one starts from the state the one
// before left. Only reported text lengths are checked here; other faults have to show as a crash
// or a sanitizer report.
class CountingSink : public kel::WordMatchSink {
public:
    bool OnMatch(const kel::WordMatch&) override { return ++matches < 50; }
    int matches = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string_view path = fuzz::WriteInput("words.pdb", data, size);
    ModuleDocument doc(fuzz::Services());
    if (!doc.Open(path, true) || !doc.IsWordCompressed()) {
        return 0;
    }
    SearchEngine engine(doc);
    SearchSession session;
    engine.SetSearchSession(&session);
    const auto& header = doc.HeaderValues();
    const bool indexed = doc.IsWordIndexed();
    const std::uint16_t dictionary =
        indexed ? header.firstDictionaryRecord : SearchEngine::kVerseDictionaryRecord;
    std::vector<char> buffer(600);
    const std::uint32_t records = std::min<std::uint32_t>(doc.RecordCount(), 40);
    for (std::uint32_t r = 0; r < records; ++r) {
        // The position among the text records. With the first text record at 5, record 7 gives 2;
        // record 3 gives 0, since the unsigned subtraction would wrap.
        const std::uint32_t index = r >= header.firstTextRecord ? r - header.firstTextRecord : 0;
        // The decoding below depends on the dictionaries, so a record whose dictionaries do not
        // load is passed over.
        if (!engine.LoadDictionaries(doc.FileName(), dictionary, index)) {
            continue;
        }
        if (indexed) {
            std::size_t length = 0;
            engine.DecodeRecordText(doc.FileName(), SearchEngine::kPurposeRead, buffer, length,
                                    dictionary, static_cast<std::uint16_t>(r), index, 0);
            if (length >= buffer.size()) {
                std::abort();
            }
            engine.DecodeRecordText(doc.FileName(), SearchEngine::kPurposeMeasure, buffer, length,
                                    dictionary, static_cast<std::uint16_t>(r), index, 40);
        } else if (engine.LoadTextRecord(static_cast<std::uint16_t>(r))) {
            // Mode 1 comes twice running, so its second call meets whatever the first left in the
            // engine besides the state and reference, which are set again each time.
            for (const int mode : {0, 1, 1, 10, 11, 9, 3, 5}) {
                engine.SetState(SearchEngine::State::kOk);
                engine.SetReference(1, 1, 2);
                if (engine.DecodeVerseText(mode, buffer) >= buffer.size()) {
                    std::abort();
                }
            }
        }
        for (const int value : {1, 2, 127, 200, 258, 259, 300, 32769, 40000, 65535}) {
            const auto code = static_cast<std::uint16_t>(value);
            // One output of 40 bytes is shared by the three calls and made anew for each code, so
            // a long word can reach its end.
            TextOutput out(std::span<char>(buffer).first(40));
            engine.DecodeWord(code, out, 1, false, false);
            engine.DecodeIndexedWord(code, out, 1, false);
            engine.DecodeWord(code, out, 2, true, true);
        }
    }
    // Verses located through the module's index and decoded by the document's own engine.
    fuzz::Services().hooks.searchEngines = &fuzz::Engines();
    ModuleDocument::IndexedVerse verse;
    for (const std::uint16_t book : std::array<std::uint16_t, 2>{1, 40}) {
        if (doc.ReadIndexedVerse(book, 1, 1, verse) && verse.next) {
            doc.ReadIndexedVerseAt(*verse.next, verse);
        }
    }
    // This position is made by hand, so a read at the first text record is tried even when the
    // index led nowhere.
    doc.ReadIndexedVerseAt({1, 1, 1, header.firstTextRecord, 3}, verse);
    std::size_t length = 0;
    engine.SetReference(1, 1, 1);
    engine.ReadOrSearchVerses(doc.FileName(), 0, buffer, length);
    engine.ReadOrSearchVerses(doc.FileName(), 1, buffer, length);
    engine.ReadOrSearchVerses(doc.FileName(), 3, buffer, length);
    for (const char* query : {"the", "a e*", "of the"}) {
        for (const FindMode mode :
             {FindMode::kExact, FindMode::kIgnoreCase, FindMode::kAllWordsAnyOrder}) {
            session.SetFindText(query);
            session.SetMode(mode);
            // The text and mode must be set before the query is prepared. The record may be
            // missing if no load succeeded above.
            if (!engine.PrepareQuery() || !engine.LoadedRecord()) {
                continue;
            }
            // A new sink for each query and mode, so the limit on matches starts again from zero.
            CountingSink sink;
            engine.BeginMatching();
            if (indexed) {
                engine.SearchDocumentRecord(6, engine.LoadedRecordBytes(), sink);
            } else {
                engine.SearchVerseRecord(6, engine.LoadedRecordBytes(), sink);
            }
        }
    }
    return 0;
}
