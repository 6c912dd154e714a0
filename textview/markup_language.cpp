/*
 * Turns tag names into kinds by searching constant tables from top to bottom, where the first
 * matching row wins. An open or closing name passes through an early table, then the link tags,
 * then a late table whose empty last row catches whatever is left. Because most rows match by
 * prefix, the order of rows and of tables is part of the result. The remaining functions map link
 * kinds and script codes to tag names, recognise block tags and read leading digits. Nothing here
 * keeps state between calls.
 */
#include "textview/markup_language.h"

#include <array>

namespace kel {
namespace {

// A row of a tag table: the tag, whether the whole name must equal it (else it is a prefix), and
// what the tag is.
template <typename Kind>
struct TagRow {
    std::string_view tag;
    bool exact;
    Kind kind;
};

// An empty tag in a prefix row matches any name, so a table that ends with one always gives a
// result.
template <typename Kind, std::size_t N>
std::optional<Kind> Match(const std::array<TagRow<Kind>, N>& table, std::string_view name) {
    for (const TagRow<Kind>& row : table) {
        if (row.exact ? name == row.tag : name.starts_with(row.tag)) {
            return row.kind;
        }
    }
    return std::nullopt;
}

// Rows are ordered for prefix matching, not by kind: "xhs" must stay above "xh", or kind 2 would
// never be found.
constexpr std::array<LinkTag, 14> kLinkTags = {{
    {1, "xb"},
    {3, "xs"},
    {2, "xhs"},
    {17, "xcmd"},
    {8, "xc"},
    {0, "xn"},
    {5, "xg"},
    {6, "xh"},
    {16, "xf"},
    {21, "xa"},
    {29, "xmm"},
    {11, "xm"},
    {28, "xurl"},
    {30, "xrco"},
}};

// The open tags before the link tags, then those after them.
using OpenRow = TagRow<OpenTagKind>;
constexpr std::array<OpenRow, 7> kOpenTagsBeforeLinks = {{
    {"br", false, OpenTagKind::kBreak},
    {"cmd", false, OpenTagKind::kCommand},
    {"jih", false, OpenTagKind::kHotSpot},
    {"bih", false, OpenTagKind::kHotSpot},
    {"jpg", false, OpenTagKind::kPicture},
    {"bmp", false, OpenTagKind::kPicture},
    {"hidden", false, OpenTagKind::kHidden},
}};
// "ch" has to be tested before the later table, where the prefix "c" would make it kCentre.
constexpr std::array<OpenRow, 2> kOpenVerseTags = {{
    {"v", false, OpenTagKind::kVerse},
    {"ch", false, OpenTagKind::kChapter},
}};
// Longer names stand above their prefixes where the kinds differ: "pnote" before "p" and "fcn"
// before "fc". "h" is exact, so "hr" gets past it to its own row. The empty row must stay last, as
// rows below it could not be reached.
constexpr std::array<OpenRow, 26> kOpenTagsAfterLinks = {{
    {"fg", false, OpenTagKind::kFont},
    {"fr", false, OpenTagKind::kFont},
    {"fh", false, OpenTagKind::kFont},
    {"ft", false, OpenTagKind::kFont},
    {"fru", false, OpenTagKind::kFont},
    {"fa", false, OpenTagKind::kFont},
    {"fcn", false, OpenTagKind::kFont},
    {"fx", false, OpenTagKind::kFont},
    {"pnote", false, OpenTagKind::kNote},
    {"p", false, OpenTagKind::kParagraph},
    {"h", true, OpenTagKind::kHeading},
    {"hr", false, OpenTagKind::kRule},
    {"nowrap", false, OpenTagKind::kNoWrap},
    {"dnt", false, OpenTagKind::kIndent},
    {"li", false, OpenTagKind::kListItem},
    {"ww", false, OpenTagKind::kListStep},
    {"fc", false, OpenTagKind::kTextColour},
    {"bc", false, OpenTagKind::kBackColour},
    {"icn", false, OpenTagKind::kIcon},
    {"c", false, OpenTagKind::kCentre},
    {"NW", false, OpenTagKind::kNoWordCount},
    {"rtl", false, OpenTagKind::kRightToLeft},
    {"trow", false, OpenTagKind::kTableRow},
    {"tcell", false, OpenTagKind::kTableCell},
    {"button", false, OpenTagKind::kButton},
    {"", false, OpenTagKind::kOther},
}};

using CloseRow = TagRow<CloseTagKind>;
// These go before the later table because its prefixes "c" and "h" would otherwise take "cmd",
// "ch" and "hidden".
constexpr std::array<CloseRow, 4> kCloseTagsBeforeLinks = {{
    {"v", false, CloseTagKind::kVerse},
    {"cmd", false, CloseTagKind::kCommand},
    {"hidden", false, CloseTagKind::kHidden},
    {"ch", false, CloseTagKind::kChapter},
}};
// Here "h" is a prefix row, unlike in the open table. The empty row must stay last.
constexpr std::array<CloseRow, 19> kCloseTagsAfterLinks = {{
    {"jih", false, CloseTagKind::kHotSpot},
    {"bih", false, CloseTagKind::kHotSpot},
    {"jpg", false, CloseTagKind::kPicture},
    {"bmp", false, CloseTagKind::kPicture},
    {"fg", false, CloseTagKind::kFont},
    {"fr", false, CloseTagKind::kFont},
    {"fh", false, CloseTagKind::kFont},
    {"fx", false, CloseTagKind::kFont},
    {"h", false, CloseTagKind::kHeading},
    {"c", false, CloseTagKind::kCentre},
    {"NW", false, CloseTagKind::kNoWordCount},
    {"fc", false, CloseTagKind::kTextColour},
    {"bc", false, CloseTagKind::kBackColour},
    {"rtl", false, CloseTagKind::kRightToLeft},
    {"trow", false, CloseTagKind::kTableRow},
    {"tcell", false, CloseTagKind::kTableCell},
    {"button", false, CloseTagKind::kButton},
    {"nowrap", false, CloseTagKind::kNoWrap},
    {"", false, CloseTagKind::kOther},
}};

// The style names of the link kinds 0 to 30.
constexpr std::array<std::string_view, 31> kLinkStyleNames = {
    "xn", "xb", "xhs", "xs", "xs", "xg", "xh", "",   "xc", "xc", "xc",
    "xm", "",   "",    "",   "",   "xf", "xcmd", "", "",   "",   "xa",
    "",   "",   "",    "",   "",   "",   "xurl", "xmm", "xrco",
};

// Closing tags keep their "/" here, while ClassifyCloseTag takes names without it. The order of
// the entries does not affect the answer.
constexpr std::array<std::string_view, 11> kBlockTags = {
    "br", "p", "c", "jpg", "h", "trow", "/c", "/h", "/jpg", "/trow", "li",
};

}  // namespace

std::optional<LinkTag> FindLinkTag(std::string_view name) {
    for (const LinkTag& tag : kLinkTags) {
        if (name.starts_with(tag.styleName)) {
            return tag;
        }
    }
    return std::nullopt;
}

OpenTagKind ClassifyOpenTag(std::string_view name) {
    // Only the exact name "a" is ignored; a longer name that begins with it goes on through the
    // tables.
    if (name.empty() || name == "a") {
        return OpenTagKind::kIgnored;
    }
    if (const auto kind = Match(kOpenTagsBeforeLinks, name)) {
        return *kind;
    }
    if (const auto kind = Match(kOpenVerseTags, name)) {
        return *kind;
    }
    // Link tags must be tested before the last table, whose empty row would turn them into kOther.
    if (FindLinkTag(name)) {
        return OpenTagKind::kLink;
    }
    // The empty last row matches every name, so there is always a value to dereference. Without
    // that row this would be undefined for an unknown tag.
    return *Match(kOpenTagsAfterLinks, name);
}

CloseTagKind ClassifyCloseTag(std::string_view name) {
    if (name.empty()) {
        return CloseTagKind::kIgnored;
    }
    if (const auto kind = Match(kCloseTagsBeforeLinks, name)) {
        return *kind;
    }
    if (FindLinkTag(name)) {
        return CloseTagKind::kLink;
    }
    return *Match(kCloseTagsAfterLinks, name);
}

std::string_view LinkStyleName(std::int32_t kind) {
    // The sign is tested before the cast below, which would turn a negative kind into a huge
    // index.
    if (kind < 0 || kind >= static_cast<std::int32_t>(kLinkStyleNames.size())) {
        return {};
    }
    // Kinds can share a name: 3 and 4 both give "xs", and 8 to 10 give "xc". FindLinkTag returns
    // only 3 and 8 for these, so a kind does not always survive the way to a name and back.
    return kLinkStyleNames[static_cast<std::size_t>(kind)];
}

std::string_view DefaultFontTag(std::uint16_t scriptCode) {
    switch (scriptCode) {
        case 3: return "fg";
        case 4: return "fh";
        case 5: return "fcn";
        case 6: return "ft";
        case 7: return "fru";
        case 10: return "fa";
        default: return "fr";
    }
}

bool IsBlockTag(std::string_view name, std::uint16_t length, bool* breakFlag, bool alsoA) {
    for (const std::string_view tag : kBlockTags) {
        if (!name.starts_with(tag)) {
            continue;
        }
        // With no length, "pnote" counts as a block tag because it begins with "p"; with length 5
        // it does not. The break flag is left as it was.
        if (length == 0) {
            return true;
        }
        // A prefix of another length does not end the search. The flag is only ever set, never
        // cleared, so the caller must initialise it.
        if (tag.size() == length) {
            if (breakFlag != nullptr && tag != "li") {
                *breakFlag = true;
            }
            return true;
        }
    }
    return alsoA && name == "a";
}

// Without a leading digit both fields stay 0, so the length tells a missing number from a written
// "0".
LeadingNumber ReadLeadingNumber(std::string_view text) {
    LeadingNumber number;
    while (number.length < text.size() && text[number.length] >= '0' && text[number.length] <= '9') {
        // The sum is worked out as an int and then cut to 16 bits: "65537" reaches 6553 * 10 + 7
        // and is stored as 1, with length 5.
        number.value = static_cast<std::uint16_t>(number.value * 10 + (text[number.length] - '0'));
        ++number.length;
    }
    return number;
}

}  // namespace kel
