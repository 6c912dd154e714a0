// modtool search FILE QUERY [--mode 0-3] [--range FIRST-LAST] [--distance N] [--results OUT.pdb]:
// searches a word-compressed module as the search dialog does (a listing search) and prints one
// line per listed hit: "book.chapter.verse<TAB>line" for verse modules, "record:offset<TAB>line"
// for e-books, the list's limit line when it is reached, "message: ..." for what the search
// would show, and last "N hits". --mode is the FindMode (0 exact, 1 ignoring case, 2 ignoring
// punctuation, 3 all words in any order; default 1); --range the books (verse modules, default
// 1-85) or the percentages (e-books, default 0-100) searched; --distance the verse window of
// mode 3 (at most 99). --results also writes the search results document to OUT.pdb.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "content/search/document_search.h"
#include "content/search/search_engine.h"
#include "content/search/search_progress_sink.h"
#include "content/search/search_results_page.h"
#include "content/search/search_session.h"
#include "platform/code_page.h"
#include "platform/device_file.h"
#include "platform/device_root.h"
#include "store/module_document.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage =
    "search FILE QUERY [--mode 0-3] [--range FIRST-LAST] [--distance N] [--results OUT.pdb]";

class PrintingSink : public SearchProgressSink {
public:
    explicit PrintingSink(bool verses) : verses_(verses) {}

    void SetRange(std::uint32_t, std::uint32_t) override {}
    void SetProgress(std::uint32_t, std::uint32_t) override {}
    bool Cancelled() const override { return false; }
    void HitListed(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                   std::uint16_t record, std::uint16_t offset) override {
        if (verses_ && book != 0) {
            place_ =
                std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
        } else {
            place_ = std::to_string(record) + ":" + std::to_string(offset);
        }
    }
    void AddLine(std::string_view line) override {
        if (!place_.empty()) {
            std::cout << place_ << '\t';
            place_.clear();
        }
        std::cout << Printable(line) << '\n';
    }
    // The heading line of the list is not a hit: it is left out.
    void InsertTopLine(std::string_view) override {}
    void ShowMessage(std::string_view text, std::string_view detail, std::string_view) override {
        std::cout << "message: " << Printable(text) << Printable(detail) << '\n';
    }
    void CloseProgress() override {}

private:
    bool verses_;
    std::string place_;
};

// WholeNumber into value; false when the text is no number up to most.
bool ParseNumber(std::string_view text, std::uint32_t most, std::uint32_t& value) {
    const auto number = WholeNumber(text, most);
    value = number.value_or(value);
    return number.has_value();
}

int RunSearch(Args args, ToolServices& services) {
    std::string file;
    std::string query;
    std::string results;
    std::uint32_t mode = 1;
    std::uint32_t distance = 1;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--mode" && hasValue) {
            if (!ParseNumber(args[++i], 3, mode)) {
                return Fail("--mode takes 0 to 3");
            }
        } else if (arg == "--distance" && hasValue) {
            if (!ParseNumber(args[++i], SearchSession::kMaxVerseRange, distance) || distance == 0) {
                return Fail("--distance takes 1 to 99");
            }
        } else if (arg == "--range" && hasValue) {
            const std::string& value = args[++i];
            const std::size_t dash = value.find('-');
            std::uint32_t first = 0;
            std::uint32_t last = 0;
            if (dash == std::string::npos || !ParseNumber(value.substr(0, dash), 100, first) ||
                !ParseNumber(value.substr(dash + 1), 100, last) || first > last) {
                return Fail("--range takes FIRST-LAST (books, or percentages of an e-book)");
            }
            range = std::make_pair(first, last);
        } else if (arg == "--results" && hasValue) {
            results = args[++i];
        } else if (file.empty()) {
            file = arg;
        } else if (query.empty()) {
            query = arg;
        } else {
            return Fail(std::string("search takes ") + std::string(kUsage));
        }
    }
    if (query.empty()) {
        return Fail(std::string("search takes ") + std::string(kUsage));
    }
    ModuleDocument document(services.Document());
    if (!document.Open(DevicePathOf(file))) {
        return Fail("cannot open " + file + " as a module");
    }
    if (!document.IsWordCompressed()) {
        return Fail(file + " is not word-compressed: only word-compressed modules are searched");
    }

    SearchSession session;
    session.SetFindText(platform::Utf8ToCp1252(query));
    session.SetMode(static_cast<FindMode>(mode));
    session.SetVerseRange(static_cast<std::uint16_t>(distance));
    const bool verses = document.IsBibleText() || document.IsVerseNavigable();
    if (verses) {
        const auto books = range.value_or(std::make_pair(1u, 85u));
        session.SetBookRange(static_cast<std::uint16_t>(books.first),
                             static_cast<std::uint16_t>(books.second));
    } else {
        const auto percent = range.value_or(std::make_pair(0u, 100u));
        session.SetPercentRange(static_cast<std::uint16_t>(percent.first),
                                static_cast<std::uint16_t>(percent.second));
    }
    session.SetResultsInMainScreen(!results.empty());

    // A folder of the device root of its own for the results document.
    const std::string folder = "\\modtool-search-" + std::to_string(getpid());
    if (!results.empty() && !platform::CreateFolders(folder)) {
        return Fail("cannot make a folder for the results document");
    }
    SearchOutcome outcome;
    {
        // The results document is written in a folder of its own and then copied where asked.
        services.SetDataFolder(folder + "\\");
        PrintingSink sink(verses);
        SearchResultsPage page(session, services.VerseOwner());
        const SearchContext context{session, services.Engines(), &sink, &page};
        outcome = RunListSearch(document, context, services.Folders(), services.Navigator());
    }
    if (!results.empty()) {
        const auto host = platform::CurrentDeviceRoot().FindExisting(folder);
        const auto written =
            platform::CurrentDeviceRoot().FindExisting(folder + "\\SearchResults.pdb");
        std::error_code error;
        const bool copied =
            written &&
            std::filesystem::copy_file(*written, results,
                                       std::filesystem::copy_options::overwrite_existing, error);
        if (host) {
            std::filesystem::remove_all(*host, error);
        }
        if (!copied) {
            return Fail("cannot write the results document " + results);
        }
    }
    std::cout << outcome.hits << " hits\n";
    return 0;
}

const VerbRegistration kRegistration({"search", kUsage, RunSearch});

}  // namespace
}  // namespace kel::modtool
