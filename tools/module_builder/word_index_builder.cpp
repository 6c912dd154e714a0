#include "tools/module_builder/word_index_builder.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>

#include "platform/code_page.h"
#include "store/book_name_table.h"
#include "store/byte_io.h"
#include "store/canon.h"
#include "store/format/word_index.h"
#include "store/text_helpers.h"
#include "tools/module_builder/module_index_builder.h"

namespace kel::builder {
namespace {

namespace word_index = format::word_index;
using word_index::HasBlankBit;
using word_index::kMaxDictionaries;
using word_index::kMaxDigraphs;
using word_index::kMaxRanges;

// A stored word: its first byte and at most word_index::kMaxWordBytes more.
constexpr std::size_t kMaxWordBytes = 1 + word_index::kMaxWordBytes;
constexpr std::size_t kMaxChapterIndex = 255;
constexpr std::size_t kMaxRecord = 65000;
// Compression-8 e-book records decode into at most this many characters.
constexpr std::size_t kMaxRecordText = 8000;

// Characters that stand for the characters from 0x80 on in a compression-5 word stream, whose
// bytes after the first must lie below 0x80. The decoder writes digits, letters, ':', blanks
// and the tags of verse numbers itself, so none of those may stand for anything.
constexpr std::string_view kSubstitutePool = "~`^|{}#$%&*+=@_\\";

bool IsWordChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c >= 0xC0 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C ||
           c == 0x9E || c == 0x9F || c == 0x83;
}

bool IsInnerWordChar(unsigned char c) { return c == '\'' || c == 0x92 || c == '-'; }

// A text as words and the strings between them: between[0] before the first word, between[i]
// after word i - 1.
struct Segments {
    std::vector<std::string> words;
    std::vector<std::string> between;
};

// The length of the tag at text[i] ('<', a name without blanks, '>'), 0 when none starts there.
std::size_t TagLength(std::string_view text, std::size_t i) {
    constexpr std::size_t kMaxTag = 40;
    if (text[i] != '<') {
        return 0;
    }
    for (std::size_t j = i + 1; j < text.size() && j - i < kMaxTag; ++j) {
        if (text[j] == '>') {
            return j > i + 1 ? j - i + 1 : 0;
        }
        if (text[j] == ' ' || text[j] == '<' || text[j] == '\n') {
            return 0;
        }
    }
    return 0;
}

// With tagWords a tag is one word, as the mark-up of real modules is stored (the blank-bit kinds
// join their words without rules, so a tag word keeps the text exact).
Segments Segment(std::string_view text, bool tagWords) {
    Segments out;
    out.between.emplace_back();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (const std::size_t tag = tagWords ? TagLength(text, i) : 0; tag > 0) {
            out.words.emplace_back(text.substr(i, tag));
            out.between.emplace_back();
            i += tag;
            continue;
        }
        if (!IsWordChar(c)) {
            out.between.back() += text[i++];
            continue;
        }
        std::string word;
        while (i < text.size()) {
            const auto w = static_cast<unsigned char>(text[i]);
            if (IsWordChar(w)) {
                word += text[i++];
            } else if (IsInnerWordChar(w) && i + 1 < text.size() &&
                       IsWordChar(static_cast<unsigned char>(text[i + 1]))) {
                word += text[i++];
            } else {
                break;
            }
        }
        out.words.push_back(std::move(word));
        out.between.emplace_back();
    }
    return out;
}

// A token of the text: a dictionary word and, for the blank-bit kinds, whether a blank follows.
// at is where the token's characters begin in the text the tokens decode to; it is exact for the
// tokens a text record may begin with (every token of the blank-bit kinds, the plain words of the
// others), which are never glued to the text before them.
struct Token {
    std::string word;
    bool blank = false;
    std::size_t at = 0;
};

// The tokens whose decoding gives text exactly (with a blank after it when trailingBlank).
// Scanned-dictionary rules: a word gets a blank after it; a word with a leading blank is glued
// to the text before it, taking back the blank that ends it, and gets none.
std::vector<Token> Tokenize(std::string_view text, std::uint8_t kind, bool trailingBlank) {
    const Segments s = Segment(text, HasBlankBit(kind));
    std::vector<Token> tokens;
    std::size_t at = 0;
    if (HasBlankBit(kind)) {
        // Words of these kinds join without rules: each token's text follows the one before.
        const auto push = [&](std::string word, bool blank) {
            const std::size_t size = word.size();
            tokens.push_back(Token{std::move(word), blank, at});
            at += size + (blank ? 1 : 0);
        };
        const auto addBetween = [&](std::string piece) {
            if (piece.empty()) {
                return;
            }
            if (piece.back() == ' ' && !tokens.empty() && !tokens.back().blank && piece == " ") {
                tokens.back().blank = true;
                ++at;
                return;
            }
            const bool blank = piece.size() > 1 && piece.back() == ' ';
            if (blank) {
                piece.pop_back();
            }
            // Long pieces are split.
            while (piece.size() > kMaxWordBytes) {
                push(piece.substr(0, kMaxWordBytes), false);
                piece.erase(0, kMaxWordBytes);
            }
            push(piece, blank);
        };
        addBetween(s.between[0]);
        for (std::size_t i = 0; i < s.words.size(); ++i) {
            push(s.words[i], false);
            addBetween(s.between[i + 1]);
        }
        if (trailingBlank) {
            if (!tokens.empty() && !tokens.back().blank) {
                tokens.back().blank = true;
            } else {
                push(" ", false);
            }
        }
        return tokens;
    }
    // Here only the plain words (and a head that does not begin with a blank) are placed
    // exactly: a glued word begins by taking back the character before it.
    std::string head = s.between[0];
    if (s.words.empty() && trailingBlank) {
        head += ' ';
    }
    if (!head.empty()) {
        tokens.push_back(Token{head, false, 0});  // the first word is written as it is
        if (head[0] != ' ') {
            tokens.push_back(Token{" ", false, head.size()});  // takes back the blank after it
        }
    }
    at = s.between[0].size();
    for (std::size_t i = 0; i < s.words.size(); ++i) {
        tokens.push_back(Token{s.words[i], false, at});
        const std::string& after = s.between[i + 1];
        at += s.words[i].size();
        const bool last = i + 1 == s.words.size();
        if (!last) {
            if (after != " ") {
                tokens.push_back(Token{" " + after, false, at});
            }
        } else if (trailingBlank) {
            if (!after.empty()) {
                tokens.push_back(Token{" " + after + " ", false, at});
            }
        } else {
            tokens.push_back(Token{" " + after, false, at});
        }
        at += after.size();
    }
    return tokens;
}

// The tables of a scanned dictionary and the stored form of its words.
struct WordCoder {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> substitutions;  // stored, shown
    std::vector<std::uint8_t> digraphs;                                // two characters a digraph
    std::uint8_t wordStartOffset = 0;

    std::string Unsubstitute(std::string_view word) const {
        return word_index::UndoSubstitutions(word, substitutions);
    }
    // The pairing the reader applies to queries.
    std::string Compress(std::string_view word) const {
        return word_index::CompressDigraphs(word, digraphs);
    }
    std::size_t DigraphCount() const {
        return digraphs.size() / word_index::DictionaryHeader::kDigraphWidth;
    }
    std::optional<std::string> Stored(std::string_view word, std::string& error) const {
        // The decoder reads a blank or '<' only as the plain first character of a word, so the
        // first character of such words stays out of the digraphs.
        const std::string plain = Unsubstitute(word);
        std::string out = !plain.empty() && (plain[0] == ' ' || plain[0] == '<')
                              ? plain.substr(0, 1) + Compress(std::string_view(plain).substr(1))
                              : Compress(plain);
        if (out.empty() || out.size() > kMaxWordBytes) {
            error = "word too long to store: " + std::string(word.substr(0, 40));
            return std::nullopt;
        }
        out[0] = static_cast<char>(static_cast<std::uint8_t>(out[0]) + wordStartOffset);
        if ((static_cast<std::uint8_t>(out[0]) & word_index::kWordStartBit) == 0) {
            error = "the word-start offset does not mark the word " + std::string(word);
            return std::nullopt;
        }
        for (std::size_t i = 1; i < out.size(); ++i) {
            const auto b = static_cast<std::uint8_t>(out[i]);
            if (b == 0 || b >= word_index::kWordStartBit ||
                (b > DigraphCount() && b <= kMaxDigraphs && b < 0x20)) {
                error = "a character of the word cannot be stored: " + std::string(word);
                return std::nullopt;
            }
        }
        return out;
    }
};

// Chooses the substitutions for the characters from 0x80 on and the most frequent pairs as
// digraphs.
std::optional<WordCoder> MakeCoder(const std::map<std::string, std::size_t>& counts,
                                   const WordIndexOptions& options, std::string& error) {
    WordCoder coder;
    coder.wordStartOffset = options.wordStartOffset;
    std::set<unsigned char> used;
    for (const auto& [word, count] : counts) {
        used.insert(word.begin(), word.end());
    }
    std::size_t pool = 0;
    for (const unsigned char c : used) {
        if (c < word_index::kWordStartBit) {
            continue;
        }
        while (pool < kSubstitutePool.size() &&
               used.count(static_cast<unsigned char>(kSubstitutePool[pool])) != 0) {
            ++pool;
        }
        if (pool == kSubstitutePool.size()) {
            error = "too many characters from 0x80 on to substitute";
            return std::nullopt;
        }
        coder.substitutions.emplace_back(static_cast<std::uint8_t>(kSubstitutePool[pool++]), c);
    }
    std::map<std::pair<char, char>, std::size_t> pairs;
    for (const auto& [word, count] : counts) {
        const std::string plain = coder.Unsubstitute(word);
        for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
            pairs[{plain[i], plain[i + 1]}] += count;
        }
    }
    std::vector<std::pair<std::size_t, std::pair<char, char>>> ranked;
    for (const auto& [pair, count] : pairs) {
        ranked.emplace_back(count, pair);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    const std::size_t wanted = std::min({options.digraphCount, kMaxDigraphs, ranked.size()});
    for (std::size_t d = 0; d < wanted; ++d) {
        coder.digraphs.push_back(static_cast<std::uint8_t>(ranked[d].second.first));
        coder.digraphs.push_back(static_cast<std::uint8_t>(ranked[d].second.second));
    }
    return coder;
}

// The dictionaries of a set of words: the words in code order, their codes, and where each
// dictionary starts.
struct Dictionaries {
    std::vector<std::string> words;  // in code order
    std::unordered_map<std::string, std::uint16_t> codes;
    std::vector<std::size_t> starts;  // index of each dictionary's first word
};

std::optional<Dictionaries> NumberWords(const std::map<std::string, std::size_t>& counts,
                                        const WordIndexOptions& options,
                                        const std::vector<std::string>& stored,
                                        std::size_t headerBytes, std::string& error) {
    // The most frequent words first: outside 256 mode they take one byte.
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const auto& [word, count] : counts) {
        ranked.emplace_back(count, word);
    }
    std::vector<std::size_t> order(ranked.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ranked[a].first != ranked[b].first ? ranked[a].first > ranked[b].first
                                                  : ranked[a].second < ranked[b].second;
    });
    const bool indexed = options.compression == 8;
    const bool mode256 = word_index::Is256Mode(options.kind);
    Dictionaries out;
    std::uint32_t code =
        indexed ? word_index::kFirstIndexedCode - 1 : word_index::FirstScannedCount(mode256);
    std::size_t bytes = indexed ? options.dictionaryBytes + 1 : headerBytes;
    std::size_t inDictionary = 0;
    for (const std::size_t i : order) {
        const std::string& word = ranked[i].second;
        const std::size_t size = stored[i].size() + (indexed ? 1 : 0);
        const bool full =
            bytes + size > options.dictionaryBytes ||
            (options.wordsPerDictionary != 0 && inDictionary >= options.wordsPerDictionary);
        if (out.starts.empty() || full) {
            if (out.starts.size() == kMaxDictionaries) {
                error = "the words do not fit five dictionaries";
                return std::nullopt;
            }
            out.starts.push_back(out.words.size());
            bytes = 0;
            inDictionary = 0;
        }
        code = indexed ? code + 1 : word_index::NextScannedCode(code, mode256);
        const std::uint32_t limit =
            HasBlankBit(options.kind) ? word_index::kMaxBlankBitCode : word_index::kMaxCode;
        if (code > limit) {
            error = "too many different words for the codes of this kind";
            return std::nullopt;
        }
        out.codes[word] = static_cast<std::uint16_t>(code);
        out.words.push_back(word);
        bytes += size;
        ++inDictionary;
    }
    return out;
}

// The first dictionary record's header; word-indexed ones take their ranges and word count.
word_index::DictionaryHeader Header(std::uint8_t kind, std::size_t count,
                                    std::vector<word_index::ChapterIndexEntry> chapterIndex,
                                    const WordCoder& coder, const WordIndexOptions& options) {
    word_index::DictionaryHeader h;
    h.kind = kind;
    h.dictionaryCount = static_cast<std::uint8_t>(count);
    h.chapterIndex = std::move(chapterIndex);
    h.tableOffset = options.tableOffset;
    h.wordStartOffset = coder.wordStartOffset;
    h.noVerseNumbers =
        options.noVerseNumbers ? word_index::DictionaryHeader::kNoVerseNumbers : std::uint8_t{0};
    h.substitutions = coder.substitutions;
    h.digraphs = coder.digraphs;
    return h;
}

std::uint8_t KindOf(const WordIndexOptions& options) {
    if (options.kind != 0) {
        return options.kind;
    }
    return options.compression == 8 ? 9 : 3;
}

// The scanned dictionaries of a compression-5 module: record 3 (header and the first words),
// then "ol" records from record 5 on.
std::optional<std::vector<std::vector<std::uint8_t>>> ScannedDictionaryRecords(
    const Dictionaries& dictionaries, const std::unordered_map<std::string, std::string>& stored,
    std::uint8_t kind, std::vector<word_index::ChapterIndexEntry> chapterIndex,
    const WordCoder& coder, const WordIndexOptions& options) {
    std::vector<std::vector<std::uint8_t>> records;
    const std::size_t count = dictionaries.starts.size();
    for (std::size_t d = 0; d < count; ++d) {
        ByteWriter out;
        if (d == 0) {
            Header(kind, count, std::move(chapterIndex), coder, options).Write(out, false);
        } else {
            const std::string& first = dictionaries.words[dictionaries.starts[d]];
            word_index::WriteFurtherHeader(out, dictionaries.codes.at(first));
        }
        const std::size_t end =
            d + 1 < count ? dictionaries.starts[d + 1] : dictionaries.words.size();
        for (std::size_t w = dictionaries.starts[d]; w < end; ++w) {
            out.Bytes(std::string_view(stored.at(dictionaries.words[w])));
        }
        records.push_back(out.Take());
    }
    return records;
}

// The tokens of a text and the counts of their words.
void CountTokens(const std::vector<Token>& tokens, std::map<std::string, std::size_t>& counts) {
    for (const Token& token : tokens) {
        ++counts[token.word];
    }
}

// Compression 8: the dictionaries of one range. Record D holds the header, the range table, the
// word offset table of every word of the range and no words of its own; the words are in
// dictionaries 2 to 5.
std::optional<std::vector<std::vector<std::uint8_t>>> IndexedDictionaryRecords(
    const std::map<std::string, std::size_t>& counts,
    const std::vector<word_index::DictionaryRange>& ranges, std::uint8_t kind,
    const WordIndexOptions& options, Dictionaries& dictionaries, std::string& error) {
    std::vector<std::string> plain;
    for (const auto& [word, count] : counts) {
        plain.push_back(word);
    }
    auto numbered = NumberWords(counts, options, plain, 0, error);
    if (!numbered) {
        return std::nullopt;
    }
    dictionaries = std::move(*numbered);
    const std::size_t count = dictionaries.starts.size() + 1;
    if (count > kMaxDictionaries) {
        error = "the words do not fit four dictionaries";
        return std::nullopt;
    }
    std::vector<std::vector<std::uint8_t>> records;
    word_index::DictionaryHeader header = Header(kind, count, {}, WordCoder{}, options);
    header.ranges = ranges;
    header.wordCount = static_cast<std::uint16_t>(dictionaries.words.size());
    ByteWriter first;
    header.Write(first, true);
    // Each word's offset in its own dictionary's word data.
    std::vector<ByteWriter> data(dictionaries.starts.size());
    std::vector<std::uint16_t> offsets;
    for (std::size_t d = 0; d < dictionaries.starts.size(); ++d) {
        const std::size_t end = d + 1 < dictionaries.starts.size() ? dictionaries.starts[d + 1]
                                                                   : dictionaries.words.size();
        for (std::size_t w = dictionaries.starts[d]; w < end; ++w) {
            if (data[d].Position() > 0xFFFF) {
                error = "a dictionary is too large for its word offsets";
                return std::nullopt;
            }
            offsets.push_back(static_cast<std::uint16_t>(data[d].Position()));
            data[d].Bytes(std::string_view(dictionaries.words[w])).U8(0);
        }
    }
    for (const std::uint16_t offset : offsets) {
        first.U16(offset);
    }
    if (first.Position() > kMaxRecord) {
        error = "too many different words for one word offset table";
        return std::nullopt;
    }
    records.push_back(first.Take());
    for (std::size_t d = 0; d < dictionaries.starts.size(); ++d) {
        ByteWriter out;
        const std::string& firstWord = dictionaries.words[dictionaries.starts[d]];
        word_index::WriteFurtherHeader(out, dictionaries.codes.at(firstWord));
        out.Bytes(ByteSpan(data[d].Data()));
        records.push_back(out.Take());
    }
    return records;
}

// Lays the records out: record 2 empty, the first dictionary record at 3, record 4 empty (the
// reader passes over it), the further dictionaries from 5, then the text records.
std::vector<std::vector<std::uint8_t>> LayOut(std::vector<std::vector<std::uint8_t>> dictionaries,
                                              std::vector<std::vector<std::uint8_t>> texts) {
    std::vector<std::vector<std::uint8_t>> records;
    records.emplace_back();  // record 2
    records.push_back(std::move(dictionaries[0]));
    records.emplace_back();  // record 4
    for (std::size_t d = 1; d < dictionaries.size(); ++d) {
        records.push_back(std::move(dictionaries[d]));
    }
    for (auto& text : texts) {
        records.push_back(std::move(text));
    }
    return records;
}

// The number of records that the dictionaries of one range take, first record at d (the record
// after it is passed over when it is record 4).
std::size_t DictionarySpan(std::size_t count, std::size_t first) {
    return first + 1 == word_index::kPassedOverRecord && count > 1 ? count + 1 : count;
}

// What a compression-8 text record holds: verse markers and tokens.
struct Item {
    bool marker = false;
    std::uint8_t book = 0;
    std::uint8_t chapter = 0;
    std::uint8_t verse = 0;
    Token token;
};

std::map<std::string, std::size_t> CountRange(const std::vector<std::vector<Item>>& records,
                                              std::size_t first, std::size_t last) {
    std::map<std::string, std::size_t> counts;
    for (std::size_t r = first; r <= last; ++r) {
        for (const Item& item : records[r]) {
            if (!item.marker) {
                ++counts[item.token.word];
            }
        }
    }
    return counts;
}

// The records of a compression-8 module from record 2 on: indexRecords empty records (the index
// area, filled by the caller), each range's dictionaries from the record after them (record 4
// passed over when the first one is record 3), then the text records.
std::optional<WordIndexedRecords> BuildIndexedRecords(const std::vector<std::vector<Item>>& records,
                                                      std::uint8_t kind,
                                                      const WordIndexOptions& options,
                                                      std::size_t indexRecords,
                                                      std::string& error) {
    for (const auto& record : records) {
        for (const Item& item : record) {
            if (!item.marker && item.token.word.size() > kMaxWordBytes) {
                error = "word too long to store: " + item.token.word.substr(0, 40);
                return std::nullopt;
            }
        }
    }
    const std::size_t perRange = options.recordsPerRange == 0
                                     ? std::max<std::size_t>(records.size(), 1)
                                     : options.recordsPerRange;
    // First the ranges and where their dictionaries lie, then every range's records with the
    // whole range table.
    const std::size_t firstDictionary = kFirstIndexRecord + indexRecords;
    if (firstDictionary > 0xFFFF) {
        error = "the index area is too large";
        return std::nullopt;
    }
    std::vector<word_index::DictionaryRange> ranges;
    std::size_t offset = 0;
    for (std::size_t first = 0; first < records.size(); first += perRange) {
        const std::size_t last = std::min(first + perRange, records.size()) - 1;
        Dictionaries numbering;
        auto dictionaries = IndexedDictionaryRecords(CountRange(records, first, last), {}, kind,
                                                     options, numbering, error);
        if (!dictionaries) {
            return std::nullopt;
        }
        ranges.push_back(word_index::DictionaryRange{static_cast<std::uint16_t>(offset),
                                                     static_cast<std::uint16_t>(first),
                                                     static_cast<std::uint16_t>(last)});
        offset += DictionarySpan(dictionaries->size(), firstDictionary + offset);
    }
    if (ranges.size() > kMaxRanges) {
        error = "more than 200 dictionary ranges";
        return std::nullopt;
    }
    WordIndexedRecords result;
    result.records.resize(indexRecords);
    result.firstDictionaryRecord = static_cast<std::uint16_t>(firstDictionary);
    std::vector<std::vector<std::uint8_t>> texts;
    for (const word_index::DictionaryRange& range : ranges) {
        Dictionaries numbering;
        auto dictionaries =
            IndexedDictionaryRecords(CountRange(records, range.firstIndex, range.lastIndex), ranges,
                                     kind, options, numbering, error);
        if (!dictionaries) {
            return std::nullopt;
        }
        const std::size_t at = firstDictionary + range.recordOffset;
        for (std::size_t i = 0; i < dictionaries->size(); ++i) {
            if (i == 1 && at + 1 == word_index::kPassedOverRecord) {
                result.records.emplace_back();  // passed over
            }
            result.records.push_back(std::move((*dictionaries)[i]));
        }
        for (std::size_t r = range.firstIndex; r <= range.lastIndex; ++r) {
            ByteWriter out;
            for (const Item& item : records[r]) {
                if (item.marker) {
                    word_index::WriteIndexedMarker(out, item.book, item.chapter, item.verse);
                    continue;
                }
                word_index::WriteIndexedCode(out, numbering.codes.at(item.token.word),
                                             item.token.blank);
            }
            result.totalUnits += static_cast<std::uint32_t>(out.Position() / word_index::kUnitSize);
            texts.push_back(out.Take());
        }
    }
    if (kFirstIndexRecord + result.records.size() + texts.size() > 0xFFFF) {
        error = "too many records";
        return std::nullopt;
    }
    result.firstTextRecord = static_cast<std::uint16_t>(kFirstIndexRecord + result.records.size());
    result.textRecordCount = static_cast<std::uint16_t>(texts.size());
    for (auto& text : texts) {
        result.records.push_back(std::move(text));
    }
    return result;
}

}  // namespace

std::optional<WordIndexedRecords> BuildWordIndexedBible(const std::vector<BibleVerse>& verses,
                                                        const WordIndexOptions& options,
                                                        std::string& error) {
    const std::uint8_t kind = KindOf(options);
    const bool indexed = options.compression == 8;
    if ((options.compression != 5 && !indexed) ||
        (word_index::IsIndexedOnlyKind(kind) && !indexed) || !word_index::IsKnownKind(kind)) {
        error = "compression 5 takes dictionary kinds 3 to 6, compression 8 kinds 3 to 10";
        return std::nullopt;
    }
    std::vector<std::vector<Token>> tokens;
    std::map<std::string, std::size_t> counts;
    for (const BibleVerse& verse : verses) {
        if (verse.book == 0 || verse.chapter == 0 || verse.verse == 0) {
            error = "a verse reference has a 0";
            return std::nullopt;
        }
        tokens.push_back(Tokenize(verse.text, kind, indexed));
        CountTokens(tokens.back(), counts);
    }

    WordIndexedRecords result;
    if (!indexed) {
        auto coder = MakeCoder(counts, options, error);
        if (!coder) {
            return std::nullopt;
        }
        std::vector<std::string> stored;
        std::unordered_map<std::string, std::string> storedOf;
        for (const auto& [word, count] : counts) {
            auto form = coder->Stored(word, error);
            if (!form) {
                return std::nullopt;
            }
            stored.push_back(*form);
            storedOf[word] = *form;
        }
        // Text records hold whole chapters.
        std::vector<std::vector<std::uint8_t>> texts;
        std::vector<std::uint8_t> current;
        std::vector<std::vector<std::pair<std::uint8_t, std::uint8_t>>> recordBooks;
        std::size_t v = 0;
        // Headers are measured after numbering; 2000 bytes leave room for the header.
        auto numbered = NumberWords(counts, options, stored, 2000, error);
        if (!numbered) {
            return std::nullopt;
        }
        const bool mode256 = word_index::Is256Mode(kind);
        while (v < verses.size()) {
            const std::uint8_t book = verses[v].book;
            const std::uint8_t chapter = verses[v].chapter;
            std::vector<std::uint8_t> chapterBytes;
            ByteWriter out(chapterBytes);
            for (; v < verses.size() && verses[v].book == book && verses[v].chapter == chapter;
                 ++v) {
                word_index::VerseMarker{book, chapter, verses[v].verse}.Write(out);
                for (const Token& token : tokens[v]) {
                    word_index::WriteScannedCode(out, numbered->codes.at(token.word), mode256);
                }
            }
            if (chapterBytes.size() > kMaxRecord) {
                error = "a chapter is larger than a text record can be";
                return std::nullopt;
            }
            if (!current.empty() && current.size() + chapterBytes.size() > options.recordSize) {
                texts.push_back(std::move(current));
                current.clear();
            }
            if (current.empty()) {
                recordBooks.emplace_back();
            }
            auto& books = recordBooks.back();
            if (books.empty() || books.back().first != book) {
                books.emplace_back(book, chapter);
            }
            current.insert(current.end(), chapterBytes.begin(), chapterBytes.end());
        }
        if (!current.empty()) {
            texts.push_back(std::move(current));
        }
        const std::size_t dictionaryCount = numbered->starts.size();
        // Records 2, 3 (dictionary 1) and 4, then dictionaries 2 to 5 from record 5.
        const auto firstText = static_cast<std::uint16_t>(
            word_index::NextDictionaryRecord(word_index::kVerseDictionaryRecord) +
            (dictionaryCount - 1));
        std::vector<word_index::ChapterIndexEntry> chapterIndex;
        for (std::size_t r = 0; r < recordBooks.size(); ++r) {
            for (const auto& [book, chapter] : recordBooks[r]) {
                chapterIndex.push_back({book, chapter, static_cast<std::uint16_t>(firstText + r)});
            }
        }
        if (chapterIndex.size() > kMaxChapterIndex) {
            error = "more than 255 chapter index entries: use larger text records";
            return std::nullopt;
        }
        auto dictionaries = ScannedDictionaryRecords(*numbered, storedOf, kind,
                                                     std::move(chapterIndex), *coder, options);
        if ((*dictionaries)[0].size() > kMaxRecord) {
            error = "the first dictionary is too large";
            return std::nullopt;
        }
        result.firstTextRecord = firstText;
        result.textRecordCount = static_cast<std::uint16_t>(texts.size());
        result.records = LayOut(std::move(*dictionaries), std::move(texts));
        return result;
    }

    // Compression 8: records of about recordSize bytes that decode into at most
    // kMaxRecordText characters; a longer verse goes on in the next record.
    std::vector<std::vector<Item>> records(1);
    std::size_t size = 0;
    std::size_t chars = 0;
    // Whether the item began a new record.
    const auto add = [&](Item item, std::size_t bytes, std::size_t text, bool canStart) {
        const bool starts = !records.back().empty() && canStart &&
                            (size + bytes > options.recordSize || chars + text > kMaxRecordText);
        if (starts) {
            records.emplace_back();
            size = chars = 0;
        }
        records.back().push_back(std::move(item));
        size += bytes;
        chars += text;
        return starts;
    };
    // Where each verse begins: its text record (counted from the first) and the offset of its
    // first character in the record's decoded text, where each verse reads as its text and a
    // blank.
    struct VerseStart {
        std::size_t record = 0;
        std::size_t offset = 0;
    };
    std::vector<VerseStart> starts;
    std::size_t decoded = 0;  // characters the current record decodes to so far
    for (std::size_t v = 0; v < verses.size(); ++v) {
        const std::string& text = verses[v].text;
        if (!HasBlankBit(kind) && (text.empty() || text[0] == ' ' || text[0] == '<')) {
            // Such a verse would begin by taking back the blank that ends the verse before.
            error =
                "dictionary kinds without the blank bit cannot store a verse that is empty or "
                "begins with a blank or a tag";
            return std::nullopt;
        }
        if (add(Item{true, verses[v].book, verses[v].chapter, verses[v].verse, {}}, 4, 0, true)) {
            decoded = 0;
        }
        starts.push_back(VerseStart{records.size() - 1, decoded});
        // The characters of the record before the verse's part in it, and where in the verse's
        // text that part begins.
        std::size_t before = decoded;
        std::size_t from = 0;
        for (const Token& token : tokens[v]) {
            const bool canStart =
                HasBlankBit(kind) || (token.word[0] != ' ' && token.word[0] != '<');
            if (add(Item{false, 0, 0, 0, token}, 2, token.word.size() + 1, canStart)) {
                before = 0;
                from = token.at;
            }
        }
        decoded = before + text.size() + 1 - from;
    }
    // The location index: one "book.chapter.verse" entry a verse, in records 2 on; the
    // dictionaries follow it.
    const std::size_t perRecord = std::max<std::size_t>(options.locationEntriesPerRecord, 1);
    if (perRecord * LocationIndexEntry::kSize > kMaxRecord) {
        error = "location-index records that large cannot be read";
        return std::nullopt;
    }
    const std::size_t indexRecords = (starts.size() + perRecord - 1) / perRecord;
    auto bible =
        BuildIndexedRecords(records, kind, options, std::max<std::size_t>(indexRecords, 1), error);
    if (!bible || indexRecords == 0) {
        return bible;
    }
    std::vector<LocationIndexEntry> entries;
    for (std::size_t v = 0; v < verses.size(); ++v) {
        const std::string key = VerseKey(verses[v].book, verses[v].chapter, verses[v].verse);
        entries.push_back(LocationIndexEntry{
            key, static_cast<std::uint16_t>(bible->firstTextRecord + starts[v].record),
            static_cast<std::uint16_t>(starts[v].offset)});
    }
    std::vector<IndexRecord> index = BuildLocationIndex(entries, perRecord);
    std::move(index.begin(), index.end(), bible->records.begin());
    bible->locationIndexRecords = static_cast<std::uint16_t>(indexRecords);
    return bible;
}

std::optional<WordIndexedRecords> BuildWordIndexedEBook(std::string_view text,
                                                        const WordIndexOptions& options,
                                                        std::string& error) {
    const std::uint8_t kind = KindOf(options);
    if (options.compression != 8 || !word_index::IsKnownKind(kind)) {
        error = "a word-compressed e-book has compression 8 and a dictionary kind 3 to 10";
        return std::nullopt;
    }
    const std::vector<Token> tokens = Tokenize(text, kind, false);
    std::vector<std::vector<Item>> records(1);
    std::size_t size = 0;
    std::size_t chars = 0;
    for (const Token& token : tokens) {
        const std::size_t length = token.word.size() + 1;
        // A record's first word is never glued to the text before it: records of the blank
        // kinds start before a plain word.
        const bool canStart = HasBlankBit(kind) || (token.word[0] != ' ' && token.word[0] != '<');
        if (!records.back().empty() && canStart &&
            (size + 2 > options.recordSize || chars + length > kMaxRecordText)) {
            records.emplace_back();
            size = chars = 0;
        }
        records.back().push_back(Item{false, 0, 0, 0, token});
        size += 2;
        chars += length;
    }
    return BuildIndexedRecords(records, kind, options, 1, error);
}

ModuleHeaderBuilder WordIndexedHeader(const WordIndexedRecords& records,
                                      const WordIndexOptions& options,
                                      const std::vector<BibleVerse>* verses) {
    ModuleHeaderBuilder header;
    header.compression = options.compression;
    // The location index of compression-8 Bibles, else record 2: an empty one.
    header.indexRecordCount = records.locationIndexRecords > 0 ? records.locationIndexRecords : 1;
    if (records.locationIndexRecords > 0) {
        header.secondFlags = second_flags::kWordsFromPrefix;  // a location index
    }
    header.firstTextRecord = records.firstTextRecord;
    header.textRecordCount = records.textRecordCount;
    header.firstDictionaryRecord = records.firstDictionaryRecord;
    header.wordIndexParameter = records.totalUnits;
    if (verses == nullptr) {
        header.documentId = document_ids::kEBook;
        header.featureFlags = feature_flags::kEBook;
        return header;
    }
    if (options.compression == 8) {
        header.featureFlags = feature_flags::kVerseNavigable | feature_flags::kVerseKeyedPositions;
        header.mainFlags = main_flags::kVerseNavigable;
    }
    // The book table: each book's chapters with their verse counts, in source order.
    std::vector<format::book_table::Book> books;
    for (const BibleVerse& verse : *verses) {
        if (books.empty() || books.back().book != verse.book) {
            books.push_back(format::book_table::Book{verse.book, {}});
        }
        auto& chapters = books.back().chapters;
        if (chapters.empty() || chapters.back().code != verse.chapter) {
            chapters.push_back({verse.chapter, 0});
        }
        chapters.back().verses = std::max(chapters.back().verses, verse.verse);
    }
    header.bookTable = format::book_table::Encode(books);
    if (!books.empty()) {
        header.firstBook = books.front().book;
        header.lastBook = books.back().book;
    }
    return header;
}

std::vector<std::vector<std::uint8_t>> WordIndexedModule(const ModuleHeaderBuilder& header,
                                                         std::string_view copyright,
                                                         const WordIndexedRecords& records) {
    std::vector<std::vector<std::uint8_t>> out;
    out.push_back(header.Build());
    out.emplace_back(copyright.begin(), copyright.end());
    out.insert(out.end(), records.records.begin(), records.records.end());
    return out;
}

namespace {

// The book names of the sample source (the names of one verse-a-line edition) and their
// numbers; other names are taken when they are a book's full name.
constexpr std::pair<std::string_view, std::uint8_t> kSourceBookNames[] = {
    {"Genesis", 1},
    {"Exodus", 2},
    {"Leviticus", 3},
    {"Numbers", 4},
    {"Deuteronomy", 5},
    {"Joshua", 6},
    {"Judges", 7},
    {"Ruth", 8},
    {"I Samuel", 9},
    {"II Samuel", 10},
    {"I Kings", 11},
    {"II Kings", 12},
    {"I Chronicles", 13},
    {"II Chronicles", 14},
    {"Ezra", 15},
    {"Nehemiah", 16},
    {"Esther", 17},
    {"Job", 18},
    {"Psalms", 19},
    {"Proverbs", 20},
    {"Ecclesiastes", 21},
    {"Song of Solomon", 22},
    {"Isaiah", 23},
    {"Jeremiah", 24},
    {"Lamentations", 25},
    {"Ezekiel", 26},
    {"Daniel", 27},
    {"Hosea", 28},
    {"Joel", 29},
    {"Amos", 30},
    {"Obadiah", 31},
    {"Jonah", 32},
    {"Micah", 33},
    {"Nahum", 34},
    {"Habakkuk", 35},
    {"Zephaniah", 36},
    {"Haggai", 37},
    {"Zechariah", 38},
    {"Malachi", 39},
    {"Matthew", 40},
    {"Mark", 41},
    {"Luke", 42},
    {"John", 43},
    {"Acts", 44},
    {"Romans", 45},
    {"I Corinthians", 46},
    {"II Corinthians", 47},
    {"Galatians", 48},
    {"Ephesians", 49},
    {"Philippians", 50},
    {"Colossians", 51},
    {"I Thessalonians", 52},
    {"II Thessalonians", 53},
    {"I Timothy", 54},
    {"II Timothy", 55},
    {"Titus", 56},
    {"Philemon", 57},
    {"Hebrews", 58},
    {"James", 59},
    {"I Peter", 60},
    {"II Peter", 61},
    {"I John", 62},
    {"II John", 63},
    {"III John", 64},
    {"Jude", 65},
    {"Revelation of John", 66},
    {"Tobit", 67},
    {"Judith", 68},
    {"Esther (Greek)", 69},
    {"Wisdom", 70},
    {"Sirach", 71},
    {"Baruch", 72},
    {"I Maccabees", 77},
    {"II Maccabees", 78},
    {"I Esdras", 79},
    {"Prayer of Manasses", 80},
    {"Additional Psalm", 81},
    {"III Maccabees", 82},
    {"II Esdras", 83},
    {"IV Maccabees", 84},
};

std::optional<std::uint8_t> SourceNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::vector<BibleVerse>> ReadBibleSource(std::string_view text, std::string& error,
                                                       bool utf8) {
    BookNameTable names;
    std::vector<BibleVerse> verses;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::array<std::string_view, 4> fields;
        for (std::size_t f = 0; f < 3; ++f) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos) {
                error = "line " + std::to_string(lineNumber) + ": four tab-separated fields wanted";
                return std::nullopt;
            }
            fields[f] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        fields[3] = line;
        std::uint8_t book = 0;
        if (const auto number = SourceNumber(fields[0]); number && *number <= canon::kLastBook) {
            book = *number;
        }
        for (const auto& [name, number] : kSourceBookNames) {
            if (fields[0] == name) {
                book = number;
            }
        }
        if (book == 0) {
            std::string name = platform::Utf8ToCp1252(fields[0]);
            std::string typed = name;
            const std::uint16_t found = names.FindBook(typed);
            std::string full = found != 0 ? names.FullName(found) : std::string();
            std::string upperName = name;
            ToUpperString(full);
            ToUpperString(upperName);
            if (found != 0 && full == upperName) {
                book = static_cast<std::uint8_t>(found);
            }
        }
        const auto chapter = SourceNumber(fields[1]);
        const auto verse = SourceNumber(fields[2]);
        if (book == 0 || !chapter || !verse) {
            error = "line " + std::to_string(lineNumber) + ": unknown book or reference";
            return std::nullopt;
        }
        verses.push_back(
            BibleVerse{book, *chapter, *verse,
                       utf8 ? std::string(fields[3]) : platform::Utf8ToCp1252(fields[3])});
    }
    return verses;
}

}  // namespace kel::builder
