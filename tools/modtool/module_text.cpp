/*
 * Carries text between module and terminal: stored text is converted by the module's encoding,
 * while a typed reference goes from UTF-8 to Windows-1252 and is parsed against the book list.
 * OpenWithReference opens before it parses, because that list comes from the open module.
 */
#include "tools/modtool/module_text.h"

#include <iostream>

#include "platform/code_page.h"
#include "store/text_helpers.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {

std::string ModuleTextToUtf8(const ModuleDocument& doc, std::string_view text) {
    return doc.TextEncoding() == ModuleDocument::kUtf8Encoding ? std::string(text)
                                                               : platform::Cp1252ToUtf8(text);
}

std::string_view TextOf(const std::vector<char>& buffer) { return TextInBuffer(buffer); }

void PrintRecordText(const ModuleDocument& doc, const std::vector<char>& buffer) {
    const std::string text = ModuleTextToUtf8(doc, TextOf(buffer));
    std::cout << text;
    // Empty text prints nothing, not even a line feed.
    if (!text.empty() && text.back() != '\n') {
        std::cout << '\n';
    }
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    // Only spaces and tabs are cut: "ab \t" ends at index 1 and keeps 2 characters.
    const std::size_t end = text.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::optional<VerseRef> ParseReference(const ModuleDocument& doc, const std::string& text,
                                       bool verseNeeded) {
    VerseRef ref = doc.BookList();
    ref.SetOwner(&doc.Services().verseOwner);
    const bool parsed = ref.Parse(platform::Utf8ToCp1252(text));
    // Without verseNeeded, a failed Parse still counts if it left both a book and a chapter in
    // ref.
    if (!(parsed || (!verseNeeded && ref.Book() != 0 && ref.Chapter() != 0))) {
        return std::nullopt;
    }
    return ref;
}

int OpenWithReference(const std::string& file, const std::string& text, ModuleDocument& doc,
                      VerseRef& ref, bool verseNeeded) {
    if (!doc.Open(DevicePathOf(file))) {
        return Fail("cannot open " + file + " as a module");
    }
    const auto parsed = ParseReference(doc, text, verseNeeded);
    // On this failure doc stays open and the caller's ref is unchanged.
    if (!parsed) {
        return Fail("not a verse reference: " + text);
    }
    ref = *parsed;
    return 0;
}

int FailRead(const ModuleDocument& doc, const std::vector<char>& buffer, std::string_view what) {
    // Trimming first makes a buffer of blanks count as no message, so the general wording is used.
    const std::string_view text = TrimTrailingBlanks(TextOf(buffer));
    return Fail(text.empty() ? "cannot read " + std::string(what) : ModuleTextToUtf8(doc, text));
}

}  // namespace kel::modtool
