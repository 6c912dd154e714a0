// The marks of the words last searched for.
#include "content/markup/search_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/search/search_session.h"
#include "store/highlight_marks.h"

namespace kel {
namespace {

// Marks searched words in short texts, through MarkSearchHits with a session and directly through
// MarkSearchWord. Ordinary texts are checked by the bold tags in the string and a null marks
// pointer, word-indexed ones by an unchanged string and pairs of highlight marks. This capacity is
// far above the length of the texts here, so a hit is left out for lack of room only where a test
// passes a smaller one.
constexpr std::size_t kRoomy = 16390;

SearchMarkDocument WordIndexed() {
    SearchMarkDocument document;
    document.wordIndexed = true;
    return document;
}

struct MarkCase {
    const char* name;
    std::string query;
    FindMode mode;
    std::string text;
    std::string expected;
};

// The query "living God" is marked word by word although the phrase stands in the text, because
// the blank inside it is itself a word bound. "God-fearing" gets a hit since the hyphen ends the
// word, while "Jesuses" gets none: a letter follows. The star in "a*b" is neither letter nor
// bound, so it is passed over and lands inside the bold tags.
TEST(SearchMarks, MarkWholeWordsOfTheQuery) {
    const std::vector<MarkCase> cases = {
        {"whole words only", "Jesus", FindMode::kIgnoreCase, "Jesus wept. Jesus' words; Jesuses",
         "<b>Jesus</b> wept. <b>Jesus</b>' words; Jesuses"},
        {"not inside a word", "sus", FindMode::kIgnoreCase, "Jesus sus", "Jesus <b>sus</b>"},
        {"case folded", "jesus", FindMode::kIgnoreCase, "JESUS said", "<b>JESUS</b> said"},
        {"exact case", "jesus", FindMode::kExact, "Jesus jesus", "Jesus <b>jesus</b>"},
        {"a word that ends the text", "wept", FindMode::kIgnoreCase, "Jesus wept",
         "Jesus <b>wept</b>"},
        {"not inside a note link's tag", "Jesus", FindMode::kIgnoreCase,
         "<xc=Jesus>Jesus</xc> and <xs=5>Jesus</xs>",
         "<xc=Jesus><b>Jesus</b></xc> and <xs=5><b>Jesus</b></xs>"},
        {"a query of several words, word by word", "living God", FindMode::kIgnoreCase,
         "the living God and God-fearing", "the <b>living</b> <b>God</b> and <b>God</b>-fearing"},
        {"characters between the letters pass", "ab", FindMode::kIgnoreCase, "a*b c",
         "<b>a*b</b> c"},
        {"no hit", "lamb", FindMode::kIgnoreCase, "the lambs", "the lambs"},
    };
    for (const MarkCase& c : cases) {
        SearchSession session;
        session.SetFindText(c.query);
        session.SetMode(c.mode);
        HighlightMarks hits;
        // Starts out non-null, so the null checked below must have been written by the call.
        const HighlightMarks* marks = &hits;
        std::string text = c.text;
        MarkSearchHits(text, {}, session, hits, 0, &marks, kRoomy);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(marks, nullptr) << c.name;
    }
}

TEST(SearchMarks, GreekTextsHaveQuotesAmongTheirLetters) {
    SearchWordRules rules;
    std::size_t index = 0;
    std::string text = "a\"b c";
    // With the default rules the quote bounds words, so nothing matches and the text stays
    // unchanged for the second call.
    EXPECT_EQ(MarkSearchWord(text, "a\"b", rules, index, nullptr, kRoomy), 0u);
    rules.greekLetters = true;
    EXPECT_EQ(MarkSearchWord(text, "a\"b", rules, index, nullptr, kRoomy), 1u);
    EXPECT_EQ(text, "<b>a\"b</b> c");
}

TEST(SearchMarks, WordIndexedTextsGetHighlightMarks) {
    SearchSession session;
    session.SetFindText("God");
    HighlightMarks hits;
    // MarkSearchHits has to clear this mark; if it stayed, the count below would not be 4.
    hits.Append(3, 1);  // marks of an earlier text
    const HighlightMarks* marks = nullptr;
    const std::string stored = "In the beginning (God) made; then God>";
    std::string text = stored;
    MarkSearchHits(text, WordIndexed(), session, hits, 7, &marks, kRoomy);
    EXPECT_EQ(text, stored);
    ASSERT_EQ(marks, &hits);
    std::uint16_t record = 0;
    // Preset to 1, so the 0 expected below proves that the offset was written.
    std::uint16_t offset = 1;
    EXPECT_EQ(hits.GetPosition().GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, 7);
    EXPECT_EQ(offset, 0);
    // The first hit's highlight starts behind the blank before "(God".
    ASSERT_EQ(hits.Count(), 4);
    EXPECT_EQ(hits.StartAt(0), 17);
    EXPECT_EQ(hits.ColorAt(0), kSearchHitCode);
    // Offset 21 is the closing parenthesis, one past the "d" of "God": an end mark stands on the
    // first character no longer bold.
    EXPECT_EQ(hits.StartAt(1), 21);
    EXPECT_EQ(hits.ColorAt(1), kSearchHitEndCode);
    // No parenthesis stands before the second "God", so its mark starts on the "G" itself, at 34,
    // and ends on the ">" at 37.
    EXPECT_EQ(hits.StartAt(2), 34);
    EXPECT_EQ(hits.StartAt(3), 37);
}

TEST(SearchMarks, WordIndexedQueriesUseTheirSplitWords) {
    SearchSession session;
    session.SetFindText("living God");
    // For a word-indexed document MarkSearchHits does not split the query itself, so the words to
    // mark must already be in the session, as a search leaves them.
    session.SplitCopy() = "LIVING GOD";
    session.SplitQueryWords(1);
    HighlightMarks hits;
    const HighlightMarks* marks = nullptr;
    std::string text = "the living God";
    MarkSearchHits(text, WordIndexed(), session, hits, 1, &marks, kRoomy);
    // The search's own words are kept: the marking copy goes to the split copy unsplit.
    EXPECT_EQ(session.SplitCopy(), "living God");
    ASSERT_EQ(hits.Count(), 4);
    EXPECT_EQ(hits.StartAt(0), 4);
    EXPECT_EQ(hits.StartAt(1), 10);
    EXPECT_EQ(hits.StartAt(2), 11);
    // 14 is the length of the text: a hit on the last word ends one past the last character.
    EXPECT_EQ(hits.StartAt(3), 14);
}

TEST(SearchMarks, HitsThatWouldNotFitStayUnmarked) {
    SearchWordRules rules;
    std::size_t index = 0;
    std::string text = "God and God";
    // Room for one pair of bold tags only.
    EXPECT_EQ(MarkSearchWord(text, "God", rules, index, nullptr, text.size() + 7), 1u);
    EXPECT_EQ(text, "<b>God</b> and God");
    std::string tight = "God";
    // "God" with its tags takes 10 characters, one more than the capacity of 9.
    EXPECT_EQ(MarkSearchWord(tight, "God", rules, index, nullptr, 9), 0u);
    EXPECT_EQ(tight, "God");
}

TEST(SearchMarks, AnEmptyQueryMarksNothing) {
    SearchSession session;
    session.SetFindText("");
    HighlightMarks hits;
    const HighlightMarks* marks = nullptr;
    std::string text = "a b";
    MarkSearchHits(text, {}, session, hits, 0, &marks, kRoomy);
    EXPECT_EQ(text, "a b");
}

}  // namespace
}  // namespace kel
