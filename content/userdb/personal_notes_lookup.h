// The personal notes database as the location look-ups ask it (NoteLookup, store/note_lookup.h):
// the engine lends one of these over its NotesDatabase through UserData::Notes, so that a
// module document finds the verses that carry a note without reaching into the content services.
#pragma once

#include <cstdint>

#include "content/userdb/notes_database.h"
#include "store/note_lookup.h"

namespace kel {

class PersonalNotesLookup final : public NoteLookup {
public:
    // The database must outlive the lookup.
    explicit PersonalNotesLookup(NotesDatabase& notes) : notes_(notes) {}

    // Opens the personal notes of the pane, never creating them.
    bool OpenNotes(int pane) override;
    // The text record of the verse's note (sub-key 0); 0 without one.
    std::uint16_t NoteRecord(std::uint16_t book, std::uint16_t chapter,
                             std::uint16_t verse) override;
    void CloseNotes() override;
    // The note's text, read and released at once.
    std::optional<std::string> ReadNoteText(int pane, std::uint16_t book, std::uint16_t chapter,
                                            std::uint16_t verse, std::uint16_t subKey) override;
    bool AttachedToModule() const override { return notes_.ModuleAttached(); }

private:
    NotesDatabase& notes_;
    int pane_ = NotesDatabase::kCurrentPane;
};

}  // namespace kel
