// The user-interface thread reads and decorates verses and entry pages of its documents while a
// worker searches another module, each with its own services, documents and work buffers. Run
// under ThreadSanitizer too (the tests whose names hold "Thread"): a buffer that both threads
// wrote would be reported there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/markup/markup_decorator.h"
#include "content/search/background_search.h"
#include "content/search/tests/search_fixture.h"
#include "content/sources/entry_source.h"
#include "content/sources/tests/content_source_fixture.h"
#include "content/sources/verse_source.h"
#include "store/highlight_marks.h"
#include "store/module_header.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/cross_ref_builder.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

class ReadingThreadTest : public SearchRunFixture {
protected:
    ReadingThreadTest() { services_.hooks.decoration = &decorator_; }

    // A zlib Bible whose verses carry Strong's numbers, and the lexicon its name gives it.
    void WriteStrongsBible() {
        // Without a companion named in its header: the file name's rules give the lexicon.
        builder::BibleBuilder bible;
        bible.header.name = "";
        bible.header.mainFlags = main_flags::kStrongsKind1;
        for (std::uint8_t verse = 1; verse <= 30; ++verse) {
            bible.AddVerse(BibleVerse{43, 1, verse, "In the beginning<746> was the Word<3056>"});
        }
        std::string error;
        const auto pdb = bible.Build(error);
        ASSERT_TRUE(pdb && pdb->Write("\\WordStudyTest.pdb")) << error;
        builder::CrossRefFileBuilder lexicon;
        lexicon.documentId = builder::CrossRefFileBuilder::kNumberKeyed;
        const std::vector<builder::CrossRefEntry> entries = {{"3056", "logos, word"},
                                                             {"5485", "charis, grace"}};
        lexicon.records = {entries};
        // Companions are found in the module folders.
        root_.MakeFolder("My Documents/Bible");
        ASSERT_TRUE(lexicon.Write("\\My Documents\\Bible\\WordStudy_GrkLex.pdb"));
    }

    HighlightMarks searchHits_;
    MarkupDecorator decorator_{session_, searchHits_};
};

TEST_F(ReadingThreadTest, TheScreenReadsAndDecoratesWhileAWorkerSearches) {
    std::vector<BibleVerse> verses = SampleBible();
    if (verses.empty()) {
        GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
    }
    verses.resize(std::min<std::size_t>(verses.size(), 3000));
    WordIndexOptions options;
    options.compression = 8;
    WriteBible(verses, options, "Sample.pdb");
    WriteStrongsBible();

    ModuleDocument pane(services_);
    ASSERT_TRUE(pane.Open("\\WordStudyTest.pdb"));
    services_.panes.currentDocument = &pane;
    services_.panes.paneDocuments[0] = PaneDocumentFacts{"\\WordStudyTest.pdb", false, 0, 0};
    VerseSource text(services_.buffers, services_.panes, services_.userData);
    text.SetDocument(&pane);
    EntrySource entry(services_.buffers, services_.panes, services_.display, services_.userData,
                      services_.verseOwner);
    entry.SetDocument(&pane);
    entry.Request().target = LinkTarget(3);  // a Strong's number of the first lexicon
    entry.Request().target.SetText("G3056");

    SearchSession worker = session_;
    worker.SetFindText("the");
    worker.SetResultsInMainScreen(true);
    BackgroundSearch search("\\Sample.pdb", worker, services_.Document());
    ASSERT_TRUE(search.Start());
    for (int round = 0; round < 20; ++round) {
        LinkTarget at;
        at.SetVerse(43, 1, static_cast<std::uint16_t>(1 + round));
        ASSERT_TRUE(text.SeekTo(at, 0));
        EXPECT_NE(TextAfterCursor(text, 400).find("<xs=3056>"), std::string::npos);
        LinkTarget page;
        ASSERT_TRUE(entry.SeekTo(page, 0));
        EXPECT_EQ(TextFromCursor(entry), "3056  logos, word<br><br>");
        // The screen takes what the worker reported so far, as the progress dialog does.
        search.TakeEvents();
    }
    const auto outcome = search.Finish(session_);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_GT(outcome->hits, 0u);
    EXPECT_TRUE(services_.reporter.messages.empty());
}

}  // namespace
}  // namespace kel
