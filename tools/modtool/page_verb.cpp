// modtool page FILE REF|RECORD:OFFSET [--strongs on|off] [--marks START:CODE,...]
//              [--link KIND:TEXT]
//     one page as the text view's content source delivers it: the decorated mark-up of the
//     chunk at the position (a verse of a Bible or commentary at REF, an e-book record at
//     RECORD:OFFSET, the record holding the verse REF of a word-indexed Bible, which is read as
//     an e-book) on one line (control characters and '\' as \xNN), then the highlight marks
//     of the chunk as "offset code" lines. --strongs is the ShowStrongs switch of the decoration;
//     --marks gives the highlights the pane's highlights database holds for each verse. With
//     --link the page is the entry page of a link of that kind tapped at the position in FILE:
//     3 or 4 a Strong's number ("G3056"), 0 a note link (five numbers "B.C.V.SUB.NOTE"),
//     8, 9 or 10 the parsing of a word ("CODE,WORD"), 18 a cross-reference number, 21 a word
//     study ("1,2"); the lexicons, notes files and word-study dictionaries are found in the
//     module folders.
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/markup/markup_decorator.h"
#include "content/search/search_session.h"
#include "content/sources/ebook_source.h"
#include "content/sources/entry_source.h"
#include "content/sources/verse_source.h"
#include "platform/code_page.h"
#include "store/format/index_records.h"
#include "store/highlight_marks.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage =
    "page FILE REF|RECORD:OFFSET [--strongs on|off] [--marks START:CODE,...] [--link KIND:TEXT]";

// The highlight marks of "START:CODE,START:CODE...".
std::optional<HighlightMarks> ParseMarks(std::string_view text) {
    HighlightMarks marks;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view mark = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t colon = mark.find(':');
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        const auto start = WholeNumber(mark.substr(0, colon), 0xFFFF);
        const auto code = WholeNumber(mark.substr(colon + 1), 0xFF);
        if (!start || !code) {
            return std::nullopt;
        }
        marks.Append(static_cast<std::uint16_t>(*start), static_cast<std::uint8_t>(*code));
    }
    return marks;
}

// "KIND:TEXT": the link's target; a note link takes five numbers, a cross-reference link a key
// number.
std::optional<LinkTarget> ParseLink(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto kind = WholeNumber(text.substr(0, colon), 30);
    if (!kind) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(colon + 1);
    LinkTarget target(static_cast<std::int32_t>(*kind));
    if (*kind == kLinkNote) {
        std::uint16_t numbers[5] = {};
        std::string_view rest = value;
        for (std::uint16_t& n : numbers) {
            const std::size_t dot = rest.find('.');
            const auto number = WholeNumber(rest.substr(0, dot), 0xFFFF);
            if (!number) {
                return std::nullopt;
            }
            n = static_cast<std::uint16_t>(*number);
            rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        }
        target.SetNoteLink(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]);
    } else if (*kind == kLinkKeyNumber) {
        const auto number = WholeNumber(value, 0xFFFF);
        if (!number) {
            return std::nullopt;
        }
        target.SetKeyNumber(static_cast<std::uint16_t>(*number));
    } else {
        target.SetText(platform::Utf8ToCp1252(value));
    }
    return target;
}

// "RECORD:OFFSET" as a record position.
std::optional<LinkTarget> ParseRecordPosition(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto record = WholeNumber(text.substr(0, colon), 0xFFFF);
    const auto offset = WholeNumber(text.substr(colon + 1), 0xFFFF);
    if (!record || !offset) {
        return std::nullopt;
    }
    LinkTarget position;
    position.SetRecordPosition(static_cast<std::uint16_t>(*record),
                               static_cast<std::uint16_t>(*offset));
    return position;
}

int RunPage(Args args, ToolServices& services) {
    if (args.size() < 2 || args.size() % 2 != 0) {
        return Fail(std::string(kUsage));
    }
    std::optional<LinkTarget> link;
    std::optional<HighlightMarks> marks;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--strongs" && (value == "on" || value == "off")) {
            services.SetShowStrongs(value == "on");
        } else if (option == "--marks" && (marks = ParseMarks(value))) {
        } else if (option == "--link" && (link = ParseLink(value))) {
        } else {
            return Fail(std::string(kUsage));
        }
    }
    services.SetVerseMarks(std::move(marks));
    services.DecorateText();

    ModuleDocument doc(services.Document());
    LinkTarget position;
    if (const auto record = ParseRecordPosition(args[1])) {
        if (!doc.Open(DevicePathOf(args[0]))) {
            return Fail("cannot open " + args[0] + " as a module");
        }
        position = *record;
    } else {
        VerseRef ref;
        if (const int status = OpenWithReference(args[0], args[1], doc, ref, true); status != 0) {
            return status;
        }
        position.SetVerse(ref.Book(), ref.Chapter(), ref.Verse());
        // A word-indexed Bible is shown record by record, as an e-book with verse navigation:
        // the page is the record that holds the verse.
        LocationIndexEntry entry;
        if (!link && doc.IsWordIndexed()) {
            if (!doc.LocateReference({}, ref.Book(), ref.Chapter(), ref.Verse(), entry)) {
                return Fail("cannot locate " + args[1]);
            }
            position.SetRecordPosition(entry.record, entry.offset);
        }
    }
    services.ShowInPane(&doc);

    // The entry page opens its own documents (a word study opens the dictionary in the source's
    // document), so it reads a document of its own on FILE.
    ModuleDocument entryDocument(services.Document());
    std::unique_ptr<ContentSource> source;
    if (link) {
        const DocumentServices& roles = services.Document();
        auto entry = std::make_unique<EntrySource>(roles.buffers, roles.panes, roles.display,
                                                   roles.userData, roles.verseOwner);
        if (!entryDocument.Open(DevicePathOf(args[0]))) {
            return Fail("cannot open " + args[0] + " as a module");
        }
        entry->SetDocument(&entryDocument);
        entry->Request().target = *link;
        entry->Request().origin = position;
        if (link->Kind() == kLinkKeyNumber) {
            position = *link;
        }
        source = std::move(entry);
    } else if (position.Kind() == kLinkRecordPosition) {
        if (!doc.IsEBook() && !doc.IsWordIndexed()) {
            return Fail(args[0] + " is not an e-book: give a verse reference");
        }
        source = std::make_unique<EBookSource>(services.Document().buffers);
        source->SetDocument(&doc);
    } else {
        if (doc.IsEBook()) {
            return Fail(args[0] + " is an e-book: give RECORD:OFFSET");
        }
        const DocumentServices& roles = services.Document();
        source = std::make_unique<VerseSource>(roles.buffers, roles.panes, roles.userData);
        source->SetDocument(&doc);
    }

    if (!source->SeekTo(position, 0) || source->Cache()->Count() == 0) {
        return Fail("nothing to read at " + args[1]);
    }
    const PageCache& cache = *source->Cache();
    const PageSegment& page = cache.Segment(cache.current);
    std::cout << Escaped(ModuleTextToUtf8(doc, cache.Text(cache.current)), false) << '\n';
    for (std::size_t i = 0; i < page.marks.Count(); ++i) {
        std::cout << page.marks.StartAt(i) << ' ' << int{page.marks.ColorAt(i)} << '\n';
    }
    return 0;
}

const VerbRegistration kRegistration({"page", kUsage, RunPage});

}  // namespace
}  // namespace kel::modtool
