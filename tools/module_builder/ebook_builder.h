// Builds zlib e-books (compression 4) with a table of contents, and keyed dictionaries: the
// e-book from an outline (headings of up to three levels over paragraphs), the dictionary from
// headwords and their articles. tools/FORMATS.md ("Zlib e-books and keyed dictionaries") gives
// the layouts and the two source formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/module_toc_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {

// ---- Zlib e-book with a TOC -------------------------------------------------------------------

// One heading of the outline and the paragraphs under it (Windows-1252 text).
struct OutlineSection {
    std::uint8_t level = 1;  // 1 to 3
    std::string firstLabel;
    std::string secondLabel;
    std::string title;
    std::vector<std::string> paragraphs;
};

// The outline source (UTF-8): a line of one to three '=', a blank and "TITLE" or
// "FIRST|SECOND|TITLE" starts a section of that level (one level below the one before at most);
// other non-empty lines are paragraphs of the section above them. Nullopt with the reason in
// error when it has no section or a heading skips a level.
std::optional<std::vector<OutlineSection>> ReadOutline(std::string_view source, std::string& error);

struct ZlibEBookBuilder {
    std::string name = "E-book";
    std::string copyright = "Public domain.";
    std::vector<OutlineSection> sections;
    // Characters of text a record holds at most, up to kMaxRecordText (a longer paragraph is
    // split at a blank).
    std::size_t recordTextSize = 4000;

    // The module laid out: TOC in the TOC group (sub-version 9), the title group, the text
    // records, the heading and position-title records.
    IndexedModuleBuilder Layout() const;
    // The database (type "BOOK", creator "EBOK").
    PdbBuilder Build() const;
};

// ---- Keyed dictionary -------------------------------------------------------------------------

struct DictionaryEntry {
    std::string word;
    std::string article;
    // The topic key (1 to 65534); 0 takes the entry's number.
    std::uint16_t topic = 0;
};

// The dictionary source (UTF-8): one "WORD<TAB>ARTICLE" or "WORD<TAB>ARTICLE<TAB>TOPIC" line an
// entry; empty lines and lines starting with '#' are passed over. Nullopt with the reason in error
// for a line without an article, a word longer than 31 characters, a bad topic or no entry.
std::optional<std::vector<DictionaryEntry>> ReadDictionarySource(std::string_view source,
                                                                 std::string& error);

struct KeyedDictionaryBuilder {
    std::string name = "Dictionary";
    std::string copyright = "Public domain.";
    std::vector<DictionaryEntry> entries;
    std::size_t recordTextSize = 4000;

    // The entries sorted by word (without regard to case) and numbered from 1: the word list and
    // the article titles, the location index ("LR_n" and each word), the topic-key index and the
    // articles in text records. Nullopt when the word list does not fit four records.
    std::optional<IndexedModuleBuilder> Layout() const;
    // The database (type "BOOK", creator "EBOK").
    std::optional<PdbBuilder> Build() const;
};

}  // namespace kel::builder
