/*
 * Turns a list of verses into a Bible module. The verses are grouped by book, checked, and laid
 * out as one long text, which is cut into pieces of equal size that are deflated one by one. While
 * the text is laid out, the offset of each chapter is noted; those offsets become record numbers
 * in the header's chapter table, chapter list or both. The header is the first record added, so it
 * must be complete before the text records follow. A refused build returns nothing and leaves the
 * reason in error.
 */
#include "tools/module_builder/bible_builder.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <map>

#include "store/canon.h"
#include "store/format/text_lines.h"
#include "store/module_document.h"

namespace kel::builder {
namespace {

constexpr int kMemoryLevel = 8;
namespace text_lines = format::text_lines;
namespace chapter_list = format::record0::chapter_list;

std::string VerseName(const BibleVerse& v) { return VerseKey(v.book, v.chapter, v.verse); }

}  // namespace

std::vector<std::uint8_t> DeflateRecord(std::string_view text) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kZlibWindowBits, kMemoryLevel,
                 Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size this stream can need, so a single deflate call with
    // Z_FINISH has room to complete; the buffer is then cut to the bytes written.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<const Bytef*>(text.data());
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<BibleVerse> BibleBuilder::SortedVerses() const {
    std::vector<BibleVerse> sorted = verses_;
    // Only the book decides the order. The stable sort leaves a book's verses as they were given,
    // so Build can still refuse those out of order instead of silently moving them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BibleVerse& a, const BibleVerse& b) { return a.book < b.book; });
    return sorted;
}

std::string BibleBuilder::Layout(const std::vector<BibleVerse>& verses,
                                 std::vector<ChapterStart>* starts) const {
    std::string text;
    for (std::size_t i = 0; i < verses.size(); ++i) {
        const BibleVerse& v = verses[i];
        const bool newBook = i == 0 || verses[i - 1].book != v.book;
        const bool newChapter = newBook || verses[i - 1].chapter != v.chapter;
        // The offset is taken before the book line is added, so a book's first chapter starts at
        // its book line, not at its first verse.
        if (newChapter && starts != nullptr) {
            starts->push_back(ChapterStart{v.book, v.chapter, text.size()});
        }
        if (newBook && bookLines) {
            text += text_lines::BookLine(v.book, v.chapter);
        }
        text += text_lines::VerseLine(v.book, v.chapter, v.verse, v.text);
    }
    return text;
}

// The same text that Build cuts into records, but without Build's checks on the verses.
std::string BibleBuilder::Text() const { return Layout(SortedVerses(), nullptr); }

std::optional<PdbBuilder> BibleBuilder::Build(std::string& error) const {
    const std::vector<BibleVerse> verses = SortedVerses();
    if (verses.empty()) {
        error = "no verses";
        return std::nullopt;
    }
    // Zero must be refused here, since the record size is a divisor further down.
    if (recordTextSize == 0 || recordTextSize > kMaxRecordText) {
        error = "a text record holds 1 to " + std::to_string(kMaxRecordText) + " characters";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < verses.size(); ++i) {
        const BibleVerse& v = verses[i];
        if (v.book == 0 || v.book > canon::kLastBook || v.chapter == 0 ||
            v.chapter >= text_lines::kFirstInvalidChapter || v.verse == 0 ||
            v.verse >= text_lines::kFirstInvalidVerse) {
            error = "verse " + VerseName(v) +
                    " out of range (books 1-85, chapters 1-154, verses 1-200)";
            return std::nullopt;
        }
        // The length 2 is spelled out because the literal holds a NUL, which would otherwise end
        // it and leave only the line feed to search for.
        if (v.text.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
            error = "verse " + VerseName(v) + " holds a line feed or NUL";
            return std::nullopt;
        }
        // Comparing neighbours is enough because the sort has brought each book's verses together.
        // A repeated verse is refused too, while gaps in the numbering pass.
        if (i > 0 && verses[i - 1].book == v.book &&
            (verses[i - 1].chapter > v.chapter ||
             (verses[i - 1].chapter == v.chapter && verses[i - 1].verse >= v.verse))) {
            error = "verse " + VerseName(v) + " follows " + VerseName(verses[i - 1]) +
                    ": a book's verses go in ascending order";
            return std::nullopt;
        }
    }

    // Build works on a copy, so the builder's own header stays as the caller set it.
    ModuleHeaderBuilder h = header;
    const bool old = h.version >= 8 && h.version <= 10;
    const std::uint16_t firstRecord = h.version == 8 || h.version == 9
                                          ? ModuleDocument::kFirstVerseRecordOld
                                          : ModuleDocument::kFirstVerseRecord;
    std::vector<ChapterStart> starts;
    const std::string text = Layout(verses, &starts);
    // Rounded up so that a partly filled last record counts: 250 characters at 100 a record give
    // 349 / 100 = 3. The limit is checked before record numbers are narrowed to 16 bits.
    const std::size_t recordCount = (text.size() + recordTextSize - 1) / recordTextSize;
    if (firstRecord + recordCount > kPdbMaxRecords) {
        error = "too much text for one database";
        return std::nullopt;
    }
    const auto recordOf = [&](std::size_t offset) {
        return static_cast<std::uint16_t>(firstRecord + offset / recordTextSize);
    };

    // The book table: each book's chapters with their verse counts.
    std::vector<format::book_table::Book> books;
    for (const BibleVerse& v : verses) {
        if (books.empty() || books.back().book != v.book) {
            books.push_back(format::book_table::Book{v.book, {}});
        }
        auto& chapters = books.back().chapters;
        if (chapters.empty() || chapters.back().code != v.chapter) {
            chapters.push_back({v.chapter, 0});
        }
        // Verses ascend, so the last one written is the chapter's highest number, and that stands
        // as the count even over gaps: verses 1, 2 and 5 give 5.
        chapters.back().verses = v.verse;
    }

    // Versions 8 to 10 get the table and never the list, whatever layout says. For other versions
    // kTable and kList each leave out the other, and a layout that is neither writes both.
    const bool table = old || layout != ChapterLayout::kList;
    const bool list = !old && layout != ChapterLayout::kTable;
    if (table) {
        if (books.size() > kChapterTableEntries) {
            error = "more books than the chapter table has entries";
            return std::nullopt;
        }
        // The last character lies in the highest record used, so if its number fits the mask,
        // those of all chapter starts do.
        if (recordOf(text.size() - 1) > format::record0::kChapterRecordMask) {
            error = "too many text records for the chapter table";
            return std::nullopt;
        }
        // One entry a book, then entries at the chapters from 10 on where the record changes,
        // shared out among the books by how many each has.
        std::map<std::uint8_t, std::vector<const ChapterStart*>> candidates;
        std::size_t candidateCount = 0;
        for (std::size_t i = 1; i < starts.size(); ++i) {
            const ChapterStart& s = starts[i];
            if (s.book == starts[i - 1].book &&
                s.chapter >= format::record0::kFirstIndexedChapter &&
                recordOf(s.offset) != recordOf(starts[i - 1].offset)) {
                candidates[s.book].push_back(&s);
                ++candidateCount;
            }
        }
        const std::size_t spare = kChapterTableEntries - books.size();
        ChapterTable entries{};
        std::size_t next = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const ChapterStart& s = starts[i];
            if (i > 0 && starts[i - 1].book == s.book) {
                continue;
            }
            entries[next++] = ChapterTableEntry{recordOf(s.offset), s.book, s.chapter};
            const auto& own = candidates[s.book];
            // Rounding down keeps the quotas together within spare, so next cannot run past the
            // table. With 30 spare entries and 60 candidates, a book with 9 candidates gets 9 * 30
            // / 60 = 4.
            const std::size_t quota =
                candidateCount <= spare ? own.size() : own.size() * spare / candidateCount;
            for (std::size_t k = 0; k < quota; ++k) {
                // Spreads the picks evenly over the book's candidates: 4 picks out of 9 take those
                // at 0, 2, 4 and 6. Their order stays ascending.
                const ChapterStart& pick = *own[k * own.size() / quota];
                entries[next++] = ChapterTableEntry{recordOf(pick.offset), pick.book, pick.chapter};
            }
        }
        h.chapterTable = entries;
    } else {
        h.chapterTable.reset();
    }
    if (list) {
        ByteWriter bytes;
        std::size_t running = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const ChapterStart& s = starts[i];
            const std::size_t record = recordOf(s.offset);
            // Steps count from the previous chapter's record, and the first from record 0. The
            // stored value is one more than the step: chapters starting in records 7, 7 and 9
            // store 1 for the second and 3 for the third.
            const std::size_t step = record - running;
            if (step > chapter_list::kMaxStep) {
                error =
                    "a chapter starts too many records after the one before for the chapter list";
                return std::nullopt;
            }
            const bool newBook = i == 0 || starts[i - 1].book != s.book;
            chapter_list::Write(bytes,
                                {newBook, s.book, s.chapter, static_cast<std::uint8_t>(step + 1)});
            running = record;
        }
        chapter_list::WriteEnd(bytes);
        h.chapterList = bytes.Take();
    } else {
        h.chapterList.clear();
    }

    h.compression = static_cast<std::uint16_t>(ModuleCompression::kZlib);
    const std::uint8_t lowest = books.front().book;
    const std::uint8_t highest = books.back().book;
    // The range is widened to whole sections: a module holding a single Old Testament book still
    // runs from kFirstBook to kOldTestamentLastBook.
    h.firstBook =
        lowest >= canon::kNewTestamentFirstBook ? canon::kNewTestamentFirstBook : canon::kFirstBook;
    h.lastBook = highest <= canon::kOldTestamentLastBook   ? canon::kOldTestamentLastBook
                 : highest <= canon::kNewTestamentLastBook ? canon::kNewTestamentLastBook
                                                           : canon::kLastBook;
    // For the old versions these fields keep whatever the caller's header held.
    if (!old) {
        h.bookTable = format::book_table::Encode(books);
        h.firstTextRecord = firstRecord;
        h.textRecordCount = static_cast<std::uint16_t>(recordCount);
    }

    PdbBuilder pdb(type, creator);
    if (!h.name.empty()) {
        pdb.SetName(h.name);
    }
    pdb.AddRecord(h.Build());
    if (firstRecord > 1) {
        pdb.AddRecord(std::string_view(copyright));
    }
    // Empty records fill the gap up to firstRecord. The chapter table and list already hold
    // numbers counted from there, so the first text record must land exactly on it.
    while (pdb.RecordCount() < firstRecord) {
        pdb.AddRecord(std::string_view());
    }
    // The cuts must fall at the same multiples of recordTextSize that recordOf assumes. They
    // ignore line ends, so a verse may run on into the next record.
    for (std::size_t offset = 0; offset < text.size(); offset += recordTextSize) {
        pdb.AddRecord(DeflateRecord(std::string_view(text).substr(offset, recordTextSize)));
    }
    return pdb;
}

}  // namespace kel::builder
