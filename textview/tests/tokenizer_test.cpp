/*
 * Runs short pieces of mark-up through the tokenizer and compares the calls that reach its sink
 * with an expected list. Chunks go into the fixture's source, the helper Run binds the buffer and
 * the recording sink and starts the pass, and the sink writes each call down as a string such as
 * "open b (1) @0": the tag, the length of its name and its offset in the chunk. A test reads
 * either the whole list or PageTokens(), which leaves out the begin, prefix and end entries.
 * Further tests call SplitTag directly, and tests of failing passes or marks drive the tokenizer
 * without the helper.
 */
#include "textview/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textview/tests/layout_fixture.h"

namespace kel {
namespace {

using Tokens = std::vector<std::string>;

class TokenizerTest : public LayoutTest {
protected:
    // Runs the tokenizer over the chunks (or the mark-up as one record) and gives its result.
    bool Run(std::string_view markup = {}, std::string_view prefix = {}) {
        // With no mark-up nothing is added, so a test can put in several chunks of its own and
        // then call Run().
        if (!markup.empty()) {
            source.Add(RecordPosition(5), std::string(markup));
        }
        // The buffer is handed over anew at each call, so a test that resizes it first gets the
        // smaller size.
        tokenizer.Reset(buffer, &sink);
        return tokenizer.Run(&source, source.FirstPosition(), 0, 0, prefix, 0, marks);
    }

    std::vector<char> buffer = std::vector<char>(Tokenizer::kBufferSize);
    Tokenizer tokenizer;
    RecordingSink sink;
    HighlightMarks marks;
};

TEST_F(TokenizerTest, TagsAndTextAfterTheDefaultFontTag) {
    UseModule(0);  // a script without a font tag of its own
    EXPECT_TRUE(Run("<b>x</b>"));
    // The default font tag opens before prefix mode goes on, and the empty prefix still gives both
    // mode calls.
    EXPECT_EQ(sink.tokens, (Tokens{"begin", "open fr (2) @0", "prefix 1", "prefix 0",
                                   "open b (1) @0", "text x @3", "close b @4", "end"}));
}

TEST_F(TokenizerTest, AClosingTagBeforeAnythingElseIsDropped) {
    UseModule(1);
    EXPECT_TRUE(Run("</b>x"));
    // The dropped "</b>" still counts in the offsets, so x stands at 4.
    EXPECT_EQ(sink.PageTokens(), (Tokens{"text x @4"}));
    EXPECT_EQ(sink.tokens[1], "open fr (2) @0");
}

TEST_F(TokenizerTest, TheScriptChoosesTheDefaultFontTag) {
    UseModule(4);
    Run("x");
    EXPECT_EQ(sink.tokens[1], "open fh (2) @0");
}

TEST_F(TokenizerTest, WithoutAModuleNoFontTagAndNoPrefixIsOpened) {
    using namespace std::string_view_literals;
    // Each entry ends with a zero and an empty entry ends the list; the sv suffix keeps the zeros
    // inside the literal, where a plain C string would end at the first.
    Run("x", "fr\0b\0\0"sv);
    EXPECT_EQ(sink.tokens, (Tokens{"begin", "prefix 1", "prefix 0", "text x @0", "end"}));
}

TEST_F(TokenizerTest, ThePrefixReopensAllButItsFirstEntry) {
    using namespace std::string_view_literals;
    UseModule(0);
    // The entry fr is passed over because the pass has already opened the default font tag;
    // opening it here too would nest it twice.
    Run("x", "fr\0fc=00FF00\0h\0\0"sv);
    EXPECT_EQ(sink.tokens, (Tokens{"begin", "open fr (2) @0", "prefix 1", "open fc=00FF00 (2) @0",
                                   "open h (1) @0", "prefix 0", "text x @0", "end"}));
}

TEST_F(TokenizerTest, SplitTag) {
    struct Case {
        const char* text;
        const char* name;
        const char* argument;
        int length;
    };
    // A blank ends the name only when "=" follows: "ab cd=1" gives ab, but "ab cd" stays whole
    // with length 5. The first "=" splits, so "xs=a=b" keeps "a=b" as its argument.
    for (const Case& c : {Case{"fc=FF0000", "fc", "FF0000", 2}, Case{"ab cd=1", "ab", "1", 2},
                          Case{"ab cd", "ab cd", "", 5}, Case{"xs=a=b", "xs", "a=b", 2},
                          Case{"=x", "", "x", 0}}) {
        std::array<char, Tokenizer::kNameSize> name{};
        std::array<char, Tokenizer::kArgumentSize> argument{};
        const Tokenizer::SplitText split = Tokenizer::SplitTag(c.text, name, argument);
        EXPECT_EQ(split.name, c.name) << c.text;
        EXPECT_EQ(split.argument, c.argument) << c.text;
        EXPECT_EQ(split.nameLength, c.length) << c.text;
    }
    // A long name is cut to 31 characters; without "=" its length stays the whole text's.
    const std::string longName(40, 'n');
    std::array<char, Tokenizer::kNameSize> name{};
    std::array<char, Tokenizer::kArgumentSize> argument{};
    Tokenizer::SplitText split = Tokenizer::SplitTag(longName, name, argument);
    EXPECT_EQ(split.name, std::string(31, 'n'));
    EXPECT_EQ(split.nameLength, 40);
    split = Tokenizer::SplitTag("xs=" + std::string(70, 'a'), name, argument);
    EXPECT_EQ(split.argument, std::string(63, 'a'));
}

TEST_F(TokenizerTest, ATagOfMoreThan96CharactersIsCut) {
    const std::string tag(100, 'q');
    // With "<" at 0, the tag takes offsets 1 to 96 and 97 is dropped, so the text starts at 98
    // with the three q's left.
    Run("<" + tag + ">z");
    // The first 96 go over as a tag, the 97th is dropped, the rest up to ">" is text.
    EXPECT_EQ(sink.PageTokens(), (Tokens{"open " + std::string(31, 'q') + " (96) @0",
                                         "text qqq>z @98"}));
}

TEST_F(TokenizerTest, ANewTextPositionStartsANewRun) {
    source.Add(VersePosition(43, 1, 1), "In the be");
    source.Add(VersePosition(43, 1, 2), "ginning<i>");
    Run();
    // Offsets start again at 0 in the second chunk, and "ginning" has seven letters, hence the tag
    // at 7. Only text runs leave a position, so two are expected for three tokens.
    EXPECT_EQ(sink.PageTokens(), (Tokens{"text In the be @0", "text ginning @0", "open i (1) @7"}));
    ASSERT_EQ(sink.positions.size(), 2u);
    EXPECT_TRUE(sink.positions[0].IsEqual(VersePosition(43, 1, 1)));
    EXPECT_TRUE(sink.positions[1].IsEqual(VersePosition(43, 1, 2)));
}

TEST_F(TokenizerTest, GreaterThanOutsideATagIsText) {
    Run("a>b</>c<");
    // An empty closing tag goes over; an unfinished tag at the end is dropped.
    EXPECT_EQ(sink.PageTokens(), (Tokens{"text a>b @0", "close  @3", "text c @6"}));
}

TEST_F(TokenizerTest, ARunLongerThanTheBufferGoesOverInPieces) {
    // Eight bytes carry seven characters a piece, so 16 letters go over as 7, 7 and 2.
    buffer.resize(8);
    Run("abcdefghijklmnop<b>");
    EXPECT_EQ(sink.PageTokens(),
              (Tokens{"text abcdefg @0", "text hijklmn @7", "text op @14", "open b (1) @16"}));
}

TEST_F(TokenizerTest, ASinkThatStopsEndsThePass) {
    // Calls count from 0, and the refused one is still recorded; End follows all the same.
    sink.stopAt = 4;  // begin, prefix 1, prefix 0, text, open b
    EXPECT_FALSE(Run("x<b>y<i>z"));
    EXPECT_EQ(sink.tokens.back(), "end");
    EXPECT_EQ(sink.PageTokens(), (Tokens{"text x @0", "open b (1) @1"}));
}

TEST_F(TokenizerTest, ASinkThatRefusesTheLastRunHasNotReachedTheEnd) {
    sink.stopAt = 5;  // the run "y", the text's last
    EXPECT_FALSE(Run("x<b>y"));
    EXPECT_EQ(sink.PageTokens(), (Tokens{"text x @0", "open b (1) @1", "text y @4"}));
}

TEST_F(TokenizerTest, APlaceTheSourceCannotReadEndsThePassWithoutEnd) {
    // The helper would start at the source's first position; this pass needs one that the source
    // lacks.
    tokenizer.Reset(buffer, &sink);
    EXPECT_FALSE(tokenizer.Run(&source, RecordPosition(9), 0, 0, {}, 0, marks));
    EXPECT_EQ(sink.tokens, (Tokens{"begin", "prefix 1", "prefix 0"}));
    EXPECT_FALSE(tokenizer.Run(nullptr, RecordPosition(9), 0, 0, {}, 0, marks));
    sink.tokens.clear();
    sink.stopAt = 0;  // refuses to begin
    source.Add(RecordPosition(5), "x");
    EXPECT_FALSE(tokenizer.Run(&source, RecordPosition(5), 0, 0, {}, 0, marks));
    EXPECT_EQ(sink.tokens, (Tokens{"begin"}));
}

TEST_F(TokenizerTest, TheMarksOfEachRunGoWithIt) {
    HighlightMarks first;
    first.Append(0, 3);
    source.Add(VersePosition(1, 1, 1), "a", first);
    source.Add(VersePosition(1, 1, 2), "b");
    // Keeps just the number of marks handed over with a run.
    class MarksSink final : public MarkupSink {
    public:
        bool Begin(ContentSource&) override { return true; }
        bool OpenTag(std::string_view, std::string_view, std::int16_t, const LinkTarget&,
                     std::uint16_t, std::uint16_t, std::int16_t&) override {
            return true;
        }
        bool Text(std::string_view, const LinkTarget&, std::uint16_t, const HighlightMarks& m,
                  std::uint16_t&) override {
            counts.push_back(m.Count());
            return true;
        }
        bool CloseTag(std::string_view, const LinkTarget&, std::uint16_t, std::uint16_t) override {
            return true;
        }
        void End() override {}
        void SetPrefixMode(bool) override {}
        std::vector<int> counts;
    } marksSink;
    tokenizer.Reset(buffer, &marksSink);
    tokenizer.Run(&source, VersePosition(1, 1, 1), 0, 0, {}, 0, marks);
    // The second chunk has no marks; a count of 1 there would mean the first chunk's marks had
    // leaked into it.
    EXPECT_EQ(marksSink.counts, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace kel
