/*
 * Turns a page request into a content source standing at the wanted place. The option parsers fill
 * PageOptions first; Open then passes the marks to the services, opens the document, settles the
 * position and lets the link or the kind of position choose between an entry, an e-book and a
 * verse source. Source() dereferences the pointer that Open sets, so it may be called only after
 * Open has returned 0.
 */
#include "tools/modtool/module_page.h"

#include <cstdint>

#include "content/sources/ebook_source.h"
#include "content/sources/entry_source.h"
#include "content/sources/verse_source.h"
#include "platform/code_page.h"
#include "store/format/index_records.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

// The highlight marks of "START:CODE,START:CODE...".
std::optional<HighlightMarks> ParseMarks(std::string_view text) {
    // Empty text yields an empty set of marks, not a failure, which is reserved for a piece
    // without a colon or with a number out of range.
    HighlightMarks marks;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view mark = text.substr(0, comma);
        // "12:3,40:5" gives the mark "12:3" and leaves "40:5"; the next pass finds no comma, takes
        // all that is left and empties text, which ends the loop.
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
    // Only the first colon separates, so the value may hold colons of its own.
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

}  // namespace

// A refused value returns false just as an unknown option does, so the caller cannot tell them
// apart. Repeating --marks or --link replaces the earlier value instead of adding to it.
bool TakePageOption(const std::string& option, const std::string& value, PageOptions& options,
                    ToolServices& services) {
    if (option == "--strongs" && (value == "on" || value == "off")) {
        services.SetShowStrongs(value == "on");
        return true;
    }
    if (option == "--marks") {
        options.marks = ParseMarks(value);
        return options.marks.has_value();
    }
    if (option == "--link") {
        options.link = ParseLink(value);
        return options.link.has_value();
    }
    return false;
}

// None also tells Open to read the text as a verse reference: "John 3:16" has a colon, but "John
// 3" is no whole number. A bare "3:16" is taken as record 3, offset 16.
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

ModulePage::ModulePage(ToolServices& services)
    : services_(services), document_(services.Document()), entryDocument_(services.Document()) {}

int ModulePage::Open(const std::string& file, const std::string& where,
                     const PageOptions& options) {
    services_.SetVerseMarks(options.marks);
    services_.DecorateText();
    if (const auto record = ParseRecordPosition(where)) {
        if (!document_.Open(DevicePathOf(file))) {
            return Fail("cannot open " + file + " as a module");
        }
        position_ = *record;
    } else {
        VerseRef ref;
        // A reference needs the module's book list, so this call opens document_ itself before
        // parsing. Passing true refuses a chapter without a verse.
        if (const int status = OpenWithReference(file, where, document_, ref, true); status != 0) {
            return status;
        }
        position_.SetVerse(ref.Book(), ref.Chapter(), ref.Verse());
        // A word-indexed Bible is shown record by record, as an e-book with verse navigation:
        // the page is the record that holds the verse.
        LocationIndexEntry entry;
        // With a link the verse stays the position, because it becomes the origin of the entry
        // page. Without one, the record position set here steers the choice of source below to the
        // e-book branch.
        if (!options.link && document_.IsWordIndexed()) {
            if (!document_.LocateReference({}, ref.Book(), ref.Chapter(), ref.Verse(), entry)) {
                return Fail("cannot locate " + where);
            }
            position_.SetRecordPosition(entry.record, entry.offset);
        }
    }
    services_.ShowInPane(&document_);

    const DocumentServices& roles = services_.Document();
    if (options.link) {
        // Kept as an EntrySource until its request is filled in, since source_ holds it only as a
        // ContentSource.
        auto entry = std::make_unique<EntrySource>(roles.buffers, roles.panes, roles.display,
                                                   roles.userData, roles.verseOwner);
        if (!entryDocument_.Open(DevicePathOf(file))) {
            return Fail("cannot open " + file + " as a module");
        }
        entry->SetDocument(&entryDocument_);
        entry->Request().target = *options.link;
        entry->Request().origin = position_;
        // A cross-reference page is sought by its key number, not by the place of the tap. The
        // origin is assigned above, before position_ is overwritten, and Position() then returns
        // the link.
        if (options.link->Kind() == kLinkKeyNumber) {
            position_ = *options.link;
        }
        source_ = std::move(entry);
    } else if (position_.Kind() == kLinkRecordPosition) {
        // Both a typed RECORD:OFFSET and a verse located in a word-indexed Bible arrive here, so
        // either kind of module is accepted.
        if (!document_.IsEBook() && !document_.IsWordIndexed()) {
            return Fail(file + " is not an e-book: give a verse reference");
        }
        source_ = std::make_unique<EBookSource>(roles.buffers);
        source_->SetDocument(&document_);
    } else {
        if (document_.IsEBook()) {
            return Fail(file + " is an e-book: give RECORD:OFFSET");
        }
        source_ = std::make_unique<VerseSource>(roles.buffers, roles.panes, roles.userData);
        source_->SetDocument(&document_);
    }
    LinkTarget at(position_);
    // The count is checked as well as the seek, because the page verb reads the cache's current
    // segment without testing that there is one.
    if (!source_->SeekTo(at, 0) || source_->Cache()->Count() == 0) {
        return Fail("nothing to read at " + where);
    }
    return 0;
}

}  // namespace kel::modtool
