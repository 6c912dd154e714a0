/*
 * Guards the naming, replacing, creating and deleting of user files: the functions check the name
 * or look for the file and put a question where one is needed. True tells the caller to go on;
 * false follows either a message to the user or the user's own refusal. Deletion is the exception,
 * since it is carried out here and returns nothing. Existence is tested through a short-lived
 * PdbFile that is not opened.
 */
#include "content/ui_logic/user_file_confirmations.h"

#include "content/userdb/user_file_paths.h"
#include "platform/code_page.h"
#include "platform/device_file.h"
#include "store/message_log.h"
#include "store/pdb_file.h"
#include "store/program_string_table.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/roles/user_data.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// The box answers 0 for OK, so any other result counts as a refusal.
bool AskOk(std::string_view text, std::string_view caption) {
    return AskOkCancelLogged(text, caption) == 0;
}

}  // namespace

bool ConfirmNewUserFile(std::string& name, const UserFileServices& engine) {
    if (name.size() < kMinUserFileName) {
        engine.reporter.ShowMessage(
            0, LoadResourceStringMultiByte(program_strings::kFileNameTooShort), "");
        return false;
    }
    // The limits apply to the name as typed, before a prefix is added: 26 characters pass, and
    // "bkm_" then makes them 30.
    if (name.size() > kMaxUserFileName) {
        engine.reporter.ShowMessage(
            0, LoadResourceStringMultiByte(program_strings::kFileNameTooLong), "");
        return false;
    }
    std::string_view prefix;
    switch (engine.userData.UserFileMode()) {
        case kUserFileModeNotes:
            prefix = kNotesFilePrefix;
            break;
        case kUserFileModeBookmarks:
            prefix = kBookmarkFilePrefix;
            break;
        default:
            return true;
    }
    if (name.starts_with(prefix)) {
        return true;
    }
    // The caller's string is changed before the question, so it keeps the prefix even when the
    // user cancels.
    name = std::string(prefix) + name;
    return AskOk(" OK to create: " + name, name);
}

bool ConfirmReplaceFile(std::string_view name, const UserFileServices& engine) {
    PdbFile probe(engine.folders);
    // The short circuit means the user is asked only when a file of that name was found.
    return !probe.ModuleFileExists(name) ||
           AskOk(" File already exists. Do you want to replace it?", name);
}

bool ConfirmCreateFile(std::string_view name, const UserFileServices& engine) {
    PdbFile probe(engine.folders);
    return probe.ModuleFileExists(name) || AskOk(" This file does not exist, OK to Create ?", name);
}

void ConfirmDeleteFile(std::string_view name, const UserFileServices& engine) {
    PdbFile probe(engine.folders);
    if (!probe.ModuleFileExists(name)) {
        engine.reporter.ShowMessage(
            0, LoadResourceStringMultiByte(program_strings::kFileDoesNotExist) + std::string(name),
            name);
        return;
    }
    if (!AskOk("Are you sure you want to delete this file ?", name)) {
        return;
    }
    // The path comes from the same probe that looked the name up, so the lookup above has to run
    // first.
    if (!platform::DeleteDeviceFile(probe.GetPath())) {
        engine.reporter.ShowMessage(
            0, LoadResourceStringMultiByte(program_strings::kCannotDeleteFile) + std::string(name),
            name);
    }
}

bool SetBookmarkFileName(std::string_view name, const UserFileServices& engine) {
    if (name.empty()) {
        engine.reporter.ShowMessage(0, "Bookmark file name error.", "Error");
        return false;
    }
    const std::string path =
        JoinDevicePath(UserDataFolder(engine.folders), std::string(CutAtLastDot(name)) + ".pdb");
    // A name is a bare file name: one that names a folder would put the file elsewhere.
    if (name.size() < kMinUserFileName || name.find_first_of("\\/") != std::string_view::npos ||
        path.size() > kPdbMaxPath) {
        engine.reporter.ShowNotice(
            platform::CharToWide("invalid file name [e0015] file: '" + std::string(name) + "' "));
        return false;
    }
    // This only records the choice; no file is opened or made here.
    engine.userData.SetSelectedFilePath(path);
    return true;
}

}  // namespace kel
