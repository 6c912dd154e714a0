/*
 * Reads small e-books, built record by record and written to a temporary device folder, through
 * the content source under test. The fixture writes and opens a module and attaches it to the
 * source; a test then sets a position, resets reading and pulls chunks until the source reports
 * something other than a delivery. With section rows reading stops at the borders of a section,
 * without them at the ends of the text. The remaining tests cover cut chunks, the page cache,
 * scroll indexes handed to the navigator, and words looked up in a location index.
 */
#include "content/sources/ebook_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/sources/tests/content_source_fixture.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/module_index_builder.h"

namespace kel {
namespace {

// An e-book of six text records "r0" to "r5"; with sections, records 0 to 2 and 3 to 5 of them
// are two sections (values 100 and 200).
class EBookSourceTest : public ::testing::Test {
protected:
    void Build(bool sections) {
        builder::IndexedModuleBuilder module;
        module.header.documentId = 51;
        for (int i = 0; i < 6; ++i) {
            module.textRecords.push_back(builder::DeflateRecord(Concat({"r", std::to_string(i)})));
        }
        // Section rows hold record numbers of the whole file, so the layout is asked where the
        // text begins before they are filled in. The check after opening confirms that adding the
        // rows has not moved the text.
        first = module.LaidOutHeader().firstTextRecord;
        if (sections) {
            module.header.sectionRows = {{first, 100},
                                         {static_cast<std::uint16_t>(first + 3), 200}};
        }
        ASSERT_TRUE(module.Write("\\Book.pdb"));
        ASSERT_TRUE(document.Open("\\Book.pdb"));
        ASSERT_EQ(document.FirstTextRecord(), first);
        source.SetDocument(&document);
    }

    // Turns a text record counted from zero into a position at the start of that record in the
    // file.
    LinkTarget At(int textRecord) const {
        LinkTarget t;
        t.SetRecordPosition(static_cast<std::uint16_t>(first + textRecord), 0);
        return t;
    }

    // The records read one after another in a direction from a position, as text.
    std::string Walk(int textRecord, bool forward) {
        std::vector<char> buffer(100);
        std::uint16_t size = 0;
        std::uint8_t flags = 0;
        const HighlightMarks* marks = nullptr;
        std::uint16_t start = 0;
        LinkTarget position;
        // The position is set before the reset, so that reading starts afresh from it. The record
        // at the position is itself the first one delivered, in both directions.
        source.SetPosition(At(textRecord));
        source.ResetRead();
        std::string seen;
        while ((forward ? source.ReadNext(buffer, size, flags, &position, marks, start)
                        : source.ReadPrevious(buffer, size, flags, &position, marks)) ==
               ContentSource::kReadDelivered) {
            seen += std::string(buffer.data(), size) + " ";
            // Ends the loop if a source never stops delivering; the six records come to only 18
            // characters with their blanks.
            if (seen.size() > 100) {
                break;
            }
        }
        return seen;
    }

    // The order matters: document and source are built on the services, and members are destroyed
    // in reverse, so both are gone before the services are.
    platform::TempDeviceRoot root;
    FakeServices services;
    ModuleDocument document{services};
    EBookSource source{services.buffers};
    std::uint16_t first = 0;
};

TEST_F(EBookSourceTest, ReadsRecordByRecordWithinTheSections) {
    Build(true);
    EXPECT_EQ(source.Kind(), ContentSource::kChunkStream);
    // Forwards to the last record of a section, backwards to its first record.
    EXPECT_EQ(Walk(0, true), "r0 r1 r2 ");
    // With sections the extent is the value of the section read from, not a length of text.
    EXPECT_EQ(source.ScrollExtent(), 100u);
    EXPECT_EQ(Walk(3, true), "r3 r4 r5 ");
    EXPECT_EQ(source.ScrollExtent(), 200u);
    EXPECT_EQ(Walk(5, false), "r5 r4 r3 ");
    EXPECT_EQ(Walk(2, false), "r2 r1 r0 ");
}

TEST_F(EBookSourceTest, WithoutSectionsReadsToTheEndsOfTheText) {
    Build(false);
    EXPECT_EQ(Walk(2, true), "r2 r3 r4 r5 ");
    EXPECT_EQ(source.ScrollExtent(), 2u);  // the length of the last text read
    EXPECT_EQ(Walk(3, false), "r3 r2 r1 r0 ");
    // A position before the text records reads the first one.
    std::vector<char> buffer(100);
    std::uint16_t size = 0;
    std::uint8_t flags = 0;
    const HighlightMarks* marks = nullptr;
    std::uint16_t start = 0;
    LinkTarget position;
    LinkTarget early;
    // Record 1 lies in front of the text. The record is moved up to the first text record while
    // the offset 7 is handed back as given, although the chunk starts at the beginning of the
    // record.
    early.SetRecordPosition(1, 7);
    source.SetPosition(early);
    source.ResetRead();
    ASSERT_EQ(source.ReadNext(buffer, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    EXPECT_EQ(std::string(buffer.data()), "r0");
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // Zero is the success result of this call, not an empty position.
    ASSERT_EQ(position.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, first);
    EXPECT_EQ(offset, 7);
    EXPECT_EQ(flags, ContentSource::kChunkWhole);
}

TEST_F(EBookSourceTest, AChunkLongerThanTheBufferIsCut) {
    Build(false);
    // Two bytes hold one character and the terminator, so "r0" arrives as "r" with size 1 and the
    // cut flag.
    std::vector<char> buffer(2);
    std::uint16_t size = 0;
    std::uint8_t flags = 0;
    const HighlightMarks* marks = nullptr;
    std::uint16_t start = 0;
    LinkTarget position;
    source.SetPosition(At(0));
    source.ResetRead();
    ASSERT_EQ(source.ReadNext(buffer, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    EXPECT_EQ(std::string(buffer.data()), "r");
    EXPECT_EQ(size, 1);
    EXPECT_EQ(flags, ContentSource::kChunkCut);
    // A missing position pointer is refused, which callers can tell from the end of the text. A
    // source without a document reports the end instead, in both directions.
    EXPECT_EQ(source.ReadNext(buffer, size, flags, nullptr, marks, start),
              ContentSource::kReadRefused);
    EBookSource none(services.buffers);
    EXPECT_EQ(none.ReadNext(buffer, size, flags, &position, marks, start), ContentSource::kReadEnd);
    EXPECT_EQ(none.ReadPrevious(buffer, size, flags, &position, marks), ContentSource::kReadEnd);
}

TEST_F(EBookSourceTest, ThePageCacheStreamsThroughTheRecords) {
    Build(false);
    LinkTarget at = At(4);
    // Offset 1 puts the cursor on the '4' of "r4". The text after the cursor leaves that character
    // out and runs on into the next record; from offset 0 the text before it gathers records 0 to
    // 3.
    ASSERT_TRUE(source.SeekTo(at, 1));
    EXPECT_EQ(TextAfterCursor(source), "r5");
    ASSERT_TRUE(source.SeekTo(at, 0));
    EXPECT_EQ(TextBeforeCursor(source), "r0r1r2r3");
}

TEST_F(EBookSourceTest, AScrollIndexMovesTheDocument) {
    Build(false);
    LinkTarget index;
    // A scroll index counts text records from zero. Setting it makes the source ask the navigator
    // to show record first + 2.
    index.SetScrollIndex(2);
    source.SetPosition(index);
    ASSERT_EQ(services.navigator.recordShows.size(), 1u);
    EXPECT_EQ(services.navigator.recordShows[0].record, first + 2);
    // A source that was never given a position still answers with one of the record kind.
    EXPECT_TRUE(IsRecordPositionKind(EBookSource(services.buffers).GetPosition().Kind()));
}

TEST_F(EBookSourceTest, ALinksWordNamesItsRecordAndOffset) {
    builder::IndexedModuleBuilder module;
    module.header.documentId = 51;
    module.header.secondFlags = 1u << 4;  // a location index
    // The record and offset of a word are returned as the index has them. They need not exist in
    // this module, which has a single text record.
    module.locationIndex = builder::BuildLocationIndex({{"grace", 43, 10}, {"date_0102", 44, 7}});
    module.textRecords = {builder::DeflateRecord("text")};
    ASSERT_TRUE(module.Write("\\Keyed.pdb"));
    ASSERT_TRUE(document.Open("\\Keyed.pdb"));
    source.SetDocument(&document);
    LinkTarget word;
    word.SetDictionaryWord("grace");
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_TRUE(source.LookupLinkTarget(word, record, offset));
    EXPECT_EQ(record, 43);
    EXPECT_EQ(offset, 10);
    // Replaces the word only; the target stays a dictionary word from the call above.
    word.SetText("date_0102");
    ASSERT_TRUE(source.LookupLinkTarget(word, record, offset));
    EXPECT_EQ(record, 44);
    EXPECT_EQ(offset, 7);
    word.SetText("mercy");
    // An unknown word and a source without a document both fail the lookup.
    EXPECT_FALSE(source.LookupLinkTarget(word, record, offset));
    EXPECT_FALSE(EBookSource(services.buffers).LookupLinkTarget(word, record, offset));
}

}  // namespace
}  // namespace kel
