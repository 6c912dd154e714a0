// The per-book companion files: modules stored book by book, one file per Bible book named "HB_"
// and the book's abbreviation ("HB_Gen", "HB_Psa"). Each file's record 0 carries a book table
// describing its one book; together the present files are the book list of a per-book module
// (VerseRef's VersificationKind::PerBookFiles), which the engine answers from this set.
//
// The rows are fixed: 56 abbreviations and their books. Which files are present is found once
// per run, through the engine's look-up document; a book's table is read from its file (opened
// in the look-up document) the first time it is asked for, and kept for the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class PaneDocuments;

class PerBookFiles {
public:
    struct Row {
        std::string_view abbreviation;
        std::uint16_t book;
    };
    static constexpr std::size_t kRowCount = 56;
    static constexpr std::string_view kFilePrefix = "HB_";

    // The panes give the look-up document the files are looked for and opened in.
    explicit PerBookFiles(PaneDocuments& panes);

    // The fixed rows, in order.
    static std::span<const Row> Rows();

    // Once per run (later calls do nothing): every row whose file ("HB_" and the abbreviation)
    // exists is marked present.
    void ScanPerBookFiles();
    // The book of the first row whose abbreviation the file name contains (that row is marked
    // present); 0 when none.
    std::uint16_t PerBookFileBookNumber(std::string_view fileName);
    // The number of present files, and the book of the i-th one (from 1; 0 for 0 or past the
    // count). Both scan first.
    std::uint16_t PerBookFileCount();
    std::uint16_t PerBookFileBookAt(std::uint16_t index);
    // From the book's own file: its chapter count, the number of its j-th chapter (from 1) and
    // the verse count of a chapter. A book without a present file, or whose file has no book
    // table, gives 0 chapters, chapter number 0 and 1 verse.
    std::uint16_t PerBookFileChapterCount(std::uint16_t book);
    std::uint16_t PerBookFileChapterNumberAt(std::uint16_t book, std::uint16_t index);
    std::uint16_t PerBookFileVerseCount(std::uint16_t book, std::uint16_t chapter);
    // "HB_" and the abbreviation of the book's file when it is present, else of the first present
    // file; empty when none is present.
    std::string PerBookFileName(std::uint16_t book);
    // Forgets the book tables read (they are read again when next asked).
    void FreePerBookFileCache();

private:
    enum class TableState { kNotRead, kRead, kNone };
    struct RowState {
        bool present = false;
        TableState table = TableState::kNotRead;
        // The book table of the file's record 0.
        std::vector<std::uint8_t> block;
    };

    // The row of a present file of the book, read its table on first use; null when the book
    // has no present file or its file has no book table.
    const RowState* LoadedRow(std::uint16_t book);

    PaneDocuments& panes_;
    std::array<RowState, kRowCount> rows_{};
    bool scanned_ = false;
};

}  // namespace kel
