// The engine's verse chooser: the text view's chooser grid as a panel of the engine's panel
// stack over the reading screen, made on first use. What the grid chooses goes to the current
// pane through the engine (the pending verse, a record position, a part file opened there).
#pragma once

#include <memory>

#include "core/engine/pane_parts.h"
#include "textview/verse_chooser_grid.h"

namespace kel {

class ReaderEngine;
class VerseChooserSettings;

class EngineVerseChooser final : public VerseChooser, public VerseChooserHost {
public:
    EngineVerseChooser(ReaderEngine& engine, VerseChooserSettings& settings);
    ~EngineVerseChooser() override;

    // On the engine's panel stack, above the reading screen.
    bool IsShown() const override;
    // The argument is the grid's level (2 chapters, 3 verses, else books).
    void ShowFor(ModuleDocument& document, int argument, std::uint16_t book, std::uint16_t chapter,
                 std::uint16_t verse) override;
    // Taken off the stack (the engine's panel stack goes before the engine's own widgets).
    void Hide();
    // Null before the first ShowFor.
    VerseChooserGrid* Grid() const { return grid_.get(); }

    // VerseChooserHost: what the grid chose.
    void GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    void GoToRecordOffset(std::uint16_t record, std::uint16_t offset) override;
    void OpenDocument(std::string_view name) override;
    bool RequestVerseChooser() override;
    void RedrawPanes() override;
    std::pair<std::uint16_t, std::uint16_t> CurrentRecordPosition() override;

private:
    ReaderEngine& engine_;
    VerseChooserSettings& settings_;
    std::unique_ptr<VerseChooserGrid> grid_;
};

}  // namespace kel
