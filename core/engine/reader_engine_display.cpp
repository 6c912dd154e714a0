// The panes' colours and fonts (the named styles of their text views), the red-letter colour,
// the display of Strong's numbers, and laying the panes' text out again after such a change.
#include <algorithm>

#include "core/engine/pane_display_values.h"
#include "core/engine/reader_engine.h"
#include "core/engine/red_letter_colors.h"
#include "platform/system_info.h"
#include "store/module_document.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/host/host_services.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/panel_stack.h"

namespace kel {
namespace {

// The colour table has one row per pane slot, with the text colour and the background colour in
// these two columns.
constexpr int kTextColumn = 0;
constexpr int kBackColumn = 1;
// The Chinese face of the "fcn" style; the font table draws it with its CJK family.
constexpr std::string_view kChineseFace = "mingliu";
// Link kinds whose underline follows ShowStrongs.
constexpr std::int32_t kNoteLink = 0;
constexpr std::int32_t kStrongsWordLink = 2;
constexpr std::int32_t kStrongsNumberLink = 3;
// ApplyStrongsDisplay switches the underline of these kinds off in each pane that has a view,
// whatever the showStrongs option says.
constexpr std::int32_t kNoteLinkKinds[] = {kNoteLink, 8, 9, 10};
constexpr std::int32_t kKeyWordLink = 21;

// Sizes are given for a 96-dpi screen; a denser one doubles them, as it doubles every metric.
std::uint32_t SizeForScreen(std::uint32_t size) {
    // The step is all or nothing: at 96 dpi a size of 12 stays 12, and at anything above, 120 as
    // well as 192, it becomes 24.
    return platform::GetScreenDpi() > 96 ? size * 2 : size;
}

// A sheet without the named style is left as it is. The style's flags are not touched here, so
// bold or italic has to be set separately with SetFlags.
void SetFont(StyleSheet& sheet, std::string_view name, std::string_view face, std::uint32_t size,
             std::uint32_t text, std::uint32_t back) {
    if (TextStyle* style = sheet.FindStyle(name)) {
        style->SetFaceName(face);
        style->SetSize(SizeForScreen(size));
        style->SetForeground(text);
        style->SetBackground(back);
    }
}

// Unlike SetFont this sets the flags but no colours, so the styles given to it keep the colours
// they already have.
void SetSlotFont(StyleSheet& sheet, std::string_view name, const PaneFont& font) {
    if (TextStyle* style = sheet.FindStyle(name)) {
        style->SetFaceName(font.face);
        style->SetSize(SizeForScreen(font.size));
        style->SetFlags(font.style);
    }
}

void SetFlags(StyleSheet& sheet, std::string_view name, std::uint32_t flags) {
    if (TextStyle* style = sheet.FindStyle(name)) {
        style->SetFlags(flags);
    }
}

void DrawNow(DocumentPaneView& pane) {
    pane.AsWidget().MarkDirty(true);
    pane.AsWidget().RedrawNow(true);
}

}  // namespace

// Parses each slot's display string, stores its colours in the table, then passes the display
// colours on to the view. The table row has to be written before ApplyPaneFont runs, because that
// method reads its colours from the table and not from the display string.
void ReaderEngine::ApplyPaneColors(int pane) {
    if (!colors_) {
        return;
    }
    int first = 0;
    // With no visible windows last is -1 and the loop does nothing. A pane asked for by number is
    // handled even if it lies beyond the visible ones.
    int last = options_.currentVisibleWindows - 1;
    if (pane != kAllVisiblePanes) {
        const std::optional<int> slot = ResolvePane(pane);
        if (!slot) {
            return;
        }
        first = last = *slot;
    }
    // Makes room for all slots at once, before the first SetColor, so the loop can write any row.
    if (colors_->Rows() < kPaneSlots || colors_->Columns() < 2) {
        colors_->Resize(kPaneSlots, 2);
    }
    for (int i = first; i <= last && i < kPaneSlots; ++i) {
        PaneSlot& slot = Slot(i);
        const PaneDisplayValues values =
            PaneDisplayValues::Parse(slot.display, options_.fontQuality);
        colors_->SetColor(StoredColorOf(values.textColor), i, kTextColumn);
        colors_->SetColor(StoredColorOf(values.backColor), i, kBackColumn);
        // The colours are read back from the table because views and widgets take display colours,
        // which differ in form from the stored ones.
        const std::uint32_t text = colors_->DisplayColor(i, kTextColumn);
        const std::uint32_t back = colors_->DisplayColor(i, kBackColumn);
        // The first slot's colours also go to the container and the root widget, either of which
        // may not exist yet.
        if (i == 0) {
            for (Widget* widget : {container_ ? &container_->AsWidget() : nullptr,
                                   static_cast<Widget*>(root_.get())}) {
                if (widget != nullptr) {
                    widget->SetForeColor(text);
                    widget->SetBackColor(back);
                }
            }
        }
        if (slot.pane != nullptr) {
            slot.pane->SetColors(text, back);
            ApplyPaneFont(i);
        }
        // Noted even for a slot without a view, as are the table entries, so the colours are there
        // before a pane is.
        slot.backDisplayColor = back;
    }
}

// Writes one pane's fonts and colours into the named styles of its view. Colours come from the
// table, so a changed colour shows only after ApplyPaneColors has stored it. Nothing is laid out
// or drawn here.
void ReaderEngine::ApplyPaneFont(int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index || !colors_) {
        return;
    }
    const PaneSlot& slot = Slot(*index);
    StyleSheet* sheet = slot.pane != nullptr ? slot.pane->Styles() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    std::uint32_t text = colors_->DisplayColor(*index, kTextColumn);
    std::uint32_t back = colors_->DisplayColor(*index, kBackColumn);
    // With equal colours, say white on white, the styles get black on white. Only these local
    // values change: the table and the view's own colours stay as they were.
    if (text == back) {
        // Text never disappears into its background.
        text = colors_->Black();
        back = colors_->White();
    }
    if (hostServices_) {
        sheet->SetDefaultRenderer(hostServices_->GetTextRenderer());
    }
    const PaneDisplayValues values = PaneDisplayValues::Parse(slot.display, options_.fontQuality);

    // When the red-letter colour is disabled the style gets the pane's text colour, so its words
    // look like the rest. This follows the check for equal colours so that it uses the corrected
    // value.
    if (TextStyle* redLetters = sheet->FindStyle("j")) {
        const RedLetterColorChoice choice = GetRedLetterColorChoice(options_.redLetterColor);
        redLetters->SetForeground(
            choice.IsDisabled() ? text
                                : ColorTable::DeviceColor(static_cast<std::uint8_t>(choice.red),
                                                          static_cast<std::uint8_t>(choice.green),
                                                          static_cast<std::uint8_t>(choice.blue)));
    }
    SetFlags(*sheet, "b", TextStyle::kBold);
    SetFlags(*sheet, "i", TextStyle::kItalic);

    const PaneFont& main = values.fonts[PaneDisplayValues::kMainFont];
    SetFont(*sheet, "fr", main.face, main.size, text, back);
    SetFlags(*sheet, "fr", main.style);
    // Greek, Hebrew and transliteration fonts come from the settings shared by all panes, while
    // the main, Arabic, Thai and Russian fonts come from this slot's display string.
    SetFont(*sheet, "fg", fonts_.greekFontName, static_cast<std::uint32_t>(fonts_.greekFontSize),
            text, back);
    SetFont(*sheet, "fh", fonts_.hebrewFontName, static_cast<std::uint32_t>(fonts_.hebrewFontSize),
            text, back);
    SetFont(*sheet, "fx", fonts_.transliterationFontName,
            static_cast<std::uint32_t>(fonts_.transliterationFontSize), text, back);
    if (TextStyle* chinese = sheet->FindStyle("fcn")) {
        chinese->SetFaceName(kChineseFace);
    }
    SetSlotFont(*sheet, "fa", values.fonts[PaneDisplayValues::kArabicFont]);
    SetSlotFont(*sheet, "ft", values.fonts[PaneDisplayValues::kThaiFont]);
    SetSlotFont(*sheet, "fru", values.fonts[PaneDisplayValues::kRussianFont]);
}

void ReaderEngine::ApplyAllPaneFonts() {
    for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
        ApplyPaneFont(i);
    }
}

void ReaderEngine::ApplyStrongsDisplay() {
    const bool showStrongs = options_.showStrongs != 0;
    for (const PaneSlot& slot : slots_) {
        if (slot.pane == nullptr) {
            continue;
        }
        const bool numbered = slot.document && slot.document->HasStrongsNumbers();
        // The Strong's underlines go off only when the option is off and the document has such
        // numbers. A pane without a document, or with one that has no numbers, keeps them on.
        const bool strongs = showStrongs || !numbered;
        slot.pane->SetLinkUnderline(kStrongsNumberLink, strongs);
        slot.pane->SetLinkUnderline(kStrongsWordLink, strongs);
        for (const std::int32_t kind : kNoteLinkKinds) {
            slot.pane->SetLinkUnderline(kind, false);
        }
        // Only verse text follows the option here; in panes of other kinds key words stay
        // underlined.
        slot.pane->SetLinkUnderline(kKeyWordLink, slot.kind != kPaneVerseText || showStrongs);
    }
}

// Flips the option and updates the underlines, but lays no text out again; RelayoutStrongsPanes
// does that.
void ReaderEngine::ToggleStrongs() {
    StopAutoScroll();
    options_.showStrongs = options_.showStrongs != 0 ? 0 : 1;
    ApplyStrongsDisplay();
}

// Sets only the option; the views' underlines follow at the next ApplyStrongsDisplay.
void ReaderEngine::ShowStrongsOn() { options_.showStrongs = 1; }

// Panes whose document has no Strong's numbers are passed over, as their Strong's underlines do
// not depend on the option.
void ReaderEngine::RelayoutStrongsPanes() {
    for (const PaneSlot& slot : slots_) {
        if (slot.pane != nullptr && slot.document && slot.document->HasStrongsNumbers()) {
            slot.pane->ForgetPage();
            slot.pane->ReloadPage();
            DrawNow(*slot.pane);
        }
    }
}

void ReaderEngine::ToggleOrigLangFont() {
    StopAutoScroll();
    origLangFontOff_ = !origLangFontOff_;
}

void ReaderEngine::ApplyVerseFormat(int pane) {
    // The text view reads the setting (0 to 2, others as 0) at the start of every layout.
    const std::optional<int> index = ResolvePane(pane);
    // A map has no verses to format, so its pane is not reloaded.
    if (index && Slot(*index).pane != nullptr && Slot(*index).kind != kPaneMap) {
        Slot(*index).pane->ReloadPage();
    }
}

// Goes through all slots, not just the visible ones, so a hidden pane with a view is reloaded too.
void ReaderEngine::ApplyVerseFormatAll() {
    for (int i = 0; i < kPaneSlots; ++i) {
        ApplyVerseFormat(i);
    }
}

// Does nothing unless the main screen is the active panel. With all set, the pane argument is
// ignored.
void ReaderEngine::RefreshPanes(int pane, bool all) {
    if (!panels_ || !mainScreen_ || panels_->GetActivePanel() != mainScreen_.get()) {
        return;
    }
    if (!all) {
        const std::optional<int> index = ResolvePane(pane);
        DocumentPaneView* view = index ? Slot(*index).pane : nullptr;
        if (view != nullptr) {
            if (Slot(*index).kind == kPaneMap) {
                view->ReopenMap();
            } else {
                view->ReloadPage();
            }
            DrawNow(*view);
        }
        return;
    }
    // Every slot with a view drops its page or reopens its map, hidden ones included, so none
    // keeps an outdated page. Drawing waits for the second loop and is limited to the visible
    // panes.
    for (const PaneSlot& slot : slots_) {
        if (slot.pane == nullptr) {
            continue;
        }
        if (slot.kind == kPaneMap) {
            slot.pane->ReopenMap();
        } else {
            slot.pane->ForgetPage();
        }
    }
    for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
        if (DocumentPaneView* view = Slot(i).pane) {
            DrawNow(*view);
        }
    }
}

}  // namespace kel
