/*
 * Converts Chinese multi-byte text to UTF-16 by running iconv in rounds over a small buffer and
 * gathering the output of each round. Errors never reach the caller: they show up as replacement
 * characters or as a missing tail.
 */
#include "toolkit/drawing/code_page_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kel {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One conversion descriptor for one call, closed when the call ends.
class Converter {
public:
    // The byte order is named so that iconv writes no byte order mark and AppendUtf16Le can rely
    // on the low byte coming first.
    explicit Converter(const char* from) : cd_(iconv_open("UTF-16LE", from)) {}
    ~Converter() {
        if (IsOpen()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as -1 cast to a descriptor, not as null, and such a value must
    // not be closed.
    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

void AppendUtf16Le(std::u16string& out, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        // The bytes go through unsigned char because a negative char would set all the high bits.
        // The bytes 2D 4E give 0x4E2D.
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
}

}  // namespace

std::u16string ChineseToUtf16(ChineseCodePage codePage, std::string_view text) {
    std::u16string out;
    Converter converter(codePage == ChineseCodePage::k936 ? "CP936" : "CP950");
    if (!converter.IsOpen()) {
        // With no converter, the result has one replacement for each byte, not for each character.
        out.assign(text.size(), kReplacement);
        return out;
    }
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.Get(), &in, &inLeft, &outPtr, &outLeft);
        // Taken over before the result is looked at, because iconv may have converted good text
        // ahead of the point where it stopped. With 256 bytes a round yields at most 128 units, so
        // 300 ASCII characters take three rounds.
        AppendUtf16Le(out, buffer, sizeof buffer - outLeft);
        if (result != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;  // the buffer was full: go on with the rest
        }
        if (errno == EILSEQ) {
            out += kReplacement;
            // Only one byte is skipped, so the byte after it is tried as the start of a new
            // character. This also makes sure the loop moves on.
            ++in;
            --inLeft;
            continue;
        }
        break;  // EINVAL: an incomplete sequence at the end
    }
    return out;
}

}  // namespace kel
