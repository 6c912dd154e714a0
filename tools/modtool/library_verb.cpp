#include <filesystem>
#include <iostream>
#include <string>

#include "platform/device_root.h"
#include "store/module_file_enumerator.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// The library as the reader lists it: the module folders are the data folder and the root, as
// the library set-up gives them, with the storage cards and their BiblePath.ini folders.
int RunLibrary(Args args, ToolServices& services) {
    if (args.size() != 1) {
        return Fail("library takes one ROOT");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[0], ec)) {
        return Fail("no device root at " + args[0]);
    }
    platform::SetDeviceRoot(args[0]);
    ModuleFolderList& folders = ModuleFolderList::Instance();
    folders.AddIfMissing(services.Folders().DataFolder());
    folders.AddIfMissing("\\");
    ModulePathList::Instance().ScanStorageCards();
    FileEnumerator& library = ModuleFileEnumerator::Shared();
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        std::cout << entry->flags << '\t' << Printable(entry->name) << '\t'
                  << Printable(entry->shortName) << '\n';
    }
    return 0;
}

const VerbRegistration kRegistration({"library", "library ROOT", RunLibrary});

}  // namespace
}  // namespace kel::modtool
