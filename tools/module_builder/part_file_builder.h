// Builds the files of modules stored in pieces: the per-book companion files ("HB_" and a book's
// abbreviation, each with the book table of its one book) and the part files of split modules
// (audio Bibles), named for the book, chapter, verse or range of books they hold.
// tools/FORMATS.md ("Per-book files and part files") gives the names and bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/module_builder/module_header_builder.h"

namespace kel::builder {

// ---- Per-book companion files ------------------------------------------------------------------

// "HB_" and the abbreviation of the book's row of the per-book files; empty for a book without one.
std::string PerBookFileName(std::uint8_t book);

struct PerBookFileBuilder {
    std::uint8_t book = 1;
    // The verse count of each chapter, chapters numbered from 1.
    std::vector<std::uint8_t> verseCounts{10};
    // Its book table is set by Build.
    ModuleHeaderBuilder header;

    // Record 0, the copyright record and one text record.
    std::vector<std::vector<std::uint8_t>> Build() const;
    // Writes PerBookFileName(book) + ".pdb" (type "TEXT", creator "KJV3") into a device folder
    // ending in '/' or '\' that exists.
    bool Write(std::string_view deviceFolder) const;
};

// ---- Part files of split modules ---------------------------------------------------------------

// The kind letter of a part name: "b" a book, "c" a chapter, "v" a verse, "r" a range of books.
enum class PartKind : std::uint8_t { kBook = 0, kChapter = 1, kVerse = 2, kRange = 3 };

struct PartFileBuilder {
    // The Palm type of part files: bits 32768 and 131072 (an audio module's part).
    static constexpr std::uint32_t kPartType = 0x28000;

    std::string baseName = "Audio";
    PartKind kind = PartKind::kChapter;
    std::uint8_t book = 1;
    // kRange: the last book.
    std::uint8_t lastBook = 1;
    std::uint16_t chapter = 1;
    std::uint16_t verse = 1;
    // Written after the numbers and a '-' when not empty (the book's short name).
    std::string shortName;
    // The clip: the record after record 0; record 0's bytes 356-357 hold its byte offset in the
    // file.
    // (Filled from a string: GCC 12 at -O3 takes a list of bytes here for an uninitialised
    // read, -Wmaybe-uninitialized.)
    std::vector<std::uint8_t> clip = ClipBytes("OggS");

    static std::vector<std::uint8_t> ClipBytes(std::string_view text) {
        return {text.begin(), text.end()};
    }

    // Base name, "-", the letter and the numbers (2 digits a book, 3 a chapter or verse), then
    // "-" and the short name when there is one, and ".pdb".
    std::string FileName() const;
    std::vector<std::vector<std::uint8_t>> Build() const;
    // Writes FileName() (creator "BIR0") into a device folder ending in '/' or '\' that exists.
    bool Write(std::string_view deviceFolder) const;
};

}  // namespace kel::builder
