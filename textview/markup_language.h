// The tag mark-up of module text, as tables: which open and closing tags there are and how a tag
// name is recognised (most by prefix, in a fixed order, so a longer tag is tested before its
// prefix), the link tags with their link kinds and style names, the default font tag of a script,
// and the block tags where a paragraph can begin. Tag names are case-sensitive.
//
// The language is stored inside modules, so its names, orders and limits are an external format.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kel {

// What an open tag is, in the order the tags are tested.
enum class OpenTagKind {
    kIgnored,      // an empty name, or exactly "a"
    kBreak,        // "br"
    kCommand,      // "cmd"
    kHotSpot,      // "jih", "bih"
    kPicture,      // "jpg", "bmp"
    kHidden,       // "hidden"
    kVerse,        // "v"
    kChapter,      // "ch"
    kLink,         // a link tag
    kFont,         // "fg", "fr", "fh", "ft", "fru", "fa", "fcn", "fx"
    kNote,         // "pnote"
    kParagraph,    // "p"
    kHeading,      // exactly "h"
    kRule,         // "hr"
    kNoWrap,       // "nowrap"
    kIndent,       // "dnt"
    kListItem,     // "li"
    kListStep,     // "ww"
    kTextColour,   // "fc"
    kBackColour,   // "bc"
    kIcon,         // "icn"
    kCentre,       // "c"
    kNoWordCount,  // "NW"
    kRightToLeft,  // "rtl"
    kTableRow,     // "trow"
    kTableCell,    // "tcell"
    kButton,       // "button"
    kOther,        // any other name
};

// What a closing tag is beyond its style, in the order the tags are tested (a closing link tag
// and a closing "i" have steps of their own before these; see the layout).
enum class CloseTagKind {
    kIgnored,      // empty
    kVerse,        // "v"
    kCommand,      // "cmd"
    kHidden,       // "hidden"
    kChapter,      // "ch"
    kLink,         // a link tag
    kHotSpot,      // "jih", "bih"
    kPicture,      // "jpg", "bmp"
    kFont,         // "fg", "fr", "fh", "fx"
    kHeading,      // "h"
    kCentre,       // "c"
    kNoWordCount,  // "NW"
    kTextColour,   // "fc"
    kBackColour,   // "bc"
    kRightToLeft,  // "rtl"
    kTableRow,     // "trow"
    kTableCell,    // "tcell"
    kButton,       // "button"
    kNoWrap,       // "nowrap"
    kOther,
};

struct LinkTag {
    std::int32_t kind;
    // The tag's own name: the name of its style.
    std::string_view styleName;
};

OpenTagKind ClassifyOpenTag(std::string_view name);
CloseTagKind ClassifyCloseTag(std::string_view name);

// The link tag a name begins with, tested in the table's order ("xmm" before "xm", "xcmd"
// before "xc"); none when no row matches.
std::optional<LinkTag> FindLinkTag(std::string_view name);

// The style-sheet name of a link kind; empty for a kind without one (and outside 0 to 30).
std::string_view LinkStyleName(std::int32_t kind);

// The font tag a page opens first, by the script code of its module (3 "fg", 4 "fh", 5 "fcn",
// 6 "ft", 7 "fru", 10 "fa", any other "fr").
std::string_view DefaultFontTag(std::uint16_t scriptCode);

// Whether a name is a block tag ("br", "p", "c", "jpg", "h", "trow", "/c", "/h", "/jpg",
// "/trow", "li", and exactly "a" when asked). With a length of 0 the name need only begin with a
// block tag; with a length, it must begin with a block tag of exactly that length, and then the
// break flag is set for all but "li".
bool IsBlockTag(std::string_view name, std::uint16_t length, bool* breakFlag, bool alsoA);

// The decimal value of the digits at the start of a text (16 bits, wrapping as the stored
// numbers do), and how many characters they took.
struct LeadingNumber {
    std::uint16_t value = 0;
    std::size_t length = 0;
};
LeadingNumber ReadLeadingNumber(std::string_view text);

}  // namespace kel
