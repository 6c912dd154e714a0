// What the location look-ups ask of the user's personal notes: which verses carry a note. The
// notes database lives in the content services; the engine lends it through its user data
// (UserData::Notes, content/userdb/personal_notes_lookup.h). Until it does, no verse has a note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    // The text of the note at a place of the pane's personal notes (book, chapter, verse and
    // sub-key; in a module's notes file the bytes of the e-book record and of the note's key);
    // none when there is none (as without a notes database).
    virtual std::optional<std::string> ReadNoteText([[maybe_unused]] int pane,
                                                    [[maybe_unused]] std::uint16_t book,
                                                    [[maybe_unused]] std::uint16_t chapter,
                                                    [[maybe_unused]] std::uint16_t verse,
                                                    [[maybe_unused]] std::uint16_t subKey) {
        return std::nullopt;
    }
    // Whether the notes read last are a module's own notes file rather than the personal notes
    // of verses.
    virtual bool AttachedToModule() const { return false; }
};

// The notes of a reader without a notes database: none.
class NoNotes final : public NoteLookup {
public:
    bool OpenNotes(int) override { return false; }
    std::uint16_t NoteRecord(std::uint16_t, std::uint16_t, std::uint16_t) override { return 0; }
    void CloseNotes() override {}
};

}  // namespace kel
