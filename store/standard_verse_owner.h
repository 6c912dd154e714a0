// StandardVerseOwner: the owner of references for a reader: the built-in book names, and the
// per-book companion files found through the panes' look-up document. It has no current
// document unless told the one the panes show.
#pragma once

#include <cstdint>

#include "store/book_name_table.h"
#include "store/per_book_files.h"
#include "store/verse_ref.h"

namespace kel {

class PaneDocuments;

class StandardVerseOwner : public VerseRefOwner {
public:
    explicit StandardVerseOwner(PaneDocuments& panes);

    BookNameTable& BookNames() override { return bookNames_; }
    // From the panes' current document.
    bool HasCurrentDocument() override;
    bool CurrentDocumentHasDeuterocanonicalBooks() override;
    std::uint16_t PerBookFileCount() override { return perBookFiles_.PerBookFileCount(); }
    std::uint16_t PerBookFileBookAt(std::uint16_t index) override {
        return perBookFiles_.PerBookFileBookAt(index);
    }
    std::uint16_t PerBookFileChapterCount(std::uint16_t book) override {
        return perBookFiles_.PerBookFileChapterCount(book);
    }
    std::uint16_t PerBookFileChapterNumberAt(std::uint16_t book, std::uint16_t index) override {
        return perBookFiles_.PerBookFileChapterNumberAt(book, index);
    }
    std::uint16_t PerBookFileVerseCount(std::uint16_t book, std::uint16_t chapter) override {
        return perBookFiles_.PerBookFileVerseCount(book, chapter);
    }

    PerBookFiles& PerBookFileSet() { return perBookFiles_; }

private:
    PaneDocuments& panes_;
    BookNameTable bookNames_;
    PerBookFiles perBookFiles_;
};

}  // namespace kel
