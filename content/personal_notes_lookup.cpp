/*
 * Looks up the record number of a verse's note, querying with the pane that OpenNotes stored.
 */
#include "content/personal_notes_lookup.h"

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
    // Capped, because a plain cast would turn 65536 into 0, the no-note answer.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(notes_.LastNoteRecord(), 0xFFFF));
}

void PersonalNotesLookup::CloseNotes() { notes_.Close(); }

}  // namespace kel
