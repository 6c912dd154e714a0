// modtool parts FILE
//     the parts of the split module FILE is one part of, found in the library (FILE's folder, or
//     with --root the module folders of the root): "base: NAME", "kind: LETTER", a line
//     "BOOK SHORTNAME: CHAPTER..." for each book as the media bar's split module sees the parts
//     (the chapter list only for chapter and verse parts), then "part books: N" and a line
//     "INDEX BOOK PART" for each book as a part file counts its siblings.
// modtool perbook ROOT
//     the per-book files ("HB_" files) of the device root ROOT: a line "BOOK NAME: VERSES..." for
//     each present file, with the verse count of each of its chapters.
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/device_root.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/split_module_document.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// The library of the reader: the data folder and the root, with the storage cards.
void UseReaderFolders(const ReaderFolders& readerFolders) {
    ModuleFolderList& folders = ModuleFolderList::Instance();
    folders.AddIfMissing(readerFolders.DataFolder());
    folders.AddIfMissing("\\");
    ModulePathList::Instance().ScanStorageCards();
}

int RunParts(Args args, ToolServices& services) {
    if (args.size() != 1) {
        return Fail("parts takes one FILE");
    }
    const std::string path = DevicePathOf(args[0]);
    UseReaderFolders(services.Folders());
    SplitModuleDocument split(services.Document());
    split.SetPartFile(path);
    if (split.PartKind() == ModuleDocument::kNoPartKind) {
        return Fail(args[0] + " is no part file");
    }
    static constexpr char kLetters[] = {'b', 'c', 'v', 'r'};
    std::cout << "base: " << Printable(split.BaseName()) << '\n'
              << "kind: " << kLetters[static_cast<std::size_t>(split.PartKind())] << '\n';
    BookNameTable& names = services.VerseOwner().BookNames();
    const std::uint16_t books = split.BookCount();
    for (std::uint32_t i = 1; i <= books; ++i) {
        const std::uint16_t book = split.BookAt(static_cast<std::uint16_t>(i));
        std::cout << book << ' ' << Printable(names.ShortName(book)) << ':';
        if (split.HasChapters()) {
            const std::uint16_t chapters = split.ChapterCount(book);
            for (std::uint32_t j = 1; j <= chapters; ++j) {
                std::cout << ' ' << split.ChapterAt(book, static_cast<std::uint16_t>(j));
            }
        }
        std::cout << '\n';
    }

    ModuleDocument part(services.Document());
    if (!part.Open(path)) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    const std::uint16_t partBooks = part.CountPartBooks();
    std::cout << "part books: " << partBooks << '\n';
    for (std::uint32_t i = 0; i < partBooks; ++i) {
        std::string name;
        std::uint16_t book = 0;
        part.FindPartFileByBookIndex(static_cast<std::uint16_t>(i), name, book);
        std::cout << i << ' ' << book << ' ' << Printable(name) << '\n';
    }
    return 0;
}

int RunPerBook(Args args, ToolServices& services) {
    if (args.size() != 1) {
        return Fail("perbook takes one ROOT");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[0], ec)) {
        return Fail("no device root at " + args[0]);
    }
    platform::SetDeviceRoot(args[0]);
    UseReaderFolders(services.Folders());
    PerBookFiles& files = services.VerseOwner().PerBookFileSet();
    const std::uint16_t count = files.PerBookFileCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::uint16_t book = files.PerBookFileBookAt(static_cast<std::uint16_t>(i));
        std::cout << book << ' ' << Printable(files.PerBookFileName(book)) << ':';
        const std::uint16_t chapters = files.PerBookFileChapterCount(book);
        for (std::uint32_t j = 1; j <= chapters; ++j) {
            const std::uint16_t chapter =
                files.PerBookFileChapterNumberAt(book, static_cast<std::uint16_t>(j));
            std::cout << ' ' << files.PerBookFileVerseCount(book, chapter);
        }
        std::cout << '\n';
    }
    return 0;
}

const VerbRegistration kParts({"parts", "parts FILE", RunParts});
const VerbRegistration kPerBook({"perbook", "perbook ROOT", RunPerBook});

}  // namespace
}  // namespace kel::modtool
