// What the text view's tests share: a content source of chunks given as data (each with its
// position and marks), a sink that writes every token down, and a view on an off-screen device
// with the fixed-metric renderer, so every measure of a layout can be worked out by hand (a
// character is 8 pixels wide and a line 16 high at the fixture's font height of 16).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sources/content_source.h"
#include "platform/testing/temp_device_root.h"
#include "store/highlight_marks.h"
#include "store/link_target.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "textview/markup_sink.h"
#include "textview/testing/chunk_source.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/fixed_metric_text_renderer.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {

// The pieces one after the other (GCC's warnings see overlaps in chains of string additions).
std::string Cat(std::initializer_list<std::string_view> pieces);

// Every token as a line: "begin", "open NAME=ARG (LENGTH) @OFFSET", "text RUN @OFFSET",
// "close NAME @OFFSET", "prefix 1", "end".
class RecordingSink final : public MarkupSink {
public:
    bool Begin(ContentSource&) override;
    bool OpenTag(std::string_view name, std::string_view argument, std::int16_t nameLength,
                 const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber,
                 std::int16_t& pictureRowOffset) override;
    bool Text(std::string_view run, const LinkTarget& position, std::uint16_t offset,
              const HighlightMarks& marks, std::uint16_t& wordNumber) override;
    bool CloseTag(std::string_view name, const LinkTarget& position, std::uint16_t offset,
                  std::uint16_t wordNumber) override;
    void End() override { tokens.push_back("end"); }
    void SetPrefixMode(bool on) override { tokens.push_back(on ? "prefix 1" : "prefix 0"); }

    // The tokens between the prefix and the end, without them.
    std::vector<std::string> PageTokens() const;

    std::vector<std::string> tokens;
    std::vector<LinkTarget> positions;  // of the text runs
    // Stop (false) at this token's number, counted from 0 over all tokens; -1 never.
    int stopAt = -1;

private:
    bool Record(std::string token);
};

// A text view of 240 x 320 pixels on an off-screen device, its text drawn by the fixed-metric
// renderer at a font height of 16.
class LayoutTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;
    static constexpr int kAdvance = 8;
    static constexpr int kLine = 16;

    explicit LayoutTest(TextViewLimits limits = {});
    ~LayoutTest() override;

    // A new view with its own host and table limits, of the fixture's width and the height, in
    // the pane and with the buttons given.
    void MakeView(TextViewHost& viewHost, TextViewLimits limits = {}, int height = kHeight,
                  TextViewPane* pane = nullptr, PageButtonMaker* buttons = nullptr);
    // Lays the mark-up out as one page of one record (kind 13, record 5; the source holds only
    // that), or of the source's chunks when no text is given; painting draws, else a measuring pass that never stops.
    void Paint(std::string_view markup = {});
    void Measure(std::string_view markup = {});
    // A module behind the source (a Bible of one verse, with the given script code, and the
    // pictures after its text records), so that the default font tag, the highlights and the
    // pictures apply. The first records of the pictures, in order.
    std::vector<std::uint16_t> UseModule(std::uint16_t scriptCode = 0,
                                         const std::vector<std::vector<std::uint8_t>>& pictures = {});
    // A JPEG of the test pattern.
    static std::vector<std::uint8_t> Jpeg(int width, int height);
    // The lines as "KIND LEFT TOP RIGHT BOTTOM COUNT".
    std::vector<std::string> LineBoxes() const;
    const QImage& Picture() const { return *device.BackBuffer(); }

    platform::TempDeviceRoot root;
    FakeServices services;
    TestToolkit toolkit;
    ImageWindowSurface window{QSize(kWidth, kHeight)};
    GdiGraphicsDevice device{&window, toolkit.app};
    FixedMetricTextRenderer renderer{toolkit.app};
    TextViewHost host;
    ChunkSource source{services.buffers};
    std::unique_ptr<ModuleDocument> document;
    std::unique_ptr<TextView> view;
};

}  // namespace kel
