// modtool export FILE [--from REF] [--to REF]: every verse of a Bible or commentary, from REF on
// and up to REF when given, as `modbuild bible` reads a verse table: one
// "BOOK<TAB>CHAPTER<TAB>VERSE<TAB>TEXT" line a verse, the book as its number and the text as the
// module stores it (UTF-8), so that the module can be rebuilt from what is printed. REF is read as
// the reader reads a typed reference ("John 3" is John 3:1); --to's verse is the last printed.
// An e-book prints the text of each text record in order, as `modtool record` prints it.
//
// zlib modules are read line by line from their text stream (the verse lines, their markers
// taken off); word-indexed Bibles (compression 8) verse by verse through their index;
// compression-5 Bibles through the search engine, without the verse numbers it writes into the
// text it reads.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/search/search_engine.h"
#include "store/format/text_lines.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage = "export FILE [--from REF] [--to REF]";

struct Place {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
};

// Prints the verses from the first one read on, while they lie up to the end place (in the
// module's book order).
class VersePrinter {
public:
    VersePrinter(ModuleDocument& doc, std::optional<Place> end) : doc_(doc), end_(end) {}

    // False once the verse lies past the end: nothing more is printed.
    bool Print(const Place& at, std::string_view text) {
        if (end_ && Order(at) > Order(*end_)) {
            return false;
        }
        std::cout << at.book << '\t' << at.chapter << '\t' << at.verse << '\t'
                  << ModuleTextToUtf8(doc_, text) << '\n';
        ++printed_;
        return true;
    }
    std::size_t Printed() const { return printed_; }

private:
    std::tuple<std::uint16_t, std::uint16_t, std::uint16_t> Order(const Place& at) const {
        return {doc_.IndexOfBook(at.book), at.chapter, at.verse};
    }

    ModuleDocument& doc_;
    std::optional<Place> end_;
    std::size_t printed_ = 0;
};

// The verse lines of a zlib module's text stream, from the start of its text or from a verse.
int ExportZlibVerses(ModuleDocument& doc, const std::optional<Place>& from, VersePrinter& printer) {
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    bool read = false;
    if (from) {
        doc.SetReference(from->book, from->chapter, from->verse);
        read = doc.ReadVerseText(ModuleDocument::kReadCurrentVerse, buffer, length);
        if (!read) {
            return FailRead(doc, buffer, "the verse to start from");
        }
    } else {
        read = doc.LoadVerseRecord(doc.FirstVerseRecord()) && doc.ReadVerses(buffer, length) &&
               length > 0;
    }
    for (; read; read = doc.ReadVerses(buffer, length) && length > 0) {
        std::string_view text = TextOf(buffer);
        // Only verse lines are verses: a line without a whole marker is passed over.
        const std::size_t markerEnd = text.find(format::text_lines::kVerseTagEnd);
        if (!text.starts_with(format::text_lines::kVerseTagStart) ||
            markerEnd == std::string_view::npos) {
            continue;
        }
        text.remove_prefix(markerEnd + 1);
        if (!printer.Print({doc.SecondBook(), doc.SecondChapter(), doc.SecondVerse()}, text)) {
            break;
        }
    }
    return 0;
}

// The verses of a word-indexed Bible through its index, each up to the next verse it gives.
int ExportIndexedVerses(ModuleDocument& doc, const std::optional<Place>& from,
                        VersePrinter& printer) {
    ModuleDocument::IndexedVerse read;
    if (from) {
        if (!doc.ReadIndexedVerse(from->book, from->chapter, from->verse, read)) {
            return Fail("cannot locate the verse to start from");
        }
    } else {
        // The first verse begins the text records; text before the first indexed verse is none.
        const std::uint16_t first = doc.HeaderValues().firstTextRecord;
        ModuleDocument::PositionReference at{0, 0, 0, first, 0};
        bool found = doc.ReferenceForPosition(first, 0, at.book, at.chapter, at.verse);
        if (!found) {
            const auto next = doc.NextIndexedVerse(first, 0);
            found = next.has_value();
            at = next.value_or(at);
        }
        if (!found || !doc.ReadIndexedVerseAt(at, read)) {
            return Fail("cannot locate the first verse");
        }
    }
    while (printer.Print({read.at.book, read.at.chapter, read.at.verse},
                         TrimTrailingBlanks(read.text)) &&
           read.next) {
        const ModuleDocument::PositionReference next = *read.next;
        if (!doc.ReadIndexedVerseAt(next, read)) {
            return Fail("cannot read " + std::to_string(next.book) + "." +
                        std::to_string(next.chapter) + "." + std::to_string(next.verse));
        }
    }
    return 0;
}

// The verses of a compression-5 Bible as its search engine reads them, verse after verse.
int ExportWordCompressedVerses(ModuleDocument& doc, SearchEngine& engine,
                               const std::optional<Place>& from, VersePrinter& printer) {
    engine.SetVerseNumbersWritten(false);
    const Place start = from.value_or(Place{doc.BookAt(1), 1, 1});
    doc.SetReference(start.book, start.chapter, start.verse);
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    int mode = ModuleDocument::kReadCurrentVerse;
    Place last;
    bool read = false;
    while (doc.ReadText(mode, buffer, length)) {
        read = true;
        const Place at{doc.CurrentBook(), doc.CurrentChapter(), doc.CurrentVerse()};
        // The last verse read again: the end of the text.
        if (mode != ModuleDocument::kReadCurrentVerse && at.book == last.book &&
            at.chapter == last.chapter && at.verse == last.verse) {
            break;
        }
        if (!printer.Print(at, TrimTrailingBlanks(TextOf(buffer)))) {
            break;
        }
        last = at;
        mode = ModuleDocument::kReadNextVerse;
    }
    if (!read) {
        return FailRead(doc, buffer, "the first verse");
    }
    return 0;
}

// The text of every text record of an e-book, in order.
int ExportEBookRecords(ModuleDocument& doc) {
    const std::uint32_t first = doc.FirstTextRecord();
    const std::uint16_t count = doc.HeaderValues().textRecordCount;
    const std::uint32_t end =
        count > 0 ? std::min(first + count, doc.RecordCount()) : doc.RecordCount();
    std::vector<char> buffer(kTextBufferSize);
    for (std::uint32_t record = first; record < end; ++record) {
        std::size_t length = 0;
        bool overflow = false;
        if (!doc.ReadEBookRecord(static_cast<std::uint16_t>(record), buffer, length, true,
                                 overflow)) {
            return FailRead(doc, buffer, "record " + std::to_string(record));
        }
        PrintRecordText(doc, buffer);
    }
    return 0;
}

int RunExport(Args args, ToolServices& services) {
    std::string file;
    std::optional<std::string> fromText;
    std::optional<std::string> toText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--from" && hasValue) {
            fromText = args[++i];
        } else if (args[i] == "--to" && hasValue) {
            toText = args[++i];
        } else if (file.empty()) {
            file = args[i];
        } else {
            return Fail(std::string("export takes ") + std::string(kUsage));
        }
    }
    if (file.empty()) {
        return Fail(std::string("export takes ") + std::string(kUsage));
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(file))) {
        return Fail("cannot open " + file + " as a module");
    }
    const bool indexedVerses = doc.IsWordIndexed() && doc.IsVerseNavigable();
    if (doc.IsKeyedWork() || doc.IsMapModule()) {
        return Fail(file + " is no Bible, commentary or e-book");
    }
    if (doc.IsEBook() || (doc.IsWordIndexed() && !indexedVerses)) {
        if (fromText || toText) {
            return Fail("--from and --to take verses: an e-book is exported whole");
        }
        return ExportEBookRecords(doc);
    }
    if (doc.IsDatedModule() || !(doc.IsZlibCompressed() || doc.IsWordCompressed())) {
        return Fail(file + " is no Bible, commentary or e-book");
    }
    std::optional<Place> from;
    std::optional<Place> to;
    for (const auto& [text, place] : {std::pair(&fromText, &from), std::pair(&toText, &to)}) {
        if (!*text) {
            continue;
        }
        const auto ref = ParseReference(doc, **text, true);
        if (!ref) {
            return Fail("not a verse reference: " + **text);
        }
        *place = Place{ref->Book(), ref->Chapter(), ref->Verse()};
    }
    VersePrinter printer(doc, to);
    int status = 0;
    if (indexedVerses) {
        status = ExportIndexedVerses(doc, from, printer);
    } else if (doc.IsZlibCompressed()) {
        status = ExportZlibVerses(doc, from, printer);
    } else {
        status = ExportWordCompressedVerses(doc, services.Engines().EngineOf(doc), from, printer);
    }
    if (status == 0 && printer.Printed() == 0) {
        return Fail("no verse to export" + (fromText ? " from " + *fromText : std::string()) +
                    (toText ? " to " + *toText : std::string()));
    }
    return status;
}

const VerbRegistration kRegistration({"export", kUsage, RunExport});

}  // namespace
}  // namespace kel::modtool
