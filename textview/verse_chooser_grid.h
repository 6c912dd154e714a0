// VerseChooserGrid: the full-screen panel in which the user picks a place in the open module by
// tapping cells: a book, then a chapter, then a verse; or, for a module with a table of contents,
// its entries level by level. Two grids (the second holds the New Testament's books while the book
// list is split by Testament), a title bar over them and a row of Cancel, Options, Back and Go
// below them, with the "Verse Mode" check box above the row when the module offers both its book
// outline and its entry list. Cells are coloured by the settings' colour ranges.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textview/verse_chooser_items.h"
#include "toolkit/controls/scroll_view.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/percent_layout.h"
#include "toolkit/screen/screen_panel.h"

namespace kel {

class ButtonBar;
class CaptionButton;
class CheckBoxControl;
class ModuleDocument;
class TextStackControl;
class VerseChooserSettings;

// What the chooser asks of the reader engine once a place is chosen. The defaults record.
class VerseChooserHost {
public:
    virtual ~VerseChooserHost() = default;

    // The current pane goes to the verse (the engine's pending verse).
    virtual void GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // The current pane goes to a record position; a part file is opened there first.
    virtual void GoToRecordOffset(std::uint16_t record, std::uint16_t offset);
    virtual void OpenDocument(std::string_view name);
    // The verse chooser options; true when the user chose the dialog chooser instead.
    virtual bool RequestVerseChooser() { return false; }
    virtual void RedrawPanes() {}
    // The current pane's record position, for "Expand to current location".
    virtual std::pair<std::uint16_t, std::uint16_t> CurrentRecordPosition() { return {0, 0}; }

    struct Chosen {
        bool verse = true;  // else a record position
        std::uint16_t a = 0, b = 0, c = 0;
    };
    std::vector<Chosen> chosen;
    std::vector<std::string> opened;
};

class VerseChooserGrid final : public ScreenPanel, public CellPainter, public PickHandler {
public:
    // Commands.
    static constexpr std::uint16_t kCancel = 321;
    static constexpr std::uint16_t kOptions = 322;
    static constexpr std::uint16_t kBack = 323;
    static constexpr std::uint16_t kGo = 324;
    static constexpr std::uint16_t kExpand = 325;
    static constexpr std::uint16_t kFullNames = 326;
    static constexpr std::uint16_t kSortNames = 327;
    static constexpr std::uint16_t kVerseMode = 1342;
    // The key that goes back a level.
    static constexpr std::uint16_t kBackKey = 4103;

    VerseChooserGrid(ToolkitApp& app, VerseChooserHost& host, VerseChooserSettings& settings);
    ~VerseChooserGrid() override;

    // For the document at a level (2: the chapters of the book, 3: the verses of its chapter,
    // else the books).
    void Build(ModuleDocument* document, std::int16_t level, std::int16_t book,
               std::int16_t chapter, std::uint16_t verse);
    void UpdateControls();
    void LayoutGrids();
    void UpdateTitle();
    void ApplySort(bool sort);
    void Choose();
    // The grids' split by Testament follows the list and the scroll bars.
    void ArrangeGrids();

    // The buttons' and the check box's commands.
    std::int32_t OnNotify(std::uint16_t code, void* data) override;
    void OnCommand(std::uint16_t command);

    // ScreenPanel.
    bool OnPenDown(int, int) override { return true; }
    bool OnPenMove(int, int) override { return true; }
    bool HitTest(int, int) override { return false; }
    bool OnHidden() override;
    bool OnShown() override;
    bool OnKey(const KeyRecord& key) override;
    Widget* FirstFocusable(int, Widget*) override { return grid1_.get(); }
    int Arrange() override;

    // CellPainter and PickHandler of the grids.
    void DrawCell(ScrollView& view, std::string_view text, GraphicsDevice& device, int index,
                  int column, int row, bool pressed, bool selected, int x, int y, int width,
                  int height) override;
    void OnPick(ScrollView& view, std::string_view text, int column, int row, int index) override;

    const std::string& Title() const { return title_; }
    VerseChooserItems& Primary() { return *primary_; }
    VerseChooserItems& Secondary() { return *secondary_; }
    ScrollView& Grid1() { return *grid1_; }
    ScrollView& Grid2() { return *grid2_; }
    bool IsSplitShown() const { return splitShown_; }
    bool IsBackShown() const;

private:
    void MakeControls();
    void ShowSplit(bool split);
    void ShowBack(bool show);
    // The direction keys' neighbours of the buttons and grids.
    void LinkNeighbours();
    void BackToBooks(bool sort);
    int Scale() const;
    int MeasureItems(VerseChooserItems& items, int fontHeight, bool all);

    VerseChooserHost& host_;
    VerseChooserSettings& settings_;
    ModuleDocument* document_ = nullptr;
    bool hasEntryList_ = false;
    bool hasBookOutline_ = false;
    std::unique_ptr<VerseChooserItems> primary_;
    std::unique_ptr<VerseChooserItems> secondary_;
    DockLayout dock_;
    PercentLayout percent_;
    DockLayout containerDock_;
    DockLayout bottomDock_;
    std::unique_ptr<TextStackControl> titleBar_;
    std::unique_ptr<Widget> container_;
    std::unique_ptr<ScrollView> grid1_;
    std::unique_ptr<ScrollView> grid2_;
    std::unique_ptr<Widget> bottom_;
    std::unique_ptr<ButtonBar> buttons_;
    std::unique_ptr<CaptionButton> cancel_;
    std::unique_ptr<CaptionButton> options_;
    std::unique_ptr<CaptionButton> back_;
    std::unique_ptr<CaptionButton> go_;
    std::unique_ptr<CheckBoxControl> verseMode_;
    bool splitShown_ = false;
    int measuredHeight_ = 0;
    std::string title_;
    std::vector<std::string> entryTitles_;
    std::uint16_t chosenBook_ = 1;
    std::uint16_t chosenChapter_ = 1;
    std::uint16_t chosenVerse_ = 1;
};

}  // namespace kel
