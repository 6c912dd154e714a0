// modtool toc FILE: the table of contents of a module as the document chooser reads it, level by
// level: one line per entry, indented two blanks a level below the top:
// "FIRST | SECOND | TITLE  record R offset O".
#include <iostream>
#include <string>
#include <vector>

#include "store/module_document.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

void PrintEntry(const TocEntry& entry) {
    const std::size_t level = entry.level > 0 ? entry.level : 1;
    std::cout << std::string(2 * (level - 1), ' ') << Printable(entry.firstLabel) << " | "
              << Printable(entry.secondLabel) << " | " << Printable(entry.title) << "  record "
              << entry.record << " offset " << entry.offset << '\n';
}

void PrintChildren(ModuleDocument& doc, const TocEntry& parent, bool keyGroup, int depth) {
    // Levels below the third are not shown by the chooser either; a bad count ends the tree.
    if (parent.childCount == 0 || depth >= 8) {
        return;
    }
    std::vector<TocEntry> children(parent.childCount);
    const std::size_t found = doc.GetTocChildren(parent, children, keyGroup);
    for (std::size_t k = 0; k < found; ++k) {
        PrintEntry(children[k]);
        PrintChildren(doc, children[k], keyGroup, depth + 1);
    }
}

int RunToc(Args args, ToolServices& services) {
    if (args.size() != 1) {
        return Fail("toc takes one FILE");
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    // E-books keep their TOC in the TOC group; verse-indexed Bibles in the key group.
    const bool keyGroup = doc.HeaderValues().tocRecordCount == 0;
    std::size_t count = 0;
    TocEntry top;
    while (count <= 0xFFFF &&
           doc.GetTocTopEntry(top, static_cast<std::uint16_t>(count), keyGroup)) {
        PrintEntry(top);
        PrintChildren(doc, top, keyGroup, 1);
        ++count;
    }
    if (count == 0) {
        std::cout << "no table of contents\n";
    }
    return 0;
}

const VerbRegistration kRegistration({"toc", "toc FILE", RunToc});

}  // namespace
}  // namespace kel::modtool
