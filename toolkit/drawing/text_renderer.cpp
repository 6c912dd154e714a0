/*
 * The base conversion copies the text unchanged as bytes and ignores the module's encoding.
 */
#include "toolkit/drawing/text_renderer.h"

namespace kel {

RunText TextRenderer::ConvertRunText(std::string_view text, std::optional<std::uint16_t>) {
    return RunText{RunText::Form::kBytes, std::string(text), {}};
}

}  // namespace kel
