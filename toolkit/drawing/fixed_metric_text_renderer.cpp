/*
 * Lays text out by arithmetic: a run's width is its character count times a fixed advance, and its
 * characters are painted as boxes. SelectFont works out the advance and the line height from the
 * current style, so it has to run before a run in that style is measured or drawn; it also takes a
 * device context when none is held. ConvertRunText settles whether a run is bytes or UTF-16, and
 * counting and drawing follow that form.
 */
#include "toolkit/drawing/fixed_metric_text_renderer.h"

#include <QPainter>
#include <algorithm>
#include <limits>

#include "platform/code_page.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {

FixedMetricTextRenderer::FixedMetricTextRenderer(ToolkitApp& app)
    : TextRenderer(app), pictures_(app) {}

void FixedMetricTextRenderer::AttachDc() {
    GraphicsDevice* device = app_.CurrentDevice();
    dc_ = device != nullptr ? device->CurrentDc(true) : nullptr;
}

void FixedMetricTextRenderer::DetachDc() {
    dc_ = nullptr;
    pictures_.DetachDc();
}

RunText FixedMetricTextRenderer::ConvertRunText(std::string_view text,
                                                std::optional<std::uint16_t> moduleEncoding) {
    // A missing encoding compares unequal, so such text stays as bytes.
    if (moduleEncoding == kUtf8TextEncoding) {
        return {RunText::Form::kModuleWide, {}, platform::Utf8ToUtf16(text)};
    }
    return {RunText::Form::kBytes, std::string(text), {}};
}

int FixedMetricTextRenderer::CharacterCount(const RunText& run) {
    if (!run.IsWide()) {
        return static_cast<int>(run.bytes.size());
    }
    // A code point beyond the first plane is two UTF-16 units: its low surrogate adds nothing.
    return static_cast<int>(std::count_if(run.wide.begin(), run.wide.end(),
                                          [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; }));
}

int FixedMetricTextRenderer::Measure(const RunText& run) {
    const long long width = static_cast<long long>(CharacterCount(run)) * advance_;
    return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

void FixedMetricTextRenderer::SelectFont() {
    if (dc_ == nullptr) {
        AttachDc();
    }
    const std::uint32_t size = std::min<std::uint32_t>(current_.GetSize(), 0x7FFF);
    lineHeight_ = static_cast<int>(size);
    advance_ = std::max(1, static_cast<int>(size / 2));
    if (dc_ != nullptr) {
        // A default colour leaves the one the context already has.
        if (!current_.IsForegroundDefault()) {
            dc_->textColour = current_.GetForeground();
        }
        if (!current_.IsBackgroundDefault()) {
            dc_->backColour = current_.GetBackground();
        }
    }
}

void FixedMetricTextRenderer::DrawText(int x, int y, const RunText& run, bool inverted,
                                       int clipWidth, int clipHeight, int clipOffset) {
    if (dc_ == nullptr) {
        return;
    }
    std::uint32_t text = dc_->textColour;
    std::uint32_t back = dc_->backColour;
    if (inverted) {
        std::swap(text, back);
    }
    const QRect box(x, y, Measure(run), lineHeight_);
    QRect area = box;
    // The sign tells which side is cut. With x 10 and clipWidth 100, an offset of 30 keeps columns
    // 10 to 79, and one of -30 keeps 40 to 109. At 0 the clip sizes are not looked at.
    if (clipOffset != 0) {
        const int left = clipOffset > 0 ? x : x - clipOffset;
        const int right = clipOffset > 0 ? x + clipWidth - clipOffset : x + clipWidth;
        area &= QRect(left, y, right - left, clipHeight);
    }
    DcPainter painter(dc_, area);
    if (!painter.IsActive()) {
        return;
    }
    painter.Painter().setClipRect(area);
    painter.Painter().fillRect(box, ToQColor(back));
    // A pixel between characters and above and below each line, so that boxes stay apart.
    const int boxWidth = std::max(1, advance_ - 1);
    const int boxHeight = std::max(1, lineHeight_ - 2);
    int pen = x;
    const auto drawOne = [&](bool blank) {
        if (!blank) {
            painter.Painter().fillRect(QRect(pen, y + 1, boxWidth, boxHeight), ToQColor(text));
        }
        pen += advance_;
    };
    if (run.IsWide()) {
        for (const char16_t c : run.wide) {
            // The same test as in CharacterCount, so the pen ends where Measure says the run does.
            if (c < 0xDC00 || c > 0xDFFF) {
                drawOne(c == u' ');
            }
        }
    } else {
        for (const char c : run.bytes) {
            drawOne(c == ' ');
        }
    }
    // An underlined style draws its line in the last row of the line.
    if ((current_.GetFlags() & TextStyle::kUnderline) != 0 && lineHeight_ > 0) {
        painter.Painter().fillRect(QRect(x, y + lineHeight_ - 1, box.width(), 1), ToQColor(text));
    }
}

void FixedMetricTextRenderer::DrawImage(EmbeddedImageTable& pictures, bool draw) {
    pictures_.DrawImage(pictures, draw);
}

}  // namespace kel
