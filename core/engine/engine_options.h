// The reader's option values: the engine's own fields and the option records it owns, each with
// its start value. The settings file names them (settings_keys.h); the engine's operations read
// them. Texts keep at most their capacity less one characters, as the settings file stores them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kel {

// The main options of the reader (the scrolling preferences record).
struct MainOptions {
    std::string dbDir;                                // DbDir: data folder, "\" in front
    std::string scriptDir = "..\\..\\TestScripts\\";  // ScriptDir: put before script names
    std::array<std::string, 5> mru;                   // MRU1..MRU5
    std::int32_t scrollBarSize = 1;                   // ScrollBarSize 0..4
    std::int32_t saveOnExit = 1;                      // SaveOnExit
    std::string mainScreenTextColor = "0,0,0";
    std::string mainScreenBackColor = "255,255,255";
    std::string verseChooserTextColor = "0,0,0";
    std::string verseChooserBackColor = "255,255,255";
    // VerseChooserLawColor .. VerseChooserEpJohnApcColor, in the settings file's order.
    std::array<std::string, 12> sectionColors;
    std::int32_t openFileDlgSortOpt = 0;
    std::int32_t filePathOption = 0;
};

// The Greek, Hebrew and transliteration fonts.
struct OriginalLanguageFonts {
    std::int32_t greekFontType = 4;  // 4 "spGreek"
    std::string greekFontName = "spGreek";
    std::int32_t greekCe20 = 0;
    std::int32_t greekFontSize = 18;
    std::int32_t hebrewFontType = 2;  // 2 "spHebrew"
    std::string hebrewFontName = "spHebrew";
    std::int32_t hebrewFontSize = 24;
    std::string transliterationFontName = "spTrans";
    std::int32_t transliterationFontSize = 18;
};

// A pane's colours and its five font slots as the settings file stores them.
struct PaneDisplayTexts {
    std::string textColor = "0,0,0";
    std::string backColor = "255,255,255";
    // Win1FontData, ArabicFontData, ChineseFontData, RussianFontData, ThaiFontData.
    std::array<std::string, 5> fonts;
};

// The layout of the verse chooser's grids: books, then chapters and verses.
struct VerseChooserLayout {
    std::uint16_t bookFontHeight = 14;
    std::uint16_t bookNumColumns = 7;
    std::uint16_t bookBorderWidth = 0;
    std::uint16_t bookAutoLayout = 1;
    std::uint16_t chapFontHeight = 14;
    std::uint16_t chapNumColumns = 7;
    std::uint16_t chapBorderWidth = 0;
    std::uint16_t chapAutoLayout = 1;
    bool sortBooksAlpha = false;      // VCSortBooksAlpha
    bool fullNamesForBooks = false;   // VCFullNamesForBooks
};

// The colour ranges of the verse chooser's cells (at most 40).
struct ChooserColorRange {
    std::uint16_t startIndex = 1;
    std::uint16_t endIndex = 1;
    std::uint32_t backColor = 0;
    std::uint32_t foreColor = 0;
    std::uint16_t dataType = 1;
};
inline constexpr std::size_t kMaxChooserColorRanges = 40;

// The engine's own option fields.
struct EngineOptions {
    std::uint16_t currentVisibleWindows = 1;
    std::uint16_t maxVisibleWindows = 2;
    std::int32_t splitWindowType = 0;
    std::int32_t showBorder = 1;
    std::int32_t borderInset = 8;
    std::int32_t showScrollBar = 1;
    std::int32_t showToolbar = 0;
    std::uint16_t windowTwoAlwaysThirdSize = 0;
    std::uint16_t mapAtlasCfgKey = 0;
    std::uint16_t useTabs = 1;
    std::uint16_t useGlimoraTapAndHold = 1;
    std::uint16_t alwaysStartWithHomeScreen = 0;
    std::uint16_t openDicInRefWin = 0;
    std::uint16_t homeScreenShown = 0;
    std::uint16_t mediaPlayer = 0;
    std::int32_t autoScrollRate = 0;
    std::uint16_t autoOpenWindows = 1;
    std::uint16_t fontQuality = 5;
    std::uint16_t redLetterColor = 0;
    std::array<std::uint16_t, 6> shortcutButtons{};  // Shortcut01..Shortcut06
    std::uint16_t shortcutCenterButton = 10;
    std::uint16_t shortcutLeftSoftKey = 0;
    std::uint16_t shortcutRightSoftKey = 0;
    std::int32_t scrollPageKey = 2;
    std::int32_t scrollTap = 0;
    std::int32_t scroll3 = 2;
    std::int32_t scroll4 = 4;
    std::int32_t scrollLinesOverlap = 0;
    std::int32_t verseFormat = 0;
    std::int32_t tapScrollFeature = 2;
    std::int32_t vesmarDictionary = 1;
    std::int32_t syntaxColoring = 1;
    std::uint16_t supportNotesIndicator = 0;
    std::uint16_t showPublishersNotes = 1;
    std::uint16_t displayHighlighting = 1;
    std::uint16_t highlightColorIndex = 1;
    std::int32_t userFileOptions = 393200;
    std::int32_t dailyReadingMonth = -1;
    std::int32_t dailyReadingLastLoc = 1;
    std::int32_t showStrongs = 1;
    // The program-wide verse chooser options.
    std::int32_t verseChooserType = 0;  // VerseChooserType and VerseChooserMode
    std::int32_t verseChooserColorGeneral = 0;
    std::int32_t verseChooserColorBySection = 0;
    std::int32_t verseChooserAllBooksOnOne = 0;
};

// The e-book position table: the last place read in twelve e-books.
struct EBookPositions {
    static constexpr std::size_t kEntries = 12;
    static constexpr std::size_t kNameCapacity = 14;
    std::array<std::string, kEntries> names;
    std::array<std::uint16_t, kEntries> records{};
    std::array<std::uint16_t, kEntries> offsets{};
};

}  // namespace kel
