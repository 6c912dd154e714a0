// modtool verse FILE REF: the text the reader reads for the verse REF ("John 3:16"): the verse
// line as the module stores it, its verse marker included, on one line with its trailing blanks
// trimmed. Word-indexed modules (compression 8) store no marker text: their verse is the text
// between its position in the module's index and the next verse's, as the records decode.
#include <iostream>
#include <string>
#include <vector>

#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

int RunVerse(Args args, ToolServices& services) {
    if (args.size() != 2) {
        return Fail("verse takes FILE and REF");
    }
    ModuleDocument doc(services.Document());
    VerseRef ref;
    if (const int status = OpenWithReference(args[0], args[1], doc, ref, true); status != 0) {
        return status;
    }
    if (doc.IsWordIndexed()) {
        ModuleDocument::IndexedVerse read;
        // An index that places a verse it lacks at the one before has not located it.
        if (!doc.ReadIndexedVerse(ref.Book(), ref.Chapter(), ref.Verse(), read) ||
            read.at.book != ref.Book() || read.at.chapter != ref.Chapter() ||
            read.at.verse != ref.Verse()) {
            return Fail("cannot locate " + args[1]);
        }
        std::cout << ModuleTextToUtf8(doc, TrimTrailingBlanks(read.text)) << '\n';
        return 0;
    }
    doc.SetReference(ref.Book(), ref.Chapter(), ref.Verse());
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    if (!doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length)) {
        return FailRead(doc, buffer, args[1]);
    }
    std::cout << ModuleTextToUtf8(doc, TrimTrailingBlanks(TextOf(buffer))) << '\n';
    return 0;
}

const VerbRegistration kRegistration({"verse", "verse FILE REF", RunVerse});

}  // namespace
}  // namespace kel::modtool
