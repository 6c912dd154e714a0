// What the text verbs of modtool (verse, chapter, record) share: a buffer size, module text for
// the terminal, and opening a module with a reference.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/module_document.h"
#include "store/verse_ref.h"

namespace kel::modtool {

// A buffer that holds the longest verse line of the sample Bible.
inline constexpr std::size_t kTextBufferSize = 65536;

// Module text as UTF-8: converted from Windows-1252 unless the module's text is UTF-8.
std::string ModuleTextToUtf8(const ModuleDocument& doc, std::string_view text);
// The NUL-terminated text of a buffer.
std::string_view TextOf(const std::vector<char>& buffer);
// Prints the text of an e-book record read into the buffer, ended by a line feed.
void PrintRecordText(const ModuleDocument& doc, const std::vector<char>& buffer);
std::string_view TrimTrailingBlanks(std::string_view text);
// The reference text (UTF-8) in the open module's book list; without verseNeeded a book and
// chapter suffice. None when it is no reference.
std::optional<VerseRef> ParseReference(const ModuleDocument& doc, const std::string& text,
                                       bool verseNeeded);
// Opens FILE as a module, with the search engine of word-compressed modules installed, and
// parses the typed reference text (ParseReference); 0, or the error status when either fails.
int OpenWithReference(const std::string& file, const std::string& text, ModuleDocument& doc,
                      VerseRef& ref, bool verseNeeded);
// A failed read: the reader's own text when it wrote one into the buffer, else "cannot read"
// and what.
int FailRead(const ModuleDocument& doc, const std::vector<char>& buffer, std::string_view what);

}  // namespace kel::modtool
