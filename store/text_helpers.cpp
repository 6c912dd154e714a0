/*
 * Copies, compares, searches, edits, parses and splits byte text, and loads wide text from the
 * platform's string table. Case is ignored by two rules that are not interchangeable: some
 * functions map letters through ToUpperChar, others set one bit through Folded, which also joins
 * some punctuation. The number parsers differ in how they prepare their input, then hand it to
 * ReadDigits, so they share its limit on large values. TokenSplitter carries state from call to
 * call: Start copies the text in, then Next hands out views into that copy.
 */
#include "store/text_helpers.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/string_table.h"

namespace kel {
namespace {

constexpr unsigned char kFoldBit = 0x20;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Setting the bit turns 'A' (0x41) into 'a' (0x61) and leaves digits alone, but it also makes '['
// equal to '{' and a zero byte equal to a blank.
unsigned char Folded(char c) { return static_cast<unsigned char>(Byte(c) | kFoldBit); }

// The byte at i, or a zero byte past the end: the fixed-length comparisons read that far.
char ByteOrZero(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

// ---- Copying into fixed fields -------------------------------------------------------------

std::string Concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    std::string out;
    out.reserve(size);
    for (const std::string_view part : parts) {
        out += part;
    }
    return out;
}

// A src as long as dest or longer leaves no NUL: in a 4-byte field "Gen" ends with one zero, while
// "Genesis" is stored as "Gene" with none. Readers of the field must stop at its size.
void CopyStringPadded(std::span<char> dest, std::string_view src) {
    const std::size_t copied = std::min(dest.size(), src.size());
    std::copy_n(src.begin(), copied, dest.begin());
    std::fill(dest.begin() + static_cast<std::ptrdiff_t>(copied), dest.end(), '\0');
}

void AppendStringN(std::span<char> dest, std::string_view src, std::size_t n) {
    const auto end = std::find(dest.begin(), dest.end(), '\0');
    // Without a NUL there is no known end to append at, so the field stays as it is. This also
    // guarantees length < dest.size(), which keeps the subtraction for room from wrapping.
    if (end == dest.end()) {
        return;
    }
    const auto length = static_cast<std::size_t>(end - dest.begin());
    // One byte is held back for the new NUL: an 8-byte field holding "abc" has room for 4 more
    // characters.
    const std::size_t room = dest.size() - length - 1;
    const std::size_t taken = std::min({n, src.size(), room});
    std::copy_n(src.begin(), taken, end);
    dest[length + taken] = '\0';
}

// The word is cut to n before it is reversed, so "abc def" with n = 2 gives "ba". A leading blank
// gives an empty result.
std::string CopyReversedWord(std::string_view src, std::size_t n) {
    const std::string_view word = src.substr(0, src.find(' '));
    std::string out(word.substr(0, n));
    std::reverse(out.begin(), out.end());
    return out;
}

// ---- Comparing -----------------------------------------------------------------------------

int CompareStrings(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            // Bytes are compared as unsigned, so those from 0x80 up sort after ASCII whatever the
            // signedness of char.
            return Byte(a[i]) - Byte(b[i]);
        }
    }
    // At most one string still has a byte here and the other counts as zero: "ab" against "abc"
    // gives -99, the negated code of 'c'. Callers should rely on the sign alone.
    return Byte(ByteOrZero(a, common)) - Byte(ByteOrZero(b, common));
}

int CompareStringsN(std::string_view a, std::string_view b, std::size_t n) {
    return CompareStrings(a.substr(0, std::min(n, a.size())), b.substr(0, std::min(n, b.size())));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size test must come first, because this form of std::equal reads as many bytes of b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToUpperChar(x) == ToUpperChar(y);
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// An empty part is found at 0 even in an empty text, unlike in FindStringNoCase.
std::size_t FindNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) {
        return 0;
    }
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char x, char y) { return ToUpperChar(x) == ToUpperChar(y); });
    return found == text.end() ? std::string_view::npos
                               : static_cast<std::size_t>(found - text.begin());
}

int CompareNoCase(std::string_view a, std::string_view b) {
    // Only the first kNoCaseCompareLimit bytes count; strings that agree that far compare equal
    // whatever follows.
    std::string upperA(a.substr(0, std::min(a.size(), kNoCaseCompareLimit)));
    std::string upperB(b.substr(0, std::min(b.size(), kNoCaseCompareLimit)));
    ToUpperString(upperA);
    ToUpperString(upperB);
    return CompareStrings(upperA, upperB);
}

int CompareNoCaseN(std::string_view a, std::string_view b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const bool aEnded = i >= a.size();
        const bool bEnded = i >= b.size();
        if (aEnded || bEnded) {
            // The string that ends first sorts first: "ab" against "abc" gives -1 for n = 3, but 0
            // for n = 2, where the loop stops before the difference.
            return aEnded == bEnded ? 0 : (bEnded ? 1 : -1);
        }
        const unsigned char fa = Folded(a[i]);
        const unsigned char fb = Folded(b[i]);
        if (fa != fb) {
            return fa > fb ? 1 : -1;
        }
    }
    return 0;
}

// Runs on to n past the end of either string. Since a missing byte folds to 0x20, "a" and "a " are
// equal here. Folded bytes are compared as signed, so 0xE9 becomes -23 and sorts before 'z', the
// reverse of CompareNoCaseN.
int CompareBytesNoCase(std::string_view a, std::string_view b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto fa = static_cast<signed char>(Folded(ByteOrZero(a, i)));
        const auto fb = static_cast<signed char>(Folded(ByteOrZero(b, i)));
        if (fa != fb) {
            return fa > fb ? 1 : -1;
        }
    }
    return 0;
}

// A missing byte counts as zero, so "ab" equals "ab" followed by NULs. A NUL does not end the
// comparison; bytes behind it still count up to n.
bool BytesDiffer(std::string_view a, std::string_view b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (ByteOrZero(a, i) != ByteOrZero(b, i)) {
            return true;
        }
    }
    return false;
}

// ---- Searching -----------------------------------------------------------------------------

std::size_t FindChar(std::string_view text, char c) {
    // A NUL is reported as not found even if the view holds one.
    return c == '\0' ? std::string_view::npos : text.find(c);
}

std::size_t FindString(std::string_view text, std::string_view pattern) {
    // An empty text has no match, even for an empty pattern, which would otherwise be found at 0.
    if (text.empty()) {
        return std::string_view::npos;
    }
    return text.find(pattern);
}

std::size_t FindStringNoCase(std::string_view text, std::string_view pattern) {
    if (text.empty()) {
        return std::string_view::npos;
    }
    if (pattern.size() > text.size()) {
        return std::string_view::npos;
    }
    // The bound keeps start + i inside text. Matching goes by Folded, so "[" also finds "{".
    for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < pattern.size() && Folded(text[start + i]) == Folded(pattern[i])) {
            ++i;
        }
        if (i == pattern.size()) {
            return start;
        }
    }
    return std::string_view::npos;
}

// ---- Editing in place ----------------------------------------------------------------------

void TrimLeadingBlanks(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text of blanks alone stays unchanged here, as does one with kTrimBlankLimit or more
    // leading blanks.
    if (first == std::string::npos || first >= kTrimBlankLimit) {
        return;
    }
    text.erase(0, first);
}

void TrimTrailingBlanks(std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    // A text of blanks alone becomes empty, in contrast to TrimLeadingBlanks.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void RemoveChar(std::string& text, char c, std::size_t n) {
    std::size_t removed = 0;
    // The counter is captured by reference so that copies of the predicate made inside the
    // algorithm share one count.
    std::erase_if(text, [&](char x) {
        if (removed < n && x == c) {
            ++removed;
            return true;
        }
        return false;
    });
}

std::size_t ReplaceSubstring(std::string& text, std::string_view pattern,
                             std::string_view replacement) {
    // The text can never grow, since a longer replacement is refused. An empty pattern also ends
    // here: only an empty replacement passes the first test, and then the two are equal.
    if (replacement.size() > pattern.size() || pattern == replacement || text.empty()) {
        return 0;
    }
    std::size_t count = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(pattern, from);
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, pattern.size(), replacement);
        ++count;
        from = at + 1;
        const std::size_t remaining = from < text.size() ? text.size() - from : 0;
        if (count >= remaining) {
            break;
        }
    }
    return count;
}

void ToUpperString(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), ToUpperChar);
}

void ToLowerString(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), ToLowerChar);
}

// Blanks, parentheses, '!' and '?' stay, as IsPunctuationChar does not list them: "1.Kor:" becomes
// "1KOR".
void UpperCaseDropPunctuation(std::string& text) {
    std::erase_if(text, IsPunctuationChar);
    ToUpperString(text);
}

// Removes blanks up to the first digit at index 2 or later and keeps those behind it: "1 Joh 3 16"
// becomes "1Joh3 16". Text beyond kSqueezeTextLimit is cut off.
void SqueezeBlanksBeforeNumber(std::string& text) {
    std::string copy = text.substr(0, std::min(text.size(), kSqueezeTextLimit));
    std::size_t i = 0;
    while (i < copy.size() && i < kSqueezeWalkLimit) {
        if (copy[i] == ' ') {
            copy.erase(i, 1);  // the walk stays on the same index
            continue;
        }
        // Digits at index 0 and 1 do not stop the walk, so a leading number such as the 1 in "1
        // Joh" is passed over.
        if (i >= 2 && IsDigit(copy[i])) {
            break;
        }
        ++i;
    }
    text = std::move(copy);
}

// ---- Character classes ---------------------------------------------------------------------

bool StartsWithDigit(std::string_view text) { return !text.empty() && IsDigit(text.front()); }

bool IsDelimiterChar(char c) {
    return c != '\0' && std::string_view(" !()+,-.:;?[]").find(c) != std::string_view::npos;
}

// These are the characters of IsDelimiterChar without the blank, '!', '(', ')' and '?'.
bool IsPunctuationChar(char c) {
    return c != '\0' && std::string_view("+,-.:;[]").find(c) != std::string_view::npos;
}

bool IsDigitsAndBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || IsDigit(c); });
}

bool ContainsDigit(std::string_view text) { return std::any_of(text.begin(), text.end(), IsDigit); }

// True for an empty text; ParseDottedTriple relies on this when the second part is missing.
bool IsAllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// Changes ASCII letters only and ignores the locale, so accented letters in a code page keep their
// case in the functions built on it.
char ToUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char ToLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ---- Numbers -------------------------------------------------------------------------------

namespace {

// Digits from the start of text; ok tells whether there was one.
std::uint32_t ReadDigits(std::string_view text, bool* ok) {
    std::uint32_t value = 0;
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // The test runs before the multiplication, so nothing wraps: 429496729 followed by 5 gives
        // exactly 4294967295, while followed by 6 it is held at that same maximum.
        const auto digit = static_cast<std::uint32_t>(text[i] - '0');
        // An overlong number stays at the largest value rather than wrapping into a small one.
        value = value > (UINT32_MAX - digit) / 10u ? UINT32_MAX : value * 10u + digit;
        ++i;
    }
    if (ok != nullptr) {
        *ok = i > 0;
    }
    return value;
}

}  // namespace

// Text behind the digits is ignored: "  12a" gives 12 with ok true. A sign is not read, so "-5"
// gives 0 with ok false.
std::uint32_t ParseDecimal(std::string_view text, bool* ok) {
    const std::size_t first = text.find_first_not_of(' ');
    return ReadDigits(first == std::string_view::npos ? std::string_view() : text.substr(first),
                      ok);
}

// The caller's string stays trimmed afterwards. If TrimLeadingBlanks declines an overlong run of
// blanks, ReadDigits meets a blank first and gives 0 with ok false, where ParseDecimal would skip
// it.
std::uint32_t ParseDecimalTrimmed(std::string& text, bool* ok) {
    TrimLeadingBlanks(text);
    TrimTrailingBlanks(text);
    return ReadDigits(text, ok);
}

// Finds the first number that is not zero: "a00b7" gives 7. A result of 0 means there were no
// digits or only zeros.
std::uint32_t ParseFirstNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
        }
        const std::uint32_t value = ReadDigits(text.substr(i, end - i), nullptr);
        if (value != 0) {
            return value;
        }
        i = end;  // a run of zeros: look further
    }
    return 0;
}

std::array<std::uint32_t, 3> ParseDottedTriple(std::string_view text) {
    const std::string_view window = text.substr(0, std::min(text.size(), kDottedTripleWindow));
    const std::size_t firstDot = window.find('.');
    const std::string_view first = window.substr(0, firstDot);
    std::string_view second;
    std::string_view third;
    if (firstDot != std::string_view::npos) {
        const std::string_view rest = window.substr(firstDot + 1);
        const std::size_t secondDot = rest.find('.');
        second = rest.substr(0, secondDot);
        if (secondDot != std::string_view::npos) {
            third = rest.substr(secondDot + 1);
        }
    }
    // The third part is not checked, so "3.16.5b" gives {3, 16, 5}, whereas a stray character in
    // the first two parts voids the whole triple. Missing parts are empty and read as 0: "3" gives
    // {3, 0, 0}.
    if (!IsAllDigits(first) || !IsAllDigits(second)) {
        return {0, 0, 0};
    }
    return {ParseDecimal(first), ParseDecimal(second), ParseDecimal(third)};
}

// Takes three forms: dotted parts, a plain decimal, or up to four characters. Dotted parts fill
// the value from the top byte down, with missing ones as 0: "1.2" gives 0x01020000. Parts after
// the fourth are ignored.
std::uint32_t ParsePackedNumber(std::string_view text) {
    std::uint32_t value = 0;
    if (text.find('.') != std::string_view::npos) {
        std::string_view rest = text;
        bool more = true;
        for (int part = 0; part < 4; ++part) {
            std::uint32_t number = 0;
            if (more) {
                const std::size_t dot = rest.find('.');
                number = ParseDecimal(rest.substr(0, dot));
                more = dot != std::string_view::npos;
                if (more) {
                    rest.remove_prefix(dot + 1);
                }
            }
            value = value * 256u + number;
        }
        return value;
    }
    if (StartsWithDigit(text)) {
        return ParseDecimal(text);
    }
    // The first character lands in the top byte and short texts are filled with zeros: "AB" gives
    // 0x61620000. Lower-casing makes the result independent of case.
    for (std::size_t i = 0; i < 4; ++i) {
        value = value * 256u + (i < text.size() ? Byte(ToLowerChar(text[i])) : 0u);
    }
    return value;
}

std::string FormatInteger(int value) { return std::to_string(value); }

// ---- Splitting -----------------------------------------------------------------------------

void TokenSplitter::Start(std::string_view text) {
    // Text beyond kMaxText is dropped. The copy lets the caller release its own text while tokens
    // are still being read.
    length_ = std::min(text.size(), kMaxText);
    std::copy_n(text.begin(), length_, text_.begin());
    next_ = 0;
    active_ = true;
}

// The view returned points into text_, so the next Start overwrites it. Empty tokens are kept:
// "a,,b" yields "a", "", "b", then nullopt. The separator may change from call to call.
std::optional<std::string_view> TokenSplitter::Next(std::string_view separator) {
    if (!active_) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(text_.data(), length_).substr(next_);
    // An empty separator would match at 0 without moving next_, giving empty tokens without end;
    // it takes the whole rest instead.
    const std::size_t at = separator.empty() ? std::string_view::npos : rest.find(separator);
    if (at == std::string_view::npos) {
        active_ = false;
        return rest;
    }
    // next_ reaches length_ at most, so the substr above stays valid; "a," therefore ends with one
    // empty token.
    next_ += at + separator.size();
    return rest.substr(0, at);
}

// ---- String resources ----------------------------------------------------------------------

std::u16string LoadResourceString(std::uint32_t id) {
    // An id the table does not hold gives an empty string, not an error.
    return std::u16string(platform::CurrentStringTable().Find(id).value_or(std::u16string_view()));
}

std::string LoadResourceStringMultiByte(std::uint32_t id) {
    return platform::WideToChar(LoadResourceString(id), kResourceMultiByteLimit);
}

std::vector<std::u16string> LoadResourceStringList(std::uint32_t id, std::size_t count,
                                                   std::size_t width) {
    std::vector<std::u16string> items;
    // width counts a terminator, so an item keeps at most width - 1 characters; a width of 0 would
    // make that subtraction wrap.
    if (count == 0 || width == 0) {
        return items;
    }
    const std::u16string_view text =
        platform::CurrentStringTable().Find(id).value_or(std::u16string_view());
    std::size_t start = 0;
    while (items.size() < count) {
        const std::size_t bar = text.find(u'|', start);
        // For the last item bar is npos and the count is huge, but substr clips it to the end of
        // the text.
        const std::u16string_view item = text.substr(start, bar - start);
        items.emplace_back(item.substr(0, std::min(item.size(), width - 1)));
        // The list may be shorter than count: "Jan|Feb" with count 5 and width 3 gives "Ja" and
        // "Fe". An id not found gives one empty item.
        if (bar == std::u16string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return items;
}

// ---- Dates ---------------------------------------------------------------------------------

std::string FormatMonthDay(int month, int day, bool withDay) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    if (month >= 1 && month <= 12) {
        out = kMonths[static_cast<std::size_t>(month - 1)];
    }
    // The blank is added in every case: (2, 14, true) gives "Feb 14", (2, 14, false) gives "Feb "
    // with the blank at its end, and month 13 with day 5 gives " 5".
    out += ' ';
    if (withDay) {
        out += std::to_string(day);
    }
    return out;
}

}  // namespace kel
