#include "content/script/font_encoding.h"

#include <array>
#include <utility>

#include "content/script/greek_accents.h"
#include "content/script/hebrew_text.h"
#include "content/script/script_word_order.h"
#include "platform/code_page.h"

namespace kel {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// ---- Greek ---------------------------------------------------------------------------------
//
// Where each byte's meaning comes from:
// - Letters: kGreekAlphabetOrder, the sort order of Greek word lists, "abgdezhqiklmnxopr",
//   the double quote (final sigma), "stufcyw". It is exactly the order of the Unicode Greek
//   block, so the letter at place p is U+03B1 + p; the upper case of a letter is the capital
//   U+0391 + p (the final sigma has none).
// - Byte A7 is the final sigma too: GreekSubstituteFix writes the double quote as A7 for the
//   faces that draw the final sigma there.
// - Accents: the bytes and the ASCII substitutes of kGreekAccentPairs, both meaning the mark of
//   the font byte, so text maps the same before and after GreekFontBytesToMarks. The letters
//   j, J, v and V are substitutes, not letters (they are outside the alphabet order).
// - Which mark a font byte is, assumed from the mark notation (GreekFontToMarkNotation), which
//   spells "[" as "*v", "\" as "*'", "{" as "Jv", and writes "&" as "J" and "j" as "*":
//   so "*" (EE, CE) and "J" (EF, AE) are the two breathings, taken as smooth and rough, and
//   "v" (93) and "'" (DA) two accents; GreekSubstituteFix, which moves 93 to "/" and C0 to "\"
//   for another face, gives 93 as the acute and C0 as the grave, leaving DA the circumflex.
//   So A6 "[" is smooth and acute, A5 "\" smooth and circumflex, A2 "{" rough and acute.
//   Assumed without a source: A3 "]" smooth and grave, A4 "}" rough and circumflex, AF "/" the
//   diaeresis, B0 "|" the iota subscript.
// - The faces "Greek", "spGreek" and "ezGreek" draw the same module text (the renderer treats
//   them alike), so they share one table.
// - Every other byte: Windows-1252, the code page the renderer uses for other text.

// A mark as combining characters (written after a letter) and as one spacing character
// (written anywhere else).
struct GreekMark {
    unsigned char fontByte;
    std::u16string_view combining;
    char16_t spacing;
};

constexpr GreekMark kGreekMarks[] = {
    {0xEE, u"\u0313", 0x1FBF},        // smooth breathing
    {0xCE, u"\u0313", 0x1FBF},        // smooth breathing
    {0xEF, u"\u0314", 0x1FFE},        // rough breathing
    {0xAE, u"\u0314", 0x1FFE},        // rough breathing
    {0x93, u"\u0301", 0x1FFD},        // acute
    {0xC0, u"\u0300", 0x1FEF},        // grave
    {0xDA, u"\u0342", 0x1FC0},        // circumflex
    {0xA6, u"\u0313\u0301", 0x1FCE},  // smooth and acute
    {0xA3, u"\u0313\u0300", 0x1FCD},  // smooth and grave
    {0xA5, u"\u0313\u0342", 0x1FCF},  // smooth and circumflex
    {0xA2, u"\u0314\u0301", 0x1FDE},  // rough and acute
    {0xA4, u"\u0314\u0342", 0x1FDF},  // rough and circumflex
    {0xAF, u"\u0308", 0x00A8},        // diaeresis
    {0xB0, u"\u0345", 0x037A},        // iota subscript
};

const GreekMark* MarkOfFontByte(unsigned char b) {
    for (const GreekMark& mark : kGreekMarks) {
        if (mark.fontByte == b) {
            return &mark;
        }
    }
    return nullptr;
}

struct GreekByte {
    char16_t letter = 0;              // 0: not a letter
    const GreekMark* mark = nullptr;  // null: not a mark
};

using GreekTable = std::array<GreekByte, 256>;

GreekTable MakeGreekTable() {
    GreekTable table{};
    for (std::size_t p = 0; p < kGreekAlphabetOrder.size(); ++p) {
        const char c = kGreekAlphabetOrder[p];
        table[Byte(c)].letter = static_cast<char16_t>(0x03B1 + p);
        if (c >= 'a' && c <= 'z') {
            table[Byte(static_cast<char>(c - 'a' + 'A'))].letter =
                static_cast<char16_t>(0x0391 + p);
        }
    }
    table[0xA7].letter = 0x03C2;
    for (const GreekAccentPair& pair : kGreekAccentPairs) {
        const GreekMark* mark = MarkOfFontByte(pair.fontByte);
        table[pair.fontByte].mark = mark;
        table[Byte(pair.substitute)].mark = mark;
    }
    return table;
}

std::u16string GreekToUnicode(std::string_view text) {
    static const GreekTable table = MakeGreekTable();
    std::u16string out;
    out.reserve(text.size());
    bool afterLetter = false;  // a letter, perhaps with marks after it, came last
    for (const char c : text) {
        const GreekByte& entry = table[Byte(c)];
        if (entry.letter != 0) {
            out += entry.letter;
            afterLetter = true;
        } else if (entry.mark != nullptr) {
            if (afterLetter) {
                out += entry.mark->combining;
            } else {
                out += entry.mark->spacing;
            }
        } else {
            out += platform::Cp1252ToChar16(Byte(c));
            afterLetter = false;
        }
    }
    return out;
}

// ---- Hebrew --------------------------------------------------------------------------------
//
// Where each byte's meaning comes from (the text in its display form, ConvertHebrewFontText):
// - Letters: kHebrewAlphabetOrder, the sort order of Hebrew word lists,
//   "abgdhwzjfyklmnsopxqrcvt", which is the order of the alphabet: alef a, bet b, gimel g,
//   dalet d, he h, vav w, zayin z, het j, tet f, yod y, kaf k, lamed l, mem m, nun n, samekh s,
//   ayin o, pe p, tsadi x, qof q, resh r, then sin c and shin v (as two letters, with their
//   dots), tav t; its last place "-" is the maqaf. The display conversion writes "_" as "-"
//   and leaves "-" for points it does not keep; both are the maqaf here.
// - Letter forms, from the letter folding of the word comparison (A a; D d; G g; E e I i K k;
//   O l; o u; J x) and the display conversion: "o" is written "u", so "u" (and "o") is ayin;
//   at a word end (the start of a word stored right to left) K becomes "i", M "<", N "/",
//   P "[" and X "J", so those are final kaf, mem, nun, pe and tsadi; a dagesh makes a letter
//   upper case, so the upper case of a letter is that letter with dagesh (U+05BC), "I" a final
//   kaf with dagesh. Assumed: "B" likewise bet with dagesh (the conversion leaves bet alone, so
//   stored text carries it as "B"), "E" and "e" final kaf with qamats and with sheva (they fold
//   to kaf), "O" lamed (it folds to lamed), "R" resh and "U" ayin.
// - Points: the display conversion and HebrewPointToAscii write the twelve point bytes as
//   "!" AD, "@" A9, "#" B6, "$" B8, "%" B9, "^" A5, "&" B7, "*" A8, "(" AA, ")" B3, "=" BA and
//   "?" C7; both the substitute and the byte are understood. Assumed: in that order of their
//   keys, sheva, hataf segol, hataf patah, hataf qamats, hiriq, tsere, segol, patah, qamats,
//   holam and qubuts (the usual order of the vowel table), and "?" the meteg; 9F (the dagesh
//   of stored text) the dagesh; any other point byte of stored text is left out.
// - Every other byte: Windows-1252.

using HebrewForm = std::array<char16_t, 3>;  // up to three units, 0-padded
using HebrewTable = std::array<HebrewForm, 256>;

constexpr char16_t kDageshMark = 0x05BC;
constexpr char16_t kShinDot = 0x05C1;
constexpr char16_t kSinDot = 0x05C2;
constexpr char16_t kMaqaf = 0x05BE;

HebrewTable MakeHebrewTable() {
    HebrewTable table{};
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = {platform::Cp1252ToChar16(static_cast<unsigned char>(b)), 0, 0};
    }
    const auto set = [&](char c, HebrewForm form) { table[Byte(c)] = form; };
    struct Letter {
        char c;
        char16_t base;
        char16_t dot;  // shin or sin dot, or 0
    };
    constexpr Letter kLetters[] = {
        {'a', 0x05D0, 0},        {'b', 0x05D1, 0}, {'g', 0x05D2, 0},
        {'d', 0x05D3, 0},        {'h', 0x05D4, 0}, {'w', 0x05D5, 0},
        {'z', 0x05D6, 0},        {'j', 0x05D7, 0}, {'f', 0x05D8, 0},
        {'y', 0x05D9, 0},        {'k', 0x05DB, 0}, {'l', 0x05DC, 0},
        {'m', 0x05DE, 0},        {'n', 0x05E0, 0}, {'s', 0x05E1, 0},
        {'o', 0x05E2, 0},        {'p', 0x05E4, 0}, {'x', 0x05E6, 0},
        {'q', 0x05E7, 0},        {'r', 0x05E8, 0}, {'c', 0x05E9, kSinDot},
        {'v', 0x05E9, kShinDot}, {'t', 0x05EA, 0}, {'i', 0x05DA, 0},  // final kaf
    };
    for (const Letter& letter : kLetters) {
        set(letter.c, {letter.base, letter.dot, 0});
        const char upper = static_cast<char>(letter.c - 'a' + 'A');
        set(upper, {letter.base, kDageshMark, letter.dot});
    }
    set('u', {0x05E2, 0, 0});  // ayin
    set('U', {0x05E2, 0, 0});
    set('R', {0x05E8, 0, 0});       // resh takes no dagesh
    set('O', {0x05DC, 0, 0});       // lamed
    set('e', {0x05DA, 0x05B0, 0});  // final kaf with sheva
    set('E', {0x05DA, 0x05B8, 0});  // final kaf with qamats
    set('<', {0x05DD, 0, 0});       // final mem
    set('/', {0x05DF, 0, 0});       // final nun
    set('[', {0x05E3, 0, 0});       // final pe
    set('J', {0x05E5, 0, 0});       // final tsadi
    set('-', {kMaqaf, 0, 0});
    set('_', {kMaqaf, 0, 0});
    // Assumed vowels of the substitutes (in the order of their keys, the usual order of the
    // vowel table); C7, shown as "?", the meteg.
    constexpr std::pair<char, char16_t> kVowels[] = {
        {'!', 0x05B0}, {'@', 0x05B1}, {'#', 0x05B2}, {'$', 0x05B3}, {'%', 0x05B4}, {'^', 0x05B5},
        {'&', 0x05B6}, {'*', 0x05B7}, {'(', 0x05B8}, {')', 0x05B9}, {'=', 0x05BB},
    };
    for (unsigned b = 129; b < 256; ++b) {
        if (b != 160) {
            table[b] = {0, 0, 0};  // a point of stored text without a meaning here
        }
    }
    for (const HebrewPointSubstitute& point : kHebrewPointSubstitutes) {
        for (const auto& [substitute, vowel] : kVowels) {
            if (substitute == point.substitute) {
                set(substitute, {vowel, 0, 0});
                table[point.pointByte] = {vowel, 0, 0};
            }
        }
    }
    constexpr char16_t kMeteg = 0x05BD;
    set('?', {kMeteg, 0, 0});
    table[0xC7] = {kMeteg, 0, 0};
    table[0x9F] = {kDageshMark, 0, 0};
    return table;
}

std::u16string HebrewToUnicode(std::string_view text) {
    static const HebrewTable table = MakeHebrewTable();
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        for (const char16_t unit : table[Byte(c)]) {
            if (unit != 0) {
                out += unit;
            }
        }
    }
    return out;
}

std::u16string Cp1252ToUnicode(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += platform::Cp1252ToChar16(Byte(c));
    }
    return out;
}

}  // namespace

std::u16string FontTextToUnicode(FontEncoding encoding, std::string_view text) {
    switch (encoding) {
        case FontEncoding::kGreek:
        case FontEncoding::kSpGreek:
        case FontEncoding::kEzGreek:
            return GreekToUnicode(text);
        case FontEncoding::kHebrew:
        case FontEncoding::kSpHebrew:
        case FontEncoding::kEzHebrew:
            return HebrewToUnicode(text);
        case FontEncoding::kSpTrans:
            break;
    }
    return Cp1252ToUnicode(text);
}

}  // namespace kel
