/*
 * Keeps one position of book, chapter and verse and answers questions about it (which books a list
 * has, how many chapters and verses, what to call them) under one of several versification kinds.
 * Choosing a kind drops the cached book count and runs SetBook again, which works out bookIndex_
 * for that kind; the chapter and verse lookups then build on book_ and bookIndex_, so the kind and
 * the owner have to be in place before the book is set. Query methods given a non-zero book or
 * chapter also move the position there. Parse and ParseMarkupCode fill the position from text, and
 * Format turns it back into text. The built-in tables answer where no module table, per-book files
 * or book source does.
 */
#include "store/verse_ref.h"

#include <algorithm>

#include "store/canon.h"
#include "store/format/text_lines.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

using std::uint16_t;
using std::uint8_t;

using canon::kAdditionsToDaniel;
using canon::kAdditionsToEsther;
using canon::kEsther;
using canon::kSirach;
constexpr uint16_t kDaniel = 27;
constexpr uint16_t kMalachi = 39;
constexpr uint16_t kFirstAddition = canon::kFirstAdditionChapter;
constexpr uint16_t kLastAddition = canon::kLastAdditionChapter;
constexpr uint16_t kSirachPrologue = canon::kSirachPrologueChapter;
constexpr uint16_t kSirachPrologueVerses = 10;

namespace book_table = format::book_table;
namespace text_lines = format::text_lines;

// ---- The built-in 73-book canon ----------------------------------------------------------------

// Tobit and Judith after Nehemiah, 1 and 2 Maccabees after Esther, Wisdom and Sirach after the
// Song of Solomon, Baruch after Lamentations.
constexpr uint8_t kCanon[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 67, 68, 17,
    77, 78, 18, 19, 20, 21, 22, 70, 71, 23, 24, 25, 72, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
    51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
};
// BookCount gives the size of this list as the canon's book count and BookAt indexes it with
// position - 1, so a dropped or doubled entry would shift every later position.
static_assert(std::size(kCanon) == 73);

// The canon's Esther: the additions in their places.
constexpr uint16_t kCanonEstherChapters[] = {101, 1, 2, 3, 102, 4, 103, 104,
                                             5,   6, 7, 8, 105, 9, 10,  106};
// Verses of the additions A to F in the canon.
constexpr uint16_t kCanonEstherAdditionVerses[] = {17, 9, 30, 16, 24, 10};
// The row kDanielVerses stops at chapter 12, so chapters 13 and 14 of the canon's Daniel need
// their own verse counts, which BuiltInVerses gives before it turns to the row.
constexpr uint16_t kCanonDanielChapters = 14;
constexpr uint16_t kCanonDanielVerses13 = 64;
constexpr uint16_t kCanonDanielVerses14 = 42;
constexpr uint16_t kCanonMalachiChapters = 3;
// The canon's Malachi has three chapters, the last holding the verses of the row's chapters 3 and
// 4: 18 + 6 = 24.
constexpr uint16_t kCanonMalachiVerses3 = 24;

bool InCanon(uint16_t book) {
    return std::find(std::begin(kCanon), std::end(kCanon), book) != std::end(kCanon);
}

// ---- The built-in verse table -------------------------------------------------------------------

// Verses per chapter. Books 1-66 are the King James counts, except Esther 4 with 16 verses.
constexpr uint8_t kGenesis[] = {31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27,
                                33, 38, 18, 34, 24, 20, 67, 34, 35, 46, 22, 35, 43, 55, 32, 20, 31,
                                29, 43, 36, 30, 23, 23, 57, 38, 34, 34, 28, 34, 31, 22, 33, 26};
constexpr uint8_t kExodus[] = {22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31,
                               27, 36, 16, 27, 25, 26, 36, 31, 33, 18, 40, 37, 21, 43,
                               46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38};
constexpr uint8_t kLeviticus[] = {17, 16, 17, 35, 19, 30, 38, 36, 24, 20, 47, 8,  59, 57,
                                  33, 34, 16, 30, 37, 27, 24, 33, 44, 23, 55, 46, 34};
constexpr uint8_t kNumbers[] = {54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16,
                                33, 45, 41, 50, 13, 32, 22, 29, 35, 41, 30, 25,
                                18, 65, 23, 31, 40, 16, 54, 42, 56, 29, 34, 13};
constexpr uint8_t kDeuteronomy[] = {46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32,
                                    18, 29, 23, 22, 20, 22, 21, 20, 23, 30, 25, 22,
                                    19, 19, 26, 68, 29, 20, 30, 52, 29, 12};
constexpr uint8_t kJoshua[] = {18, 24, 17, 24, 15, 27, 26, 35, 27, 43, 23, 24,
                               33, 15, 63, 10, 18, 28, 51, 9,  45, 34, 16, 33};
constexpr uint8_t kJudges[] = {36, 23, 31, 24, 31, 40, 25, 35, 57, 18, 40,
                               15, 25, 20, 20, 31, 13, 31, 30, 48, 25};
constexpr uint8_t kRuth[] = {22, 23, 18, 22};
constexpr uint8_t k1Samuel[] = {28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23,
                                58, 30, 24, 42, 15, 23, 29, 22, 44, 25, 12, 25, 11, 31, 13};
constexpr uint8_t k2Samuel[] = {27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31,
                                39, 33, 37, 23, 29, 33, 43, 26, 22, 51, 39, 25};
constexpr uint8_t k1Kings[] = {53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43,
                               33, 34, 31, 34, 34, 24, 46, 21, 43, 29, 53};
constexpr uint8_t k2Kings[] = {18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25,
                               29, 38, 20, 41, 37, 37, 21, 26, 20, 37, 20, 30};
constexpr uint8_t k1Chronicles[] = {54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29,
                                    43, 27, 17, 19, 8,  30, 19, 32, 31, 31, 32, 34, 21, 30};
constexpr uint8_t k2Chronicles[] = {17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16,
                                    22, 15, 19, 14, 19, 34, 11, 37, 20, 12, 21, 27,
                                    28, 23, 9,  27, 36, 27, 21, 33, 25, 33, 27, 23};
constexpr uint8_t kEzra[] = {11, 70, 13, 24, 17, 22, 28, 36, 15, 44};
constexpr uint8_t kNehemiah[] = {11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31};
constexpr uint8_t kEstherVerses[] = {22, 23, 15, 16, 14, 14, 10, 17, 32, 3};
constexpr uint8_t kJob[] = {22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22,
                            35, 22, 16, 21, 29, 29, 34, 30, 17, 25, 6,  14, 23, 28,
                            25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24, 34, 17};
constexpr uint8_t kPsalms[] = {
    6,  12, 8,  8,  12, 10, 17, 9,  20,  18, 7,  8,  6,  7,  5,  11, 15, 50, 14, 9,  13, 31,
    6,  10, 22, 12, 14, 9,  11, 12, 24,  11, 22, 22, 28, 12, 40, 22, 13, 17, 13, 11, 5,  26,
    17, 11, 9,  14, 20, 23, 19, 9,  6,   7,  23, 13, 11, 11, 17, 12, 8,  12, 11, 10, 13, 20,
    7,  35, 36, 5,  24, 20, 28, 23, 10,  12, 20, 72, 13, 19, 16, 8,  18, 12, 13, 17, 7,  18,
    52, 17, 16, 15, 5,  23, 11, 13, 12,  9,  9,  5,  8,  28, 22, 35, 45, 48, 43, 13, 31, 7,
    10, 10, 9,  8,  18, 19, 2,  29, 176, 7,  8,  9,  4,  8,  5,  6,  5,  6,  8,  8,  3,  18,
    3,  3,  21, 26, 9,  8,  24, 13, 10,  7,  12, 15, 21, 10, 20, 14, 9,  6};
constexpr uint8_t kProverbs[] = {33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33,
                                 28, 24, 29, 30, 31, 29, 35, 34, 28, 28, 27, 28, 27, 33, 31};
constexpr uint8_t kEcclesiastes[] = {18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14};
constexpr uint8_t kSongOfSolomon[] = {17, 17, 11, 16, 16, 13, 13, 14};
constexpr uint8_t kIsaiah[] = {31, 22, 26, 6,  30, 13, 25, 22, 21, 34, 16, 6,  22, 32, 9,  14, 14,
                               7,  25, 6,  17, 25, 18, 23, 12, 21, 13, 29, 24, 33, 9,  20, 24, 17,
                               10, 22, 38, 22, 8,  31, 29, 25, 28, 28, 25, 13, 15, 22, 26, 11, 23,
                               15, 12, 17, 13, 12, 21, 14, 21, 22, 11, 12, 19, 12, 25, 24};
constexpr uint8_t kJeremiah[] = {19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27,
                                 22, 21, 21, 27, 23, 15, 18, 14, 30, 40, 10, 38, 24,
                                 22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18,
                                 16, 18, 22, 13, 30, 5,  28, 7,  47, 39, 46, 64, 34};
constexpr uint8_t kLamentations[] = {22, 22, 66, 22, 22};
constexpr uint8_t kEzekiel[] = {28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8,  63,
                                24, 32, 14, 49, 32, 31, 49, 27, 17, 21, 36, 26, 21, 26, 18, 32,
                                33, 31, 15, 38, 28, 23, 29, 49, 26, 20, 27, 31, 25, 24, 23, 35};
constexpr uint8_t kDanielVerses[] = {21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13};
constexpr uint8_t kHosea[] = {11, 23, 5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9};
constexpr uint8_t kJoel[] = {20, 32, 21};
constexpr uint8_t kAmos[] = {15, 16, 15, 13, 27, 14, 17, 14, 15};
constexpr uint8_t kObadiah[] = {21};
constexpr uint8_t kJonah[] = {17, 10, 10, 11};
constexpr uint8_t kMicah[] = {16, 13, 12, 13, 15, 16, 20};
constexpr uint8_t kNahum[] = {15, 13, 19};
constexpr uint8_t kHabakkuk[] = {17, 20, 19};
constexpr uint8_t kZephaniah[] = {18, 15, 20};
constexpr uint8_t kHaggai[] = {15, 23};
constexpr uint8_t kZechariah[] = {21, 13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21};
constexpr uint8_t kMalachiVerses[] = {14, 17, 18, 6};
constexpr uint8_t kMatthew[] = {25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36,
                                39, 28, 27, 35, 30, 34, 46, 46, 39, 51, 46, 75, 66, 20};
constexpr uint8_t kMark[] = {45, 28, 35, 41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20};
constexpr uint8_t kLuke[] = {80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59,
                             35, 35, 32, 31, 37, 43, 48, 47, 38, 71, 56, 53};
constexpr uint8_t kJohn[] = {51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57,
                             50, 38, 31, 27, 33, 26, 40, 42, 31, 25};
constexpr uint8_t kActs[] = {26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28,
                             41, 40, 34, 28, 41, 38, 40, 30, 35, 27, 27, 32, 44, 31};
constexpr uint8_t kRomans[] = {32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 23, 33, 27};
constexpr uint8_t k1Corinthians[] = {31, 16, 23, 21, 13, 20, 40, 13,
                                     27, 33, 34, 31, 13, 40, 58, 24};
constexpr uint8_t k2Corinthians[] = {24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14};
constexpr uint8_t kGalatians[] = {24, 21, 29, 31, 26, 18};
constexpr uint8_t kEphesians[] = {23, 22, 21, 32, 33, 24};
constexpr uint8_t kPhilippians[] = {30, 30, 21, 23};
constexpr uint8_t kColossians[] = {29, 23, 25, 18};
constexpr uint8_t k1Thessalonians[] = {10, 20, 13, 18, 28};
constexpr uint8_t k2Thessalonians[] = {12, 17, 18};
constexpr uint8_t k1Timothy[] = {20, 15, 16, 16, 25, 21};
constexpr uint8_t k2Timothy[] = {18, 26, 17, 22};
constexpr uint8_t kTitus[] = {16, 15, 15};
constexpr uint8_t kPhilemon[] = {25};
constexpr uint8_t kHebrews[] = {14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25};
constexpr uint8_t kJames[] = {27, 26, 18, 17, 20};
constexpr uint8_t k1Peter[] = {25, 25, 22, 19, 14};
constexpr uint8_t k2Peter[] = {21, 22, 18};
constexpr uint8_t k1John[] = {10, 29, 24, 21, 21};
constexpr uint8_t k2John[] = {13};
constexpr uint8_t k3John[] = {14};
constexpr uint8_t kJude[] = {25};
constexpr uint8_t kRevelation[] = {20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19,
                                   17, 18, 20, 8,  21, 18, 24, 21, 15, 27, 21};
constexpr uint8_t kTobit[] = {22, 14, 17, 20, 22, 18, 17, 21, 6, 14, 18, 22, 18, 15};
constexpr uint8_t kJudith[] = {16, 28, 9, 15, 24, 21, 32, 36, 14, 23, 23, 20, 20, 19, 14, 25};
constexpr uint8_t kWisdom[] = {16, 24, 19, 20, 23, 25, 30, 21, 18, 21,
                               26, 27, 19, 31, 19, 29, 21, 25, 22};
constexpr uint8_t kSirachVerses[] = {29, 18, 30, 31, 17, 37, 36, 19, 18, 30, 34, 18, 25,
                                     27, 20, 28, 27, 33, 26, 30, 28, 27, 27, 31, 25, 20,
                                     30, 26, 28, 25, 31, 24, 33, 26, 24, 27, 30, 34, 35,
                                     30, 24, 25, 35, 23, 26, 20, 25, 25, 16, 29, 30};
// The sixth chapter is the Letter of Jeremiah; Baruch itself has 5.
constexpr uint8_t kBaruch[] = {22, 35, 38, 37, 9, 72};
constexpr uint8_t k1Maccabees[] = {63, 70, 59, 61, 68, 63, 50, 32, 73, 89, 74, 53, 53, 49, 41, 24};
constexpr uint8_t k2Maccabees[] = {35, 32, 40, 50, 27, 31, 42, 36, 28, 38, 38, 46, 26, 46, 39};

struct VerseRow {
    uint8_t book;
    std::span<const uint8_t> verses;
};

// One row per book of the canon, in canon order.
constexpr VerseRow kVerseRows[] = {
    {1, kGenesis},       {2, kExodus},         {3, kLeviticus},       {4, kNumbers},
    {5, kDeuteronomy},   {6, kJoshua},         {7, kJudges},          {8, kRuth},
    {9, k1Samuel},       {10, k2Samuel},       {11, k1Kings},         {12, k2Kings},
    {13, k1Chronicles},  {14, k2Chronicles},   {15, kEzra},           {16, kNehemiah},
    {67, kTobit},        {68, kJudith},        {17, kEstherVerses},   {77, k1Maccabees},
    {78, k2Maccabees},   {18, kJob},           {19, kPsalms},         {20, kProverbs},
    {21, kEcclesiastes}, {22, kSongOfSolomon}, {70, kWisdom},         {71, kSirachVerses},
    {23, kIsaiah},       {24, kJeremiah},      {25, kLamentations},   {72, kBaruch},
    {26, kEzekiel},      {27, kDanielVerses},  {28, kHosea},          {29, kJoel},
    {30, kAmos},         {31, kObadiah},       {32, kJonah},          {33, kMicah},
    {34, kNahum},        {35, kHabakkuk},      {36, kZephaniah},      {37, kHaggai},
    {38, kZechariah},    {39, kMalachiVerses}, {40, kMatthew},        {41, kMark},
    {42, kLuke},         {43, kJohn},          {44, kActs},           {45, kRomans},
    {46, k1Corinthians}, {47, k2Corinthians},  {48, kGalatians},      {49, kEphesians},
    {50, kPhilippians},  {51, kColossians},    {52, k1Thessalonians}, {53, k2Thessalonians},
    {54, k1Timothy},     {55, k2Timothy},      {56, kTitus},          {57, kPhilemon},
    {58, kHebrews},      {59, kJames},         {60, k1Peter},         {61, k2Peter},
    {62, k1John},        {63, k2John},         {64, k3John},          {65, kJude},
    {66, kRevelation},
};
// Compares the number of rows only. Row order does not matter to TableVerseCount, which searches
// by book number, but a book of kCanon without a row would get 1 verse for its chapters.
static_assert(std::size(kVerseRows) == std::size(kCanon));

// 1326 chapters: the 1189 of books 1-66 and the 137 of the other seven books.
constexpr std::size_t ChaptersInRows() {
    std::size_t total = 0;
    for (const VerseRow& row : kVerseRows) {
        total += row.verses.size();
    }
    return total;
}
// Catches a chapter count dropped from or added to a row. A wrong verse count inside a row passes
// unnoticed, as only the row lengths are added up.
static_assert(ChaptersInRows() == 1326);

// The verse count of a chapter from the table; 1 for a book without a row and for a chapter
// outside its row.
uint16_t TableVerseCount(uint16_t book, uint16_t chapter) {
    const auto row = std::find_if(std::begin(kVerseRows), std::end(kVerseRows),
                                  [&](const VerseRow& r) { return r.book == book; });
    // Chapter 0 has to be turned away here: the index below is chapter - 1u, which for 0 would
    // wrap to a huge unsigned value and read far outside the row.
    if (row == std::end(kVerseRows) || chapter == 0 || chapter > row->verses.size()) {
        return 1;
    }
    return row->verses[chapter - 1u];
}

bool HasLetteredChapters(uint16_t book) {
    return book == kEsther || book == kAdditionsToEsther || book == kAdditionsToDaniel;
}

// Books whose chapter token may start with a letter.
bool TakesLetterChapters(uint16_t book) { return HasLetteredChapters(book) || book == kSirach; }

// Keeps the low byte, so 300 becomes 44 and 256 becomes 0. Markup numbers are reduced this way,
// whereas TypedNumber turns any value above 255 into 0.
uint16_t Low8(std::uint32_t value) { return static_cast<uint8_t>(value); }

// A typed chapter or verse number. One that does not fit in a byte is no chapter or verse that a
// book table can hold: it reads as 0, which refuses the reference, however large it is.
uint16_t TypedNumber(std::string_view token) {
    const std::uint32_t value = ParseDecimal(token);
    return value <= UINT8_MAX ? static_cast<uint16_t>(value) : uint16_t{0};
}

uint16_t U16(std::size_t value) { return static_cast<uint16_t>(value); }

// The chapter label. Letters go as far as 'Z' (the additions use A to F); a chapter beyond
// gives its number rather than a byte that is no letter.
std::string ChapterLabel(uint16_t book, uint16_t chapter, bool prologueAtAnyAddition) {
    // For a book with lettered chapters, 101 is labelled A, 102 B and so on; chapter 3 of the same
    // book falls through to its plain number.
    if (HasLetteredChapters(book) && chapter >= kFirstAddition &&
        chapter <= kFirstAddition + ('Z' - 'A')) {
        return std::string(1, canon::AdditionLetter(chapter));
    }
    // Format passes true and shows P for any Sirach chapter above 100; FormatChapterLabel passes
    // false, so there only the prologue's own number gives P and other chapters give their digits.
    if (book == kSirach && (prologueAtAnyAddition ? chapter > 100 : chapter == kSirachPrologue)) {
        return "P";
    }
    return FormatInteger(chapter);
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

VerseRef::VerseRef(ByteSpan table, bool perBookFiles) { InitSource(table, perBookFiles); }

VerseRef::VerseRef(uint16_t book, uint16_t chapter, uint16_t verse, ByteSpan table,
                   bool perBookFiles) {
    InitAt(book, chapter, verse, table, perBookFiles);
}

void VerseRef::InitAt(uint16_t book, uint16_t chapter, uint16_t verse, ByteSpan table,
                      bool perBookFiles) {
    // The source comes first because Set looks the book up in the list of the current kind. The
    // other way round, InitSource would clear the position just set.
    InitSource(table, perBookFiles);
    Set(book, chapter, verse);
}

// Clearing owner_ before SetSource matters: SetSource ends in SetBook, which for per-book files
// asks BookCount, and that gives 0 without an owner instead of calling one. The book is then
// recorded as not in the list until SetBook runs again with an owner in place.
void VerseRef::InitSource(ByteSpan table, bool perBookFiles) {
    owner_ = nullptr;
    bookSource_ = nullptr;
    book_ = 0;
    chapter_ = 0;
    verse_ = 0;
    SetSource(table, perBookFiles);  // finds book 0's index
}

// An empty table selects the plain range from book 1 to the last New Testament book, whatever
// perBookFiles says; the flag counts only when there is a table. Chapter and verse are kept.
void VerseRef::SetSource(ByteSpan table, bool perBookFiles) {
    table_ = table;
    cachedBookCount_ = 0;
    if (table.empty()) {
        kind_ = VersificationKind::BookRange;
        firstBook_ = 1;
        lastBook_ = static_cast<uint8_t>(canon::kNewTestamentLastBook);
    } else {
        kind_ = perBookFiles ? VersificationKind::PerBookFiles : VersificationKind::ModuleBookTable;
    }
    // bookIndex_ belongs to the former list and could point at another book's entry in the new
    // one, so the same book is looked up again. The Use methods below end this way for the same
    // reason.
    SetBook(book_);
}

// Both ends belong to the range. With first above last the range is empty: BookCount gives 0 and
// SetBook finds no book in it.
void VerseRef::UseBookRange(uint8_t first, uint8_t last) {
    table_ = {};
    cachedBookCount_ = 0;
    kind_ = VersificationKind::BookRange;
    firstBook_ = first;
    lastBook_ = last;
    SetBook(book_);
}

// table_ keeps its bytes, but nothing reads them while this kind is set.
void VerseRef::UseBuiltInCanon() {
    kind_ = VersificationKind::BuiltInCanon;
    cachedBookCount_ = 0;
    SetBook(book_);
}

// The source is held by pointer and asked again on later calls, so it must outlive its use here. A
// null source is allowed: the book list is then empty, and chapter counts come from the built-in
// table.
void VerseRef::UseBookSource(BookSource* source) {
    kind_ = VersificationKind::BookSource;
    bookSource_ = source;
    cachedBookCount_ = 0;
    SetBook(book_);
}

// ---- The module book table ----------------------------------------------------------------

uint16_t VerseRef::TableBookCount() const {
    const auto count = ByteReader::U16At(table_, book_table::kCount);
    if (!count) {
        return 0;
    }
    // Entries whose bytes lie past the table are not in it.
    const std::size_t fitting = (table_.size() - book_table::kFirstEntry) / TableEntry::kSize;
    // The division drops an entry that is cut off at the end of the table. If the stored count
    // says 70 and only 66 whole entries fit, the result is 66, which keeps index loops within the
    // bytes present.
    return U16(std::min<std::size_t>(*count, fitting));
}

bool VerseRef::ReadTableEntry(uint16_t index, TableEntry& entry) const {
    // Positions count from 1. kNotInList is what bookIndex_ holds for a book the list lacks, so
    // callers may pass bookIndex_ straight in and take false as "no such book".
    if (index == 0 || index == kNotInList || index > TableBookCount()) {
        return false;
    }
    ByteReader reader(table_, book_table::EntryOffset(index));
    entry = TableEntry::Read(reader);
    if (!reader.Ok()) {
        return false;
    }
    // A chapter list that runs past the table leaves the book without chapters.
    if (entry.chapterList > table_.size() ||
        book_table::Chapter::kSize * std::size_t{entry.chapterCount} >
            table_.size() - entry.chapterList) {
        // With a count of 0, ChaptersInBook reports no chapters and the search in VersesInChapter
        // does not start, so neither follows the bad offset. The entry itself still counts as
        // read, and the book stays in the list.
        entry.chapterCount = 0;
    }
    return true;
}

// A module table stores a chapter as one byte, with special codes for the lettered additions and
// the Sirach prologue. The first addition code becomes 101, the next 102, up to the last one. The
// same byte in a book without such chapters is an ordinary chapter number, which is why the book
// is tested along with the code.
uint16_t VerseRef::MapChapterCode(uint16_t book, uint8_t code) {
    if (book == kSirach && code == book_table::kSirachPrologueCode) {
        return kSirachPrologue;
    }
    if (HasLetteredChapters(book) && code >= book_table::kFirstAdditionCode &&
        code <= book_table::kLastAdditionCode) {
        return static_cast<uint16_t>(kFirstAddition + (code - book_table::kFirstAdditionCode));
    }
    return code;
}

// ---- The book list --------------------------------------------------------------------------

uint16_t VerseRef::FindInList(uint16_t book) {
    const uint16_t count = BookCount();
    // The test for 0 ends the loop when the count is 65535: the 16-bit index would wrap to 0 after
    // the last position and stay below the count forever.
    for (uint16_t i = 1; i <= count && i != 0; ++i) {
        uint16_t at = 0;
        if (kind_ == VersificationKind::ModuleBookTable) {
            TableEntry entry;
            at = ReadTableEntry(i, entry) ? entry.book : 0;
        } else {
            // Reached only with a non-zero count, which for per-book files comes from the owner.
            // Without an owner and with nothing cached the count is 0 and the loop body is not
            // entered.
            at = owner_->PerBookFileBookAt(i);
        }
        if (at == book) {
            return i;
        }
    }
    return kNotInList;
}

// What bookIndex_ means depends on the kind: for a module table and per-book files it is the
// position in the list, counted from 1; for the other kinds it is the book number itself. A book
// that is not listed is still stored in book_, with kNotInList as its index. Chapter and verse are
// left as they were.
void VerseRef::SetBook(uint16_t book) {
    book_ = book;
    switch (kind_) {
        case VersificationKind::ModuleBookTable:
        case VersificationKind::PerBookFiles:
            bookIndex_ = FindInList(book);
            break;
        case VersificationKind::BookRange:
            bookIndex_ = book >= firstBook_ && book <= lastBook_ ? book : kNotInList;
            break;
        case VersificationKind::BuiltInCanon:
        case VersificationKind::BookSource:
            // Membership is decided by the canon for a book source too; the source itself is not
            // asked.
            bookIndex_ = InCanon(book) ? book : kNotInList;
            break;
    }
}

// Stores the numbers as given, without checking them against the book. ParseMarkupCode relies on
// this to store a verse of 0, and WrapToValid deals with chapters that lie outside the book.
void VerseRef::Set(uint16_t book, uint16_t chapter, uint16_t verse) {
    SetBook(book);
    chapter_ = chapter;
    verse_ = verse;
}

uint16_t VerseRef::BookCount() {
    switch (kind_) {
        case VersificationKind::ModuleBookTable:
            // A cached 0 stands for "not counted yet", so a list that really is empty is counted
            // afresh on each call. Whatever changes the source must reset the cache to 0.
            if (cachedBookCount_ == 0) {
                cachedBookCount_ = TableBookCount();
            }
            return cachedBookCount_;
        case VersificationKind::PerBookFiles:
            if (cachedBookCount_ == 0 && owner_ != nullptr) {
                cachedBookCount_ = owner_->PerBookFileCount();
            }
            return cachedBookCount_;
        case VersificationKind::BookRange:
            // Both ends count: books 40 to 66 give 66 - 40 + 1 = 27. The comparison keeps a
            // reversed range from turning into a huge unsigned count.
            return lastBook_ >= firstBook_ ? U16(lastBook_ - firstBook_ + 1) : 0;
        case VersificationKind::BuiltInCanon:
            return U16(std::size(kCanon));
        case VersificationKind::BookSource:
            return bookSource_ != nullptr ? bookSource_->BookCount() : 0;
    }
    return 0;
}

// Maps a position, counted from 1, to a book number, with 0 for a position outside the list. A
// book source checks the position itself, which is why it is handled before the bounds test.
uint16_t VerseRef::BookAt(uint16_t index) {
    if (kind_ == VersificationKind::BookSource) {
        return bookSource_ != nullptr ? bookSource_->BookAt(index) : 0;
    }
    if (index == 0 || index > BookCount()) {
        return 0;
    }
    switch (kind_) {
        case VersificationKind::ModuleBookTable: {
            TableEntry entry;
            if (!ReadTableEntry(index, entry)) {
                return 0;
            }
            // A successful read of a module table also moves bookIndex_ to this entry while book_
            // stays put. ChaptersInBook(0) would then describe the entry just read, so code that
            // needs the old index has to save it, as IndexOfBook does.
            bookIndex_ = index;
            return entry.book;
        }
        case VersificationKind::PerBookFiles:
            return owner_->PerBookFileBookAt(index);
        case VersificationKind::BookRange:
            // In a range that starts at book 40, position 3 gives 40 + 3 - 1 = 42.
            return U16(firstBook_ + index - 1);
        case VersificationKind::BuiltInCanon:
            return kCanon[index - 1];
        case VersificationKind::BookSource:
            break;
    }
    return 0;
}

uint16_t VerseRef::IndexOfBook(uint16_t book) {
    const uint16_t current = bookIndex_;
    const uint16_t count = BookCount();
    uint16_t found = 0;
    for (uint16_t i = 1; i <= count && i != 0; ++i) {
        if (BookAt(i) == book) {
            found = i;
            break;
        }
    }
    // Undoes the moves of bookIndex_ that BookAt made during the walk, so the question leaves the
    // current book's lookups unchanged. A book that is not found gives 0 here, whereas FindInList
    // gives kNotInList.
    bookIndex_ = current;
    return found;
}

uint16_t VerseRef::ChaptersInBook(uint16_t book) {
    // 0 asks about the current book. Any other number becomes the current book and stays so after
    // the call, with chapter_ and verse_ untouched.
    if (book != 0) {
        SetBook(book);
    }
    switch (kind_) {
        case VersificationKind::ModuleBookTable: {
            TableEntry entry;
            return ReadTableEntry(bookIndex_, entry) ? entry.chapterCount : 0;
        }
        case VersificationKind::PerBookFiles:
            return owner_ != nullptr ? owner_->PerBookFileChapterCount(book_) : 0;
        case VersificationKind::BuiltInCanon:
            // The canon differs from the built-in chapter counts in these books. Esther has 16
            // entries because its six additions stand among the ten numbered chapters.
            if (book_ == kEsther) {
                return U16(std::size(kCanonEstherChapters));
            }
            if (book_ == kDaniel) {
                return kCanonDanielChapters;
            }
            if (book_ == kMalachi) {
                return kCanonMalachiChapters;
            }
            break;
        case VersificationKind::BookSource:
            if (bookSource_ != nullptr) {
                return bookSource_->ChapterCount(book_);
            }
            break;
        case VersificationKind::BookRange:
            break;
    }
    // Reached by a plain range, by the canon's other books and by a book source that is null. A
    // module table and per-book files have returned by now, with 0 when they cannot answer.
    return BookNameTable::BuiltInChapterCount(book_);
}

uint16_t VerseRef::ChapterNumberAt(uint16_t index) {
    if (kind_ == VersificationKind::BookSource && bookSource_ != nullptr) {
        return bookSource_->ChapterAt(book_, index);
    }
    // Passing 0 keeps the current book. The bound also protects the lookups below, which use index
    // - 1 as an array index or a record offset.
    if (index == 0 || index > ChaptersInBook(0)) {
        return 0;
    }
    switch (kind_) {
        case VersificationKind::ModuleBookTable: {
            TableEntry entry;
            if (!ReadTableEntry(bookIndex_, entry)) {
                return 1;
            }
            // The code is the first byte of the chapter record, so position 3 is read two records
            // after the start of the list. The mapping uses the book number of the entry, not
            // book_.
            const auto code = ByteReader::U8At(
                table_, entry.chapterList + book_table::Chapter::kSize * (std::size_t{index} - 1));
            return code ? MapChapterCode(entry.book, *code) : 1;
        }
        case VersificationKind::PerBookFiles:
            return bookIndex_ == kNotInList ? 1 : owner_->PerBookFileChapterNumberAt(book_, index);
        case VersificationKind::BuiltInCanon:
            if (book_ == kEsther) {
                // Position 1 gives 101 (addition A), position 2 gives chapter 1, position 5 gives
                // 102 and position 6 gives chapter 4. In this book a position must not be taken
                // for a chapter number.
                return kCanonEstherChapters[index - 1];
            }
            break;
        case VersificationKind::BookRange:
        case VersificationKind::BookSource:
            break;
    }
    return index;
}

uint16_t VerseRef::VersesInChapter(uint16_t chapter) {
    // A non-zero chapter becomes the current one and stays so; 0 asks about the chapter already
    // set. When no count can be found the answer is 1, not 0.
    if (chapter != 0) {
        chapter_ = chapter;
    }
    if (kind_ == VersificationKind::PerBookFiles) {
        return owner_ != nullptr ? owner_->PerBookFileVerseCount(book_, chapter_) : 1;
    }
    if (kind_ != VersificationKind::ModuleBookTable) {
        return BuiltInVerses();
    }
    TableEntry entry;
    if (!ReadTableEntry(bookIndex_, entry)) {
        return 1;
    }
    ByteReader reader(table_, entry.chapterList);
    for (uint16_t j = 0; j < entry.chapterCount; ++j) {
        const book_table::Chapter stored = book_table::Chapter::Read(reader);
        // The list is searched by mapped number instead of being indexed by chapter - 1, because
        // lettered chapters may stand among the numbered ones. A record that could not be read
        // never matches.
        if (reader.Ok() && MapChapterCode(entry.book, stored.code) == chapter_) {
            return stored.verses;
        }
    }
    return 1;
}

uint16_t VerseRef::BuiltInVerses() {
    if (kind_ == VersificationKind::BuiltInCanon) {
        if (book_ == kEsther) {
            // The canon's chapters 11 to 16 are the additions 101 to 106.
            uint16_t chapter = chapter_;
            // Chapter 11 becomes 101 and 16 becomes 106, so both ways of numbering the additions
            // reach the same counts. Addition D, whether given as 14 or 104, takes the fourth
            // entry, 16 verses.
            if (chapter >= 11 && chapter <= 16) {
                chapter = static_cast<uint16_t>(chapter + (kFirstAddition - 11));
            }
            if (chapter >= kFirstAddition && chapter <= kLastAddition) {
                return kCanonEstherAdditionVerses[chapter - kFirstAddition];
            }
        } else if (book_ == kDaniel && chapter_ == 13) {
            return kCanonDanielVerses13;
        } else if (book_ == kDaniel && chapter_ == 14) {
            return kCanonDanielVerses14;
        } else if (book_ == kMalachi && chapter_ == 3) {
            return kCanonMalachiVerses3;
        }
    }
    // Answered before the bounds check, since the table row holds just the numbered chapters and
    // would not know the prologue.
    if (book_ == kSirach && chapter_ == kSirachPrologue) {
        return kSirachPrologueVerses;
    }
    // A book source counts the parts it has, not the book's chapters: its chapter numbers are
    // bounded by the built-in chapters that the verse table holds.
    const uint16_t chapters = kind_ == VersificationKind::BookSource
                                  ? BookNameTable::BuiltInChapterCount(book_)
                                  : ChaptersInBook(0);
    // The bound follows the kind, not just the table row: in the canon Malachi has 3 chapters, so
    // chapter 4 gives 1 although the row holds a fourth count of 6.
    if (chapter_ > chapters) {
        return 1;
    }
    return TableVerseCount(book_, chapter_);
}

uint16_t VerseRef::ChapterCountOf(VerseRefOwner* owner, uint16_t book, ByteSpan table,
                                  bool perBookFiles) {
    // Works on a temporary reference, so no caller's position moves. The owner has to follow the
    // construction, which clears it, and come before ChaptersInBook, whose SetBook may need it to
    // find the book among per-book files.
    VerseRef ref(table, perBookFiles);
    ref.SetOwner(owner);
    return ref.ChaptersInBook(book);
}

uint16_t VerseRef::ChapterNumberOf(VerseRefOwner* owner, uint16_t book, uint16_t index,
                                   ByteSpan table, bool perBookFiles) {
    VerseRef ref(table, perBookFiles);
    ref.SetOwner(owner);
    // ChapterNumberAt takes no book and works on the current one, so the book is set here, after
    // the owner that its lookup may ask.
    ref.SetBook(book);
    return ref.ChapterNumberAt(index);
}

// ---- Stepping ---------------------------------------------------------------------------------

void VerseRef::WrapToValid() {
    // Brings a position that was stepped past the end of a book or of the canon back into range.
    // The book number is corrected even without an owner; the chapter corrections below need a
    // current document.
    if (book_ > canon::kLastBook) {
        SetBook(1);
    }
    if (owner_ == nullptr || !owner_->HasCurrentDocument()) {
        return;
    }
    // Chapter 0 means a step back from chapter 1. The position goes to the last chapter of the
    // book numbered one lower, verse 1; from book 1 it stops at 1:1.
    if (chapter_ == 0) {
        if (book_ <= 1) {
            Set(1, 1, 1);
        } else {
            const uint16_t original = book_;
            SetBook(static_cast<uint16_t>(book_ - 1));
            const uint16_t last = ChaptersInBook(0);
            // The book below has no chapters under the current source, so the original book is
            // restored and chapter_ stays 0.
            if (last == 0) {
                SetBook(original);
            } else {
                chapter_ = last;
                verse_ = 1;
            }
        }
    }
    // A chapter beyond the end moves on to chapter 1 of the next book number, and from the last
    // book round to book 1. For a document with deuterocanonical books this step is skipped and
    // the chapter stays as it is.
    if (!owner_->CurrentDocumentHasDeuterocanonicalBooks() && chapter_ > ChaptersInBook(0)) {
        if (book_ >= canon::kLastBook) {
            Set(1, 1, 1);
        } else {
            Set(static_cast<uint16_t>(book_ + 1), 1, 1);
        }
    }
}

// ---- Names and text ---------------------------------------------------------------------------

std::string VerseRef::BookShortName() {
    return owner_ != nullptr ? owner_->BookNames().ShortName(book_) : std::string();
}

std::string VerseRef::BookFullName() {
    return owner_ != nullptr ? owner_->BookNames().FullName(book_) : std::string();
}

std::string VerseRef::FormatChapterLabel() const { return ChapterLabel(book_, chapter_, false); }

// Writes the position as text into text_, so the next call overwrites the result. A verse or
// chapter of 0 is first turned into 1 in the reference itself, not just in the text.
std::string_view VerseRef::Format(int style) {
    if (verse_ == 0) {
        verse_ = 1;
    }
    if (chapter_ == 0) {
        chapter_ = 1;
    }
    const std::string label = ChapterLabel(book_, chapter_, true);
    // The compact style never names the book, the short and full styles always do, and any other
    // style names it only at 1:1. Without the name, chapter 3 verse 1 reads "3:1" and verse 16
    // reads "16 ", so the chapter shows only where it begins.
    const bool named = style == kStyleCompact                        ? false
                       : style == kStyleShort || style == kStyleFull ? true
                                                                     : chapter_ == 1 && verse_ == 1;
    std::string text;
    if (named) {
        // Book 0 gives an empty text in the named form. kNoChapter leaves the name alone, dropping
        // the verse as well, and kNoVerse leaves name and chapter.
        if (book_ != 0) {
            text = style == kStyleFull ? BookFullName() : BookShortName();
            if (chapter_ != kNoChapter) {
                text += " " + label;
                if (verse_ != kNoVerse) {
                    (text += ':') += FormatInteger(verse_);
                }
            }
        }
    } else if (verse_ == 1) {
        text = label + ":1";
    } else {
        text = FormatInteger(verse_) + " ";
    }
    // A long name is cut to kMaxText characters. The zero goes in after them, so text_ needs room
    // for kMaxText + 1.
    const std::size_t length = std::min(text.size(), kMaxText);
    std::copy_n(text.begin(), length, text_.begin());
    text_[length] = '\0';
    return Text();
}

// ---- Parsing ----------------------------------------------------------------------------------

uint16_t VerseRef::ParseChapterToken(uint16_t book, std::string_view token) {
    // Turns typed chapter text into a chapter number, judging letters by the first character
    // alone: in Esther "C" gives 103. An empty token counts as a zero character, which no letter
    // test matches.
    const char first = token.empty() ? '\0' : token.front();
    if (HasLetteredChapters(book) && first >= 'A' && first <= 'F') {
        return static_cast<uint16_t>(kFirstAddition + (first - 'A'));
    }
    if (book == kAdditionsToDaniel) {
        // This book has no chapter that is refused: 3 and 2 give 103 and 102, and whatever else
        // was not caught as a letter above gives 101.
        return first == '3' ? 103 : first == '2' ? 102 : 101;
    }
    if (book == kSirach && first == 'P') {
        return kSirachPrologue;
    }
    return TypedNumber(token);
}

// Reads a typed reference one character at a time. "JOHN 3:16" matches the name at the blank,
// takes 3 as the chapter and 16 as the verse; "JOHN 3" keeps verse 1, which is set as soon as a
// chapter starts. The name is looked up only when a delimiter follows it. The position changes
// while reading, so after a false result it may hold a partial reference, and a caller that needs
// the old one must save it.
bool VerseRef::Parse(std::string_view text) {
    enum class State { BeforeBook, BookName, AfterBook, Chapter, AfterChapter, VerseNumber };
    chapter_ = 0;
    verse_ = 0;
    BookNameTable* names = owner_ != nullptr ? &owner_->BookNames() : nullptr;
    State state = State::BeforeBook;
    std::string token;
    bool bookFound = false;
    // The terminating zero is one of the characters the machine reads.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        const bool delimiter = IsDelimiterChar(c);
        const bool digit = StartsWithDigit(text.substr(i));
        bool done = c == '\0';
        switch (state) {
            case State::BeforeBook:
                // Leading delimiters are skipped. The closing zero is not a delimiter, so an empty
                // text puts it into the token and the loop ends with no book found.
                if (!delimiter) {
                    token.assign(1, c);
                    state = State::BookName;
                }
                break;
            case State::BookName:
                if (!delimiter) {
                    token.push_back(c);
                    break;
                }
                // An unknown token keeps growing: '1 John' is tried as '1', then as '1JOHN'.
                if (names != nullptr) {
                    const BookNameTable::BookMatch match = names->MatchBook(token);
                    if (match.book != 0) {
                        bookFound = true;
                        state = State::AfterBook;
                        // Digits that end the token after the name are the chapter ('GEN1:5',
                        // '1JOHN3:16'); this delimiter ends that chapter.
                        std::size_t digits = token.size();
                        // Walks back over the digits at the end of the token but never into the
                        // part the match covered, so a digit belonging to the name stays with it.
                        // For "GEN1" with three characters matched it stops at 3, leaving "GEN"
                        // and "1".
                        while (digits > match.length &&
                               StartsWithDigit(std::string_view(token).substr(digits - 1))) {
                            --digits;
                        }
                        if (digits == token.size()) {
                            SetBook(match.book);
                        } else {
                            // The name before the digits is looked up alone, as a blank after
                            // it would have it: 'JUDITH2' is Judith, not Jude by "Jud" alone.
                            std::string name = token.substr(0, digits);
                            const std::uint16_t book = names->MatchBook(name).book;
                            SetBook(book != 0 ? book : match.book);
                            // The token now holds just the chapter digits, which ParseChapterToken
                            // reads whole. The next state is AfterChapter because the delimiter in
                            // hand has already ended the chapter.
                            token.erase(0, digits);
                            verse_ = 1;
                            chapter_ = ParseChapterToken(book_, token);
                            state = State::AfterChapter;
                        }
                    }
                }
                break;
            case State::AfterBook:
                if (delimiter) {
                    break;
                }
                // A letter after a matched name normally means that the name goes on, so it joins
                // the token and the longer name is looked up at the next delimiter. For Esther,
                // Sirach and the additions it is read as a lettered chapter instead.
                if (!digit && !TakesLetterChapters(book_)) {
                    token.push_back(c);  // a name of several words: 'Song of Solomon'
                    state = State::BookName;
                    break;
                }
                token.assign(1, c);
                verse_ = 1;
                chapter_ = ParseChapterToken(book_, token);
                state = State::Chapter;
                break;
            case State::Chapter:
                if (digit) {
                    token.push_back(c);
                } else {
                    state = State::AfterChapter;
                }
                // The number is worked out again from the whole token after each character, so
                // "119" passes through 1 and 11 on the way. The first character that is not a
                // digit ends the chapter and is used up, whatever it is.
                chapter_ = ParseChapterToken(book_, token);
                break;
            case State::AfterChapter:
                // Any character that is not a delimiter starts the verse, the closing zero too.
                // "JOHN 3:" therefore reads verse 0 and is refused, while "JOHN 3" ends in the
                // Chapter state and keeps its verse 1.
                if (!delimiter) {
                    token.assign(1, c);
                    verse_ = TypedNumber(token);
                    state = State::VerseNumber;
                }
                break;
            case State::VerseNumber:
                if (!delimiter && c != '\0') {
                    token.push_back(c);
                } else {
                    verse_ = TypedNumber(token);
                    // The first delimiter after the verse ends the reading, so "3:16-18" gives
                    // verse 16 and the rest is ignored.
                    done = true;
                }
                break;
        }
        // Checked after each character in every state, so an overlong name, chapter or verse
        // refuses the whole text.
        if (token.size() >= kMaxToken) {
            return false;
        }
        if (done) {
            break;
        }
    }
    return bookFound && chapter_ != 0 && verse_ != 0;
}

// Reads a position from a line of document markup, trying a verse tag, then a book line, then a
// leading verse number. The result is 1 only for a verse tag with all three numbers; the other
// forms may still change the position although they give 0.
int VerseRef::ParseMarkupCode(std::string_view text) {
    const std::size_t tagStart = text_lines::kVerseTagStart.size();
    if (text.starts_with(text_lines::kVerseTagStart) && StartsWithDigit(text.substr(tagStart))) {
        const std::string_view code = text.substr(tagStart, kMarkupCodeWindow);
        uint16_t numbers[3] = {0, 0, 0};
        int pieces = 0;
        std::size_t start = 0;
        for (; pieces < 3; ++pieces) {
            std::size_t end = code.find('.', start);
            // The first two numbers must end at a dot. The third may end at a dot or, when none
            // follows within the window, at the tag's end.
            if (end == std::string_view::npos && pieces == 2) {
                end = code.find(text_lines::kVerseTagEnd, start);
            }
            if (end == std::string_view::npos) {
                break;
            }
            numbers[pieces] = Low8(ParseDecimal(code.substr(start, end - start)));
            start = end + 1;
        }
        // The position is set even from an incomplete code, with 0 for the missing numbers. A code
        // of 43.3.16 gives 43, 3 and 16 and the result 1; when no dot follows the 3 of 43.3, the
        // reading stops with book 43, chapter 0, verse 0 and the result 0.
        Set(numbers[0], numbers[1], numbers[2]);
        return pieces == 3 ? 1 : 0;
    }
    // Any line that starts like a book line is read as one.
    if (text.starts_with(text_lines::kBookLineStart.front())) {
        uint16_t book = 0;
        uint16_t chapter = 0;
        const std::size_t blank = text.find(' ');
        if (blank != std::string_view::npos) {
            const std::string_view digits = text.substr(blank + 1);
            const auto digitAt = [&](std::size_t i) -> int {
                // The start is held to the size because substr throws for a position past the end.
                // digits[i] is read only once a digit is known to stand there.
                return StartsWithDigit(digits.substr(std::min(i, digits.size()))) ? digits[i] - '0'
                                                                                  : -1;
            };
            const auto add = [](uint16_t value, int scale, int digit) {
                // A place without a digit adds nothing and does not shift the others, since each
                // digit has its fixed weight.
                return digit < 0 ? value : static_cast<uint16_t>(value + scale * digit);
            };
            book = add(add(book, 10, digitAt(0)), 1, digitAt(1));
            chapter = add(add(add(chapter, 100, digitAt(2)), 10, digitAt(3)), 1, digitAt(4));
            // The digits after the blank are two for the book and three for the chapter: "19119"
            // is book 19, chapter 119. A sixth digit extends the chapter, so "430031" gives book
            // 43 and chapter 3 * 10 + 1 = 31.
            if (digitAt(5) >= 0) {
                chapter = static_cast<uint16_t>(chapter * 10 + digitAt(5));
            }
        }
        // Verse 0 marks the start of a book line before any verse. A line without a blank sets all
        // three numbers to 0.
        Set(book, chapter, 0);
        return 0;
    }
    const std::string_view start = text.substr(0, kVerseNumberWindow);
    // A '>' near the start means the line opens with markup and not with a verse number, so the
    // position stays as it is.
    if (start.find('>') != std::string_view::npos) {
        return 0;
    }
    // The first verse of a chapter is written with its chapter, as Format does with "3:1". Without
    // this test the decimal read below would take the 3 for the verse.
    if (start.find(":1") != std::string_view::npos) {
        verse_ = 1;
        return 0;
    }
    bool ok = false;
    const std::uint32_t verse = ParseDecimal(start, &ok);
    // ok tells a line without a leading number, which keeps the current verse, from one that
    // really starts with 0.
    if (ok) {
        verse_ = Low8(verse);
    }
    return 0;
}

// ---- Number lists -----------------------------------------------------------------------------

std::size_t ParseNumberList(std::string_view text, std::span<std::uint16_t> slots) {
    if (slots.empty()) {
        return 0;
    }
    // Every character that is not a digit moves on by one slot, so "3,16" fills 3 and 16, while
    // "3, 16" fills 3, 0 and 16 because the comma and the blank each count. Slots that are not
    // reached keep their old contents.
    std::size_t slot = 0;
    slots[0] = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (StartsWithDigit(text.substr(i))) {
            // The 16-bit value wraps for long numbers: 70000 is stored as 4464.
            slots[slot] = static_cast<std::uint16_t>(slots[slot] * 10 + (c - '0'));
            continue;
        }
        ++slot;
        if (slot == slots.size()) {
            break;  // no slot left for what follows
        }
        slots[slot] = 0;
    }
    // This is the index of the last slot filled, not a count, so a single number gives 0, as does
    // an empty text. It equals slots.size() when a separator came after the last slot, and a
    // caller must not use it as an index then.
    return slot;
}

}  // namespace kel
