// The verse chooser panel: its controls, its grids' geometry, its title, the picks and commands.
#include "textview/verse_chooser_grid.h"

#include <algorithm>

#include "store/book_name_table.h"
#include "store/color_table.h"
#include "store/document_services.h"
#include "store/module_document.h"
#include "store/verse_ref.h"
#include "textview/cell_color_ranges.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/check_box_control.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/controls/text_stack_control.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// Sizes at 96 dpi; doubled above.
constexpr int kButtonHeight = 19;
// MakeControls multiplies these sizes by Scale(), except for kButtonSpacing and kVerticalMargin,
// which are passed on as they are.
constexpr int kCaptionWidth = 54;
constexpr int kTextSize = 16;
constexpr int kTitleHeight = 16;
constexpr int kGap = 4;
constexpr int kVerticalMargin = 2;
constexpr int kButtonSpacing = 3;
// The grid 1 share of a split book list, and the rest for grid 2.
constexpr int kGrid1Share = 60;
// Multiplied by Scale() and given to the container as its preferred height while both grids are
// shown.
constexpr int kSplitPreferredHeight = 150;

constexpr std::uint32_t kWhite = ColorTable::DeviceColor(255, 255, 255);
constexpr std::uint32_t kButtonGrey = ColorTable::DeviceColor(200, 200, 200);
constexpr std::uint32_t kTitleGreen = ColorTable::DeviceColor(102, 153, 102);

// A chapter's label in a title: Sirach's prologue, the additions' letters, else the number.
std::string ChapterLabel(std::uint16_t book, std::uint16_t chapter) {
    if (book == 71 && chapter == 101) {
        return "P";
    }
    if (chapter >= 101 && (book == 17 || book == 69 || book == 85)) {
        // Chapter 101 becomes character 65, "A", and 102 becomes "B".
        return std::string(1, static_cast<char>(chapter - 36));
    }
    return std::to_string(chapter);
}

// Both kinds of slash count, and the last one decides. A path without a slash comes back whole,
// and one that ends in a slash gives an empty name.
std::string FileNamePart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Notes the pick in chosen instead of moving anything. The leading true marks the entry as a
// verse, so the three numbers are book, chapter and verse.
void VerseChooserHost::GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    chosen.push_back({true, book, chapter, verse});
}

// The leading false marks a place in the text: the record and the offset take the first two number
// fields, and the third stays 0.
void VerseChooserHost::GoToRecordOffset(std::uint16_t record, std::uint16_t offset) {
    chosen.push_back({false, record, offset, 0});
}

void VerseChooserHost::OpenDocument(std::string_view name) { opened.emplace_back(name); }

// Makes no controls or lists; those come with the first Build. Methods that may run earlier, such
// as Arrange, OnCommand and OnHidden, therefore test container_ or primary_ for null.
VerseChooserGrid::VerseChooserGrid(ToolkitApp& app, VerseChooserHost& host,
                                   VerseChooserSettings& settings)
    : ScreenPanel(app), host_(host), settings_(settings) {}

// The members go children first (each widget leaves its parent as it goes), the item sources
// after the grids that read them.
VerseChooserGrid::~VerseChooserGrid() = default;

int VerseChooserGrid::Scale() const { return DpiScale(); }

bool VerseChooserGrid::IsBackShown() const {
    return back_ != nullptr && buttons_->HasChild(back_.get());
}

// The bar shows every button it holds that fits: Back is taken out while it has nothing to do.
void VerseChooserGrid::ShowBack(bool show) {
    // Leaving here when nothing changes keeps the button from being added twice or removed when it
    // is not in the bar.
    if (show == IsBackShown()) {
        return;
    }
    if (show) {
        buttons_->AddButton(back_.get());
    } else {
        buttons_->RemoveChild(back_.get());
    }
    buttons_->RequestLayout();
}

// ---- Building ----------------------------------------------------------------------------------

void VerseChooserGrid::MakeControls() {
    // Build can run many times, but the controls are made once. container_ serves as the sign that
    // they exist.
    if (container_ != nullptr) {
        return;
    }
    ToolkitApp& app = App();
    const int s = Scale();
    ColorTable& colors = app.Colors();
    SetLayoutDelegate(&dock_);
    SetBackColor(kWhite);

    titleBar_ = std::make_unique<TextStackControl>(this, app);
    titleBar_->SetDockSide(kDockTop);
    titleBar_->SetBackColor(kTitleGreen);
    titleBar_->SetLineHeight(kTitleHeight * s);
    AddChild(titleBar_.get());

    bottom_ = std::make_unique<Widget>(this, app);
    bottom_->SetDockSide(kDockBottom);
    bottom_->SetBackColor(kWhite);
    bottom_->SetLayoutDelegate(&bottomDock_);
    AddChild(bottom_.get());

    container_ = std::make_unique<Widget>(this, app);
    container_->SetDockSide(kDockFill);
    container_->SetBackColor(kWhite);
    container_->SetLayoutDelegate(&containerDock_);
    AddChild(container_.get());

    // Both grids paint and report picks through this panel; DrawCell and OnPick tell them apart by
    // comparing addresses with grid2_.
    for (auto* grid : {&grid1_, &grid2_}) {
        *grid = std::make_unique<ScrollView>(container_.get(), app);
        (*grid)->SetBackColor(colors.White());
        (*grid)->SetForeColor(colors.Black());
        (*grid)->SetCellPainter(this);
        (*grid)->SetPickHandler(this);
    }
    grid1_->SetDockSide(kDockFill);
    grid2_->SetDockSide(PercentLayout::kRestShare);
    // grid2_ is made here but not added: ShowSplit puts it into the container when the book list
    // is shown in two parts.
    container_->AddChild(grid1_.get());

    // The box is made but not yet shown. UpdateControls adds it to the bottom when the document
    // has both an entry list and a book outline.
    verseMode_ = std::make_unique<CheckBoxControl>(bottom_.get(), app);
    verseMode_->SetText("Verse Mode");
    verseMode_->SetTextSize(kTextSize * s);
    verseMode_->SetDockSide(kDockTop);
    verseMode_->SetPreferredHeight(kTextSize * s + kGap * s);
    verseMode_->AddListener(this);

    buttons_ = std::make_unique<ButtonBar>(bottom_.get(), app);
    buttons_->SetSpacing(kButtonSpacing);
    buttons_->SetUsePaneColors(false);
    buttons_->SetDockSide(kDockFill);
    buttons_->SetBackColor(kWhite);
    int place = 0;
    // Makes a button, listens to it and adds it to the bar. place++ numbers the buttons in the
    // order of the calls below: Cancel 0, Options 1, Back 2 and Go 3.
    const auto make = [&](std::string_view caption, std::string_view hint, std::uint16_t command) {
        auto button = std::make_unique<CaptionButton>(app, caption, hint, command,
                                                      kCaptionWidth * s, 0, place++);
        button->SetHeight(kButtonHeight * s);
        button->SetLatched(true);
        button->SetBorderWidth(1);
        button->SetBackColor(kButtonGrey);
        button->SetTextAlign(kAlignCentre);
        button->SetVerticalAlign(kAlignCentre);
        // At 96 dpi: the button doubles them above.
        button->SetScreenMetrics(CaptionButton::kDefaultFontSize, CaptionButton::kDefaultPadding,
                                 kVerticalMargin);
        button->AddListener(this);
        buttons_->AddButton(button.get());
        return button;
    };
    cancel_ = make("Cancel", "Cancel", kCancel);
    options_ = make("Options", "Verse Chooser Options", kOptions);
    back_ = make("Back", "Back", kBack);
    go_ = make("Go", "Go", kGo);
    // make has added Back like the others; it is taken out until a level below the books is shown.
    ShowBack(false);
    bottom_->AddChild(buttons_.get());
}

// Fills the panel for a document, at the first list or further in: level 2 with a book opens its
// chapters, level 3 with a book and chapter opens the verses. This applies to plain verse lists;
// outlines and entry lists start at the top. It can be called again, as the Verse Mode box does,
// and then reuses the controls and item sources.
void VerseChooserGrid::Build(ModuleDocument* document, std::int16_t level, std::int16_t book,
                             std::int16_t chapter, std::uint16_t /*verse*/) {
    document_ = document;
    // The chosen reference starts at 1:1:1, so a pick that stops early, in a document without
    // chapters or verses, still has a full reference.
    chosenBook_ = chosenChapter_ = chosenVerse_ = 1;
    if (primary_ == nullptr) {
        primary_ = std::make_unique<VerseChooserItems>(App());
        secondary_ = std::make_unique<VerseChooserItems>(App());
        secondary_->SetPrimary(primary_.get());
    }
    primary_->SetFullNames(settings_.fullBookNames);
    secondary_->SetFullNames(settings_.fullBookNames);
    std::array<std::uint16_t, 4> counts{};
    if (document_ != nullptr) {
        document_->GetTocCounts(counts);
    }
    hasEntryList_ = counts[0] > 0;
    hasBookOutline_ = counts[1] > 0;
    // With just one of the two tables the kind follows from it. With both, the kind set before
    // stays, which is how the Verse Mode box keeps its choice through its own call of Build.
    if (hasBookOutline_ != hasEntryList_) {
        const std::uint32_t kind =
            hasBookOutline_ ? VerseChooserItems::kOutlineBooks : VerseChooserItems::kOutlineEntries;
        primary_->SetOutlineKind(kind);
        secondary_->SetOutlineKind(kind);
    }
    MakeControls();
    primary_->SetDocument(document_, true);
    secondary_->SetDocument(document_, true);
    entryTitles_.clear();
    if (!primary_->OutlineMode() && !primary_->EntryListMode() && level == 2 && book > 0) {
        chosenBook_ = static_cast<std::uint16_t>(book);
        primary_->SelectBook(book);
    } else if (!primary_->OutlineMode() && !primary_->EntryListMode() && level == 3 && book > 0 &&
               chapter > 0) {
        chosenBook_ = static_cast<std::uint16_t>(book);
        chosenChapter_ = static_cast<std::uint16_t>(chapter);
        primary_->SelectBook(book);
        primary_->SelectChapter(static_cast<std::uint16_t>(chapter));
    } else {
        // The second list shows the second part of the books. Splitting makes sense when both
        // Testaments are there; with one of them missing, a single grid holds the whole list.
        secondary_->SetSecondPart(true);
        primary_->SetSplit(!primary_->HasNoOldTestament() && !primary_->HasNoNewTestament());
        secondary_->SetSplit(primary_->IsSplit());
    }
    grid1_->SetItemSource(primary_.get());
    grid2_->SetItemSource(secondary_.get());
    UpdateControls();
    // This comes last because it ends in UpdateTitle, which measures the cells from the item
    // sources and arranges the panel. It also works out the split again from the level and the
    // sort setting.
    ApplySort(settings_.sortBookNames);
}

void VerseChooserGrid::UpdateControls() {
    // The box is a choice between two lists, so it is shown when both exist. The HasChild tests
    // keep repeated calls from adding or removing it twice.
    const bool both = hasEntryList_ && hasBookOutline_;
    if (both) {
        if (!bottom_->HasChild(verseMode_.get())) {
            bottom_->AddChild(verseMode_.get());
        }
        verseMode_->SetChecked(primary_->OutlineMode());
    } else if (bottom_->HasChild(verseMode_.get())) {
        bottom_->RemoveChild(verseMode_.get());
    }
    const int s = Scale();
    // At scale 1 the bottom is 19 + 4 = 23 high, and with the Verse Mode row 16 + 4 more, which
    // makes 43.
    bottom_->SetPreferredHeight(kButtonHeight * s + kGap * s +
                                (both ? kTextSize * s + kGap * s : 0));
    bottom_->SetLayoutNeeded(true);
    SetLayoutNeeded(true);
}

// Returns the widest text and leaves the tallest height in measuredHeight_, which the caller must
// read before another measurement replaces it. Without a device both are 0.
int VerseChooserGrid::MeasureItems(VerseChooserItems& items, int fontHeight, bool all) {
    GraphicsDevice* device = App().CurrentDevice();
    int widest = 0;
    int h = 0;
    const auto measure = [&](std::string_view text) {
        int height = 0;
        int width = 0;
        if (device != nullptr) {
            device->MeasureText(text, height, width, kDeviceTextPlain, fontHeight, false, false);
        }
        widest = std::max(widest, width);
        h = std::max(h, height);
    };
    // "100" sets the least width and is enough for lists of numbers up to three digits, so the
    // caller can pass all as false and spare measuring the items one by one.
    measure("100");
    if (all) {
        const int count = items.GetCount();
        for (int i = 0; i < count; ++i) {
            measure(items.GetItemText(0, 0, i));
        }
    }
    measuredHeight_ = h;
    return widest;
}

// Derives the cell sizes from the font settings and the measured texts, so it has to run again
// whenever the level, the names or the fonts change. UpdateTitle calls it for that reason.
void VerseChooserGrid::LayoutGrids() {
    const int s = Scale();
    const int level = primary_->Level();
    if (level == VerseChooserItems::kBooks) {
        const int font = settings_.books.fontHeight * s;
        // Both lists are measured and the wider one counts, so the two grids get the same cell
        // size and look like one list when split.
        const int w =
            std::max(MeasureItems(*primary_, font, true), MeasureItems(*secondary_, font, true));
        const int h = measuredHeight_;
        for (ScrollView* grid : {grid1_.get(), grid2_.get()}) {
            const bool autoLayout = settings_.books.autoLayout != 0;
            // With autoLayout the number of columns follows from the width. Without it the number
            // comes from the settings, and the cells are stretched to fill the columns.
            grid->SetFitColumnsToWidth(autoLayout);
            grid->SetStretchCellsToColumns(!autoLayout);
            if (!autoLayout) {
                grid->SetColumnCount(settings_.books.columns);
            }
            grid->SetCellWidth(w + 2);
            grid->SetCellHeight(h + 5);
            grid->SetStretchCellsToRows(true);
            grid->SetMaxCellHeight(h + 5);
            grid->SetMinCellHeight(h);
            grid->SetMaxCellWidth(Width());
            grid->SetMinCellWidth(w + 2);
            grid->SetCellSpacing(settings_.books.borderWidth);
            grid->SetHorizontalBarFullWidth(true);
        }
        return;
    }
    const bool entries = level == VerseChooserItems::kEntries;
    const int font = (entries ? settings_.books.fontHeight : settings_.chapters.fontHeight) * s;
    // Outline and entry lists have texts of any length, so their items are measured; plain chapter
    // and verse lists make do with the width of "100".
    const int w = MeasureItems(*primary_, font, primary_->OutlineMode() || entries);
    const int h = measuredHeight_;
    ScrollView& grid = *grid1_;
    if (entries) {
        // Entry titles are shown as a list: one stretched column, whatever the autoLayout setting
        // says.
        grid.SetFitColumnsToWidth(false);
        grid.SetColumnCount(1);
        grid.SetStretchCellsToColumns(true);
        grid.SetMaxCellWidth(1000);
        grid.SetCellSpacing(settings_.books.borderWidth);
        grid.SetHorizontalBarFullWidth(false);
    } else {
        const bool autoLayout = settings_.chapters.autoLayout != 0;
        grid.SetFitColumnsToWidth(autoLayout);
        grid.SetStretchCellsToColumns(!autoLayout);
        if (!autoLayout) {
            grid.SetColumnCount(settings_.chapters.columns);
        }
        grid.SetMaxCellWidth(Width());
        grid.SetCellSpacing(settings_.chapters.borderWidth);
        grid.SetHorizontalBarFullWidth(true);
    }
    grid.SetCellWidth(w + 2);
    // These cells are 2 higher than those of the books: a text height of 14 gives 21 here and 19
    // there.
    grid.SetCellHeight(h + 5 + 2);
    grid.SetStretchCellsToRows(true);
    grid.SetMaxCellHeight(h + 5 + 2);
    grid.SetMinCellHeight(h);
    grid.SetMinCellWidth(w + 2);
}

void VerseChooserGrid::ShowSplit(bool split) {
    // splitShown_ says whether grid2_ is in the container. Without this test a repeated call would
    // add or remove it twice.
    if (split == splitShown_) {
        return;
    }
    splitShown_ = split;
    if (split) {
        container_->SetLayoutDelegate(&percent_);
        grid1_->SetDockSide(kGrid1Share);
        container_->SetPreferredHeight(kSplitPreferredHeight * Scale());
        container_->AddChild(grid2_.get());
        // Both parts start at their top row, since a scroll position from the single list would
        // not suit the shorter ones.
        grid1_->SetFirstRow(0, false);
        grid2_->SetFirstRow(0, false);
    } else {
        // grid2_ keeps owning the widget, so it can be added again later. The layout and the dock
        // side of grid1_ go back to what MakeControls set.
        container_->RemoveChild(grid2_.get());
        container_->SetLayoutDelegate(&containerDock_);
        grid1_->SetDockSide(kDockFill);
    }
    container_->SetLayoutNeeded(true);
}

void VerseChooserGrid::LinkNeighbours() {
    struct Links {
        Widget* widget;
        Widget* up;
        Widget* down;
        Widget* left;
        Widget* right;
    };
    Widget* g1 = grid1_.get();
    Widget* g2 = grid2_.get();
    // A row names a widget and then its neighbours above, below, left and right. Going right from
    // Cancel leads through Back to Options, which is given none on its right; left from Cancel
    // leads to Go.
    const Links links[] = {
        {cancel_.get(), g2, g1, go_.get(), back_.get()},
        {back_.get(), g2, g1, cancel_.get(), options_.get()},
        {options_.get(), g2, g1, back_.get(), nullptr},
        {go_.get(), g2, g1, g2, cancel_.get()},
        {g2, g1, go_.get(), g1, go_.get()},
        {g1, go_.get(), g2, nullptr, g2},
    };
    for (const Links& link : links) {
        link.widget->SetNavUp(link.up);
        link.widget->SetNavDown(link.down);
        link.widget->SetNavLeft(link.left);
        link.widget->SetNavRight(link.right);
    }
}

// Brings the whole panel in line with the level of primary_, not just the title: the split, the
// Back button, the cell sizes, the selections, the title lines and the arrangement. It is to be
// called after a change of level, names or order.
void VerseChooserGrid::UpdateTitle() {
    LinkNeighbours();
    const int level = primary_->Level();
    const bool split =
        level == VerseChooserItems::kBooks && primary_->IsSplit() && !primary_->IsSorted();
    // The split is settled before the grids are laid out and arranged, as it decides whether
    // grid2_ takes part.
    ShowSplit(split);
    ShowBack(level != VerseChooserItems::kBooks);
    LayoutGrids();
    // The cells now stand for other items, so an old selection would point at the wrong one.
    grid1_->ResetSelection(true);
    grid2_->ResetSelection(true);

    // Without a document there is no name table, and the book's name in the title stays empty.
    BookNameTable* names =
        document_ != nullptr ? &document_->Services().verseOwner.BookNames() : nullptr;
    const std::string bookName = names != nullptr ? names->ShortName(chosenBook_) : std::string();
    switch (level) {
        case VerseChooserItems::kBooks:
            title_ = "Select a Book";
            break;
        case VerseChooserItems::kChapters:
            // Book 0 stands for an outline entry without a book, which has no name to show.
            title_ = chosenBook_ == 0 ? "Select an Entry" : "Select a Chapter - " + bookName;
            break;
        case VerseChooserItems::kVerses:
            title_ = chosenBook_ == 0 || chosenChapter_ == 0
                         ? "Select an Entry"
                         : "Select a Verse - " + bookName + " " +
                               ChapterLabel(chosenBook_, chosenChapter_);
            break;
        default:
            // The innermost opened entry gives the title. At the top of the list nothing is open
            // and it is empty.
            title_ = entryTitles_.empty() ? std::string() : entryTitles_.back();
            break;
    }
    titleBar_->Clear();
    titleBar_->PushLine(document_ != nullptr ? FileNamePart(document_->FileName()) : std::string());
    if (level == VerseChooserItems::kEntries && !entryTitles_.empty()) {
        // For entries the title bar shows the whole path from the outermost title to the current
        // one, a line for each.
        for (const std::string& line : entryTitles_) {
            titleBar_->PushLine(line);
        }
    } else if (!title_.empty()) {
        titleBar_->PushLine(title_);
    }
    // The bar's height depends on its number of lines, so it is set after the last line and before
    // the panel is arranged.
    titleBar_->SetPreferredHeight(titleBar_->GetPreferredHeight());
    // Before the panel has its box there is nothing to arrange; OnShown does it then.
    if (HasValidBounds()) {
        Arrange();
    }
}

// A sorted list mixes the books of both Testaments and so needs a single grid; an unsorted one is
// split if both are there. Only primary_ is sorted, because grid2_ is not shown while the sort is
// on. The closing UpdateTitle makes the change visible in the layout.
void VerseChooserGrid::ApplySort(bool sort) {
    const bool split = !sort && !primary_->HasNoOldTestament() && !primary_->HasNoNewTestament() &&
                       primary_->Level() == VerseChooserItems::kBooks;
    primary_->SetSplit(split);
    secondary_->SetSplit(split);
    primary_->Sort(sort);
    UpdateTitle();
}

int VerseChooserGrid::Arrange() {
    // Not built yet, or not given its box yet: the grids' split needs their sizes.
    if (container_ == nullptr || !HasValidBounds()) {
        return 0;
    }
    // The order goes from outside in: the panel gives the container and the bottom their boxes,
    // these place their children, and the grids are arranged in the boxes they then have.
    Layout();
    container_->Layout();
    bottom_->Layout();
    ArrangeGrids();
    return 0;
}

// Tries the split first and takes it back if the parts do not fit. A later call tries again, so a
// list that went to one grid in a small window is split once more in a larger one. primary_ exists
// here, since Build makes it before the container.
void VerseChooserGrid::ArrangeGrids() {
    // Both item sources must agree on the split, or books would be missing or shown twice. The
    // grids' boxes change with it, so the container is laid out again before they are arranged.
    const auto split = [this](bool on) {
        primary_->SetSplit(on);
        secondary_->SetSplit(on);
        primary_->NotifyItemsChanged();
        secondary_->NotifyItemsChanged();
        ShowSplit(on);
        container_->Layout();
    };
    // A book list of both Testaments is split again when there is room (after a resize).
    if (!splitShown_ && primary_->Level() == VerseChooserItems::kBooks && !primary_->IsSorted() &&
        !primary_->HasNoOldTestament() && !primary_->HasNoNewTestament()) {
        split(true);
    }
    // Arranging comes before the question about scroll bars below, whose answer depends on it.
    grid1_->Arrange();
    if (splitShown_) {
        grid2_->Arrange();
        // Both parts must fit without scrolling, else one grid holds them all.
        if (grid1_->IsVerticalBarVisible() || grid2_->IsVerticalBarVisible()) {
            split(false);
            grid1_->Arrange();
        }
    }
}

// ---- Painting cells ----------------------------------------------------------------------------

void VerseChooserGrid::DrawCell(ScrollView& view, std::string_view text, GraphicsDevice& device,
                                int index, int /*column*/, int /*row*/, bool pressed,
                                bool /*selected*/, int x, int y, int width, int height) {
    // An index counts within its own grid, so it has to be looked up in the list that this grid
    // shows.
    VerseChooserItems& items = &view == grid2_.get() ? *secondary_ : *primary_;
    const int s = Scale();
    const int level = items.Level();
    // number picks the colours. In plain chapter and verse lists, and for entries, it is the
    // index; books use their book number, so a book keeps its colour when the list is sorted.
    std::uint16_t number = static_cast<std::uint16_t>(index);
    std::uint16_t group = CellColorRanges::kChaptersAndVerses;
    int font = settings_.chapters.fontHeight * s;
    const TocEntry* entry =
        items.OutlineMode() || items.EntryListMode() ? items.EntryAt(index) : nullptr;
    if (level == VerseChooserItems::kBooks) {
        group = CellColorRanges::kBooks;
        number = items.BookNumberAt(index);
        font = settings_.books.fontHeight * s;
    } else if (level == VerseChooserItems::kEntries) {
        group = CellColorRanges::kEntries;
        font = settings_.books.fontHeight * s;
    } else if (entry != nullptr) {
        const std::uint16_t n =
            level == VerseChooserItems::kChapters ? entry->chapter : entry->verse;
        // An outline may leave numbers out, so the entry's own number counts, less one: chapter 5
        // gives 4, as its index in a plain list would. 0 stays 0.
        number = static_cast<std::uint16_t>(n > 0 ? n - 1 : 0);
    }
    const CellColorRanges& ranges = settings_.ranges;
    device.SetForeColor(ranges.CellColor(number, group, pressed));
    // The far corner is given less one, so neighbouring cells do not overlap: x 10 with width 20
    // fills 10 to 29.
    device.FillRect(x, y, x + width - 1, y + height - 1);
    std::string shown(text);
    int h = 0;
    int w = 0;
    device.MeasureText(shown, h, w, kDeviceTextPlain, font, false, false);
    const bool children =
        level == VerseChooserItems::kEntries && entry != nullptr && entry->childCount > 0;
    // An entry with children leaves room on its left for the triangle drawn below: at scale 1 that
    // spans x + 4 to x + 9, and the text starts at x + 14.
    const int indent =
        level == VerseChooserItems::kEntries ? (children ? (s == 1 ? 14 : 48) : 2 * s) : 0;
    const int room = width - indent;
    // A text too wide for the cell loses characters from its end until it fits. The test for empty
    // ends the loop in a cell that has no room at all.
    while (w > room && !shown.empty()) {
        shown.pop_back();
        device.MeasureText(shown, h, w, kDeviceTextPlain, font, false, false);
    }
    // Entries start at the left so that their titles line up; numbers and book names are centred.
    const int left = level == VerseChooserItems::kEntries ? x + indent : x + (width - w) / 2;
    // A text taller than the cell starts at the cell's top instead of above it.
    const int top = y + std::max(0, (height - h) / 2);
    device.SetTextColor(ranges.TextColor(number, group, pressed));
    device.DrawText(left, top, shown, kDeviceTextPlain, font, true, false, false);
    if (children) {
        // A small triangle of six lines pointing right: the entry opens a level.
        device.SetForeColor(ranges.TextColor(number, group, pressed));
        const int mx = x + 4 * s;
        const int my = y + height / 2;
        for (int i = 0; i < 6; ++i) {
            // The first line runs from 5 above the middle to 5 below, and the last is the single
            // point at the tip.
            device.DrawLine(mx + i, my - (5 - i), mx + i, my + (5 - i));
        }
    }
}

// ---- Picks and commands ------------------------------------------------------------------------

void VerseChooserGrid::OnPick(ScrollView& view, std::string_view /*text*/, int /*column*/,
                              int /*row*/, int index) {
    VerseChooserItems& items = &view == grid2_.get() ? *secondary_ : *primary_;
    // Plain lists are handled in the switch by numbers; outlines and entry lists go on below it
    // with the entries of the table of contents.
    if (!primary_->OutlineMode() && primary_->Level() != VerseChooserItems::kEntries) {
        switch (primary_->Level()) {
            case VerseChooserItems::kBooks: {
                // The number comes from the list that was clicked, but the book is selected in
                // primary_, because grid1_ shows the chapters and verses that follow.
                const std::uint16_t book = items.ItemNumber(index);
                if (!primary_->SelectBook(book)) {
                    return;
                }
                chosenBook_ = book;
                chosenChapter_ = chosenVerse_ = 1;
                // Without chapters the book is the whole answer, and the pick goes to chapter 1,
                // verse 1.
                if (document_ == nullptr || !document_->HasChapters()) {
                    Choose();
                    return;
                }
                break;
            }
            case VerseChooserItems::kChapters: {
                // Chapters are not numbered from 1 in some books, as ChapterLabel shows, so the
                // cell's place is turned into a chapter number on a copy of the reference. If that
                // gives 0, the place itself is used: index 2 means chapter 3.
                VerseRef ref = primary_->Reference();
                ref.ChaptersInBook(ref.Book());
                const std::uint16_t chapter =
                    ref.ChapterNumberAt(static_cast<std::uint16_t>(index + 1));
                primary_->SelectChapter(chapter != 0 ? chapter
                                                     : static_cast<std::uint16_t>(index + 1));
                // Read back from primary_, so the panel goes on with the chapter the list really
                // holds.
                chosenChapter_ = primary_->Reference().Chapter();
                chosenVerse_ = 1;
                if (document_ == nullptr || !document_->HasVerses()) {
                    Choose();
                    return;
                }
                break;
            }
            default:
                // The cells count from 0 and verses from 1, so index 5 is verse 6. This is the
                // last level, and the pick is complete.
                chosenVerse_ = static_cast<std::uint16_t>(index + 1);
                Choose();
                return;
        }
        grid1_->ResetSelection(true);
        grid2_->ResetSelection(true);
        // Reached when another level follows. UpdateTitle lays the grids out for it, and DrawNow
        // shows the result.
        UpdateControls();
        UpdateTitle();
        DrawNow();
        return;
    }
    // Outline and entry lists.
    if (!items.PushEntryAt(index)) {
        return;
    }
    // Deeper levels, Back and Go work on the entry stack of primary_, so an entry opened in the
    // second list is pushed there too.
    if (&items == secondary_.get()) {
        primary_->PushEntry(*items.CurrentEntry(), true);
    }
    // A copy, which stays valid when the stacks change below.
    const TocEntry entry = *items.CurrentEntry();
    // An entry without children is a destination. One with children opens the next level further
    // down.
    if (entry.childCount == 0) {
        if (&items == secondary_.get()) {
            secondary_->PopEntry();
        }
        // An outline entry with a full reference is opened as a verse, the way the plain lists do
        // it. Any other goes to its record and offset in the text.
        if (primary_->OutlineMode() && entry.book != CellColorRanges::kNoBook &&
            entry.chapter > 0 && entry.verse > 0) {
            chosenBook_ = entry.book;
            chosenChapter_ = entry.chapter;
            chosenVerse_ = entry.verse;
            Choose();
            return;
        }
        Close();
        host_.GoToRecordOffset(entry.record, entry.offset);
        return;
    }
    // The level decides how the opened entry is noted: a book or chapter becomes part of the
    // chosen reference, with the parts after it set back to 1, and an entry adds its title to the
    // path in the title bar.
    const int level = primary_->Level();
    if (level == VerseChooserItems::kBooks) {
        primary_->SelectBook(entry.book);
        chosenBook_ = entry.book;
        chosenChapter_ = chosenVerse_ = 1;
    } else if (level == VerseChooserItems::kChapters) {
        primary_->SelectChapter(entry.chapter);
        chosenChapter_ = entry.chapter;
        chosenVerse_ = 1;
    } else if (level == VerseChooserItems::kEntries) {
        entryTitles_.push_back(entry.title);
    }
    grid1_->ResetSelection(true);
    UpdateControls();
    UpdateTitle();
    DrawNow();
}

// The document gets the first chance to go to the reference. The host is asked when there is no
// document or GoToReference answers 0. The panel closes before either of them is called.
void VerseChooserGrid::Choose() {
    Close();
    if (document_ != nullptr &&
        document_->GoToReference(chosenBook_, chosenChapter_, chosenVerse_) != 0) {
        return;
    }
    host_.GoToVerse(chosenBook_, chosenChapter_, chosenVerse_);
}

// Starts the lists afresh: setting the document again takes both back to their top level, and the
// second part is set after it, in the same order as in Build. Titles and the chosen reference go
// too, so nothing of the abandoned pick is left.
void VerseChooserGrid::BackToBooks(bool sort) {
    primary_->SetDocument(document_, true);
    secondary_->SetDocument(document_, true);
    secondary_->SetSecondPart(true);
    entryTitles_.clear();
    chosenBook_ = chosenChapter_ = chosenVerse_ = 1;
    ApplySort(sort);
    UpdateControls();
}

std::int32_t VerseChooserGrid::OnNotify(std::uint16_t code, void* /*data*/) {
    // Buttons report their own command as the code, so the commands must stay in one unbroken
    // range from kCancel to kSortNames. The check box has a code of its own, which stands for
    // kVerseMode.
    if (code >= kCancel && code <= kSortNames) {
        OnCommand(code);
    } else if (code == kCheckBoxToggled) {
        OnCommand(kVerseMode);
    }
    return 1;
}

void VerseChooserGrid::OnCommand(std::uint16_t command) {
    // The lists are made by Build; before that there is nothing a command could act on.
    if (primary_ == nullptr) {
        return;
    }
    const bool verseLists = !primary_->OutlineMode() && !primary_->EntryListMode();
    const int level = primary_->Level();
    switch (command) {
        case kCancel:
            Close();
            break;
        case kOptions:
            // When the host answers true, this panel closes. Otherwise it stays open and takes
            // over the names and the order from the settings.
            if (host_.RequestVerseChooser()) {
                Close();
                break;
            }
            primary_->SetFullNames(settings_.fullBookNames);
            secondary_->SetFullNames(settings_.fullBookNames);
            ApplySort(settings_.sortBookNames);
            DrawNow();
            break;
        case kBack:
            // In an outline or entry list with nothing opened there is no level to go back to, so
            // Back closes the panel.
            if (verseLists || primary_->CurrentEntry() != nullptr) {
                if (level == VerseChooserItems::kBooks) {
                    Close();
                } else if (level == VerseChooserItems::kChapters) {
                    BackToBooks(settings_.sortBookNames);
                } else if (level == VerseChooserItems::kVerses) {
                    // From the verses Back goes up a single level. In an outline the entry that
                    // OnPick pushed has to be popped as well, or the stack would be one ahead of
                    // the level.
                    primary_->SelectBook(-1);
                    if (!verseLists) {
                        primary_->PopEntry();
                    }
                    UpdateControls();
                    UpdateTitle();
                } else {
                    // Titles and entries were pushed together and are popped together, so the
                    // title bar keeps showing the path of the open entry.
                    if (!entryTitles_.empty()) {
                        entryTitles_.pop_back();
                    }
                    primary_->PopEntry();
                    UpdateControls();
                    UpdateTitle();
                }
            } else {
                Close();
            }
            DrawNow();
            break;
        case kGo:
            if (verseLists) {
                // No book has been picked yet, so Go closes the panel without going anywhere.
                if (level == VerseChooserItems::kBooks) {
                    Close();
                    break;
                }
                // Go takes what has been picked so far and fills the rest with 1: in the chapter
                // list it goes to 1:1 of the book, in the verse list to verse 1 of the chapter.
                chosenVerse_ = 1;
                if (level == VerseChooserItems::kChapters) {
                    chosenChapter_ = 1;
                }
                Choose();
            } else {
                const TocEntry* entry = primary_->CurrentEntry();
                Close();
                // Go opens the place of the entry whose list is shown; at the top, where none is
                // open, that is record 0, offset 0.
                host_.GoToRecordOffset(entry != nullptr ? entry->record : 0,
                                       entry != nullptr ? entry->offset : 0);
            }
            break;
        case kExpand: {
            const auto [record, offset] = host_.CurrentRecordPosition();
            // Opens the lists down to the place the host is at. The titles are then rebuilt from
            // the entry stack, since the entries were not opened through OnPick.
            const int found = primary_->ExpandToLocation(record, offset);
            entryTitles_.clear();
            for (const TocEntry& entry : primary_->EntryStack()) {
                entryTitles_.push_back(entry.title);
            }
            UpdateTitle();
            // The selection comes after UpdateTitle, which would clear it. A negative result means
            // there is no item to select.
            if (found >= 0) {
                grid1_->SetSelected(found);
                grid1_->ScrollToItem(found);
            }
            DrawNow();
            break;
        }
        case kFullNames:
            // Names are listed at the book level alone, so elsewhere the command changes nothing.
            // UpdateTitle measures the cells again, as full and short names differ in width.
            if (level == VerseChooserItems::kBooks) {
                settings_.fullBookNames = !settings_.fullBookNames;
                primary_->SetFullNames(settings_.fullBookNames);
                secondary_->SetFullNames(settings_.fullBookNames);
                UpdateControls();
                UpdateTitle();
            }
            break;
        case kSortNames:
            if (level == VerseChooserItems::kBooks) {
                // The new order is written to the settings, so BackToBooks and the next Build use
                // it too.
                settings_.sortBookNames = !settings_.sortBookNames;
                ApplySort(settings_.sortBookNames);
                UpdateControls();
                DrawNow();
            }
            break;
        case kVerseMode: {
            // The kind is set before Build, which leaves it alone when both lists exist. The zeros
            // make Build start at the top of the newly chosen list.
            const std::uint32_t kind = verseMode_->IsChecked() ? VerseChooserItems::kOutlineBooks
                                                               : VerseChooserItems::kOutlineEntries;
            primary_->SetOutlineKind(kind);
            secondary_->SetOutlineKind(kind);
            Build(document_, 0, 0, 0, 0);
            host_.RedrawPanes();
            break;
        }
        default:
            break;
    }
}

// ---- The panel ---------------------------------------------------------------------------------

bool VerseChooserGrid::OnHidden() {
    ScreenPanel::OnHidden();
    // A press still under way is dropped, so it cannot end as a pick when the panel is shown
    // again.
    CancelPress();
    // The two item sources are made together in Build, so one test covers both.
    if (primary_ != nullptr) {
        primary_->ClosePartFile();
        secondary_->ClosePartFile();
    }
    return true;
}

bool VerseChooserGrid::OnShown() {
    ScreenPanel::OnShown();
    // UpdateTitle skips arranging while the panel has no box, so a panel built before it was shown
    // is arranged here.
    Arrange();
    return true;
}

bool VerseChooserGrid::OnKey(const KeyRecord& key) {
    // Back acts when the key is released, so pressing and letting go moves one level and not two.
    // The base class gets the key as well, and the answer is true for any key.
    if (key.up && key.code == kBackKey) {
        OnCommand(kBack);
    }
    ScreenPanel::OnKey(key);
    return true;
}

}  // namespace kel
