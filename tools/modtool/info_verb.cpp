/*
 * Prints one module's name, versions, books, record counts and kind flags to standard output as
 * "label: value" lines, all read through a single ModuleDocument that RunInfo opens and drops
 * again.
 */
#include <cstdint>
#include <iostream>
#include <string>

#include "store/module_document.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// The module as a ModuleDocument opens it; the document reports its own errors.
int RunInfo(Args args, ToolServices& services) {
    if (args.size() != 1) {
        return Fail("info takes one FILE");
    }
    ModuleDocument doc(services.Document());
    // Opening comes before any output, so a file that fails to open leaves no partial listing.
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    const auto yesNo = [](bool value) { return value ? "yes" : "no"; };
    std::string books;
    const std::uint16_t count = doc.BookCount();
    // Positions start at 1, not 0. The counter is wider than the 16-bit count: at a count of 65535
    // a 16-bit counter would wrap to 0 and the loop would never end.
    for (std::uint32_t i = 1; i <= count; ++i) {
        if (i > 1) {
            books += ' ';
        }
        books += std::to_string(doc.BookAt(static_cast<std::uint16_t>(i)));
    }
    // With no books the "books: " line still appears, with nothing after the label. The cast makes
    // the compression print as a decimal number even if its type is a character or an enumeration.
    std::cout << "name: " << Printable(doc.ModuleName()) << '\n'
              << "database version: " << doc.DatabaseVersion() << '\n'
              << "sub-version: " << doc.SubVersion() << '\n'
              << "compression: " << static_cast<std::uint32_t>(doc.Compression()) << '\n'
              << "document id: " << doc.DocumentId() << '\n'
              << "document version: " << doc.DocumentVersion() << '\n'
              << "first book: " << doc.FirstBook() << '\n'
              << "last book: " << doc.LastBook() << '\n'
              << "books: " << books << '\n'
              << "record count: " << doc.OpenRecordCount() << '\n'
              << "first text record: " << doc.HeaderValues().firstTextRecord << '\n'
              << "bible text: " << yesNo(doc.IsBibleText()) << '\n'
              << "e-book: " << yesNo(doc.IsEBook()) << '\n'
              << "keyed work: " << yesNo(doc.IsKeyedWork()) << '\n'
              << "dated: " << yesNo(doc.IsDatedModule()) << '\n'
              << "word compressed: " << yesNo(doc.IsWordCompressed()) << '\n'
              << "strong's numbers: " << yesNo(doc.HasStrongsNumbers()) << '\n';
    return 0;
}

const VerbRegistration kRegistration({"info", "info FILE", RunInfo});

}  // namespace
}  // namespace kel::modtool
