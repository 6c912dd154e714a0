#include <iostream>
#include <string>

#include "content/script/morphology_describer.h"
#include "platform/code_page.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// The description of a Greek or Hebrew morphology code (the code is device text).
int RunMorph(Args args, ToolServices&) {
    if (args.size() != 2 || (args[0] != "greek" && args[0] != "hebrew")) {
        return Fail("morph takes greek or hebrew and one CODE");
    }
    MorphologyDescriber describer;
    const std::string code = platform::Utf8ToCp1252(args[1]);
    const std::string& text = args[0] == "greek" ? describer.GreekMorphDescriber(code)
                                                 : describer.HebrewMorphDescriber(code);
    std::cout << platform::Cp1252ToUtf8(text) << '\n';
    return 0;
}

const VerbRegistration kRegistration({"morph", "morph greek|hebrew CODE", RunMorph});

}  // namespace
}  // namespace kel::modtool
