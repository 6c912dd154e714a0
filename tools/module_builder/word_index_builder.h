// Writes word-compressed modules: compression 5 (word dictionary) and 8 (word dictionary with a
// word index) Bibles, and compression-8 e-books. The text is split into words and the
// punctuation between them; each distinct one becomes a dictionary word, and the text records
// hold their codes. tools/FORMATS.md gives the byte layout and the readings the reader and this
// builder agree on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/format/word_index.h"
#include "tools/module_builder/module_header_builder.h"

namespace kel::builder {

// One verse of a Bible source: its reference and its text (Windows-1252).
struct BibleVerse {
    std::uint8_t book = 0;
    std::uint8_t chapter = 0;
    std::uint8_t verse = 0;
    std::string text;
};

struct WordIndexOptions {
    // 5 or 8.
    std::uint16_t compression = 5;
    // The dictionary kind: 3, 4 (plain), 5, 6 (256 mode), and for compression 8 also 8 (words
    // with the blank rules of scanned dictionaries), 9 and 10 (a code's bit 15 is the blank
    // after the word). 0 chooses 3 for compression 5 and 9 for compression 8.
    std::uint8_t kind = 0;
    // Added to the first byte of each stored word (compression 5): it must give the first
    // characters bit 7.
    std::uint8_t wordStartOffset = format::word_index::kWordStartBit;
    // Added to each byte of the digraph table.
    std::uint8_t tableOffset = 0;
    // Digraphs of compression 5: at most 25.
    std::size_t digraphCount = 25;
    // Header byte B+2: verse numbers are not written into read text.
    bool noVerseNumbers = false;
    // A text record holds about this many bytes (compression 5: whole chapters).
    std::size_t recordSize = 16000;
    // A dictionary record holds at most this many bytes of words.
    std::size_t dictionaryBytes = 60000;
    // At most this many words a dictionary (0: no limit): spreads the words over dictionaries 2
    // to 5.
    std::size_t wordsPerDictionary = 0;
    // Compression 8: this many text records share one set of dictionaries (0: all).
    std::size_t recordsPerRange = 0;
    // Compression-8 Bibles: entries of the location index a record (36 bytes each).
    std::size_t locationEntriesPerRecord = 1800;
};

// The records of a word-compressed module from record 2 on, and the header values that say
// where they are.
struct WordIndexedRecords {
    std::vector<std::vector<std::uint8_t>> records;  // records 2, 3, ...
    // Compression-8 Bibles: the location index, records 2 to 1 + this (0: record 2 is empty).
    std::uint16_t locationIndexRecords = 0;
    std::uint16_t firstDictionaryRecord = format::word_index::kVerseDictionaryRecord;
    std::uint16_t firstTextRecord = 0;
    std::uint16_t textRecordCount = 0;
    std::uint32_t totalUnits = 0;  // compression 8: the units of all text records
};

// The records of a Bible. Verses of one chapter must be consecutive. nullopt, with the reason
// in error, when the text cannot be stored so (too many words or chapter index entries, a word
// too long, characters that cannot be stored).
std::optional<WordIndexedRecords> BuildWordIndexedBible(const std::vector<BibleVerse>& verses,
                                                        const WordIndexOptions& options,
                                                        std::string& error);
// The records of a compression-8 e-book holding text.
std::optional<WordIndexedRecords> BuildWordIndexedEBook(std::string_view text,
                                                        const WordIndexOptions& options,
                                                        std::string& error);

// The record-0 values of a word-compressed Bible or e-book built from records: compression,
// the book table of the verses, text and dictionary records, and for compression 8 the word
// index parameter and the verse-navigable flags (Bibles) or the e-book id (e-books).
ModuleHeaderBuilder WordIndexedHeader(const WordIndexedRecords& records,
                                      const WordIndexOptions& options,
                                      const std::vector<BibleVerse>* verses);

// A whole module: record 0, record 1 (the copyright text) and the records.
std::vector<std::vector<std::uint8_t>> WordIndexedModule(const ModuleHeaderBuilder& header,
                                                         std::string_view copyright,
                                                         const WordIndexedRecords& records);

// The verses of a Bible source in the tab-separated form: lines "BOOK NAME<TAB>CHAPTER<TAB>
// VERSE<TAB>TEXT" in UTF-8, lines starting with '#' ignored. Book names are the program's
// names or the names of the sample source (book-name table of bible_source in the .cpp), or a
// book number from 1 to 85. The text is converted to Windows-1252 unless utf8 is set.
std::optional<std::vector<BibleVerse>> ReadBibleSource(std::string_view text, std::string& error,
                                                       bool utf8 = false);

}  // namespace kel::builder
