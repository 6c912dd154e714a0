/*
 * Builds LinkTarget values of many kinds and checks how they compare, copy, move and read back.
 * Small factory functions wrap the setters, so a table of equality cases can describe a pair of
 * values as two short lambdas. A value has a kind, numbers, a text and, for web links, a
 * separately held address; the later tests take one object through several kinds to show which of
 * these parts a call keeps and which it drops. The getters return 0 when the kind fits and 1 when
 * it does not, so a test asserts the result before it looks at the outputs.
 */
#include "store/link_target.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kel {
namespace {

// The label goes in after the numbers. SetShortText changes neither kind nor numbers, so the
// result is still a verse link and the label can be varied on its own.
LinkTarget Verse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                 std::string_view label = {}) {
    LinkTarget t;
    t.SetVerse(book, chapter, verse);
    t.SetShortText(label);
    return t;
}

// The first three numbers are fixed at 1, 2, 3, so two notes can differ only in the fourth number,
// the note number or the label. Note(4, 5) therefore reads back as 1, 2, 3, 4, 5.
LinkTarget Note(std::uint16_t fourth, std::uint16_t note, std::string_view label = {}) {
    LinkTarget t;
    t.SetNoteLink(1, 2, 3, fourth, note);
    t.SetShortText(label);
    return t;
}

// Sets a kind and a text and nothing else. With kLinkUrl this gives a web link that has no
// address, because SetUrl is not called; the "none on one side" and "none on both sides" cases
// depend on that.
LinkTarget OfKind(std::int32_t kind, std::string_view text) {
    LinkTarget t;
    t.SetKind(kind);
    t.SetText(text);
    return t;
}

LinkTarget Strongs(std::string_view word) {
    LinkTarget t;
    t.SetStrongsWord(word);
    return t;
}

LinkTarget Dictionary(std::string_view word) {
    LinkTarget t;
    t.SetDictionaryWord(word);
    return t;
}

LinkTarget Multimedia(std::string_view name) {
    LinkTarget t;
    // The name is stored as a dictionary word first and the kind is changed afterwards. The false
    // argument keeps the text through that change; with the default argument SetKind would empty
    // it and every clip would look alike.
    t.SetDictionaryWord(name);
    t.SetKind(kLinkMultimedia, false);
    return t;
}

LinkTarget Record(std::uint16_t record, std::uint16_t offset) {
    LinkTarget t;
    t.SetRecordPosition(record, offset);
    return t;
}

// The label takes part in equality for this kind, unlike the labels of verses, notes, key numbers
// and scroll indexes, so both sides of a case must be given the same one to compare equal.
LinkTarget OtherBook(std::uint16_t record, std::uint16_t offset, std::string_view label = {}) {
    LinkTarget t;
    t.SetRecordOffsetLink(record, offset);
    t.SetShortText(label);
    return t;
}

LinkTarget Key(std::uint16_t number, std::string_view label = {}) {
    LinkTarget t;
    t.SetKeyNumber(number);
    t.SetShortText(label);
    return t;
}

LinkTarget Scroll(std::uint16_t index, std::string_view label = {}) {
    LinkTarget t;
    t.SetScrollIndex(index);
    t.SetShortText(label);
    return t;
}

LinkTarget Url(std::string_view address, std::string_view label = {}) {
    LinkTarget t;
    t.SetUrl(address);
    t.SetShortText(label);
    return t;
}

// A text kind that compares whole values, first given other numbers.
LinkTarget WithNumbers(std::int32_t kind, std::string_view text) {
    LinkTarget t;
    // The nines survive the change of kind because SetKind is passed false. A kind that compares
    // whole values then differs from an OfKind value with the same text, while a kind that
    // compares text alone, such as 11, still finds the two equal.
    t.SetVerse(9, 9, 9);
    t.SetKind(kind, false);
    t.SetText(text);
    return t;
}

// One row of the equality table. The two sides are functions and not finished values, so they are
// built inside the loop, where a failure is traced to the row's name. The recordOnly flag goes
// straight to Equals, and equal is the answer expected in both directions.
struct EqualityCase {
    const char* name;
    std::function<LinkTarget()> a;
    std::function<LinkTarget()> b;
    bool recordOnly;
    bool equal;
};

TEST(LinkTargetEquality, ByKind) {
    // Captured by reference in one of the rows below, so it has to live as long as the table.
    // Sixty characters fit within the 63 that a command text can hold, so SetText stores them all.
    const std::string sixty(60, 'x');
    const std::vector<EqualityCase> cases = {
        {"empty values", [] { return LinkTarget(); }, [] { return LinkTarget(); }, false, true},
        {"empty values ignore text", [] { return OfKind(kLinkNone, "a"); },
         [] { return OfKind(kLinkNone, "b"); }, false, true},
        {"kinds differ", [] { return Verse(1, 2, 3); }, [] { return Record(1, 2); }, false, false},
        {"word kinds differ", [] { return Strongs("G25"); }, [] { return Dictionary("G25"); },
         false, false},
        {"note: labels ignored", [] { return Note(4, 5, "a"); }, [] { return Note(4, 5, "b"); },
         false, true},
        {"note: fourth number", [] { return Note(4, 5); }, [] { return Note(7, 5); }, false, false},
        {"note: note number", [] { return Note(4, 5); }, [] { return Note(4, 6); }, false, false},
        {"verse: labels ignored", [] { return Verse(43, 3, 16, "John 3:16"); },
         [] { return Verse(43, 3, 16, "Jn 3.16"); }, false, true},
        {"verse: verse differs", [] { return Verse(43, 3, 16); }, [] { return Verse(43, 3, 17); },
         false, false},
        {"verse: book differs", [] { return Verse(43, 3, 16); }, [] { return Verse(44, 3, 16); },
         false, false},
        {"strong's word", [] { return Strongs("H430"); }, [] { return Strongs("H430"); }, false,
         true},
        {"strong's word differs", [] { return Strongs("H430"); }, [] { return Strongs("H431"); },
         false, false},
        {"word compare is exact case", [] { return Dictionary("Grace"); },
         [] { return Dictionary("grace"); }, false, false},
        {"word ignores numbers",
         [] {
             // The value starts out as a verse, so it has had numbers that a plain dictionary word
             // never received. It must still equal the plain word, because words are compared by
             // text alone.
             LinkTarget t = Verse(1, 1, 1);
             t.SetDictionaryWord("grace");
             return t;
         },
         [] { return Dictionary("grace"); }, false, true},
        {"reference link 3", [] { return OfKind(3, "ref"); }, [] { return OfKind(3, "ref"); },
         false, true},
        {"reference link 21 differs", [] { return OfKind(21, "a"); },
         [] { return OfKind(21, "b"); }, false, false},
        {"reference link 11 ignores numbers", [] { return WithNumbers(11, "m"); },
         [] { return OfKind(11, "m"); }, false, true},
        {"multimedia", [] { return Multimedia("clip1"); }, [] { return Multimedia("clip1"); },
         false, true},
        {"multimedia differs", [] { return Multimedia("clip1"); },
         [] { return Multimedia("clip2"); }, false, false},
        {"record and offset", [] { return Record(7, 100); }, [] { return Record(7, 100); }, false,
         true},
        {"record: offsets differ", [] { return Record(7, 100); }, [] { return Record(7, 200); },
         false, false},
        {"record only: offsets differ", [] { return Record(7, 100); },
         [] { return Record(7, 200); }, true, true},
        {"record only: records differ", [] { return Record(7, 100); },
         [] { return Record(8, 100); }, true, false},
        {"record only affects kind 13 alone", [] { return OtherBook(7, 100); },
         [] { return OtherBook(7, 200); }, true, false},
        {"command", [] { return OfKind(kLinkCommand, "goto 1"); },
         [] { return OfKind(kLinkCommand, "goto 1"); }, false, true},
        {"command: texts differ", [] { return OfKind(kLinkCommand, "goto 1"); },
         [] { return OfKind(kLinkCommand, "goto 2"); }, false, false},
        {"command: numbers count", [] { return WithNumbers(kLinkCommand, "goto 1"); },
         [] { return OfKind(kLinkCommand, "goto 1"); }, false, false},
        {"command: a shorter text over a longer one leaves no trace",
         [&sixty] {
             // Sixty x's are written and then overwritten by three letters. Commands compare whole
             // values, so if the x's from the fourth position on stayed behind the new text, this
             // value would differ from a fresh "abc" although both read the same.
             LinkTarget t = OfKind(kLinkCommand, sixty);
             t.SetShortText("abc");
             return t;
         },
         [] { return OfKind(kLinkCommand, "abc"); }, false, true},
        {"key number: labels ignored", [] { return Key(12, "a"); }, [] { return Key(12, "b"); },
         false, true},
        {"key number differs", [] { return Key(12); }, [] { return Key(13); }, false, false},
        {"scroll index: labels ignored", [] { return Scroll(3, "a"); },
         [] { return Scroll(3, "b"); }, false, true},
        {"scroll index differs", [] { return Scroll(3); }, [] { return Scroll(4); }, false, false},
        {"view action 22", [] { return OfKind(22, "p"); }, [] { return OfKind(22, "p"); }, false,
         true},
        {"view action 27: numbers count", [] { return WithNumbers(27, "p"); },
         [] { return OfKind(27, "p"); }, false, false},
        {"web address: labels ignored", [] { return Url("http://a.example/", "a"); },
         [] { return Url("http://a.example/", "b"); }, false, true},
        {"web address differs", [] { return Url("http://a.example/"); },
         [] { return Url("http://b.example/"); }, false, false},
        {"web address: empty addresses", [] { return Url(""); }, [] { return Url(""); }, false,
         true},
        {"web address: none on one side", [] { return OfKind(kLinkUrl, ""); },
         [] { return Url(""); }, false, false},
        {"web address: none on both sides", [] { return OfKind(kLinkUrl, ""); },
         [] { return OfKind(kLinkUrl, ""); }, false, false},
        {"other book", [] { return OtherBook(5, 6, "x"); }, [] { return OtherBook(5, 6, "x"); },
         false, true},
        {"other book: label counts", [] { return OtherBook(5, 6, "x"); },
         [] { return OtherBook(5, 6, "y"); }, false, false},
        {"kind 4 compares whole", [] { return WithNumbers(4, "t"); }, [] { return OfKind(4, "t"); },
         false, false},
        {"kind 19 compares text", [] { return OfKind(19, "t"); }, [] { return OfKind(19, "u"); },
         false, false},
        {"kind 12 equal", [] { return OfKind(12, "t"); }, [] { return OfKind(12, "t"); }, false,
         true},
        {"kind above 30 compares whole", [] { return WithNumbers(31, "t"); },
         [] { return OfKind(31, "t"); }, false, false},
        {"kind above 30 equal", [] { return OfKind(99, "t"); }, [] { return OfKind(99, "t"); },
         false, true},
    };
    for (const EqualityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkTarget a = c.a();
        const LinkTarget b = c.b();
        // Both directions are checked because the two sides may be of different kinds, or only one
        // may have an address, and the answer must not depend on which side is asked.
        EXPECT_EQ(a.Equals(b, c.recordOnly), c.equal);
        EXPECT_EQ(b.Equals(a, c.recordOnly), c.equal);
        // IsEqual has no record-only switch, so it can be held to the expected answer only in rows
        // that ask for the full comparison.
        if (!c.recordOnly) {
            EXPECT_EQ(a.IsEqual(b), c.equal);
        }
    }
}

TEST(LinkTargetEquality, AWebAddressWithoutTextIsNotEvenEqualToItself) {
    // The constructor sets the kind but gives no address, and a web link without an address equals
    // nothing. Equals therefore cannot take a shortcut when both sides are the same object, and
    // callers cannot count on a value being equal to itself.
    LinkTarget t(kLinkUrl);
    EXPECT_FALSE(t.Equals(t));
    t.SetUrl("http://a.example/");
    EXPECT_TRUE(t.Equals(t));
    // Clear drops the address but keeps the kind, which brings the object back to the state it had
    // when constructed.
    t.Clear();
    EXPECT_EQ(t.Kind(), kLinkUrl);
    EXPECT_FALSE(t.Equals(t));
}

TEST(LinkTarget, ConstructionAndClear) {
    const LinkTarget empty;
    EXPECT_EQ(empty.Kind(), kLinkNone);
    EXPECT_EQ(empty.Text(), "");

    LinkTarget t(5);
    EXPECT_EQ(t.Kind(), 5);
    t.SetVerse(1, 2, 3);
    t.SetShortText("label");
    // With false the kind changes and the label stays. The next call uses the default argument and
    // empties the text although the kind is already 17, so the clearing does not depend on the
    // kind really changing.
    t.SetKind(17, false);
    EXPECT_EQ(t.Text(), "label");
    t.SetKind(17);
    EXPECT_EQ(t.Text(), "");
    // Going back to the verse kind without clearing makes the numbers readable again. They come
    // out as 0, 0, 0 and not 1, 2, 3, which shows that the clearing SetKind call above wiped the
    // numbers together with the text.
    t.SetKind(kLinkVerse, false);
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    ASSERT_EQ(t.GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(book, 0);
    EXPECT_EQ(chapter, 0);
    EXPECT_EQ(verse, 0);
}

TEST(LinkTarget, TextLimits) {
    // Forty different characters, so comparing with the first 30 shows that the start of the text
    // was kept and not some other part of it.
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const std::string seventy(70, 'q');

    LinkTarget t;
    t.SetDictionaryWord(forty);
    EXPECT_EQ(t.Kind(), kLinkDictionaryWord);
    EXPECT_EQ(t.Text(), forty.substr(0, 30));
    t.SetStrongsWord(forty);
    EXPECT_EQ(t.Kind(), kLinkStrongsWord);
    EXPECT_EQ(t.Text(), forty.substr(0, 30));

    // The limit depends on the call and not only on the kind: SetText stores up to 63 characters
    // for a command, while SetShortText cuts the same command's text to 30.
    t.SetKind(kLinkCommand);
    t.SetText(seventy);
    EXPECT_EQ(t.Text(), seventy.substr(0, 63));
    t.SetShortText(forty);
    EXPECT_EQ(t.Text(), forty.substr(0, 30));
    EXPECT_EQ(t.Kind(), kLinkCommand);

    // A text stops at a NUL.
    t.SetText(std::string_view("ab\0cd", 5));
    // The view was made with an explicit length of 5, so the NUL and the two letters after it do
    // reach SetText. Built from the literal alone, the view would already end at the NUL and the
    // check would show nothing.
    EXPECT_EQ(t.Text(), "ab");
    // The old content shows that CopyText replaces the string and does not append to it.
    std::string copy = "old";
    t.CopyText(copy);
    EXPECT_EQ(copy, "ab");
}

TEST(LinkTarget, SetShortTextKeepsKindAndNumbers) {
    LinkTarget t = Record(7, 9);
    t.SetShortText("label");
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_EQ(t.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, 7);
    EXPECT_EQ(offset, 9);
    EXPECT_EQ(t.Text(), "label");
}

TEST(LinkTarget, GettersRefuseOtherKindsAndLeaveOutputs) {
    const LinkTarget record = Record(7, 9);
    // The outputs start with five different values, so a getter that writes to one before it
    // refuses, or mixes two of them up, is noticed in the checks at the end.
    std::uint16_t a = 11;
    std::uint16_t b = 22;
    std::uint16_t c = 33;
    std::uint16_t d = 44;
    std::uint16_t e = 55;
    EXPECT_EQ(record.GetVerse(a, b, c), 1);
    EXPECT_EQ(record.GetNoteLink(a, b, c, d, e), 1);
    EXPECT_EQ(record.GetKeyNumber(a), 1);
    EXPECT_EQ(record.GetScrollIndex(a), 1);
    EXPECT_EQ(record.GetRecordOffsetLink(a, b), 1);
    std::string_view address = "untouched";
    EXPECT_EQ(record.GetUrl(address), 1);
    std::string word = "untouched";
    EXPECT_EQ(record.GetWord(word), 1);
    // The refusal is tested from the other side too: a verse has numbers of its own, but they are
    // not handed out as a record position.
    EXPECT_EQ(Verse(1, 2, 3).GetRecordPosition(a, b), 1);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 22);
    EXPECT_EQ(c, 33);
    EXPECT_EQ(d, 44);
    EXPECT_EQ(e, 55);
    EXPECT_EQ(address, "untouched");
    EXPECT_EQ(word, "untouched");
}

TEST(LinkTarget, GettersOfTheirOwnKind) {
    std::uint16_t n[5] = {};
    ASSERT_EQ(Note(4, 5).GetNoteLink(n[0], n[1], n[2], n[3], n[4]), 0);
    EXPECT_EQ(n[0], 1);
    EXPECT_EQ(n[1], 2);
    EXPECT_EQ(n[2], 3);
    EXPECT_EQ(n[3], 4);
    EXPECT_EQ(n[4], 5);
    // 600 does not fit in one byte and 65535 is the largest 16-bit value, so a number narrowed or
    // treated as signed on its way through would come back changed.
    ASSERT_EQ(Key(600).GetKeyNumber(n[0]), 0);
    EXPECT_EQ(n[0], 600);
    ASSERT_EQ(Scroll(65535).GetScrollIndex(n[0]), 0);
    EXPECT_EQ(n[0], 65535);
    ASSERT_EQ(OtherBook(3, 4).GetRecordOffsetLink(n[0], n[1]), 0);
    EXPECT_EQ(n[0], 3);
    EXPECT_EQ(n[1], 4);

    std::string word;
    // These three kinds share GetWord. Kind 3 also holds a text but is refused below, so having a
    // text is not enough to count as a word.
    for (const LinkTarget& t : {Strongs("G26"), Dictionary("love"), Multimedia("clip")}) {
        ASSERT_EQ(t.GetWord(word), 0) << t.Kind();
        EXPECT_EQ(word, t.Text());
    }
    EXPECT_EQ(OfKind(3, "ref").GetWord(word), 1);
}

// One verse text with the result expected from ParseVerse. The three numbers are looked at only
// when the result is 0; failing rows leave them at zero.
struct ParseCase {
    const char* text;
    int result;
    std::uint16_t book, chapter, verse;
};

TEST(LinkTarget, ParseVerse) {
    // Two dots are required, letters around the digits are skipped and a fourth part is ignored.
    // An empty part counts as zero, so "1..5" gives 1, 0, 5. A number must fit in 16 bits: 65535
    // is accepted, while 65536 fails and does not wrap round to 0.
    const ParseCase cases[] = {
        {"43.3.16", 0, 43, 3, 16},
        {"43.3", 1, 0, 0, 0},
        {"43", 1, 0, 0, 0},
        {"", 1, 0, 0, 0},
        {"b43.c3.v16", 0, 43, 3, 16},
        {"043.003.016", 0, 43, 3, 16},
        {"43.3.16.2", 0, 43, 3, 16},
        {"1..5", 0, 1, 0, 5},
        {"1.0x2.5", 0, 1, 2, 5},                             // a run of zeros does not count
        {"1.2.                             9", 0, 1, 2, 0},  // the 9 lies past 32 characters
        {"1.2.3456789012345678901234567890", 1, 0, 0, 0},    // verse past 16 bits
        {"65535.65535.65535", 0, 65535, 65535, 65535},
        {"65536.1.1", 1, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The target starts as a record link so that both outcomes can be seen. Success must turn
        // it into a verse, and failure must leave kind, record and offset as they were.
        LinkTarget t = Record(7, 9);
        ASSERT_EQ(t.ParseVerse(c.text), c.result);
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
        if (c.result == 0) {
            ASSERT_EQ(t.GetVerse(book, chapter, verse), 0);
            EXPECT_EQ(book, c.book);
            EXPECT_EQ(chapter, c.chapter);
            EXPECT_EQ(verse, c.verse);
        } else {
            EXPECT_TRUE(t.Equals(Record(7, 9)));
        }
    }
}

// These run under AddressSanitizer, which reports any address text that leaks or is freed twice.
TEST(LinkTargetWebAddress, CopiesOwnTheirAddress) {
    // Over a thousand characters, far more than the 63 a text can hold, so the address cannot be
    // kept in the text field.
    const std::string longAddress = "http://a.example/" + std::string(1000, 'p');
    LinkTarget original = Url(longAddress, "label");
    {
        const LinkTarget copy(original);
        LinkTarget assigned;
        assigned = original;
        // Both copies were made before this change. If they shared the original's address and did
        // not hold their own, they would now show the new one or point at freed memory.
        original.SetUrl("http://other.example/");
        std::string_view address;
        ASSERT_EQ(copy.GetUrl(address), 0);
        EXPECT_EQ(address, longAddress);
        ASSERT_EQ(assigned.GetUrl(address), 0);
        EXPECT_EQ(address, longAddress);
        EXPECT_EQ(assigned.Text(), "label");
    }
    // The two copies have been destroyed at the end of the block. The original must still return
    // its address, which it could not do if a copy had freed it.
    std::string_view address;
    ASSERT_EQ(original.GetUrl(address), 0);
    EXPECT_EQ(address, "http://other.example/");
}

TEST(LinkTargetWebAddress, AssignSelfAssignMoveAndDestroy) {
    LinkTarget a = Url("http://a.example/");
    const LinkTarget b = Url("http://b.example/");

    // Twice over the same destination: one address remains, the latest.
    LinkTarget dest;
    dest.Assign(a);
    dest.SetValue(b);
    // Assign returns the destination, so the calls can be chained. After four assignments in a row
    // only the address of b may be left.
    dest.Assign(a).Assign(b);
    std::string_view address;
    ASSERT_EQ(dest.GetUrl(address), 0);
    EXPECT_EQ(address, "http://b.example/");

    // Assigning an object to itself must leave the address intact. Freeing the old address before
    // copying the new one would destroy the very text that is to be copied.
    const LinkTarget& same = dest;
    dest = same;
    dest.Assign(same);
    ASSERT_EQ(dest.GetUrl(address), 0);
    EXPECT_EQ(address, "http://b.example/");

    // The move hands the address over and leaves the source as an empty link of kind kLinkNone.
    // The source can still be used, and it receives the address back a few lines below.
    LinkTarget moved(std::move(a));
    ASSERT_EQ(moved.GetUrl(address), 0);
    EXPECT_EQ(address, "http://a.example/");
    EXPECT_EQ(a.Kind(), kLinkNone);  // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(a.GetUrl(address), 1);
    a = std::move(moved);
    ASSERT_EQ(a.GetUrl(address), 0);
    EXPECT_EQ(address, "http://a.example/");
    // A move onto itself must keep the address as well; emptying the source after the transfer
    // would otherwise empty the destination.
    LinkTarget& self = a;
    a = std::move(self);
    ASSERT_EQ(a.GetUrl(address), 0);
    EXPECT_EQ(address, "http://a.example/");

    // A verse over a web address frees the address.
    dest = Verse(1, 2, 3);
    EXPECT_EQ(dest.GetUrl(address), 1);
    EXPECT_TRUE(dest.Equals(Verse(1, 2, 3)));

    // Growing from 50 to 200 elements appends 150 copies of b and relocates the existing ones, and
    // the erase shifts the remaining 180 down over the first 20. Nothing is asserted, since a
    // mistake in ownership would only show as a memory error.
    std::vector<LinkTarget> many(50, Url("http://c.example/"));
    many.resize(200, b);
    many.erase(many.begin(), many.begin() + 20);
}

TEST(LinkTargetWebAddress, LeavingTheKindDropsTheAddress) {
    LinkTarget t = Url("http://a.example/", "label");
    t.SetUrl("http://b.example/");
    // Passing false keeps the label but not the address, which belongs to the web kind alone and
    // goes as soon as that kind is left.
    t.SetKind(kLinkCommand, false);
    std::string_view address;
    EXPECT_EQ(t.GetUrl(address), 1);
    EXPECT_EQ(t.Text(), "label");
    // Coming back without a new address finds none.
    t.SetKind(kLinkUrl, false);
    EXPECT_EQ(t.GetUrl(address), 1);

    // SetVerse, and ParseVerse further down, change the kind without a call to SetKind here, so
    // each is checked separately for dropping the address.
    t.SetUrl("http://c.example/");
    t.SetVerse(1, 2, 3);
    t.SetKind(kLinkUrl, false);
    EXPECT_EQ(t.GetUrl(address), 1);

    t.SetUrl("http://d.example/");
    EXPECT_EQ(t.ParseVerse("1.2.3"), 0);
    EXPECT_EQ(t.Kind(), kLinkVerse);
    t.SetKind(kLinkUrl, false);
    EXPECT_EQ(t.GetUrl(address), 1);
}

}  // namespace
}  // namespace kel
