// What the search-run tests share: a progress sink that records every report (and cancels when
// told), modules the builder makes of verses, and the references of the listed hit lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/search/document_search.h"
#include "content/search/search_progress_sink.h"
#include "content/search/tests/word_index_fixture.h"

namespace kel {

class RecordingSink : public SearchProgressSink {
public:
    void SetRange(std::uint32_t first, std::uint32_t last) override {
        ranges.emplace_back(first, last);
    }
    void SetProgress(std::uint32_t record, std::uint32_t hits) override {
        progress.push_back(record);
        lastHits = hits;
        if (cancelAfter != 0 && progress.size() >= cancelAfter) {
            cancelled = true;
        }
    }
    bool Cancelled() const override { return cancelled; }
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
    void InsertTopLine(std::string_view line) override { topLines.emplace_back(line); }
    void ShowMessage(std::string_view text, std::string_view detail,
                     std::string_view caption) override {
        messages.push_back(std::string(text) + "|" + std::string(detail) + "|" +
                           std::string(caption));
    }
    void CloseProgress() override { ++closes; }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    std::vector<std::uint32_t> progress;
    std::uint32_t lastHits = 0;
    std::size_t cancelAfter = 0;  // cancel at this many progress reports (0: never)
    bool cancelled = false;
    std::vector<std::string> lines;
    std::vector<std::string> topLines;
    std::vector<std::string> messages;
    int closes = 0;
};

// The reference at the start of a hit line: "Gen 1:1.." (compression 5) or "Gen 1:1 "
// (verse-navigable compression 8).
inline std::string LineReference(const std::string& line) {
    const std::size_t dots = line.find("..");
    if (dots != std::string::npos) {
        return line.substr(0, dots);
    }
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    return line.substr(0, second);
}

inline std::vector<std::string> LineReferences(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(LineReference(line));
    }
    return out;
}

class SearchRunFixture : public WordIndexFixture {
protected:
    // The results document goes to the device root.
    SearchRunFixture() { services_.folders.dataFolder = std::string(1, '\\'); }

    // A module of the verses written at "\<name>", opened as its own document (the fixture's
    // document stays the last one opened with OpenBible).
    std::unique_ptr<ModuleDocument> WriteBible(const std::vector<builder::BibleVerse>& verses,
                                               const builder::WordIndexOptions& options,
                                               std::string_view name) {
        const std::string path = WriteRecords(BibleRecords(verses, options), name);
        auto document = std::make_unique<ModuleDocument>(services_.Document());
        EXPECT_TRUE(document->Open(path));
        return document;
    }

    SearchOutcome RunList(ModuleDocument& document, SearchResultsPage* results = nullptr,
                          std::span<const std::string> modules = {}) {
        const SearchContext context{session_, engines_, &sink_, results};
        return SearchDocument(document, SearchEngine::kModeList, context, SearchStart{}, modules);
    }

    RecordingSink sink_;
};

}  // namespace kel
