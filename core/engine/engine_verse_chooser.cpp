/*
 * Connects the chooser grid with the engine in both directions. ShowFor builds the grid for a
 * document and pushes it on the panel stack; the grid's choices come back through the host
 * methods, which pass them to the engine. The grid object is kept between showings.
 */
#include "core/engine/engine_verse_chooser.h"

#include "core/engine/reader_engine.h"
#include "store/link_target.h"
#include "toolkit/screen/panel_stack.h"

namespace kel {

EngineVerseChooser::EngineVerseChooser(ReaderEngine& engine, VerseChooserSettings& settings)
    : engine_(engine), settings_(settings) {}

// The panel stack was given a bare pointer, so the grid is closed before grid_ frees it.
EngineVerseChooser::~EngineVerseChooser() { Hide(); }

// Searches the stack instead of keeping a flag, so a grid taken off by other means also counts as
// hidden.
bool EngineVerseChooser::IsShown() const {
    const PanelStack* panels = engine_.Panels();
    if (grid_ == nullptr || panels == nullptr) {
        return false;
    }
    for (int i = 0; i < panels->Count(); ++i) {
        if (panels->PanelAt(i) == grid_.get()) {
            return true;
        }
    }
    return false;
}

void EngineVerseChooser::ShowFor(ModuleDocument& document, int argument, std::uint16_t book,
                                 std::uint16_t chapter, std::uint16_t verse) {
    PanelStack* panels = engine_.Panels();
    if (panels == nullptr) {
        return;
    }
    if (grid_ == nullptr) {
        grid_ = std::make_unique<VerseChooserGrid>(engine_.App(), *this, settings_);
    }
    // Built anew each time, as document and place may differ, and fitted before it is pushed. Book
    // and chapter become signed here: 65535 would arrive as -1.
    grid_->Build(&document, static_cast<std::int16_t>(argument), static_cast<std::int16_t>(book),
                 static_cast<std::int16_t>(chapter), verse);
    grid_->FitToPanelStack();
    panels->Push(grid_.get());
}

void EngineVerseChooser::Hide() {
    if (grid_ != nullptr) {
        grid_->Close();
    }
}

void EngineVerseChooser::GoToVerse(std::uint16_t book, std::uint16_t chapter,
                                   std::uint16_t verse) {
    // The pending verse must be set first, since GoToPendingVerse is given no place of its own.
    engine_.SetPendingVerse(book, chapter, verse);
    engine_.GoToPendingVerse();
    engine_.RedrawPanes();
}

void EngineVerseChooser::GoToRecordOffset(std::uint16_t record, std::uint16_t offset) {
    engine_.GoToRecordOffset(record, offset, -1);
    engine_.RedrawPanes();
}

void EngineVerseChooser::OpenDocument(std::string_view name) {
    engine_.OpenDocument(-1, name, 0, false);
}

// The options dialog is the shell's: without one nothing switches to the dialog chooser.
bool EngineVerseChooser::RequestVerseChooser() {
    return engine_.RequestVerseChooser(engine_.VerseChooserOptions());
}

void EngineVerseChooser::RedrawPanes() { engine_.RedrawPanes(); }

std::pair<std::uint16_t, std::uint16_t> EngineVerseChooser::CurrentRecordPosition() {
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // Without a current pane the result stays 0, 0.
    if (const DocumentPaneView* pane = engine_.CurrentPane()) {
        pane->TextPosition(false).GetRecordPosition(record, offset);
    }
    return {record, offset};
}

}  // namespace kel
