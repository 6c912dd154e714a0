/*
 * Works out a group and an entry title from a media module's file name. ParseMediaTitle first
 * checks the category and the kinds asked for, then tries the fixed titles, and only then takes
 * the name apart. Group keys are turned into titles through the caller's list, for which
 * MediaGroups offers the built-in one. A name that fails the checks gives an empty title.
 */
#include "core/engine/media_title.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::array<MediaGroup, 7> kGroups{{
    {"1", "Old Testament"},
    {"2", "Animations"},
    {"3", "Birth of Jesus"},
    {"4", "Ministry of Jesus"},
    {"5", "Passion Week"},
    {"6", "Video Tours"},
    {"7", "Early Church"},
}};

// The line's own modules, each with its fixed title and group.
struct FixedMediaTitle {
    std::string_view name;
    std::string_view title;
    std::string_view group;
};

constexpr std::array<FixedMediaTitle, 6> kFixedTitles{{
    {"Glim_anTabernacle", "The Tabernacle", "2"},
    {"Glim_anTemple", "Solomon's Temple", "2"},
    {"Glim_anJerusalem", "Jerusalem", "2"},
    {"Glim_vtHolyLand", "Holy Land Tour", "6"},
    {"Glim_vtGalilee", "Sea of Galilee", "6"},
    {"Glim_vtJerusalem", "Old Jerusalem", "6"},
}};

constexpr std::string_view kVideoPrefix = "Glim_v";
constexpr std::string_view kAnimationPrefix = "Glim_a";

// Lengths must match too, so "1" cannot take the title of "10". An unknown key comes back as its
// own title.
std::string GroupTitle(std::string_view key, std::span<const MediaGroup> groups) {
    for (const MediaGroup& group : groups) {
        if (key.size() == group.key.size() && CompareNoCase(key, group.key) == 0) {
            return std::string(group.title.substr(0, kMaxMediaTitle));
        }
    }
    return std::string(key);
}

void Readable(std::string& text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    std::replace(text.begin(), text.end(), '+', '.');
}

}  // namespace

std::span<const MediaGroup> MediaGroups() { return kGroups; }

MediaTitle ParseMediaTitle(std::uint32_t kinds, std::uint32_t category, std::string_view name,
                           std::span<const MediaGroup> groups) {
    MediaTitle title;
    if ((category & kMediaFileCategory) == 0) {
        return title;
    }
    const bool video = (kinds & kMediaVideoTours) != 0 && StartsWithNoCase(name, kVideoPrefix);
    const bool animation =
        (kinds & kMediaAnimations) != 0 && StartsWithNoCase(name, kAnimationPrefix);
    if (!video && !animation) {
        return title;
    }
    // Has to come before the pattern below, which turns away "an" and "vt" names. Matching by
    // prefix lets a file extension follow the name.
    for (const FixedMediaTitle& fixed : kFixedTitles) {
        if (StartsWithNoCase(name, fixed.name)) {
            title.group = GroupTitle(fixed.group, groups);
            title.entry = std::string(fixed.title.substr(0, kMaxMediaTitle));
            return title;
        }
    }
    constexpr std::size_t kKindLetter = 5;
    constexpr std::size_t kGroupStart = 6;
    constexpr std::size_t kShortestName = 10;
    if (name.size() < kShortestName) {
        return title;
    }
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[kKindLetter])));
    const char next = static_cast<char>(std::tolower(static_cast<unsigned char>(name[kGroupStart])));
    if (!((letter == 'a' && next != 'n') || (letter == 'v' && next != 't'))) {
        return title;
    }
    // "Glim_v7-01Mt+_Sinai.pdb" leaves "7-01Mt+_Sinai.pdb": group key "7", two characters skipped
    // after the dash, then "Mt+_Sinai" up to the dot. With the built-in groups this gives "Early
    // Church" and "Mt. Sinai".
    const std::string_view rest = name.substr(kGroupStart);
    const std::size_t dash = rest.find('-');
    // Without a dash the whole rest is the group, cut to length but otherwise as written, and the
    // entry stays empty.
    if (dash == std::string_view::npos) {
        title.group = std::string(rest.substr(0, kMaxMediaTitle));
        return title;
    }
    title.group = std::string(rest.substr(0, std::min(dash, kMaxMediaTitle)));
    const std::string_view after = rest.substr(dash + 1);
    if (after.size() <= 2) {
        return title;
    }
    std::string_view entry = after.substr(2);
    entry = entry.substr(0, entry.find('.'));
    title.entry = std::string(entry.substr(0, kMaxMediaTitle));
    title.group = GroupTitle(title.group, groups);
    // Done last: the key is looked up as written, and a '+' turned into a dot any earlier would
    // cut the entry short.
    Readable(title.group);
    Readable(title.entry);
    return title;
}

}  // namespace kel
