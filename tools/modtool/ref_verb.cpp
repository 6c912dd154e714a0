#include <iostream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "store/verse_ref.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// Each TEXT parsed as a typed reference over the built-in 66 books (--canon: the 73-book canon):
// "TEXT -> book chapter verse | formatted", the formatted text in the short-name style.
int RunRef(Args args, ToolServices& services) {
    bool canon = false;
    std::vector<std::string> texts;
    for (const std::string& arg : args) {
        if (arg == "--canon") {
            canon = true;
        } else {
            texts.push_back(arg);
        }
    }
    if (texts.empty()) {
        return Fail("ref takes one or more TEXTs");
    }
    for (const std::string& text : texts) {
        VerseRef ref;
        ref.SetOwner(&services.VerseOwner());
        if (canon) {
            ref.UseBuiltInCanon();
        }
        std::cout << text << " -> ";
        if (!ref.Parse(platform::Utf8ToCp1252(text))) {
            std::cout << "none\n";
            continue;
        }
        std::cout << ref.Book() << ' ' << ref.Chapter() << ' ' << ref.Verse() << " | "
                  << platform::Cp1252ToUtf8(ref.Format(VerseRef::kStyleShort)) << '\n';
    }
    return 0;
}

const VerbRegistration kRegistration({"ref", "ref [--canon] TEXT...", RunRef});

}  // namespace
}  // namespace kel::modtool
