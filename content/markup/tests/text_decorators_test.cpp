// The decorators of stored text, each over a table of stored texts and their mark-up.
#include "content/markup/text_decorators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/text_helpers.h"

namespace kel {
namespace {

using Decorator = std::string (*)(std::string_view, const DecorationSettings&, std::size_t);

// Runs the text decorators over one shared table of stored texts and their expected mark-up. The
// decorators have the same signature, so a row names its function by pointer along with its
// settings, and three tests walk the table: one compares the results, one cuts them at each
// capacity up to their full length, and one decorates the result again. A new row therefore has to
// hold in all three. The remaining tests cover limits that need computed lengths and the check for
// study notes. This capacity leaves room for the whole result of each text used here.
constexpr std::size_t kRoomy = 16390;

// The name is printed when a check fails, as the loops over the rows have no other way to tell
// which one it was.
struct Case {
    const char* name;
    Decorator decorate;
    DecorationSettings settings;
    std::string stored;
    std::string expected;
};

// The default switches, and each with one switch turned.
constexpr DecorationSettings kShown{};
// Designated initialisers change the one switch named; the others keep the defaults of
// DecorationSettings.
constexpr DecorationSettings kHidden{.showStrongs = false};
constexpr DecorationSettings kColoured{.syntaxColoring = true};
constexpr DecorationSettings kBracketed{.noteCodesInBrackets = true};
constexpr DecorationSettings kHebrewOldTestament{.hebrewOldTestament = true};
constexpr DecorationSettings kHebrewFont{.hebrewFont = true};
constexpr DecorationSettings kGreekFont{.greekFont = true};
constexpr DecorationSettings kNoPublishersNotes{.showPublishersNotes = false};

// The rows show where a link goes. With numbers shown it follows the word, and punctuation behind
// the code moves in front of it: "word<1234>, next" becomes "word, " and then the link. With
// numbers hidden the link wraps the word, and a second number of the list gets an empty link. A
// morphology link takes in just the last word before the code with its leading blank. The note
// decorator switches to the study-note form by itself when the text looks like one.
const std::vector<Case>& Cases() {
    // Built once, on the first call, and shared by the tests. Rows with an overlong code show what
    // is given up: of the 90 digits in a Strong's list the last 6 come out as plain text, of the
    // 95 letters in a morphology code the last 5, of the 45 in a publisher's note the last 7. An
    // overlong note tag is kept whole instead and becomes part of the linked text.
    static const std::vector<Case> cases = {
        // Strong's numbers.
        {"strongs shown", DecorateStrongs, kShown, "word<1234>, next",
         "word, <xs=1234><NW>1234</NW></xs> next"},
        {"strongs hidden", DecorateStrongs, kHidden, "word<1234>, next",
         "<xs=1234>word,</xs> next"},
        {"two numbers hidden", DecorateStrongs, kHidden, "two<10,20>",
         "<xs=10>two</xs><xs=20></xs>"},
        {"two numbers shown", DecorateStrongs, kShown, "two<10,20>",
         "two <xs=10><NW>10</NW></xs> <xs=20><NW>20</NW></xs>"},
        {"list punctuation shown once", DecorateStrongs, kShown, "love<25, 26>; hate",
         "love; <xs=25><NW>25</NW></xs> <xs=26><NW>26</NW></xs> hate"},
        {"list punctuation hidden", DecorateStrongs, kHidden, "love<25,26>; hate",
         "<xs=25>love;</xs><xs=26></xs> hate"},
        {"j tag ahead of the link", DecorateStrongs, kHidden, "said<559> <j>Let<1961>",
         "<xs=559>said</xs><j><xs=1961> Let</xs>"},
        {"punctuation behind a following tag", DecorateStrongs, kShown, "end<7><j>. More",
         "end. <xs=7><NW>7</NW></xs><j> More"},
        {"strongs already decorated", DecorateStrongs, kShown, "<xs=1234>word,</xs> next<5>",
         "<xs=1234>word,</xs> next<5>"},
        {"strongs without codes", DecorateStrongs, kShown, "In the beginning, God.",
         "In the beginning, God."},
        {"strongs list not closed", DecorateStrongs, kHidden, "word<123", "word"},
        {"strongs list too long", DecorateStrongs, kShown,
         Concat({"a<", std::string(90, '1'), "> b"}), Concat({"a", std::string(6, '1'), "> b"})},
        {"empty number", DecorateStrongs, kShown, "x<10,>", "x <xs=10><NW>10</NW></xs>"},

        // Morphology codes.
        {"morphology", DecorateMorphology, kShown, "In the beginning<xmN-ASF> God",
         "In the<xm=N-ASF> beginning</xm> God"},
        {"two morphology codes", DecorateMorphology, kShown, "a<xmX> b<xmY>",
         "<xm=X>a</xm><xm=Y> b</xm>"},
        {"morphology already decorated", DecorateMorphology, kShown,
         "In the<xm=N-ASF> beginning</xm> God<xmV>", "In the<xm=N-ASF> beginning</xm> God<xmV>"},
        {"morphology code too long", DecorateMorphology, kShown,
         Concat({"w<xm", std::string(95, 'C'), "> z"}), Concat({"w", std::string(5, 'C'), "> z"})},
        {"morphology code not closed", DecorateMorphology, kShown, "one two<xmN-A", "one two"},

        // Hebrew and Greek Strong's codes.
        {"hebrew strongs shown", DecorateHebrewStrongs, kShown, "In the beginning<H7225,H430> God",
         "In the beginning <NW><xhs=H7225>H7225</xhs></NW> <NW>(H430)</NW> God"},
        {"hebrew strongs hidden", DecorateHebrewStrongs, kHidden,
         "In the beginning<H7225,H430> God", "<xhs=H7225>In the beginning</xhs> God"},
        {"other tags pass", DecorateHebrewStrongs, kHidden, "a<fh>b<G1>c", "a<fh><xhs=G1>b</xhs>c"},
        {"hebrew strongs already decorated", DecorateHebrewStrongs, kShown, "<xhs=H1>a</xhs><H2>",
         "<xhs=H1>a</xhs><H2>"},
        {"hebrew tag not closed", DecorateHebrewStrongs, kShown, "word<H12", "word"},

        // Key-word links.
        {"keyword link", DecorateKeywordLinks, kShown, "<xa=G25>loved</xa> the world",
         "loved<NW> <xa=G25>(G25)</NW></xa> the world"},
        {"keyword link ends the text", DecorateKeywordLinks, kShown, "see <xa=H1>first</xa>",
         "see first<NW> <xa=H1>(H1)</NW></xa>"},
        {"keyword link hidden", DecorateKeywordLinks, kHidden, "<xa=G25>loved</xa>",
         "<xa=G25>loved</xa>"},
        {"keyword link already decorated", DecorateKeywordLinks, kShown,
         "loved<NW> <xa=G25>(G25)</NW></xa> <xa=G26>x</xa>",
         "loved<NW> <xa=G25>(G25)</NW></xa> <xa=G26>x</xa>"},
        {"other tags copied", DecorateKeywordLinks, kShown, "<b>x</b><xa=1>y</xa>",
         "<b>x</b>y<NW> <xa=1>(1)</NW></xa>"},

        // Note links, plain form.
        {"note link", DecorateNoteLinks, kShown, "word <N-NSM> next", "<xc=N-NSM>word</xc> next"},
        {"coloured noun", DecorateNoteLinks, kColoured, "a<N-NSM>",
         "<xc=N-NSM><fc=ff0080>a</fc></xc>"},
        {"coloured verb", DecorateNoteLinks, kColoured, "a<V-PAI>",
         "<xc=V-PAI><fc=000000>a</fc></xc>"},
        {"coloured other", DecorateNoteLinks, kColoured, "a<A-NSM>",
         "<xc=A-NSM><fc=00a000>a</fc></xc>"},
        {"codes in brackets", DecorateNoteLinks, kBracketed, "a<N-NSM,2>",
         "<xc=N-NSM,2>a <fr>[ N-NSM 2 <fr>] </xc>"},
        {"hebrew font leading blank", DecorateNoteLinks, kHebrewFont, "a<N>", " <xc=N>a</xc>"},
        {"hebrew old testament blanks", DecorateNoteLinks, kHebrewOldTestament,
         "w<A> x<B>  y<C> z<D>", "<xc=A> w</xc><xc=B>x</xc> <xc=C>y</xc><xc=D>z</xc>"},
        {"font tags keep their text", DecorateNoteLinks, kShown, "a <fg>b<N>",
         "a <fg><xc=N>b</xc>"},
        {"notes already decorated", DecorateNoteLinks, kShown, "<xc=N>b</xc> c<M>",
         "<xc=N>b</xc> c<M>"},
        {"note tag too long", DecorateNoteLinks, kShown,
         Concat({"a<", std::string(81, 'x'), ">b<N>"}),
         Concat({"<xc=N>a<", std::string(81, 'x'), ">b</xc>"})},

        // Note links, study-note form.
        {"study note", DecorateNoteLinks, kShown, "Heading|text<N> more",
         "<fr><b>Heading</b><fr><xc=N>text</xc> more"},
        {"study note greek", DecorateNoteLinks, kGreekFont, "Head|t<N>",
         "<fr><b>Head</b><fg><xc=N>t</xc>"},
        {"study note hebrew", DecorateStudyNotes, kHebrewFont, "Head|t<N>",
         " <fr><b>Head</b><fh><xc=N>t</xc>"},
        {"study note brackets", DecorateStudyNotes, kBracketed, "H|t<N,2>",
         "<fr><b>H</b><fr><xc=N,2><fr>t <fr>[ N<fr> 2 <fr>] <fr></xc>"},
        {"study note by verse tag", DecorateNoteLinks, kShown, "<v1.1.1>x",
         "<fr><b><xc=v1.1.1></xc>x"},

        // Publisher's notes.
        {"publisher note", DecoratePublisherNotes, kShown, "text<n=5> more",
         "text<xn=5> <icn=1> </xn> more"},
        {"publisher note dropped", DecoratePublisherNotes, kNoPublishersNotes, "text<n=5> more",
         "text more"},
        {"publisher note too long", DecoratePublisherNotes, kShown,
         Concat({"a<n", std::string(45, 'x'), ">b"}), Concat({"a", std::string(7, 'x'), ">b"})},

        // The Greek font.
        {"greek font replaces", ApplyGreekFont, kShown, "a<fr>b<fr>", "a<fg>b<fr>"},
        {"greek font in front", ApplyGreekFont, kShown, "abc", "<fg>abc"},
    };
    return cases;
}

TEST(TextDecorators, DecorateTheStoredCodes) {
    for (const Case& c : Cases()) {
        EXPECT_EQ(c.decorate(c.stored, c.settings, kRoomy), c.expected) << c.name;
    }
}

// Every decorated text stays within the capacity it is given, and a cut text is the start of
// the whole one: nothing is written past the cut.
TEST(TextDecorators, CutAtTheCapacity) {
    for (const Case& c : Cases()) {
        const std::string whole = c.decorate(c.stored, c.settings, kRoomy);
        // The last round gives exactly the length of the whole text, the smallest capacity at
        // which nothing has to be cut.
        for (std::size_t capacity = 0; capacity <= whole.size(); ++capacity) {
            const std::string cut = c.decorate(c.stored, c.settings, capacity);
            // ASSERT ends the test at the first failure; otherwise one broken row could report an
            // error for each of its capacities.
            ASSERT_LE(cut.size(), capacity) << c.name;
            // An empty result passes here as well, since it is the start of any text. How much
            // must be kept is checked in CutsBetweenTags.
            ASSERT_EQ(whole.substr(0, cut.size()), cut) << c.name << " at " << capacity;
        }
    }
}

// A decorated text passes a second decoration unchanged (the study-note form and the Greek font
// tag make no such check).
TEST(TextDecorators, LeaveDecoratedTextAlone) {
    for (const Case& c : Cases()) {
        // DecorateNoteLinks has to be left out by its text, not by its function: it takes the
        // study-note form for some rows and the plain form for others, and only the plain form
        // recognises its own tags.
        if (c.decorate == DecorateStudyNotes || c.decorate == ApplyGreekFont ||
            LooksLikeStudyNote(c.stored)) {
            continue;
        }
        // The same settings are used both times. Rows whose codes were dropped pass too, because
        // nothing is left to convert: "word<123" gives "word", and "word" stays "word".
        const std::string once = c.decorate(c.stored, c.settings, kRoomy);
        EXPECT_EQ(c.decorate(once, c.settings, kRoomy), once) << c.name;
    }
}

TEST(TextDecorators, CutsBetweenTags) {
    // 14 characters hold "word," and the blank, not half of the link.
    EXPECT_EQ(DecorateStrongs("word<1234>, next", kShown, 14), "word, ");
}

// Runs of text between two codes longer than the scratch buffers are written out, not lost.
TEST(TextDecorators, LongRunsBetweenCodesAreKept) {
    // Ten letters more than the pending text can hold: the first kStrongsPendingLimit letters go
    // out unlinked, and the link wraps only the 10 still pending when the code is met. The numbers
    // are hidden because only that form puts the link around the word, where the split can be
    // seen.
    const std::string run(kStrongsPendingLimit + 10, 'a');
    EXPECT_EQ(DecorateStrongs(run + "<5>", kHidden, kRoomy),
              std::string(kStrongsPendingLimit, 'a') + "<xs=5>" + std::string(10, 'a') + "</xs>");
    // The same for a single word: 3 letters over the limit, so the morphology link holds just
    // "bbb".
    const std::string word(kMorphologyWordLimit + 3, 'b');
    EXPECT_EQ(DecorateMorphology(word + "<xmV>", kShown, kRoomy),
              std::string(kMorphologyWordLimit, 'b') + "<xm=V>bbb</xm>");
    // For notes the 4 letters beyond the limit are what remains for the link.
    const std::string text(kNotePendingLimit + 4, 'c');
    EXPECT_EQ(DecorateNoteLinks(text + "<N>", kShown, kRoomy),
              std::string(kNotePendingLimit, 'c') + "<xc=N>cccc</xc>");
}

TEST(TextDecorators, StudyNoteLooks) {
    EXPECT_TRUE(LooksLikeStudyNote("<p>x"));
    // The bar counts only among the first ten steps. Here nine digits stand before it and it is
    // the tenth; in the next line ten digits push it to the eleventh.
    EXPECT_TRUE(LooksLikeStudyNote("123456789|"));
    EXPECT_FALSE(LooksLikeStudyNote("1234567890|"));
    // A tag and the character behind it are one step.
    EXPECT_TRUE(LooksLikeStudyNote("<b<b<b<b<b<b<b<b<b<v"));
    EXPECT_FALSE(LooksLikeStudyNote("<b<b<b<b<b<b<b<b<b<b<v"));
    // An ordinary note code has neither a bar nor a tag starting with v or p, so the text keeps
    // the plain form.
    EXPECT_FALSE(LooksLikeStudyNote("word<N-NSM>"));
}

}  // namespace
}  // namespace kel
