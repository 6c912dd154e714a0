// Builds zlib Bible modules (compression 4): verse lines in text records, with the chapter table
// and the chapter list of record 0 pointing at the records where chapters start, and the book
// table of the books written. tools/FORMATS.md gives the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/engine_buffers.h"
#include "store/module_category.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel::builder {

// A decoded text record holds at most this many characters: the reader inflates records into
// its work buffers' inflate capacity and clears the last byte of it.
inline constexpr std::size_t kMaxRecordText = EngineBuffers::kInflateCapacity - 1;

// Deflates text as one zlib stream with a window of 2^14 bytes, which the reader inflates.
std::vector<std::uint8_t> DeflateRecord(std::string_view text);

// Which of record 0's chapter locations are written: the 164-entry chapter table (block 1), the
// chapter list (block 7), or both. Old headers (versions 8 to 10) always have the table only.
enum class ChapterLayout { kTable, kList, kBoth };

class BibleBuilder {
public:
    // The header written; Build sets its compression, books, chapter locations, book table and
    // text records, and keeps the rest (name, version, flags, encoding, substitutions).
    ModuleHeaderBuilder header;
    ChapterLayout layout = ChapterLayout::kBoth;
    // Characters of the text stream in each text record (1 to kMaxRecordText). Lines run on
    // from one record into the next.
    std::size_t recordTextSize = kMaxRecordText;
    // A book line ("bb " and the book and first chapter as BBCCC) before each book's verses.
    bool bookLines = true;
    std::string copyright = "Public domain.";
    // The database's type and creator; KB00 is one of the creators the library lists as Bibles.
    std::uint32_t type = FourCharCode("TEXT");
    std::uint32_t creator = FourCharCode("KB00");

    // A verse: book 1 to 85, chapter 1 to 154, verse 1 to 200; the text is stored as it is
    // (mark-up in the module's encoding) and holds no line feed or NUL.
    void AddVerse(BibleVerse verse) { verses_.push_back(std::move(verse)); }

    // The records of the module (record 0 first); nullopt with the reason in error when the
    // verses cannot be written (out of range or order, or too many records for the chapter
    // locations).
    std::optional<PdbBuilder> Build(std::string& error) const;

    // The decoded text of all text records, as Build writes it (the verses in book order).
    std::string Text() const;
    // The verses in the order Build writes them: by book number, in their own order within a
    // book.
    std::vector<BibleVerse> SortedVerses() const;

private:
    struct ChapterStart {
        std::uint8_t book = 0;
        std::uint8_t chapter = 0;
        std::size_t offset = 0;  // of its first line (the book line for a book's first chapter)
    };
    std::string Layout(const std::vector<BibleVerse>& verses,
                       std::vector<ChapterStart>* starts) const;

    std::vector<BibleVerse> verses_;
};

}  // namespace kel::builder
