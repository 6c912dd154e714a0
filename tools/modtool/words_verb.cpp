// modtool words FILE PREFIX [--order plain|greek|hebrew]: the words of a dictionary's word list
// from the prefix on, as the word chooser fills its slots (at most 40): one "WORD<TAB>LABEL" line
// each. The plain order compares without regard to case; the Greek and Hebrew orders are the
// alphabets of the program's Greek and Hebrew fonts.
#include <iostream>
#include <string>

#include "platform/code_page.h"
#include "store/engine_buffers.h"
#include "store/module_document.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage = "words FILE PREFIX [--order plain|greek|hebrew]";

int RunWords(Args args, ToolServices& services) {
    int order = ModuleDocument::kCompareNoCase;
    if (args.size() == 4 && args[2] == "--order") {
        if (args[3] == "greek") {
            order = ModuleDocument::kCompareGreek;
        } else if (args[3] == "hebrew") {
            order = ModuleDocument::kCompareHebrew;
        } else if (args[3] != "plain") {
            return Fail(std::string(kUsage));
        }
    } else if (args.size() != 2) {
        return Fail(std::string(kUsage));
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    std::uint16_t index = 0;
    const std::uint16_t placed = doc.ReadWordList(index, platform::Utf8ToCp1252(args[1]), false,
                                                  EngineBuffers::kWordSlotCount, order);
    const auto& slots = services.Document().buffers.wordSlots;
    for (std::uint16_t i = 0; i < placed; ++i) {
        std::cout << Printable(slots[i].text) << '\t' << Printable(slots[i].label) << '\n';
    }
    return 0;
}

const VerbRegistration kRegistration({"words", kUsage, RunWords});

}  // namespace
}  // namespace kel::modtool
