// The word menu of a tap-and-hold on a text pane: bookmark the verse, look the word up in the
// dictionary, search for it, open the multimedia line's commentaries, overviews and
// introductions, toggle full screen.
#include <algorithm>
#include <cstdio>

#include "content/script/script_text.h"
#include "content/sources/content_source.h"
#include "core/engine/reader_engine.h"
#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/text_helpers.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/host/host_services.h"

namespace kel {
namespace {

constexpr std::uint16_t kSearchScreenCommand = 2133;
// A bit mask: it finds the dictionary's tab and is also tested against the flags of a library
// entry.
constexpr std::uint32_t kDictionaryCategory = 64;
constexpr std::size_t kMaxSearchWord = 100;
// Limits the word only in the request for a word that wasn't found; a match sends the text of the
// list entry instead.
constexpr std::size_t kMaxRequestWord = 128;
constexpr std::uint16_t kWordListSlots = 40;

constexpr std::string_view kStudyNotes = "Glim_StudyNotes";
constexpr std::string_view kFullCommentary = "Glim_FullComm";
constexpr std::string_view kBriefCommentary = "Glim_BriefComm";
constexpr std::string_view kOverviews = "Glim_OverviewsOfBooks";
constexpr std::string_view kIntroductions = "Glim_IntrosOfBooks";

bool IsAsciiLetterOrDigit(char c) {
    // Plain range tests don't depend on the locale and accept a negative char, which the standard
    // isalnum does not. Bytes outside ASCII count as neither letter nor digit.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The display title of a module of the library, else its name.
std::string ModuleTitle(FileEnumerator* library, std::string_view name) {
    std::string title;
    std::string shortName;
    // A missing library, an unknown module and an empty title all end in the plain name, so the
    // menu item always has a caption.
    if (library != nullptr && library->CopyEntryNames(name, title, shortName) && !title.empty()) {
        return title;
    }
    return std::string(name);
}

}  // namespace

// A snapshot of what was under the point, taken before the menu is shown. ActOnWordMenu works from
// it and doesn't read the pane again.
struct ReaderEngine::WordMenuPlace {
    std::string word;
    bool bible = false;
    // The verse of the line under the point, else the pane's saved verse.
    bool lineIsVerse = false;
    // Book, chapter and verse in that order; book 0 means that no place is known.
    std::array<std::uint16_t, 3> verse{};
};

// Cuts from both ends and leaves the middle alone, so "don't" keeps its apostrophe. For "(grace,"
// first stops at 1 and end drops from 7 to 6, which gives "grace". Text without a letter or digit
// runs first to the end and yields an empty string.
std::string ReaderEngine::TrimToWord(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && !IsAsciiLetterOrDigit(text[first])) {
        ++first;
    }
    std::size_t end = text.size();
    while (end > first && !IsAsciiLetterOrDigit(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(first, end - first));
}

// Collects the word and verse under the point, builds a menu from what they allow, and passes the
// choice to ActOnWordMenu. It returns without a menu when the option is off, the Glimora modules
// are absent, or the pane has no document.
void ReaderEngine::ShowWordMenu(int pane, int x, int y) {
    if (options_.useGlimoraTapAndHold == 0 || !HasGlimoraContent()) {
        return;
    }
    StopAutoScroll();
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return;
    }
    PaneSlot& slot = Slot(*index);
    ContentSource* source = slot.pane != nullptr ? slot.pane->GetContentSource() : nullptr;
    if (source == nullptr || source->Document() == nullptr) {
        return;
    }
    ModuleDocument& document = *source->Document();
    const PanePointText under = slot.pane->TextAtPoint(x, y);

    WordMenuPlace place;
    place.word = TrimToWord(under.text);
    // The marks are removed here once, so the captions, the search and the dictionary lookup all
    // use the same form of the word. Language 0 means there is nothing to strip.
    if (const int language = DiacriticLanguage(document.TextScriptCode()); language != 0) {
        StripDiacritics(place.word, language);
    }
    place.bible = document.IsBibleText();
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    // GetVerse reports success with 0. When it fails, the saved verse of the pane still gives the
    // commentaries a place to open at, but the bookmark item is left out, since it is offered only
    // for a verse under the point.
    place.lineIsVerse = under.position.GetVerse(book, chapter, verse) == 0;
    place.verse = place.lineIsVerse ? std::array<std::uint16_t, 3>{book, chapter, verse} : slot.savedVerse;
    const bool hasWord = !place.word.empty();
    const bool searchable = CanSearch();

    PopupMenu menu(menuHost_);
    const std::string bookName =
        place.verse[0] != 0 ? verseOwner_.BookNames().ShortName(place.verse[0]) : std::string();
    char text[96];
    if (place.bible && place.lineIsVerse) {
        // A long book name is cut to fit the buffer, and the text stays terminated.
        std::snprintf(text, sizeof text, "Add %s %d:%d to bookmarks", bookName.c_str(),
                      place.verse[1], place.verse[2]);
        menu.AppendItem(text, kWordMenuBookmark);
    }
    if (hasWord) {
        menu.AppendItem("Look up \"" + place.word + "\" in Dictionary", kWordMenuDictionary);
    } else if (place.bible) {
        // A tap that hits no word in a Bible still offers the dictionary and the search, with
        // general captions; in other documents both items are left out.
        menu.AppendItem("Glimora Dictionary", kWordMenuDictionary);
    }
    if (searchable && hasWord) {
        menu.AppendItem("Search for \"" + place.word + "\"", kWordMenuSearch);
    } else if (searchable && place.bible) {
        menu.AppendItem("Search", kWordMenuSearch);
    }
    if (place.bible) {
        FileEnumerator* library = hostServices_ ? hostServices_->GetFileEnumerator() : nullptr;
        menu.AppendSeparator();
        menu.AppendItem(ModuleTitle(library, kStudyNotes), kWordMenuStudyNotes);
        menu.AppendItem(ModuleTitle(library, kFullCommentary), kWordMenuFullCommentary);
        menu.AppendItem(ModuleTitle(library, kBriefCommentary), kWordMenuBriefCommentary);
        menu.AppendSeparator();
        // Only the book number matters for these captions: a known book puts its short name in
        // front, and book 0 gives "Bible Overview" and "Bible Introduction".
        const bool known = place.verse[0] != 0;
        menu.AppendItem(known ? bookName + " Overview" : std::string("Bible Overview"),
                         kWordMenuOverview);
        menu.AppendItem(known ? bookName + " Introduction" : std::string("Bible Introduction"),
                         kWordMenuIntroduction);
    }
    menu.AppendSeparator();
    menu.AppendItem("Toggle Full Screen", kWordMenuFullScreen);
    menu.SetPosition(x, y);
    const int chosen = menu.Track();
    // A result of 0 means there is no choice to act on.
    if (chosen != 0) {
        ActOnWordMenu(chosen, place);
    }
}

void ReaderEngine::ActOnWordMenu(int id, const WordMenuPlace& place) {
    const std::uint16_t book = place.verse[0];
    const std::uint16_t chapter = place.verse[1];
    const std::uint16_t verse = place.verse[2];
    // Stricter than the test in openAt, which needs just the book, because a bookmark or
    // commentary place needs all three numbers.
    const bool verseKnown = book != 0 && chapter != 0 && verse != 0;
    // Jumps to the place only if the module opened and the book is known. Otherwise a module that
    // did open stays where it opened, and pendingVerse_ is left untouched.
    const auto openAt = [&](std::string_view module, std::uint16_t atChapter, std::uint16_t atVerse) {
        if (OpenDocument(-1, module, 0, false) != 0 && book != 0) {
            pendingVerse_ = {book, atChapter, atVerse};
            GoToPendingVerse();
        }
    };
    switch (id) {
        case kWordMenuBookmark:
            if (verseKnown) {
                bookmarks_.AddBookmark(PanePlace{book, chapter, verse, 0});
            }
            break;
        case kWordMenuDictionary:
            LookUpInDictionary(place.word);
            break;
        case kWordMenuSearch:
            // The text is stored before the command is posted, so it is in place when the command
            // is handled. The general "Search" item stores an empty text.
            searchSession_.SetFindText(place.word.substr(0, kMaxSearchWord));
            PostViewCommand(kSearchScreenCommand);
            break;
        case kWordMenuStudyNotes:
        case kWordMenuFullCommentary:
        case kWordMenuBriefCommentary: {
            const std::string_view module = id == kWordMenuStudyNotes       ? kStudyNotes
                                            : id == kWordMenuFullCommentary ? kFullCommentary
                                                                            : kBriefCommentary;
            if (verseKnown) {
                openAt(module, chapter, verse);
            } else {
                OpenDocument(-1, module, 0, false);
            }
            break;
        }
        case kWordMenuOverview:
        case kWordMenuIntroduction:
            // These modules are entered at the start of the book: from book 43, 3:16, the place
            // becomes 43, 1:1.
            openAt(id == kWordMenuOverview ? kOverviews : kIntroductions, 1, 1);
            break;
        case kWordMenuFullScreen:
            PostViewCommand(kToggleFullScreenCommand);
            break;
        default:
            ShowMessage(0, "Not yet implemented", "Not yet implemented");
            break;
    }
}

// Works in three steps: find the dictionary's file, settle on a pane that shows a dictionary, then
// look for the word in its list. The result isn't shown here; it is left in dictionaryRequest_ and
// a command is posted to handle it.
void ReaderEngine::LookUpInDictionary(const std::string& word) {
    DocumentRef* tab = FindTabForCategory(kDictionaryCategory);
    const std::string file = tab != nullptr ? tab->ResolveFile() : std::string();
    if (file.empty()) {
        ShowMessage(0,
                    "Could not find an installed dictionary.  You can obtain dictionaries from " +
                        DownloadAddress() + ".",
                    "");
        return;
    }
    if (!LookupDocument().ModuleFileExists(file)) {
        ShowMessage(0, "Could not find designated dictionary: " + file + ".", " Error ");
        return;
    }
    const bool referencePane = options_.openDicInRefWin != 0;
    int target = -1;
    if (referencePane) {
        FileEnumerator* library = hostServices_ ? hostServices_->GetFileEnumerator() : nullptr;
        // A visible pane that already shows a dictionary is reused as it is, even if its file
        // isn't the one resolved above. Without a library the loop doesn't run and target stays
        // -1.
        for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots && library != nullptr; ++i) {
            const std::optional<FileEntry> entry =
                Slot(i).fileName.empty() ? std::nullopt : library->LookupEntry(Slot(i).fileName);
            if (entry && (entry->flags & kDictionaryCategory) != 0) {
                target = i;
                break;
            }
        }
        if (target < 0) {
            int chosen = ChooseLinkTargetPane(CurrentPaneIndex(), nullptr);
            if (chosen < 0) {
                // The fallbacks run in order: the chosen link target, the current pane if none was
                // chosen, and pane 0 if the result isn't visible.
                chosen = CurrentPaneIndex();
            }
            if (!PaneVisible(chosen)) {
                chosen = 0;
            }
            // OpenDocument returns 0 on failure; -1 then leads to the "Could not open" message
            // below.
            target = OpenDocument(chosen, file, 0, false) != 0 ? chosen : -1;
        }
    } else {
        const int current = CurrentPaneIndex();
        target = OpenDocument(current, file, 0, false) != 0 ? current : -1;
    }
    ModuleDocument* dictionary = target >= 0 ? PaneModuleDocument(target) : nullptr;
    if (dictionary == nullptr) {
        ShowMessage(0, "Could not open dictionary.", "");
        return;
    }
    const int language = DiacriticLanguage(dictionary->TextScriptCode());
    // The comparison follows the script of the dictionary, not that of the document the word came
    // from.
    const int compare = language == kLanguageGreek    ? ModuleDocument::kCompareGreek
                        : language == kLanguageHebrew ? ModuleDocument::kCompareHebrew
                                                      : ModuleDocument::kCompareNoCase;
    std::uint16_t first = 0;
    const std::uint16_t count = dictionary->ReadWordList(first, word, false, kWordListSlots, compare);
    const auto& words = buffers_.wordSlots;
    // The first listed word that equals the word is the one shown: one request, posted once.
    for (std::uint16_t i = 0; i < count && i < words.size(); ++i) {
        if (EqualsNoCase(words[i].text, word)) {
            // The position handed on is first plus the slot: with first at 200, a match in slot 3
            // gives 203. The text is taken from the list, so its own spelling is used even if the
            // case differs.
            dictionaryRequest_ = DictionaryRequest{first + i, words[i].text, target, referencePane};
            PostViewCommand(kDictionaryRequestCommand);
            return;
        }
    }
    // No match: -2 stands in for the position and the word itself goes along, cut to 128 bytes.
    // The last field is true here whatever the reference pane option says.
    dictionaryRequest_ = DictionaryRequest{-2, word.substr(0, kMaxRequestWord), target, true};
    PostViewCommand(kDictionaryRequestCommand);
}

}  // namespace kel
