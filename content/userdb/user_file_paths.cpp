/*
 * Settles the folder of the user's files and joins or cuts path text by string work alone.
 */
#include "content/userdb/user_file_paths.h"

#include "store/roles/reader_folders.h"

namespace kel {

std::string UserDataFolder(const ReaderFolders& folders) {
    std::string folder = folders.DataFolder();
    if (folder.size() > kMaxUserDataFolder) {
        folder.resize(kMaxUserDataFolder);
    }
    return folder.empty() ? std::string("\\") : folder;
}

std::string JoinDevicePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // The empty test comes first because back() is undefined on an empty string.
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) {
        path += '\\';
    }
    path += name;
    return path;
}

std::string_view CutAtFirstDot(std::string_view text) { return text.substr(0, text.find('.')); }

// For "a.b.c" this gives "a.b", where CutAtFirstDot gives "a".
std::string_view CutAtLastDot(std::string_view text) { return text.substr(0, text.rfind('.')); }

}  // namespace kel
