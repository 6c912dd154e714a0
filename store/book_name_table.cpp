#include "store/book_name_table.h"

#include <algorithm>
#include <array>

#include "store/text_helpers.h"

namespace kel {
namespace {

// The names as the program has always stored them; typed references are matched against them,
// so their spellings ("Colosians", "Additions to Ester", "Suzanna", "Bell and the Dragon") stay.
constexpr std::string_view kBuiltInList =
    "|1,Gen,Genesis,Ge,Gn,"
    "|2,Exo,Exodus,Ex,"
    "|3,Lev,Leviticus,Le,"
    "|4,Num,Numbers,Nu,"
    "|5,Deu,Deuteronomy,De,Du,"
    "|6,Jos,Joshua,"
    "|7,Judg,Judges,Judg,Jdg,"
    "|8,Rth,Ruth,Ruth,Ru,"
    "|9,1Sa,1 Samuel,iSam,Sam,"
    "|10,2Sa,2 Samuel,iiSam,"
    "|11,1Ki,1 Kings,iKi,Ki,"
    "|12,2Ki,2 Kings,iiKi,"
    "|13,1Ch,1 Chronicles,iCh,Ch,"
    "|14,2Ch,2 Chronicles,iiCh,"
    "|15,Eza,Ezra,Ezra,Ezr,"
    "|16,Neh,Nehemiah,Ne,"
    "|17,Est,Esther,Es,"
    "|18,Job,Job,"
    "|19,Psa,Psalms,Ps,"
    "|20,Pro,Proverbs,Pr,"
    "|21,Ecc,Ecclesiastes,Ec,"
    "|22,SS,Song of Solomon,So,Can,"
    "|23,Isa,Isaiah,Isi,"
    "|24,Jer,Jeremiah,"
    "|25,Lam,Lamentations,La,"
    "|26,Ezk,Ezekiel,Eze,"
    "|27,Dan,Daniel,Da,"
    "|28,Hos,Hosea,Ho,"
    "|29,Joe,Joel,Joel,"
    "|30,Amo,Amos,Amos,Am,"
    "|31,Obd,Obadiah,Ob,"
    "|32,Jon,Jonah,"
    "|33,Mic,Micah,"
    "|34,Nah,Nahum,Na,"
    "|35,Hab,Habakkuk,"
    "|36,Zep,Zephaniah,"
    "|37,Hag,Haggai,"
    "|38,Zch,Zechariah,Zec,"
    "|39,Mal,Malachi,"
    "|40,Mat,Matthew,Matt,Mt,"
    "|41,Mar,Mark,Mark,Mk,"
    "|42,Luk,Luke,Luke,Lu,Lk,"
    "|43,Jn,John,John,Jo,Jn,"
    "|44,Act,Acts,Acts,Ac,"
    "|45,Rom,Romans,Ro,Rm,Rms,"
    "|46,1Co,1 Corinthians,1Cor,1C,iC,"
    "|47,2Co,2 Corinthians,2Cor,2C,iiC,"
    "|48,Gal,Galatians,Ga,"
    "|49,Eph,Ephesians,Ep,"
    "|50,Phi,Philippians,Phil,Php,pp,"
    "|51,Col,Colosians,Co,Cl,"
    "|52,1Th,1 Thessalonians,1Thess,iTh,Th,"
    "|53,2Th,2 Thessalonians,2Thess,iiTh,2Q,"
    "|54,1Ti,1 Timothy,1Tim,iTi,Tim,"
    "|55,2Ti,2 Timothy,2Tim,iiTi,2T,"
    "|56,Tit,Titus,Titus,Ti,"
    "|57,Phm,Philemon,Philem,Phl,Pm,"
    "|58,Heb,Hebrews,He,Hb,"
    "|59,Jam,James,James,Ja,Jm,"
    "|60,1Pe,1 Peter,1Peter,1P,iP,"
    "|61,2Pe,2 Peter,2Peter,2P,iiP,"
    "|62,1Jo,1 John,1John,1J,iJ,"
    "|63,2Jo,2 John,2John,2J,iiJ,"
    "|64,3Jo,3 John,3John,3J,iiiJ,"
    "|65,Jud,Jude,Jude,Ju,Jd,"
    "|66,Rev,Revelation,Re,Rv,"
    "|67,Tob,Tobit,"
    "|68,Jdt,Judith,"
    "|69,Add,Additions to Ester,"
    "|70,Wis,Wisdom of Solomon,"
    "|71,Sir,Sirach,"
    "|72,Bar,Baruch,"
    "|73,Let,Letter of Jeremiah,"
    "|74,Azar,Prayer of Azariah,"
    "|75,Suz,Suzanna,"
    "|76,Bel,Bell and the Dragon,"
    "|77,1Mac,1 Maccabees,"
    "|78,2Mac,2 Maccabees,"
    "|79,1Esd,1 Esdras,"
    "|80,Man,Prayer of Manasseh,"
    "|81,p151,Psalm 151,"
    "|82,3Mac,3 Maccabees,"
    "|83,2Esd,2 Esdras,"
    "|84,4Mac,4 Maccabees,"
    "|85,ADa,ADan,Additions to Daniel,";

// Chapters of books 1 to 85, in book order. Books 1-66 have the chapters of the Protestant canon
// (1189 in all).
constexpr std::uint8_t kChapterCounts[] = {
    50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5,  48, 12, 14, 3,  9, 1,  4,  7,  3,  3,  3,  2,  14, 4,  28, 16,  24, 21, 28,
    16, 16, 13, 6,  6,  4,  4,  5, 3,  6,  4,  3,  1,  13, 5,  5,  3,  5,  1,   1,  1,  22,
    14, 16, 15, 19, 51, 5,  1,  1, 1,  1,  16, 15, 9,  1,  1,  7,  16, 18, 3,
};
static_assert(std::size(kChapterCounts) == BookNameTable::kBookCount);

// Prefixes tried after the short names and Genesis' longer names, before the longer names of
// the other books.
struct FixedPrefix {
    std::string_view prefix;
    std::uint16_t book;
};
constexpr FixedPrefix kFixedPrefixes[] = {
    {"SAM", 9},  {"KI", 11},  {"2KG", 12}, {"CH", 13},  {"CAN", 22},
    {"COR", 46}, {"PHL", 57}, {"TH", 52},  {"TIM", 54}, {"PET", 60},
};

// A text beginning "Phile" is Philemon: the short name "Phi" of Philippians would take it first.
constexpr std::string_view kPhilemonPrefix = "PHILE";
constexpr std::uint16_t kPhilemon = 57;
// Tried last, in the upper case that FindBook gives every text.
constexpr std::string_view kMarkPrefix = "MR";
constexpr std::uint16_t kMark = 41;

// The names a book can be typed as beyond its short name, in the order they are tried (the
// third alternative is only stored).
constexpr std::int32_t kMatchedLongColumns[] = {
    BookNameTable::kFullColumn, BookNameTable::kFirstAltColumn, BookNameTable::kSecondAltColumn};

// The stored name is a prefix of the text (bit folding, over the name's length).
bool IsPrefixOf(std::string_view name, std::string_view text) {
    return !name.empty() && CompareNoCaseN(name, text, name.size()) == 0;
}

bool IsWholeOf(std::string_view name, std::string_view text) {
    return name.size() == text.size() && IsPrefixOf(name, text);
}

// The columns of every entry (index 0 unused), found once by walking the list.
using EntryColumns = std::array<std::string_view, BookNameTable::kThirdAltColumn + 1>;
constexpr auto kEntries = [] {
    std::array<EntryColumns, BookNameTable::kBookCount + 1> entries{};
    const std::string_view list = kBuiltInList;
    std::size_t at = 0;
    while (at < list.size() && list[at] == '|') {
        std::size_t book = 0;
        for (++at; list[at] != ','; ++at) {
            book = book * 10 + static_cast<std::size_t>(list[at] - '0');
        }
        std::size_t column = 0;
        for (++at; at < list.size() && list[at] != '|'; ++column) {
            const std::size_t comma = list.find(',', at);
            entries.at(book).at(column) = list.substr(at, comma - at);
            at = comma + 1;
        }
    }
    return entries;
}();

constexpr bool EveryBookIsNamed() {
    for (std::size_t book = 1; book < kEntries.size(); ++book) {
        if (kEntries[book][BookNameTable::kShortColumn].empty() ||
            kEntries[book][BookNameTable::kFullColumn].empty()) {
            return false;
        }
    }
    return true;
}
static_assert(EveryBookIsNamed());

}  // namespace

std::string_view BookNameTable::BuiltInList() { return kBuiltInList; }

std::string_view BookNameTable::ColumnText(std::uint16_t book, std::int32_t column) {
    if (book == 0 || book > kBookCount || column < 0 || column > kThirdAltColumn) {
        return {};
    }
    return kEntries[book][static_cast<std::size_t>(column)];
}

void BookNameTable::CopyColumn(std::string_view column) {
    const std::size_t length = std::min(column.size(), kMaxName);
    std::copy_n(column.begin(), length, name_.begin());
    name_[length] = '\0';
}

std::string BookNameTable::LoadName(std::uint16_t book, std::int32_t column) {
    if (!loaded_ || book != cachedBook_ || column != cachedColumn_) {
        loaded_ = true;
        cachedBook_ = book;
        cachedColumn_ = column;
        CopyColumn(ColumnText(book, column));
    }
    return std::string(name_.data());
}

BookNameTable::BookMatch BookNameTable::MatchBook(std::string& text) const {
    ToUpperString(text);
    const std::string_view typed = text;
    const auto name = [](int book, std::int32_t column) {
        return ColumnText(static_cast<std::uint16_t>(book), column);
    };
    const auto found = [](int book, std::size_t length) {
        return BookMatch{static_cast<std::uint16_t>(book), length};
    };

    if (IsPrefixOf(kPhilemonPrefix, typed)) {
        return found(kPhilemon, kPhilemonPrefix.size());
    }
    // A whole name is taken before any prefix: otherwise a short name that begins a longer
    // name of a later book would win ("Jud" of Jude inside "Judith").
    for (int book = 1; book <= kBookCount; ++book) {
        for (const std::int32_t column : kMatchedLongColumns) {
            if (IsWholeOf(name(book, column), typed)) {
                return found(book, typed.size());
            }
        }
    }
    for (int book = 1; book <= kBookCount; ++book) {
        if (const std::string_view shortName = name(book, kShortColumn);
            IsPrefixOf(shortName, typed)) {
            return found(book, shortName.size());
        }
    }
    const auto longNames = [&](int book) -> BookMatch {
        for (const std::int32_t column : kMatchedLongColumns) {
            if (const std::string_view longName = name(book, column); IsPrefixOf(longName, typed)) {
                return found(book, longName.size());
            }
        }
        return {};
    };
    if (const BookMatch genesis = longNames(1); genesis.book != 0) {
        return genesis;
    }
    for (const FixedPrefix& fixed : kFixedPrefixes) {
        if (IsPrefixOf(fixed.prefix, typed)) {
            return found(fixed.book, fixed.prefix.size());
        }
    }
    for (int book = 2; book <= kBookCount; ++book) {
        if (const BookMatch match = longNames(book); match.book != 0) {
            return match;
        }
    }
    if (typed.starts_with(kMarkPrefix)) {
        return found(kMark, kMarkPrefix.size());
    }
    return {};
}

std::uint16_t BookNameTable::BuiltInChapterCount(std::uint16_t book) {
    return book >= 1 && book <= kBookCount ? kChapterCounts[book - 1u] : 0;
}

}  // namespace kel
