// A fuzzed file read as a cross-reference file (entries by reference, by note number and by
// number) and as a per-book file and a part file. A bad index or record must give "not found",
// never a read past a record or past the lookup buffer.
#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"
#include "store/split_module_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string_view path = fuzz::WriteInput("Fuzz_Notes.pdb", data, size);
    ModuleDocument reader(fuzz::Services());
    reader.SetQuiet(true);
    for (const char* key : {"", "1", "12", "1.1.1.3", "H430", "grace", "99999"}) {
        reader.ReadRefIdEntry(path, key);
    }
    reader.SetQuiet(false);
    reader.ReadRefIdEntry(path, "7");
    ModuleDocument::CrossRefFile file;
    file.path = path;
    for (const std::uint16_t compression : std::array<std::uint16_t, 2>{0, 4}) {
        file.compression = compression;
        for (const std::uint32_t record : {0u, 1u, 5u, 70000u}) {
            reader.ReadCrossRefRecord(file, record);
        }
    }

    // As the notes file a document names in its header: notes of a verse.
    ModuleDocument& lookup = fuzz::Services().panes.LookupDocument();
    lookup.LookupCompanionEntry("Fuzz_Notes", "3");

    // As a per-book file and as a part file.
    ModuleDocument doc(fuzz::Services());
    doc.SetReportErrors(false);
    if (doc.Open(path, true)) {
        doc.CountPartBooks();
    }
    SplitModuleDocument split(fuzz::Services());
    split.SetReportErrors(false);
    split.SetPartFile(path);
    split.ReopenPart();
    return 0;
}
