// The titles a media module's file name gives the popup of animations and video tours: the
// content group it belongs to and the entry's own title. The group titles and the fixed titles of
// the line's own modules are content of the multimedia line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kel {

struct MediaGroup {
    std::string_view key;
    std::string_view title;
};

struct MediaTitle {
    std::string group;
    std::string entry;
};

// The kind bits of ParseMediaTitle.
inline constexpr std::uint32_t kMediaVideoTours = 1;
inline constexpr std::uint32_t kMediaAnimations = 2;
// The library's category bit of media files.
inline constexpr std::uint32_t kMediaFileCategory = 4096;
// Both titles are cut to this many characters.
inline constexpr std::size_t kMaxMediaTitle = 31;

// The seven content groups of the multimedia line, keyed "1" to "7".
std::span<const MediaGroup> MediaGroups();

// The titles of a media file of the accepted kinds: "Glim_v" names with kind bit 1, "Glim_a"
// names with bit 2; a name of another kind, or a category without the media bit, gives empty
// titles. A name "Glim_" + kind letter + GROUP + "-" + two order characters + TITLE (+ ".ext")
// gives GROUP (a group key becomes that group's title) and TITLE; '_' reads as a blank and '+'
// as '.'.
MediaTitle ParseMediaTitle(std::uint32_t kinds, std::uint32_t category, std::string_view name,
                           std::span<const MediaGroup> groups);

}  // namespace kel
