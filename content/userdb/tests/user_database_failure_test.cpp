// Every operation that changes a user database, with a file change failing at step 1, 2, 3, ...
// (once, or from that step on as though the program had stopped there), until the operation
// runs through: after each run every file holds exactly what it held before or what the
// operation makes of it, and opens as a database.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/userdb/bookmark_file.h"
#include "content/userdb/highlights_database.h"
#include "content/userdb/notes_database.h"
#include "content/userdb/tests/user_database_fixture.h"
#include "content/userdb/user_database_header.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

// These five paths are listed in the same order in Read, Restore and ExpectDatabasesOpen, and a
// state is matched to its path by position alone. A sixth file needs adding to all three lists,
// and the 5 in ExpectAllOrNothing must grow with them.
constexpr std::string_view kNotes = "\\My Documents\\Bible\\note_Kelvorander.pdb";
constexpr std::string_view kModuleNotes = "\\Books\\Tale-Notes.pdb";
constexpr std::string_view kHighlights = "\\My Documents\\Bible\\kjv-High.pdb";
constexpr std::string_view kBookmarks = "\\My Documents\\Bible\\bkm_Kelvorander.pdb";
constexpr std::string_view kCopy = "\\My Documents\\Bible\\bkm_Copy.pdb";

const NotePlace kGenesis{1, 1, 1, 0};
const NotePlace kExodus{2, 3, 4, 0};

// Splits a 16-bit key into its high and low bytes: 300 is 0x012C and gives {0, 9, 1, 44}, while 50
// gives {0, 9, 0, 50}. The 9 is the same number that RenumberNoteKey is called with below.
NotePlace Key(std::uint16_t key) {
    return NotePlace{0, 9, static_cast<std::uint16_t>(key >> 8),
                     static_cast<std::uint16_t>(key & 0xFF)};
}

// setup runs once, with no fault armed. run is repeated from the same starting files, so it must
// tolerate its own failure and not assert success. An empty setup means starting with none of the
// five files, and an empty check is skipped.
struct Operation {
    const char* name;
    std::function<void()> setup;
    std::function<void()> run;
    // What must hold whatever the run did (a note written before reads back, say).
    std::function<void()> check;
};

class UserDatabaseFailureTest : public UserDatabaseTest {
protected:
    // Pane 1 shows the plain module that Mark highlights, and pane 2 the paged one that the module
    // notes are written for. Pane 0, the default of Write and ExpectNote, is given no module here.
    UserDatabaseFailureTest() {
        services.folders.databaseDir = "\\Books";
        root.MakeFolder("Books");
        ShowModule("kjv.pdb", false, 0, 0, 1);
        ShowModule("Tale.pdb", true, 30, 7, 2);
        services.display.highlightColorIndex = 3;
    }

    using States = std::vector<std::optional<std::string>>;
    // A missing file is stored as nullopt, which differs from an empty file, so creating or
    // removing a file counts as a change.
    States Read() const {
        States states;
        for (const std::string_view path : {kNotes, kModuleNotes, kHighlights, kBookmarks, kCopy}) {
            states.push_back(FileBytes(path));
        }
        return states;
    }
    void Restore(const States& states) const {
        std::size_t i = 0;
        for (const std::string_view path : {kNotes, kModuleNotes, kHighlights, kBookmarks, kCopy}) {
            RestoreFile(path, states[i++]);
        }
    }

    // Runs the operation once without a fault to learn the files before and after it, then repeats
    // it from the first state with the fault one step later each time.
    void ExpectAllOrNothing(const Operation& op) {
        SCOPED_TRACE(op.name);
        // Five empty states delete all five files, because the operations of one test share a
        // device root and would otherwise start from what the last one left.
        Restore(States(5));
        if (op.setup) {
            op.setup();
        }
        const States before = Read();
        op.run();
        const States after = Read();
        // If both states were equal, the comparisons below would hold for an operation that did
        // nothing, so such a case is refused.
        ASSERT_NE(before, after) << "the operation changes nothing";
        for (const bool stop : {false, true}) {
            // The loop has no end of its own: if an operation makes 4 file changes, steps 1 to 4
            // hit the fault, step 5 does not, and that complete run ends the pass.
            for (std::uint64_t step = 1;; ++step) {
                SCOPED_TRACE((stop ? "stopped at step " : "failed step ") + std::to_string(step));
                // Bounds the loop should the fault be hit at every step. It leaves the whole
                // function, so the remaining passes are skipped too.
                ASSERT_LT(step, 1000u);
                Restore(before);
                // Armed only after Restore, whose own file changes would otherwise use up the
                // steps meant for the operation.
                platform::SetFileFault(step, stop);
                op.run();
                const bool hit = platform::FileFaultHit();
                // Disarmed before the files are read and checked, so that a fault still in force
                // cannot disturb the checks.
                platform::ClearFileFault();
                const States now = Read();
                for (std::size_t i = 0; i < now.size(); ++i) {
                    // Each file is judged by itself: after an interrupted run, one file may hold
                    // its old bytes while another already holds its new ones.
                    EXPECT_TRUE(now[i] == before[i] || now[i] == after[i]) << "file " << i;
                }
                ExpectDatabasesOpen(now);
                if (op.check) {
                    op.check();
                }
                // An uninterrupted run must give the same bytes as the first run, so what an
                // operation writes must not vary from run to run, as a time stamp would.
                if (!hit) {
                    EXPECT_EQ(now, after);
                    break;
                }
            }
        }
    }

    // The states only tell which files exist; the databases are opened from the device, so this
    // must run before anything changes the files again.
    static void ExpectDatabasesOpen(const States& states) {
        std::size_t i = 0;
        for (const std::string_view path : {kNotes, kModuleNotes, kHighlights, kBookmarks, kCopy}) {
            // The index advances for missing files too, which keeps states and paths in step.
            if (states[i++]) {
                PdbFile db;
                ASSERT_TRUE(db.Open(path, PdbMode::kRead)) << path;
                const auto record0 = db.ReadRecord(0, 0);
                ASSERT_TRUE(record0);
                EXPECT_TRUE(UserDatabaseHeader::Parse(*record0)) << path;
            }
        }
    }

    // A new NotesDatabase for each call keeps no open file or state from an earlier run. The
    // result is returned so that a setup can assert it, while a run under a fault ignores it.
    bool Write(std::string_view text, const NotePlace& place, int pane = 0) {
        NotesDatabase notes{Databases()};
        return notes.WriteNote(text, place, pane);
    }
    void ExpectNote(std::string_view text, const NotePlace& place, int pane = 0) {
        NotesDatabase notes{Databases()};
        EXPECT_EQ(notes.ReadNote(place, pane), text);
    }
    void Mark(VersePoint a, VersePoint b) {
        HighlightsDatabase highlights{Databases()};
        highlights.MarkRange(1, a, b);
    }
    void Bookmark(PanePlace place) {
        BookmarkFile bookmarks{Databases()};
        bookmarks.AddBookmark(place);
    }
    // Builds the file record by record with PdbBuilder instead of BookmarkFile, and puts it at the
    // watched bookmark path, so the conversion shows up as a change to that file.
    static void MakeOldBookmarkFile() {
        builder::PdbBuilder old(FourCharCode("DATA"), BookmarkFile::kCreator);
        old.AddRecord(Hex("BB BB BB 00 15 00 00 00 03 00 00 00 00 00 00 00"));
        old.AddRecord(
            Hex("20 20 00 00 01 01 01 00 00 00 00 00  00 00 00 00 2B 03 10 00 00 00 00 00"));
        old.AddRecord("  ");
        old.AddRecord("  ");
        ASSERT_TRUE(old.Write(kBookmarks));
    }
};

// The checks read a note at the other place, which must survive whatever happens to the one being
// written or deleted.
TEST_F(UserDatabaseFailureTest, Notes) {
    const Operation operations[] = {
        {"first note makes the file", {}, [this] { Write("first", kGenesis); }, {}},
        {"a new note", [this] { ASSERT_TRUE(Write("kept", kGenesis)); },
         [this] { Write("new", kExodus); }, [this] { ExpectNote("kept", kGenesis); }},
        {"a note's text changes",
         [this] {
             ASSERT_TRUE(Write("kept", kExodus));
             ASSERT_TRUE(Write("short", kGenesis));
         },
         [this] { Write("a longer text than before", kGenesis); },
         [this] { ExpectNote("kept", kExodus); }},
        {"a note is deleted",
         [this] {
             ASSERT_TRUE(Write("kept", kExodus));
             ASSERT_TRUE(Write("gone", kGenesis));
         },
         [this] {
             NotesDatabase notes{Databases()};
             notes.DeleteNote(kGenesis, 0);
         },
         [this] { ExpectNote("kept", kExodus); }},
        {"a deleted note comes back",
         [this] {
             ASSERT_TRUE(Write("kept", kExodus));
             ASSERT_TRUE(Write("gone", kGenesis));
             NotesDatabase notes{Databases()};
             ASSERT_TRUE(notes.DeleteNote(kGenesis, 0));
         },
         [this] { Write("back", kGenesis); }, [this] { ExpectNote("kept", kExodus); }},
    };
    for (const Operation& op : operations) {
        ExpectAllOrNothing(op);
    }
}

TEST_F(UserDatabaseFailureTest, ModuleNotes) {
    const Operation operations[] = {
        {"a note moves the keys above", [this] { ASSERT_TRUE(Write("later", Key(300), 2)); },
         [this] { Write("earlier", Key(100), 2); },
         [this] {
             // Writing at key 100 moves the later note from 300 to 321. An interrupted run may
             // leave either state, so both keys are accepted, but the note must be at one of them.
             NotesDatabase notes{Databases()};
             EXPECT_TRUE(notes.HasNote(Key(300), 2) || notes.HasNote(Key(321), 2));
         }},
        {"deleting moves them back",
         [this] {
             // Written in this order, the later note starts at 300 and is moved by the second
             // write, so the deletion has a move to undo.
             ASSERT_TRUE(Write("later", Key(300), 2));
             ASSERT_TRUE(Write("earlier", Key(100), 2));
         },
         [this] {
             NotesDatabase notes{Databases()};
             notes.DeleteNote(Key(100), 2);
         },
         [this] {
             NotesDatabase notes{Databases()};
             EXPECT_TRUE(notes.HasNote(Key(300), 2) || notes.HasNote(Key(321), 2));
         }},
        {"a key is renumbered", [this] { ASSERT_TRUE(Write("note", Key(50), 2)); },
         [this] {
             NotesDatabase notes{Databases()};
             // Opening can itself meet the fault, and then the renumbering is left out and the
             // note should still be found at key 50.
             if (notes.Open(UserDatabaseKind::kNotes, false, 2)) {
                 notes.RenumberNoteKey(9, 50, 60);
             }
         },
         [this] {
             NotesDatabase notes{Databases()};
             EXPECT_TRUE(notes.HasNote(Key(50), 2) || notes.HasNote(Key(60), 2));
         }},
    };
    for (const Operation& op : operations) {
        ExpectAllOrNothing(op);
    }
}

TEST_F(UserDatabaseFailureTest, Highlights) {
    const Operation operations[] = {
        {"first marks make the file",
         {},
         [this] {
             Mark({1, 1, 1, 5}, {1, 1, 1, 9});
         },
         {}},
        {"a range over two chapters",
         [this] {
             Mark({1, 2, 1, 5}, {1, 2, 1, 9});
         },
         [this] {
             // The range starts in chapter 1 and ends past the marks made by the setup in chapter
             // 2, so it touches both chapters and covers existing marks.
             Mark({1, 1, 30, 4}, {1, 2, 2, 6});
         },
         {}},
    };
    for (const Operation& op : operations) {
        ExpectAllOrNothing(op);
    }
}

TEST_F(UserDatabaseFailureTest, Bookmarks) {
    const Operation operations[] = {
        {"first bookmark makes the file",
         {},
         [this] {
             Bookmark({1, 1, 1, 0});
         },
         {}},
        {"a bookmark grows the record",
         [this] {
             BookmarkFile bookmarks{Databases()};
             ASSERT_TRUE(bookmarks.OpenCurrent());
         },
         [this] {
             Bookmark({1, 1, 1, 0});
         },
         {}},
        {"a bookmark takes a free entry",
         [this] {
             Bookmark({1, 1, 1, 0});
         },
         [this] {
             Bookmark({2, 1, 1, 0});
         },
         {}},
        {"a bookmark is deleted",
         [this] {
             Bookmark({1, 1, 1, 0});
         },
         [this] {
             BookmarkFile bookmarks{Databases()};
             bookmarks.DeleteBookmark({1, 1, 1, 0});
         },
         {}},
        {"bookmarks move and sort",
         [this] {
             // Added out of order on purpose: bookmarks already sorted could leave the file
             // unchanged, which ExpectAllOrNothing refuses.
             Bookmark({3, 1, 1, 0});
             Bookmark({1, 1, 1, 0});
         },
         [this] {
             BookmarkFile bookmarks{Databases()};
             bookmarks.SortBookmarks();
         },
         {}},
        {"a bookmark moves",
         [this] {
             Bookmark({3, 1, 1, 0});
             Bookmark({1, 1, 1, 0});
         },
         [this] {
             BookmarkFile bookmarks{Databases()};
             bookmarks.MoveBookmark({1, 1, 1, 0}, true);
         },
         {}},
        {"bookmarks are copied",
         [this] {
             Bookmark({3, 1, 1, 0});
         },
         [this] {
             BookmarkFile bookmarks{Databases()};
             // The copy does not exist beforehand, so an interrupted run must leave either no file
             // at that path or the complete copy.
             bookmarks.CopyTo(kCopy);
         },
         {}},
        {"an old file is converted",
         [] { MakeOldBookmarkFile(); },
         [this] {
             BookmarkFile bookmarks{Databases()};
             // Counting is enough to convert the old file, so even this call, which looks like a
             // plain read, has to withstand a failing file change.
             bookmarks.CountBookmarks();
         },
         {}},
    };
    for (const Operation& op : operations) {
        ExpectAllOrNothing(op);
    }
}

}  // namespace
}  // namespace kel
