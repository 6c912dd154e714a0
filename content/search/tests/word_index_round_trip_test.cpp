// The whole sample Bible written by the module builder in compressions 5 and 8 reads back verse
// for verse as its source text.
#include <gtest/gtest.h>

#include "content/search/tests/word_index_fixture.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

// Both compressions are checked against the same source verses, loaded afresh for each test. The
// compression 5 tests let the engine read on from verse to verse through ReadOrSearchVerses; the
// compression 8 tests walk the units of the text records and decode them word by word. Each test
// picks builder options, opens the module and hands it to the matching check.
class WordIndexRoundTripTest : public WordIndexFixture {
protected:
    void SetUp() override {
        verses_ = SampleBible();
        // Skipping here keeps the test body from running, so the tests can rely on verses_ having
        // a first element.
        if (verses_.empty()) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
    }

    // Reads every verse in order with mode 0 and then mode 1, joining the pieces of a verse that
    // is read in several.
    void ExpectVersesReadBack(bool withNumbers) {
        std::vector<char> buffer(4000);
        // The position is set once, for the first verse. After the first read the mode stays at
        // kModeNext, so the engine has to find each later verse by itself, and verses_ must be in
        // the module's order.
        int mode = SearchEngine::kModeVerse;
        engine_->SetReference(verses_[0].book, verses_[0].chapter, verses_[0].verse);
        std::size_t mismatches = 0;
        for (const BibleVerse& verse : verses_) {
            std::string text;
            // The limit keeps the test from hanging if the end of a verse is never reported; the
            // joined text would then fail the comparison.
            for (int piece = 0; piece < 100; ++piece) {
                std::size_t length = 0;
                ASSERT_TRUE(
                    engine_->ReadOrSearchVerses(document_->FileName(), mode, buffer, length))
                    << int{verse.book} << ' ' << int{verse.chapter} << ':' << int{verse.verse};
                text.append(buffer.data(), length);
                mode = SearchEngine::kModeNext;
                if (engine_->VerseEnded()) {
                    break;
                }
            }
            std::string expected = verse.text;
            if (withNumbers) {
                VerseRef ref(verse.book, verse.chapter, verse.verse);
                expected =
                    "<b>" + std::string(ref.Format(VerseRef::kStyleCompact)) + "</b> " + expected;
            }
            // The engine's position is compared as well as the text, so the right words under a
            // wrong reference also count as a mismatch.
            const bool same = engine_->Book() == verse.book &&
                              engine_->Chapter() == verse.chapter &&
                              engine_->Verse() == verse.verse && text == expected;
            // Prints the first four mismatches but counts them all, so a broken layout does not
            // flood the output with a whole Bible.
            if (!same && ++mismatches < 5) {
                ADD_FAILURE() << int{verse.book} << ' ' << int{verse.chapter} << ':'
                              << int{verse.verse} << " read as " << engine_->Book() << ' '
                              << engine_->Chapter() << ':' << engine_->Verse() << "\n"
                              << text << "\n"
                              << expected;
            }
        }
        EXPECT_EQ(mismatches, 0u);
    }

    std::vector<BibleVerse> verses_;
};

TEST_F(WordIndexRoundTripTest, Compression5ReadsBackEveryVerse) {
    WordIndexOptions options;
    // Has to agree with the false passed below: without numbers in the module, the expected text
    // carries no bold reference.
    options.noVerseNumbers = true;
    OpenBible(verses_, options);
    ExpectVersesReadBack(false);
}

TEST_F(WordIndexRoundTripTest, Compression5InOtherLayoutsReadsBackEveryVerse) {
    // 256 mode, several dictionaries, no digraphs, another word-start offset, verse numbers.
    WordIndexOptions options;
    options.kind = 6;
    options.wordsPerDictionary = 4000;
    options.digraphCount = 0;
    options.wordStartOffset = 0x81;
    options.tableOffset = 7;
    options.recordSize = 30000;
    OpenBible(verses_, options);
    ExpectVersesReadBack(true);
    // Makes sure that 4000 words per dictionary really split the vocabulary into at least three,
    // as otherwise the change of dictionary would go untested.
    EXPECT_GT(engine_->DictionaryCount(), 2);
}

// Decodes every verse of a compression-8 Bible from its record units, and every record whole.
void ExpectIndexedVersesReadBack(ModuleDocument& document, SearchEngine& engine,
                                 const std::vector<BibleVerse>& verses) {
    const auto& header = document.HeaderValues();
    std::vector<char> verseBuffer(20000);
    std::vector<char> recordBuffer(16380);
    std::size_t next = 0;
    std::size_t mismatches = 0;
    // The text and the word count live outside the record loop because a verse may begin in one
    // record and go on in the next.
    TextOutput verseText(verseBuffer);
    std::size_t words = 0;
    // Compares the verse collected so far. next has already moved past it, hence next - 1, and
    // before the first verse there is nothing to compare. The decoded text ends in a blank that
    // the source does not have.
    const auto finish = [&] {
        if (next > 0) {
            const std::string expected = verses[next - 1].text + " ";
            if (verseText.Text() != expected && ++mismatches < 5) {
                ADD_FAILURE() << verses[next - 1].text << "\n" << verseText.Text();
            }
        }
    };
    for (std::uint16_t r = 0; r < header.textRecordCount; ++r) {
        const auto record = static_cast<std::uint16_t>(header.firstTextRecord + r);
        std::size_t length = 0;
        // Must come before LoadedRecordBytes(), which gives the units of the record loaded by this
        // call.
        ASSERT_TRUE(engine.DecodeRecordText(document.FileName(), SearchEngine::kPurposeRead,
                                            recordBuffer, length, header.firstDictionaryRecord,
                                            record, r, 0));
        std::string joined;
        const ByteSpan units = engine.LoadedRecordBytes();
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            const auto unit = static_cast<std::uint16_t>((units[i] << 8) | units[i + 1]);
            // Units are two bytes, high byte first. A high byte of 0 starts a verse, and its low
            // byte is the book: 00 28 02 05 is book 40, chapter 2, verse 5. The chapter and verse
            // take a further two bytes, skipped by the extra step of 2 below.
            if ((unit >> 8) == 0) {
                finish();
                joined += verseText.Text();
                ASSERT_LT(next, verses.size());
                EXPECT_EQ(unit, verses[next].book);
                EXPECT_EQ(units[i + 2], verses[next].chapter);
                EXPECT_EQ(units[i + 3], verses[next].verse);
                ++next;
                // Starts again at the front of the same buffer, so finish() has to have compared
                // the previous verse by now.
                verseText = TextOutput(verseBuffer);
                words = 0;
                i += 2;
                continue;
            }
            // The number passed is the word's place within its verse, from 0; it restarts at each
            // verse and not at each record.
            ASSERT_TRUE(engine.DecodeIndexedWord(unit, verseText, words++, false).has_value());
        }
        (void)joined;
    }
    // No further verse start follows the last verse, so without this call it would go uncompared.
    finish();
    EXPECT_EQ(next, verses.size());
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(WordIndexRoundTripTest, Compression8ReadsBackEveryVerseAndRecord) {
    WordIndexOptions options;
    options.compression = 8;
    OpenBible(verses_, options);
    ExpectIndexedVersesReadBack(*document_, *engine_, verses_);
}

TEST_F(WordIndexRoundTripTest, Compression8WithRangesAndGlueWordsReadsBackEveryVerse) {
    WordIndexOptions options;
    options.compression = 8;
    options.kind = 8;
    options.recordsPerRange = 40;
    options.wordsPerDictionary = 3000;
    OpenBible(verses_, options);
    ExpectIndexedVersesReadBack(*document_, *engine_, verses_);
    // Shows that the limit of 40 records really gave several ranges, so that reading across them
    // was tested.
    EXPECT_GT(engine_->Ranges().size(), 1u);
}

}  // namespace
}  // namespace kel
