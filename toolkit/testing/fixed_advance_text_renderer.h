// A text renderer for layout tests that needs no installed font: every character (byte or UTF-16
// unit) advances by the same width and every line has the same height, and what is drawn is
// written down ("12 30 text").
#pragma once

#include <string>
#include <vector>

#include "toolkit/drawing/text_renderer.h"

namespace kel {

class FixedAdvanceTextRenderer final : public TextRenderer {
public:
    FixedAdvanceTextRenderer(ToolkitApp& app, int advance, int lineHeight)
        : TextRenderer(app), advance_(advance), lineHeight_(lineHeight) {}

    int LineHeight() const override { return lineHeight_; }
    int Measure(const RunText& run) override { return static_cast<int>(run.Length()) * advance_; }
    void SelectFont() override { ++fontsSelected; }
    void DrawText(int x, int y, const RunText& run, bool inverted, int clipWidth, int clipHeight,
                  int clipOffset) override;

    std::vector<std::string> drawn;
    int fontsSelected = 0;

private:
    int advance_;
    int lineHeight_;
};

}  // namespace kel
