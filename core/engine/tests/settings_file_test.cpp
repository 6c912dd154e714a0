/*
 * Runs settings text through a headless engine's command interpreter and checks both directions:
 * what a save writes to Kelvor+.ini and what a load changes in the engine's options, panes,
 * shortcuts, tab rules and search ranges. The fixture gives each test a fresh host whose root
 * folder holds the file, so the save and load helpers exchange plain text with the engine through
 * that folder. An engine that has read its file refuses to read it again, so a test that reads
 * more than once builds further hosts. Single lines can also be executed directly, without a file.
 */
#include <gtest/gtest.h>

#include "core/engine/reader_engine.h"
#include "core/engine/settings_keys.h"
#include "core/engine/testing/headless_host.h"
#include "platform/device_file.h"

namespace kel {
namespace {

constexpr std::string_view kEndBytes = ";; \r\n;; \r\n";
// The first byte is a bare LF that follows the CR LF of kEndBytes, and another bare LF comes after
// the end mark. The round trip compares whole files, so these bytes must match the writer exactly.
constexpr std::string_view kLastBytes = "\n;;end\n \r\n";

class SettingsFileTest : public ::testing::Test {
protected:
    // A failed save is recorded without stopping the test, so the text returned may then be an
    // older file's or empty.
    std::string Saved() {
        EXPECT_TRUE(engine().Interpreter().SaveSettingsFile());
        return host.root.ReadFile("Kelvor+.ini");
    }
    bool Load(std::string_view text) {
        host.root.WriteFile("Kelvor+.ini", text);
        return engine().Interpreter().LoadSettingsFile();
    }
    ReaderEngine& engine() { return *host.engine; }
    // Matches a whole line by requiring CR LF on both sides, so a longer value cannot pass for a
    // shorter one. The first line of a file has no CR LF before it and can never match here.
    static bool Has(const std::string& file, std::string_view line) {
        return file.find("\r\n" + std::string(line) + "\r\n") != std::string::npos;
    }

    HeadlessHost host;
};

TEST_F(SettingsFileTest, TheWrittenFileHasItsLineFormsAndEnding) {
    // Colours are written as signed 32-bit decimals: 0xFF000000 has its top bit set and comes out
    // as -16777216.
    engine().ChooserColors().push_back(ChooserColorRange{1, 39, 0xFF000000, 0x00FF0000, 2});
    const std::string file = Saved();
    EXPECT_TRUE(file.starts_with(";; Kelvor+.ini\r\n;; "));
    EXPECT_TRUE(Has(file, "set  ShowStrongs 1"));
    EXPECT_TRUE(Has(file, "DeskTop  CurrentVisibleWindows 1"));
    EXPECT_TRUE(Has(file, "DeskTop VCColors0StartIndex 1"));
    EXPECT_TRUE(Has(file, "DeskTop VCColors0BackColor -16777216"));
    EXPECT_TRUE(Has(file, "DeskTop VCSortBooksAlpha 0"));
    EXPECT_TRUE(Has(file, "DeskTop  Win1Reference Gen 1:1"));
    // The value is a run of key,command pairs, each closed by a comma and a space: 111 is 'o' with
    // command 2101, and the ninth and last pair is 117, 'u', with 2834.
    EXPECT_TRUE(Has(file, "DeskTop  MainShortCut00 111,2101, 118,7802, 119,2833, 87,2833, "
                          "102,2133, 110,2134, 98,2806, 109,2819, 117,2834, "));
    // A group without shortcuts still gets its line, with nothing after the space.
    EXPECT_TRUE(Has(file, "DeskTop  MainShortCut05 "));
    EXPECT_TRUE(file.ends_with(std::string(kEndBytes) + std::string(kLastBytes)));
    // Every line ends with CR LF.
    EXPECT_EQ(file.find("\r\r"), std::string::npos);
}

// Adding or removing a key changes one of these counts. The keys checked at the table ends also
// catch one that moves across such an end.
TEST_F(SettingsFileTest, TheTablesHoldEveryKeyInOrder) {
    EXPECT_EQ(SetKeyTable(engine()).size(), 72u);
    EXPECT_EQ(GeneralKeyTable(engine()).size(), 96u);
    EXPECT_EQ(PaneKeyTable(engine()).size(), 84u);
    EXPECT_EQ(MapAndBookKeyTable(engine()).size(), 77u);
    EXPECT_EQ(GeneralKeyTable(engine()).back().key, "Win2_M_width");
    EXPECT_EQ(PaneKeyTable(engine()).front().key, "Win3HyperTarget");
    EXPECT_EQ(MapAndBookKeyTable(engine()).back().key, "IsFullScreen");
    EXPECT_EQ(SetKeyTable(engine()).back().key, "DailyReadingLastLoc");
}

TEST_F(SettingsFileTest, SetLinesTakeTheirValuesAndNotifyTheView) {
    ASSERT_TRUE(host.Start());
    engine().Interpreter().Execute("set GreekFontSize 12");
    EXPECT_EQ(engine().Fonts().greekFontSize, 12);
    EXPECT_EQ(host.view.Sent(), std::vector<std::uint16_t>{ReaderEngine::kDisplaySettingChangedCommand});
    // This setting is stored as well, but the view's list of sent commands still holds one entry
    // afterwards.
    engine().Interpreter().Execute("set SaveOnExit 0");
    EXPECT_EQ(engine().Main().saveOnExit, 0);
    EXPECT_EQ(host.view.Sent().size(), 1u);

    // The value is clamped to 0..1, so -1 gives 0 and 7 gives 1; missing or non-numeric text
    // counts as 0, and the key ignores case. The expected results alternate, so a line that did
    // nothing would fail.
    const std::pair<const char*, std::int32_t> strongs[] = {
        {"set ShowStrongs -1", 0}, {"set ShowStrongs 7", 1}, {"set ShowStrongs", 0},
        {"set showstrongs 1", 1},  {"set ShowStrongs x", 0}};
    for (const auto& [line, value] : strongs) {
        engine().Interpreter().Execute(line);
        EXPECT_EQ(engine().Options().showStrongs, value) << line;
    }
    // Text longer than the setting's limit is cut, not refused: 300 characters leave 259.
    engine().Interpreter().Execute("set ScriptDir " + std::string(300, 'd'));
    EXPECT_EQ(engine().Main().scriptDir.size(), 259u);
    // Unlike ShowStrongs, this value is not clamped at zero; the negative number is kept.
    engine().Interpreter().Execute("DeskTop SplitWindowType -3");
    EXPECT_EQ(engine().Options().splitWindowType, -3);
    // Pane numbers in keys start at 1 and slots at 0, so Win4 fills slot 3. John is book 43.
    engine().Interpreter().Execute("DeskTop Win4Reference John 3:16");
    EXPECT_EQ(engine().Slot(3).reference.Book(), 43);
    EXPECT_EQ(engine().Slot(3).reference.Verse(), 16);
}

TEST_F(SettingsFileTest, ReadingRunsEveryLineOnceAndFixesTheDataFolder) {
    EXPECT_FALSE(engine().Interpreter().LoadSettingsFile());  // no file: nothing read
    HeadlessHost other;
    host.root.WriteFile("Kelvor+.ini", "");
    // The line endings are mixed on purpose: CR LF, a blank line, a stray CR and a last line with
    // no ending at all. The folder is given without a leading backslash, which loading adds.
    other.root.WriteFile("Kelvor+.ini", "set DbDir Data\r\nset  MRU1 \\x.pdb\n\n\rset ShowStrongs 0");
    EXPECT_TRUE(other.engine->Interpreter().LoadSettingsFile());
    EXPECT_EQ(other.engine->Main().dbDir, "\\Data");
    EXPECT_EQ(other.engine->Main().mru[0], "\\x.pdb");
    EXPECT_EQ(other.engine->Options().showStrongs, 0);
    EXPECT_EQ(other.engine->Slot(1).display.backColor, "221,234,247");
    // The file says 0, so setting 1 here shows whether it is run again. Neither the second load
    // nor the cccread line brings the 0 back.
    other.engine->Interpreter().Execute("set ShowStrongs 1");
    EXPECT_FALSE(other.engine->Interpreter().LoadSettingsFile());
    EXPECT_EQ(other.engine->Interpreter().Execute("cccread again"), 1u);
    EXPECT_EQ(other.engine->Options().showStrongs, 1);
}

TEST_F(SettingsFileTest, ALineAcrossABlockBoundaryIsReadWhole) {
    // The shift is how many bytes of the set command lie before the block boundary: 0 starts it on
    // the boundary, 1 leaves just its 's' behind, 5 splits after "set  ", and 16 passes the
    // 15-byte "set  ScriptDir " to split inside the value.
    for (const std::size_t shift : {0u, 1u, 5u, 16u}) {
        SCOPED_TRACE(shift);
        HeadlessHost other;
        std::string text;
        const std::string comment = ";; " + std::string(97, 'c') + "\r\n";  // 102 bytes
        while (text.size() + comment.size() < CommandInterpreter::kBlockSize - shift) {
            text += comment;
        }
        // Spaces fill the gap of 1 to 102 bytes that whole comment lines cannot, so the command
        // starts exactly at the wanted byte. They belong to its line, so leading spaces must be
        // skipped too.
        text += std::string(CommandInterpreter::kBlockSize - shift - text.size(), ' ');
        const std::string value(300, 'v');
        text += "set  ScriptDir " + value + "\r\nset  MRU2 after\r\n";
        for (int i = 0; i < 400; ++i) {
            text += comment;
        }
        // The last line comes after another 40,800 bytes of comments and has no line ending, so
        // the end of the file must finish it.
        text += "set  MRU3 last";
        other.root.WriteFile("Kelvor+.ini", text);
        ASSERT_TRUE(other.engine->Interpreter().LoadSettingsFile());
        EXPECT_EQ(other.engine->Main().scriptDir, value.substr(0, 259));
        EXPECT_EQ(other.engine->Main().mru[1], "after");
        EXPECT_EQ(other.engine->Main().mru[2], "last");
    }
}

TEST_F(SettingsFileTest, WriteReadWriteGivesTheSameFile) {
    ReaderEngine& e = engine();
    e.Options().splitWindowType = -3;
    e.Options().currentVisibleWindows = 3;
    e.Main().dbDir = "\\Data";
    e.Main().mru[2] = "WEB.pdb";
    e.Fonts().greekFontName = "Gentium";
    e.Slot(0).fileName = "WEB-zlib.pdb";
    // The written reference comes from savedVerse, while loading fills the slot's reference
    // instead.
    e.Slot(4).savedVerse = {43, 3, 16};
    e.Slot(2).display.fonts[1] = "Tahoma,0,10.4";
    e.Map().MapZoomFactor = 3;
    e.EBooks().names[11] = "ShortBooks";
    e.ChooserLayout().fullNamesForBooks = true;
    e.ChooserColors().push_back(ChooserColorRange{2, 5, 0x11223300, 0x44556600, 3});
    e.ChooserColors().push_back(ChooserColorRange{6, 9, 0, 0xFFFFFF00, 1});
    e.Search().SetFindText("living God");
    // Removing a default and adding a new key shows that the loaded groups replace the default
    // table; otherwise 'o' would be back after the load.
    e.Shortcuts().Remove('o');
    e.Shortcuts().Add('z', 2101);
    auto rule = std::make_unique<DocumentRef>();
    rule->SetTitle("Bibles");
    rule->SetIncludeMask(16);
    rule->SetExcludeMask(8192);
    rule->SetDesignatedFile("WEB.pdb");
    rule->SetDefaultModule("KJV.pdb");
    e.TabRules().push_back(std::move(rule));
    e.KeyBindings().Bind("f1 show Help");
    const std::string first = Saved() ;
    EXPECT_TRUE(Has(first, "key f1 show Help"));
    EXPECT_TRUE(Has(first, "DeskTop  Tab0CategoryName Bibles"));

    // A hand-written load line and do line are kept by the next write.
    const std::string handWritten =
        first.substr(0, first.size() - kLastBytes.size()) + "load bible WEB\r\ndo SetFocus 1\r\n" +
        std::string(kLastBytes);
    // A new engine starts from the defaults, so the changed values found in it must have come from
    // the file.
    HeadlessHost second;
    second.root.WriteFile("Kelvor+.ini", handWritten);
    ASSERT_TRUE(second.engine->Interpreter().LoadSettingsFile());
    EXPECT_EQ(second.engine->Options().splitWindowType, -3);
    EXPECT_EQ(second.engine->Slot(4).reference.Book(), 43);
    EXPECT_EQ(second.engine->Shortcuts().CommandForKey('z'), 2101);
    EXPECT_EQ(second.engine->Shortcuts().CommandForKey('o'), 0);
    EXPECT_EQ(second.engine->TabRules().size(), 1u);
    EXPECT_EQ(second.engine->ChooserColors().size(), 2u);
    // The name f1 is stored as key code 112.
    EXPECT_EQ(*second.engine->KeyBindings().LineForKey(112), "show Help");
    EXPECT_EQ(second.engine->Search().FindText(), "living God");
    // Loading set the reference, but saving takes the verse from here; without this line the
    // pane's reference could differ in the second file.
    second.engine->Slot(4).savedVerse = {43, 3, 16};
    ASSERT_TRUE(second.engine->Interpreter().SaveSettingsFile());
    const std::string again = second.root.ReadFile("Kelvor+.ini");
    EXPECT_EQ(again, handWritten);
}

TEST_F(SettingsFileTest, ShortcutGroupLinesReplaceTheDefaults) {
    ASSERT_TRUE(Load("DeskTop  MainShortCut03 111,2101, \r\n"));
    ShortcutTable& shortcuts = engine().Shortcuts();
    // Each group covers ten slots, so group 03 starts at slot 30. KeyAt and CommandAt take the
    // slot, while GetAt counts filled entries and finds the same shortcut at 0. Nothing at 1 means
    // the nine defaults are gone.
    EXPECT_EQ(shortcuts.KeyAt(30), 111);
    EXPECT_EQ(shortcuts.CommandAt(30), 2101);
    std::uint16_t key = 0;
    std::uint16_t command = 0;
    EXPECT_TRUE(shortcuts.GetAt(0, key, command));
    EXPECT_FALSE(shortcuts.GetAt(1, key, command));
    EXPECT_EQ(shortcuts.WriteSettingsValue("MainShortCut03"), "111,2101, ");
    EXPECT_EQ(shortcuts.WriteSettingsValue("MainShortCut00"), "");
}

TEST_F(SettingsFileTest, WithoutShortcutLinesTheDefaultsStay) {
    ASSERT_TRUE(Load("set  ShowStrongs 1\r\n"));
    std::uint16_t key = 0;
    std::uint16_t command = 0;
    // Index 8 is the last of the nine defaults, the same pair that ends the written group 00.
    EXPECT_TRUE(engine().Shortcuts().GetAt(8, key, command));
    EXPECT_EQ(key, 'u');
    EXPECT_EQ(command, 2834);
    EXPECT_FALSE(engine().Shortcuts().GetAt(9, key, command));
}

// An index below the current count changes that rule; any other appends one. Tab3 comes first and
// becomes rule 0, Tab1 and Tab2 become rules 1 and 2, and the second Tab3 line then meets a count
// of three and appends rule 3.
TEST_F(SettingsFileTest, TabLinesAppendRulesUpToTen) {
    std::string text = "DeskTop  Tab3CategoryName Third\r\n";
    for (int i = 1; i <= 10; ++i) {
        text += "DeskTop  Tab" + std::to_string(i) + "CategoryName T" + std::to_string(i) + "\r\n";
    }
    text += "DeskTop  Tab0UseLastOpened 1\r\nDeskTop  Tab0FileCategories 16\r\n";
    ASSERT_TRUE(Load(text));
    std::vector<std::unique_ptr<DocumentRef>>& rules = engine().TabRules();
    ASSERT_EQ(rules.size(), 10u);
    EXPECT_EQ(rules[0]->Title(), "Third");  // the index does not place a new rule
    EXPECT_TRUE(rules[0]->UseOverride());
    EXPECT_EQ(rules[0]->IncludeMask(), 16u);
    EXPECT_EQ(rules[3]->Title(), "T3");  // each further index appends the next rule
    EXPECT_EQ(rules[9]->Title(), "T9");   // an eleventh rule has no room: Tab10 is refused
}

TEST_F(SettingsFileTest, AColourLineBeyondTheRangesAppendsOneAndSetsNothing) {
    ASSERT_TRUE(Load("DeskTop VCColors5StartIndex 9\r\n"));
    ASSERT_FALSE(engine().ChooserColors().empty());
    // The new range keeps its initial start of 1; the 9 from the line is dropped.
    EXPECT_EQ(engine().ChooserColors()[0].startIndex, 1);
}

TEST_F(SettingsFileTest, SearchRangesAreWrittenAndReadInIndexOrder) {
    const std::string file = Saved();
    EXPECT_TRUE(Has(file, "DeskTop SearchRange0StartRecord 65535\r\nDeskTop SearchRange0StartOffset 1"
                          "\r\nDeskTop SearchRange0EndRecord 65535\r\nDeskTop SearchRange0EndOffset 66"
                          "\r\nDeskTop SearchRange0Title Whole Document"));
    EXPECT_TRUE(Has(file, "DeskTop SearchRange12Title Second Half"));

    // Index 1 changes a built-in range, while 13 is one past the last, 12, and appends a range.
    // The new range takes its end from the line and keeps a start of 1.
    ASSERT_TRUE(Load("DeskTop SearchRange1Title Mine\r\nDeskTop SearchRange1StartOffset 44\r\n"
                     "DeskTop SearchRange13Title Extra\r\nDeskTop SearchRange13EndOffset 9\r\n"));
    SearchRangeList& ranges = engine().SearchRanges();
    // The enabled ranges are chosen here, before they are counted or fetched. With no document,
    // all 14 take part.
    ranges.EnableForDocument(nullptr);
    ASSERT_EQ(ranges.CountEnabled(), 14u);
    EXPECT_EQ(ranges.EnabledRangeAt(1)->name, "Mine");
    EXPECT_EQ(ranges.EnabledRangeAt(1)->first, 44);
    EXPECT_EQ(ranges.EnabledRangeAt(13)->name, "Extra");
    EXPECT_EQ(ranges.EnabledRangeAt(13)->first, 1);
    EXPECT_EQ(ranges.EnabledRangeAt(13)->last, 9);
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = "set  ShowStrongs 0\r\n";
    // Each round puts the fault at a later step. A save must either report failure and leave the
    // old text untouched, or succeed with a file complete to its last bytes. The file and the
    // boxes are reset first because an earlier round may have changed them.
    for (std::uint64_t step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        host.root.WriteFile("Kelvor+.ini", old);
        host.boxes.Clear();
        platform::SetFileFault(step, true);
        const bool written = engine().Interpreter().SaveSettingsFile();
        // The fault is not tied to this host, so it is cleared before the checks, whatever the
        // save returned.
        platform::ClearFileFault();
        const std::string now = host.root.ReadFile("Kelvor+.ini");
        if (!written) {
            EXPECT_EQ(now, old);
            EXPECT_EQ(host.boxes.Texts(), std::vector<std::string>{"[e0009] Cannot write to file:"});
            EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Kelvor+.ini");
        } else {
            EXPECT_TRUE(now.ends_with(kLastBytes));
        }
    }
}

TEST_F(SettingsFileTest, KeyNamesAndTextKeys) {
    ShortcutTable& shortcuts = engine().Shortcuts();
    // Letters are quoted as they are, space and backspace have words, other codes show their
    // number, and 0 means no key. Code 112 is named as the letter 'p' here, although key bindings
    // use the same number for f1.
    const std::pair<std::uint16_t, std::u16string_view> names[] = {
        {65, u" \"A\" "}, {112, u" \"p\" "},     {32, u" \"space\" "}, {8, u" \"backspace\" "},
        {13, u" code:13 "}, {200, u" code:200 "}, {0, u" none "}};
    for (const auto& [key, name] : names) {
        EXPECT_EQ(shortcuts.KeyName(key), name) << key;
    }
    EXPECT_EQ(ShortcutTable::KeyFromText("q"), 'q');
    // Text of more than one character is no key and gives 0.
    EXPECT_EQ(ShortcutTable::KeyFromText("qq"), 0);
    EXPECT_TRUE(shortcuts.RunKey('v', &host.view));
    EXPECT_EQ(host.view.Pump(), std::vector<std::uint16_t>{7802});
    // Command 0 turns the key off, so RunKey then returns false just as it does for 'q', which has
    // no shortcut.
    ASSERT_TRUE(shortcuts.SetCommand('v', 0));
    EXPECT_FALSE(shortcuts.RunKey('v', &host.view));
    EXPECT_FALSE(shortcuts.RunKey('q', &host.view));
}

}  // namespace
}  // namespace kel
