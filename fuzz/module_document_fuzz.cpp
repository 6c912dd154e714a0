// A fuzzed file opened as a content module: the header parsed, the book list walked, every
// predicate asked and the copyright read; and the same bytes parsed as a record 0 of their own.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"
#include "store/module_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    ModuleHeader header;
    if (ModuleHeader::Parse(ByteSpan(data, size), header) == ModuleHeader::Status::kOk &&
        header.databaseVersion == 11 && size < ModuleHeader::kBlocksOffset) {
        std::abort();  // a version-11 header is never taken from a record without its fields
    }

    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    for (const bool skipChecks : {false, true}) {
        ModuleDocument doc;
        if (!doc.Open(path, skipChecks)) {
            if (doc.IsDocumentOpen() || doc.IsOpen()) {
                std::abort();  // a refused module leaves the document closed
            }
            continue;
        }
        const std::uint16_t count = doc.BookCount();
        for (std::uint32_t i = 0; i <= count + 1u && i <= 300; ++i) {
            const std::uint16_t book = doc.BookAt(static_cast<std::uint16_t>(i));
            doc.NextBook(book);
            doc.PreviousBook(book);
            doc.IndexOfBook(book);
        }
        for (std::uint16_t book = 0; book <= 86; ++book) {
            doc.HasBook(book);
        }
        for (int part = 0; part <= 4; ++part) {
            doc.CoversTestament(part);
        }
        doc.UsesGreekFont();
        doc.UsesHebrewFont();
        doc.IsOriginalLanguageText();
        doc.IsIndexedVerseBook();
        doc.IsDatedModule();
        doc.IsVerseKeyedEBook();
        doc.IsBibleText();
        doc.VerseLayoutKind();
        doc.TextScriptCode();
        doc.ReadCopyright();
    }
    return 0;
}
