// BookNameTable: the names of the 85 books of the program's book numbering (1-39 the Old
// Testament, 40-66 the New Testament, 67-85 the deuterocanonical and apocryphal books) and their
// built-in chapter counts. Every book has a short name used in references and titles ("Gen"), a
// full name ("Genesis") and up to three alternative abbreviations, all held in one built-in list.
// The table turns book numbers into names and typed names into book numbers.
//
// The engine owns one instance; every VerseRef reaches it through its owner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/canon.h"

namespace kel {

class BookNameTable {
public:
    static constexpr std::uint16_t kBookCount = canon::kBookCount;
    // The name buffer: at most kMaxName characters and a terminating zero.
    static constexpr std::size_t kNameSize = 24;
    static constexpr std::size_t kMaxName = kNameSize - 1;

    // Columns of an entry of the built-in list.
    enum Column : std::int32_t {
        kShortColumn = 0,
        kFullColumn = 1,
        kFirstAltColumn = 2,
        kSecondAltColumn = 3,
        kThirdAltColumn = 4,  // stored, but neither shown nor matched
    };

    // A typed name's book and how many of its characters the matching name covered.
    struct BookMatch {
        std::uint16_t book = 0;
        std::size_t length = 0;
    };

    // The built-in list: for each book n = 1 to 85 in order, "|", the decimal n, ",", then the
    // entry's columns, each followed by ",". An entry stops after its last non-empty column.
    static std::string_view BuiltInList();

    BookNameTable() = default;

    // The name in column 0, 1, 2 or 3 of the book's entry; empty when the book or the column is
    // missing. Names are returned as copies of the table's single name buffer, so a name stays
    // valid whatever is asked next.
    std::string ShortName(std::uint16_t book) { return LoadName(book, kShortColumn); }
    std::string FullName(std::uint16_t book) { return LoadName(book, kFullColumn); }
    std::string FirstAltName(std::uint16_t book) { return LoadName(book, kFirstAltColumn); }
    std::string SecondAltName(std::uint16_t book) { return LoadName(book, kSecondAltColumn); }

    // Loads a column of a book's entry into the name buffer (at most kMaxName characters) and
    // returns it; the same book and column asked again are answered from the buffer.
    std::string LoadName(std::uint16_t book, std::int32_t column);

    // The book for a typed book name, 0 when none matches. The text is upper-cased in place.
    // A stored name matches when it is a prefix of the text, compared with bit folding, so
    // 'Matt2' is Matthew; the order of the tests decides between names that are prefixes of one
    // another, except that a text that is exactly a book's full name or one of its first two
    // alternatives is that book ('Judith' is Judith, not Jude through the short name "Jud").
    std::uint16_t FindBook(std::string& text) const { return MatchBook(text).book; }
    // FindBook that also tells how long the matching name is, so that a caller can read what
    // follows it ('GEN1': the name covers 3 characters and the chapter follows).
    BookMatch MatchBook(std::string& text) const;

    // The built-in chapter count of a book, 0 for a book that is not in the table.
    std::uint16_t ChaptersInBook(std::uint16_t book) const { return BuiltInChapterCount(book); }
    // The same without a table object: the counts are fixed data.
    static std::uint16_t BuiltInChapterCount(std::uint16_t book);

private:
    // A column of a book's entry in the built-in list; empty when missing.
    static std::string_view ColumnText(std::uint16_t book, std::int32_t column);
    // Copies a column into the name buffer, cut to kMaxName characters.
    void CopyColumn(std::string_view column);

    std::array<char, kNameSize> name_{};
    std::uint16_t cachedBook_ = 0;
    std::int32_t cachedColumn_ = 0;
    // Whether the buffer holds the name of cachedBook_ and cachedColumn_.
    bool loaded_ = false;
};

}  // namespace kel
