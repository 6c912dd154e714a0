// FixedMetricTextRenderer: a text renderer whose measures anyone can work out by hand, for exact
// tests and for module authors checking a layout: every character (a byte of 8-bit text, a code
// point of UTF-8 module text) is as wide as the style's font height halved (rounded down, at
// least 1 pixel), with no overhang; a line is as high as the font height. It draws the background
// of a run and each character but a blank as a box filled in the text colour, a pixel narrower
// than its advance and two lower than its line, and the underline of an underlined style in the
// line's last row. Pictures are drawn as the program's renderer
// draws them.
#pragma once

#include "toolkit/drawing/gdi_text_renderer.h"
#include "toolkit/drawing/text_renderer.h"

namespace kel {

class DeviceContext;

class FixedMetricTextRenderer final : public TextRenderer {
public:
    explicit FixedMetricTextRenderer(ToolkitApp& app);

    void AttachDc() override;
    void DetachDc() override;
    // UTF-8 module text becomes UTF-16 (one character a code point); everything else stays 8-bit.
    RunText ConvertRunText(std::string_view text, std::optional<std::uint16_t> moduleEncoding) override;
    int LineHeight() const override { return lineHeight_; }
    int Measure(const RunText& run) override;
    // Takes the style's height and its colours.
    void SelectFont() override;
    void DrawText(int x, int y, const RunText& run, bool inverted, int clipWidth, int clipHeight,
                  int clipOffset) override;
    void DrawImage(EmbeddedImageTable& pictures, bool draw) override;

    // The advance of one character in the current style.
    int Advance() const { return advance_; }
    // The characters of a run as this renderer counts them.
    static int CharacterCount(const RunText& run);

private:
    DeviceContext* dc_ = nullptr;
    int advance_ = 1;
    int lineHeight_ = 0;
    GdiTextRenderer pictures_;
};

}  // namespace kel
