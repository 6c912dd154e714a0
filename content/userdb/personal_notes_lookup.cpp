/*
 * Answers note questions by passing them on to the NotesDatabase it borrows. OpenNotes sets the
 * pane that later NoteRecord calls ask about, while ReadNoteText takes its own.
 */
#include "content/userdb/personal_notes_lookup.h"

#include <algorithm>

namespace kel {

bool PersonalNotesLookup::OpenNotes(int pane) {
    pane_ = pane;
    return notes_.Open(UserDatabaseKind::kNotes, false, pane);
}

std::uint16_t PersonalNotesLookup::NoteRecord(std::uint16_t book, std::uint16_t chapter,
                                              std::uint16_t verse) {
    if (!notes_.HasNote({book, chapter, verse, 0}, pane_)) {
        return 0;
    }
    // LastNoteRecord is read right after HasNote has found the note. A number above 0xFFFF is
    // capped there, so 70000 gives 65535, not 4464.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(notes_.LastNoteRecord(), 0xFFFF));
}

void PersonalNotesLookup::CloseNotes() { notes_.Close(); }

std::optional<std::string> PersonalNotesLookup::ReadNoteText(int pane, std::uint16_t book,
                                                             std::uint16_t chapter,
                                                             std::uint16_t verse,
                                                             std::uint16_t subKey) {
    const auto text = notes_.ReadNote({book, chapter, verse, subKey}, pane);
    std::optional<std::string> copy;
    if (text) {
        // Copied before ReleaseNote lets go of the text.
        copy.emplace(*text);
    }
    notes_.ReleaseNote();
    return copy;
}

}  // namespace kel
