// What kind of module a file is, from its name and its Palm type and creator codes. The library
// list, the tab rules and the document list filter on these bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

// A Palm type or creator code: the 32-bit number whose big-endian bytes are the four characters,
// so FourCharCode("BIBK") reads B, I, B, K in a file's header.
constexpr std::uint32_t FourCharCode(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// The category bits of a module file.
namespace ModuleCategory {
inline constexpr std::uint32_t kPersonalNotes = 2;  // "note_" files
inline constexpr std::uint32_t kBookmarks = 4;      // "bkm_" files
inline constexpr std::uint32_t kHighlights = 8;     // "-High" files
inline constexpr std::uint32_t kBible = 16;
inline constexpr std::uint32_t kCommentary = 32;
inline constexpr std::uint32_t kDictionary = 64;
inline constexpr std::uint32_t kEBook = 128;
inline constexpr std::uint32_t kDailyReading = 256;
inline constexpr std::uint32_t kMap = 512;
inline constexpr std::uint32_t kCrossReference = 1024;
inline constexpr std::uint32_t kStudyNotes = 2048;  // study notes of the multimedia line
inline constexpr std::uint32_t kVideo = 4096;       // ".wmv" files
// Content of the multimedia line: with kVideo one of its videos, alone its home screen module.
inline constexpr std::uint32_t kMultimedia = 8192;
// Two categories only results documents carry; the tab fallback skips them.
inline constexpr std::uint32_t kResultsOnlyA = 16384;
inline constexpr std::uint32_t kResultsOnlyB = 32768;
inline constexpr std::uint32_t kAudioBible = 65536;
inline constexpr std::uint32_t kFurtherAudioPart = 131072;  // another part of a listed audio module
inline constexpr std::uint32_t kResultsDocument = 262144;
// Every content category (0x5FFF0): what a results document of unknown content counts as.
inline constexpr std::uint32_t kAllContent = 393200;
}  // namespace ModuleCategory

// The category bits of a module file (Windows-1252 name, with or without its extension). The
// library scan passes the creator and type from the file's header (both 0 when it is not read)
// and full = true; without full only the user files (notes, bookmarks, highlights, videos and
// results documents) are recognised. Files that no rule recognises are 0.
std::uint32_t ModuleCategoryOf(std::string_view name, std::uint32_t creator, std::uint32_t type,
                               bool full);

}  // namespace kel
