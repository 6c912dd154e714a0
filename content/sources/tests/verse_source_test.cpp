#include "content/sources/verse_source.h"

#include <gtest/gtest.h>

#include <string>

#include "content/sources/tests/content_source_fixture.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/bible_builder.h"

namespace kel {
namespace {

using builder::BibleBuilder;
using builder::BibleVerse;

// A decoration that marks each verse it is given, as the decorators would, and records it.
class BracketingDecoration : public RecordingDecoration {
public:
    std::size_t Decorate(ModuleDocument& document, std::span<char> text, std::uint16_t record,
                         const HighlightMarks** marks) override {
        // The base class records the text before the brackets go on, so the recorded strings have
        // none.
        RecordingDecoration::Decorate(document, text, record, marks);
        std::string wrapped = "[" + std::string(text.data()) + "]";
        // One byte stays free for the NUL. Text that fills the span loses its closing bracket
        // instead of running past the end.
        wrapped.resize(std::min(wrapped.size(), text.size() - 1));
        std::copy(wrapped.begin(), wrapped.end(), text.begin());
        text[wrapped.size()] = '\0';
        return wrapped.size();
    }
};

class VerseSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.hooks.decoration = &decoration;
        BibleBuilder bible;
        bible.header.name = "Small";
        // Three verses in one chapter, then a new chapter and a new book, so that reading on has
        // to cross both kinds of boundary.
        for (const auto& [b, c, v] :
             {std::array<std::uint8_t, 3>{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {2, 1, 1}}) {
            bible.AddVerse(BibleVerse{
                b, c, v,
                "v" + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(v)});
        }
        std::string error;
        const auto pdb = bible.Build(error);
        ASSERT_TRUE(pdb) << error;
        ASSERT_TRUE(pdb->Write("\\Small.pdb"));
        ASSERT_TRUE(document.Open("\\Small.pdb"));
        // The source is given a pointer to the document, which must therefore be open and stay
        // alive while the source reads.
        source.SetDocument(&document);
    }

    static LinkTarget Verse(std::uint16_t b, std::uint16_t c, std::uint16_t v) {
        LinkTarget t;
        t.SetVerse(b, c, v);
        return t;
    }

    // The order of these members matters: the root exists before files are written and goes last,
    // and the services and the document outlive the source that is built on them.
    platform::TempDeviceRoot root;
    FakeServices services;
    BracketingDecoration decoration;
    ModuleDocument document{services};
    VerseSource source{services.buffers, services.panes, services.userData};
};

TEST_F(VerseSourceTest, ReadsDecoratedVersesForwardsAndBackwards) {
    EXPECT_EQ(source.Kind(), ContentSource::kChunkStream);
    EXPECT_TRUE(source.IsScrollable());
    LinkTarget at = Verse(1, 1, 2);
    ASSERT_TRUE(source.SeekTo(at, 0));
    // Each verse comes as its tag, its text, two blanks and the brackets, 18 characters here.
    // Reading runs on over the chapter and book boundaries and stops after the last verse.
    EXPECT_EQ(TextFromCursor(source, 400),
              "[<v1.1.2>v1.1.2  ][<v1.1.3>v1.1.3  ][<v1.2.1>v1.2.1  ]"
              "[<v2.1.1>v2.1.1  ]");
    // Every verse went through the decoration once.
    ASSERT_EQ(decoration.decorated.size(), 4u);
    EXPECT_EQ(decoration.decorated[0].second, "<v1.1.2>v1.1.2  ");
    EXPECT_EQ(decoration.decorated[0].first, 0);

    // Backwards from the start of Genesis 2:1.
    LinkTarget second = Verse(1, 2, 1);
    ASSERT_TRUE(source.SeekTo(second, 0));
    std::string seen;
    char c = 0;
    std::uint16_t offset = 0;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    LinkTarget caller;
    std::vector<std::string> verses;
    while (source.PreviousChar(c, caller, offset, marks, same)) {
        // Characters arrive last to first, so putting each in front restores the reading order.
        seen.insert(seen.begin(), c);
        // The flag is false on the first character taken from another verse than the caller's, so
        // each verse is listed once, in the order it was reached.
        if (!same) {
            std::uint16_t b = 0, ch = 0, v = 0;
            caller.GetVerse(b, ch, v);
            verses.push_back(std::to_string(b) + "." + std::to_string(ch) + "." +
                             std::to_string(v));
        }
    }
    EXPECT_EQ(seen, "[<v1.1.1>v1.1.1  ][<v1.1.2>v1.1.2  ][<v1.1.3>v1.1.3  ]");
    EXPECT_EQ(verses, (std::vector<std::string>{"1.1.3", "1.1.2", "1.1.1"}));
    // ReadPrevious brings the balance down to at most 0 and then subtracts one for each verse
    // delivered, so a negative value shows that the last reads went backwards.
    EXPECT_LT(source.ReadBalance(), 0);
}

TEST_F(VerseSourceTest, AVerseLongerThanOneReadGoesOnWithoutRepeatingItself) {
    // A verse of some 14000 characters comes in two reads; the second continues where the
    // first stopped instead of reading the verse again.
    BibleBuilder bible;
    bible.header.name = "Long";
    std::string words;
    // Numbered words make every part of the text different, and none of them contains the closing
    // "end", so a second find of it would mean repeated text.
    for (int i = 0; words.size() < 14000; ++i) {
        words += "w" + std::to_string(i) + " ";
    }
    words += "end";
    bible.AddVerse(BibleVerse{1, 1, 1, words});
    bible.AddVerse(BibleVerse{1, 1, 2, "next"});
    std::string error;
    const auto pdb = bible.Build(error);
    ASSERT_TRUE(pdb) << error;
    ASSERT_TRUE(pdb->Write("\\Long.pdb"));
    ModuleDocument longDocument(services);
    ASSERT_TRUE(longDocument.Open("\\Long.pdb"));
    source.SetDocument(&longDocument);
    LinkTarget at = Verse(1, 1, 1);
    ASSERT_TRUE(source.SeekTo(at, 0));
    // The first read stopped inside the verse, which is the case this test needs.
    EXPECT_FALSE(source.Cache()->Segment(0).complete);
    const std::string seen = TextFromCursor(source, 40000);
    EXPECT_EQ(seen.find("<v1.1.1>"), 1u);
    // The first tag sits at index 1, after the bracket. Searching from 2 skips it, so a hit would
    // mean the verse was started again.
    EXPECT_EQ(seen.find("<v1.1.1>", 2), std::string::npos);
    const std::size_t end = seen.find("end");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(seen.find("end", end + 1), std::string::npos);
    EXPECT_NE(seen.find("[<v1.1.2>next  ]", end), std::string::npos);
    EXPECT_GT(seen.size(), words.size());
    // The second verse adds 16 characters, and the tag, blanks and brackets of the first fit in
    // what remains of the 40. A verse read again from its start would go far beyond that.
    EXPECT_LT(seen.size(), words.size() + 40);
}

TEST_F(VerseSourceTest, EachVerseCarriesTheHighlightsOfItsPane) {
    HighlightMarks yellow;
    // The first argument is where the mark starts and the second its colour, as the checks on
    // StartAt and ColorAt below confirm.
    yellow.Append(2, 3);
    yellow.Append(5, 0);
    services.userData.verseMarks[{1, 1, 3}] = &yellow;
    // Panes count from 0, so three visible panes make pane 2 the last one that may read.
    services.panes.visiblePanes = 3;
    source.SetPaneIndex(2);
    LinkTarget at = Verse(1, 1, 3);
    ASSERT_TRUE(source.SeekTo(at, 4));
    char c = 0;
    std::uint16_t offset = 0;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    LinkTarget caller = Verse(1, 1, 3);
    ASSERT_TRUE(source.CharAtCursor(c, caller, offset, marks, same, true));
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->Count(), 2);
    EXPECT_EQ(marks->StartAt(0), 2);
    EXPECT_EQ(marks->ColorAt(0), 3);
    ASSERT_FALSE(services.userData.verseMarksRequests.empty());
    EXPECT_EQ(services.userData.verseMarksRequests[0].pane, 2);
    EXPECT_EQ(services.userData.verseMarksRequests[0].verse, 3);
    // The next verse has none.
    ASSERT_TRUE(source.SeekTo(at, 17));
    ASSERT_TRUE(source.NextChar(c, caller, offset, marks, same));
    EXPECT_FALSE(same);
    // A verse without highlights gives an empty set of marks here, not a null pointer.
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->IsEmpty());
}

TEST_F(VerseSourceTest, APaneThatIsNotVisibleOrADocumentNotThereReadsNothing) {
    // With two visible panes only 0 and 1 can read, so pane 2 is just past the limit.
    services.panes.visiblePanes = 2;
    source.SetPaneIndex(2);
    LinkTarget at = Verse(1, 1, 1);
    EXPECT_FALSE(source.SeekTo(at, 0));
    source.SetPaneIndex(1);
    EXPECT_TRUE(source.SeekTo(at, 0));

    VerseSource empty(services.buffers, services.panes, services.userData);
    EXPECT_FALSE(empty.SeekTo(at, 0));
    // Bad requests.
    std::vector<char> buffer(100);
    // Values other than 0 show that a refused read still clears the size and the flags.
    std::uint16_t size = 9;
    std::uint8_t flags = 9;
    const HighlightMarks* marks = nullptr;
    std::uint16_t start = 0;
    // The position is null here, and the buffer is empty in the ReadPrevious call below; either is
    // enough for a refusal.
    EXPECT_EQ(source.ReadNext(buffer, size, flags, nullptr, marks, start),
              ContentSource::kReadRefused);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(source.ReadPrevious({}, size, flags, &at, marks), ContentSource::kReadRefused);
}

TEST_F(VerseSourceTest, AResetReadStartsAtThePositionLastSet) {
    std::vector<char> buffer(200);
    std::uint16_t size = 0;
    std::uint8_t flags = 0;
    const HighlightMarks* marks = nullptr;
    std::uint16_t start = 0;
    LinkTarget position;
    source.SetPosition(Verse(1, 1, 3));
    EXPECT_EQ(source.StartReference().verse, 3);
    // Without the reset, a balance of 0 would make ReadNext ask for the verse following 1:1:3.
    source.ResetRead();
    ASSERT_EQ(source.ReadNext(buffer, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    EXPECT_EQ(std::string(buffer.data()), "[<v1.1.3>v1.1.3  ]");
    EXPECT_EQ(size, 18);
    EXPECT_EQ(flags, ContentSource::kChunkWhole);
    EXPECT_TRUE(position.IsEqual(Verse(1, 1, 3)));
    // The reset is used up and the balance is 1, so this read moves on to the next verse, in
    // chapter 2.
    ASSERT_EQ(source.ReadNext(buffer, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    EXPECT_TRUE(position.IsEqual(Verse(1, 2, 1)));
    EXPECT_EQ(source.ReadBalance(), 2);
    source.ResetRead();
    EXPECT_EQ(source.ReadBalance(), 0);
    // The reads had moved the current reference to 1:2:1; the reset brings it back to the start
    // reference.
    EXPECT_EQ(source.CurrentReference().verse, 3);
    ASSERT_EQ(source.ReadNext(buffer, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    EXPECT_TRUE(position.IsEqual(Verse(1, 1, 3)));
}

}  // namespace
}  // namespace kel
