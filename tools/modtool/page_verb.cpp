// modtool page FILE REF|RECORD:OFFSET [--strongs on|off] [--marks START:CODE,...]
//              [--link KIND:TEXT]
//     one page as the text view's content source delivers it: the decorated mark-up of the
//     chunk at the position (a verse of a Bible or commentary at REF, an e-book record at
//     RECORD:OFFSET, the record holding the verse REF of a word-indexed Bible, which is read as
//     an e-book) on one line (control characters and '\' as \xNN), then the highlight marks
//     of the chunk as "offset code" lines. --strongs is the ShowStrongs switch of the decoration;
//     --marks gives the highlights the pane's highlights database holds for each verse. With
//     --link the page is the entry page of a link of that kind tapped at the position in FILE:
//     3 or 4 a Strong's number ("G3056"), 0 a note link (five numbers "B.C.V.SUB.NOTE"),
//     8, 9 or 10 the parsing of a word ("CODE,WORD"), 18 a cross-reference number, 21 a word
//     study ("1,2"); the lexicons, notes files and word-study dictionaries are found in the
//     module folders.
#include <iostream>
#include <string>
#include <string_view>

#include "tools/modtool/modtool.h"
#include "tools/modtool/module_page.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage =
    "page FILE REF|RECORD:OFFSET [--strongs on|off] [--marks START:CODE,...] [--link KIND:TEXT]";

int RunPage(Args args, ToolServices& services) {
    if (args.size() < 2 || args.size() % 2 != 0) {
        return Fail(std::string(kUsage));
    }
    PageOptions options;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (!TakePageOption(args[i], args[i + 1], options, services)) {
            return Fail(std::string(kUsage));
        }
    }
    ModulePage page(services);
    if (const int status = page.Open(args[0], args[1], options); status != 0) {
        return status;
    }
    const PageCache& cache = *page.Source().Cache();
    const PageSegment& segment = cache.Segment(cache.current);
    std::cout << Escaped(ModuleTextToUtf8(page.Document(), cache.Text(cache.current)), false)
              << '\n';
    for (std::size_t i = 0; i < segment.marks.Count(); ++i) {
        std::cout << segment.marks.StartAt(i) << ' ' << int{segment.marks.ColorAt(i)} << '\n';
    }
    return 0;
}

const VerbRegistration kRegistration({"page", kUsage, RunPage});

}  // namespace
}  // namespace kel::modtool
