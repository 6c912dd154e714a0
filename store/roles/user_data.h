// UserData: the user's databases as the lower layers reach them through the engine: the personal
// notes the location look-ups ask, the highlight marks of a pane's verses, and the user file the
// file dialogs chose last. A reader without them has no notes and no marks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/note_lookup.h"

namespace kel {

class HighlightMarks;

class UserData {
public:
    virtual ~UserData() = default;

    // The user's personal notes as the location look-ups see them.
    virtual NoteLookup& Notes() { return noNotes_; }
    // The highlight marks of a verse in the pane's highlights database; null when highlights
    // are off or there are none.
    virtual const HighlightMarks* LoadVerseMarks(int, std::uint16_t, std::uint16_t, std::uint16_t) {
        return nullptr;
    }
    // The user-file mode of the file dialogs (1 notes, 3 bookmarks) and the path of the user
    // file chosen last.
    virtual std::uint32_t UserFileMode() const { return 0; }
    virtual void SetUserFileMode(std::uint32_t) {}
    virtual std::string SelectedFilePath() const { return std::string(); }
    virtual void SetSelectedFilePath(std::string_view) {}

private:
    NoNotes noNotes_;
};

}  // namespace kel
