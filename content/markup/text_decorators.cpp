#include "content/markup/text_decorators.h"

#include <algorithm>
#include <optional>

#include "content/markup/bounded_text.h"
#include "store/module_document.h"
#include "store/roles/display_settings.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The link of a key-word code that DecorateKeywordLinks writes behind the words.
constexpr std::string_view kKeywordCodeLink = "<NW> <xa=";

bool Holds(std::string_view text, std::string_view part) { return text.find(part) != npos; }

bool StartsAt(std::string_view text, std::size_t i, std::string_view part) {
    return text.substr(i).starts_with(part);
}

std::string Unchanged(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, capacity));
}

// Gathers text in a scratch buffer of a fixed size; when the buffer is full, what it holds is
// written out as it stands before the next character is taken.
class PendingText {
public:
    explicit PendingText(std::size_t limit) : limit_(limit) {}

    // Adds c; gives the text to write first when the buffer was full (else empty).
    std::string Add(char c) {
        std::string flushed;
        if (text_.size() == limit_) {
            flushed.swap(text_);
        }
        text_.push_back(c);
        return flushed;
    }
    std::string& Text() { return text_; }
    std::string Take() {
        std::string out;
        out.swap(text_);
        return out;
    }

private:
    std::string text_;
    std::size_t limit_;
};

// ---- Strong's numbers -----------------------------------------------------------------------

class StrongsDecorator {
public:
    StrongsDecorator(std::string_view text, bool show, std::size_t capacity)
        : text_(text), show_(show), out_(capacity), pending_(kStrongsPendingLimit) {}

    std::string Run() {
        std::size_t i = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == '<' && i + 1 < text_.size() && IsDigit(text_[i + 1])) {
                const std::optional<std::size_t> next = NumberList(i + 1);
                if (!next) {
                    break;  // a list not closed before the end: the scan ends
                }
                i = *next;
            } else if (StartsAt(text_, i, "<j>")) {
                pendingJ_ = true;
                i += 3;
            } else if (StartsAt(text_, i, "</j>")) {
                pendingEndJ_ = true;
                i += 4;
            } else {
                if (ahead_ > 0 && IsPunctuationChar(c)) {
                    --ahead_;  // written already, behind the word before its number
                } else if (show_) {
                    WritePendingJ();
                    out_.Append(c);
                } else {
                    const std::string flushed = pending_.Add(c);
                    if (!flushed.empty()) {
                        WritePendingJ();
                        out_.Append(flushed);
                    }
                }
                ++i;
            }
        }
        out_.Append(pending_.Take());
        if (pendingEndJ_) {
            out_.Append("</j>");
        }
        return out_.Take();
    }

private:
    // Reads a number list from the character after its '<' and writes its numbers; gives where
    // the scan goes on, or none when the list runs to the end of the text.
    std::optional<std::size_t> NumberList(std::size_t j) {
        std::string number;
        while (j < text_.size()) {
            const char d = text_[j];
            if (d == ',') {
                std::size_t k = j + 1;
                while (k < text_.size() && (text_[k] == ' ' || text_[k] == ',')) {
                    ++k;
                }
                WriteNumber(number, false, k);
                number.clear();
                j = k;
            } else if (d == '>') {
                WriteNumber(number, true, j + 1);
                return j + 1;
            } else if (number.size() == kStrongsNumberLimit) {
                return j;  // too long to be a number: abandoned, the scan goes on here
            } else {
                number.push_back(d);
                ++j;
            }
        }
        return std::nullopt;
    }

    void WritePendingJ() {
        if (pendingJ_) {
            out_.Append("<j>");
            pendingJ_ = false;
        }
        if (pendingEndJ_) {
            out_.Append("</j>");
            pendingEndJ_ = false;
        }
    }

    // The punctuation behind a number's tag, written with the number: from the scan position,
    // past a following tag (or the rest of the list for a number that is not the last), the
    // punctuation characters up to the first other one; those written for an earlier number of
    // the list are passed over. Each one written is skipped when the scan reaches it.
    std::string TrailingPunctuation(std::size_t from, bool last) {
        std::size_t p = from;
        if (p < text_.size() && (text_[p] == '<' || (IsDigit(text_[p]) && !last))) {
            const std::size_t close = text_.find('>', p);
            p = close == npos ? text_.size() : close + 1;
        }
        const std::size_t alreadyWritten = ahead_;
        std::string punctuation;
        for (std::size_t seen = 0; p < text_.size() && IsPunctuationChar(text_[p]); ++p, ++seen) {
            if (seen >= alreadyWritten) {
                punctuation.push_back(text_[p]);
                ++ahead_;
            }
        }
        return punctuation;
    }

    void WriteNumber(std::string_view number, bool last, std::size_t scan) {
        if (number.empty()) {
            return;  // "<10,>": no link without a number
        }
        const std::string open = "<xs=" + std::string(number) + ">";
        if (show_) {
            out_.Append(TrailingPunctuation(scan, last));
            out_.Append(' ');
            WritePendingJ();
            out_.Append(open + "<NW>" + std::string(number) + "</NW></xs>");
        } else {
            WritePendingJ();
            const std::string linkText = pending_.Take();
            out_.Append(open + linkText + TrailingPunctuation(scan, last) + "</xs>");
        }
    }

    std::string_view text_;
    bool show_;
    BoundedText out_;
    PendingText pending_;
    bool pendingJ_ = false;
    bool pendingEndJ_ = false;
    // Punctuation characters written ahead of their place.
    std::size_t ahead_ = 0;
};

// ---- Note links -----------------------------------------------------------------------------

class NoteLinkDecorator {
public:
    NoteLinkDecorator(std::string_view text, const DecorationSettings& settings,
                      std::size_t capacity, bool study)
        : text_(text),
          settings_(settings),
          study_(study),
          out_(capacity),
          pending_(kNotePendingLimit) {
        if (settings.greekFont) {
            font_ = "<fg>";
        } else if (settings.hebrewFont) {
            font_ = "<fh>";
        }
    }

    std::string Run() {
        if (settings_.hebrewFont && !settings_.greekFont) {
            out_.Append(' ');
        }
        if (study_) {
            out_.Append("<fr><b>");
        }
        bool headingOpen = study_;
        std::size_t i = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == '<') {
                const std::size_t close = text_.find('>', i + 1);
                if (close == npos) {
                    break;  // a tag not closed before the end: the scan ends
                }
                const std::string_view name = text_.substr(i + 1, close - i - 1);
                if (name.size() > kNoteTagLimit) {
                    Add(c);  // too long to be a code: kept as text
                    ++i;
                    continue;
                }
                i = close + 1;
                if (name == "fg" || name == "fh" || name == "pnote") {
                    out_.Append(pending_.Take());
                    out_.Append(Concat({"<", name, ">"}));
                    continue;
                }
                if (pending_.Text().ends_with(' ')) {
                    pending_.Text().pop_back();
                }
                WriteLink(name);
            } else if (study_ && c == '|') {
                out_.Append(pending_.Take());
                if (headingOpen) {
                    out_.Append("</b>" + std::string(font_));
                    headingOpen = false;
                }
                ++i;
            } else {
                Add(c);
                ++i;
            }
        }
        out_.Append(pending_.Take());
        return out_.Take();
    }

private:
    void Add(char c) { out_.Append(pending_.Add(c)); }

    void WriteLink(std::string_view name) {
        std::string link = pending_.Take();
        std::string piece;
        const bool twoBlanks = settings_.hebrewOldTestament && link.starts_with("  ");
        if (twoBlanks) {
            piece.push_back(' ');
        }
        piece += "<xc=" + std::string(name) + ">";
        if (study_ && settings_.noteCodesInBrackets) {
            piece += font_;
        }
        if (settings_.syntaxColoring) {
            const char kind = name.empty() ? '\0' : name.front();
            if (kind == 'N' || kind == 'n') {
                piece += "<fc=ff0080>";
            } else if (kind == 'V' || kind == 'v') {
                piece += "<fc=000000>";
            } else {
                piece += "<fc=00a000>";
            }
        }
        if (settings_.hebrewOldTestament) {
            if (link.starts_with(' ')) {
                link.erase(0, twoBlanks ? 2 : 1);
            } else if (!blankGiven_) {
                link.insert(link.begin(), ' ');
                blankGiven_ = true;
            }
        }
        piece += link;
        if (settings_.noteCodesInBrackets) {
            std::string shown(name);
            const std::size_t comma = shown.find(',');
            if (comma != npos) {
                shown.replace(comma, 1, study_ ? font_ + " " : std::string(" "));
            }
            piece += " <fr>[ " + shown + " <fr>] ";
            if (study_) {
                piece += font_;
            }
        }
        if (settings_.syntaxColoring) {
            piece += "</fc>";
        }
        piece += "</xc>";
        out_.Append(piece);
    }

    std::string_view text_;
    const DecorationSettings& settings_;
    bool study_;
    BoundedText out_;
    PendingText pending_;
    // The module's font tag of the study-note form.
    std::string font_ = "<fr>";
    // A link text got a blank in front (Hebrew Old Testament modules, once a text).
    bool blankGiven_ = false;
};

}  // namespace

DecorationSettings DecorationSettingsFor(const ModuleDocument& document,
                                         const DisplaySettings& display) {
    DecorationSettings settings;
    settings.showStrongs = display.ShowStrongs();
    settings.syntaxColoring = display.SyntaxColoring();
    settings.showPublishersNotes = display.ShowPublishersNotes();
    settings.noteCodesInBrackets =
        display.OriginalLanguageFontToggled() || display.OriginalLanguageFontsOff();
    settings.greekFont = document.UsesGreekFont();
    settings.hebrewFont = document.UsesHebrewFont();
    settings.hebrewOldTestament = document.IsHebrewOldTestament();
    return settings;
}

std::string DecorateStrongs(std::string_view text, const DecorationSettings& settings,
                            std::size_t capacity) {
    // Its own links: with ShowStrongs off they hold "<xs=" with no blank before it.
    if (Holds(text, "<xs=") || !Holds(text, "<")) {
        return Unchanged(text, capacity);
    }
    return StrongsDecorator(text, settings.showStrongs, capacity).Run();
}

std::string DecorateMorphology(std::string_view text, const DecorationSettings&,
                               std::size_t capacity) {
    // Its own links hold "<xm=" behind the word before them, never a blank.
    if (Holds(text, "<xm=") || !Holds(text, "<")) {
        return Unchanged(text, capacity);
    }
    BoundedText out(capacity);
    PendingText word(kMorphologyWordLimit);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            out.Append(word.Take());
            word.Add(' ');
            ++i;
        } else if (StartsAt(text, i, "<xm")) {
            std::string code;
            std::size_t j = i + 3;
            while (j < text.size() && text[j] != '>' && code.size() < kMorphologyCodeLimit) {
                code.push_back(text[j++]);
            }
            if (j == text.size()) {
                break;  // a code not closed before the end: the scan ends
            }
            if (text[j] == '>') {
                out.Append("<xm=" + code + ">" + word.Take() + "</xm>");
                i = j + 1;
            } else {
                i = j;  // too long to be a code: abandoned, the scan goes on here
            }
        } else {
            out.Append(word.Add(c));
            ++i;
        }
    }
    out.Append(word.Take());
    return out.Take();
}

std::string DecorateHebrewStrongs(std::string_view text, const DecorationSettings& settings,
                                  std::size_t capacity) {
    if (Holds(text, "<xhs=") || !Holds(text, "<")) {
        return Unchanged(text, capacity);
    }
    enum class State { kPlain, kAfterOpen, kFirstCode, kFurtherCodes, kOtherTag };
    BoundedText out(capacity);
    State state = State::kPlain;
    std::size_t plainStart = npos;
    std::size_t open = npos;  // the '<' of the tag being read
    std::size_t codeStart = npos;
    std::size_t lastComma = npos;
    const auto plain = [&]() {
        return plainStart == npos ? std::string_view() : text.substr(plainStart, open - plainStart);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state) {
            case State::kPlain:
                if (plainStart == npos) {
                    plainStart = i;
                }
                if (c == '<') {
                    open = i;
                    state = State::kAfterOpen;
                }
                break;
            case State::kAfterOpen:
                if (c == 'G' || c == 'H') {
                    codeStart = i;
                    state = State::kFirstCode;
                } else {
                    // Not a Strong's tag: written as it stands.
                    out.Append(plain());
                    out.Append('<');
                    out.Append(c);
                    plainStart = npos;
                    state = c == '>' ? State::kPlain : State::kOtherTag;
                }
                break;
            case State::kFirstCode:
                if (c == ',' || c == '>') {
                    const std::string code(text.substr(codeStart, i - codeStart));
                    if (settings.showStrongs) {
                        out.Append(std::string(plain()) + " <NW><xhs=" + code + ">" + code +
                                   "</xhs></NW>");
                    } else {
                        out.Append("<xhs=" + code + ">" + std::string(plain()) + "</xhs>");
                    }
                    plainStart = codeStart = npos;
                    if (c == ',') {
                        lastComma = i;
                        state = State::kFurtherCodes;
                    } else {
                        state = State::kPlain;
                    }
                }
                break;
            case State::kFurtherCodes:
                if (c == ',' || c == '>') {
                    if (settings.showStrongs) {
                        out.Append(" <NW>(" +
                                   std::string(text.substr(lastComma + 1, i - lastComma - 1)) +
                                   ")</NW>");
                    }
                    if (c == ',') {
                        lastComma = i;
                    } else {
                        state = State::kPlain;
                    }
                }
                break;
            case State::kOtherTag:
                out.Append(c);
                if (c == '>') {
                    state = State::kPlain;
                }
                break;
        }
    }
    // Plain text still gathered is written; a tag not closed before the end is not.
    if (state == State::kPlain && plainStart != npos) {
        out.Append(text.substr(plainStart));
    } else if (state == State::kAfterOpen || state == State::kFirstCode) {
        out.Append(plain());
    }
    return out.Take();
}

std::string DecorateKeywordLinks(std::string_view text, const DecorationSettings& settings,
                                 std::size_t capacity) {
    if (!settings.showStrongs || !Holds(text, "<xa") || Holds(text, kKeywordCodeLink)) {
        return Unchanged(text, capacity);
    }
    BoundedText out(capacity);
    bool inside = false;
    std::string code;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!inside && StartsAt(text, i, "<xa=")) {
            const std::size_t close = text.find('>', i + 4);
            if (close == npos) {
                break;  // a tag not closed before the end: the scan ends
            }
            code.assign(text.substr(i + 4, close - i - 4));
            inside = true;
            i = close + 1;
        } else if (inside && StartsAt(text, i, "</xa>")) {
            out.Append(std::string(kKeywordCodeLink) + code + ">(" + code + ")</NW></xa>");
            inside = false;
            i += 5;
        } else {
            out.Append(text[i]);
            ++i;
        }
    }
    return out.Take();
}

bool LooksLikeStudyNote(std::string_view text) {
    constexpr int kSteps = 10;
    std::size_t i = 0;
    for (int step = 0; step < kSteps && i < text.size(); ++step) {
        if (text[i] == '<') {
            if (i + 1 < text.size() && (text[i + 1] == 'v' || text[i + 1] == 'p')) {
                return true;
            }
            i += 2;
        } else if (text[i] == '|') {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

std::string DecorateNoteLinks(std::string_view text, const DecorationSettings& settings,
                              std::size_t capacity) {
    if (LooksLikeStudyNote(text)) {
        return DecorateStudyNotes(text, settings, capacity);
    }
    // Its own links hold "<xc=" behind the word before them, never a blank.
    if (Holds(text, "<xc=") || !Holds(text, "<")) {
        return Unchanged(text, capacity);
    }
    return NoteLinkDecorator(text, settings, capacity, false).Run();
}

std::string DecorateStudyNotes(std::string_view text, const DecorationSettings& settings,
                               std::size_t capacity) {
    return NoteLinkDecorator(text, settings, capacity, true).Run();
}

std::string DecoratePublisherNotes(std::string_view text, const DecorationSettings& settings,
                                   std::size_t capacity) {
    BoundedText out(capacity);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == 'n') {
            std::string tag;
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '>' && tag.size() < kPublisherNoteTagLimit) {
                tag.push_back(text[j++]);
            }
            if (j == text.size()) {
                break;  // a tag not closed before the end: the scan ends
            }
            if (text[j] != '>') {
                i = j;  // too long to be a note tag: abandoned, the scan goes on here
                continue;
            }
            if (settings.showPublishersNotes) {
                out.Append("<xn=" + tag.substr(std::min<std::size_t>(2, tag.size())) +
                           "> <icn=1> </xn>");
            }
            i = j + 1;
        } else {
            out.Append(text[i]);
            ++i;
        }
    }
    return out.Take();
}

std::string ApplyGreekFont(std::string_view text, const DecorationSettings&, std::size_t capacity) {
    const std::size_t font = text.find("<fr>");
    BoundedText out(capacity);
    if (font == npos) {
        out.Append("<fg>");
        // As much of the text as fits behind the tag.
        out.Append(text.substr(0, capacity - out.Size()));
        return out.Take();
    }
    std::string result(text);
    result.replace(font, 4, "<fg>");
    return Unchanged(result, capacity);
}

}  // namespace kel
