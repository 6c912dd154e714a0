/*
 * Tests how a ModuleDocument reads a table of contents, position titles and a word list, and how
 * the text of a TOC entry is split. The document tests build a module in memory, and the fixture
 * writes it as a database file and opens it in doc_. TOC reading goes down level by level: an
 * entry read at the top is the parent handed to GetTocChildren, and its children can be parents in
 * turn. Word-list results arrive in slots shared through services_, which a later ReadWordList
 * fills again. Malformed input is made by overwriting bytes of records that were built well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/ebook_builder.h"
#include "tools/module_builder/module_toc_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::IndexedModuleBuilder;
using builder::TocNode;
using builder::TocTreeBuilder;

// Two books of three chapters and one of a single chapter, each chapter a section.
constexpr std::string_view kOutline =
    "= Ruth\n"
    "== 1|Ruth 1|Naomi and Ruth\n"
    "In the days when the judges judged, there was a famine in the land.\n"
    "== 2|Ruth 2|The field of Boaz\n"
    "Naomi had a relative of her husband's.\n"
    "== 3|Ruth 3|At the threshing floor\n"
    "Naomi her mother-in-law said to her.\n"
    "= Jonah\n"
    "== Jonah 1\n"
    "Now the LORD's word came to Jonah.\n";

IndexedModuleBuilder OutlineEBook() {
    std::string error;
    builder::ZlibEBookBuilder ebook;
    ebook.name = "Short Books";
    // The outline is a constant of this file, so its parse result is dereferenced without a check
    // and error is not looked at. An edit that breaks the outline's syntax fails here, before any
    // expectation runs.
    ebook.sections = *builder::ReadOutline(kOutline, error);
    // Small enough that sections cross records: the verse under Ruth 1 has 67 characters, more
    // than one record holds. Positions must therefore be compared by record and offset together,
    // since a later chapter can have the smaller offset.
    ebook.recordTextSize = 60;
    return ebook.Layout();
}

TocNode Node(std::uint8_t book, std::uint8_t chapter, std::uint8_t verse, std::uint16_t record,
             std::uint16_t offset, std::vector<TocNode> children = {}) {
    TocNode node;
    // The zeros are the level, the text offset and the child count. They can stay 0 because the
    // tree builder works them out from the nesting: a verse node two steps below the top reads
    // back with level 3.
    node.entry = {record, offset, 0, book, chapter, verse, 0, 0};
    node.children = std::move(children);
    return node;
}

// A verse-indexed Bible's TOC in the key group (sub-version 9, no TOC group): books without
// texts, chapters and verses without texts but for one.
IndexedModuleBuilder BibleToc() {
    TocTreeBuilder toc;
    toc.jumpTable = true;
    // The one chapter with texts of its own. It sits between two without any, so a reader that
    // carried labels over from a neighbour, or numbered every chapter, would show up.
    TocNode titled = Node(17, 2, 0, 41, 0);
    titled.firstLabel = "II";
    titled.secondLabel = "Second";
    titled.title = "The second chapter";
    toc.top.push_back(Node(17, 0, 0, 40, 0,
                           {Node(17, 1, 0, 40, 0, {Node(17, 1, 1, 40, 0), Node(17, 1, 2, 40, 9)}),
                            titled, Node(17, 101, 0, 42, 0)}));
    // Chapter 101 comes before chapter 1 here but last in the book above. Children are expected in
    // the order of the tree, not sorted by chapter number.
    toc.top.push_back(Node(71, 0, 0, 43, 0, {Node(71, 101, 0, 43, 0), Node(71, 1, 0, 43, 20)}));
    IndexedModuleBuilder module;
    module.header.subVersion = 9;
    // The builder is told the number of the group's first record because the TOC records refer to
    // one another by record number.
    module.groupA = toc.Build(module.GroupAFirst());
    module.groupC = builder::BuildTitleGroup({}, 2);
    // One byte of text is enough: the tests read TOC entries back and never follow positions such
    // as record 40 into the text.
    module.textRecords = {{'t'}};
    return module;
}

// The members are built in the order declared and destroyed in reverse. The services must stay
// declared before the document, which is constructed from them and must be gone before they are.
class ModuleTocTest : public ::testing::Test {
protected:
    // A failed ASSERT in this helper ends the helper and not the calling test, which would go on
    // with a document that is not open.
    void Open(const IndexedModuleBuilder& module, std::string_view name = "Toc.pdb") {
        path_ = "\\" + std::string(name);
        builder::PdbBuilder pdb(FourCharCode("BOOK"), FourCharCode("EBOK"));
        for (auto& record : module.Build()) {
            pdb.AddRecord(std::move(record));
        }
        ASSERT_TRUE(pdb.Write(path_));
        ASSERT_TRUE(doc_.Open(path_)) << services_.reporter.messages.size();
    }
    // The module with one record replaced.
    void OpenPatched(const IndexedModuleBuilder& module, std::size_t index,
                     builder::IndexRecord record) {
        auto records = module.Build();
        // The index counts records of the whole module, not of one group, and at() throws if it is
        // past the end. The new record may differ in length from the old one, as the database is
        // laid out afterwards.
        records.at(index) = std::move(record);
        builder::PdbBuilder pdb(FourCharCode("BOOK"), FourCharCode("EBOK"));
        for (auto& r : records) {
            pdb.AddRecord(std::move(r));
        }
        // The name is the same for each call, so a test that patches several times closes the
        // document before the next call writes the file again.
        path_ = "\\Patched.pdb";
        ASSERT_TRUE(pdb.Write(path_));
        ASSERT_TRUE(doc_.Open(path_));
    }

    platform::TempDeviceRoot root_;
    FakeServices services_;
    ModuleDocument doc_{services_};
    std::string path_;
};

// ---- TOC texts ----------------------------------------------------------------------------------

TEST(TocEntryText, ParseKeepsEachFieldWithinItsSize) {
    struct Case {
        // A view, so its text must outlive the loop below: the literals do, and the long text is a
        // local declared before the cases.
        std::string_view text;
        std::string first;
        std::string second;
        std::string title;
    };
    const std::string longTitle(60, 't');
    const std::string text = "0|0|a|b|" + longTitle + ">";
    // The first two fields are passed over whatever they hold, then come first label, second label
    // and title. These are cut to 9, 15 and 54 characters: "0123456789AB" becomes "012345678", and
    // 60 letters of title become 54. The title ends at ">" or, without one, at the end of the
    // text; fields that are absent come out empty.
    const std::vector<Case> cases = {
        {"0|0|Gen|Genesis|The first book>", "Gen", "Genesis", "The first book"},
        {text, "a", "b", std::string(54, 't')},
        {"0|0|0123456789AB|0123456789ABCDEFGH|x>", "012345678", "0123456789ABCDE", "x"},
        {"lead|lead|one|two|three", "one", "two", "three"},
        {"0|0|only", "only", "", ""},
        {"0|0|a|b|c>rest", "a", "b", "c"},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case, so that a label left by the case before cannot pass for a
        // parsed one.
        TocEntry entry;
        ParseTocEntry(entry, c.text);
        EXPECT_EQ(entry.firstLabel, c.first) << c.text;
        EXPECT_EQ(entry.secondLabel, c.second) << c.text;
        EXPECT_EQ(entry.title, c.title) << c.text;
    }
    TocEntry entry;
    // One text goes into all three fields, each cut to its own limit, so 70 characters give 9, 15
    // and 54.
    SetTocEntryTitles(entry, std::string(70, 'x'));
    EXPECT_EQ(entry.firstLabel.size(), 9u);
    EXPECT_EQ(entry.secondLabel.size(), 15u);
    EXPECT_EQ(entry.title.size(), 54u);
}

// ---- Top-level entries and children of an e-book ------------------------------------------------

TEST_F(ModuleTocTest, EBookTocLevelByLevel) {
    const IndexedModuleBuilder module = OutlineEBook();
    Open(module);
    const std::uint32_t first = doc_.HeaderValues().firstTextRecord;
    std::array<std::uint16_t, 4> counts{};
    ASSERT_TRUE(doc_.GetTocCounts(counts));
    EXPECT_EQ(counts[0], 2);
    EXPECT_TRUE(doc_.UsesTocForTitles());

    // One slot more than there are books. The result of 2 shows that reading stops at the ending
    // entry and not merely when the slots run out.
    std::vector<TocEntry> top(3);
    ASSERT_EQ(doc_.GetTocTopEntries(top, false), 2u);
    EXPECT_EQ(top[0].firstLabel, "Ruth");
    EXPECT_EQ(top[0].title, "Ruth");
    EXPECT_EQ(top[0].level, 1);
    EXPECT_EQ(top[0].childCount, 3);
    EXPECT_EQ(top[0].record, first);
    EXPECT_EQ(top[0].offset, 0);
    EXPECT_EQ(top[1].firstLabel, "Jonah");
    EXPECT_EQ(top[1].topIndex, 1);
    EXPECT_EQ(top[1].siblingIndex, 1);
    TocEntry missing;
    EXPECT_FALSE(doc_.GetTocTopEntry(missing, 2, false)) << "the ending entry";
    EXPECT_FALSE(doc_.GetTocTopEntry(missing, 900, false)) << "past the info record";

    std::vector<TocEntry> children(3);
    ASSERT_EQ(doc_.GetTocChildren(top[0], children, false), 3u);
    struct Child {
        std::string first;
        std::string second;
        std::string title;
    };
    const std::vector<Child> wanted = {{"1", "Ruth 1", "Naomi and Ruth"},
                                       {"2", "Ruth 2", "The field of Boaz"},
                                       {"3", "Ruth 3", "At the threshing floor"}};
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        EXPECT_EQ(children[k].firstLabel, wanted[k].first) << k;
        EXPECT_EQ(children[k].secondLabel, wanted[k].second) << k;
        EXPECT_EQ(children[k].title, wanted[k].title) << k;
        EXPECT_EQ(children[k].level, 2);
        EXPECT_EQ(children[k].siblingIndex, k);
        EXPECT_EQ(children[k].topIndex, 0);
        EXPECT_GE(children[k].record, first);
    }
    // The sections run on over the 60-character records.
    EXPECT_LT(PackPosition(children[0].record, children[0].offset),
              PackPosition(children[2].record, children[2].offset));

    // The last argument is the index of the first child wanted, and the size of the vector limits
    // how many are read. Starting at 1 with one slot gives Ruth 2, whose sibling index still
    // counts from the parent's first child. Starting at 3, the child count, gives none.
    std::vector<TocEntry> one(1);
    ASSERT_EQ(doc_.GetTocChildren(top[0], one, false, 1), 1u);
    EXPECT_EQ(one[0].secondLabel, "Ruth 2");
    EXPECT_EQ(one[0].siblingIndex, 1);
    EXPECT_EQ(doc_.GetTocChildren(top[0], one, false, 3), 0u);

    // The vector still has three slots from Ruth, so the returned count, not the vector's size,
    // tells how many entries belong to Jonah.
    ASSERT_EQ(doc_.GetTocChildren(top[1], children, false), 1u);
    EXPECT_EQ(children[0].firstLabel, "Jonah 1");
}

TEST_F(ModuleTocTest, TitlesAndHeadingsOfPositions) {
    const IndexedModuleBuilder module = OutlineEBook();
    Open(module);
    std::vector<TocEntry> top(2);
    ASSERT_EQ(doc_.GetTocTopEntries(top, false), 2u);
    std::vector<TocEntry> ruth(3);
    ASSERT_EQ(doc_.GetTocChildren(top[0], ruth, false), 3u);
    struct Case {
        std::uint16_t record;
        std::uint16_t offset;
        std::string title;    // the TOC title (second label)
        std::string heading;  // the heading of a search hit there
    };
    // Three characters past a heading's start is inside that heading's section and before the next
    // one. The cast is needed because the sum is an int, which could not be brace-initialised into
    // the 16-bit offset of a case.
    const auto after = [](const TocEntry& e) { return static_cast<std::uint16_t>(e.offset + 3); };
    // The two lookups differ at the boundary. The title comes from the last entry at or before the
    // position, the heading from the last one strictly before it: at the exact start of Ruth 2 the
    // title is "Ruth 2" and the heading "Ruth 1". A position past the end, such as record 0xFFF0,
    // gets the last entry for both.
    const std::vector<Case> cases = {
        // A hit at a heading's start has the heading before it.
        {top[0].record, top[0].offset, "Ruth", "unchanged"},
        {ruth[1].record, ruth[1].offset, "Ruth 2", "Ruth 1"},
        {ruth[1].record, after(ruth[1]), "Ruth 2", "Ruth 2"},
        {ruth[2].record, after(ruth[2]), "Ruth 3", "Ruth 3"},
        {top[1].record, after(top[1]), "Jonah", "Jonah"},
        {0xFFF0, 0, "Jonah 1", "Jonah 1"},
    };
    for (const Case& c : cases) {
        std::string title;
        EXPECT_TRUE(doc_.GetTocTitleForPosition(title, c.record, c.offset));
        EXPECT_EQ(title, c.title) << c.record << "." << c.offset;
        // Set anew for each case because FindSectionTitle returns true even when it finds no
        // heading and then leaves the string alone. The marker text is the one sign of that
        // outcome.
        std::string heading = "unchanged";
        EXPECT_TRUE(doc_.FindSectionTitle(c.record, c.offset, true, heading));
        EXPECT_EQ(heading, c.heading) << c.record << "." << c.offset;
        // The position text of a stored place is its TOC title.
        EXPECT_EQ(doc_.FormatPositionPercent(c.record >> 8, c.record & 0xFF, c.offset >> 8,
                                             c.offset & 0xFF),
                  c.title);
    }
    // Before the first entry: no title, the heading stays; headings of the other kind: none.
    std::string title = "kept";
    EXPECT_TRUE(doc_.GetTocTitleForPosition(title, 1, 0));
    EXPECT_EQ(title, "");
    std::string heading = "unchanged";
    EXPECT_TRUE(doc_.FindSectionTitle(1, 0, true, heading));
    EXPECT_EQ(heading, "unchanged");
    EXPECT_TRUE(doc_.FindSectionTitle(ruth[2].record, after(ruth[2]), false, heading));
    EXPECT_EQ(heading, "unchanged");
    // Position titles are for word-indexed modules only.
    bool found = true;
    EXPECT_EQ(doc_.GetPositionTitle(ruth[1].record, ruth[1].offset, found), "");
    EXPECT_FALSE(found);
}

// ---- A Bible's TOC in the key group
// ---------------------------------------------------------------

TEST_F(ModuleTocTest, BibleTocLabelsChaptersAndVersesByNumber) {
    Open(BibleToc(), "BibleToc.pdb");
    std::vector<TocEntry> top(2);
    ASSERT_EQ(doc_.GetTocTopEntries(top, true), 2u);
    // Top entries without a text are named from the book-name table.
    EXPECT_EQ(top[0].firstLabel, "Est");
    EXPECT_EQ(top[0].secondLabel, "Est");
    EXPECT_EQ(top[0].title, "Esther");
    EXPECT_EQ(top[1].title, "Sirach");

    // A chapter without a text is labelled by its number, but 101 becomes a letter that depends on
    // the book: "A" in book 17 and "P" in book 71. A chapter with its own text keeps it, as "II"
    // does.
    std::vector<TocEntry> chapters(3);
    ASSERT_EQ(doc_.GetTocChildren(top[0], chapters, true), 3u);
    EXPECT_EQ(chapters[0].firstLabel, "1");
    EXPECT_EQ(chapters[0].title, "1");
    EXPECT_EQ(chapters[1].firstLabel, "II");
    EXPECT_EQ(chapters[1].title, "The second chapter");
    EXPECT_EQ(chapters[2].firstLabel, "A") << "Esther's addition A";
    ASSERT_EQ(doc_.GetTocChildren(top[1], chapters, true), 2u);
    EXPECT_EQ(chapters[0].firstLabel, "P") << "Sirach's prologue";
    EXPECT_EQ(chapters[1].firstLabel, "1");

    // Read again because the call for Sirach overwrote the vector, and the verses below need
    // Esther's first chapter as their parent.
    ASSERT_EQ(doc_.GetTocChildren(top[0], chapters, true), 3u);
    std::vector<TocEntry> verses(2);
    ASSERT_EQ(doc_.GetTocChildren(chapters[0], verses, true), 2u);
    EXPECT_EQ(verses[0].firstLabel, "1");
    EXPECT_EQ(verses[1].firstLabel, "2");
    EXPECT_EQ(verses[1].offset, 9);
    EXPECT_EQ(verses[1].level, 3);
}

TEST_F(ModuleTocTest, AChapterOfTheVerseIndexSkipsVersesOfEarlierChapters) {
    // The block lists the chapters first, then the verses of all of them.
    IndexedModuleBuilder module;
    module.header.subVersion = 9;
    builder::TocInfoBuilder info;
    // The numbers are record, offset, level, book, chapter, verse, text offset and child count.
    // This entry is thus book 1 at 40.0, on level 1, with two children.
    info.topEntries = {{{40, 0, 1, 1, 0, 0, 0, 2}, {}}};
    module.groupA = {info.Build(), builder::BuildTocRecord({{{40, 0, 1, 1, 0, 0, 0, 2}, {}},
                                                            {{40, 0, 2, 1, 1, 0, 0, 2}, {}},
                                                            {{41, 0, 2, 1, 2, 0, 0, 1}, {}},
                                                            {{40, 0, 3, 1, 1, 1, 0, 0}, {}},
                                                            {{40, 9, 3, 1, 1, 2, 0, 0}, {}},
                                                            {{41, 0, 3, 1, 2, 1, 0, 0}, {}}})};
    module.groupC = builder::BuildTitleGroup({}, 2);
    module.textRecords = {{'t'}};
    Open(module, "Chapters.pdb");
    TocEntry top;
    ASSERT_TRUE(doc_.GetTocTopEntry(top, 0, true));
    std::vector<TocEntry> chapters(2);
    ASSERT_EQ(doc_.GetTocChildren(top, chapters, true), 2u);
    std::vector<TocEntry> verses(1);
    // Chapter 2 has one verse, but the first two level-3 entries of the block belong to chapter 1.
    // Taking the next entry of the right level would give record 40; matching the chapter as well
    // gives the verse in record 41.
    ASSERT_EQ(doc_.GetTocChildren(chapters[1], verses, true), 1u);
    EXPECT_EQ(verses[0].chapter, 2);
    EXPECT_EQ(verses[0].record, 41);
    // Without the key group nothing is skipped.
    ASSERT_EQ(doc_.GetTocChildren(chapters[1], verses, false), 0u) << "no TOC group";
}

TEST_F(ModuleTocTest, MissingChildrenAreMarkedAndLevelsWithoutALabelAreUnknown) {
    // A top entry that claims three children of which its block holds one of level 2 and one of
    // level 4 (passed over), and a level-3 parent whose child is of level 4.
    IndexedModuleBuilder module;
    module.header.subVersion = 9;
    builder::TocInfoBuilder info;
    info.topEntries = {{{40, 0, 1, 1, 0, 0, 0, 3}, {}}};
    module.groupA = {info.Build(), builder::BuildTocRecord({{{40, 0, 1, 1, 0, 0, 0, 3}, {}},
                                                            {{40, 5, 4, 1, 1, 1, 0, 0}, {}},
                                                            {{40, 9, 2, 1, 1, 0, 0, 1}, {}},
                                                            {{40, 9, 3, 1, 1, 0, 0, 1}, {}},
                                                            {{40, 9, 4, 1, 1, 1, 0, 0}, {}}})};
    module.groupC = builder::BuildTitleGroup({}, 2);
    module.textRecords = {{'t'}};
    Open(module, "Missing.pdb");
    TocEntry top;
    ASSERT_TRUE(doc_.GetTocTopEntry(top, 0, true));
    // Two slots more than the claimed three children, to tell the marked slots from the untouched
    // ones.
    std::vector<TocEntry> children(5);
    // The count covers children really found, here one. The slots from there up to the claimed
    // count are filled with "?++", so indexes 1 and 2 are marked and index 3 stays as it was.
    EXPECT_EQ(doc_.GetTocChildren(top, children, true), 1u);
    EXPECT_EQ(children[0].firstLabel, "1");
    EXPECT_EQ(children[1].firstLabel, "?++");
    EXPECT_EQ(children[2].title, "?++");
    EXPECT_EQ(children[3].firstLabel, "") << "only up to the child count";
    // A parent made by hand instead of read from the document. Level, record, offset and child
    // count match the block's level-3 entry at 40.9, and that is enough to find the child without
    // book or chapter filled in.
    TocEntry level3;
    level3.level = 3;
    level3.record = 40;
    level3.offset = 9;
    level3.childCount = 1;
    ASSERT_EQ(doc_.GetTocChildren(level3, children, true), 1u);
    // Without a text, a label is made from the numbers on levels 1 to 3: book, chapter or verse.
    // Level 4 has no such number, so this fixed text stands in.
    EXPECT_EQ(children[0].firstLabel, "?-?-?");
}

// ---- Malformed TOCs
// -------------------------------------------------------------------------------

TEST_F(ModuleTocTest, TextOffsetsOutsideTheirRecordAreRefused) {
    const IndexedModuleBuilder module = OutlineEBook();
    const std::size_t infoIndex = 2;  // the first record of the TOC group
    // The info record's top entry 0 with its text offset past the record's end.
    builder::IndexRecord info = module.groupB[0];
    // The writer changes info in place. That is a copy, so the module itself stays as built for
    // the patches further down.
    ByteWriter patch(info);
    // Top entry 0 begins 80 entry sizes into the info record, and its text offset is at byte 8 of
    // the entry. Five past the record's size can never be inside it. Only this entry is refused:
    // entry 1 still reads.
    patch.PatchU16(80 * TocRecordEntry::kSize + 8, static_cast<std::uint16_t>(info.size() + 5));
    OpenPatched(module, infoIndex, info);
    TocEntry entry;
    EXPECT_FALSE(doc_.GetTocTopEntry(entry, 0, false));
    EXPECT_TRUE(doc_.GetTocTopEntry(entry, 1, false));
    doc_.Close();

    // A block record with an entry whose text lies outside it: no children at all.
    builder::IndexRecord block = module.groupB[1];
    ByteWriter blockPatch(block);
    // This is the text offset of the block's second entry. The info record is unpatched this time,
    // so the top entry reads and the failure comes from the block alone.
    blockPatch.PatchU16(TocRecordEntry::kSize + 8, 0xFFF0);
    OpenPatched(module, infoIndex + 1, block);
    TocEntry ruth;
    ASSERT_TRUE(doc_.GetTocTopEntry(ruth, 0, false));
    std::vector<TocEntry> children(3);
    EXPECT_EQ(doc_.GetTocChildren(ruth, children, false), 0u);
    doc_.Close();

    // A title entry whose text offset lies outside the TOC record it names.
    const std::size_t titleRecord = infoIndex + module.groupB.size();
    builder::IndexRecord titles = module.groupC[0];
    ByteWriter titlePatch(titles);
    // Counting back from the end reaches the last title entry, whose text offset is at byte 6. The
    // lookup below must land on that entry, hence its position of record 0xFFFF, after all the
    // others. It returns false, unlike a position before the first entry, which succeeds with an
    // empty title.
    titlePatch.PatchU16(titles.size() - TocTitleEntry::kSize + 6, 0xFFF0);
    OpenPatched(module, titleRecord, titles);
    std::string title;
    EXPECT_FALSE(doc_.GetTocTitleForPosition(title, 0xFFFF, 0));
}

// ---- Position titles of word-indexed modules
// ------------------------------------------------------

TEST_F(ModuleTocTest, PositionTitlesAreFoundAndCached) {
    IndexedModuleBuilder module;
    module.header.subVersion = 9;
    module.header.compression = 8;
    module.groupC = builder::BuildTitleGroup({}, 2);
    module.textRecords = {{'a'}, {'b'}};
    module.headingRecords = builder::BuildHeadingRecords({}, 2);
    module.positionTitleRecords =
        builder::BuildPositionTitleRecords({{40, 0, 40, 99, "First part"},
                                            {40, 100, 41, 50, "Second part"},
                                            {41, 51, 41, 0xFFFF, "Third part"}},
                                           2);
    Open(module, "Titles.pdb");
    struct Case {
        std::uint16_t record;
        std::uint16_t offset;
        std::string title;
        bool found;
    };
    // Both ends of a range belong to it: 40.99 is still the first part and 40.100 the second. A
    // range may run across records, so 41.10 falls between 40.100 and 41.50. The cases share one
    // open document, so a title kept from one lookup must not answer for the next position outside
    // its range, as at 41.51 or 39.5.
    const std::vector<Case> cases = {
        {40, 0, "First part", true},
        {40, 99, "First part", true},
        {40, 100, "Second part", true},
        {41, 10, "Second part", true},
        {41, 51, "Third part", true},
        {39, 5, "", false},
        {42, 0, "", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check fails if the call does not set
        // it.
        bool found = !c.found;
        EXPECT_EQ(doc_.GetPositionTitle(c.record, c.offset, found), c.title) << c.record;
        EXPECT_EQ(found, c.found) << c.record << "." << c.offset;
    }
}

TEST_F(ModuleTocTest, AnUnreadablePositionTitleRecordMeansNoPositionTitles) {
    IndexedModuleBuilder module;
    module.header.subVersion = 9;
    module.header.compression = 8;
    module.groupC = builder::BuildTitleGroup({}, 2);
    module.textRecords = {{'a'}};
    // The heading records are there, the position-title records are not.
    module.headingRecords = builder::BuildHeadingRecords({}, 2);
    Open(module, "NoTitles.pdb");
    bool found = true;
    EXPECT_EQ(doc_.GetPositionTitle(40, 0, found), "");
    EXPECT_FALSE(found);
    // Asked a second time because the first call has already tried to load the titles; the failed
    // attempt must not change the answer.
    EXPECT_EQ(doc_.GetPositionTitle(40, 0, found), "");
}

// ---- Word list
// ------------------------------------------------------------------------------------

class WordListTest : public ModuleTocTest {
protected:
    // With the default chunk size a short list fits in one record; a small one spreads it over
    // several, so that words have to be read across record ends.
    void OpenList(const std::vector<builder::WordListWord>& words, std::uint16_t secondFlags = 0,
                  std::size_t chunk = 16000) {
        builder::WordListBuilder list;
        list.leading = "list";
        list.words = words;
        list.chunkSize = chunk;
        IndexedModuleBuilder module;
        module.header.secondFlags = secondFlags;
        module.wordList = *list.Build();
        module.textRecords = {{'t'}};
        Open(module, "Words.pdb");
    }
    // Joins text and label so that one comparison checks both. It reads the shared slots, so it
    // must run before the next ReadWordList, and placed must be that call's result.
    std::vector<std::string> Slots(std::uint16_t placed) {
        std::vector<std::string> out;
        const auto& slots = services_.buffers.wordSlots;
        for (std::uint16_t i = 0; i < placed; ++i) {
            out.push_back(slots[i].text + " " + slots[i].label);
        }
        return out;
    }
};

TEST_F(WordListTest, MatchesOfThePrefixFillTheWordSlots) {
    OpenList({{"Aaron"}, {"Abel"}, {"Abraham"}, {"ham", true}, {"Absalom"}, {"Adam"}, {"Boaz"}}, 0,
             20);  // chunks of 20 bytes: the list runs over three records
    struct Case {
        std::string prefix;
        bool skip;
        std::uint16_t indexIn;
        std::uint16_t count;
        std::vector<std::string> words;
        std::uint16_t indexOut;
    };
    // The label carries the word's place counted from 1, while the index counts from 0 and comes
    // back as the place of the first match: "ab" first matches Abel, giving LR_2 and index 1. With
    // skip set, the search begins after the index passed in, so 1 leads to Abraham at 2. The
    // flagged word "ham" keeps number 4 but is not matched, and a search without matches returns
    // 7, the length of the list.
    const std::vector<Case> cases = {
        {"ab", false, 0, 40, {"Abel LR_2", "Abraham LR_3", "Absalom LR_5"}, 1},
        {"AB", true, 1, 40, {"Abraham LR_3", "Absalom LR_5"}, 2},
        {"ab", false, 0, 2, {"Abel LR_2", "Abraham LR_3"}, 1},
        {"b", false, 0, 40, {"Boaz LR_7"}, 6},
        {"ham", false, 0, 40, {}, 7},
        {"", false, 0, 3, {"Aaron LR_1", "Abel LR_2", "Abraham LR_3"}, 0},
    };
    for (const Case& c : cases) {
        std::uint16_t index = c.indexIn;
        const std::uint16_t placed =
            doc_.ReadWordList(index, c.prefix, c.skip, c.count, ModuleDocument::kCompareNoCase);
        EXPECT_EQ(Slots(placed), c.words) << c.prefix;
        EXPECT_EQ(index, c.indexOut) << c.prefix;
        // The slot after the last word is emptied, which ends the list for a reader that does not
        // know the count. The buffer thus needs one slot more than the words placed.
        EXPECT_EQ(services_.buffers.wordSlots[placed].text, "") << c.prefix;
        // With nothing placed, slot 0 has no label, and cutting the number out of an empty string
        // would throw.
        if (placed > 0) {
            EXPECT_EQ(services_.buffers.wordSlots[0].number,
                      std::stoi(services_.buffers.wordSlots[0].label.substr(3)));
        }
    }
}

TEST_F(WordListTest, WordsFromThePrefixOnAndScriptOrders) {
    // With this bit set in the header's second flags, words need not begin with the prefix; those
    // that do not sort before it are placed. For "b" that is beta and also gamma and delta.
    constexpr std::uint16_t kFromPrefix = 1u << 4;
    OpenList({{"alpha"}, {"beta"}, {"gamma"}, {"delta"}}, kFromPrefix);
    std::uint16_t index = 0;
    std::uint16_t placed = doc_.ReadWordList(index, "b", false, 40, ModuleDocument::kCompareNoCase);
    EXPECT_EQ(Slots(placed), (std::vector<std::string>{"beta LR_2", "gamma LR_3", "delta LR_4"}));

    // Greek order through the services' comparison; the plain byte order without one.
    index = 0;
    placed = doc_.ReadWordList(index, "c", false, 40, ModuleDocument::kCompareGreek);
    EXPECT_EQ(Slots(placed), (std::vector<std::string>{"gamma LR_3", "delta LR_4"}));
    // Swapping the arguments reverses the order, so alpha and beta now sort after "c" and gamma
    // and delta before it. The result flips from the last two words to the first two, which proves
    // that the hook was used.
    services_.hooks.wordOrder.greek = [](std::string_view a, std::string_view b) {
        return CompareStrings(b, a);
    };
    // The call both reads and writes the index, so it goes back to 0 before each search.
    index = 0;
    placed = doc_.ReadWordList(index, "c", false, 40, ModuleDocument::kCompareGreek);
    EXPECT_EQ(Slots(placed), (std::vector<std::string>{"alpha LR_1", "beta LR_2"}));
    // The hook was set for Greek alone. Hebrew still falls back to byte order and places gamma and
    // delta.
    index = 0;
    placed = doc_.ReadWordList(index, "c", false, 40, ModuleDocument::kCompareHebrew);
    EXPECT_EQ(placed, 2);
}

TEST_F(WordListTest, AChunkCountPastItsRecordEndsTheList) {
    builder::WordListBuilder list;
    list.words = {{"one"}, {"two"}};
    IndexedModuleBuilder module;
    module.wordList = *list.Build();
    ByteWriter patch(module.wordList[0]);
    // The chunk's count is at byte 4 of the record. 0x4000 is 16384, far more than two short words
    // take up, so the chunk is refused as a whole and its words are not read either.
    patch.PatchU16(4, 0x4000);
    module.textRecords = {{'t'}};
    Open(module, "BadWords.pdb");
    std::uint16_t index = 0;
    EXPECT_EQ(doc_.ReadWordList(index, "", false, 40, ModuleDocument::kCompareNoCase), 0);
    // The byte reader is left at the end of the list after the refused chunk, so it too reports
    // that nothing follows.
    std::uint8_t byte = 0;
    EXPECT_FALSE(doc_.NextWordListByte(byte));

    // A total larger than the chunks hold ends at the last chunk.
    list.total = 5000;
    module.wordList = *list.Build();
    // A different file name, as the document still has the earlier file open.
    Open(module, "LongTotal.pdb");
    EXPECT_EQ(doc_.ReadWordList(index, "", false, 40, ModuleDocument::kCompareNoCase), 2);
}

}  // namespace
}  // namespace kel
