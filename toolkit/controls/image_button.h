// ImageButton: a button whose face is one of the program's bitmaps (or a built-in icon kind),
// placed in the box by its alignments.
#pragma once

#include "toolkit/controls/button_control.h"

namespace kel {

// Alignments of an image in its button: right or bottom, centred; any other value is left or top.
inline constexpr int kAlignFar = 2;
inline constexpr int kAlignCentre = 3;

class ImageButton : public ButtonControl {
public:
    ImageButton(ToolkitApp& app, int bitmapId, std::string_view hint, std::uint32_t command,
                int width, int imageWidth, int imageHeight);
    ImageButton(ToolkitApp& app, int bitmapId, std::string_view hint, std::uint32_t command,
                int width, int imageWidth, int imageHeight, int group, int index);

    void SetBitmap(int id) { bitmapId_ = id; }
    int GetBitmap() const { return bitmapId_; }
    void SetHAlign(int align) { hAlign_ = align; }
    int GetHAlign() const { return hAlign_; }
    void SetVAlign(int align) { vAlign_ = align; }
    int GetVAlign() const { return vAlign_; }
    // Drawn as a built-in icon (the id is its kind, ANDed with the face) or as a bitmap (copied).
    void SetDrawAsIcon(bool asIcon) { drawAsIcon_ = asIcon; }
    bool GetDrawAsIcon() const { return drawAsIcon_; }
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    // Where the image's top left goes in the box.
    int ImageX() const;
    int ImageY() const;

    // Pressed and not latched: only the pressed edge over the image already there. Otherwise the
    // face (with the pressed fill when pressed) and the image.
    void DrawContent() override;
    // On a display below 8 bits a face that is not white is black.
    std::uint32_t GetBackColor() const override;

private:
    int bitmapId_;
    int hAlign_ = 0;
    int vAlign_ = 0;
    int imageWidth_;
    int imageHeight_;
    bool drawAsIcon_ = true;
};

}  // namespace kel
