/*
 * Draws text runs and embedded pictures on the device context, with fonts kept in a small cache.
 * ConvertRunText settles the form of a run from its encoding and the current face, and Measure and
 * DrawText then both switch on that form, so a change to how one steps along a form has to be made
 * in the other too. SelectFont has to run after the current style changes and before either of
 * them: it picks the cache entry whose font, overhang and widths they read. Without a selected
 * font Measure gives 0 and DrawText draws nothing.
 */
#include "toolkit/drawing/gdi_text_renderer.h"

#include <QPainter>
#include <QString>
#include <algorithm>
#include <limits>
#include <utility>

#include "content/pictures/embedded_image_table.h"
#include "content/script/arabic_shaping.h"
#include "content/script/font_encoding.h"
#include "content/script/hebrew_text.h"
#include "platform/code_page.h"
#include "toolkit/drawing/code_page_text.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/dib_image.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/toolkit_host.h"

namespace kel {
namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char16_t kThaiToneMark = 0x0E49;
constexpr char16_t kShadda = 0x0651;

// Whether the character at i of module text moves the pen: not U+200B, an Arabic mark, or a
// space directly after a U+200B.
bool TakesWidth(std::u16string_view text, std::size_t i) {
    const char16_t c = text[i];
    if (IsZeroWidthCharacter(c)) {
        return false;
    }
    // In the text a, U+200B, space, b only a and b take width; a space anywhere else counts as
    // usual.
    return !(c == u' ' && i > 0 && text[i - 1] == kZeroWidthSpace);
}

bool IsHebrewEncoding(FontEncoding encoding) {
    return encoding == FontEncoding::kHebrew || encoding == FontEncoding::kSpHebrew ||
           encoding == FontEncoding::kEzHebrew;
}

// Sums are kept in long long and cut to the largest int here, so a very long run cannot overflow
// into a negative width.
int ClampWidth(long long width) {
    return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

}  // namespace

GdiTextRenderer::GdiTextRenderer(ToolkitApp& app) : TextRenderer(app) {}

GdiTextRenderer::~GdiTextRenderer() = default;

// The context is borrowed from the device and kept until the next AttachDc or DetachDc, so it has
// to be detached before the device replaces it. A style that names no face yet takes the one the
// context already has.
void GdiTextRenderer::AttachDc() {
    GraphicsDevice* device = app_.CurrentDevice();
    dc_ = device != nullptr ? device->CurrentDc(true) : nullptr;
    if (dc_ != nullptr && current_.FaceName().empty()) {
        current_.SetFaceName(dc_->faceName);
    }
}

// The pointer belongs to the cache entry and dies when SelectFont gives that slot to another
// style.
DrawingFont* GdiTextRenderer::CurrentFont() {
    return currentEntry_ >= 0 ? entries_[static_cast<std::size_t>(currentEntry_)].font.get() : nullptr;
}

int GdiTextRenderer::Overhang() const {
    return currentEntry_ >= 0 ? entries_[static_cast<std::size_t>(currentEntry_)].overhang : 0;
}

// Looks the current style up in the cache or makes a font for it, then passes the face and colours
// to the context. Line height and widths are those of this selection, so they are stale once the
// style changes again.
void GdiTextRenderer::SelectFont() {
    if (dc_ == nullptr) {
        AttachDc();
    }
    int found = -1;
    for (int i = 0; i < entriesInUse_; ++i) {
        if (TextStyle::StyleEquals(entries_[static_cast<std::size_t>(i)].style, current_)) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        Entry& entry = entries_[static_cast<std::size_t>(found)];
        // The count stops at its maximum; wrapping to 0 would make the most used font the next one
        // to be replaced.
        if (entry.uses < std::numeric_limits<std::uint16_t>::max()) {
            ++entry.uses;
        }
        currentEntry_ = found;
    } else {
        int slot = 0;
        if (entriesInUse_ < kCachedFonts) {
            slot = entriesInUse_++;
        } else {
            // With the cache full, the lowest use count gives way, and on a tie the lowest slot:
            // counts 3, 1, 1 pick slot 1. A new font starts at 0, so unless it is selected again
            // it is soon replaced itself.
            for (int i = 1; i < kCachedFonts; ++i) {
                if (entries_[static_cast<std::size_t>(i)].uses <
                    entries_[static_cast<std::size_t>(slot)].uses) {
                    slot = i;
                }
            }
        }
        Entry& entry = entries_[static_cast<std::size_t>(slot)];
        entry.uses = 0;
        entry.style = current_;
        const bool bold = (current_.GetFlags() & TextStyle::kBold) != 0;
        const bool italic = (current_.GetFlags() & TextStyle::kItalic) != 0;
        const std::uint16_t quality = app_.Host().FontQuality();
        // The size is unsigned, so it is capped before the cast; a huge value would otherwise turn
        // negative.
        const int height = static_cast<int>(
            std::min<std::uint32_t>(current_.GetSize(), std::numeric_limits<int>::max()));
        entry.font = std::make_unique<DrawingFont>(
            fonts_.MakeFont({current_.FaceName(), height, bold, italic, quality}),
            FontTable::StandInFamilies());
        // The overhang belongs to the font it was made for, so a font found again in the cache
        // brings its own.
        entry.overhang =
            quality == ToolkitHost::kQualityClearType ? (bold ? 1 : 0) + (italic ? 1 : 0) : 0;
        ++fontsMade_;
        currentEntry_ = slot;
    }
    Entry& entry = entries_[static_cast<std::size_t>(currentEntry_)];
    if (dc_ != nullptr) {
        dc_->faceName = std::string(current_.FaceName());
        // A default colour in the style leaves the context's own colour as it is.
        if (!current_.IsForegroundDefault()) {
            dc_->textColour = current_.GetForeground();
        }
        if (!current_.IsBackgroundDefault()) {
            dc_->backColour = current_.GetBackground();
        }
    }
    lineHeight_ = entry.font->CellHeight();
    // A reused slot still holds the widths of the font it had before; clearing them makes
    // ByteWidth measure afresh.
    entry.widths.fill(0);
}

// The module encoding is asked first, then the face; text that neither of them claims stays as
// bytes, which are drawn as Windows-1252.
RunText GdiTextRenderer::ConvertRunText(std::string_view text,
                                        std::optional<std::uint16_t> moduleEncoding) {
    if (moduleEncoding == kUtf8TextEncoding) {
        return {RunText::Form::kModuleWide, {}, ShapeIfArabic(platform::Utf8ToUtf16(text))};
    }
    if (moduleEncoding == kCodePage936TextEncoding) {
        std::u16string kept;
        for (const char16_t c : ChineseToUtf16(ChineseCodePage::k936, text)) {
            // Only kept characters count towards the limit: 70 characters with 10 spaces among
            // them give 60, and nothing is cut.
            if (kept.size() == kMaxCodePage936Characters) {
                break;
            }
            if (c != u' ') {
                kept += c;
            }
        }
        return {RunText::Form::kModuleWide, {}, std::move(kept)};
    }
    const std::string_view face = current_.FaceName();
    if (const auto encoding = FontEncodingOfFace(face)) {
        if (*encoding == FontEncoding::kSpTrans) {
            return {RunText::Form::kBytes, std::string(text), {}};
        }
        std::string copy(text);
        if (IsHebrewEncoding(*encoding)) {
            ConvertHebrewFontText(copy);
        }
        const std::u16string unicode = FontTextToUnicode(*encoding, copy);
        // Letters with their accents become the precomposed letters the fonts have, where there
        // are such letters.
        const QString composed =
            QString::fromUtf16(unicode.data(), static_cast<qsizetype>(unicode.size()))
                .normalized(QString::NormalizationForm_C);
        return {RunText::Form::kFontText, {}, composed.toStdU16String()};
    }
    // A Chinese face alone is not enough: text without a module encoding falls through to plain
    // bytes.
    if (IsChineseFace(face) && moduleEncoding.has_value()) {
        return {RunText::Form::kWideWhole, {}, ChineseToUtf16(ChineseCodePage::k950, text)};
    }
    return {RunText::Form::kBytes, std::string(text), {}};
}

// Measures a code on first use and remembers it. As 0 stands for not measured, a character of no
// width is measured again on each call, with the same result.
int GdiTextRenderer::ByteWidth(Entry& entry, unsigned char byte) {
    std::uint16_t& width = entry.widths[byte];
    if (width == 0) {
        width = static_cast<std::uint16_t>(
            std::clamp(entry.font->CharWidth(platform::Cp1252ToChar16(byte)), 0, 0xFFFF));
    }
    return width;
}

int GdiTextRenderer::Measure(const RunText& run) {
    DrawingFont* font = CurrentFont();
    if (font == nullptr) {
        return 0;
    }
    long long width = 0;
    switch (run.form) {
        case RunText::Form::kBytes: {
            Entry& entry = entries_[static_cast<std::size_t>(currentEntry_)];
            for (const char c : run.bytes) {
                width += ByteWidth(entry, static_cast<unsigned char>(c));
            }
            break;
        }
        case RunText::Form::kModuleWide:
            for (std::size_t i = 0; i < run.wide.size(); ++i) {
                if (TakesWidth(run.wide, i)) {
                    width += font->CharWidth(run.wide[i]);
                }
            }
            break;
        case RunText::Form::kFontText:
            for (const std::u16string_view cluster : SplitClusters(run.wide)) {
                width += font->ClusterWidth(cluster);
            }
            break;
        // The run is measured as one piece with the overhang added, whereas DrawText steps through
        // it character by character, so the filled box and the last pen position may differ.
        case RunText::Form::kWideWhole:
            width += font->TextWidth(run.wide) + Overhang();
            break;
    }
    return ClampWidth(width);
}

// Fills the background box of the measured width first, then draws the characters over it from a
// pen starting at x. The colours are swapped in local copies, so an inverted run leaves the
// context unchanged.
void GdiTextRenderer::DrawText(int x, int y, const RunText& run, bool inverted, int clipWidth,
                               int clipHeight, int clipOffset) {
    DrawingFont* font = CurrentFont();
    if (font == nullptr || dc_ == nullptr) {
        return;
    }
    std::uint32_t text = dc_->textColour;
    std::uint32_t back = dc_->backColour;
    if (inverted) {
        std::swap(text, back);
    }
    const int width = Measure(run);
    const QRect box(x, y, width, lineHeight_);
    // 8-bit and font text are clipped to the box the caller gives.
    std::optional<QRect> clip;
    if (clipOffset != 0 &&
        (run.form == RunText::Form::kBytes || run.form == RunText::Form::kFontText)) {
        // The sign of the offset tells which side is cut. With x 100 and width 50, an offset of 10
        // clips to 100 up to 140, and -10 clips to 110 up to 150. An offset of 0 means no clipping
        // at all.
        const int left = clipOffset > 0 ? x : x - clipOffset;
        const int right = clipOffset > 0 ? x + clipWidth - clipOffset : x + clipWidth;
        clip = QRect(left, y, right - left, clipHeight);
    }
    DcPainter dcPainter(dc_, clip ? box & *clip : box);
    if (!dcPainter.IsActive()) {
        return;
    }
    QPainter& painter = dcPainter.Painter();
    painter.setRenderHint(QPainter::TextAntialiasing,
                          app_.Host().FontQuality() != ToolkitHost::kQualityNonAntialiased);
    if (clip) {
        painter.setClipRect(*clip);
    }
    painter.fillRect(box, ToQColor(back));
    painter.setPen(ToQColor(text));
    int pen = x;
    switch (run.form) {
        case RunText::Form::kBytes: {
            Entry& entry = entries_[static_cast<std::size_t>(currentEntry_)];
            for (const char c : run.bytes) {
                const auto byte = static_cast<unsigned char>(c);
                font->DrawChar(painter, pen, y, platform::Cp1252ToChar16(byte));
                pen += ByteWidth(entry, byte);
            }
            break;
        }
        case RunText::Form::kModuleWide: {
            // A character that takes no width is drawn where the one before it was, over it.
            int last = 0;
            const std::u16string_view wide = run.wide;
            for (std::size_t i = 0; i < wide.size(); ++i) {
                const char16_t c = wide[i];
                const bool skipped =
                    c == kZeroWidthSpace || (c == u' ' && i > 0 && wide[i - 1] == kZeroWidthSpace);
                if (!skipped) {
                    if (TakesWidth(wide, i)) {
                        last = font->CharWidth(c);
                    }
                    const int drop = c == kThaiToneMark ? kThaiToneMarkDrop
                                     : c == kShadda     ? kShaddaDrop
                                                        : 0;
                    font->DrawChar(painter, pen, y + drop, c);
                }
                // The step waits until a character that takes width follows, so marks land on
                // their letter. With a letter 8 wide at 100, a mark after it is also drawn at 100
                // and the next letter at 108.
                if (i + 1 < wide.size() && TakesWidth(wide, i + 1)) {
                    pen += last;
                }
            }
            break;
        }
        case RunText::Form::kFontText:
            for (const std::u16string_view cluster : SplitClusters(run.wide)) {
                font->DrawCluster(painter, pen, y, cluster);
                pen += font->ClusterWidth(cluster);
            }
            break;
        case RunText::Form::kWideWhole:
            for (const char16_t c : run.wide) {
                font->DrawChar(painter, pen, y, c);
                pen += font->CharWidth(c);
            }
            break;
    }
    if ((current_.GetFlags() & TextStyle::kUnderline) != 0) {
        font->DrawUnderline(painter, x, y, width);
    }
}

// Settles the pan and the visible size of the current picture and writes them back to it; with
// draw false it stops there, so a caller can lay out without painting.
void GdiTextRenderer::DrawImage(EmbeddedImageTable& pictures, bool draw) {
    EmbeddedImage* image = pictures.Current();
    if (image == nullptr) {
        return;
    }
    const DibBitmap* bitmap = pictures.DecodeCurrentImage();
    const int pictureWidth = image->width;
    const int pictureHeight = image->height;
    int shownWidth = image->shownWidth;
    int shownHeight = image->shownHeight;
    // The marker is replaced by the computed pan, so centring happens once. A picture 200 wide
    // shown in 120 gets a pan of 40; one 100 wide shown in 160 gets -30.
    if (image->panX == kCentrePan) {
        const int pan = shownWidth <= pictureWidth ? (pictureWidth - shownWidth) / 2
                                                   : -((shownWidth - pictureWidth) / 2);
        image->panX = static_cast<std::int16_t>(pan);
    }
    const int panX = image->panX;
    const int panY = image->panY;
    // A picture that cannot be decoded, or is panned past its right or bottom edge, gets a shown
    // size of 0 by 0.
    if (bitmap == nullptr || panX >= pictureWidth || panY >= pictureHeight) {
        image->shownWidth = 0;
        image->shownHeight = 0;
        return;
    }
    // The shown part ends at the picture's edge: a pan of 150 in a picture 200 wide leaves 50. A
    // negative pan keeps the full box width.
    if (panX >= 0) {
        shownWidth = std::min(shownWidth, pictureWidth - panX);
    }
    shownHeight = std::min(shownHeight, pictureHeight - panY);
    image->shownWidth = static_cast<std::uint16_t>(shownWidth);
    image->shownHeight = static_cast<std::uint16_t>(shownHeight);
    if (!draw) {
        return;
    }
    if (dc_ == nullptr) {
        AttachDc();
    }
    // A picture narrower than its box (a negative pan) is drawn whole, moved into the box.
    const QPoint at = panX < 0 ? QPoint(image->left - panX, image->top) : QPoint(image->left, image->top);
    // With left at 10 and a pan of -30, the full picture width is drawn from x 40.
    const QRect source = panX < 0 ? QRect(0, panY, pictureWidth, shownHeight)
                                  : QRect(panX, panY, shownWidth, shownHeight);
    DcPainter dcPainter(dc_, QRect(at, source.size()));
    if (dcPainter.IsActive()) {
        dcPainter.Painter().drawImage(at, DibToImage(*bitmap), source);
    }
}

}  // namespace kel
