// PaneDocuments: what the lower layers ask of the engine's panes: the documents they show (and
// the engine's look-up document), which pane is current, and the places their top lines show.
// The defaults are those of a reader with one empty pane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/pane_place.h"

namespace kel {

class ModuleDocument;

// What the user's notes, highlights and bookmarks need to know of the document a pane shows.
struct PaneDocumentFacts {
    // The module file's name or path.
    std::string fileName;
    // An e-book whose positions are records and offsets rather than verse references: its notes
    // and bookmarks belong to the module ("-Notes" and "-Book" files).
    bool pagedEBook = false;
    // The module file's record count.
    std::uint32_t recordCount = 0;
    // The module's record-0 value at bytes 546-549, kept in the header of its notes file.
    std::uint32_t notesValue = 0;
};

// The file name and category bits the engine keeps for one of its panes.
struct PaneFileCategory {
    std::string fileName;
    std::uint32_t category = 0;
};

class PaneDocuments {
public:
    // The engine shows at most six panes, slots 0 to 5.
    static constexpr int kPaneCount = 6;

    virtual ~PaneDocuments() = default;

    // The document of the current pane; null when it shows none.
    virtual ModuleDocument* CurrentDocument() { return nullptr; }
    // The module document of pane 0 to 5 (-1: the current pane); null when it shows none.
    virtual ModuleDocument* PaneModuleDocument(int) { return nullptr; }
    // The engine's document for one-off look-ups (companion files, per-book files).
    virtual ModuleDocument& LookupDocument() = 0;
    // The look-up document is in quiet mode: its look-ups and the direct file readers show no
    // errors.
    virtual bool LookupQuiet() const = 0;

    // The number of visible panes, 1 to 6.
    virtual int VisiblePaneCount() const { return 1; }
    // The slot 0 to 5 of the active pane.
    virtual int CurrentPaneIndex() const { return 0; }
    // The kind of the current pane (ModuleDocument::kReferenceEntryPaneKind for the reference
    // entry pane); 0 when there is none.
    virtual int CurrentPaneKind() const { return 0; }

    // The file categories the engine keeps for its six panes; empty when it keeps none. While
    // any of them is non-zero the library's look-ups answer from the panes.
    virtual std::vector<PaneFileCategory> PaneFileCategories() const { return {}; }
    // The document of pane 0 to 5, or of the current pane for -1; none when the pane shows none.
    virtual std::optional<PaneDocumentFacts> PaneDocument(int) const { return std::nullopt; }
    // The book, chapter and verse at the top of a pane (-1: the current one) and the sub-position
    // word the engine leaves with them; none when the pane has no verse.
    virtual std::optional<PanePlace> PaneVerse(int) { return std::nullopt; }
    // Where a note of the pane's top line belongs (e-book records and offsets packed into the
    // four numbers); none when the pane has no place.
    virtual std::optional<PanePlace> NoteLocation(int) { return std::nullopt; }
    // The heading text of a stored note or bookmark place of the pane's document; empty when
    // there is nothing to say.
    virtual std::string FormatLocation(int, const PanePlace&) { return std::string(); }
    // The note markers ("<xn=99> <icn=4> </xn>", 21 characters each) the display puts before an
    // offset of an e-book record of the pane.
    virtual int CountNoteMarkersBefore(std::uint16_t, std::uint16_t, int) { return 0; }
};

}  // namespace kel
