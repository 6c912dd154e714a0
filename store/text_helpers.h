// The program's own 8-bit text helpers (Windows-1252 text): comparing and searching with the
// program's case rules, editing in place, character classes, number parsing and formatting, a
// splitter, string resources and the date caption.
//
// Inputs are std::string_view and end where the view ends; positions are std::size_t with
// std::string_view::npos for "not found". In-place edits take std::string&; fixed fields are
// std::span<char> and nothing is ever written outside the span.
//
// Two kinds of case folding are used, and each helper keeps its own:
// - upper-casing maps only 'a'..'z' onto 'A'..'Z' (lower-casing the reverse);
// - bit folding compares bytes with bit 0x20 set on both sides, so ASCII letters match without
//   case but so do @ and `, [ and {, \ and |, ] and }, ^ and ~, and a zero byte and a blank.
//
// Conversions between 8-bit text, UTF-16 and UTF-8 (WideToChar, CharToWide, Utf8ToUtf16,
// Utf16ToUtf8; a size limit is WideToChar's maxLength) live in platform/code_page.h, and the
// available physical memory is platform::AvailablePhysicalMemory (platform/system_info.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// ---- Joining -------------------------------------------------------------------------------

// The parts one after the other. Used in place of a literal + a temporary std::string, which
// GCC 12's optimiser (-O3) takes for an overlapping copy and warns about (-Wrestrict).
std::string Concat(std::initializer_list<std::string_view> parts);

// ---- Copying into fixed fields -------------------------------------------------------------

// Copies at most dest.size() characters; a shorter text is zero-filled to the end of dest, a
// text as long as dest or longer fills it without a terminator.
void CopyStringPadded(std::span<char> dest, std::string_view src);
// Appends at most n characters of src to the terminated text in dest and terminates it, cut to
// what dest holds. A dest without a terminator (an empty one too) is left alone.
void AppendStringN(std::span<char> dest, std::string_view src, std::size_t n);
// The first min(n, length of the first word) characters in reverse order; the first word ends
// at the first blank. Hebrew words are compared this way.
std::string CopyReversedWord(std::string_view src, std::size_t n);
// The text before its first NUL; all of it when it has none.
inline std::string_view TextBeforeNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}
// The text a character buffer holds: up to its first NUL, or the whole buffer without one.
inline std::string_view TextInBuffer(std::span<const char> buffer) {
    return TextBeforeNul(std::string_view(buffer.data(), buffer.size()));
}

// ---- Comparing -----------------------------------------------------------------------------

// 0 when equal, else the difference of the first differing bytes as unsigned values (the end of
// the shorter text counts as a zero byte).
int CompareStrings(std::string_view a, std::string_view b);
// CompareStrings over at most n bytes; 0 when n is 0.
int CompareStringsN(std::string_view a, std::string_view b, std::size_t n);
inline constexpr std::size_t kNoCaseCompareLimit = 239;
// CompareStrings of upper-cased copies; each copy holds at most kNoCaseCompareLimit characters,
// so texts that agree up to there compare equal. Keywords and file names are compared this way.
int CompareNoCase(std::string_view a, std::string_view b);
// File-name and keyword tests without regard to case: ASCII letters compare as upper case, as
// in CompareNoCase (no bit folding, so punctuation pairs stay apart).
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// Where part first stands in text; 0 for an empty part, npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view part);
inline bool ContainsNoCase(std::string_view text, std::string_view part) {
    return FindNoCase(text, part) != std::string_view::npos;
}
// At most n characters with bit folding: 0 when both texts end together; when only one ends the
// longer is greater (1 when a is longer, -1 when b is); else 1 or -1 by the folded unsigned bytes.
int CompareNoCaseN(std::string_view a, std::string_view b, std::size_t n);
// Exactly n bytes with bit folding, terminators not special; 1, -1 or 0 by the folded bytes taken
// as signed values. Bytes past the end of a text count as zero bytes.
int CompareBytesNoCase(std::string_view a, std::string_view b, std::size_t n);
// False when the first n bytes are equal; bytes past the end of a text count as zero bytes.
bool BytesDiffer(std::string_view a, std::string_view b, std::size_t n);

// ---- Searching -----------------------------------------------------------------------------

// First occurrence of a non-zero character (LocateChar is the same search); npos for the zero
// character.
std::size_t FindChar(std::string_view text, char c);
// First occurrence of the pattern; npos when the text is empty (even for an empty pattern);
// 0 for an empty pattern.
std::size_t FindString(std::string_view text, std::string_view pattern);
// FindString with bit folding; an occurrence lies wholly inside the text.
std::size_t FindStringNoCase(std::string_view text, std::string_view pattern);

// ---- Editing in place ----------------------------------------------------------------------

// Removes leading blanks, except from a text of blanks only and from one that starts with
// kTrimBlankLimit blanks or more, which are left unchanged.
inline constexpr std::size_t kTrimBlankLimit = 200;
void TrimLeadingBlanks(std::string& text);
void TrimTrailingBlanks(std::string& text);
// Removes the first n occurrences of c.
void RemoveChar(std::string& text, char c, std::size_t n);
// Replaces occurrences of the pattern, resuming the search one character after the start of
// each replacement and stopping once the count of replacements reaches the length of the text
// left from there; so replacing "  " by " " turns a run of three blanks into two, and callers
// apply it twice. Returns the count: 0 when pattern and replacement are equal or the text is
// empty. A replacement longer than the pattern is refused (0, text unchanged): the resumed
// search could then run forever.
std::size_t ReplaceSubstring(std::string& text, std::string_view pattern,
                             std::string_view replacement);
void ToUpperString(std::string& text);
void ToLowerString(std::string& text);
// Upper-cases ASCII letters and deletes the IsPunctuationChar characters (search queries).
void UpperCaseDropPunctuation(std::string& text);
// Removes the blanks between a book name and the first number of a typed reference: the text is
// cut to kSqueezeTextLimit characters, then blanks are deleted from its start up to a digit at
// index 2 or later, or up to index kSqueezeWalkLimit. "1 John 3:16" becomes "1John3:16".
inline constexpr std::size_t kSqueezeTextLimit = 50;
inline constexpr std::size_t kSqueezeWalkLimit = 30;
void SqueezeBlanksBeforeNumber(std::string& text);

// ---- Character classes ---------------------------------------------------------------------

// An ASCII digit: the digits of stored keys, references and numbers, whatever the code page.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsWithDigit(std::string_view text);
// blank ! ( ) + , - . : ; ? [ ]: the delimiters of typed references.
bool IsDelimiterChar(char c);
// + , - . : ; [ ]
bool IsPunctuationChar(char c);
// Digits and blanks only (an empty text too).
bool IsDigitsAndBlanks(std::string_view text);
bool ContainsDigit(std::string_view text);
// Digits only (an empty text too).
bool IsAllDigits(std::string_view text);
char ToUpperChar(char c);
char ToLowerChar(char c);

// ---- Numbers -------------------------------------------------------------------------------

// Skips leading blanks (only blanks) and reads digits up to the first non-digit; any other
// character before the first digit gives 0. ok, when given, tells whether a digit was read.
// Unsigned 32-bit arithmetic: longer numbers wrap.
std::uint32_t ParseDecimal(std::string_view text, bool* ok = nullptr);
// Trims the text in place at both ends (TrimLeadingBlanks, TrimTrailingBlanks), then reads
// digits from its start; ok tells whether a digit was read.
std::uint32_t ParseDecimalTrimmed(std::string& text, bool* ok = nullptr);
// The value of the first run of digits anywhere in the text that is not all zeros; 0 when none.
std::uint32_t ParseFirstNumber(std::string_view text);
// Splits the first kDottedTripleWindow characters at the first two '.' into three numbers when
// the first two pieces are all digits (a missing piece is empty), else all three are 0. The
// third piece is read as ParseDecimal reads it.
inline constexpr std::size_t kDottedTripleWindow = 30;
std::array<std::uint32_t, 3> ParseDottedTriple(std::string_view text);
// A text containing '.' packs up to four numbers a.b.c.d (missing ones 0, each piece read as
// ParseDecimal reads it) as ((a * 256 + b) * 256 + c) * 256 + d; a text starting with a digit
// gives its decimal value; any other text packs its first four characters, lower-cased, the
// same way (a shorter text counts as padded with zero bytes).
std::uint32_t ParsePackedNumber(std::string_view text);
// Signed decimal text.
std::string FormatInteger(int value);

// ---- Splitting -----------------------------------------------------------------------------

// Splits a copy of a text (at most kMaxText characters) at a separator string, piece by piece.
// Each caller holds its own splitter, so splits never disturb one another.
class TokenSplitter {
public:
    static constexpr std::size_t kMaxText = 120;

    TokenSplitter() = default;
    explicit TokenSplitter(std::string_view text) { Start(text); }

    // Starts a new split over a copy of the first kMaxText characters of text.
    void Start(std::string_view text);
    // The next piece: up to the next occurrence of the whole separator, which is cut out, so
    // consecutive separators give empty pieces. The last piece is the rest of the copy (possibly
    // empty); after it, and before any Start, the result is none. An empty separator gives the
    // rest as the last piece. A piece stays valid until the next Start.
    std::optional<std::string_view> Next(std::string_view separator);

private:
    std::array<char, kMaxText> text_{};
    std::size_t length_ = 0;
    std::size_t next_ = 0;
    bool active_ = false;
};

// ---- String resources (platform::CurrentStringTable) ---------------------------------------

// The resource text; empty for a missing id.
std::u16string LoadResourceString(std::uint32_t id);
// The resource's first kResourceMultiByteLimit characters as 8-bit text.
inline constexpr std::size_t kResourceMultiByteLimit = 256;
std::string LoadResourceStringMultiByte(std::uint32_t id);
// The items of a resource separated by "|", at most count of them, each cut to width - 1
// characters (the slot of width characters keeps its terminator). An empty or missing resource
// gives one empty item; count 0 or width 0 gives none.
std::vector<std::u16string> LoadResourceStringList(std::uint32_t id, std::size_t count,
                                                   std::size_t width);

// ---- Dates ---------------------------------------------------------------------------------

// "Jan" to "Dec" for months 1 to 12 (nothing for others), then " ", then the day number when
// withDay is set: the caption of dated documents.
std::string FormatMonthDay(int month, int day, bool withDay);

}  // namespace kel
