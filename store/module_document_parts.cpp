// Part files: the places their names give, and the sibling parts of a document that is itself
// one part file, found in the library.
#include <algorithm>

#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/module_file_enumerator.h"

namespace kel {
namespace {

// Turns the names of part files into book, chapter and verse numbers and uses these to count or
// find the parts of one module. The count and find methods take the base name out of fileName_ and
// give it to ForEachSiblingPart, which parses each matching library name and hands the place to a
// lambda that counts or picks. Nothing is kept between calls, so each of them walks the library
// anew. They need fileName_ to be set, and counting by book also needs the parts of one book to be
// neighbours in library order.
constexpr std::size_t kBookDigits = 2;
constexpr std::size_t kChapterDigits = 3;

// The value of the digits that start a field of the given width (0 when none do).
std::uint16_t FieldValue(std::string_view text, std::size_t& position, std::size_t width) {
    std::uint16_t value = 0;
    for (std::size_t i = 0; i < width && position + i < text.size(); ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') {
            break;
        }
        value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
    }
    // Moves on by the full width even when the digits stop early, so the next field is still read
    // from its fixed column. The position may pass the end of the text; the next call then gives
    // 0.
    position += width;
    return value;
}

int KindOfLetter(char letter) {
    switch (letter) {
        case 'b':
            return ModuleDocument::kPartBook;
        case 'c':
            return ModuleDocument::kPartChapter;
        case 'v':
            return ModuleDocument::kPartVerse;
        case 'r':
            return ModuleDocument::kPartRange;
        default:
            return ModuleDocument::kNoPartKind;
    }
}

// Calls visit (name, place) for each audio entry of the library whose name is the base name, a
// dash and more, in library order, until visit gives false. The dash keeps the parts of a module
// whose name merely begins with the base name ("Audio2-b01" for "Audio") apart.
template <typename Visit>
void ForEachSiblingPart(std::string_view base, Visit visit) {
    // The enumerator is shared, so a visitor must not start a library walk of its own.
    FileEnumerator& library = ModuleFileEnumerator::Shared();
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        const std::string_view name = entry->name;
        // The base must be strictly shorter than the name, or there would be no character to test
        // for the dash.
        if ((entry->flags & ModuleCategory::kAudioBible) == 0 || name.size() <= base.size() ||
            !name.starts_with(base) || name[base.size()] != '-') {
            continue;
        }
        if (!visit(entry->name, ModuleDocument::ParsePartPlace(name))) {
            return;
        }
    }
}

}  // namespace

std::uint16_t ModuleDocument::PartPlace::BookSpan() const {
    // Both ends count: books 3 to 5 give 3. A part without a higher last book counts as one.
    return lastBook > firstBook ? static_cast<std::uint16_t>(lastBook - firstBook + 1)
                                : std::uint16_t{1};
}

ModuleDocument::PartPlace ModuleDocument::ParsePartPlace(std::string_view name) {
    name = BaseNameOfPath(name);
    PartPlace place;
    const std::size_t dash = name.find('-');
    // Without a dash, find gives npos, the largest value, so the base is the whole name up to the
    // limit.
    place.base = name.substr(0, std::min(dash, kMaxPartBaseName));
    if (dash == std::string_view::npos || dash + 1 >= name.size()) {
        return place;
    }
    const std::string_view rest = name.substr(dash + 1);
    // The rest has at least one character here. An unknown letter gives kNoPartKind, but the book
    // digits are still read.
    place.kind = KindOfLetter(rest.front());
    std::size_t position = 1;
    place.firstBook = FieldValue(rest, position, kBookDigits);
    if (place.kind == kPartRange) {
        place.lastBook = FieldValue(rest, position, kBookDigits);
    }
    // Example: "Audio-v01002003" gives book 1, chapter 2, verse 3.
    if (place.kind == kPartChapter || place.kind == kPartVerse) {
        place.chapter = FieldValue(rest, position, kChapterDigits);
    }
    if (place.kind == kPartVerse) {
        place.verse = FieldValue(rest, position, kChapterDigits);
    }
    return place;
}

ModuleDocument::PartPlace ModuleDocument::ParsePartName(std::string_view name) {
    const PartPlace place = ParsePartPlace(name.empty() ? std::string_view(fileName_) : name);
    // Parsing here also moves the document's current reference, which ParsePartPlace leaves alone.
    SetReference(place.firstBook, place.chapter, place.verse);
    return place;
}

void ModuleDocument::KeepClosedAs(std::string_view fileName, std::uint32_t featureFlags) {
    fileName_ = fileName;
    header_.featureFlags = featureFlags;
}

std::uint16_t ModuleDocument::CountPartBooks() {
    std::uint32_t count = 0;
    int previous = -1;
    ForEachSiblingPart(ParsePartPlace(fileName_).base, [&](const std::string&, const PartPlace& p) {
        // Only a change of first book adds to the count, so several chapter files of one book
        // count once. Parts b01, c02001, c02002, r0305 give 1 + 1 + 3 = 5.
        if (p.firstBook != previous) {
            count += p.BookSpan();
        }
        previous = p.firstBook;
        return true;
    });
    return ClampToU16(count);
}

std::uint16_t ModuleDocument::CountPartFilesOfBook(std::uint16_t book) {
    std::uint16_t count = 0;
    ForEachSiblingPart(ParsePartPlace(fileName_).base, [&](const std::string&, const PartPlace& p) {
        // A range file counts only under its first book: r0305 counts for book 3, not for 4. The
        // count stops at 0xFFFF instead of wrapping to 0.
        if (p.firstBook == book && count < 0xFFFF) {
            ++count;
        }
        return true;
    });
    return count;
}

bool ModuleDocument::FindPartFileByBookIndex(std::uint16_t index, std::string& outName,
                                             std::uint16_t& outBook) {
    outName.clear();
    outBook = 0;
    std::uint32_t running = 0;
    int previous = -1;
    ForEachSiblingPart(ParsePartPlace(fileName_).base,
                       [&](const std::string& name, const PartPlace& p) {
                           const bool newBook = p.firstBook != previous;
                           previous = p.firstBook;
                           if (!newBook) {
                               return true;
                           }
                           // The index is zero-based, and running is the index of this part's
                           // first book. With b01, b02, r0305 and index 3, running is 2 at the
                           // range, 3 lies below 2 + 3, and the book is 3 - 2 + 3 = 4.
                           if (index >= running && index < running + p.BookSpan()) {
                               outName = name;
                               outBook = static_cast<std::uint16_t>(index - running + p.firstBook);
                               return false;
                           }
                           running += p.BookSpan();
                           return true;
                       });
    return !outName.empty();
}

bool ModuleDocument::FindNthPartFileOfBook(std::uint16_t n, std::uint16_t book,
                                           std::string& outName, std::uint16_t& outChapter) {
    outName.clear();
    outChapter = 0;
    std::uint32_t seen = 0;
    ForEachSiblingPart(ParsePartPlace(fileName_).base,
                       [&](const std::string& name, const PartPlace& p) {
                           // Because || stops early, seen advances only for files of the wanted
                           // book, so n counts from 0 among those.
                           if (p.firstBook != book || seen++ != n) {
                               return true;
                           }
                           outName = name;
                           outChapter = p.chapter;
                           return false;
                       });
    return !outName.empty();
}

std::optional<std::string> ModuleDocument::FindPartFileForBook(std::uint16_t book) {
    std::optional<std::string> found;
    ForEachSiblingPart(
        ParsePartPlace(fileName_).base, [&](const std::string& name, const PartPlace& p) {
            // Unlike the lookups by first book, this one matches books inside a range, so book 4
            // finds r0305. The first match in library order wins.
            const bool holds = p.lastBook > p.firstBook ? book >= p.firstBook && book <= p.lastBook
                                                        : book == p.firstBook;
            if (holds) {
                found = name;
            }
            return !holds;
        });
    return found;
}

}  // namespace kel
