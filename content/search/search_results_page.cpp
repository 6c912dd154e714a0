/*
 * Builds a tagged-text module that lists search hits under a heading carrying their number. Begin
 * picks the font tags for the text's script, works out the paths and creates the writer; while
 * there is no writer, Write drops what it is given. The heading goes out with a marker in place of
 * the count, because the total arrives with Finish. The hit methods append lines shaped by the
 * session's layout options, and Finish then flushes the text, puts the count over the marker in
 * the first text record and closes the module.
 */
#include "content/search/search_results_page.h"

#include <algorithm>
#include <vector>

#include "content/search/search_session.h"
#include "store/module_document.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reader_folders.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

constexpr std::uint16_t kGreekScript = 3;
constexpr std::uint16_t kHebrewScript = 4;
constexpr std::string_view kQuote = "\"";
// Equal to the length of kCountMarker, which the padding in Finish relies on. Change the two
// together.
constexpr std::size_t kShortCount = 5;

}  // namespace

// Runs of blanks are skipped, so leading, trailing and doubled blanks leave no trace: "a  b c "
// gives "c b a".
std::string ReversedWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        // Without a further blank, find gives npos and the minimum turns it into the end of the
        // text, so the last word is taken whole. After trailing blanks pos is already at the end,
        // and the empty word is not stored.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        if (end > pos) {
            words.push_back(text.substr(pos, end - pos));
        }
        pos = end;
    }
    std::string out;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        if (!out.empty()) {
            out += ' ';
        }
        out += *it;
    }
    return out;
}

// Both arguments are kept as references, so the session and the owner must outlive the page.
SearchResultsPage::SearchResultsPage(const SearchSession& session, VerseRefOwner& owner)
    : session_(session), owner_(owner) {}

SearchResultsPage::~SearchResultsPage() = default;

bool SearchResultsPage::IsEnabled() const { return session_.ResultsInMainScreen(); }

bool SearchResultsPage::Begin(const ModuleDocument& document, const ReaderFolders& folders,
                              PaneNavigator& navigator) {
    // State of an earlier search is cleared first, because a script that is neither of the two
    // below sets no tags and no flags.
    writer_.reset();
    openFontTag_ = closeFontTag_ = {};
    greekOrHebrew_ = rightToLeft_ = false;
    const std::uint16_t script = document.TextScriptCode();
    if (script == kGreekScript) {
        openFontTag_ = "<fg>";
        closeFontTag_ = "</fg>";
        greekOrHebrew_ = true;
    } else if (script == kHebrewScript) {
        openFontTag_ = "<fh>";
        closeFontTag_ = "</fh>";
        greekOrHebrew_ = true;
        rightToLeft_ = true;
    }

    // An empty data folder is the root, "\".
    std::string folder = folders.DataFolder();
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
        folder += '\\';
    }
    path_ = folder + std::string(kModuleName) + std::string(kExtension);
    // Must come before CreateModule, which writes to the same path that a pane may still be
    // showing.
    navigator.CloseDocumentByName(path_);

    // Cut to 256 characters, so that the four of the extension still fit within kMaxFileName.
    std::string file = document.FileName().substr(
        0, std::min(document.FileName().size(), kMaxFileName - kExtension.size()));
    if (file.find('.') == std::string::npos) {
        file += kExtension;
    }
    const std::size_t slash = file.find_last_of("\\/");
    documentFile_ = slash == std::string::npos ? file : file.substr(slash + 1);

    auto writer = std::make_unique<RecordStreamWriter>(path_, std::string(kModuleName),
                                                       std::string(kModuleName));
    if (!writer->CreateModule(false, true, documentFile_)) {
        return false;
    }
    // Set last, so that IsWriting turns true once the module exists. On the failure above the
    // local writer is destroyed and the member stays null.
    writer_ = std::move(writer);
    return true;
}

// Stops at the first dot, not the last: "a.b.pdb" gives "a". The result is a view into
// documentFile_ and ends with the next Begin, which assigns that string.
std::string_view SearchResultsPage::DocumentTitle() const {
    const std::string_view name(documentFile_);
    return name.substr(0, std::min(name.find('.'), name.size()));
}

void SearchResultsPage::Write(std::string_view text) {
    if (writer_) {
        writer_->Append(text);
    }
}

// Call it right after Begin, ahead of the hit lines: Finish looks for the count marker in the
// first text record and nowhere else.
void SearchResultsPage::WriteHeading() {
    const std::string& query = session_.FindText();
    std::string heading;
    switch (session_.OrigLangOption()) {
        case OrigLangSearch::kLemma:
            heading = "<b>Search Results for Lemma ";
            heading.append(kQuote).append(openFontTag_).append(query).append(closeFontTag_);
            break;
        // A morphological query gets no font tags here, just as WriteHitLine leaves them off the
        // hit text in that mode.
        case OrigLangSearch::kMorphological:
            heading = "<b>Morphological Search Results for ";
            heading.append(kQuote).append(query);
            break;
        case OrigLangSearch::kUnaccented:
            heading = "<b>Search Results for ";
            heading.append(kQuote).append(openFontTag_);
            // The word order is turned round for the heading alone; the session's query stays as
            // it is.
            heading += rightToLeft_ ? ReversedWords(query) : query;
            heading.append(closeFontTag_);
            break;
    }
    heading.append(kQuote).append(" in ").append(DocumentTitle()).append("</b><br>");
    // The marker and the words after it must stay adjacent, since Finish compares those words
    // before it pads a short count.
    heading.append("Found ").append(kCountMarker).append(kCountText).append("<br><br>");
    Write(heading);
}

void SearchResultsPage::WriteNoResults() { Write("<b> Sorry, no Search Results</b><br>"); }

void SearchResultsPage::WriteWordsReversed(std::string_view text) { Write(ReversedWords(text)); }

std::string SearchResultsPage::FormatReference(std::uint16_t book, std::uint16_t chapter,
                                               std::uint16_t verse, int style) const {
    VerseRef ref(book, chapter, verse);
    ref.SetOwner(&owner_);
    return std::string(ref.Format(style));
}

void SearchResultsPage::AddVerseHit(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                                    std::string_view text) {
    // HitPlace starts out as a verse place, so the verse flag needs no setting here.
    HitPlace place;
    place.book = book;
    place.chapter = chapter;
    place.verseNumber = verse;
    WriteHitLine(place, text);
}

void SearchResultsPage::AddRecordHit(std::uint16_t record, std::uint16_t offset,
                                     std::string_view label, std::string_view text) {
    HitPlace place;
    place.verse = false;
    place.record = record;
    place.offset = offset;
    // The label is a view and is not copied; WriteHitLine uses it up before the caller's text can
    // go away.
    place.label = label;
    WriteHitLine(place, text);
}

// Puts together link, reference and text in one string. With a separate reference line, wrapping
// on, no indent and a left-to-right text, verse 1.2.3 of x.pdb gives a break, the bold link
// "xb=1.2.3;x.pdb" around the full reference, a break, the text and a closing break. The text is
// written in the order given, also for right-to-left scripts, so a caller wanting reversed words
// must reverse them first.
void SearchResultsPage::WriteHitLine(const HitPlace& place, std::string_view text) {
    const bool separate = session_.ReferenceOnSeparateLine();
    const bool indent = session_.IndentContext();
    const bool wrap = session_.WrapContext();
    const bool listItem = !separate && indent && wrap;
    // Works out to indent together with separate: if the reference shares the line, indent with
    // wrap is already a list item, and indent without wrap fails the last test.
    const bool secondIndent = !listItem && indent && (wrap || separate);
    const bool morphological = session_.OrigLangOption() == OrigLangSearch::kMorphological;

    std::string line;
    if (separate) {
        line += "<br>";
    }
    if (listItem) {
        line += "<li=1>";
    }
    line += "<b>";
    if (place.verse) {
        line += "<xb=" + std::to_string(place.book) + "." + std::to_string(place.chapter) + "." +
                std::to_string(place.verseNumber);
    } else {
        line += "<xrco=" + std::to_string(place.record) + "," + std::to_string(place.offset);
    }
    // The file name ties the link to the searched module; without it the link holds just the
    // place.
    if (!session_.LinkToDefaultBible()) {
        line += ";" + documentFile_;
    }
    line += ">";
    if (place.verse) {
        line += FormatReference(place.book, place.chapter, place.verseNumber,
                                separate ? VerseRef::kStyleFull : VerseRef::kStyleShort);
        line += "</xb>";
    } else {
        line += place.label;
        line += "</xrco>";
    }
    line += "</b> ";
    // A second indent starts its own line through the list tag further down, so the break is
    // written just when there is none.
    if (!rightToLeft_) {
        if (listItem) {
            line += "<ww>";
        } else if (separate && !secondIndent) {
            line += "<br>";
        }
    }
    // Opened after the reference, so that the link stays outside the right-to-left run; it is
    // closed again before the final break.
    if (rightToLeft_) {
        line += "<rtl>";
    }
    if (secondIndent) {
        line += "<li=2>";
    }
    if (!wrap && !rightToLeft_) {
        line += "<nowrap>";
    }
    if (morphological) {
        line += text;
    } else {
        line.append(openFontTag_).append(text).append(closeFontTag_);
    }
    if (rightToLeft_) {
        line += "</rtl>";
    }
    if (!listItem) {
        line += "<br>";
    }
    // A hit line is one piece, so that no record ends inside its tags; a line too long for a
    // record (it cannot come from a search, whose lines are short) is cut.
    line.resize(std::min(line.size(), RecordStreamWriter::kMaxRecord));
    Write(line);
}

bool SearchResultsPage::Finish(std::int64_t count) {
    if (!writer_) {
        return false;
    }
    // Text still held by the writer has to reach its records before the first one is read back.
    writer_->Flush();
    const std::uint32_t first = writer_->FirstTextRecord();
    if (auto record = writer_->ReadRecord(first)) {
        const std::size_t at = record->find(kCountMarker);
        if (at != std::string::npos) {
            // At least one digit results, as counts below 1 become "0".
            const std::string digits = std::to_string(count < 1 ? 0 : count);
            const std::size_t tail = kCountMarker.size() + kCountText.size();
            // With fewer than five digits the record can keep its length, provided the words
            // follow the marker in this same record. For 42 hits, the 20 characters of marker and
            // words become "42 search results", 17 characters, plus 3 blanks.
            if (digits.size() < kShortCount && at + tail <= record->size() &&
                std::string_view(*record).substr(at + kCountMarker.size(), kCountText.size()) ==
                    kCountText) {
                // The digits and the words after them, padded with blanks: the record keeps its
                // length.
                std::string text = digits + std::string(kCountText);
                text.append(kShortCount - digits.size(), ' ');
                record->replace(at, tail, text);
            } else {
                // The digits take the marker's place; a count of more than five digits makes the
                // record longer, and what no longer fits goes to a record of its own.
                record->replace(at, kCountMarker.size(), digits);
            }
            if (record->size() <= RecordStreamWriter::kMaxRecord) {
                writer_->WriteRecord(first, *record);
            } else {
                // Cutting at the last tag start that fits moves a whole tag to the next record
                // instead of splitting it. A cut inside or before the count, or one that leaves
                // too long a rest, is given up for a plain cut at the record limit.
                std::size_t cut = record->rfind('<', RecordStreamWriter::kMaxRecord);
                if (cut == std::string::npos || cut <= at + digits.size() ||
                    record->size() - cut > RecordStreamWriter::kMaxRecord) {
                    cut = RecordStreamWriter::kMaxRecord;
                }
                writer_->WriteRecord(first, std::string_view(*record).substr(0, cut));
                // The rest goes directly behind the first record, so the reading order of the text
                // is kept.
                writer_->InsertRecord(first + 1, std::string_view(*record).substr(cut));
            }
        }
    }
    const bool written = writer_->Close();
    // Released even if Close failed, so IsWriting is false after Finish and a second call returns
    // false.
    writer_.reset();
    return written;
}

}  // namespace kel
