/*
 * Answers which books a per-book module has, and their chapters and verses, from a fixed table and
 * an array of per-row state. Entry i of kRows and entry i of rows_ describe the same file, so the
 * loops pair them by index. The list and name queries scan for files first. The chapter and verse
 * queries go through LoadedRow, which scans, reads a book table on first use and keeps it, and
 * they hand its bytes to a short-lived VerseRef.
 */
#include "store/per_book_files.h"

#include <algorithm>
#include <string>

#include "store/module_document.h"
#include "store/roles/pane_documents.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

// The per-book files the reader knows. Numbers, Judges, 1 and 2 Kings, 1 and 2 Chronicles,
// Ezra, Nehemiah, Isaiah, Ezekiel, Hosea, Joel and Zechariah have no row, and John's row is
// "Jnh": the names the per-book modules were published under.
constexpr std::array<PerBookFiles::Row, PerBookFiles::kRowCount> kRows{{
    {"Gen", 1},  {"Exo", 2},  {"Lev", 3},  {"Deu", 5},  {"Jos", 6},  {"Rth", 8},  {"1Sa", 9},
    {"2Sa", 10}, {"Est", 17}, {"Job", 18}, {"Psa", 19}, {"Pro", 20}, {"Ecc", 21}, {"Sng", 22},
    {"Jer", 24}, {"Lam", 25}, {"Dan", 27}, {"Amo", 30}, {"Obd", 31}, {"Jon", 32}, {"Mic", 33},
    {"Nah", 34}, {"Hab", 35}, {"Zep", 36}, {"Hag", 37}, {"Mal", 39}, {"Mat", 40}, {"Mrk", 41},
    {"Luk", 42}, {"Jnh", 43}, {"Act", 44}, {"Rom", 45}, {"1Co", 46}, {"2Co", 47}, {"Gal", 48},
    {"Eph", 49}, {"Php", 50}, {"Col", 51}, {"1Th", 52}, {"2Th", 53}, {"1Ti", 54}, {"2Ti", 55},
    {"Tit", 56}, {"Phm", 57}, {"Heb", 58}, {"Jas", 59}, {"1Pe", 60}, {"2Pe", 61}, {"1Jn", 62},
    {"2Jn", 63}, {"3Jn", 64}, {"Jud", 65}, {"Rev", 66}, {"Tob", 67}, {"Jdt", 68}, {"Add", 69},
}};

std::string FileNameOf(const PerBookFiles::Row& row) {
    return std::string(PerBookFiles::kFilePrefix) + std::string(row.abbreviation);
}

}  // namespace

// Only the reference is kept, so the panes must outlive this object. No file is looked for until
// the first query.
PerBookFiles::PerBookFiles(PaneDocuments& panes) : panes_(panes) {}

std::span<const PerBookFiles::Row> PerBookFiles::Rows() { return kRows; }

void PerBookFiles::ScanPerBookFiles() {
    if (scanned_) {
        return;
    }
    scanned_ = true;
    ModuleDocument& lookup = panes_.LookupDocument();
    for (std::size_t i = 0; i < kRowCount; ++i) {
        // Rows that PerBookFileBookNumber marked before the scan keep their mark without a file
        // check.
        if (!rows_[i].present && lookup.ModuleFileExists(FileNameOf(kRows[i]))) {
            rows_[i].present = true;
        }
    }
}

std::uint16_t PerBookFiles::PerBookFileBookNumber(std::string_view fileName) {
    for (std::size_t i = 0; i < kRowCount; ++i) {
        // A case-sensitive match anywhere in the name, so prefix and extension do not matter:
        // "HB_Psa" gives 19. When several abbreviations occur, the earliest row wins.
        if (fileName.find(kRows[i].abbreviation) != std::string_view::npos) {
            rows_[i].present = true;
            return kRows[i].book;
        }
    }
    return 0;
}

std::uint16_t PerBookFiles::PerBookFileCount() {
    ScanPerBookFiles();
    return static_cast<std::uint16_t>(std::ranges::count_if(rows_, &RowState::present));
}

std::uint16_t PerBookFiles::PerBookFileBookAt(std::uint16_t index) {
    ScanPerBookFiles();
    std::uint16_t seen = 0;
    for (std::size_t i = 0; i < kRowCount && index != 0; ++i) {
        // The count rises only on present rows. With just Gen and Lev present, index 2 passes Gen
        // at 1, skips Exo, and returns book 3 at Lev. Rows ascend by book number, so the books
        // come out in that order.
        if (rows_[i].present && ++seen == index) {
            return kRows[i].book;
        }
    }
    return 0;
}

// The result points into the fixed array rows_, so the address stays good for this object's life,
// but FreePerBookFileCache empties the block behind it.
const PerBookFiles::RowState* PerBookFiles::LoadedRow(std::uint16_t book) {
    ScanPerBookFiles();
    for (std::size_t i = 0; i < kRowCount; ++i) {
        if (kRows[i].book != book) {
            continue;
        }
        RowState& row = rows_[i];
        if (!row.present) {
            return nullptr;
        }
        if (row.table == TableState::kNotRead) {
            // A file that does not open, or has no book table, is not asked again this run.
            row.table = TableState::kNone;
            ModuleDocument& lookup = panes_.LookupDocument();
            if (lookup.Open(FileNameOf(kRows[i]), true) && lookup.HeaderValues().HasBookTable()) {
                // The row holds its own bytes, because the look-up document is shared and opening
                // another file replaces its header values.
                row.block = lookup.HeaderValues().bookTable;
                row.table = TableState::kRead;
            }
        }
        return row.table == TableState::kRead ? &row : nullptr;
    }
    return nullptr;
}

std::uint16_t PerBookFiles::PerBookFileChapterCount(std::uint16_t book) {
    const RowState* row = LoadedRow(book);
    if (row == nullptr) {
        return 0;
    }
    VerseRef ref{ByteSpan(row->block)};
    return ref.ChaptersInBook(book);
}

std::uint16_t PerBookFiles::PerBookFileChapterNumberAt(std::uint16_t book, std::uint16_t index) {
    const RowState* row = LoadedRow(book);
    if (row == nullptr) {
        return 0;
    }
    VerseRef ref{ByteSpan(row->block)};
    // ChapterNumberAt takes only an index, so the book must be set on the reference first.
    ref.SetBook(book);
    return ref.ChapterNumberAt(index);
}

std::uint16_t PerBookFiles::PerBookFileVerseCount(std::uint16_t book, std::uint16_t chapter) {
    const RowState* row = LoadedRow(book);
    if (row == nullptr) {
        return 1;
    }
    VerseRef ref{ByteSpan(row->block)};
    ref.SetBook(book);
    return ref.VersesInChapter(chapter);
}

std::string PerBookFiles::PerBookFileName(std::uint16_t book) {
    ScanPerBookFiles();
    const Row* first = nullptr;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        if (!rows_[i].present) {
            continue;
        }
        if (kRows[i].book == book) {
            return FileNameOf(kRows[i]);
        }
        // Remembered in case no row matches: asking for book 4, which has no row, gives "HB_Gen"
        // when that file is present.
        if (first == nullptr) {
            first = &kRows[i];
        }
    }
    return first != nullptr ? FileNameOf(*first) : std::string();
}

// Presence marks and scanned_ stay, so no new scan follows. Files that failed to open or had no
// table are also reset, and are tried once more when next asked for.
void PerBookFiles::FreePerBookFileCache() {
    for (RowState& row : rows_) {
        row.block.clear();
        // Clearing a vector keeps its capacity; this asks for the memory back.
        row.block.shrink_to_fit();
        row.table = TableState::kNotRead;
    }
}

}  // namespace kel
