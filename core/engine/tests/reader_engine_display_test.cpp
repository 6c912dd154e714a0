// The panes' colours and fonts, red letters, Strong's display and re-layout, through the headless
// host: what the panes and their style sheets are given.
#include <gtest/gtest.h>

#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "core/engine/tests/engine_fixture.h"
#include "platform/system_info.h"
#include "store/module_header.h"
#include "toolkit/drawing/font_table.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/screen_panel.h"
#include "tools/module_builder/bible_builder.h"

namespace kel {
namespace {

// Expected colours go through the same conversion as the engine's, so the tests do not depend on
// how a device colour is laid out.
constexpr std::uint32_t Device(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorTable::DeviceColor(r, g, b);
}

// Slots are filled before Start when a test wants the engine to come up with those settings. After
// Start, a changed slot or option is followed by the matching Apply, Toggle or Refresh call, and
// the recording panes then show what reached them.
class EngineDisplayTest : public EngineFixture {
protected:
    // The reference points into the pane's own style sheet, and a name the sheet lacks is reported
    // as a test failure.
    TextStyle& Style(int pane, std::string_view name) {
        TextStyle* style = Pane(pane).styles->FindStyle(name);
        EXPECT_NE(style, nullptr) << name;
        return *style;
    }
};

TEST_F(EngineDisplayTest, ThePanesColoursGoToTheGridThePaneItsTextAndTheScreen) {
    engine.Slot(0).display.textColor = "10,20,30";
    engine.Slot(0).display.backColor = "200,210,220";
    engine.Slot(1).display.textColor = "1,2,3";
    Start(2);
    const std::uint32_t text = Device(10, 20, 30);
    const std::uint32_t back = Device(200, 210, 220);
    // The second argument picks the colour of the pane: 0 is its text and 1 its background.
    EXPECT_EQ(engine.Colors().DisplayColor(0, 0), text);
    EXPECT_EQ(engine.Colors().DisplayColor(0, 1), back);
    EXPECT_EQ(Pane(0).textColor, text);
    EXPECT_EQ(Pane(0).backColor, back);
    EXPECT_EQ(engine.PaneBackDisplayColor(0), back);
    EXPECT_EQ(Style(0, "fr").GetForeground(), text);
    EXPECT_EQ(Style(0, "fr").GetBackground(), back);
    // Pane 1 colours the screen around the panes.
    EXPECT_EQ(host.panes.container->GetForeColor(), text);
    // The pane counted as 1 in the comment above has index 0 in the code, so slot 0's text colour
    // is expected here.
    EXPECT_EQ(engine.Root()->GetForeColor(), text);
    EXPECT_EQ(Pane(1).textColor, Device(1, 2, 3));
    EXPECT_EQ(Pane(1).backColor, Device(255, 255, 255));

    // A change reaches one pane only.
    engine.Slot(1).display.backColor = "0,0,90";
    // The slot holds only text, so the new background has to be applied. Passing index 1 leaves
    // pane 0 with its old background, which the last check confirms.
    engine.ApplyPaneColors(1);
    EXPECT_EQ(Pane(1).backColor, Device(0, 0, 90));
    EXPECT_EQ(Style(1, "fg").GetBackground(), Device(0, 0, 90));
    EXPECT_EQ(Pane(0).backColor, back);
}

// The black-on-white replacement has to reach the text styles as well as the pane, or the text
// would still be drawn in 90,90,90 on its new background.
TEST_F(EngineDisplayTest, EqualColoursAreDrawnBlackOnWhite) {
    engine.Slot(0).display.textColor = "90,90,90";
    engine.Slot(0).display.backColor = "90,90,90";
    Start();
    EXPECT_EQ(Pane(0).textColor, engine.Colors().Black());
    EXPECT_EQ(Pane(0).backColor, engine.Colors().White());
    EXPECT_EQ(Style(0, "fr").GetForeground(), engine.Colors().Black());
}

TEST_F(EngineDisplayTest, TheStylesTakeTheFontsOfTheTables) {
    PaneDisplayTexts& display = engine.Slot(0).display;
    display.fonts[0] = "Times New Roman,4,20.5";
    display.fonts[1] = "USAMA NASKH,2,22.5";
    display.fonts[3] = "Courier New,0,15.5";
    display.fonts[4] = "Angsana New,4,19.5";
    Start();
    struct Case {
        const char* style;
        const char* face;
        std::uint32_t size;
        std::uint32_t flags;
    };
    // Fractions of a size are dropped, so 20.5 gives 20 and 15.5 gives 15. The Greek, Hebrew and
    // "fx" styles have no text in the slot and come out with their own faces and sizes. "b" and
    // "i" carry only a flag, 4 or 2, with an empty face and size 0.
    for (const Case& c :
         {Case{"fr", "Times New Roman", 20, 4}, Case{"fg", "spGreek", 18, 0},
          Case{"fh", "spHebrew", 24, 0}, Case{"fx", "spTrans", 18, 0},
          Case{"fa", "USAMA NASKH", 22, 2}, Case{"fru", "Courier New", 15, 0},
          Case{"ft", "Angsana New", 19, 4}, Case{"b", "", 0, 4}, Case{"i", "", 0, 2}}) {
        SCOPED_TRACE(c.style);
        const TextStyle& style = Style(0, c.style);
        EXPECT_EQ(style.FaceName(), c.face);
        EXPECT_EQ(style.GetSize(), c.size);
        EXPECT_EQ(style.GetFlags(), c.flags);
    }
    // Chinese text is drawn with the font table's CJK family.
    EXPECT_EQ(Style(0, "fcn").FaceName(), "mingliu");
    // The style keeps the face name from the settings, and the font table turns it into the family
    // that is drawn, so the two are checked separately.
    EXPECT_EQ(FontTable::FamilyFor(Style(0, "fcn").FaceName()), "WenQuanYi Micro Hei");
    EXPECT_EQ(FontTable::FamilyFor(Style(0, "fr").FaceName()), "Liberation Serif");
    EXPECT_EQ(Pane(0).styles->DefaultRenderer(), host.engine->Host()->GetTextRenderer());
}

TEST_F(EngineDisplayTest, ADenseScreenDoublesTheSizes) {
    const int dpi = platform::GetScreenDpi();
    // The density is shared by the whole process and is read while the engine starts, so it is set
    // before Start and put back right after. The styles keep the sizes worked out in between.
    platform::SetScreenDpi(192);
    engine.Slot(0).display.fonts[0] = "Arial,0,16.5";
    Start();
    platform::SetScreenDpi(dpi);
    // The fraction goes before the doubling: 16.5 becomes 16 and then 32, not 33. The Hebrew style
    // doubles from its own 24 to 48, whatever the main font's size.
    EXPECT_EQ(Style(0, "fr").GetSize(), 32U);
    EXPECT_EQ(Style(0, "fh").GetSize(), 48U);
}

TEST_F(EngineDisplayTest, RedLetterTextTakesTheChosenColour) {
    engine.Slot(0).display.textColor = "0,0,128";
    Start();
    struct Case {
        std::uint16_t choice;
        std::uint32_t colour;
    };
    // Choice 1 is the disabled one, so the words take the pane's own text colour, 0,0,128. Choice
    // 9 lies past the eight entries and gives red, like choice 0.
    for (const Case& c :
         {Case{0, Device(255, 0, 0)}, Case{1, Device(0, 0, 128)}, Case{2, Device(255, 128, 128)},
          Case{6, Device(0, 0, 255)}, Case{9, Device(255, 0, 0)}}) {
        SCOPED_TRACE(c.choice);
        engine.Options().redLetterColor = c.choice;
        // Setting the option alone is not enough for the check: applying the pane's font is what
        // brings the "j" style up to date.
        engine.ApplyPaneFont(0);
        EXPECT_EQ(Style(0, "j").GetForeground(), c.colour);
    }
}

TEST_F(EngineDisplayTest, StrongsLinksLoseTheirUnderlineOnlyInPanesWithStrongsNumbers) {
    // The flag in the module header is what sets the two panes apart, as both Bibles hold the same
    // two verses.
    WriteBible("Numbered.pdb", [](builder::ModuleHeaderBuilder& header) {
        header.mainFlags = main_flags::kStrongsKind1;
    });
    WriteBible("Plain.pdb");
    engine.Slot(0).fileName = "Numbered.pdb";
    engine.Slot(1).fileName = "Plain.pdb";
    Start(2);
    // Both modules must have opened, since the checks below compare a pane whose module has
    // Strong's numbers with one whose module has none.
    ASSERT_TRUE(engine.PaneModuleDocument(0) != nullptr && engine.PaneModuleDocument(1) != nullptr);

    engine.Options().showStrongs = 0;
    engine.ApplyStrongsDisplay();
    EXPECT_FALSE(Pane(0).underlined.at(3));
    EXPECT_FALSE(Pane(0).underlined.at(2));
    EXPECT_TRUE(Pane(1).underlined.at(3));
    EXPECT_TRUE(Pane(1).underlined.at(2));
    // These kinds have no underline in either pane while the numbers are hidden, so for them the
    // module makes no difference.
    for (const int pane : {0, 1}) {
        for (const int kind : {0, 8, 9, 10, 21}) {
            EXPECT_FALSE(Pane(pane).underlined.at(kind)) << pane << " " << kind;
        }
    }

    // Toggling flips the option from 0 to 1 and also updates the underlines, with no separate
    // ApplyStrongsDisplay call. Kind 21 gains its underline along with 2 and 3, while kind 0 stays
    // plain.
    engine.ToggleStrongs();
    EXPECT_EQ(engine.Options().showStrongs, 1);
    for (const int kind : {2, 3, 21}) {
        EXPECT_TRUE(Pane(0).underlined.at(kind));
    }
    EXPECT_FALSE(Pane(0).underlined.at(0));

    // Key-word links stay underlined outside verse panes.
    engine.Options().showStrongs = 0;
    engine.Slot(1).kind = kPaneReferenceEntry;
    engine.ApplyStrongsDisplay();
    EXPECT_TRUE(Pane(1).underlined.at(21));

    // Pane 1's count is taken first so that only reloads caused by the re-layout are compared.
    // Pane 0 is expected at exactly one, which also shows that the earlier underline changes did
    // not reload it.
    const int plainReloads = Pane(1).reloads;
    engine.RelayoutStrongsPanes();
    EXPECT_EQ(Pane(0).pageForgets, 1);
    EXPECT_EQ(Pane(0).reloads, 1);
    EXPECT_EQ(Pane(1).pageForgets, 0);
    EXPECT_EQ(Pane(1).reloads, plainReloads);
}

TEST_F(EngineDisplayTest, RefreshingPanesReadsTextAgainOnlyOnTheReadingScreen) {
    Start(3);
    engine.Slot(2).kind = kPaneMap;
    // An index of -1 means all panes. With true, text panes forget their pages, while a map pane
    // is reopened instead.
    engine.RefreshPanes(-1, true);
    EXPECT_EQ(Pane(0).pageForgets, 1);
    EXPECT_EQ(Pane(1).pageForgets, 1);
    EXPECT_EQ(Pane(2).pageForgets, 0);
    EXPECT_EQ(Pane(2).mapReopens, 1);

    // With false a text pane is reloaded rather than made to forget its pages, and only the pane
    // named is touched. A map pane is reopened whichever flag is given.
    engine.RefreshPanes(1, false);
    EXPECT_EQ(Pane(1).reloads, 1);
    EXPECT_EQ(Pane(0).reloads, 0);
    engine.RefreshPanes(2, false);
    EXPECT_EQ(Pane(2).mapReopens, 2);
    EXPECT_EQ(Pane(2).reloads, 0);

    // Another screen on top of the reading screen: nothing is refreshed.
    ScreenPanel chooser(engine.App());
    // Showing the panel puts it above the reading screen. The counts checked afterwards must still
    // be those left by the calls above, for both forms of the refresh.
    chooser.Show();
    ASSERT_NE(engine.Panels()->GetActivePanel(), engine.MainScreen());
    engine.RefreshPanes(-1, true);
    engine.RefreshPanes(0, false);
    EXPECT_EQ(Pane(0).pageForgets, 1);
    EXPECT_EQ(Pane(0).reloads, 0);
}

TEST_F(EngineDisplayTest, TheVerseFormatMakesTextPanesLayOutAgain) {
    Start(2);
    engine.Slot(1).kind = kPaneMap;
    engine.Options().verseFormat = 2;
    // The option is only stored until this call, which passes it on to the engine's own verse
    // format and reloads the panes. The map pane has no verses to lay out and is skipped.
    engine.ApplyVerseFormatAll();
    EXPECT_EQ(Pane(0).reloads, 1);
    EXPECT_EQ(Pane(1).reloads, 0);
    EXPECT_EQ(engine.VerseFormat(), 2U);
}

TEST_F(EngineDisplayTest, TheOriginalLanguageFontSwitchStopsAutoScrolling) {
    Start();
    // Scrolling is started first so that the toggle has something to stop. The second toggle shows
    // that the switch goes back off again.
    engine.StartAutoScroll();
    EXPECT_FALSE(engine.OriginalLanguageFontToggled());
    engine.ToggleOrigLangFont();
    EXPECT_TRUE(engine.OriginalLanguageFontToggled());
    EXPECT_FALSE(Pane(0).autoScrolling);
    engine.ToggleOrigLangFont();
    EXPECT_FALSE(engine.OriginalLanguageFontToggled());
}

}  // namespace
}  // namespace kel
