// The sample Bible for the benchmarks: its verses, the modules the builder writes of them (zlib
// and word-compressed), its text as the limit of a text scan, and the zlib read of every verse.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/module_category.h"
#include "store/module_document.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel {

// The verses of the sample Bible; none when its source cannot be read.
inline std::vector<builder::BibleVerse> ReadSampleBible() {
    std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return builder::ReadBibleSource(text, error).value_or(std::vector<builder::BibleVerse>{});
}

// Writes the verses as a word-compressed module at path; false when it cannot be built or
// written.
inline bool WriteBibleModule(const std::vector<builder::BibleVerse>& verses,
                             const builder::WordIndexOptions& options, std::string_view path) {
    std::string error;
    const auto records = builder::BuildWordIndexedBible(verses, options, error);
    if (!records) {
        return false;
    }
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    const auto header = builder::WordIndexedHeader(*records, options, &verses);
    for (const auto& record : builder::WordIndexedModule(header, "Copyright", *records)) {
        pdb.AddRecord(record);
    }
    return pdb.Write(path);
}

// Writes the verses as a zlib Bible (compression 4) at path; the verses in the order it stores
// them, empty when it cannot be built or written.
inline std::vector<builder::BibleVerse> WriteZlibBible(
    const std::vector<builder::BibleVerse>& verses, std::string_view path) {
    builder::BibleBuilder bible;
    bible.header.name = "World English Bible";
    for (const auto& verse : verses) {
        bible.AddVerse(verse);
    }
    std::string error;
    const auto pdb = bible.Build(error);
    if (!pdb || !pdb->Write(path)) {
        return {};
    }
    return bible.SortedVerses();
}

// The whole text of the verses held in memory, a line each: what a plain text scan goes through.
inline std::string VerseText(const std::vector<builder::BibleVerse>& verses) {
    std::string text;
    for (const auto& verse : verses) {
        text += verse.text;
        text += '\n';
    }
    return text;
}

// Reads every verse of a zlib Bible in order from the first one (as the verse text source reads
// them); the number of verses read, their bytes in bytes.
inline std::size_t ReadEveryZlibVerse(ModuleDocument& doc, const builder::BibleVerse& first,
                                      std::span<char> buffer, std::size_t& bytes) {
    std::size_t length = 0;
    std::size_t verses = 0;
    bytes = 0;
    doc.SetReference(first.book, first.chapter, first.verse);
    if (!doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length)) {
        return 0;
    }
    do {
        ++verses;
        bytes += length;
    } while (doc.ReadVerses(buffer, length) && length > 0);
    return verses;
}

}  // namespace kel
