/*
 * Drives the cursor of a content source over scripted chunks and checks which character, position
 * and marks each step gives. A seek or step either finds its character in the page cache or calls
 * the scripted source, whose read log shows which of the two happened and what start offset was
 * asked for. The source reads relative to its own position, so that position, and the reset before
 * a reload, must be set before each read. The last tests call the fixed text source, the highlight
 * marks and the link kind predicates directly.
 */
#include "content/sources/content_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "content/sources/fixed_text_source.h"
#include "content/sources/tests/content_source_fixture.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

// A source whose chunks are a list of texts at record positions 0, 1, 2...; it records every
// read and can honour start offsets, be scrollable or not, and colour each chunk.
class ScriptedSource : public ContentSource {
public:
    struct Read {
        char kind;  // 'N' ReadNext, 'P' ReadPrevious
        std::uint16_t record;
        std::uint16_t start;
    };

    ScriptedSource(EngineBuffers& buffers, std::vector<std::string> chunks, bool scrollable,
                   bool honours)
        : ContentSource(buffers),
          chunks_(std::move(chunks)),
          scrollable_(scrollable),
          honours_(honours) {
        // Record i gets one mark with start i and colour i + 1, so a mark found later tells which
        // chunk it came from. No chunk has colour 0, because that is also the answer for a mark
        // that does not exist.
        marks_.resize(chunks_.size());
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            marks_[i].Append(static_cast<std::uint16_t>(i), static_cast<std::uint8_t>(i + 1));
        }
    }

    bool IsScrollable() const override { return scrollable_; }
    int Kind() const override { return scrollable_ ? kChunkStream : kSingleText; }
    bool HonoursStartOffset() const override { return honours_; }
    void ResetRead() override { reset_ = true; }

    int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                 LinkTarget* position, const HighlightMarks*& marks,
                 std::uint16_t& start) override {
        marks = nullptr;
        // Without a reset the read moves on by one record; after ResetRead it delivers the current
        // record itself, once. At position 1 a reset read gives record 1 and the read after it
        // record 2.
        int record = Current();
        if (!reset_) {
            ++record;
        }
        reset_ = false;
        // The start is logged as the caller asked for it, before the lines below may replace it,
        // so the tests can tell a request for 0 from an answer of 0.
        reads.push_back({'N', static_cast<std::uint16_t>(record), start});
        if (!honours_ || fromBeginning) {
            // start goes in as a request and comes back as the offset the text really begins at;
            // the caller labels its chunk with it.
            start = 0;
        }
        return Deliver(record, start, buffer, size, flags, position, marks);
    }

    int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                     LinkTarget* position, const HighlightMarks*& marks) override {
        marks = nullptr;
        const int record = Current() - 1;
        // Before record 0 the log holds 65535, the cast of -1, while Deliver still gets the signed
        // -1 and reports the end.
        reads.push_back({'P', static_cast<std::uint16_t>(record), 0});
        return Deliver(record, 0, buffer, size, flags, position, marks);
    }

    std::vector<Read> reads;
    // Honours start offsets, but this time delivers from the beginning (a fallback page).
    bool fromBeginning = false;

private:
    int Current() const {
        std::uint16_t record = 0;
        std::uint16_t offset = 0;
        return GetPosition().GetRecordPosition(record, offset) == 0 ? record : 0;
    }

    int Deliver(int record, std::uint16_t start, std::span<char> buffer, std::uint16_t& size,
                std::uint8_t& flags, LinkTarget* position, const HighlightMarks*& marks) {
        // Past either end the position stays where it was, so a later read in the other direction
        // still starts from the last record delivered.
        if (record < 0 || record >= static_cast<int>(chunks_.size())) {
            size = 0;
            return kReadEnd;
        }
        const std::string& text = chunks_[static_cast<std::size_t>(record)];
        // A start beyond the text is held at its end, because substr throws past it; the read then
        // delivers an empty chunk.
        const std::string_view rest =
            std::string_view(text).substr(std::min<std::size_t>(start, text.size()));
        // One byte is kept for the NUL, so a 10240-byte buffer takes 10239 characters. The buffer
        // must not be empty, or the subtraction wraps.
        const std::size_t length = std::min(rest.size(), buffer.size() - 1);
        std::memcpy(buffer.data(), rest.data(), length);
        buffer[length] = '\0';
        size = static_cast<std::uint16_t>(length);
        // Whole means that nothing follows the delivered text, not that it began at 0: 9000
        // characters read from 880 leave 8120, which fit and count as whole.
        flags = length < rest.size() ? kChunkCut : kChunkWhole;
        position_.SetRecordPosition(static_cast<std::uint16_t>(record), 0);
        position->Assign(position_);
        marks = &marks_[static_cast<std::size_t>(record)];
        return kReadDelivered;
    }

    std::vector<std::string> chunks_;
    std::vector<HighlightMarks> marks_;
    bool scrollable_;
    bool honours_;
    bool reset_ = false;
};

LinkTarget At(std::uint16_t record) {
    LinkTarget t;
    t.SetRecordPosition(record, 0);
    return t;
}

std::uint16_t RecordOf(const LinkTarget& t) {
    std::uint16_t record = 0xFFFF;
    std::uint16_t offset = 0;
    t.GetRecordPosition(record, offset);
    return record;
}

// The cursor's character, read through CharAtCursor without force.
struct Step {
    bool ok = false;
    char c = 0;
    std::uint16_t offset = 0;
    std::uint16_t record = 0xFFFF;
    const HighlightMarks* marks = nullptr;
};

// The three helpers share one caller position, so each step hands in the position the step before
// it left, as a reader walking through the text would. The services live in the fixture and so
// outlast the sources made in a test body, which use their buffers until they are destroyed.
class ContentSourceTest : public ::testing::Test {
protected:
    Step Next(ContentSource& source) {
        Step s;
        bool same = false;
        s.ok = source.NextChar(s.c, caller, s.offset, s.marks, same);
        s.record = RecordOf(caller);
        return s;
    }
    Step Previous(ContentSource& source) {
        Step s;
        bool same = false;
        s.ok = source.PreviousChar(s.c, caller, s.offset, s.marks, same);
        s.record = RecordOf(caller);
        return s;
    }
    Step Here(ContentSource& source) {
        Step s;
        bool same = false;
        // The last argument forces the position and marks to be handed out even when the caller
        // already stands in the segment; without it the marks could stay null.
        s.ok = source.CharAtCursor(s.c, caller, s.offset, s.marks, same, true);
        s.record = RecordOf(caller);
        return s;
    }

    FakeServices services;
    LinkTarget caller;
};

// The number of logged reads is the real check here. Offsets 2, 5 and 40 at record 0 are all
// served by the one chunk read first, and only the seek to record 1 adds a read.
TEST_F(ContentSourceTest, ASeekInsideACachedChunkReadsNothing) {
    ScriptedSource source(services.buffers, {"alpha", "beta"}, true, false);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 2));
    ASSERT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(Here(source).c, 'p');

    // Just past the last character still counts as inside the chunk.
    LinkTarget again = At(0);
    ASSERT_TRUE(source.SeekTo(again, 5));
    EXPECT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(source.Cache()->cursor, 5);

    // A scrollable source cached at that position but not at that offset starts its chunk.
    ASSERT_TRUE(source.SeekTo(again, 40));
    EXPECT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(source.Cache()->cursor, 0);

    // Another position is read afresh, with the cache emptied first.
    LinkTarget other = At(1);
    ASSERT_TRUE(source.SeekTo(other, 1));
    EXPECT_EQ(source.reads.size(), 2u);
    EXPECT_EQ(source.Cache()->Count(), 1);
    EXPECT_EQ(Here(source).c, 'e');
}

// For a seek to 6000 the read is asked to start at 6000 - 5120 = 880, so there is text to move
// back through. The chunk runs to the end of the text but does not count as complete, since it
// lacks the first 880 characters.
TEST_F(ContentSourceTest, AReloadLooksBack5120CharactersWhenTheKindHonoursTheStart) {
    const std::string longText(9000, 'x');
    ScriptedSource source(services.buffers, {longText}, false, true);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 6000));
    ASSERT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(source.reads[0].start, 880);
    EXPECT_EQ(source.Cache()->Segment(0).documentOffset, 880);
    EXPECT_FALSE(source.Cache()->Segment(0).complete);
    EXPECT_EQ(source.Cache()->cursor, 6000);

    // An offset of 300 is smaller than the look-back and is asked for as it stands. The cached
    // chunk then has nothing before its first character, so the step back to 299 needs a new read.
    ScriptedSource near(services.buffers, {"0123456789" + std::string(500, 'y')}, false, true);
    LinkTarget n = At(0);
    ASSERT_TRUE(near.SeekTo(n, 300));
    EXPECT_EQ(near.reads.back().start, 300);
    // Moving back before a first segment that starts at 300 reads the text from 0.
    Step s = Previous(near);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(near.reads.back().start, 0);
    EXPECT_EQ(s.offset, 299);
    EXPECT_EQ(near.Cache()->Segment(0).documentOffset, 0);
    // Moving back before 0 of a single text ends it.
    LinkTarget top = At(0);
    ASSERT_TRUE(near.SeekTo(top, 0));
    EXPECT_FALSE(Previous(near).ok);
}

TEST_F(ContentSourceTest, KindsThatDeliverFromTheBeginningAreAskedForOffsetZero) {
    // The chunk is labelled with the offset the kind really delivered, so the character at 6000
    // is the text's own.
    std::string text(7000, 'a');
    text[6000] = 'Z';
    ScriptedSource source(services.buffers, {text}, false, false);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 6000));
    // The log keeps the requested start, so this 0 shows that the caller itself asked for 0, not
    // that the source corrected a larger offset.
    EXPECT_EQ(source.reads.back().start, 0);
    EXPECT_EQ(source.Cache()->Segment(0).documentOffset, 0);
    EXPECT_TRUE(source.Cache()->Segment(0).complete);
    EXPECT_EQ(Here(source).c, 'Z');
}

// The source is asked for 880 but answers from 0. Had the chunk been labelled 880, the cursor at
// 6000 would look at character 6000 - 880 = 5120 of the chunk and find an 'a' instead of the 'Z'.
TEST_F(ContentSourceTest, AChunkIsLabelledWithTheOffsetTheKindDelivered) {
    std::string text(7000, 'a');
    text[6000] = 'Z';
    ScriptedSource source(services.buffers, {text}, false, true);
    source.fromBeginning = true;
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 6000));
    EXPECT_EQ(source.reads.back().start, 880);
    EXPECT_EQ(source.Cache()->Segment(0).documentOffset, 0);
    EXPECT_TRUE(source.Cache()->Segment(0).complete);
    EXPECT_EQ(Here(source).c, 'Z');
    // Whole from the beginning, so there is nothing after it to read.
    LinkTarget end = At(0);
    ASSERT_TRUE(source.SeekTo(end, 6999));
    const auto reads = source.reads.size();
    EXPECT_FALSE(Next(source).ok);
    EXPECT_EQ(source.reads.size(), reads);
}

TEST_F(ContentSourceTest, ACutChunkIsReadOnFromWhereItWasCut) {
    // 12000 characters do not fit the 10240-byte decode buffer: the first read is cut at 10239.
    std::string text;
    // The letters repeat every 26 characters, and neither 5119 nor 10239 is a multiple of 26, so a
    // chunk labelled with the wrong one of these offsets would show a wrong letter in the
    // comparisons below.
    for (int i = 0; i < 12000; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    ScriptedSource source(services.buffers, {text}, false, true);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 0));
    EXPECT_FALSE(source.Cache()->Segment(0).complete);
    EXPECT_EQ(source.Cache()->Segment(0).length, 10239);
    Step s;
    // The first chunk holds offsets 0 to 10238, so 10238 of these steps stay inside it and the
    // last one, to 10239, causes the second read. That read starts 5120 characters back, at 5119,
    // and its 6881 characters reach the end of the text.
    for (int i = 1; i <= 10239; ++i) {
        s = Next(source);
        ASSERT_TRUE(s.ok);
    }
    EXPECT_EQ(s.offset, 10239);
    EXPECT_EQ(s.c, text[10239]);
    EXPECT_EQ(source.reads.back().start, 10239 - 5120);
    // The text runs to its end and stops there.
    for (int i = 10240; i < 12000; ++i) {
        s = Next(source);
        ASSERT_TRUE(s.ok) << i;
        ASSERT_EQ(s.c, text[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(Next(source).ok);
}

// With one chunk read whole from 0, neither end may lead to another read. The seek back to 0 stays
// in the cached chunk, and the step before it fails without a call to ReadPrevious.
TEST_F(ContentSourceTest, ASingleTextEndsAtBothEnds) {
    ScriptedSource source(services.buffers, {"ab"}, false, false);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 1));
    EXPECT_EQ(Here(source).c, 'b');
    EXPECT_FALSE(Next(source).ok);
    const auto reads = source.reads.size();
    LinkTarget top = At(0);
    ASSERT_TRUE(source.SeekTo(top, 0));
    EXPECT_FALSE(Previous(source).ok);
    EXPECT_EQ(source.reads.size(), reads);
}

// The walk starts on the last character of "two", crosses into "three" and comes back. Colour 3
// belongs to record 2, which shows that the marks changed together with the text.
TEST_F(ContentSourceTest, MovingPastAChunkReadsTheNextOrThePreviousOne) {
    ScriptedSource source(services.buffers, {"one", "two", "three"}, true, false);
    LinkTarget at = At(1);
    ASSERT_TRUE(source.SeekTo(at, 2));
    Step s = Next(source);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.c, 't');
    EXPECT_EQ(s.record, 2);
    EXPECT_EQ(s.offset, 0);
    ASSERT_NE(s.marks, nullptr);
    EXPECT_EQ(s.marks->ColorAt(0), 3);
    // Back across the boundary into the cached chunk, without reading.
    const auto reads = source.reads.size();
    s = Previous(source);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.c, 'o');
    EXPECT_EQ(s.record, 1);
    EXPECT_EQ(s.offset, 2);
    EXPECT_EQ(source.reads.size(), reads);
    // Before the first cached chunk: the previous one, at its last character.
    LinkTarget start = At(1);
    ASSERT_TRUE(source.SeekTo(start, 0));
    s = Previous(source);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.c, 'e');
    EXPECT_EQ(s.record, 0);
    EXPECT_EQ(s.offset, 2);
    // The last read left the source at record 2, and ReadPrevious delivers the record below its
    // position. Getting record 0 therefore needs the position set back to the first cached chunk,
    // record 1, before the call.
    EXPECT_EQ(source.reads.back().kind, 'P');
    EXPECT_EQ(source.Cache()->Count(), 3);
    EXPECT_EQ(source.Cache()->Text(0), "one");
    // Nothing before the first chunk.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Previous(source).ok);
    }
    EXPECT_FALSE(Previous(source).ok);
}

// An empty chunk is delivered with size 0, which is not the end of the stream. A step must go on
// reading in its direction: from record 3 back over 2 and 1 to the 'b' of record 0, and forward
// over the same two to 'c'.
TEST_F(ContentSourceTest, EmptyChunksArePassedOver) {
    ScriptedSource source(services.buffers, {"ab", "", "", "cd"}, true, false);
    LinkTarget at = At(3);
    ASSERT_TRUE(source.SeekTo(at, 0));
    Step s = Previous(source);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.c, 'b');
    EXPECT_EQ(s.record, 0);
    LinkTarget first = At(0);
    ASSERT_TRUE(source.SeekTo(first, 1));
    s = Next(source);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.c, 'c');
    EXPECT_EQ(s.record, 3);
}

// Each chunk takes 3001 bytes with its NUL, so three use 9003 of the 10240 bytes and a fourth
// would need 12004. Reading on must drop A to take D, and going back must drop D to take A.
TEST_F(ContentSourceTest, AFullCacheDropsSegmentsAtTheFarEndAndTheMarksFollowTheirText) {
    // Four chunks of 3000 characters: the fourth does not fit beside three.
    std::vector<std::string> chunks;
    for (char c : std::string("ABCD")) {
        chunks.push_back(std::string(3000, c));
    }
    ScriptedSource source(services.buffers, chunks, true, false);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 2999));
    Step s;
    // From the last character of A, 9000 steps pass through B, C and D and end on the last
    // character of D.
    for (int i = 0; i < 3 * 3000; ++i) {
        s = Next(source);
        ASSERT_TRUE(s.ok);
    }
    EXPECT_EQ(s.c, 'D');
    const PageCache& cache = *source.Cache();
    ASSERT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Segment(0).bufferOffset, 0);
    EXPECT_EQ(cache.Text(0), chunks[1]);
    EXPECT_EQ(cache.Text(2), chunks[3]);
    EXPECT_EQ(cache.Fill(), 3 * 3001);
    // The cache now holds records 1 to 3 as segments 0 to 2. The buffer offsets 0, 3001 and 6002
    // show that the chunks were packed again after the drop, and colours 2 to 4 that each mark
    // moved with its own text.
    for (std::uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.Segment(i).bufferOffset, i * 3001);
        EXPECT_EQ(RecordOf(cache.Segment(i).position), i + 1);
        EXPECT_EQ(cache.Segment(i).marks.ColorAt(0), i + 2);
        EXPECT_EQ(cache.Segment(i).marks.StartAt(0), i + 1);
    }
    // The marks handed out are the cache's own copy, not the source's object. Such a pointer
    // refers to a segment slot, whose contents change when a chunk is added or dropped.
    EXPECT_EQ(Here(source).marks, &cache.Segment(2).marks);

    // Back to the start: prepending A drops D, the last segment.
    LinkTarget b = At(1);
    ASSERT_TRUE(source.SeekTo(b, 0));
    s = Previous(source);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.c, 'A');
    ASSERT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Text(0), chunks[0]);
    EXPECT_EQ(cache.Text(2), chunks[2]);
    for (std::uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.Segment(i).marks.ColorAt(0), i + 1);
    }
    EXPECT_EQ(s.marks, &cache.Segment(0).marks);
}

// A caller that holds a verse is told it is in the same place, and without force its verse and its
// null marks are left alone. With force the verse is replaced by the segment's record position and
// the marks are given, though same is still true.
TEST_F(ContentSourceTest, AVerseCallerIsAlwaysTheSameInsideASegment) {
    ScriptedSource source(services.buffers, {"abc"}, true, false);
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 0));
    LinkTarget verse;
    verse.SetVerse(43, 3, 16);
    char c = 0;
    std::uint16_t offset = 0;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    ASSERT_TRUE(source.CharAtCursor(c, verse, offset, marks, same, false));
    EXPECT_TRUE(same);
    EXPECT_EQ(verse.Kind(), kLinkVerse);
    EXPECT_EQ(marks, nullptr);
    ASSERT_TRUE(source.CharAtCursor(c, verse, offset, marks, same, true));
    EXPECT_TRUE(same);
    EXPECT_EQ(RecordOf(verse), 0);
    EXPECT_NE(marks, nullptr);

    // Any other position is told whether it was the segment's, and replaced when not.
    LinkTarget elsewhere = At(7);
    // The marks are set to null again so that the check after the call cannot pass on the pointer
    // left by the forced call.
    marks = nullptr;
    ASSERT_TRUE(source.CharAtCursor(c, elsewhere, offset, marks, same, false));
    EXPECT_FALSE(same);
    EXPECT_EQ(RecordOf(elsewhere), 0);
    EXPECT_NE(marks, nullptr);
    // The call before wrote record 0 into the caller's position, so this second call finds it
    // equal to the segment's.
    ASSERT_TRUE(source.CharAtCursor(c, elsewhere, offset, marks, same, false));
    EXPECT_TRUE(same);
}

TEST_F(ContentSourceTest, WithoutACacheNothingIsThere) {
    ScriptedSource source(services.buffers, {"abc"}, true, false);
    char c = 0;
    std::uint16_t offset = 0;
    const HighlightMarks* marks = nullptr;
    // It starts as true so that the check below proves the failed call cleared it.
    bool same = true;
    EXPECT_FALSE(source.CharAtCursor(c, caller, offset, marks, same, false));
    EXPECT_FALSE(same);
    EXPECT_FALSE(source.NextChar(c, caller, offset, marks, same));
    EXPECT_FALSE(source.PreviousChar(c, caller, offset, marks, same));
    // A cleared cache keeps its allocation and reads again at the next seek.
    LinkTarget at = At(0);
    ASSERT_TRUE(source.SeekTo(at, 0));
    // The cache object survives with no segments, so Cache() can still be used here, but the
    // cursor has no character until the next seek reads the chunk a second time.
    source.ClearPageCache();
    EXPECT_EQ(source.Cache()->Count(), 0);
    EXPECT_FALSE(source.CharAtCursor(c, caller, offset, marks, same, false));
    ASSERT_TRUE(source.SeekTo(at, 0));
    EXPECT_EQ(source.reads.size(), 2u);
}

TEST_F(ContentSourceTest, TheDecodeBufferIsMadeByTheFirstFetchAndFreedWithAnySource) {
    auto& decode = services.buffers.decode;
    EXPECT_TRUE(decode.empty());
    {
        // The inner block ends the source's life before the last check, since the decode buffer is
        // expected to be released when the source is destroyed.
        ScriptedSource source(services.buffers, {"abc"}, true, false);
        LinkTarget at = At(0);
        ASSERT_TRUE(source.SeekTo(at, 0));
        EXPECT_EQ(decode.size(), EngineBuffers::kDecodeBufferSize);
    }
    EXPECT_TRUE(decode.empty());
}

// The script has a second chunk, yet a fetch after or before the current text is refused for a
// single text, and the empty log shows that the source was not even asked. A fetch at the position
// does read, and returns the true start through the argument: 5 goes in, 0 comes out.
TEST_F(ContentSourceTest, AFetchOfASingleTextHasNothingBeforeOrAfterIt) {
    ScriptedSource source(services.buffers, {"abc", "def"}, false, false);
    LinkTarget at = At(0);
    const HighlightMarks* marks = nullptr;
    std::uint16_t size = 0;
    bool complete = false;
    std::uint16_t start = 0;
    EXPECT_FALSE(
        source.FetchText(at, marks, ContentSource::FetchMode::kAfter, size, complete, start));
    EXPECT_FALSE(
        source.FetchText(at, marks, ContentSource::FetchMode::kBefore, size, complete, start));
    EXPECT_TRUE(source.reads.empty());
    start = 5;
    ASSERT_TRUE(source.FetchText(at, marks, ContentSource::FetchMode::kAt, size, complete, start));
    EXPECT_EQ(start, 0);  // a kind that delivers from the beginning says so
    EXPECT_EQ(source.FetchedText(size), "abc");
    EXPECT_TRUE(complete);
    ASSERT_NE(marks, nullptr);
}

TEST(FixedTextSourceTest, DeliversItsTextAgainAndNothingBefore) {
    FakeServices services;
    FixedTextSource source(services.buffers);
    // The source keeps only a view of this string, so it needs a name and a life as long as the
    // source's reads; a temporary would leave the view dangling.
    const std::string hint = " tap a word... ";
    source.SetText(hint);
    EXPECT_EQ(source.Kind(), ContentSource::kSingleText);
    EXPECT_FALSE(source.IsScrollable());

    // The buffer is filled with 'x', so reading it back as a C string gives the hint alone only if
    // the read wrote a NUL behind it.
    std::vector<char> buffer(64, 'x');
    std::uint16_t size = 0;
    std::uint16_t start = 0;
    std::uint8_t flags = 0;
    const HighlightMarks stale;
    // The pointer starts on a real object, so the null seen after the read was put there by the
    // read itself.
    const HighlightMarks* marks = &stale;
    LinkTarget position;
    position.SetVerse(1, 2, 3);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(source.ReadNext(buffer, size, flags, &position, marks, start),
                  ContentSource::kReadDelivered);
        EXPECT_EQ(std::string(buffer.data()), hint);
        EXPECT_EQ(size, hint.size());
        EXPECT_EQ(flags, ContentSource::kChunkWhole);
        EXPECT_EQ(marks, nullptr);
    }
    // The position's value is cleared, its kind kept.
    std::uint16_t b = 9, c = 9, v = 9;
    ASSERT_EQ(position.GetVerse(b, c, v), 0);
    EXPECT_EQ(b + c + v, 0);

    EXPECT_EQ(source.ReadPrevious(buffer, size, flags, &position, marks), ContentSource::kReadEnd);
    EXPECT_EQ(size, 0);

    // Never more than the buffer holds.
    std::vector<char> small(5, 'x');
    // Five bytes hold four characters and the NUL, so the 15-character hint comes back as " tap"
    // and is marked as cut.
    ASSERT_EQ(source.ReadNext(small, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    EXPECT_EQ(std::string(small.data()), " tap");
    EXPECT_EQ(size, 4);
    EXPECT_EQ(flags, ContentSource::kChunkCut);

    // Bad requests.
    EXPECT_EQ(source.ReadNext(buffer, size, flags, nullptr, marks, start),
              ContentSource::kReadRefused);
    // The read before left size 4 and the cut flag, so both zeros come from the refused call.
    EXPECT_EQ(size, 0);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(source.ReadNext(std::span<char>(), size, flags, &position, marks, start),
              ContentSource::kReadRefused);

    // A text longer than the decode buffer holds is delivered up to what it holds.
    const std::string longText(12000, 'y');
    FixedTextSource longSource(services.buffers);
    longSource.SetText(longText);
    EXPECT_EQ(longSource.Text().size(), FixedTextSource::kMaxText);

    // Through the page cache, the text runs from its first character to its last.
    LinkTarget at;
    ASSERT_TRUE(source.SeekTo(at, 0));
    // The walk runs until no next character is found, so equality also shows that the text, which
    // every read delivers again from its start, is not repeated after its end.
    EXPECT_EQ(TextFromCursor(source), hint);
}

TEST(HighlightMarksTest, GrowsByDoublingAndAnswersZeroPastTheCount) {
    HighlightMarks marks;
    EXPECT_EQ(marks.Capacity(), 0u);
    EXPECT_EQ(marks.StartAt(0), 0);
    EXPECT_EQ(marks.ColorAt(3), 0);
    // Setting colour 20 on empty marks raises the count to 21 and the capacity to 32, the first
    // power of two that holds them. The marks skipped on the way read as 0.
    marks.SetColor(20, 5);
    EXPECT_EQ(marks.Capacity(), 32u);
    EXPECT_EQ(marks.Count(), 21);
    EXPECT_EQ(marks.ColorAt(20), 5);
    EXPECT_EQ(marks.ColorAt(19), 0);
    EXPECT_EQ(marks.ColorAt(21), 0);

    LinkTarget p;
    p.SetRecordPosition(4, 5);
    marks.SetPosition(p);
    // The copy must carry the count, the colours and the position.
    HighlightMarks copy(marks);
    EXPECT_EQ(copy.Count(), 21);
    EXPECT_EQ(copy.ColorAt(20), 5);
    EXPECT_TRUE(copy.GetPosition().IsEqual(p));

    // Clear keeps the arrays; what stood past the count does not come back.
    marks.Clear();
    EXPECT_TRUE(marks.IsEmpty());
    EXPECT_EQ(marks.Capacity(), 32u);
    std::uint16_t b = 9, c = 9, v = 9;
    ASSERT_EQ(marks.GetPosition().GetVerse(b, c, v), 0);
    EXPECT_EQ(b + c + v, 0);
    marks.SetStart(1, 7);
    EXPECT_EQ(marks.ColorAt(0), 0);
    EXPECT_EQ(marks.ColorAt(1), 0);
    marks.FreeArrays();
    EXPECT_EQ(marks.Capacity(), 0u);
    EXPECT_EQ(marks.Count(), 0);
    // The count is 16 bits.
    EXPECT_FALSE(marks.Reserve(HighlightMarks::kMaxMarks));
}

TEST(ContentSourceKindsTest, LookupAndRecordPositionKinds) {
    // The range starts at -1, the kind of an empty target, which must belong to neither group. The
    // kinds are written out by hand, so a change to either predicate for a kind in this range
    // fails here, and the failure message prints which kind it was.
    for (int kind = -1; kind <= 31; ++kind) {
        const bool lookup = kind == 0 || kind == 3 || kind == 4 || kind == 8 || kind == 9 ||
                            kind == 10 || kind == 18 || kind == 19 || kind == 21;
        EXPECT_EQ(IsLookupLinkKind(kind), lookup) << kind;
        EXPECT_EQ(IsRecordPositionKind(kind), kind == 13) << kind;
    }
}

}  // namespace
}  // namespace kel
