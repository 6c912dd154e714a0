// SearchHost: what the search and the text readers ask of the engine's search state: the pending
// verse a search starts from, whether the current document may be searched, the Greek search
// mode, and the progress dialog. A reader without an engine searches nothing from the screen.
#pragma once

#include <string_view>

#include "store/pane_place.h"

namespace kel {

class SearchHost {
public:
    virtual ~SearchHost() = default;

    // Whether the current document may be searched (the engine shows its own message when not).
    virtual bool CanSearch() { return false; }
    // The engine's pending verse: where a search of the current document starts.
    virtual PanePlace PendingVerse() const { return PanePlace{1, 1, 1, 0}; }
    // Makes the pending verse valid for the current document (before a read of a
    // word-compressed document).
    virtual void ValidatePendingVerse() {}
    // Takes a text as a verse reference: true, with the pending verse set, when it is one.
    virtual bool ParseVerseReference(std::string_view) { return false; }
    // Shows the pending verse in the current pane.
    virtual void GoToPendingVerse() {}
    // The Greek search mode: 1 lemma, 2 morphology, else 0.
    virtual int GreekSearchMode() const { return 0; }
    // Closes the search progress dialog when one runs (a search that found nothing).
    virtual void CloseSearchProgressDialog() {}
};

}  // namespace kel
