// modtool position FILE RECORD OFFSET: what the reader says of a text position: its verse
// reference, its title (the TOC title, or the position title of word-indexed modules), the
// heading a search hit there gets, and the position text of a bookmark there (a title or a
// percentage), one "key: value" line each.
#include <iostream>
#include <string>

#include "store/module_document.h"
#include "store/text_helpers.h"
#include "store/verse_ref.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

int RunPosition(Args args, ToolServices& services) {
    if (args.size() != 3) {
        return Fail("position takes FILE, RECORD and OFFSET");
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    std::uint16_t numbers[2] = {};
    for (int i = 0; i < 2; ++i) {
        std::string text = args[static_cast<std::size_t>(i) + 1];
        bool ok = false;
        const std::uint32_t value = ParseDecimalTrimmed(text, &ok);
        if (!ok || value > 0xFFFF) {
            return Fail("bad number " + args[static_cast<std::size_t>(i) + 1]);
        }
        numbers[i] = static_cast<std::uint16_t>(value);
    }
    const std::uint16_t record = numbers[0];
    const std::uint16_t offset = numbers[1];

    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::string reference = "none";
    if (doc.ReferenceForPosition(record, offset, book, chapter, verse) && book != 0) {
        VerseRef ref(book, chapter, verse);
        ref.SetOwner(&services.VerseOwner());
        reference = std::string(ref.Format(VerseRef::kStyleShort));
    }
    std::string title;
    if (doc.IsWordIndexed()) {
        bool found = false;
        title = doc.GetPositionTitle(record, offset, found);
    } else {
        doc.GetTocTitleForPosition(title, record, offset);
    }
    std::string heading;
    doc.FindSectionTitle(record, offset, true, heading);
    const std::string percent = doc.FormatPositionPercent(
        static_cast<std::uint16_t>(record >> 8), static_cast<std::uint16_t>(record & 0xFF),
        static_cast<std::uint16_t>(offset >> 8), static_cast<std::uint16_t>(offset & 0xFF));
    std::cout << "reference: " << Printable(reference) << '\n'
              << "title: " << Printable(title) << '\n'
              << "heading: " << Printable(heading) << '\n'
              << "position text: " << Printable(percent) << '\n';
    return 0;
}

const VerbRegistration kRegistration({"position", "position FILE RECORD OFFSET", RunPosition});

}  // namespace
}  // namespace kel::modtool
