// Looking at what was drawn: where a device colour is in a picture.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

namespace kel {

struct Ink {
    int count = 0;
    QRect box;  // the box around the pixels; empty when there are none
};

// The pixels of the colour (0x00BBGGRR) in the picture, or those of any other colour.
Ink InkOf(const QImage& image, std::uint32_t colour);
Ink InkNotOf(const QImage& image, std::uint32_t colour);
// How many pixels of the box (cut to the picture) have the colour.
int CountColour(const QImage& image, const QRect& box, std::uint32_t colour);

}  // namespace kel
