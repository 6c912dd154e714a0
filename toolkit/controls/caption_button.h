// CaptionButton: a button whose face is a line of text, shortened from its end to what fits (one
// character at the least). The mark-up's button tag makes one too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/controls/button_control.h"
#include "toolkit/drawing/graphics_device.h"

namespace kel {

// Vertical alignments of a caption: top, centre (kAlignCentre); any other value is the bottom.
inline constexpr int kAlignTop = 0;
inline constexpr int kAlignBottom = 2;

class CaptionButton : public ButtonControl {
public:
    static constexpr std::size_t kMaxCaption = 64;
    static constexpr int kDefaultWidth = 10;
    // The font size and paddings at 96 dpi.
    static constexpr int kDefaultFontSize = 12;
    static constexpr int kDefaultPadding = 2;

    CaptionButton(ToolkitApp& app, std::string_view caption, std::string_view hint,
                  std::uint32_t command);
    CaptionButton(ToolkitApp& app, std::string_view caption, std::string_view hint,
                  std::uint32_t command, int width);
    CaptionButton(ToolkitApp& app, std::string_view caption, std::string_view hint,
                  std::uint32_t command, int width, int group, int index);

    // The operations a caption button adds.
    virtual void SetFontStyle(int style);
    // The measured caption's width and both paddings.
    virtual int GetNaturalWidth();
    // The caption in the button's colours, aligned, over the pressed look when pressed.
    virtual void DrawCaption();

    // At most kMaxCaption characters.
    void SetCaption(std::string_view caption);
    const std::string& GetCaption() const { return caption_; }
    // Left (0), right (kAlignFar) or centred (kAlignCentre).
    void SetTextAlign(int align);
    int GetTextAlign() const { return textAlign_; }
    void SetVerticalAlign(int align) { verticalAlign_ = align; }
    int GetVerticalAlign() const { return verticalAlign_; }
    void SetHorizontalPadding(int padding);
    int GetHorizontalPadding() const { return hPadding_; }
    void SetVerticalPadding(int padding);
    int GetVerticalPadding() const { return vPadding_; }
    void SetFontSize(int size);
    int GetFontSize() const { return fontSize_; }
    // The font size and both paddings as at 96 dpi, doubled on screens above it.
    void SetScreenMetrics(int fontSize, int horizontalPadding, int verticalPadding);
    int GetFontStyle() const { return fontStyle_; }
    // The caption as drawn in a box of this width (shortened to fit, never below one character).
    std::string FittedCaption(int boxWidth, int& height, int& width);

    // The measured caption's height and the vertical padding.
    int GetNaturalHeight() override;
    void DrawContent() override;

private:
    void Measure(std::string_view text, int& height, int& width);

    std::string caption_;
    int hPadding_ = kDefaultPadding;
    int vPadding_ = kDefaultPadding;
    int textAlign_ = 0;
    int verticalAlign_ = kAlignBottom;
    int fontSize_ = kDefaultFontSize;
    int fontStyle_ = kDeviceTextBold;
};

}  // namespace kel
