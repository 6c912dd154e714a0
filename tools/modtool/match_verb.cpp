// modtool match FILE QUERY [--mode N]: where a query prepared for a word-compressed module
// matches in its text records: one "record R offset O reference" line per match (O the byte
// offset of a compression-5 code, the unit of a compression-8 one), then "N matches", or the
// reason the query was not prepared. N is the FindMode (0 exact, 1 ignoring case, 2 ignoring
// punctuation, 3 all words in any order, 4 any words; default 1).
#include <iostream>
#include <string>

#include "content/search/search_engine.h"
#include "content/search/search_session.h"
#include "platform/code_page.h"
#include "store/module_document.h"
#include "store/verse_ref.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

class PrintingSink : public WordMatchSink {
public:
    PrintingSink(SearchEngine& engine, std::uint16_t record, VerseRefOwner& owner)
        : engine_(engine), record_(record), owner_(owner) {}
    bool OnMatch(const WordMatch& match) override {
        std::cout << "record " << record_ << " offset " << match.position;
        if (match.book != 0) {
            VerseRef ref(match.book, match.chapter, match.verse);
            ref.SetOwner(&owner_);
            std::cout << ' ' << Printable(ref.Format(VerseRef::kStyleShort));
        }
        std::cout << '\n';
        engine_.SetHitCount(static_cast<std::uint16_t>(engine_.HitCount() + 1));
        return true;
    }

private:
    SearchEngine& engine_;
    std::uint16_t record_;
    VerseRefOwner& owner_;
};

int RunMatch(Args args, ToolServices& services) {
    std::string file;
    std::string query;
    int mode = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mode" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (value.size() != 1 || value[0] < '0' || value[0] > '4') {
                return Fail("--mode takes 0 to 4");
            }
            mode = value[0] - '0';
        } else if (file.empty()) {
            file = args[i];
        } else if (query.empty()) {
            query = args[i];
        } else {
            return Fail("match takes FILE QUERY [--mode N]");
        }
    }
    if (query.empty()) {
        return Fail("match takes FILE QUERY [--mode N]");
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(file))) {
        return Fail("cannot open " + file + " as a module");
    }
    if (!doc.IsWordCompressed()) {
        return Fail(file + " is not word-compressed");
    }
    SearchEngine engine(doc);
    SearchSession session;
    session.SetFindText(platform::Utf8ToCp1252(query));
    session.SetMode(static_cast<FindMode>(mode));
    session.SetBookRange(1, 85);
    engine.SetSearchSession(&session);
    engine.SetVerseNavigable(doc.IsVerseNavigable());
    engine.SetResultsDocumentEnabled(true);  // list every match, past the list's limit
    const auto& header = doc.HeaderValues();
    const bool indexed = doc.IsWordIndexed();
    int prepared = -1;
    engine.BeginMatching();
    for (std::uint32_t i = 0; i < header.textRecordCount; ++i) {
        const auto record = static_cast<std::uint16_t>(header.firstTextRecord + i);
        const int before = engine.CurrentRange();
        if (!engine.LoadDictionaries(
                doc.FileName(),
                indexed ? header.firstDictionaryRecord : SearchEngine::kVerseDictionaryRecord,
                indexed ? i : 0)) {
            return Fail("the dictionaries cannot be loaded");
        }
        if (prepared < 0 || engine.CurrentRange() != before) {
            prepared = engine.PrepareQuery() ? 1 : 0;
        }
        if (prepared == 0 || !engine.LoadTextRecord(record)) {
            continue;
        }
        PrintingSink sink(engine, record, services.VerseOwner());
        if (indexed) {
            engine.SearchDocumentRecord(SearchEngine::kModeList, engine.LoadedRecordBytes(), sink);
        } else {
            engine.SearchVerseRecord(SearchEngine::kModeList, engine.LoadedRecordBytes(), sink);
        }
    }
    if (prepared <= 0) {
        std::cout << "not prepared: the words are not in the module\n";
        return 0;
    }
    std::cout << engine.HitCount() << " matches\n";
    return 0;
}

const VerbRegistration kRegistration({"match", "match FILE QUERY [--mode N]", RunMatch});

}  // namespace
}  // namespace kel::modtool
