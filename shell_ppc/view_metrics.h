// The sizes the Pocket PC view and its command bar compute.
#pragma once

namespace kel::shell {

// The client height the view lays out at: above 96 dpi, the two heights of the double-size
// layouts that include the command bar lose its 26 pixels (402 wide above 600, 562 at most 600).
constexpr int CorrectedViewHeight(int dpi, int width, int height) {
    if (dpi > 96) {
        if (width > 600 && height == 402) {
            return 376;
        }
        if (width <= 600 && height == 562) {
            return 536;
        }
    }
    return height;
}

// The width of the command bar's image strip: a leading gap of five image widths a button for
// fewer than 7 buttons, else six, then one image a button.
constexpr int CommandStripGap(int count, int imageWidth) {
    return count * imageWidth * (count < 7 ? 5 : 6);
}
constexpr int CommandStripWidth(int count, int imageWidth) {
    return imageWidth * count + CommandStripGap(count, imageWidth);
}

}  // namespace kel::shell
