/*
 * Checks how the library's file list is filled, ordered and served, with real files under a
 * temporary device root. The FileEnumeratorTest cases register folders, write what they need and
 * then read in one of two ways. ReadAll clears the list and walks NextEntry, which serves a sorted
 * list while the files fit and the plain scan when they do not. Reset followed by NextFile walks
 * the scan itself, in folder and pass order, with CurrentFolder naming the source of the latest
 * file. The tests at the end need no device: FixedScan feeds the base class from a vector.
 */
#include "store/file_enumerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "store/module_file_enumerator.h"
#include "store/tests/library_fixture.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

using namespace ModuleCategory;

// Pads to three digits so that text order equals number order: 7 gives "007", which sorts before
// "010", where a bare "7" would sort after "10". The tests index into sorted results and rely on
// this for numbers up to 999.
std::string Numbered(std::string_view prefix, int i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", i);
    return std::string(prefix) + digits;
}

// The live scan's files with the folder each came from.
std::vector<std::pair<std::string, std::string>> LiveScan(ModuleFileEnumerator& scanner) {
    std::vector<std::pair<std::string, std::string>> files;
    scanner.Reset();
    FileEntry entry;
    while (scanner.NextFile(entry)) {
        // The folder has to be asked for before the next NextFile call moves the scan on. A scan
        // without a current folder gives "?", which shows up as a difference in the comparison
        // instead of throwing.
        files.emplace_back(entry.name, scanner.CurrentFolder().value_or("?"));
    }
    return files;
}

class FileEnumeratorTest : public LibraryTest {};

// Covers both sides of the limit: 1000 entries are held and sorted, and with 1001 no list is kept,
// so the entries come from the scan.
TEST_F(FileEnumeratorTest, ThousandFilesAreSortedOneMoreIsServedFromTheScan) {
    AddFolder("\\One\\");
    AddFolder("\\Two\\");
    // Makes 500 + 500 = 1000 files. The names that sort first lie in the folder that is scanned
    // second, so sorted order and scan order cannot be confused.
    for (int i = 0; i < 500; ++i) {
        WritePdb("One/" + Numbered("zeta", i) + ".pdb", kBibleCreator);
        WritePdb("Two/" + Numbered("Alpha", i) + ".pdb", kBibleCreator);
    }
    ModuleFileEnumerator library;
    std::vector<FileEntry> entries = ReadAll(library);
    ASSERT_EQ(entries.size(), 1000u);
    EXPECT_TRUE(library.IsSorted());
    EXPECT_TRUE(library.HasFullList());
    EXPECT_EQ(entries.front().name, "Alpha000");
    // The 500 Alpha names take indexes 0 to 499, so the first zeta name is at 500.
    EXPECT_EQ(entries[500].name, "zeta000");
    EXPECT_EQ(entries.back().name, "zeta499");
    EXPECT_EQ(library.EntryAt(999)->name, "zeta499");
    EXPECT_EQ(library.EntryAt(1000), nullptr);

    // The 1001st file. Its name follows "zeta499" because 'z' is greater than 'e' in the second
    // letter, so it is the last file of the first folder.
    WritePdb("One/zz.pdb", kBibleCreator);
    library.Rewind();
    entries = ReadAll(library);
    ASSERT_EQ(entries.size(), 1001u);
    EXPECT_TRUE(library.IsOverflowed());
    EXPECT_FALSE(library.IsSorted());
    EXPECT_FALSE(library.HasFullList());
    // After an overflow there is no list to index, so even index 0 gives null while NextEntry
    // still serves files.
    EXPECT_EQ(library.EntryAt(0), nullptr);
    // Scan order: the first folder before the second.
    EXPECT_EQ(entries.front().name, "zeta000");
    // Folder One now holds 501 files: zeta000 to zeta499 at 0 to 499 and zz at 500. Folder Two
    // follows from 501.
    EXPECT_EQ(entries[500].name, "zz");
    EXPECT_EQ(entries.back().name, "Alpha499");
    // Reading again starts the scan again.
    EXPECT_EQ(ReadAll(library).size(), 1001u);
}

TEST_F(FileEnumeratorTest, SortsWithoutRegardToCaseByShortNameOrAudioName) {
    AddFolder("\\Bible\\");
    WritePdb("Bible/gamma.pdb", kBibleCreator);
    WritePdb("Bible/Beta.pdb", kBibleCreator);
    WriteFile("Bible/Alpha.wmv");
    WritePdb("Bible/Audio-02.pdb", kResultsCreator, 131072);
    WritePdb("Bible/Audio-01.pdb", kResultsCreator, 131072);
    ModuleFileEnumerator library;
    const std::vector<FileEntry> entries = ReadAll(library);
    // The entries come out by name although they were written in another order. Clips and grouped
    // audio parts are listed with their extension, other databases without it.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"Alpha.wmv", "Audio-01.pdb", "Audio-02.pdb",
                                                        "Beta", "gamma"}));
}

// The scan takes databases in one pass and clips in a later one, so Gen.pdb and Gen.wmv stay two
// entries that share a short name.
TEST_F(FileEnumeratorTest, OneNameInTwoPassesGivesTwoEntriesInPassOrder) {
    AddFolder("\\Bible\\");
    WritePdb("Bible/Gen.pdb", kBibleCreator);
    WriteFile("Bible/Gen.wmv");
    WriteFile("Bible/Song.OGG");  // category 0: not listed
    WritePdb("Bible/Exo.pdb", kBibleCreator);
    ModuleFileEnumerator scanner;
    scanner.Reset();
    std::vector<FileEntry> files;
    FileEntry entry;
    while (scanner.NextFile(entry)) {
        files.push_back(entry);
    }
    ASSERT_EQ(files.size(), 3u);
    // Exo was written after Gen but comes first: within a pass the files of a folder are returned
    // by name, not in the order they were made.
    EXPECT_EQ(files[0].name, "Exo");
    EXPECT_EQ(files[1].name, "Gen");
    EXPECT_EQ(files[1].shortName, "Gen");
    EXPECT_EQ(files[1].flags, kBible);
    EXPECT_EQ(files[1].value, 65534);
    EXPECT_EQ(files[2].name, "Gen.wmv");
    EXPECT_EQ(files[2].shortName, "Gen");
    EXPECT_EQ(files[2].flags, kVideo);
    // A finished scan stays finished until it is restarted, and it no longer has a current folder.
    EXPECT_FALSE(scanner.NextFile(entry));
    EXPECT_FALSE(scanner.CurrentFolder());
}

// Files that no category rule knows cannot be opened from the library: they are not listed, and
// do not count towards the 1000 entries that the sorted list holds.
TEST_F(FileEnumeratorTest, FilesOfCategoryZeroAreNotListed) {
    AddFolder("\\Bible\\");
    struct File {
        const char* name;
        std::uint32_t creator;  // 0: not a database
    };
    const File unknown[] = {
        {"Song.ogg", 0},                        // a clip outside an audio part
        {"Mystery.pdb", FourCharCode("ZZZZ")},  // a database of no known kind
        {"Kelvorander.pdb", kBibleCreator},     // the program's own
        {"Psalms-notes.pdb", kBibleCreator},    // a notes file
        {"Changes.pdb", FourCharCode("B209")},  // note changes
    };
    for (const File& file : unknown) {
        // Creator 0 in the table selects a plain file, so no database header is written for it.
        if (file.creator == 0) {
            WriteFile(std::string("Bible/") + file.name);
        } else {
            WritePdb(std::string("Bible/") + file.name, file.creator);
        }
    }
    // With the five files above this makes 1003, over the limit of 1000. Were the unlisted files
    // counted, the list would overflow and IsSorted would be false.
    for (int i = 0; i < 998; ++i) {
        WritePdb("Bible/" + Numbered("Bible", i) + ".pdb", kBibleCreator);
    }
    ModuleFileEnumerator library;
    const std::vector<FileEntry> entries = ReadAll(library);
    ASSERT_EQ(entries.size(), 998u);
    EXPECT_TRUE(library.IsSorted());
    for (const FileEntry& entry : entries) {
        EXPECT_NE(entry.flags, 0u) << entry.name;
    }
}

TEST_F(FileEnumeratorTest, AFolderReachedTwiceIsReadOncePerPass) {
    // Three spellings of one folder: without outer separators, in capitals with doubled
    // separators, and plain. Reading each of them would give six files instead of two. The
    // spelling added first is the one CurrentFolder reports.
    AddFolder("My Documents/Bible");
    AddFolder("\\MY DOCUMENTS\\\\Bible\\\\");
    AddFolder("\\My Documents\\Bible\\");
    WritePdb("My Documents/Bible/Gen.pdb", kBibleCreator);
    WriteFile("My Documents/Bible/Gen.wmv");
    ModuleFileEnumerator scanner;
    const auto files = LiveScan(scanner);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, "Gen");
    EXPECT_EQ(files[1].first, "Gen.wmv");
    // A folder text without a final separator still names the folder.
    EXPECT_EQ(files[0].second, "My Documents/Bible\\");
}

TEST_F(FileEnumeratorTest, VisitsCardFoldersThenTheFolderThenIniFolders) {
    // The lines of the ini name folders relative to the card, so "Modules" becomes "\Storage
    // Card\Modules\". The ini is written before ScanStorageCards so that the scan of the cards
    // finds it.
    root.WriteFile("Storage Card/BiblePath.ini", "Modules\r\nBible\r\n");
    ModulePathList::Instance().ScanStorageCards();
    // For a registered folder the same path on the card is read first: "\Storage Card\My
    // Documents\Bible\" comes before "\My Documents\Bible\". Folders from the ini come after all
    // registered ones.
    AddFolder("\\My Documents\\Bible\\");
    AddFolder("\\Bible\\");
    WritePdb("Storage Card/My Documents/Bible/OnCard.pdb", kBibleCreator);
    WritePdb("My Documents/Bible/InDocuments.pdb", kBibleCreator);
    WritePdb("Bible/InRoot.pdb", kBibleCreator);
    WritePdb("Storage Card/Modules/InModules.pdb", kBibleCreator);
    WritePdb("Storage Card/Bible/InCardBible.pdb", kBibleCreator);
    ModuleFileEnumerator scanner;
    // The card's "\Bible\" is one of its ini folders, so it is read in the ini folders' turn.
    EXPECT_EQ(LiveScan(scanner), (std::vector<std::pair<std::string, std::string>>{
                                     {"OnCard", "\\Storage Card\\My Documents\\Bible\\"},
                                     {"InDocuments", "\\My Documents\\Bible\\"},
                                     {"InRoot", "\\Bible\\"},
                                     {"InModules", "\\Storage Card\\Modules\\"},
                                     {"InCardBible", "\\Storage Card\\Bible\\"},
                                 }));
}

// Parts of one recording have the short name without the part number. From the second part on they
// also carry kFurtherAudioPart, so the first part alone can stand for the module.
TEST_F(FileEnumeratorTest, AudioPartsShareTheModuleName) {
    AddFolder("\\Bible\\");
    WritePdb("Bible/Audio-01.pdb", kResultsCreator, 131072);
    WritePdb("Bible/Audio-02.pdb", kResultsCreator, 131072);
    WritePdb("Bible/Psalms.pdb", kBibleCreator);
    ModuleFileEnumerator library;
    const std::vector<FileEntry> entries = ReadAll(library);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Audio-01.pdb");
    EXPECT_EQ(entries[0].shortName, "Audio");
    EXPECT_EQ(entries[0].flags, kAudioBible);
    EXPECT_EQ(entries[1].name, "Audio-02.pdb");
    EXPECT_EQ(entries[1].shortName, "Audio");
    EXPECT_EQ(entries[1].flags, kAudioBible | kFurtherAudioPart);
}

TEST_F(FileEnumeratorTest, NamesAndShortNames) {
    AddFolder("\\Bible\\");
    // Longer than both limits checked below: the name is cut to 39 characters and the short name
    // to 31.
    const std::string longName(45, 'L');
    WritePdb("Bible/" + longName + ".pdb", kBibleCreator);
    // Only the last extension is removed, whatever its case, so the ".v2" stays in the name.
    WritePdb("Bible/Lexicon.v2.PDB", kBibleCreator);
    WriteFile("Bible/Glim_anCreation.wmv");
    WriteFile("Bible/Glim_vSermons-Good_News+1.wmv");
    WriteFile("Bible/Glim_vtOther.wmv");
    WriteFile("Bible/Glim_vPlain.wmv");
    WriteFile("Bible/Sermons-Good_News.wmv");
    ModuleFileEnumerator scanner;
    scanner.Reset();
    std::vector<FileEntry> files;
    FileEntry entry;
    while (scanner.NextFile(entry)) {
        files.push_back(entry);
    }
    ASSERT_EQ(files.size(), 7u);
    // The scan compares letters with their case, unlike the sorted list: 'L' comes before 'e', so
    // the run of L's precedes "Lexicon.v2".
    EXPECT_EQ(files[0].name, std::string(39, 'L'));
    EXPECT_EQ(files[0].shortName, std::string(31, 'L'));
    EXPECT_EQ(files[1].name, "Lexicon.v2");
    EXPECT_EQ(files[1].shortName, "Lexicon.v2");
    struct Video {
        std::string name;
        std::string shortName;
        std::uint32_t flags;
    };
    // Short names are rewritten only for some clips with the "Glim_" prefix.
    // "Glim_vSermons-Good_News+1" loses "vSermons-", then '_' becomes a blank and '+' a full stop,
    // which gives "Glim_Good News.1". Without a matching pattern, as in "Glim_vPlain", or without
    // the prefix, the name stays as it is apart from its extension.
    const std::vector<Video> videos = {
        {"Glim_anCreation.wmv", "Creation Story", kVideo | kMultimedia},
        {"Glim_vPlain.wmv", "Glim_vPlain", kVideo | kMultimedia},
        {"Glim_vSermons-Good_News+1.wmv", "Glim_Good News.1", kVideo | kMultimedia},
        {"Glim_vtOther.wmv", "Glim_vtOther", kVideo | kMultimedia},
        {"Sermons-Good_News.wmv", "Sermons-Good_News", kVideo},
    };
    for (std::size_t i = 0; i < videos.size(); ++i) {
        SCOPED_TRACE(videos[i].name);
        // The two databases take indexes 0 and 1, so the clips of the second pass start at 2.
        EXPECT_EQ(files[2 + i].name, videos[i].name);
        EXPECT_EQ(files[2 + i].shortName, videos[i].shortName);
        EXPECT_EQ(files[2 + i].flags, videos[i].flags);
    }
}

// A database is listed only when its header can be read and gives a category. Bookmark, highlight
// and note files are recognised by name, so they are listed even with broken or empty contents.
TEST_F(FileEnumeratorTest, UnreadableHeadersDropTheFileUserFilesGoByName) {
    AddFolder("\\Bible\\");
    WritePdb("Bible/Good.pdb", kBibleCreator);
    // 20 bytes are fewer than a database header needs.
    WriteFile("Bible/Short.pdb", std::string(20, 'x'));
    WritePdb("Bible/Zero.pdb", 0);
    WriteFile("Bible/bkm_Mine.pdb", "xyz");
    WriteFile("Bible/Genesis-High.pdb", "");
    WriteFile("Bible/note_Kelvorander.pdb", "");
    // The extension has to match as a whole: ".pdbx" is not ".pdb". The next two are left out as
    // well, one for its empty name and one because it is a folder.
    WriteFile("Bible/Other.pdbx");
    WritePdb("Bible/.pdb", kBibleCreator);
    root.MakeFolder("Bible/Folder.pdb");
    ModuleFileEnumerator library;
    const std::vector<FileEntry> entries = ReadAll(library);
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"bkm_Mine", "Genesis-High", "Good", "note_Kelvorander"}));
    EXPECT_EQ(entries[0].flags, kBookmarks);
    EXPECT_EQ(entries[1].flags, kHighlights);
    EXPECT_EQ(entries[3].flags, kPersonalNotes);
}

// A folder that cannot be read adds no files and is no error. The empty result still counts as a
// complete, sorted list.
TEST_F(FileEnumeratorTest, MissingFoldersAreEmpty) {
    AddFolder("\\Nowhere\\");
    AddFolder("\\Bible\\..\\Outside\\");
    ModuleFileEnumerator library;
    EXPECT_TRUE(ReadAll(library).empty());
    EXPECT_TRUE(library.IsSorted());
}

// With little memory reported, the list uses a block lent by the engine. That block holds 50
// entries, so the 48 + 2 files here just fill it.
TEST_F(FileEnumeratorTest, LowMemoryBorrowsOneBlockAndGivesItBack) {
    platform::SetAvailablePhysicalMemory(50000);
    AddFolder("\\Bible\\");
    for (int i = 0; i < 48; ++i) {
        WritePdb("Bible/" + Numbered("B", i) + ".pdb", kBibleCreator);
    }
    WritePdb("Bible/Audio-01.pdb", kResultsCreator, 131072);
    WritePdb("Bible/Audio-02.pdb", kResultsCreator, 131072);
    ModuleFileEnumerator library;
    std::vector<FileEntry> entries = ReadAll(library);
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_TRUE(library.IsSorted());
    EXPECT_TRUE(library.IsBorrowed());
    EXPECT_FALSE(library.HasFullList());
    // Audio parts are grouped only in a list of our own blocks.
    EXPECT_EQ(entries[0].name, "Audio-01");
    EXPECT_EQ(entries[1].name, "Audio-02");
    // The second part has no kFurtherAudioPart here, unlike in AudioPartsShareTheModuleName,
    // because the parts were not grouped.
    EXPECT_EQ(entries[1].flags, kAudioBible);

    // The engine's buffer serves one list at a time.
    ModuleFileEnumerator second;
    // The first list still holds the buffer, so the second one serves all 50 files from the scan.
    EXPECT_EQ(ReadAll(second).size(), 50u);
    EXPECT_TRUE(second.IsOverflowed());

    // Clearing gives the buffer back; the next read fills the list again.
    library.Clear();
    EXPECT_FALSE(library.IsBorrowed());
    EXPECT_FALSE(library.IsSorted());
    EXPECT_EQ(library.Count(), 0u);
    // A single NextEntry call is enough to fill the whole list and borrow the buffer again.
    ASSERT_NE(library.NextEntry(), nullptr);
    EXPECT_TRUE(library.IsBorrowed());

    // The 51st file no longer fits the borrowed block. The list then returns the block and falls
    // back to the scan.
    WritePdb("Bible/C.pdb", kBibleCreator);
    library.Rewind();
    entries = ReadAll(library);
    EXPECT_EQ(entries.size(), 51u);
    EXPECT_TRUE(library.IsOverflowed());
    EXPECT_FALSE(library.IsBorrowed());
    EXPECT_EQ(entries.front().name, "Audio-01");  // scan order: 'A' < 'B' < 'C'
    EXPECT_EQ(entries.back().name, "C");

    // Ends the low-memory setting. The same 51 files now fit a list of own blocks, whose limit is
    // 1000.
    platform::SetAvailablePhysicalMemory(std::nullopt);
    library.Rewind();
    EXPECT_EQ(ReadAll(library).size(), 51u);
    EXPECT_TRUE(library.HasFullList());
    EXPECT_TRUE(library.IsSorted());
}

TEST_F(FileEnumeratorTest, LookupEntryByFileName) {
    AddFolder("\\Bible\\");
    WritePdb("Bible/Gen.pdb", kBibleCreator);
    WritePdb("Bible/Kestrel.pdb", kCommentaryCreator);
    ModuleFileEnumerator library;
    // Folder and extension of the argument are dropped and case is ignored, so this finds
    // "\Bible\Gen.pdb" although the path names another folder.
    const auto gen = library.LookupEntry("\\Storage Card\\Other\\gen.PDB");
    ASSERT_TRUE(gen);
    EXPECT_EQ(gen->name, "Gen");
    EXPECT_EQ(gen->flags, kBible);
    // Names are compared whole: "Genesis" does not find "Gen", and an empty name finds nothing.
    EXPECT_FALSE(library.LookupEntry("Genesis"));
    EXPECT_FALSE(library.LookupEntry(""));
    std::string title;
    std::string shortName;
    ASSERT_TRUE(library.CopyEntryNames("Kestrel", title, shortName));
    EXPECT_EQ(title, "Kestrel");
    EXPECT_EQ(shortName, "Kestrel");
}

TEST_F(FileEnumeratorTest, LookupEntryAnswersFromThePanesWhenTheyHaveCategories) {
    AddFolder("\\Bible\\");
    WritePdb("Bible/Gen.pdb", kBibleCreator);
    ModuleFileEnumerator library;
    // Without a category the panes are not asked.
    const std::vector<PaneFileCategory> uncategorised = {{"Mark", 0}, {"", 0}};
    // Both categories are 0, so the question goes on to the library's list, which holds Gen.
    EXPECT_TRUE(library.LookupEntry("Gen", uncategorised));

    // The first pane has a category but no file, so it has to be passed over. The second answers
    // for "Mark-Study" without regard to case: the entry takes its name and flags from the pane
    // and its short name from the file asked for.
    const std::vector<PaneFileCategory> panes = {{"", kCommentary}, {"mark", kBible}, {"", 0},
                                                 {"", 0},           {"", 0},          {"", 0}};
    const auto mark = library.LookupEntry("\\Bible\\Mark-Study.pdb", panes);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->name, "mark");
    EXPECT_EQ(mark->shortName, "Mark-Study");
    EXPECT_EQ(mark->flags, kBible);
    // The panes alone answer, and a pane without a file matches nothing.
    EXPECT_FALSE(library.LookupEntry("Gen", panes));
}

TEST_F(FileEnumeratorTest, FindFolderOfFileTriesEachExtensionInEveryFolder) {
    AddFolder("\\Bible\\");
    AddFolder("\\Media\\");
    WritePdb("Media/Gen.pdb", kBibleCreator);
    WriteFile("Bible/Gen.ogg");
    WriteFile("Bible/Song");
    ModuleFileEnumerator scanner;
    // All folders are tried with one extension before the next extension is taken. So Gen.pdb in
    // the second folder wins over Gen.ogg in the first.
    EXPECT_EQ(scanner.FindByName("Gen"), "\\Media\\");  // ".pdb" is tried before ".ogg"
    EXPECT_EQ(scanner.FindByName("gen.OGG"), "\\Bible\\");
    EXPECT_EQ(scanner.FindByName("Song"), "\\Bible\\");
    EXPECT_FALSE(scanner.FindByName("Exodus"));
    // Names with a separator, ".." and the empty name are refused before any folder is tried.
    // Joined to "\Bible\", the first of them would otherwise lead to the existing Media/Gen.pdb.
    for (std::string_view unsafe : {"..\\Media\\Gen", "Media/Gen", "..", ""}) {
        SCOPED_TRACE(unsafe);
        EXPECT_FALSE(scanner.FindByName(unsafe));
    }
}

// A list over a fixed set of files, to show the base class's own find by name.
class FixedScan : public FileEnumerator {
public:
    explicit FixedScan(std::vector<FileEntry> files) : files_(std::move(files)) {}
    std::optional<std::string> CurrentFolder() const override {
        // next_ is the index of the coming file and so also the number of the latest one, counted
        // from 1: after the second file the folder is "\Folder2\". At 0 nothing has been read and
        // there is no folder.
        return next_ == 0 ? std::nullopt
                          : std::optional<std::string>("\\Folder" + std::to_string(next_) + "\\");
    }

protected:
    // At the end, out and next_ stay unchanged, so further calls keep returning false until
    // RestartScan.
    bool NextFile(FileEntry& out) override {
        if (next_ >= files_.size()) {
            return false;
        }
        out = files_[next_++];
        return true;
    }
    void RestartScan() override { next_ = 0; }

private:
    std::vector<FileEntry> files_;
    std::size_t next_ = 0;
};

TEST(FileEnumerator, BaseFindByNameReadsTheScanAndTheBaseScanIsEmpty) {
    FixedScan scan({{16, 1, "Gen", "Gen"}, {4096, 2, "Exo.wmv", "Exo"}});
    // "exo" matches "Exo.wmv" without case or extension. The scan stops at that file, and
    // CurrentFolder then gives its folder.
    EXPECT_EQ(scan.FindByName("exo"), "\\Folder2\\");
    // The previous search ended at the second file, so finding the first one shows that each
    // search restarts the scan.
    EXPECT_EQ(scan.FindByName("Gen.pdb"), "\\Folder1\\");
    EXPECT_FALSE(scan.FindByName("Lev"));
    EXPECT_EQ(scan.SettingsFolder(), "");

    // The base class can be used by itself. Its scan yields nothing, and the empty list counts as
    // sorted.
    FileEnumerator empty;
    EXPECT_EQ(empty.NextEntry(), nullptr);
    EXPECT_TRUE(empty.IsSorted());
    EXPECT_FALSE(empty.FindByName("Gen"));
    EXPECT_FALSE(empty.CurrentFolder());
}

TEST(FileEnumerator, CachedNextEntryServesOnlyASortedList) {
    FixedScan scan({{16, 1, "b", "b"}, {16, 1, "a", "a"}});
    // CachedNextEntry does not fill the list itself: before FillList it gives null although the
    // scan has files.
    EXPECT_EQ(scan.CachedNextEntry(), nullptr);
    scan.FillList();
    // This call already takes "a", so the next line gets "b" and the one after it reaches the end.
    ASSERT_NE(scan.CachedNextEntry(), nullptr);
    EXPECT_EQ(scan.CachedNextEntry()->name, "b");
    EXPECT_EQ(scan.CachedNextEntry(), nullptr);
    scan.Clear();
    FileEntry copy;
    // NextEntryToRef fills the cleared list again and copies the first sorted entry: "a", not the
    // "b" that the scan gives first.
    ASSERT_TRUE(scan.NextEntryToRef(copy));
    EXPECT_EQ(copy.name, "a");
}

}  // namespace
}  // namespace kel
