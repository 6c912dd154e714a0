// What the location look-ups ask of the user's personal notes: which verses carry a note. The
// notes database lives in the content services; the engine lends it through the reader services
// (ReaderServices::Notes, content/personal_notes_lookup.h). Until it does, no verse has a note.
#pragma once

#include <cstdint>

namespace kel {

class NoteLookup {
public:
    virtual ~NoteLookup() = default;

    // Opens the personal notes for a pane (-1 the current one); false when there are none.
    virtual bool OpenNotes(int pane) = 0;
    // The text record of the note at a verse (sub-key 0); 0 when there is none. Records 0 and 5
    // never hold a note's text.
    virtual std::uint16_t NoteRecord(std::uint16_t book, std::uint16_t chapter,
                                     std::uint16_t verse) = 0;
    virtual void CloseNotes() = 0;
};

// The notes of a reader without a notes database: none.
class NoNotes final : public NoteLookup {
public:
    bool OpenNotes(int) override { return false; }
    std::uint16_t NoteRecord(std::uint16_t, std::uint16_t, std::uint16_t) override { return 0; }
    void CloseNotes() override {}
};

}  // namespace kel
