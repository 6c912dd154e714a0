// SplitModuleDocument: a module stored as many part files (an audio Bible with one file per book,
// chapter or verse), standing for the whole module. It keeps the current part, builds the part
// name of a reference ("Audio-c19023-Psa.pdb") and answers the book-list questions of a VerseRef
// (VersificationKind::BookSource) from the parts the library lists: the entries of category
// 32768 whose short name is the module's base name. The media bar holds one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/module_document.h"
#include "store/verse_ref.h"

namespace kel {

class SplitModuleDocument : public ModuleDocument, public BookSource {
public:
    // The longest path kept as the part file or the current part.
    static constexpr std::size_t kMaxPath = 260;
    // CountParts and PartNumberAt: the books of the module rather than one book's parts.
    static constexpr int kAllBooks = -1;

    explicit SplitModuleDocument(const DocumentServices& services);
    ~SplitModuleDocument() override;

    // ---- ModuleDocument's operations -------------------------------------------------------

    bool IsSplitModule() const override { return true; }
    // The parts are chapters or verses / verses.
    bool HasChapters() const override;
    bool HasVerses() const override;
    // Asks the engine to open the part of the reference (in pane 1); 1.
    int GoToReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    // The books of the parts, and the book of the i-th (from 1); these also answer a VerseRef.
    std::uint16_t BookCount() override;
    std::uint16_t BookAt(std::uint16_t index) override;
    // The parts stand for themselves: always 1.
    std::uint16_t IndexOfBook(std::uint16_t) override { return 1; }
    std::uint16_t NextBook(std::uint16_t) override { return 1; }
    std::uint16_t PreviousBook(std::uint16_t) override { return 1; }
    // The parts of a book, and the chapter of its i-th part (from 1).
    std::uint16_t ChapterCount(std::uint16_t book) override;
    std::uint16_t ChapterAt(std::uint16_t book, std::uint16_t index) override;

    // ---- The current part --------------------------------------------------------------------

    // The part file the media bar plays (at most kMaxPath characters kept), parsed as the
    // current part.
    void SetPartFile(std::string_view path);
    // Makes the name (a path) the current part: its base name, kind, book, chapter and verse.
    void ParseCurrentPart(std::string_view name);
    // Makes the part of the reference the current part.
    void SelectPart(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // The part file name of a reference in this module's kind (PartFileName with the short name
    // of the book from the engine's book-name table), resolved to a path in the module folders
    // (the last place tried when it is not there).
    std::string MakePartName(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // The base name, "-", the kind letter ("b", "c" or "v"; a range writes none), the book in 2
    // digits, for chapters and verses the chapter in 3, for verses the verse in 3, "-", the short
    // name and ".pdb".
    static std::string PartFileName(std::string_view baseName, int kind, std::uint16_t book,
                                    std::uint16_t chapter, std::uint16_t verse,
                                    std::string_view shortName);

    const std::string& PartFilePath() const { return partFilePath_; }
    const std::string& PartName() const { return currentPartName_; }
    const std::string& BaseName() const { return currentPart_.base; }
    int PartKind() const { return currentPart_.kind; }
    void GetPartReference(std::uint16_t& book, std::uint16_t& chapter, std::uint16_t& verse) const;

    // Opens the current part, takes record 0's 16-bit value at offset 356 (the byte offset of an
    // audio part's clip), and closes it again keeping its feature flags and its name. 0 when the
    // part does not open.
    std::uint16_t ReopenPart();
    // Whether the library lists a part of this module for the book (book parts), the book and
    // chapter (chapter parts) or the book, chapter and verse (verse parts); a range part of this
    // module for a range that holds the book.
    bool HasPartFor(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);

    // kAllBooks: the number of books (parts whose first book is above the part before's); a
    // book: the number of its parts.
    std::uint16_t CountParts(int book);
    // kAllBooks: the i-th book (from 1); a book: the chapter of its i-th part. Past the parts,
    // the value of the last part read.
    std::uint16_t PartNumberAt(int book, std::uint16_t index);

private:
    std::string partFilePath_;
    std::string currentPartName_;
    PartPlace currentPart_;
};

}  // namespace kel
