// What a text view asks of the reader engine and of the document pane that holds it. The engine
// and the pane implement them; a view in a tool or a test gets the defaults: a tokenizer buffer of
// its own, verse format 0, no overlap, white pane backgrounds, no horizontal scroll bar, no
// margins, and commands from pages, tapped links and word menus recorded rather than acted on.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/sources/link_request.h"
#include "textview/tokenizer.h"

namespace kel {

class ScrollBarWidget;

// Where a command line comes from. Lines from module text (the "cmd" text of a page, a button's
// command, a picture area's) run in the interpreter's restricted mode: navigation and display
// only.
enum class CommandOrigin { kUser, kModuleText };

struct DeferredCommand {
    std::string line;
    CommandOrigin origin = CommandOrigin::kModuleText;
};

class TextViewHost {
public:
    virtual ~TextViewHost() = default;

    // The buffer every view's tokenizer collects its runs in (one pass at a time).
    virtual std::span<char> TokenizerBuffer() { return buffer_; }
    // The VerseFormat setting (0 to 2; other values count as 0).
    virtual std::uint32_t VerseFormat() const { return 0; }
    // The ScrollLinesOverlap setting: non-zero when consecutive pages share a row.
    virtual std::uint32_t ScrollLinesOverlap() const { return 0; }
    // The background kept for the display of pane 0 to 5.
    virtual std::uint32_t PaneBackDisplayColor(int pane) const;
    // A command line to run once the current event is done. The default records it: a reader
    // without an interpreter runs nothing.
    virtual void DeferCommand(std::string_view line, CommandOrigin origin);

    // A tapped link to follow; 0 when the engine took it. The default records it and takes it.
    virtual int OnLinkTapped(const LinkRequest& request, std::uint32_t flag);
    // The word menu for the view's pane at a point (after a tap-and-hold). The default records
    // the point.
    virtual void ShowWordMenu(int x, int y);
    // The pane's vertical bar was let go at a position: the engine moves the pane there. The
    // default records the position.
    virtual void ScrollToPosition(int position);

    const std::vector<DeferredCommand>& RecordedCommands() const { return recorded_; }
    const std::vector<LinkRequest>& RecordedLinks() const { return links_; }
    const std::vector<std::pair<int, int>>& RecordedWordMenus() const { return wordMenus_; }
    const std::vector<int>& RecordedScrollPositions() const { return scrollPositions_; }

private:
    std::array<char, Tokenizer::kBufferSize> buffer_{};
    std::vector<DeferredCommand> recorded_;
    std::vector<LinkRequest> links_;
    std::vector<std::pair<int, int>> wordMenus_;
    std::vector<int> scrollPositions_;
};

// The document pane around a text view: its slot and its horizontal scroll bar, which a table
// wider than the view brings up.
class TextViewPane {
public:
    virtual ~TextViewPane() = default;

    // The pane's slot, 0 to 5.
    virtual int PaneIndex() const { return 0; }
    // The pane draws its children itself for now: the view leaves the pen alone.
    virtual bool IsSelfDrawn() const { return false; }
    // An auto-scrolling pane places the view itself; else the view keeps inside the pane's
    // margin, below its separator lines and top offset.
    virtual bool AutoScrolls() const { return false; }
    virtual int Margin() const { return 0; }
    virtual int SeparatorLines() const { return 0; }
    virtual int TopOffset() const { return 0; }
    virtual bool HasHorizontalBar() const { return false; }
    virtual bool IsHorizontalBarVisible() const { return false; }
    virtual int HorizontalBarHeight() const { return 0; }
    // The bar's range and thumb position, in table units.
    virtual void SetHorizontalBarRange(int /*range*/) {}
    virtual void SetHorizontalBarPosition(int /*position*/) {}
    // Shows or hides the bar and lays the pane out again (and redraws it when asked).
    virtual void SetHorizontalBarVisible(bool /*show*/, bool /*redraw*/) {}
    // Draws the whole pane.
    virtual void DrawPane() {}
    // The pane's scroll bars, whose codes reach the view with the bar as sender; null when the
    // pane has none.
    virtual ScrollBarWidget* HorizontalScrollBar() { return nullptr; }
    virtual ScrollBarWidget* VerticalScrollBar() { return nullptr; }
};

}  // namespace kel
