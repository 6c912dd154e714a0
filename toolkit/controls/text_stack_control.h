// TextStackControl: a short stack of text lines, each indented a little more than the one above
// (the verse chooser's title: book, chapter, ...). It shows at most eight; past that an ellipsis
// line says there are more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/widgets/widget.h"

namespace kel {

class TextStackControl final : public Widget {
public:
    static constexpr int kMaxLines = 8;
    // Each line is indented this much further than the one above.
    static constexpr int kIndent = 8;
    static constexpr std::string_view kMore = "...";

    TextStackControl(Widget* parent, ToolkitApp& app) : Widget(parent, app) {}

    // Each of the three lays the control and its ancestors out again. A line pushed beyond the
    // eighth is counted (and shows the ellipsis) but not kept.
    void PushLine(std::string_view text);
    void PopLine();
    void Clear();
    void SetLineHeight(int height) { lineHeight_ = height; }
    int LineCount() const { return lineCount_; }

    // A line height for each line up to eight, nine from nine lines on; one without lines.
    int GetPreferredHeight() override;
    // Line k at (left + 8k, top + k line heights), in the plain device font of the line height.
    void DrawContent() override;

private:
    void LayoutUp();

    std::vector<std::string> lines_;
    int lineCount_ = 0;
    int lineHeight_ = 0;
};

}  // namespace kel
