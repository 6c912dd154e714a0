// The small confirmations the bookmark menu and the file manager share when the user names,
// replaces, creates or deletes a user file, and the choice of a bookmark file by name. Questions
// are OK/Cancel boxes (AskOkCancelLogged) with the file name as caption; messages go through the
// engine's reporter with the program's string resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

class PaneDocuments;
class PaneNavigator;
class ReaderFolders;
class Reporter;
class UserData;

// What the confirmations, the bookmark menu and the bookmarks dialog ask of the engine: reports,
// the user's folders, the current pane's place and document, going to a bookmark, and the file
// dialogs' user-file mode and chosen path.
struct UserFileServices {
    Reporter& reporter;
    const ReaderFolders& folders;
    PaneDocuments& panes;
    PaneNavigator& navigator;
    UserData& userData;
};

// A new user file's name has 4 to 26 characters.
inline constexpr std::size_t kMinUserFileName = 4;
inline constexpr std::size_t kMaxUserFileName = 26;
inline constexpr std::string_view kNotesFilePrefix = "note_";
inline constexpr std::string_view kBookmarkFilePrefix = "bkm_";
// The engine's user-file modes.
inline constexpr std::uint32_t kUserFileModeNotes = 1;
inline constexpr std::uint32_t kUserFileModeBookmarks = 3;

// A name too short or too long is refused with a message. In the notes and bookmarks modes a
// name without the mode's prefix gets it, and the user is asked " OK to create: " and the name.
// True when the name may be used (the name as changed).
bool ConfirmNewUserFile(std::string& name, const UserFileServices& engine);
// True when the file does not exist, or the user agrees to replace it.
bool ConfirmReplaceFile(std::string_view name, const UserFileServices& engine);
// True when the file exists, or the user agrees to create it.
bool ConfirmCreateFile(std::string_view name, const UserFileServices& engine);
// Asks, then deletes the file; says so when it cannot be deleted or does not exist.
void ConfirmDeleteFile(std::string_view name, const UserFileServices& engine);
// Makes the engine's selected-file path the data folder's "NAME.pdb" (the name cut at its last
// '.'). A missing name, one shorter than 4 characters or one with a folder in it is refused with
// a message. True when the path was set.
bool SetBookmarkFileName(std::string_view name, const UserFileServices& engine);

}  // namespace kel
