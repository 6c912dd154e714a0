/*
 * Turns the book table's parts to and from bytes and lays out a whole table. Encode runs over the
 * books twice, first for the entries and then for the chapter lists, and computes each list's
 * offset before the list is written, so both passes must keep the same order.
 */
#include "store/format/book_table.h"

namespace kel::format::book_table {

Entry Entry::Read(ByteReader& in) {
    Entry entry;
    entry.book = in.U8();
    entry.chapterCount = in.U8();
    entry.chapterList = in.U16();
    return entry;
}

void Entry::Write(ByteWriter& out) const { out.U8(book).U8(chapterCount).U16(chapterList); }

Chapter Chapter::Read(ByteReader& in) {
    Chapter chapter;
    chapter.code = in.U8();
    chapter.verses = in.U8();
    return chapter;
}

void Chapter::Write(ByteWriter& out) const { out.U8(code).U8(verses); }

std::vector<std::uint8_t> Encode(const std::vector<Book>& books) {
    ByteWriter out;
    out.U16(static_cast<std::uint16_t>(books.size()));
    // The first list starts where one more entry would: with 2 books, EntryOffset(3) = 2 + 2 * 4 =
    // 10.
    std::size_t list = EntryOffset(books.size() + 1);
    for (const Book& book : books) {
        Entry{book.book, static_cast<std::uint8_t>(book.chapters.size()),
              static_cast<std::uint16_t>(list)}
            .Write(out);
        list += book.chapters.size() * Chapter::kSize;
    }
    for (const Book& book : books) {
        for (const Chapter& chapter : book.chapters) {
            chapter.Write(out);
        }
    }
    return out.Take();
}

}  // namespace kel::format::book_table
