// A fuzzed file opened as a word-compressed module and searched as the search dialog does: a
// listing search with the results document, the first hit and the next hit, and a search over
// a list of modules holding it. Nothing may read or write outside the records and buffers.
#include <cstdint>
#include <string>
#include <vector>

#include "content/search/document_search.h"
#include "content/search/search_engine.h"
#include "content/search/search_progress_sink.h"
#include "content/search/search_results_page.h"
#include "content/search/search_session.h"
#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"

namespace {

// Cancels after a number of records, so that a long fuzzed module is not searched whole.
class BoundedSink : public kel::SearchProgressSink {
public:
    void SetRange(std::uint32_t, std::uint32_t) override {}
    void SetProgress(std::uint32_t, std::uint32_t) override { ++records_; }
    bool Cancelled() const override { return records_ > 60; }
    void AddLine(std::string_view line) override {
        if (line.size() >= 350) {
            std::abort();
        }
    }
    void InsertTopLine(std::string_view) override {}
    void ShowMessage(std::string_view, std::string_view, std::string_view) override {}
    void CloseProgress() override {}

private:
    int records_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string_view path = fuzz::WriteInput("words.pdb", data, size);
    ModuleDocument doc(fuzz::Services());
    if (!doc.Open(path, true) || !doc.IsWordCompressed()) {
        return 0;
    }
    SearchSession session;
    session.SetBookRange(1, 85);
    session.SetResultsInMainScreen(true);
    for (const char* query : {"the", "a e*", "H1234"}) {
        session.SetFindText(query);
        BoundedSink sink;
        SearchResultsPage page(session, fuzz::Services().verseOwner);
        const SearchContext context{session, fuzz::Engines(), &sink, &page};
        RunListSearch(doc, context, fuzz::Services().folders, fuzz::Services().navigator);
        BoundedSink next;
        const SearchContext plain{session, fuzz::Engines(), &next};
        SearchDocument(doc, SearchEngine::kModeFirstHit, plain);
        SearchDocument(doc, SearchEngine::kModeNextHit, plain, SearchStart{1, 1, 2});
    }
    BoundedSink listSink;
    const std::vector<std::string> modules = {std::string(path), "missing.pdb"};
    session.SetResultsInMainScreen(false);
    SearchDocument(doc, SearchEngine::kModeList, SearchContext{session, fuzz::Engines(), &listSink},
                   SearchStart{}, modules);
    return 0;
}
