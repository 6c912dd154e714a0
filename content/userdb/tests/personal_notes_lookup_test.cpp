#include "content/userdb/personal_notes_lookup.h"

#include <gtest/gtest.h>

#include <array>

#include "content/userdb/tests/user_database_fixture.h"
#include "store/module_document.h"
#include "tools/module_builder/module_index_builder.h"

namespace kel {
namespace {

class PersonalNotesLookupTest : public UserDatabaseTest {
protected:
    NotesDatabase notes{Databases()};
};

TEST_F(PersonalNotesLookupTest, GivesTheNoteRecordsOfVerses) {
    PersonalNotesLookup lookup(notes);
    EXPECT_FALSE(lookup.OpenNotes(-1));  // no notes file yet, and none made
    ASSERT_TRUE(notes.WriteNote("Light", {1, 1, 3, 0}, -1));
    ASSERT_TRUE(lookup.OpenNotes(-1));
    const std::uint16_t record = lookup.NoteRecord(1, 1, 3);
    EXPECT_NE(record, 0);
    EXPECT_EQ(record, notes.LastNoteRecord());
    EXPECT_EQ(lookup.NoteRecord(1, 1, 4), 0);
    lookup.CloseNotes();
    EXPECT_FALSE(notes.IsOpen());
}

TEST_F(PersonalNotesLookupTest, AModuleDocumentPlacesTheMarkersOfThePersonalNotes) {
    ASSERT_TRUE(notes.WriteNote("Light", {1, 1, 3, 0}, -1));
    // The user data lends the personal notes to the location look-ups, as the engine does.
    PersonalNotesLookup lending(notes);
    services.userData.notes = &lending;

    builder::IndexedModuleBuilder module;
    module.groupA = builder::BuildKeyIndexStream(
        {{1, 1, 1, 40, 0}, {1, 1, 2, 40, 30}, {1, 1, 3, 40, 70}, {1, 1, 4, 41, 0}});
    module.textRecords = {{'t'}};
    ASSERT_TRUE(module.Write("\\Notes Bible.pdb"));
    ModuleDocument doc{services};
    ASSERT_TRUE(doc.Open("\\Notes Bible.pdb"));
    std::array<std::uint16_t, 2> positions{};
    EXPECT_FALSE(doc.CollectAnnotatedVerses(40, positions, false, 0));
    // The length of "1.1.3", the verse's offset and the 4 characters of its verse marker.
    EXPECT_EQ(positions, (std::array<std::uint16_t, 2>{79, 0xFFFF}));
    EXPECT_FALSE(notes.IsOpen());
}

}  // namespace
}  // namespace kel
