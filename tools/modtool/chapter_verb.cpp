// modtool chapter FILE REF: every verse of REF's chapter ("Psalm 23"), one
// "book.chapter.verse<TAB>text" line each, the text without its verse marker. Word-indexed
// modules (compression 8) are read verse by verse through the module's index, from verse 1 on.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "store/format/text_lines.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

// The verses of a chapter of a word-indexed module, each read up to the next indexed verse.
int PrintIndexedChapter(ModuleDocument& doc, std::uint16_t book, std::uint16_t chapter,
                        const std::string& what) {
    ModuleDocument::IndexedVerse read;
    if (!doc.ReadIndexedVerse(book, chapter, 1, read)) {
        return Fail("cannot locate " + what);
    }
    int printed = 0;
    // A chapter has at most 200 verses, and an index may start a few verses before it; the
    // bound only guards against an index that repeats.
    for (int reads = 0; reads <= 400; ++reads) {
        const bool inChapter = read.at.book == book && read.at.chapter == chapter;
        if (inChapter) {
            std::cout << book << '.' << chapter << '.' << read.at.verse << '\t'
                      << ModuleTextToUtf8(doc, TrimTrailingBlanks(read.text)) << '\n';
            ++printed;
        } else if (printed > 0) {
            break;
        }
        if (!read.next) {
            break;
        }
        const ModuleDocument::PositionReference next = *read.next;
        if (!doc.ReadIndexedVerseAt(next, read)) {
            return Fail("cannot read " + std::to_string(next.book) + "." +
                        std::to_string(next.chapter) + "." + std::to_string(next.verse));
        }
    }
    if (printed == 0) {
        return Fail("no verse of " + what + "'s chapter");
    }
    return 0;
}

int RunChapter(Args args, ToolServices& services) {
    if (args.size() != 2) {
        return Fail("chapter takes FILE and REF");
    }
    ModuleDocument doc(services.Document());
    VerseRef ref;
    if (const int status = OpenWithReference(args[0], args[1], doc, ref, false); status != 0) {
        return status;
    }
    const std::uint16_t book = ref.Book();
    const std::uint16_t chapter = ref.Chapter();
    if (doc.IsWordIndexed()) {
        return PrintIndexedChapter(doc, book, chapter, args[1]);
    }
    doc.SetReference(book, chapter, 1);
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    int mode = ModuleDocument::kReadCurrentVerse;
    int printed = 0;
    // A chapter has at most 200 verses; the bound only guards against a module that repeats.
    for (int reads = 0; reads <= 255; ++reads) {
        if (!doc.ReadText(mode, buffer, length)) {
            if (printed == 0) {
                return FailRead(doc, buffer, args[1]);
            }
            break;
        }
        // The verse read: the second reference of zlib modules, the current one that the search
        // engine moves for word-compressed ones.
        const bool word = doc.IsWordCompressed();
        const std::uint16_t readBook = word ? doc.CurrentBook() : doc.SecondBook();
        const std::uint16_t readChapter = word ? doc.CurrentChapter() : doc.SecondChapter();
        const std::uint16_t readVerse = word ? doc.CurrentVerse() : doc.SecondVerse();
        if (readBook != book || readChapter != chapter) {
            break;
        }
        std::string_view text = TrimTrailingBlanks(TextOf(buffer));
        if (text.starts_with(format::text_lines::kVerseTagStart)) {
            const std::size_t end = text.find(format::text_lines::kVerseTagEnd);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        std::cout << book << '.' << chapter << '.' << readVerse << '\t'
                  << ModuleTextToUtf8(doc, text) << '\n';
        ++printed;
        mode = ModuleDocument::kReadNextVerse;
    }
    if (printed == 0) {
        return Fail("no verse of " + args[1] + "'s chapter");
    }
    return 0;
}

const VerbRegistration kRegistration({"chapter", "chapter FILE REF", RunChapter});

}  // namespace
}  // namespace kel::modtool
