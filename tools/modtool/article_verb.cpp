// modtool article FILE KEY: the article a key finds in a keyed work. A number is a topic key:
// "key K: N article(s)", then for each "article E: TITLE  record R offset O" and its text; a word
// is looked up in the location index: "word W: record R offset O" and the text. The text runs
// from the position to the end of its first paragraph ("<p>") or of its record.
#include <iostream>
#include <string>
#include <vector>

#include "store/module_document.h"
#include "store/text_helpers.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kParagraphEnd = "<p>";

// The decoded text of a record, as the reader reads an e-book record.
std::optional<std::string> RecordText(ModuleDocument& doc, std::uint16_t record) {
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    bool overflow = false;
    if (!doc.ReadEBookRecord(record, buffer, length, true, overflow)) {
        return std::nullopt;
    }
    return std::string(buffer.data(), length);
}

void PrintText(ModuleDocument& doc, std::uint16_t record, std::uint16_t offset) {
    const auto text = RecordText(doc, record);
    if (!text || offset > text->size()) {
        std::cout << "(no text)\n";
        return;
    }
    const std::string_view rest = std::string_view(*text).substr(offset);
    const std::size_t end = rest.find(kParagraphEnd);
    std::cout << ReadableText(rest.substr(
                     0, end == std::string_view::npos ? rest.size() : end + kParagraphEnd.size()))
              << '\n';
}

int RunArticle(Args args, ToolServices& services) {
    if (args.size() != 2) {
        return Fail("article takes FILE and KEY");
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    std::string key = args[1];
    bool number = false;
    const std::uint32_t topic = ParseDecimalTrimmed(key, &number);
    if (!number || topic > 0xFFFF) {
        LocationIndexEntry entry;
        if (!doc.LocateReference(args[1], 0, 0, 0, entry)) {
            return Fail("no entry " + args[1]);
        }
        std::cout << "word " << args[1] << ": record " << entry.record << " offset " << entry.offset
                  << '\n';
        PrintText(doc, entry.record, entry.offset);
        return 0;
    }
    if (!doc.IsKeyedWork()) {
        return Fail(args[0] + " is not a keyed work");
    }
    const auto key16 = static_cast<std::uint16_t>(topic);
    const std::uint16_t count = doc.HasArticleForKey(key16);
    std::cout << "key " << key16 << ": " << count << (count == 1 ? " article\n" : " articles\n");
    for (std::uint16_t n = 0; n < count; ++n) {
        std::vector<char> title(512);
        std::size_t length = 0;
        std::uint16_t article = 0;
        doc.GetArticleForKey(key16, n, title, length, article);
        LocationIndexEntry entry;
        const bool located = doc.LocateReference(ArticleKey(article), 0, 0, 0, entry);
        std::cout << "article " << article << ": " << Printable(title.data());
        if (!located) {
            std::cout << "  (not in the location index)\n";
            continue;
        }
        std::cout << "  record " << entry.record << " offset " << entry.offset << '\n';
        PrintText(doc, entry.record, entry.offset);
    }
    return 0;
}

const VerbRegistration kRegistration({"article", "article FILE KEY", RunArticle});

}  // namespace
}  // namespace kel::modtool
