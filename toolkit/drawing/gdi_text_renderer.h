// GdiTextRenderer: the program's text renderer, drawing with Qt on the context of the app's
// current graphics device. It keeps the fonts of the last ten styles (the least used one gives
// way to a new style), the width of every 8-bit character code measured in the current font, and
// converts module text into the text it draws: UTF-8 (shaped when it is Arabic), code pages 936
// and 950, and the program's Greek and Hebrew font encodings (to Unicode). Text is drawn left to
// right as it comes, never reordered: it arrives in the order it is to be seen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/drawing/drawing_font.h"
#include "toolkit/drawing/font_table.h"
#include "toolkit/drawing/text_renderer.h"

namespace kel {

class DeviceContext;

class GdiTextRenderer final : public TextRenderer {
public:
    static constexpr int kCachedFonts = 10;
    // Code page 936 text keeps at most this many characters (its spaces dropped).
    static constexpr std::size_t kMaxCodePage936Characters = 63;
    // Drawn lower than the rest of their run, in pixels: U+0E49 (a Thai tone mark) and U+0651
    // (the Arabic shadda), which the fonts place too high over their letter.
    static constexpr int kThaiToneMarkDrop = 1;
    static constexpr int kShaddaDrop = 3;

    explicit GdiTextRenderer(ToolkitApp& app);
    ~GdiTextRenderer() override;

    void AttachDc() override;
    void DetachDc() override { dc_ = nullptr; }
    RunText ConvertRunText(std::string_view text, std::optional<std::uint16_t> moduleEncoding) override;
    int LineHeight() const override { return lineHeight_; }
    int Measure(const RunText& run) override;
    void SelectFont() override;
    void DrawText(int x, int y, const RunText& run, bool inverted, int clipWidth, int clipHeight,
                  int clipOffset) override;
    void DrawImage(EmbeddedImageTable& pictures, bool draw) override;

    // What the current font adds to the width of a whole code page 950 run: with ClearType
    // quality, a pixel each for bold and italic.
    int Overhang() const;
    // How many fonts were made so far: a warm cache makes none.
    std::uint32_t FontsMade() const { return fontsMade_; }
    // The font of the current style; null before the first SelectFont.
    DrawingFont* CurrentFont();

private:
    struct Entry {
        TextStyle style;
        std::unique_ptr<DrawingFont> font;
        std::uint16_t uses = 0;
        int overhang = 0;
        // Widths of the 8-bit character codes in this font; 0 = not measured yet.
        std::array<std::uint16_t, 256> widths{};
    };

    int ByteWidth(Entry& entry, unsigned char byte);

    DeviceContext* dc_ = nullptr;
    int lineHeight_ = 0;
    std::array<Entry, kCachedFonts> entries_;
    int currentEntry_ = -1;
    int entriesInUse_ = 0;
    FontTable fonts_;
    std::uint32_t fontsMade_ = 0;
};

}  // namespace kel
