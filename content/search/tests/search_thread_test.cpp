// A search with the results document on a worker thread, cancelled part of the way through the
// sample Bible. Run under ThreadSanitizer too (the tests whose names hold "Thread").
#include <gtest/gtest.h>

#include "content/search/background_search.h"
#include "content/search/tests/search_fixture.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

// The tests drive a BackgroundSearch from the calling thread. Start() launches the worker, which
// queues events instead of calling the services; the caller drains them with TakeEvents(), and
// Finish() returns the outcome and brings the hits into the session. Events stay available after
// Finish(), which the second test relies on.
class SearchThreadTest : public SearchRunFixture {};

TEST_F(SearchThreadTest, ASampleBibleSearchRunsOnAWorkerAndStopsWhenCancelled) {
    const std::vector<BibleVerse> verses = SampleBible();
    if (verses.empty()) {
        GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
    }
    WordIndexOptions options;
    options.compression = 8;
    const auto sample = WriteBible(verses, options, "Sample.pdb");
    // Taken from the module's header before the search begins, as the yardstick for the record
    // numbers and the amount of progress checked later.
    const std::uint32_t textRecords = sample->HeaderValues().textRecordCount;
    const std::uint16_t firstText = sample->HeaderValues().firstTextRecord;

    session_.SetFindText("the");
    // This setting is what gives the search a results document; the search in the next test runs
    // without it and has an empty path.
    session_.SetResultsInMainScreen(true);
    BackgroundSearch search("\\Sample.pdb", session_, services_);
    EXPECT_EQ(search.ResultsPath(), "\\SearchResults.pdb");
    ASSERT_TRUE(search.Start());
    // A search that has been started cannot be started a second time.
    EXPECT_FALSE(search.Start());

    // The user-interface thread shows what arrives and cancels once 50 lines are listed.
    std::vector<std::string> lines;
    std::size_t progress = 0;
    std::size_t ranges = 0;
    bool finished = false;
    // The loop ends on the finished event, not on the cancel, so the worker's last events are
    // still collected. The wait of one second merely bounds a single pass.
    while (!finished) {
        search.WaitForEvent(std::chrono::seconds(1));
        for (const SearchEvent& event : search.TakeEvents()) {
            switch (event.kind) {
                case SearchEvent::Kind::kRange:
                    ++ranges;
                    EXPECT_EQ(event.first, firstText);
                    break;
                case SearchEvent::Kind::kProgress:
                    ++progress;
                    break;
                case SearchEvent::Kind::kLine:
                    lines.push_back(event.text);
                    break;
                case SearchEvent::Kind::kFinished:
                    finished = true;
                    break;
                // A search that finds its words must not send the message or close-progress events
                // that a missing word causes.
                default:
                    ADD_FAILURE() << "unexpected event " << static_cast<int>(event.kind);
                    break;
            }
        }
        // Tested after a whole batch of events, so more than 50 lines may have arrived, and the
        // worker may find more before it stops. Hence the checks for at least 50 hits. Cancel()
        // may also be called again on later passes.
        if (lines.size() >= 50) {
            search.Cancel();
        }
    }
    const auto outcome = search.Finish(session_);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(ranges, 1u);
    EXPECT_GT(progress, 0u);
    // Fewer progress events than text records is the sign that the search stopped before the end
    // of the Bible.
    EXPECT_LT(progress, textRecords);
    // The hits found before the cancel stay: in the list, the hit table and the results.
    EXPECT_GE(outcome->hits, 50u);
    // The list holds at most 599 lines while the count goes on: 700 hits would give 599 lines.
    EXPECT_EQ(lines.size(), std::min<std::size_t>(outcome->hits, 599));
    EXPECT_EQ(lines[0].substr(0, 8), "Gen 1:1 ");
    EXPECT_EQ(session_.Hit(0).record, firstText);

    ModuleDocument results(services_);
    ASSERT_TRUE(results.Open("\\SearchResults.pdb"));
    const auto heading = results.ReadRecord(1, 6);
    ASSERT_TRUE(heading.has_value());
    const std::string text(heading->begin(), heading->end());
    EXPECT_NE(text.find("Found " + std::to_string(outcome->hits) + " search results"),
              std::string::npos);
    // The heading links to the record of the first hit. The comma after the number keeps a longer
    // number with the same first digits from matching.
    EXPECT_NE(text.find("<xrco=" + std::to_string(firstText) + ","), std::string::npos);
}

TEST_F(SearchThreadTest, AWorkerSearchReportsMissingWordsAsEvents) {
    WordIndexOptions options;
    WriteBible({{1, 1, 1, "In the beginning."}}, options, "Small.pdb");
    session_.SetFindText("unicorn");
    BackgroundSearch search("\\Small.pdb", session_, services_);
    EXPECT_EQ(search.ResultsPath(), "");
    ASSERT_TRUE(search.Start());
    // No event loop is needed: Finish() waits for the worker, and the queued events are read
    // afterwards.
    const auto outcome = search.Finish(session_);
    ASSERT_TRUE(outcome.has_value());
    // Having an outcome and having found something are separate: the search ran to its end, so
    // there is an outcome, but its result is false.
    EXPECT_FALSE(outcome->result);
    std::vector<SearchEvent::Kind> kinds;
    for (const SearchEvent& event : search.TakeEvents()) {
        kinds.push_back(event.kind);
    }
    // The order matters: progress is closed before the message, and the finished event is last. No
    // range or progress event comes first, so a missing word ends the search before any text is
    // read.
    EXPECT_EQ(kinds, (std::vector<SearchEvent::Kind>{SearchEvent::Kind::kCloseProgress,
                                                     SearchEvent::Kind::kMessage,
                                                     SearchEvent::Kind::kFinished}));
    // Nothing reached the services from the worker.
    EXPECT_TRUE(services_.reporter.messages.empty());
    EXPECT_EQ(services_.search.progressDialogCloses, 0);

    // A module list: the modules that do not open are left out before the worker starts.
    services_.reporter.messages.clear();
    BackgroundSearch list("\\Small.pdb", session_, services_, {"\\Gone.pdb", "\\Small.pdb"});
    ASSERT_TRUE(list.Start());
    const auto listed = list.Finish(session_);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->hits, 0u);
    EXPECT_TRUE(services_.reporter.messages.empty());

    // When the module itself cannot be opened, no worker is started. Finish() may still be called
    // and gives no outcome instead of waiting.
    BackgroundSearch missing("\\Missing.pdb", session_, services_);
    EXPECT_FALSE(missing.Start());
    EXPECT_FALSE(missing.Finish(session_).has_value());
}

}  // namespace
}  // namespace kel
