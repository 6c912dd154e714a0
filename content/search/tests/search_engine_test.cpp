// The word-index engine: codes, words, dictionary headers and records, verse and record reading.
#include "content/search/search_engine.h"

#include <gtest/gtest.h>

#include "content/search/tests/word_index_fixture.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

// Builds small dictionaries and modules, loads them into the word-index engine and pins which text
// each code yields, which records are refused and where verse reads land. Most tests fill a
// ScannedDictionary, pass its bytes to OpenDictionary and call Load; decoding has meaning once
// Load has succeeded. The verse tests open a whole Bible instead and move the reference held
// inside the engine, so there each read can depend on the one before it. Loaded dictionaries,
// engine state and recorded messages live in the fixture and last for the whole test.
std::vector<std::string> NumberedWords(std::size_t count) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back(Concat({"w", std::to_string(1000 + i)}));
    }
    return words;
}

class SearchEngineTest : public WordIndexFixture {};

// ---- Codes --------------------------------------------------------------------------------------

TEST_F(SearchEngineTest, NumbersWordsOutsideAndInside256Mode) {
    struct Case {
        std::uint8_t kind;
        std::uint16_t code;
        std::string word;  // empty: no word has this code
    };
    // In kind 3, codes 1 to 127 are words 0 to 126 and the next word is at 32769 (0x8001). From
    // there 33023 (0x80FF) is word 127 + 254 = 381; 33024 (0x8100) is skipped, so 33025 is word
    // 382. Kind 5 starts at 258: 511 is word 253, 512 is skipped and 513 is word 254. Kind 4
    // counts from 1 like kind 3, and kind 6 from 258 like kind 5.
    const Case cases[] = {
        {3, 1, "w1000 "},     {3, 127, "w1126 "}, {3, 128, ""},       {3, 32769, "w1127 "},
        {3, 33023, "w1381 "}, {3, 33024, ""},  // low byte 0
        {3, 33025, "w1382 "}, {5, 257, ""},       {5, 258, "w1000 "}, {5, 511, "w1253 "},
        {5, 512, ""},         {5, 513, "w1254 "}, {4, 2, "w1001 "},   {6, 259, "w1001 "},
    };
    for (const Case& c : cases) {
        ScannedDictionary dictionary;
        dictionary.kind = c.kind;
        // The table reaches word 382 (w1382), so 400 words leave no case without a word merely
        // because the list ran out. An empty result therefore comes from the code itself.
        dictionary.words = NumberedWords(400);
        OpenDictionary(dictionary.Build());
        ASSERT_TRUE(Load());
        EXPECT_EQ(Decode({c.code}), c.word) << "kind " << int{c.kind} << " code " << c.code;
    }
}

TEST_F(SearchEngineTest, NoCodeHasALowByteOfZero) {
    ScannedDictionary dictionary;
    dictionary.kind = 5;
    OpenDictionary(dictionary.Build());
    ASSERT_TRUE(Load());
    // The loop ends once NextCode has carried the count to 0xFFFF or beyond, so it relies on each
    // result being larger than the last. From 511, for example, the next code must not be 512,
    // whose low byte is 0.
    for (std::uint32_t count = 257; count < 0xFFFF;) {
        count = engine_->NextCode(count);
        EXPECT_NE(count & 0xFF, 0u);
    }
}

// ---- Words --------------------------------------------------------------------------------------

TEST_F(SearchEngineTest, GluesPunctuationTagsAndExpandsDigraphs) {
    ScannedDictionary dictionary;
    // Inside a word, byte 1 stands for the first pair and byte 2 for the second. The literal for
    // "the" is split after \x01 because a hex escape takes in every hex digit that follows, and an
    // unsplit "e" would become part of the escape.
    dictionary.digraphs = {{'t', 'h'}, {'e', 'r'}};
    // Codes 1 to 9; "\x01" "e" is "the", "wat\x02" is "water".
    dictionary.words = {"word",
                        " ,",
                        " , ",
                        "<i>",
                        "</i>",
                        "\x01"
                        "e",
                        "wat\x02",
                        " .",
                        " "};
    OpenDictionary(dictionary.Build());
    ASSERT_TRUE(Load());
    struct Case {
        std::vector<std::uint16_t> codes;
        bool punctuationStop;
        bool dropTags;
        std::string text;
    };
    // A plain word is written with a blank after it, and a glued one first takes that blank back.
    // {1, 3, 6} goes "word ", "word, ", "word, the "; with {1, 2} the text ends at the comma,
    // since " ," has no blank of its own at its end. Tags are glued too but leave a blank behind
    // them. With punctuationStop the comma ends the text before the blank is taken back, so "word
    // " stays and neither the tag nor the full stop follows.
    const Case cases[] = {
        {{1, 2}, false, false, "word,"},
        {{1, 3, 6}, false, false, "word, the "},
        {{6, 7, 8}, false, false, "the water."},
        {{1, 9}, false, false, "word"},     // a lone blank takes back the blank before it
        {{2, 1}, false, false, " ,word "},  // the first word is never glued
        {{1, 4, 6, 5, 1}, false, false, "word<i> the</i> word "},
        {{4, 6}, false, false, "<i> the "},
        {{1, 2, 4, 8}, true, false, "word "},
        {{1, 4, 6, 5, 1}, false, true, "word the word "},
        {{1, 99, 6}, false, false, "word the "},  // an unknown code writes nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.codes, c.punctuationStop, c.dropTags), c.text);
    }
}

TEST_F(SearchEngineTest, AWordThatDoesNotFitIsNotWritten) {
    ScannedDictionary dictionary;
    dictionary.words = {"longword", " ,"};
    OpenDictionary(dictionary.Build());
    ASSERT_TRUE(Load());
    // The output is given 10 of the 12 bytes. The bytes behind it keep their 'x', so a write past
    // the end would show in buffer[10].
    std::vector<char> buffer(12, 'x');
    TextOutput out(std::span<char>(buffer).first(10));  // 9 characters and the NUL
    // The result is the net growth of the text: 8 letters and a blank make 9. The glued comma
    // further down takes one character back and writes one, which gives 0 and lets it fit into a
    // text that was already full.
    EXPECT_EQ(engine_->DecodeWord(1, out, 0, false, false), 9);
    // A word that does not fit gives no value and leaves the text as it was, without a partial
    // word. The check that follows relies on this.
    EXPECT_EQ(engine_->DecodeWord(1, out, 1, false, false), std::nullopt);
    EXPECT_EQ(out.Text(), "longword ");
    EXPECT_EQ(engine_->DecodeWord(2, out, 1, false, false), 0);  // glued: takes back the blank
    EXPECT_EQ(out.Text(), "longword,");
    EXPECT_EQ(buffer[9], '\0');
    EXPECT_EQ(buffer[10], 'x');
}

TEST_F(SearchEngineTest, FindsWordsInFurtherDictionaries) {
    ScannedDictionary dictionary;
    dictionary.count = 3;
    dictionary.words = {"one", "two"};
    // The list begins with an empty record, so dictionary 2 is its second entry and dictionary 3
    // its third. Each further dictionary brings its own first code: 40000 and 40001 are "three"
    // and "four", and 50000 starts the next one.
    OpenDictionary(
        dictionary.Build(),
        {{}, FurtherDictionary(40000, {"three", "four"}), FurtherDictionary(50000, {"five"})});
    ASSERT_TRUE(Load());
    EXPECT_EQ(engine_->DictionaryCount(), 3);
    EXPECT_EQ(Decode({1, 2, 40000, 40001, 50000}), "one two three four five ");
}

// ---- Dictionary headers -------------------------------------------------------------------------

TEST_F(SearchEngineTest, RefusesMalformedDictionaryHeaders) {
    // Each case builds its dictionary afresh and then alters it, so no change carries over into
    // the next case.
    const auto mutate = [](auto change) {
        ScannedDictionary dictionary;
        dictionary.words = {"word"};
        std::vector<std::uint8_t> bytes = dictionary.Build();
        change(bytes);
        return bytes;
    };
    struct Case {
        std::string what;
        std::vector<std::uint8_t> record;
    };
    // The offsets are written as sums that follow the header's layout: 6 + 10 is byte 16, the
    // number of digraphs, and 6 + 11 is byte 17, their width. The width case also sets the number
    // to 1, so that there is a digraph for the width to apply to.
    std::vector<Case> cases = {
        {"byte 1 not 0", mutate([](auto& b) { b[1] = 1; })},
        {"no dictionaries", mutate([](auto& b) { b[5] = 0; })},
        {"six dictionaries", mutate([](auto& b) { b[5] = 6; })},
        {"no 'o'", mutate([](auto& b) { b[6 + 10 + 2 + 2] = 'x'; })},
        {"digraphs past the table", mutate([](auto& b) { b[6 + 10] = 26; })},
        {"digraph width not 2", mutate([](auto& b) {
             b[6 + 10] = 1;
             b[6 + 11] = 3;
         })},
        {"chapter index past the record", mutate([](auto& b) { b[4] = 200; })},
        {"substitutions past the record", mutate([](auto& b) { b[6 + 8] = 120; })},
        {"cut in the header", mutate([](auto& b) { b.resize(12); })},
        {"shorter than 5 bytes", {3, 0, 0, 0}},
        {"word-indexed kind in compression 5", mutate([](auto& b) { b[0] = 9; })},
    };
    for (const Case& c : cases) {
        OpenDictionary(c.record);
        EXPECT_FALSE(Load()) << c.what;
        EXPECT_EQ(engine_->GetState(), SearchEngine::State::kDictionariesNotLoadable) << c.what;
    }
    // Malformed records are refused without a message to the user, unlike the unknown kinds in the
    // next test.
    EXPECT_TRUE(services_.reporter.messages.empty());
}

TEST_F(SearchEngineTest, AsksForAnUpgradeForUnknownKindsAtMostTwice) {
    ScannedDictionary dictionary;
    dictionary.kind = 7;
    OpenDictionary(dictionary.Build());
    EXPECT_FALSE(Load());
    dictionary.kind = 11;
    std::vector<std::uint8_t> newer = dictionary.Build();
    // The header goes straight to the parser of the engine at hand, without opening another
    // module. Together with the failed Load this makes three refusals but two messages: kind 7
    // asks for a newer database, the first kind 11 asks for a newer application, and the repeat
    // adds nothing.
    EXPECT_FALSE(engine_->ParseDictionaryHeader(newer).has_value());
    EXPECT_FALSE(engine_->ParseDictionaryHeader(newer).has_value());
    ASSERT_EQ(services_.reporter.messages.size(), 2u);
    EXPECT_EQ(services_.reporter.messages[0].text,
              "To read this book you must first upgrade this database. Please go to "
              "https://downloads.test/modules to download the latest edition of this book.");
    EXPECT_EQ(services_.reporter.messages[1].text,
              "To read this book you must first upgrade your Kelvorander application. Please go "
              "to https://downloads.test/modules to download and install our latest reader.");
}

TEST_F(SearchEngineTest, RefusesFurtherDictionariesWithoutTheirMark) {
    ScannedDictionary dictionary;
    dictionary.count = 3;
    dictionary.words = {"one"};
    // Dictionary 2 is well formed and dictionary 3 carries "xx" in place of its mark, so loading
    // gets as far as the third one and the box can name it.
    OpenDictionary(
        dictionary.Build(),
        {{}, FurtherDictionary(40000, {"two"}), FurtherDictionary(50000, {"x"}, 0x80, "xx")});
    EXPECT_FALSE(Load());
    ASSERT_EQ(services_.reporter.boxes.size(), 1u);
    EXPECT_EQ(services_.reporter.boxes[0].text, "invalid header on dictionary3");

    // Now the wrong mark is in dictionary 2. The boxes are not cleared in between, so the count of
    // 1 below is still the box from the first half.
    OpenDictionary(dictionary.Build(), {{}, FurtherDictionary(40000, {"two"}, 0x80, "xx")});
    EXPECT_FALSE(Load());
    EXPECT_EQ(services_.reporter.boxes.size(), 1u);  // dictionary 2 fails without a message
}

TEST_F(SearchEngineTest, ADictionaryWithoutCodesDoesNotCount) {
    ScannedDictionary dictionary;
    dictionary.count = 3;
    dictionary.words = {"one"};
    // A first code of 0xFFFF leaves the second dictionary without codes. It is passed over rather
    // than ending the load: the count drops from the 3 in the header to 2, and code 40000 is still
    // found in the dictionary after it.
    OpenDictionary(dictionary.Build(),
                   {{}, FurtherDictionary(0xFFFF, {"never"}), FurtherDictionary(40000, {"two"})});
    ASSERT_TRUE(Load());
    EXPECT_EQ(engine_->DictionaryCount(), 2);
    EXPECT_EQ(Decode({1, 40000}), "one two ");
}

TEST_F(SearchEngineTest, RefusesDictionaryRecordsLargerThanAReadSlot) {
    ScannedDictionary dictionary;
    dictionary.words = {"one"};
    std::vector<std::uint8_t> record = dictionary.Build();
    // The filler goes behind a dictionary that is well formed by itself, which leaves the size,
    // one byte over the limit, as the reason for the refusal.
    record.resize(SearchEngine::kMaxRecordSize + 1, 'a');
    OpenDictionary(record);
    EXPECT_FALSE(Load());
    EXPECT_EQ(engine_->GetState(), SearchEngine::State::kDictionariesNotLoadable);
}

TEST_F(SearchEngineTest, MeasuresWordOffsetsForTheDocument) {
    // The document is handed the fixture's engines through this hook, so it is set before the
    // document is asked to make one.
    services_.hooks.searchEngines = &engines_;
    WordIndexOptions options;
    options.compression = 8;
    std::string error;
    const auto records =
        builder::BuildWordIndexedEBook("Once upon a time, there was.", options, error);
    ASSERT_TRUE(records.has_value()) << error;
    OpenRecords(builder::WordIndexedModule(builder::WordIndexedHeader(*records, options, nullptr),
                                           "Copyright", *records));
    ASSERT_NE(document_->MakeSearchEngine(), nullptr);
    EXPECT_EQ(document_->MakeSearchEngine(), document_->SearchEngine());
    const std::uint16_t first = records->firstTextRecord;
    // The first three words with their blanks give 4 + 1 + 4 + 1 + 1 + 1 = 12. The fourth adds
    // just its 4 letters, giving 16 and not 17, because the comma after "time" is glued and takes
    // the blank back.
    EXPECT_EQ(document_->TextOffsetInRecord(first, 3), std::string("Once upon a ").size());
    EXPECT_EQ(document_->TextOffsetInRecord(first, 4), std::string("Once upon a time").size());
}

// ---- Verse reading ------------------------------------------------------------------------------

class VerseReadingTest : public WordIndexFixture {
protected:
    void SetUp() override {
        WordIndexOptions options;
        options.noVerseNumbers = true;
        options.recordSize = 10;  // a chapter a record
        OpenBible({{1, 1, 1, "One one."},
                   {1, 1, 2, "One two."},
                   {1, 2, 1, "Two one."},
                   {1, 2, 2, "Two two, and more."},
                   {2, 1, 1, "Exodus one."}},
                  options);
    }
    // The text and reference a read gives ("" and "-" when it fails).
    std::string Read(int mode, std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                     std::size_t capacity = 200) {
        // Both references are set to the same verse, so a Read starts from a known place whatever
        // was read before. Again leaves them alone and goes on from where the last read left the
        // engine.
        engine_->SetReference(book, chapter, verse);
        engine_->SetSecondReference(book, chapter, verse);
        return Again(mode, capacity);
    }
    std::string Again(int mode, std::size_t capacity = 200) {
        std::vector<char> buffer(capacity);
        std::size_t length = 0;
        if (!engine_->ReadOrSearchVerses(document_->FileName(), mode, buffer, length)) {
            return "-";
        }
        // The reference comes from the engine after the read, so it tells where the read landed
        // and not what was asked for: asking for 1 1:9 yields "1 2:1".
        return std::to_string(engine_->Book()) + " " + std::to_string(engine_->Chapter()) + ":" +
               std::to_string(engine_->Verse()) + " " + std::string(buffer.data(), length);
    }
};

TEST_F(VerseReadingTest, ReadsVersesByMode) {
    EXPECT_EQ(Read(SearchEngine::kModeVerse, 1, 2, 2), "1 2:2 Two two, and more.");
    EXPECT_EQ(engine_->ChapterIndex().size(), 3u);
    EXPECT_EQ(Again(SearchEngine::kModeNext), "2 1:1 Exodus one.");        // into the next record
    EXPECT_EQ(Read(SearchEngine::kModeVerse, 1, 1, 9), "1 2:1 Two one.");  // past the chapter
    EXPECT_EQ(Read(SearchEngine::kModePrevious, 1, 2, 1), "1 1:2 One two.");  // record before
    EXPECT_TRUE(engine_->SteppedBackIntoPreviousChapter());
    EXPECT_EQ(Read(SearchEngine::kModePrevious, 1, 2, 2), "1 2:1 Two one.");
    EXPECT_EQ(Read(SearchEngine::kModeAfterCurrent, 1, 1, 1), "1 1:2 One two.");
    EXPECT_EQ(Read(SearchEngine::kModeLastInRecord, 1, 1, 1), "1 2:2 Two two, and more.");
    // Nothing comes before the first verse, so stepping back fails and leaves the engine in the
    // out-of-range state.
    EXPECT_EQ(Read(SearchEngine::kModePrevious, 1, 1, 1), "-");
    EXPECT_EQ(engine_->GetState(), SearchEngine::State::kOutOfRange);
    EXPECT_EQ(Read(SearchEngine::kModeVerse, 3, 1, 1), "-");
}

// A read that reached the end of the text does not stop a later one at a record's end.
TEST_F(VerseReadingTest, ReadingToTheEndAgainReadsEveryVerseAgain) {
    const auto readThrough = [&] {
        std::vector<std::string> verses{Read(SearchEngine::kModeVerse, 1, 1, 1)};
        // The bound of 10 steps ends the test even if a read kept succeeding. With five verses the
        // failing read comes well before that, and its "-" is kept as the last entry.
        for (int i = 0; i < 10 && verses.back() != "-"; ++i) {
            verses.push_back(Again(SearchEngine::kModeNext));
        }
        return verses;
    };
    const std::vector<std::string> expected = {"1 1:1 One one.", "1 1:2 One two.",
                                               "1 2:1 Two one.", "1 2:2 Two two, and more.",
                                               "2 1:1 Exodus one.", "-"};
    EXPECT_EQ(readThrough(), expected);
    EXPECT_EQ(readThrough(), expected);
}

TEST_F(VerseReadingTest, AVerseReadInPiecesJoinsBackExactly) {
    // Each piece stops before a word that is not glued to the one before it.
    EXPECT_EQ(Read(SearchEngine::kModeVerse, 1, 2, 2, 9), "1 2:2 Two ");
    // "Two two " would fill the 8 characters that fit beside the NUL, but the glued comma would
    // make it 9. The piece therefore stops before the second word so that the word and its comma
    // stay together, and the next read goes on inside the same verse, with the reference still at
    // 2:2.
    EXPECT_FALSE(engine_->VerseEnded());
    EXPECT_EQ(Again(SearchEngine::kModeNext, 9), "1 2:2 two, ");
    EXPECT_EQ(Again(SearchEngine::kModeNext, 9), "1 2:2 and ");
    EXPECT_EQ(Again(SearchEngine::kModeNext, 9), "1 2:2 more.");
    EXPECT_TRUE(engine_->VerseEnded());
}

}  // namespace
}  // namespace kel
