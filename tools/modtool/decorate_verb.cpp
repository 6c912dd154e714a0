// modtool decorate FILE REF [--strongs on|off]: the mark-up the reader makes of the verse REF:
// the verse line as the module stores it, decorated by the module's decorators (Strong's numbers,
// Hebrew Strong's codes, key-word links, note links, morphology codes, publisher's notes, the
// Greek font) with ShowStrongs on (the default) or off, on one line with its trailing blanks
// trimmed.
#include <iostream>
#include <string>
#include <vector>

#include "store/highlight_marks.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

int RunDecorate(Args args, ToolServices& services) {
    bool showStrongs = true;
    if (args.size() == 4 && args[2] == "--strongs" && (args[3] == "on" || args[3] == "off")) {
        showStrongs = args[3] == "on";
    } else if (args.size() != 2) {
        return Fail("decorate takes FILE REF [--strongs on|off]");
    }
    services.SetShowStrongs(showStrongs);
    services.DecorateText();
    ModuleDocument doc(services.Document());
    VerseRef ref;
    if (const int status = OpenWithReference(args[0], args[1], doc, ref, true); status != 0) {
        return status;
    }
    doc.SetReference(ref.Book(), ref.Chapter(), ref.Verse());
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    if (!doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length)) {
        return FailRead(doc, buffer, args[1]);
    }
    const HighlightMarks* marks = nullptr;
    doc.DecorateText(buffer, &marks, 0);
    std::cout << ModuleTextToUtf8(doc, TrimTrailingBlanks(TextOf(buffer))) << '\n';
    return 0;
}

const VerbRegistration kRegistration({"decorate", "decorate FILE REF [--strongs on|off]",
                                      RunDecorate});

}  // namespace
}  // namespace kel::modtool
