// The search state: its settings and start values, the query helpers, the view's search
// commands; and the search ranges.
#include <gtest/gtest.h>

#include "content/search/search_range_list.h"
#include "content/search/tests/search_fixture.h"
#include "platform/device_file.h"
#include "store/book_name_table.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/module_toc_builder.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;
using List = std::vector<std::string>;

// The table and SettingKeys() are walked in step, so the order of the keys is checked as well as
// their start values. A key added to the session needs a row at the same position here. Setting()
// hands numbers back as text, which is why the table holds strings throughout.
TEST(SearchSessionSettingsTest, StartValuesAndSettingsKeys) {
    SearchSession session;
    const std::pair<std::string_view, std::string_view> starts[] = {
        {"FindText", "Jesus"},
        {"FindVerseRange", "1"},
        {"FindMode", "1"},
        {"FindSearchRange", "0"},
        {"FindInWindow", "0"},
        {"FindWrapContext", "1"},
        {"FindRefOnSeparateLine", "1"},
        {"FindIndentLine", "0"},
        {"FindLinkToDefaultBible", "0"},
        {"FindWindowToOpenSearchIn", "1"},
        {"FindUseFullVerseForContext", "1"},
        {"FindOrigLangSearchOption", "0"},
        {"FindRangeStart1", "1"},
        {"FindRangeStart2", "1"},
        {"FindRangeStart3", "40"},
        {"FindRangeEnd1", "66"},
        {"FindRangeEnd2", "39"},
        {"FindRangeEnd3", "66"},
        {"BeginSearch_eBook1", "0"},
        {"EndSearch_eBook1", "100"},
    };
    // An assertion that stops the test, because the loop below indexes SettingKeys() by the length
    // of this table.
    ASSERT_EQ(SearchSession::SettingKeys().size(), std::size(starts));
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        EXPECT_EQ(SearchSession::SettingKeys()[i], starts[i].first);
        EXPECT_EQ(session.Setting(starts[i].first), std::string(starts[i].second))
            << starts[i].first;
    }
    // The stored ranges start as books 1 to 66, 1 to 39 and 40 to 66; the current first and last
    // book agree with the first of these.
    EXPECT_EQ(session.CurrentFirstBook(), 1u);
    EXPECT_EQ(session.CurrentLastBook(), 66u);

    EXPECT_TRUE(session.SetSetting("FindInWindow", "1"));
    // Blanks around a number are accepted: " 12 " is read back below as 12. StoredRangeEnd counts
    // from 0, so the key ending in 2 is range 1 there.
    EXPECT_TRUE(session.SetSetting("FindRangeEnd2", " 12 "));
    // An overlong text is accepted but cut: of these 150 characters FindText() keeps 101.
    EXPECT_TRUE(session.SetSetting("FindText", std::string(150, 'q')));
    // A refused value leaves the old one in place, so FindMode still reads "1" below. An unknown
    // key is refused too, and reading it gives nullopt, not an empty string.
    EXPECT_FALSE(session.SetSetting("FindMode", "two"));
    EXPECT_FALSE(session.SetSetting("FindNothing", "1"));
    EXPECT_TRUE(session.ResultsInMainScreen());
    EXPECT_EQ(session.StoredRangeEnd(1), 12u);
    EXPECT_EQ(session.FindText().size(), 101u);
    EXPECT_EQ(session.Setting("FindMode"), "1");
    EXPECT_EQ(session.Setting("FindNothing"), std::nullopt);

    // Hit 3 gives Reset() something to clear. The second call uses an index beyond the hit table
    // and has to be harmless; no expectation reads that slot.
    session.SetHit(3, 9, 10, "Module");
    session.SetHit(600, 1, 1, "past the table");
    // Reset() covers both kinds of state: the settings go back to their start values and the hit
    // table is emptied.
    session.Reset();
    EXPECT_EQ(session.Setting("FindInWindow"), "0");
    EXPECT_EQ(session.Hit(3).module, "");
}

TEST(SearchSessionQueryTest, QueryHelpers) {
    // Strong's numbers become the tag they stand for, typed with or without brackets.
    const std::pair<std::string, std::string> strongs[] = {
        {"H1234", "<H1234>"}, {"<H1234>", "<H1234>"}, {" <G26 > ", "<G26>"}, {"love", "love"}};
    for (const auto& [typed, searched] : strongs) {
        std::string query = typed;
        FormatStrongsQuery(query);
        EXPECT_EQ(query, searched) << typed;
    }

    // Starts as true so that the false expected after "begin*" must have been written by the call
    // itself.
    bool leading = true;
    std::string word;
    // A star at the end is left out of the word and gives leading = false, while a star inside, as
    // in "be*gin", gives true.
    EXPECT_TRUE(CopyQueryWord(word, "begin*", 29, leading));
    EXPECT_EQ(word, "begin");
    EXPECT_FALSE(leading);
    EXPECT_TRUE(CopyQueryWord(word, "be*gin", 29, leading));
    EXPECT_TRUE(leading);
    // Copying drops the first star and ends at the second: "ab" and "cd" are joined to "abcd", and
    // "ef" is left out.
    EXPECT_TRUE(CopyQueryWord(word, "ab*cd*ef", 29, leading));
    EXPECT_EQ(word, "abcd");
    // The number is the most characters copied. "abcdef" with a limit of 3 returns false but still
    // leaves "abc" in the word, so a false result does not mean an empty word.
    EXPECT_FALSE(CopyQueryWord(word, "abcdef", 3, leading));
    EXPECT_EQ(word, "abc");

    BookNameTable names;
    // Books are numbered from 1, which leaves 0 free to mean that no book has this name.
    EXPECT_EQ(ParseBookFromWideText(names, u"1 John"), 62u);
    EXPECT_EQ(ParseBookFromWideText(names, u"Genesis"), 1u);
    EXPECT_EQ(ParseBookFromWideText(names, u"Nowhere"), 0u);

    SearchSession session;
    // Set to something other than 0 so that the check after the split shows that SplitQueryWords
    // puts the current hit back to the start.
    session.SetCurrentHit(5);
    session.SplitCopy() = "one two three four five six seven eight nine ten eleven";
    session.SplitQueryWords(0);
    // The text has eleven words and ten are kept; the eleventh is dropped without an error.
    EXPECT_EQ(session.WordCount(), 10u);
    EXPECT_EQ(session.CurrentHit(), 0u);
}

// ---- Search ranges ------------------------------------------------------------------------------

std::vector<std::string> EnabledNames(const SearchRangeList& list) {
    // The index counts enabled ranges, not slots, so it must stay below CountEnabled(): beyond
    // that EnabledRangeAt gives a null pointer, and the name is read here without a check.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.CountEnabled(); ++i) {
        names.push_back(list.EnabledRangeAt(i)->name);
    }
    return names;
}

TEST(SearchRangeListTest, HoldsThePredefinedRangesAndAtMostTwenty) {
    SearchRangeList list;
    ASSERT_EQ(list.Count(), 13u);
    EXPECT_EQ(list.RangeAt(0)->name, "Whole Document");
    EXPECT_EQ(list.RangeAt(9)->name, "Paul's Epistles (Rom - Phm)");
    EXPECT_TRUE(list.RangeAt(10)->IsBookRange());
    EXPECT_EQ(list.RangeAt(10)->last, 65u);
    EXPECT_TRUE(list.RangeAt(12)->IsPercentRange());
    // The predefined ranges are there from the start, but none is enabled until EnableForDocument
    // has run.
    EXPECT_EQ(list.CountEnabled(), 0u);
    // Thirteen predefined ranges and these seven fill the list to its limit of 20. The name has 40
    // characters and is cut to 31 without the range being refused.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(list.AddBookRange(1, 2, "A name longer than thirty-one characters"));
    }
    EXPECT_EQ(list.RangeAt(19)->name.size(), 31u);
    // A 21st range is refused.
    EXPECT_FALSE(list.AddPercentRange(0, 10, "21st"));
    EXPECT_EQ(list.Count(), 20u);
    // Replaces the contents instead of adding to them: the full list of 20 goes back to 13 and the
    // seven ranges added above are gone.
    list.AddPredefined();
    EXPECT_EQ(list.Count(), 13u);
}

TEST(SearchRangeListTest, RemovingKeepsTheCurrentRangeValid) {
    SearchRangeList list;
    // With no document to fit against, every range is enabled, so enabled indexes and slots are
    // the same numbers in the rest of this test.
    list.EnableForDocument(nullptr);
    EXPECT_EQ(list.CountEnabled(), 13u);
    list.SelectEnabled(4);
    EXPECT_EQ(list.CurrentIndex(), 4);
    list.RemoveEnabled(4);  // the current one: the slot before it becomes current
    EXPECT_EQ(list.CurrentIndex(), 3);
    list.RemoveEnabled(8);  // after the current one
    EXPECT_EQ(list.CurrentIndex(), 3);
    EXPECT_EQ(list.Count(), 11u);
    list.SelectEnabled(0);
    list.RemoveEnabled(0);  // the first slot, current: the new first one is current
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_EQ(list.RangeAt(0)->name, "Old Testament (Gen - Mal)");
    list.RemoveEnabled(30);  // no such range
    EXPECT_EQ(list.Count(), 10u);
    // Ten ranges are left, with indexes 0 to 9, so 10 is the first one outside. A slot lookup
    // answers -1 there and a range lookup a null pointer.
    EXPECT_EQ(list.SlotOfEnabled(10), -1);
    EXPECT_EQ(list.EnabledRangeAt(25), nullptr);

    SearchRangeList copy;
    // Gives the target 14 ranges of its own, so the count of 10 after CopyTo shows that they were
    // replaced and not added to.
    copy.AddBookRange(5, 6, "Dropped");
    list.SelectEnabled(2);
    list.CopyTo(copy);
    EXPECT_EQ(copy.Count(), 10u);
    EXPECT_EQ(copy.CurrentIndex(), 2);
    EXPECT_EQ(copy.CountEnabled(), 10u);
    // "Second Half" was in slot 12, the last of 13. Three removals before it move it down to slot
    // 9.
    EXPECT_EQ(copy.RangeAt(9)->name, "Second Half");
}

// Adds the opening of real modules to the range tests, since what EnableForDocument enables
// depends on the books or the kind of the document.
class SearchRangeDocumentTest : public SearchRunFixture {};

TEST_F(SearchRangeDocumentTest, EnablesTheRangesThatFitTheDocument) {
    WordIndexOptions options;
    // The books present are 40, 43 and 66. The whole range shrinks to 40 to 66 and the Gospels, 40
    // to 43, are enabled. Paul's Epistles, 45 to 57, lie between the ends but have no book here
    // and stay disabled, so lying inside the document's span is not enough.
    OpenBible({{40, 1, 1, "The book."}, {43, 1, 1, "In the beginning."}, {66, 1, 1, "Amen."}},
              options);
    SearchRangeList list;
    list.SelectEnabled(3);
    list.EnableForDocument(document_.get());
    EXPECT_EQ(EnabledNames(list),
              (List{"Whole Document", "New Testament (Mat - Rev)", "Gospels (Mat - Jn)"}));
    EXPECT_EQ(list.RangeAt(0)->first, 40u);
    EXPECT_EQ(list.RangeAt(0)->last, 66u);
    EXPECT_FALSE(list.IsEnabled(1));  // "Old Testament (Gen - Mal)"
    // The current slot is not enabled: it counts as the first enabled one.
    EXPECT_EQ(list.CurrentEnabledIndex(), 0u);
    // Slot and enabled index differ here: the Gospels are in slot 8 but are the third enabled
    // range, so their enabled index is 2.
    EXPECT_EQ(list.EnabledIndexOfSlot(8), 2);

    // An e-book: the percentage ranges.
    std::string error;
    options.compression = 8;
    const auto records = builder::BuildWordIndexedEBook("Some text of a book.", options, error);
    ASSERT_TRUE(records.has_value()) << error;
    OpenRecords(builder::WordIndexedModule(builder::WordIndexedHeader(*records, options, nullptr),
                                           "Copyright", *records),
                "Book.pdb");
    // The same list is fitted again. The enabled set is worked out anew, so the New Testament and
    // Gospels drop out, and slot 0 changes from books 40 to 66 to a percentage range ending at
    // 100.
    list.EnableForDocument(document_.get());
    EXPECT_EQ(EnabledNames(list), (List{"Whole Document", "First Half", "Second Half"}));
    EXPECT_TRUE(list.RangeAt(0)->IsPercentRange());
    EXPECT_EQ(list.RangeAt(0)->last, 100u);
}

TEST_F(SearchRangeDocumentTest, ABibleWithATableOfContentsTakesItsBooksFromIt) {
    builder::TocTreeBuilder toc;
    toc.jumpTable = true;
    // The fourth value of the entry is the book. With 19, 20 and 23 as top nodes, the whole range
    // expected below runs from the first to the last of them, 19 to 23.
    for (const std::uint8_t book : {std::uint8_t{19}, std::uint8_t{20}, std::uint8_t{23}}) {
        builder::TocNode node;
        node.entry = {40, 0, 0, book, 0, 0, 0, 0};
        toc.top.push_back(node);
    }
    builder::IndexedModuleBuilder module;
    module.header.subVersion = 9;
    module.groupA = toc.Build(module.GroupAFirst());
    module.groupC = builder::BuildTitleGroup({}, 2);
    module.textRecords = {{'t'}};
    ASSERT_TRUE(module.Write("\\Toc.pdb"));
    ModuleDocument document(services_);
    ASSERT_TRUE(document.Open("\\Toc.pdb"));
    ASSERT_TRUE(document.IsBibleText());
    SearchRangeList list;
    list.EnableForDocument(&document);
    EXPECT_EQ(list.RangeAt(0)->first, 19u);
    EXPECT_EQ(list.RangeAt(0)->last, 23u);
}

// ---- The view's search commands -----------------------------------------------------------------

class SearchCommandTest : public SearchRunFixture {
protected:
    // What the commands ask of the engine.
    SearchSession::Commands Engine() {
        // Made afresh for each command, so that what a test has just set in services_ is in force
        // for the call.
        return {services_.panes, services_.navigator, services_.search, engines_};
    }

    // "light" is in three of the four verses. Stepping on from 1:1 has to pass over 1:2, then
    // cross into another chapter and finally into another book.
    const std::vector<BibleVerse> verses_ = {
        {1, 1, 1, "light one"}, {1, 1, 2, "dark"}, {1, 2, 1, "light two"}, {40, 1, 1, "light"}};
};

TEST_F(SearchCommandTest, StartAndNextStepThroughTheHitsOfAVerseModule) {
    WordIndexOptions options;
    options.recordSize = 10;
    OpenBible(verses_, options);
    session_.SetFindText("light");
    services_.panes.currentDocument = document_.get();
    // StartSearch counts this verse itself as a candidate and shows 1:1. The same place before
    // SearchNext leads to chapter 2, since Next begins after the pending verse.
    services_.search.pendingVerse = PanePlace{1, 1, 1, 0};
    ASSERT_TRUE(session_.StartSearch(Engine()));
    ASSERT_EQ(services_.navigator.versesShown.size(), 1u);
    EXPECT_EQ(services_.navigator.versesShown[0].chapter, 1u);
    EXPECT_EQ(services_.navigator.versesShown[0].verse, 1u);

    // Search Next goes on after the pending verse (the view keeps it at the verse shown).
    services_.search.pendingVerse = PanePlace{1, 1, 1, 0};
    session_.SearchNext(Engine());
    ASSERT_EQ(services_.navigator.versesShown.size(), 2u);
    EXPECT_EQ(services_.navigator.versesShown[1].chapter, 2u);
    services_.search.pendingVerse = PanePlace{1, 2, 1, 0};
    session_.SearchNext(Engine());
    ASSERT_EQ(services_.navigator.versesShown.size(), 3u);
    EXPECT_EQ(services_.navigator.versesShown[2].book, 40u);
    // Three verses have been shown but only two refreshes counted: StartSearch shows its hit
    // without one.
    EXPECT_EQ(services_.navigator.refreshes, 2);  // after each Search Next
    EXPECT_FALSE(session_.Navigating());

    // With searching switched off StartSearch returns false and SearchNext does nothing, so the
    // count of verses shown stays at 3.
    services_.search.canSearch = false;
    EXPECT_FALSE(session_.StartSearch(Engine()));
    session_.SearchNext(Engine());
    EXPECT_EQ(services_.navigator.versesShown.size(), 3u);
}

TEST_F(SearchCommandTest, NextStepsThroughTheHitTableOfAWordIndexedModule) {
    WordIndexOptions options;
    options.compression = 8;
    OpenBible(verses_, options);
    session_.SetFindText("light");
    services_.panes.currentDocument = document_.get();
    // The list run fills the hit table that SearchNext steps through; without it there would be
    // nothing to step to.
    const SearchOutcome outcome = RunList(*document_);
    ASSERT_EQ(outcome.hits, 3u);
    // The current hit starts at 0, so the first step shows hit 1 and the second hit 2. The third
    // has no hit 3 to go to and does not wrap round to 0.
    session_.SearchNext(Engine());
    session_.SearchNext(Engine());
    session_.SearchNext(Engine());  // past the last hit: nothing more is shown
    ASSERT_EQ(services_.navigator.recordsShown.size(), 2u);
    EXPECT_EQ(session_.CurrentHit(), 2u);
    EXPECT_EQ(services_.navigator.recordsShown[0].record, session_.Hit(1).record);
    EXPECT_EQ(services_.navigator.recordsShown[1].pane, -1);
    EXPECT_TRUE(services_.navigator.documentsOpened.empty());
}

TEST_F(SearchCommandTest, NextSearchesTheIndexModuleOfAnOriginalLanguageText) {
    WordIndexOptions options;
    options.recordSize = 10;
    // The verses are written to the index module alone. The Septuagint opened below has no verse
    // text, so a hit can only come from the index.
    WriteBible(verses_, options, "LXX_index.pdb");
    builder::ModuleHeaderBuilder header;  // a zlib Septuagint
    header.mainFlags = main_flags::kSeptuagint;
    OpenRecords({header.Build(), {'C'}}, "Septuagint.pdb");
    // The folder in which the index module is looked for; it has to match the root path the
    // fixture writes to.
    services_.folders.databaseDir = "\\";
    services_.panes.currentDocument = document_.get();
    services_.panes.paneVerses[0] = PanePlace{1, 1, 1, 0};
    session_.SetFindText("light");
    session_.SearchNext(Engine());
    ASSERT_EQ(services_.navigator.versesShown.size(), 1u);
    EXPECT_EQ(services_.navigator.versesShown[0].chapter, 2u);  // after the pane's verse
    EXPECT_EQ(services_.navigator.refreshes, 1);

    // Without its index module nothing moves; the missing file is reported.
    ASSERT_TRUE(platform::DeleteDeviceFile("\\LXX_index.pdb"));
    session_.SearchNext(Engine());
    EXPECT_EQ(services_.navigator.versesShown.size(), 1u);
    EXPECT_EQ(services_.navigator.refreshes, 1);
    ASSERT_FALSE(services_.reporter.messages.empty());
    EXPECT_EQ(services_.reporter.messages.back().caption, "Missing search file:");
}

TEST_F(SearchCommandTest, OtherDocumentsTakeTheQueryAsAReference) {
    builder::ModuleHeaderBuilder header;  // a zlib module
    OpenRecords({header.Build(), {'C'}}, "Zlib.pdb");
    services_.panes.currentDocument = document_.get();
    // Makes the fake service accept the query as a reference, so StartSearch succeeds. The query
    // must reach it unchanged and the verse is then shown once.
    services_.search.referenceParses = true;
    session_.SetFindText("John 3:16");
    EXPECT_TRUE(session_.StartSearch(Engine()));
    EXPECT_EQ(services_.search.parsedReferences, List{"John 3:16"});
    EXPECT_EQ(services_.search.pendingVerseShown, 1);
}

}  // namespace
}  // namespace kel
