/*
 * Answers a link request with one page of text. ReadNext takes the verse from the request's origin
 * and the key from its target, and the target's kind picks the method that builds the page: a
 * lexicon entry, a note, a word study, a parsing or a cross-reference. These methods share book_,
 * chapter_, verse_ and key_, which ReadNext sets first, while wordStudyBook_ carries the last
 * known book from one request to the next. Most look-ups run through one shared look-up document,
 * so its error code or text must be read before the next look-up. A page of under three bytes
 * gives way to a fallback message.
 */
#include "content/sources/entry_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "content/script/hebrew_lemma_keys.h"
#include "store/engine_buffers.h"
#include "store/module_document.h"
#include "store/module_names.h"
#include "store/note_lookup.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_documents.h"
#include "store/roles/user_data.h"
#include "store/text_helpers.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

// The Septuagint's proper names as the Greek font writes them (bytes above 0x7F are its accent
// marks), and the forms the lexicon keys them by.
struct ProperName {
    std::string_view written;
    std::string_view lexiconForm;
};
constexpr std::array<ProperName, 5> kSeptuagintNames{{
    {"\xAE\x69\x61\x6B\x77\x93\x62", "\xEE\x49\x61\x6B\x77\x93\x62"},
    {"\xAE\x69\x73\x72\x61\x68\x93\x6C", "israhl"},
    {"\xAE\x61\x61\x72\x77\x93\x6E", "Aarwn"},
    {"\xAE\x61\x62\x72\x61\x61\x93\x6D", "Abraam"},
    {"\xAE\x69\x65\x72\x6F\x75\x73\x61\x6C\x68\x93\x6D",
     "\x49\x65\x72\x6F\x73\x6F\x6C\x75\x93\x6D\x6F\x22"},
}};

// A mark byte of the Greek font that the lexicon keys its lemmas without (at most ten of them are
// taken out of a word).
constexpr char kBreathingMark = '\xAF';
constexpr std::size_t kMaxBreathingMarks = 10;
// A Septuagint lemma ends at the first of these.
constexpr char kLemmaJoin = '+';
constexpr char kLemmaEnd = '\xA2';
constexpr int kHomographNumbers = 5;
constexpr std::size_t kMaxKey = LinkTarget::kMaxText;

// Blanks over every '<' that a digit follows and the next '>' after it: the lexicon's own
// number tags are not mark-up the view knows.
void BlankNumberTags(std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<' && IsDigit(text[i + 1])) {
            text[i] = ' ';
            const std::size_t close = text.find('>', i + 1);
            if (close == std::string::npos) {
                break;
            }
            text[close] = ' ';
            i = close;
        }
    }
}

void CutTo(std::string& text, std::size_t maxLen) {
    if (text.size() > maxLen) {
        text.resize(maxLen);
    }
}

// Appends piece, cut to the room left below maxLen.
void AppendWithin(std::string& page, std::string_view piece, std::size_t maxLen) {
    // The test keeps the subtraction from wrapping once the page is full; later pieces are then
    // dropped.
    if (page.size() < maxLen) {
        page.append(piece.substr(0, maxLen - page.size()));
    }
}

std::string TrimLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

}  // namespace

// A length of 100 gives 60, lengths 2 to 40 give 1, and 0 or 1 gives 0. The result is held at
// 65535 so that a long text does not wrap in 16 bits.
std::uint16_t EntrySource::ScrollExtentOf(std::size_t n) {
    if (n > 40) {
        return static_cast<std::uint16_t>(std::min<std::size_t>(n - 40, 0xFFFF));
    }
    return n >= 2 ? 1 : 0;
}

// Kind 21 is the word study, the one page ReadNext builds from the offset asked for.
bool EntrySource::HonoursStartOffset() const { return Request().target.Kind() == 21; }

// A request has a single page, so there is nothing before it; usable arguments give the end and
// others are refused.
int EntrySource::ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                              LinkTarget* position, const HighlightMarks*& marks) {
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    size = 0;
    return kReadEnd;
}

EntrySource::EntrySource(EngineBuffers& buffers, PaneDocuments& panes,
                         const DisplaySettings& display, UserData& userData,
                         VerseRefOwner& verseOwner)
    : ContentSource(buffers),
      panes_(panes),
      display_(display),
      userData_(userData),
      verseOwner_(verseOwner) {}

std::string EntrySource::ModuleName() const {
    const auto facts = panes_.PaneDocument(lexiconPane_ != kCurrentPaneLexicon ? lexiconPane_ : -1);
    std::string name = facts ? facts->fileName : std::string();
    // The engine's current file name: "--" for one too short to be a name.
    return name.size() < 2 ? std::string("--") : name;
}

// Looks the key up under the current book_, chapter_ and verse_, so a caller that changes the book
// must store it first, as StrongsPage does. An empty result does not tell why; BuildParsingPage
// asks the look-up document for its error code. The returned string is the caller's own and
// outlasts later look-ups.
std::string EntrySource::Lookup(std::string_view moduleName, std::string_view key) {
    // The engine's look-up document performs the look-ups.
    const auto text =
        panes_.LookupDocument().LookupInCompanion(moduleName, book_, chapter_, verse_, key, false);
    return text ? std::string(*text) : std::string();
}

std::string EntrySource::StrongsPage(std::string key, std::string moduleName, int kind,
                                     std::size_t maxLen) {
    std::uint16_t book = book_;
    // A prefix in the key decides both book and module, ahead of the two-lexicon setting: "H430"
    // looks up "430" with the Hebrew book in the first lexicon module, whatever verse the request
    // came from.
    if (!key.empty() && (key[0] == 'G' || key[0] == 'H')) {
        moduleName = module_names::kFirstLexiconModule;
        book = key[0] == 'G' ? kGreekBook : kHebrewBook;
        key.erase(0, 1);
    } else if (display_.TwoLexicons()) {
        moduleName =
            kind == 3 ? module_names::kFirstLexiconModule : module_names::kSecondLexiconModule;
    }
    // This must see the book before the request's flag replaces a 0 below. Leading zeros go, so
    // "0430" becomes "430"; a key of zeros alone becomes empty, as the minimum turns a failed
    // search into the key's length.
    if (moduleName.size() < 2 || book == 0) {
        moduleName = module_names::kSecondLexiconModule;
        key.erase(0, std::min(key.find_first_not_of('0'), key.size()));
    }
    // A book taken from the flag serves this look-up but is not remembered; wordStudyBook_ takes
    // only a book known from the prefix or the request's origin.
    if (book == 0) {
        book = static_cast<std::uint16_t>(Request().flag);
    } else {
        wordStudyBook_ = book;
    }
    book_ = book;
    std::string page = Lookup(moduleName, key);
    BlankNumberTags(page);
    CutTo(page, maxLen);
    // The message names the key and the module as they were finally looked up, after the prefix or
    // zeros were removed. It also keeps ReadNext from showing its general fallback.
    if (page.size() < 2) {
        page = " " + std::string(kMissingStrongs) + key + " for " + moduleName;
    }
    // The page end is added after the cut, so a long entry cannot push it out; ReadNext's reserve
    // leaves bytes for it.
    return page + std::string(kPageEnd);
}

// Serves two sorts of link: a numbered note, looked up in the companion module, and the user's own
// note, marked by kOwnNote and read through the note look-up. Each branch sets its own fallback,
// which ReadNext shows when the page comes back nearly empty.
std::string EntrySource::NotePage(std::string_view moduleName, std::size_t maxLen,
                                  std::string_view& fallback) {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint16_t third = 0;
    std::uint16_t fourth = 0;
    std::uint16_t note = 0;
    Request().target.GetNoteLink(first, second, third, fourth, note);
    if (note != kOwnNote) {
        fallback = kNoCompanionNoteFallback;
        std::string page = Lookup(moduleName, std::to_string(note));
        CutTo(page, maxLen);
        return page;
    }

    fallback = kNoNoteFallback;
    // The note belongs to the tapped pane, or to the current one for a request from no pane.
    int pane = Request().pane;
    if (pane < 0 || pane >= PaneDocuments::kPaneCount) {
        pane = panes_.CurrentPaneIndex();
    }
    PanePlace place{first, second, third, fourth};
    ModuleDocument* paneDocument = panes_.PaneModuleDocument(pane);
    if (paneDocument != nullptr && paneDocument->IsVerseKeyedEBook() && paneDocument->IsEBook()) {
        // The link packs the e-book position: record in the first two numbers, offset in the
        // next two.
        ModuleDocument::PositionKey position;
        // The numbers 1, 44, 2, 5 give record 300 and offset 517. Notes are looked up by verse, so
        // the position is turned into a verse key; if that fails, the first three numbers are used
        // as they are.
        position.record = static_cast<std::uint16_t>(first * 256 + second);
        position.offset = static_cast<std::uint16_t>(third * 256 + fourth);
        if (paneDocument->ReferenceKeyAtPosition(position, ModuleDocument::KeyStep::kNone)) {
            place = {position.book, position.chapter, position.verse, 0};
        }
        place.fourth = 0;
    }
    NoteLookup& notes = userData_.Notes();
    const auto text =
        notes.ReadNoteText(pane, place.book, place.chapter, place.verse, place.fourth);
    if (!text) {
        return std::string(kNoNoteText);
    }
    std::string heading;
    if (notes.AttachedToModule()) {
        heading = panes_.FormatLocation(-1, place);
    } else {
        VerseRef ref(place.book, place.chapter, place.verse);
        ref.SetOwner(&verseOwner_);
        heading = std::string(ref.Format(VerseRef::kStyleShort));
    }
    std::array<char, 64> numbers{};
    std::snprintf(numbers.data(), numbers.size(), "%d %d %d %d %d", pane, place.book, place.chapter,
                  place.verse, place.fourth);
    // The numbers tell the edit and delete commands which note they act on, so they go in only
    // with more than kNoteNumbersRoom bytes left. Cut short, "0 1 2 13 0" could become "0 1 2 1"
    // and name another verse.
    const auto withNumbers = [&](std::string& page) {
        if (maxLen > page.size() + kNoteNumbersRoom) {
            AppendWithin(page, numbers.data(), maxLen);
        }
    };
    std::string page;
    AppendWithin(page, "<b>", maxLen);
    AppendWithin(page, heading, maxLen);
    AppendWithin(page, "</b> Note - <xcmd=do editNote ", maxLen);
    withNumbers(page);
    AppendWithin(page, ">Edit</xcmd> <xcmd=do deleteNote ", maxLen);
    withNumbers(page);
    AppendWithin(page, ">Delete</xcmd><hr=1>", maxLen);
    AppendWithin(page, *text, maxLen);
    return page;
}

// The key number comes from the source's own position, not from the request's target, and is
// looked up under the current document's file name. Without a number or an entry the page is
// empty, and ReadNext shows its fallback message.
std::string EntrySource::CrossReferencePage(std::size_t maxLen) {
    std::uint16_t number = 0;
    if (GetPosition().GetKeyNumber(number) != 0) {
        return std::string();
    }
    ModuleDocument& lookup = panes_.LookupDocument();
    if (!lookup.ReadRefIdEntry(Document()->FileName(), std::to_string(number))) {
        return std::string();
    }
    std::string page(lookup.LookupText());
    CutTo(page, maxLen);
    return page;
}

// Opens the word-study module in this source's own document, not in the shared look-up document,
// and reads the entries from start on. Setting early makes ReadNext deliver the page at once;
// entries tells it that the page really begins at start.
std::string EntrySource::WordStudyPage(std::size_t maxLen, std::uint16_t start, std::uint8_t& flags,
                                       bool& early, bool& entries) {
    // A request without a book takes the last known one, and a request with a book becomes the
    // last known one. The book then decides between the Old and New Testament modules.
    if (book_ == 0) {
        book_ = wordStudyBook_;
    } else {
        wordStudyBook_ = book_;
    }
    const std::string_view module = book_ < kGreekBook ? module_names::kOldTestamentWordStudyModule
                                                       : module_names::kNewTestamentWordStudyModule;
    ModuleDocument& document = *Document();
    std::string path;
    document.ResolveModulePath(path, module, "");
    // Error reports are off only while the module opens, because a failure is told in the page
    // itself. The old setting returns before the result is tested, so both outcomes keep it.
    const bool report = document.ReportsErrors();
    document.SetReportErrors(false);
    const bool opened = document.Open(path);
    document.SetReportErrors(report);
    if (!opened) {
        early = true;
        std::string page(kCannotOpen);
        if (page.size() + path.size() < maxLen) {
            page += path;
            flags = kChunkWhole;
        } else {
            flags = kChunkCut;
        }
        return page;
    }

    // The key may hold several numbers, separated by ';' or ','.
    std::vector<char> text(maxLen + 1, '\0');
    std::size_t length = 0;
    std::uint32_t total = 0;
    std::string_view rest = key_;
    // "12; 34,,56" is read as "12", "34" and "56": leading blanks are dropped and an empty piece
    // is skipped. The same text, length and total go to every call, so the entries form one page.
    while (!rest.empty()) {
        const std::size_t separator = rest.find_first_of(";,");
        const std::string number = TrimLeadingBlanks(rest.substr(0, separator));
        rest =
            separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
        if (number.empty()) {
            continue;
        }
        // An entry that cannot be read ends the page with what was read before it (the
        // fallback message when that is nothing).
        if (!document.ReadEBookEntry(number, text, length, total, start)) {
            break;
        }
    }
    std::string page(text.data(), std::min(length, maxLen));
    entries = true;
    scrollExtent_ = ScrollExtentOf(total);
    // With start 1000, 500 bytes read and a total of 2000, text remains beyond 1500 and the page
    // is marked cut. Returning early also keeps the scroll extent computed from the total, which
    // ReadNext would otherwise replace with one for this page alone.
    if (page.size() + start < total) {
        early = true;
        flags = kChunkCut;
        return page;
    }
    // The last part of a longer text is still not the whole of it, so it is marked cut as well.
    if (start != 0) {
        flags = kChunkCut;
    }
    return page;
}

// Builds a page from a key of the form "code,word": the word is shown and looked up in the
// lexicon, and the code is described in words. Kind 10 takes the Hebrew path, 8 and 9 the Greek
// one, where 9 has extra steps for Septuagint lemmas. A key without a comma leaves both parts
// empty. With the lexicon setting off, the page holds only the word and its parsing.
std::string EntrySource::BuildParsingPage(std::string_view key, std::string_view moduleName,
                                          int kind) {
    if (Document() == nullptr || (kind != 8 && kind != 9 && kind != 10)) {
        return std::string();
    }
    std::string code;
    std::string word;
    if (const std::size_t comma = key.find(','); comma != std::string_view::npos) {
        code = key.substr(0, comma);
        word = key.substr(comma + 1);
        if (word.empty()) {
            word = " ";
        }
    }
    const bool withLexicon = display_.ParsingLexicon();
    ModuleDocument& document = panes_.LookupDocument();
    // True for any look-up error, and only about the latest look-up, so it must be asked straight
    // after each one. The Greek path below retries on kNotFound alone.
    const auto notFound = [&] {
        return document.LookupErrorCode() != ModuleDocument::LookupError::kNone;
    };
    std::string lookup;
    // The look-up text, appended up to kParsingLookupLimit less the page's length, the page
    // cut at kParsingPageLimit.
    const auto appendLookup = [&](std::string& page) {
        page += "<br>";
        if (page.size() < kParsingLookupLimit) {
            page.append(lookup.substr(0, kParsingLookupLimit - page.size()));
        }
        CutTo(page, kParsingPageLimit);
    };

    if (kind == 10) {
        // The label shows which form of the key was tried last: the word's direct key, the key
        // without its underbar, then that key with "_1" to "_5". If all of them fail, the last
        // label and the last look-up's text remain.
        std::string label = " (none) ";
        if (withLexicon) {
            lookup = Lookup(moduleName, LemmaKeyDirect(word));
            label = " (direct) ";
            if (notFound()) {
                const std::string second = LemmaKeyRemoveUnderbar(word);
                lookup = Lookup(moduleName, second);
                label = " (RemoveUnderbar) ";
                if (notFound()) {
                    label = " (Underbar_) ";
                    for (int n = 1; n <= kHomographNumbers; ++n) {
                        lookup = Lookup(moduleName, second + "_" + std::to_string(n));
                        if (!notFound()) {
                            break;
                        }
                    }
                }
            }
        }
        std::string page = label + "<br> Hebrew root: <fh>" + HebrewRoot(word) +
                           "    </fh><fr>  Parsing:" + code + " -- " +
                           describer_.HebrewMorphDescriber(code);
        if (withLexicon) {
            appendLookup(page);
        }
        return page + "</fr>";
    }

    std::string page = " <fg>" + word + " </fg><fr>";
    if (withLexicon) {
        std::string lemma;
        std::size_t dropped = 0;
        for (const char c : word) {
            if (c == kBreathingMark && dropped < kMaxBreathingMarks) {
                ++dropped;
            } else {
                lemma += c;
            }
        }
        lookup = Lookup(moduleName, lemma);
        if (document.LookupErrorCode() == ModuleDocument::LookupError::kNotFound) {
            // The lexicon spells some letters the other way round, and keys the Septuagint's
            // compounds and proper names by their plain forms.
            for (char& c : lemma) {
                // One pass swaps each letter once, so "cx" becomes "xc". Two replacements in a row
                // would turn both letters into the same one.
                c = c == 'c' ? 'x' : c == 'x' ? 'c' : c == 'C' ? 'X' : c == 'X' ? 'C' : c;
            }
            if (kind == 9) {
                // "ab+cd" is cut to "ab". A missing mark makes find return npos, which keeps the
                // whole lemma.
                lemma = lemma.substr(0, lemma.find(kLemmaJoin));
                lemma = lemma.substr(0, lemma.find(kLemmaEnd));
                // The names are compared after the letter swap and the cuts. A name found anywhere
                // in the lemma replaces all of it, and the first match in table order wins.
                for (const ProperName& name : kSeptuagintNames) {
                    if (lemma.find(name.written) != std::string::npos) {
                        lemma = name.lexiconForm;
                        break;
                    }
                }
            }
            lookup = Lookup(moduleName, lemma);
        }
        appendLookup(page);
    }
    page += "<br>" + describer_.GreekMorphDescriber(code) + " (" + code + ")</fr>";
    return page;
}

// Delivers the page for the current request. No document gives the end, while unusable arguments
// or a request without a link are refused. A kind with no page of its own leaves the page empty
// and gets the fallback message.
int EntrySource::ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                          LinkTarget* position, const HighlightMarks*& marks,
                          std::uint16_t& start) {
    marks = nullptr;
    // Only the entries of a word study are delivered from the offset asked for.
    const std::uint16_t wanted = start;
    start = 0;
    const std::uint16_t capacity = CapacityOf(buffer);
    if (Document() == nullptr) {
        size = 0;
        return kReadEnd;
    }
    if (position == nullptr || capacity == 0) {
        size = 0;
        flags = 0;
        return kReadRefused;
    }
    // The page leaves kPageReserve bytes of the buffer; a buffer too small for that holds what
    // fits below its capacity.
    const std::size_t maxLen = capacity > kPageReserve ? capacity - kPageReserve : 0;
    flags = kChunkWhole;
    const LinkTarget& target = Request().target;
    const int kind = target.Kind();
    if (kind == kLinkNone) {
        size = 0;
        return kReadRefused;
    }

    // Cleared so that no verse of an earlier request is used. A book of 0 means unknown to
    // StrongsPage and WordStudyPage, which then turn to the request's flag or to wordStudyBook_.
    book_ = chapter_ = verse_ = 0;
    const LinkTarget& origin = Request().origin;
    if (origin.Kind() == kLinkVerse) {
        origin.GetVerse(book_, chapter_, verse_);
    } else if (origin.Kind() == 21) {
        book_ = static_cast<std::uint16_t>(Request().flag);
        chapter_ = 1;
        verse_ = 1;
    }
    key_ = std::string(target.Text().substr(0, kMaxKey));
    const std::string moduleName = ModuleName();
    std::string_view fallback = kCannotFindReference;

    const auto deliver = [&](std::string_view page) {
        size = CopyChunk(buffer, page);
        position->Assign(GetPosition());
        return kReadDelivered;
    };

    std::string page;
    switch (kind) {
        case 3:
        case 4:
            page = StrongsPage(key_, moduleName, kind, maxLen);
            break;
        case 0:
            page = NotePage(moduleName, maxLen, fallback);
            break;
        case 21: {
            bool early = false;
            bool entries = false;
            page = WordStudyPage(maxLen, wanted, flags, early, entries);
            if (entries) {
                start = wanted;
            }
            // An early page skips the fallback and the scroll extent below, so even a very short
            // part of a word study is delivered as it is.
            if (early) {
                return deliver(page);
            }
            break;
        }
        case 8:
        case 9:
        case 10:
            page = BuildParsingPage(key_, moduleName, kind);
            CutTo(page, maxLen);
            page += kPageEnd;
            break;
        case 18:
            page = CrossReferencePage(maxLen);
            break;
        default:
            break;
    }
    scrollExtent_ = ScrollExtentOf(page.size());
    if (page.size() < 3) {
        // The fallback message is a page of its own, whole from its beginning.
        page = fallback;
        // A word study may have set the start to the offset asked for and marked the page cut;
        // neither is true of the message that replaces it.
        start = 0;
        flags = kChunkWhole;
    }
    Buffers().secondLookup.fill('\0');
    return deliver(page);
}

}  // namespace kel
