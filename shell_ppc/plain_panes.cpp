/*
 * Shows a module's file name or a hint's words in each pane, wrapped afresh on every draw. Setting
 * the text only stores it and marks the pane dirty; DrawContent later breaks it into lines for the
 * bounds that EvenSplitContainer::Arrange gave the pane. PlainPaneContainer passes calls on to the
 * split container, casting between its widget type and the engine's view type, which PlainPane
 * both implements.
 */
#include "shell_ppc/plain_panes.h"

#include <algorithm>
#include <vector>

#include "store/color_table.h"
#include "store/module_document.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel::shell {
namespace {

constexpr int kFontSize = 12;

// The words of mark-up: tags dropped, line-break tags as blanks.
std::string WordsOf(std::string_view markup) {
    std::string words;
    bool inTag = false;
    for (const char c : markup) {
        if (c == '<') {
            inTag = true;
            // Every tag leaves a blank, not just a line break, and without the check for a
            // preceding blank: "a<b>c" becomes "a c".
            words += ' ';
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag && !(c == ' ' && (words.empty() || words.back() == ' '))) {
            words += c;
        }
    }
    return words;
}

}  // namespace

PlainPane::PlainPane(ToolkitApp& app) : PaneWidget(nullptr, app) {
    SetBackColor(app.Colors().White());
    SetForeColor(app.Colors().Black());
}

void PlainPane::ShowPane(bool visible) { SetVisible(visible, 0); }

void PlainPane::ShowDocument(ModuleDocument* document) {
    // The name is copied, so the document isn't needed after this call; null empties the pane.
    text_ = document != nullptr ? document->FileName() : std::string();
    MarkDirty(true);
}

void PlainPane::ShowHintText(std::string_view markup) {
    text_ = WordsOf(markup);
    MarkDirty(true);
}

void PlainPane::DrawContent() {
    GraphicsDevice* device = App().CurrentDevice();
    if (device == nullptr) {
        return;
    }
    const int size = kFontSize * DpiScale();
    const int margin = size / 3;
    const int bottom = Bottom();
    device->SetForeColor(GetBackColor());
    device->FillRect(Left(), Top(), Right(), bottom);
    if (separator_) {
        device->SetForeColor(App().Colors().Grey());
        device->DrawLine(Left(), Top(), Right(), Top());
    }
    device->SetTextColor(GetForeColor());
    device->SetBackColor(GetBackColor());
    // Word by word, as many lines as fit.
    int y = Top() + margin;
    std::string line;
    std::size_t start = 0;
    // Zero until the first word is measured, so the first pass of the loop tests only the top of
    // the line.
    int height = 0;
    int width = 0;
    auto flush = [&] {
        device->DrawText(Left() + margin, y, line, kDeviceTextPlain, size, false, false, false);
        y += height;
    };
    while (start < text_.size() && y + height <= bottom) {
        // For the last word find gives npos, which the minimum turns into the text's end; start
        // then passes the end and the loop stops.
        const std::size_t end = std::min(text_.find(' ', start), text_.size());
        const std::string word = text_.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        device->MeasureText(longer, height, width, kDeviceTextPlain, size, false, false);
        // A word too wide for the pane still goes on a line of its own, unsplit, because an empty
        // line is never flushed.
        if (width > Width() - 2 * margin && !line.empty()) {
            flush();
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    // The loop flushes a line only when the next word overflows it, so the last one is still
    // pending here.
    if (!line.empty() && y + height <= bottom) {
        flush();
    }
}

int EvenSplitContainer::Arrange() {
    std::vector<PaneWidget*> visible;
    for (int i = 0; i < PaneCount(); ++i) {
        // Hidden panes take no share and keep their old bounds.
        if (PaneWidget* pane = PaneAt(i); pane != nullptr && pane->IsVisible()) {
            visible.push_back(pane);
        }
    }
    if (visible.empty()) {
        return 0;
    }
    const int share = Height() / static_cast<int>(visible.size());
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const int top = Top() + static_cast<int>(i) * share;
        // The last pane runs to the bottom edge and takes up the division's remainder: a height of
        // 100 for three panes gives 33, 33 and 34.
        const int bottom = i + 1 == visible.size() ? Bottom() : top + share;
        visible[i]->SetBounds(top, Left(), bottom, Right(), true);
    }
    return 0;
}

DocumentPaneView* PlainPaneContainer::AddPane(DocumentPaneView* /*after*/) {
    // The split container takes ownership; the caller gets a plain pointer to the same pane.
    PaneWidget* added = split_.AddPane(std::make_unique<PlainPane>(app_));
    return dynamic_cast<PlainPane*>(added);
}

void PlainPaneContainer::RemovePane(DocumentPaneView* pane) {
    // A null pointer or a pane of another class fails the cast and nothing is removed.
    if (auto* plain = dynamic_cast<PlainPane*>(pane)) {
        split_.RemovePane(plain);
    }
}

DocumentPaneView* PlainPaneContainer::ActivePane() {
    return dynamic_cast<PlainPane*>(split_.GetActivePane());
}

void PlainPaneContainer::SetActivePane(DocumentPaneView* pane) {
    split_.SetActivePane(dynamic_cast<PlainPane*>(pane));
}

}  // namespace kel::shell
