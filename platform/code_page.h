// Text conversions between the program's 8-bit text (Windows-1252, the system code page of the
// devices), UTF-16 (char16_t, used at platform calls) and UTF-8 (module text, host file names).
// Every conversion stops at the first NUL of its input and is bounded by the input it is given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel::platform {

// The largest text the code-page conversions take, in bytes or characters; the rest is cut.
inline constexpr std::size_t kMaxConvertedText = 10240;

// Windows-1252 to UTF-16. The five bytes the code page leaves undefined map to the C1 controls
// of the same value, as the system conversion does.
char16_t Cp1252ToChar16(unsigned char c);
// UTF-16 to Windows-1252; characters the code page lacks become '?'.
char Char16ToCp1252(char16_t c);

// Whole texts, at most maxLength units of the input (kMaxConvertedText by default).
std::u16string CharToWide(std::string_view text, std::size_t maxLength = kMaxConvertedText);
std::string WideToChar(std::u16string_view text, std::size_t maxLength = kMaxConvertedText);

// UTF-8 to UTF-16 by the program's own rules: sequences of one to three bytes, continuation bytes
// taken as they come, any other byte of 0x80 or above skipped; a sequence that would run past the
// end of the input, or into its terminator, ends the conversion.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8: one, two or three bytes a character (surrogates are encoded one by one).
std::string Utf16ToUtf8(std::u16string_view text);

// Whether the text is well-formed UTF-8 as the standard defines it: no stray or missing
// continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF. A NUL is a
// character like any other here. Text from outside (command lines) is checked with it before
// the conversions, which take any bytes, read it.
bool IsValidUtf8(std::string_view text);

// Device text (Windows-1252) to and from host UTF-8, for file names on the host.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

}  // namespace kel::platform
