// The verse chooser: its cells' colours, its lists of books, chapters, verses and entries, its
// titles, and where a pick or a command takes the reader.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "platform/system_info.h"
#include "platform/testing/temp_device_root.h"
#include "store/color_table.h"
#include "store/module_document.h"
#include "store/split_module_document.h"
#include "store/testing/fake_services.h"
#include "textview/cell_color_ranges.h"
#include "textview/verse_chooser_grid.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/test_toolkit.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/ebook_builder.h"

namespace kel {
namespace {

// Expected colours take the same conversion as the table's, so they compare equal in the device's
// own form.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorTable::DeviceColor(r, g, b);
}

class ColorRangesTest : public ::testing::Test {
protected:
    // The depth is set by a free function and would outlast the fixture, so the destructor puts 16
    // back after the test that goes down to 4.
    ColorRangesTest() { platform::SetScreenBitsPerPixel(16); }
    ~ColorRangesTest() override { platform::SetScreenBitsPerPixel(16); }

    // The settings take the colours and the reporter, so both must be declared before them.
    ColorTable colors;
    RecordingReporter reporter;
    VerseChooserSettings settings{colors, &reporter};
};

TEST_F(ColorRangesTest, BooksTakeTheColoursOfTheirSections) {
    const CellColorRanges& ranges = settings.ranges;
    struct Case {
        std::uint16_t book;
        std::uint32_t cell;
    };
    // Books 17 and 18 are neighbours of different colours, and 19 differs from both 18 and 22, so
    // a range that ends one book too early or too late shows up here.
    for (const Case c :
         {Case{1, Rgb(175, 0, 0)}, Case{17, Rgb(153, 102, 51)}, Case{18, Rgb(150, 51, 225)},
          Case{19, Rgb(255, 0, 0)}, Case{22, Rgb(150, 51, 225)}, Case{59, Rgb(100, 100, 100)},
          Case{66, Rgb(255, 0, 0)}, Case{80, Rgb(225, 153, 20)}}) {
        EXPECT_EQ(ranges.CellColor(c.book, CellColorRanges::kBooks, false), c.cell) << c.book;
        EXPECT_EQ(ranges.TextColor(c.book, CellColorRanges::kBooks, false), colors.White());
    }
    // Book 90 (an outline entry without verses) is white on black; a pressed cell is accent on
    // white; a number no range holds and the chapter group (no defaults) white on black.
    EXPECT_EQ(ranges.CellColor(90, CellColorRanges::kBooks, false), colors.Black());
    EXPECT_EQ(ranges.CellColor(19, CellColorRanges::kBooks, true), colors.White());
    EXPECT_EQ(ranges.TextColor(19, CellColorRanges::kBooks, true), colors.Accent());
    EXPECT_EQ(ranges.CellColor(150, CellColorRanges::kBooks, false), colors.Black());
    EXPECT_EQ(ranges.CellColor(3, CellColorRanges::kChaptersAndVerses, false), colors.Black());
    EXPECT_EQ(ranges.TextColor(3, CellColorRanges::kChaptersAndVerses, false), colors.White());
    // A display of fewer than 8 bits has no ranges.
    platform::SetScreenBitsPerPixel(4);
    EXPECT_EQ(ranges.CellColor(19, CellColorRanges::kBooks, false), colors.Black());
    // Pressed makes no difference to the text any more: book 19, accent at 16 bits, is black at 4.
    EXPECT_EQ(ranges.TextColor(19, CellColorRanges::kBooks, true), colors.Black());
}

TEST_F(ColorRangesTest, AFortyFirstRangeIsRefusedWithTheMessage) {
    CellColorRanges& ranges = settings.ranges;
    ASSERT_EQ(ranges.Count(), 14);
    // Add gives false when it has stored the range and true when it has refused it. From 14 ranges
    // the loop stores 26 more, up to 40, with numbers that keep clear of the 5 to 9 tried next.
    for (int i = ranges.Count(); i < CellColorRanges::kMaxRanges; ++i) {
        EXPECT_FALSE(ranges.Add(200, 210, CellColorRanges::kChaptersAndVerses, 1, 2, false));
    }
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(ranges.Add(5, 9, CellColorRanges::kChaptersAndVerses, 1, 2, false));
    EXPECT_EQ(ranges.Count(), 40);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, "Exceeded max number of verse chooser cell color ranges.");
    EXPECT_EQ(reporter.messages[0].caption, "Error ");
    // The filler ranges start at 200, so -1 for 6 shows that the refused range left nothing
    // behind.
    EXPECT_EQ(ranges.FindRange(6, CellColorRanges::kChaptersAndVerses), -1);
    // Silent: refused without a word.
    EXPECT_TRUE(ranges.Add(5, 9, CellColorRanges::kChaptersAndVerses, 1, 2, true));
    EXPECT_EQ(reporter.messages.size(), 1u);
    // Settings copied keep at most 40.
    VerseChooserSettings copy(colors, &reporter);
    copy.Assign(settings);
    EXPECT_EQ(copy.ranges.Count(), 40);
}

TEST_F(ColorRangesTest, RangesAreRemovedAndSortedByTheirFirstNumber) {
    CellColorRanges& ranges = settings.ranges;
    // The default ranges go first; they would upset the indexes and counts below.
    ranges.Clear();
    ranges.Add(30, 39, 2, 0, 1, true);
    ranges.Add(10, 19, 2, 0, 2, true);
    ranges.Add(10, 12, 1, 0, 3, true);
    ranges.Add(1, 5, 2, 0, 4, true);
    ranges.SortByFirst();
    std::vector<std::uint16_t> firsts;
    for (int i = 0; i < ranges.Count(); ++i) {
        firsts.push_back(ranges.EntryAt(i).first);
    }
    EXPECT_EQ(firsts, (std::vector<std::uint16_t>{1, 10, 10, 30}));
    // Both ranges that begin with 10 hold 11, but only the second is of group 1. It was added
    // after the other and still follows it, so ranges with equal first numbers keep their order.
    EXPECT_EQ(ranges.FindRange(11, 1), 2);
    EXPECT_EQ(ranges.CountOfGroup(2), 3);
    // An index of -1 removes nothing, in the group or in the whole table.
    ranges.RemoveNthOfGroup(2, -1);
    ranges.RemoveAt(-1);
    EXPECT_EQ(ranges.Count(), 4);
    // The index counts within the group: group 2 is now 1-5, 10-19 and 30-39, so 1 means the
    // middle one and 30-39 moves into its place.
    ranges.RemoveNthOfGroup(2, 1);  // 10-19
    ASSERT_NE(ranges.NthOfGroup(2, 1), nullptr);
    EXPECT_EQ(ranges.NthOfGroup(2, 1)->first, 30);
    ranges.RemoveExact(30, 39, 2);
    ranges.RemoveGroup(1);
    // What remains is 1-5 of group 2, so the group has an entry at index 0 and none at 1.
    EXPECT_EQ(ranges.Count(), 1);
    EXPECT_EQ(ranges.NthOfGroup(2, 1), nullptr);
}

// A document with no chapters: picking a book chooses it at once.
class BooksOnly final : public ModuleDocument {
public:
    using ModuleDocument::ModuleDocument;
    // Nothing else differs from the plain document, so with the same Bible file a changed result
    // can come only from this answer.
    bool HasChapters() const override { return false; }
};

class ChooserTest : public ::testing::Test {
protected:
    ChooserTest() {
        platform::SetScreenBitsPerPixel(16);
        // Resize gives 0 when it succeeds. The chooser's bounds name the last pixel, so 319 and
        // 239 cover the 320 by 240 device.
        EXPECT_EQ(device.Resize(320, 240), 0);
        chooser.SetBounds(0, 0, 319, 239, true);
    }

    // A Bible of a few verses of Genesis, Psalms, Matthew and John.
    void BuildBible(ModuleDocument& document) {
        builder::BibleBuilder bible;
        bible.header.name = "Chooser";
        // Psalms gets one chapter, and of that only verses 1 and 6: the gaps show whether a list
        // follows the verses present or the highest number.
        for (const auto& [book, chapter, verse] : {std::tuple{1, 1, 1},
                                                   {1, 1, 2},
                                                   {1, 2, 1},
                                                   {19, 23, 1},
                                                   {19, 23, 6},
                                                   {40, 1, 1},
                                                   {43, 3, 16}}) {
            bible.AddVerse(builder::BibleVerse{static_cast<std::uint8_t>(book),
                                               static_cast<std::uint8_t>(chapter),
                                               static_cast<std::uint8_t>(verse), "Words."});
        }
        std::string error;
        auto pdb = bible.Build(error);
        // A failed ASSERT leaves this helper only, not the test that called it, so a test would go
        // on with a document that isn't open.
        ASSERT_TRUE(pdb) << error;
        ASSERT_TRUE(pdb->Write("\\Chooser.pdb"));
        ASSERT_TRUE(document.Open("\\Chooser.pdb"));
    }
    // Row and column stay 0 and the index alone walks the items, so the list comes out in the
    // order in which a pick counts it.
    std::vector<std::string> Cells(VerseChooserItems& items) {
        std::vector<std::string> texts;
        for (int i = 0; i < items.GetCount(); ++i) {
            texts.emplace_back(items.GetItemText(0, 0, i));
        }
        return texts;
    }

    // The order matters: the device needs the window and the app, the settings need the colours
    // and the reporter, and the chooser needs the app, the host and the settings. Destruction runs
    // the other way, so the chooser goes before all that it refers to.
    platform::TempDeviceRoot root;
    FakeServices services;
    TestToolkit toolkit;
    ImageWindowSurface window{QSize(240, 320)};
    GdiGraphicsDevice device{&window, toolkit.app};
    ColorTable colors;
    VerseChooserSettings settings{colors, &services.reporter};
    VerseChooserHost host;
    VerseChooserGrid chooser{toolkit.app, host, settings};
};

TEST_F(ChooserTest, BooksThenChaptersThenVersesWithTheirTitles) {
    ModuleDocument document(services);
    BuildBible(document);
    // After the document come the level to open at and the book, chapter and verse: 0 opens the
    // top list, 2 the chapters of a book and 3 the verses of a chapter.
    chooser.Build(&document, 0, 0, 0, 0);
    EXPECT_EQ(chooser.Title(), "Select a Book");
    EXPECT_FALSE(chooser.IsBackShown());
    // Both Testaments: the book list is split, Matthew on in the second grid.
    EXPECT_TRUE(chooser.IsSplitShown());
    EXPECT_EQ(Cells(chooser.Primary()), (std::vector<std::string>{"Gen", "Psa"}));
    EXPECT_EQ(Cells(chooser.Secondary()), (std::vector<std::string>{"Mat", "Jn"}));
    // The direction keys go from grid to grid and on to the buttons.
    EXPECT_EQ(chooser.Grid1().Widget::GetNavDown(), &chooser.Grid2());
    EXPECT_EQ(chooser.Grid2().Widget::GetNavUp(), &chooser.Grid1());
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 1);
    EXPECT_EQ(chooser.Title(), "Select a Chapter - Psa");
    EXPECT_TRUE(chooser.IsBackShown());
    EXPECT_FALSE(chooser.IsSplitShown());
    // The module's own book table holds only the chapters it has.
    EXPECT_EQ(Cells(chooser.Primary()), (std::vector<std::string>{"23"}));
    // Index 0 is chapter 23 here, the list's one cell; a pick must look the number up and not take
    // index plus one.
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 0);
    EXPECT_EQ(chooser.Title(), "Select a Verse - Psa 23");
    // The verse list runs from 1 to the highest verse, so verses 2 to 5 have cells though the
    // Bible holds only 1 and 6.
    EXPECT_EQ(chooser.Primary().GetCount(), 6);
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 5);
    ASSERT_EQ(host.chosen.size(), 1u);
    // When verse is true, a, b and c are book, chapter and verse.
    EXPECT_TRUE(host.chosen[0].verse);
    EXPECT_EQ(std::vector<int>({host.chosen[0].a, host.chosen[0].b, host.chosen[0].c}),
              std::vector<int>({19, 23, 6}));
    // Back from the chapters goes to the books; a book of the second grid is that grid's.
    chooser.Build(&document, 0, 0, 0, 0);
    // Index 1 is Jn in this grid and Psa in the other, so the pick has to go by the grid as well
    // as the index.
    chooser.OnPick(chooser.Grid2(), {}, 0, 0, 1);
    EXPECT_EQ(chooser.Title(), "Select a Chapter - Jn");
    chooser.OnCommand(VerseChooserGrid::kBack);
    EXPECT_EQ(chooser.Title(), "Select a Book");
    // Go at the book level closes without moving; at the chapters it goes to chapter 1.
    chooser.OnCommand(VerseChooserGrid::kGo);
    EXPECT_EQ(host.chosen.size(), 1u);
    chooser.Build(&document, 2, 43, 0, 0);
    EXPECT_EQ(chooser.Title(), "Select a Chapter - Jn");
    chooser.OnCommand(VerseChooserGrid::kGo);
    ASSERT_EQ(host.chosen.size(), 2u);
    EXPECT_EQ(std::vector<int>({host.chosen[1].a, host.chosen[1].b, host.chosen[1].c}),
              std::vector<int>({43, 1, 1}));
}

TEST_F(ChooserTest, TheChapterLabelsOfTheAdditionsAndTheProloguesTitle) {
    ModuleDocument document(services);
    BuildBible(document);
    struct Case {
        std::int16_t book;
        std::int16_t chapter;
        const char* title;
    };
    // From 101 on, books 17 and 71 show letters: 101 and 102 of book 17 become A and B, while 101
    // of book 71 becomes P. Psalm 102 stays a number, so the label depends on the book too.
    for (const Case c :
         {Case{17, 102, "Select a Verse - Est B"}, Case{17, 101, "Select a Verse - Est A"},
          Case{71, 101, "Select a Verse - Sir P"}, Case{19, 102, "Select a Verse - Psa 102"}}) {
        // Neither book 17 nor book 71 is in this Bible; the title is made from the numbers handed
        // in and needs no such chapter in the module.
        chooser.Build(&document, 3, c.book, c.chapter, 1);
        EXPECT_EQ(chooser.Title(), c.title);
    }
}

TEST_F(ChooserTest, SortedBookNamesAreOneGridAndABookWithoutChaptersIsChosenAtOnce) {
    BooksOnly document(services);
    BuildBible(document);
    // Set before Build, which fills the lists.
    settings.sortBookNames = true;
    chooser.Build(&document, 0, 0, 0, 0);
    EXPECT_FALSE(chooser.IsSplitShown());
    EXPECT_EQ(Cells(chooser.Primary()), (std::vector<std::string>{"Gen", "Jn", "Mat", "Psa"}));
    // Index 2 is Mat in the sorted list, so the pick must lead back to book 40 and not to the
    // third book of the file. Chapter and verse are then 1.
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 2);
    ASSERT_EQ(host.chosen.size(), 1u);
    EXPECT_EQ(std::vector<int>({host.chosen[0].a, host.chosen[0].b, host.chosen[0].c}),
              std::vector<int>({40, 1, 1}));
}

TEST_F(ChooserTest, ABookOfASplitModuleWithoutItsPartFileShowsTheError) {
    SplitModuleDocument split(services);
    VerseChooserItems items(toolkit.app);
    // No file has been opened for this document, so the details of book 19 can't be had. The items
    // are used without a chooser, as the error comes from them.
    items.SetDocument(&split, false);
    EXPECT_FALSE(items.SelectBook(19));
    ASSERT_EQ(services.reporter.messages.size(), 1u);
    EXPECT_EQ(services.reporter.messages[0].text,
              "Could not get chapter and verse information for selected book.");
    EXPECT_EQ(services.reporter.messages[0].caption, " Error ");
    // The failed pick leaves the list at the books, so the reader can choose another.
    EXPECT_EQ(items.Level(), VerseChooserItems::kBooks);
}

TEST_F(ChooserTest, AnEBooksEntriesAreWalkedDownToARecordPosition) {
    builder::ZlibEBookBuilder book;
    std::string error;
    // The number of "=" signs gives the depth, and where a title has a "|" the list shows the part
    // after it.
    auto outline = builder::ReadOutline(
        "= Ruth\nIn the days.\n== Ruth 1|Ruth chapter 1\nNaomi.\n== Ruth 2|Ruth chapter 2\n"
        "Boaz.\n= Jonah\nThe word.\n",
        error);
    ASSERT_TRUE(outline) << error;
    book.sections = *outline;
    ASSERT_TRUE(book.Build().Write("\\Book.pdb"));
    ModuleDocument document(services);
    ASSERT_TRUE(document.Open("\\Book.pdb"));
    chooser.Build(&document, 0, 0, 0, 0);
    EXPECT_TRUE(chooser.Primary().EntryListMode());
    EXPECT_EQ(chooser.Primary().Level(), VerseChooserItems::kEntries);
    EXPECT_EQ(Cells(chooser.Primary()), (std::vector<std::string>{"Ruth", "Jonah"}));
    // Ruth has entries below it, so the pick opens them and the host hears nothing yet.
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 0);
    EXPECT_EQ(chooser.Title(), "Ruth");
    EXPECT_EQ(Cells(chooser.Primary()),
              (std::vector<std::string>{"Ruth chapter 1", "Ruth chapter 2"}));
    // Back up a level, and down again to a leaf: the reader goes to its record position.
    chooser.OnCommand(VerseChooserGrid::kBack);
    EXPECT_EQ(Cells(chooser.Primary()), (std::vector<std::string>{"Ruth", "Jonah"}));
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 0);
    // The entry is copied, since the pick and the Build that follow work on the list the pointer
    // comes from.
    const TocEntry second = *chooser.Primary().EntryAt(1);
    chooser.OnPick(chooser.Grid1(), {}, 0, 0, 1);
    ASSERT_EQ(host.chosen.size(), 1u);
    // When verse is false, a and b are a record and an offset in it.
    EXPECT_FALSE(host.chosen[0].verse);
    EXPECT_EQ(host.chosen[0].a, second.record);
    EXPECT_EQ(host.chosen[0].b, second.offset);
    // The place a pane shows expands the list down to its entry.
    chooser.Build(&document, 0, 0, 0, 0);
    // The return value is the index within the list reached: second of Ruth's two entries, one
    // level down.
    EXPECT_EQ(chooser.Primary().ExpandToLocation(second.record, second.offset), 1);
    EXPECT_EQ(chooser.Primary().EntryDepth(), 1u);
}

TEST_F(ChooserTest, CellsArePaintedInTheirRangesColours) {
    ModuleDocument document(services);
    BuildBible(document);
    chooser.Build(&document, 0, 0, 0, 0);
    chooser.DrawCell(chooser.Grid1(), "Psa", device, 1, 0, 0, false, false, 10, 10, 40, 20);
    const QImage& picture = *device.BackBuffer();
    // The mask takes off the alpha byte, and 11, 11 is one pixel inside the cell's corner.
    EXPECT_EQ(picture.pixel(11, 11) & 0xFFFFFF, 0xFF0000u);  // Psalms red
    // This cell starts 30 pixels lower and is 20 high, so it can't touch the first; the reference
    // to the back buffer shows the new drawing too.
    chooser.DrawCell(chooser.Grid1(), "Psa", device, 1, 0, 0, true, false, 10, 40, 40, 20);
    EXPECT_EQ(picture.pixel(11, 41) & 0xFFFFFF, 0xFFFFFFu);  // pressed: white
}

}  // namespace
}  // namespace kel
