// Where the user's files go: the data folder as they take it, and joining a folder and a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

class ReaderFolders;

// The data folder is taken as 8-bit text of at most this many characters.
inline constexpr std::size_t kMaxUserDataFolder = 64;

// The user's data folder (ReaderFolders::DataFolder), at most kMaxUserDataFolder characters, or
// "\" when it is empty.
std::string UserDataFolder(const ReaderFolders& folders);

// The folder, a '\' unless it already ends in '\' or '/', then the name. An empty folder gives
// "\" and the name.
std::string JoinDevicePath(std::string_view folder, std::string_view name);

// The text up to its first '.' (all of it when there is none).
std::string_view CutAtFirstDot(std::string_view text);
// The text up to its last '.' (all of it when there is none).
std::string_view CutAtLastDot(std::string_view text);

}  // namespace kel
