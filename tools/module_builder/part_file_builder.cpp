/*
 * Turns a few settings into small databases of two or three records: a per-book companion file, or
 * one piece of a split module. In both builders Write takes the records from Build, moves them
 * into a PdbBuilder and saves it under a name computed from the builder's fields. Build touches no
 * disk and leaves the builder unchanged, so it can be called on its own.
 */
#include "tools/module_builder/part_file_builder.h"

#include <cstdio>

#include "store/byte_io.h"
#include "store/module_category.h"
#include "store/module_header.h"
#include "store/pdb_file.h"
#include "store/per_book_files.h"
#include "store/text_helpers.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {
namespace {

// The width is a minimum: 7 at width 3 gives "007", while 150 at width 2 keeps its three digits.
// The buffer holds seven digits, more than the five a 16-bit value needs.
std::string Digits(unsigned value, int width) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*u", width, value);
    return text;
}

std::string InFolder(std::string_view folder, std::string_view name) {
    return std::string(folder) + std::string(name);
}

}  // namespace

std::string PerBookFileName(std::uint8_t book) {
    for (const PerBookFiles::Row& row : PerBookFiles::Rows()) {
        if (row.book == book) {
            return std::string(PerBookFiles::kFilePrefix) + std::string(row.abbreviation);
        }
    }
    return std::string();
}

std::vector<std::vector<std::uint8_t>> PerBookFileBuilder::Build() const {
    format::book_table::Book table{book, {}};
    // Position gives the chapter number: counts {10, 5} become chapter 1 with 10 verses and
    // chapter 2 with 5. The number is one byte, so 255 chapters is the limit.
    for (std::size_t i = 0; i < verseCounts.size(); ++i) {
        table.chapters.push_back({static_cast<std::uint8_t>(i + 1), verseCounts[i]});
    }
    ModuleHeaderBuilder record0 = header;
    record0.bookTable = format::book_table::Encode({table});
    const std::string copyright = "Copyright";
    return {record0.Build(), std::vector<std::uint8_t>(copyright.begin(), copyright.end()), {}};
}

bool PerBookFileBuilder::Write(std::string_view deviceFolder) const {
    const std::string name = PerBookFileName(book);
    if (name.empty()) {
        return false;
    }
    PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("KJV3"));
    for (std::vector<std::uint8_t>& record : Build()) {
        pdb.AddRecord(std::move(record));
    }
    return pdb.Write(InFolder(deviceFolder, name + ".pdb"));
}

std::string PartFileBuilder::FileName() const {
    std::string name = baseName + "-";
    switch (kind) {
        case PartKind::kBook:
            (name += 'b') += Digits(book, 2);
            break;
        case PartKind::kChapter:
            ((name += 'c') += Digits(book, 2)) += Digits(chapter, 3);
            break;
        case PartKind::kVerse:
            // Book 43, chapter 3, verse 16 gives "v43003016".
            name += Concat({"v", Digits(book, 2), Digits(chapter, 3), Digits(verse, 3)});
            break;
        case PartKind::kRange:
            name += Concat({"r", Digits(book, 2), Digits(lastBook, 2)});
            break;
    }
    if (!shortName.empty()) {
        name += "-" + shortName;
    }
    return name + ".pdb";
}

std::vector<std::vector<std::uint8_t>> PartFileBuilder::Build() const {
    ModuleHeaderBuilder header;
    header.name = baseName;
    header.featureFlags = feature_flags::kPartFiles;
    // The clip's offset in the file: behind the database header, the two record entries and
    // record 0, whose size does not depend on the offset it holds.
    const std::size_t record0Size = header.Build().size();
    // The two entries match the two records returned below, so another record would shift the clip
    // and need this sum changed. Any other header field must be set before the size is measured.
    // The sum has to fit in 16 bits.
    header.keyIndexRecordCount =
        static_cast<std::uint16_t>(kPdbHeaderSize + 2 * kPdbRecordEntrySize + record0Size);
    return {header.Build(), clip};
}

bool PartFileBuilder::Write(std::string_view deviceFolder) const {
    PdbBuilder pdb(kPartType, FourCharCode("BIR0"));
    for (std::vector<std::uint8_t>& record : Build()) {
        pdb.AddRecord(std::move(record));
    }
    return pdb.Write(InFolder(deviceFolder, FileName()));
}

}  // namespace kel::builder
