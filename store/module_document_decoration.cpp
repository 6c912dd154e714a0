// The decoration of stored text: the document hands its text to the decoration its services
// carry.
#include <cstring>

#include "store/module_document.h"
#include "store/text_decoration.h"

namespace kel {
std::uint32_t ModuleDocument::DecorateText(std::span<char> text, const HighlightMarks** marksOut,
                                           std::uint16_t record) {
    if (text.empty()) {
        return 0;
    }
    if (TextDecoration* decoration = services_.hooks.decoration) {
        return static_cast<std::uint32_t>(decoration->Decorate(*this, text, record, marksOut));
    }
    // Without a decoration the text stays as stored; a text that fills its span is ended inside.
    const std::size_t length = strnlen(text.data(), text.size());
    if (length == text.size()) {
        text.back() = '\0';
        return static_cast<std::uint32_t>(length - 1);
    }
    return static_cast<std::uint32_t>(length);
}

}  // namespace kel
