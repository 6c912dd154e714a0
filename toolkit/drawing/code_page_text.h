// The two multi-byte code pages of Chinese modules, through the C library's iconv: 936
// (simplified Chinese, GBK) and 950 (traditional Chinese, Big5).
#pragma once

#include <string>
#include <string_view>

namespace kel {

enum class ChineseCodePage { k936, k950 };

// The text as UTF-16. A byte sequence the code page does not define becomes U+FFFD and the
// conversion goes on after it; a lead byte at the very end is dropped.
std::u16string ChineseToUtf16(ChineseCodePage codePage, std::string_view text);

}  // namespace kel
