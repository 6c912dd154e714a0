// Text reading: the character stream over the zlib text records of verse modules, the verse
// readers built on it, ReadText and the e-book record reader.
//
// The stream's window holds the whole decoded text of one record (a record decodes to at most
// 16379 characters), so every offset of the stream is an offset into that record's text, and
// moving past either end loads the neighbouring record.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "store/canon.h"
#include "store/document_location.h"
#include "store/engine_buffers.h"
#include "store/format/index_records.h"
#include "store/format/text_lines.h"
#include "store/link_target.h"
#include "store/module_document.h"
#include "store/note_lookup.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reporter.h"
#include "store/roles/search_host.h"
#include "store/roles/user_data.h"
#include "store/slot_record.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr int kInvalidRecordCode = 48;
constexpr std::string_view kInvalidRecordText = "Invalid record number [e0048].";
constexpr std::string_view kInvalidRecordCaption = " ";
constexpr int kCannotInflateCode = 16;
constexpr std::string_view kCannotInflateText =
    "Cannot read this database version [e0016] - (possible bad download or install).";
constexpr std::string_view kCannotLocateText = "cannot locate reference [e0041] ";
constexpr std::string_view kEBookTooSmallText = "eBook buffer too small [e0046]: ";
constexpr std::string_view kEBookUnreadableText =
    "Cannot read eBook file [e0047]: or old database ";
constexpr std::string_view kEBookWrongCompressionText = "eBook wrong comp type [e0048]: ";

// The search engine's purpose of decoding a whole record.
constexpr int kDecodeWholeRecord = 1;
// A decoded record keeps this many characters: the byte after them is set to 0.
constexpr std::size_t kRecordTextLimit = EngineBuffers::kInflateCapacity - 1;

// The font substitution of old headers: a pair count above the pairs stored uses 30 pairs.
constexpr std::uint16_t kSubstitutionPairsOfTooLargeCount = 30;

namespace text_lines = format::text_lines;

// ReadOneVerse: a tag name has at most 15 letters; a blank ends the line early when fewer than
// 20 bytes are left, the '<' of text that is no tag when fewer than 40 are left.
constexpr std::size_t kMaxTagName = 15;
constexpr std::size_t kBlankBreakRoom = 20;
constexpr std::size_t kNoTagBreakRoom = 40;
constexpr std::size_t kFirstTagBufferSize = 100;

// ReadCurrentVerse reads at most this many lines, ReadVerses this many.
constexpr int kMaxLinesToVerse = 15000;
constexpr int kMaxLinesToNextVerse = 20;
// Lines shorter than these are passed over by ReadCurrentVerse and ReadVerses; ReadVerses
// replaces a line of one character (a bare line feed) by a blank.
constexpr std::ptrdiff_t kShortestVerseLine = 3;
constexpr std::ptrdiff_t kShortestMarkerLine = 4;
// SeekVerse reads this many characters of a line's start.
constexpr std::size_t kLineHeadLength = 15;

// ReadText: the text proper leaves room for the two blanks appended and the terminator; the
// end of a backward read is searched this far back for an unclosed tag.
constexpr std::size_t kReadTextReserve = 3;
constexpr std::size_t kUnclosedTagWindow = 32;
// The longest line a backward read takes whole.
constexpr std::size_t kBackwardLineCapacity = 65536;

// zlib results of InflateRecord that have a page text of their own.
constexpr int kInflateBufferError = -5;
constexpr int kInflateDataError = -3;

// The formatting tags, sorted for the bisection of IsFormattingTag.
constexpr std::array<std::string_view, 20> kFormattingTags = {
    "b", "bc", "c",  "ch", "fc", "fg", "fh", "fr", "ft", "h",
    "i", "j",  "xa", "xb", "xf", "xg", "xh", "xm", "xn", "xs",
};
static_assert(std::is_sorted(kFormattingTags.begin(), kFormattingTags.end()));

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The control characters ReadOneVerse leaves out of a line (the line feed among them).
bool IsDroppedControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\t';
}
// What ends a run of plain text in ReadOneVerse: a tag's '<', the line feed, a dropped control.
bool IsLineStop(char c) { return c == '<' || IsDroppedControl(c); }

// The characters before the first line stop of text. Eight bytes are tested at a time for a
// byte below 0x20 or a '<' (the test has no false alarm unless such a byte is there); only the
// bytes of a word that has one are looked at one by one, since tabs and carriage returns pass.
std::size_t PlainRunLength(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kLessThans = kOnes * '<';
    constexpr std::uint64_t kBelowBlank = kOnes * 0x20;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t lessThan = word ^ kLessThans;
        const std::uint64_t stops =
            ((word - kBelowBlank) & ~word) | ((lessThan - kOnes) & ~lessThan);
        if ((stops & kHighBits) == 0) {
            continue;
        }
        for (std::size_t k = 0; k < sizeof(std::uint64_t); ++k) {
            if (IsLineStop(text[i + k])) {
                return i + k;
            }
        }
    }
    while (i < text.size() && !IsLineStop(text[i])) {
        ++i;
    }
    return i;
}

// Writes text cut to the buffer, terminated; gives the length written.
std::size_t WriteText(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) {
        return 0;
    }
    const std::size_t n = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = '\0';
    return n;
}

}  // namespace

// ---- References -----------------------------------------------------------------------------

void ModuleDocument::SetReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    currentBook_ = book;
    currentChapter_ = chapter;
    currentVerse_ = verse;
}

void ModuleDocument::SetSecondReference(std::uint16_t book, std::uint16_t chapter,
                                        std::uint16_t verse) {
    secondBook_ = book;
    secondChapter_ = chapter;
    secondVerse_ = verse;
}

// ---- Records and the window -------------------------------------------------------------------

void ModuleDocument::SubstituteFontCharacters(std::span<char> text) const {
    namespace old = format::record0::old;
    if (header_.databaseVersion >= format::record0::kCurrentVersion) {
        return;
    }
    const ByteSpan stored(header_.oldHeader);
    std::uint16_t count = ByteReader::U16At(stored, old::kSubstitutionCount).value_or(0);
    if (count == 0) {
        return;
    }
    if (count > old::kSubstitutionPairs) {
        count = kSubstitutionPairsOfTooLargeCount;
    }
    const std::size_t n = std::min(text.size(), kRecordTextLimit);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < textStream_.substituteFirst || c > textStream_.substituteLast || c == ' ' ||
            c > 127) {
            continue;
        }
        for (std::uint16_t pair = 0; pair < count; ++pair) {
            if (ByteReader::U8At(stored, old::kReplaced + pair).value_or(0) == c) {
                text[i] = static_cast<char>(
                    ByteReader::U8At(stored, old::kReplacements + pair).value_or(0));
                break;
            }
        }
    }
}

bool ModuleDocument::LoadRecordIntoWindow(std::uint16_t record) {
    auto& text = services_.buffers.text;
    text.fill('\0');
    {
        const SlotRecord stored(*this, read_slots::kText, record);
        if (!stored.Ok()) {
            return false;
        }
        if (stored.Bytes().empty()) {
            currentRecord_ = record;
            return false;
        }
        if (IsZlibCompressed() && InflateRecord(stored.Bytes(), std::span<char>(text),
                                                EngineBuffers::kInflateCapacity, text) != 0) {
            services_.reporter.ShowMessage(kCannotInflateCode, kCannotInflateText, fileName_);
            return false;
        }
    }
    currentRecord_ = record;
    SubstituteFontCharacters(std::span<char>(text).first(kRecordTextLimit));
    text[kRecordTextLimit] = '\0';

    if (decodeBuffer_.empty()) {
        decodeBuffer_.resize(kDecodeBufferSize);
    }
    const std::size_t length = strnlen(text.data(), kRecordTextLimit);
    std::memcpy(decodeBuffer_.data(), text.data(), length);
    textStream_.windowLength = length;
    if (record == textStream_.lineFeedRecord) {
        decodeBuffer_[textStream_.windowLength++] = '\n';
    }
    decodedRecord_ = record;
    MoveStreamTo(0);
    return true;
}

bool ModuleDocument::LoadTextRecord(std::uint16_t record, bool* beforeFirst) {
    if (beforeFirst != nullptr) {
        *beforeFirst = false;
    }
    if (record == 0) {
        services_.reporter.ShowMessage(kInvalidRecordCode, kInvalidRecordText,
                                       kInvalidRecordCaption);
        record = firstVerseRecord_;
    }
    if (record < firstVerseRecord_) {
        if (beforeFirst != nullptr) {
            *beforeFirst = true;
        }
        record = firstVerseRecord_;
    }
    if (HasWindow() && record == decodedRecord_) {
        currentRecord_ = record;
        MoveStreamTo(0);
        return true;
    }
    return LoadRecordIntoWindow(record);
}

bool ModuleDocument::LoadVerseRecord(std::uint16_t record) {
    textStream_.loaded = LoadTextRecord(record);
    return textStream_.loaded;
}

bool ModuleDocument::SeekTextRecord(std::uint16_t record, std::int32_t position) {
    if (!HasWindow() || record != decodedRecord_) {
        if (!LoadTextRecord(record)) {
            return false;
        }
    }
    const auto length = static_cast<std::int32_t>(textStream_.windowLength);
    MoveStreamTo(std::clamp(position, std::int32_t{-1}, length));
    return true;
}

void ModuleDocument::MoveStreamTo(std::int32_t position) {
    textStream_.position = position;
    textStream_.peekValid = false;
}

// ---- The character stream ---------------------------------------------------------------------

bool ModuleDocument::PeekStreamChar(char& c, int& boundary) {
    TextStreamState& s = textStream_;
    // Inside the window's text (a window length is only set while a window is held).
    if (s.position >= 0 && static_cast<std::size_t>(s.position) < s.windowLength) {
        c = static_cast<char>(decodeBuffer_[static_cast<std::size_t>(s.position)]);
        boundary = kInsideText;
        return true;
    }
    if (s.peekValid) {
        c = s.peeked;
        boundary = s.peekedBoundary;
        return s.peekResult;
    }
    c = '\0';
    boundary = kPastTextEnd;
    if (!HasWindow()) {
        return false;
    }
    const auto remember = [&](char value, int where, bool result) {
        s.peekValid = true;
        s.peeked = c = value;
        s.peekedBoundary = boundary = where;
        s.peekResult = result;
        return result;
    };
    // Before the record: the previous one's last character, unless this is the first record.
    // Each turn loads a lower record, so the walk ends.
    while (s.position < 0) {
        if (decodedRecord_ <= firstVerseRecord_ ||
            !LoadRecordIntoWindow(static_cast<std::uint16_t>(decodedRecord_ - 1))) {
            s.position = -1;
            return remember('\0', kAtTextStart, true);
        }
        s.position = static_cast<std::int32_t>(s.windowLength) - 1;
    }
    // At the end of the record's text: the next record, else one line feed supplied at the end
    // of a text that lacks it. Each turn loads a higher record or supplies the line feed.
    while (static_cast<std::size_t>(s.position) >= s.windowLength) {
        const std::uint32_t next = std::uint32_t{decodedRecord_} + 1;
        if (next < RecordCount() && LoadRecordIntoWindow(static_cast<std::uint16_t>(next))) {
            continue;
        }
        const bool endsInLineFeed = s.windowLength > 0 && decodeBuffer_[s.windowLength - 1] == '\n';
        if (!endsInLineFeed && s.lineFeedRecord != decodedRecord_ &&
            s.windowLength < decodeBuffer_.size()) {
            s.lineFeedRecord = decodedRecord_;
            decodeBuffer_[s.windowLength++] = '\n';
            continue;
        }
        s.position = static_cast<std::int32_t>(s.windowLength);
        return remember('\0', kPastTextEnd, false);
    }
    return remember(static_cast<char>(decodeBuffer_[static_cast<std::size_t>(s.position)]),
                    kInsideText, true);
}

bool ModuleDocument::StepStreamForward(char& c, int& boundary) {
    char current = 0;
    int where = 0;
    PeekStreamChar(current, where);
    if (where == kPastTextEnd) {
        c = '\0';
        boundary = where;
        return false;
    }
    MoveStreamTo(textStream_.position + 1);
    PeekStreamChar(c, boundary);
    return true;
}

bool ModuleDocument::StepStreamBack(char& c, int& boundary) {
    char current = 0;
    int where = 0;
    PeekStreamChar(current, where);
    if (where == kAtTextStart || !HasWindow()) {
        c = '\0';
        boundary = kAtTextStart;
        return false;
    }
    MoveStreamTo(textStream_.position - 1);
    PeekStreamChar(c, boundary);
    return true;
}

// ---- Lines ------------------------------------------------------------------------------------

bool ModuleDocument::IsFormattingTag(std::string_view name) {
    return std::binary_search(kFormattingTags.begin(), kFormattingTags.end(), name);
}

bool ModuleDocument::IsVerseStartText(std::string_view text) {
    return text_lines::StartsVerseOrBookLine(text);
}

void ModuleDocument::StoreTagChar(std::size_t index, std::size_t keep, char c) {
    if (index >= keep) {
        return;
    }
    if (index >= tagBuffer_.size()) {
        std::size_t size = tagBuffer_.empty() ? kFirstTagBufferSize : tagBuffer_.size();
        while (size <= index) {
            size *= 2;
        }
        tagBuffer_.resize(size);
    }
    tagBuffer_[index] = c;
}

// The characters of a tag read straight from the window's text: Peek fails at the end of the
// window, which marks the scan as one the stream must do instead.
class ModuleDocument::WindowTagSource {
public:
    explicit WindowTagSource(std::string_view text) : text_(text) {}
    bool Peek(char& c) {
        if (at_ >= text_.size()) {
            exhausted_ = true;
            c = '\0';
            return false;
        }
        c = text_[at_];
        return true;
    }
    void Take() { ++at_; }
    void Step() { ++at_; }
    // Whether the scan ended inside the window, where the stream's own steps would have loaded
    // nothing.
    bool EndedInside() const { return !exhausted_ && at_ < text_.size(); }
    std::size_t Taken() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool exhausted_ = false;
};

// The characters of a tag read through the stream, which loads the records it reaches; each
// character taken is stored in the tag buffer.
class ModuleDocument::StreamTagSource {
public:
    StreamTagSource(ModuleDocument& document, std::size_t keep) : doc_(document), keep_(keep) {}
    bool Peek(char& c) {
        int boundary = 0;
        return doc_.PeekStreamChar(c, boundary);
    }
    void Take() {
        char c = 0;
        int boundary = 0;
        doc_.PeekStreamChar(c, boundary);
        doc_.StoreTagChar(taken_++, keep_, c);
        doc_.StepStreamForward(c, boundary);
    }
    void Step() {
        char c = 0;
        int boundary = 0;
        doc_.StepStreamForward(c, boundary);
    }

private:
    ModuleDocument& doc_;
    std::size_t keep_;
    std::size_t taken_ = 0;
};

template <typename Source>
ModuleDocument::TagScan ModuleDocument::ScanTagFrom(Source& source, std::size_t& length) {
    length = 0;
    char c = 0;
    const auto take = [&] {
        source.Take();
        ++length;
    };
    source.Peek(c);
    take();  // the '<'

    // The head: a name of letters (blanks skipped), then anything up to '>'.
    std::array<char, kMaxTagName> name{};
    std::size_t nameLength = 0;
    bool afterName = false;
    while (true) {
        if (!source.Peek(c) || c == '\n') {
            return TagScan::kNoTag;
        }
        if (c == '>') {
            if (nameLength == 0) {
                return TagScan::kNoTag;
            }
            take();
            break;
        }
        if (!afterName) {
            if (IsLetter(c)) {
                if (nameLength == kMaxTagName) {
                    return TagScan::kNoTag;
                }
                name[nameLength++] = c;
            } else if (!IsBlank(c)) {
                if (nameLength == 0) {
                    return TagScan::kNoTag;
                }
                afterName = true;
            }
        }
        take();
    }
    const std::string_view tagName(name.data(), nameLength);
    if (!IsFormattingTag(tagName)) {
        return TagScan::kTag;
    }

    // A formatting tag takes its content up to its own closing tag: the last characters taken
    // are compared with it.
    std::array<char, kMaxTagName + 3> closing{};
    closing[0] = '<';
    closing[1] = '/';
    std::memcpy(closing.data() + 2, name.data(), nameLength);
    closing[nameLength + 2] = '>';
    const std::size_t closingLength = nameLength + 3;
    std::array<char, kMaxTagName + 3> tail{};
    std::size_t tailLength = 0;
    while (true) {
        if (!source.Peek(c)) {
            return TagScan::kTag;
        }
        if (c == '\n') {
            source.Step();
            return TagScan::kTagEndingLine;
        }
        if (tailLength == closingLength) {
            std::memmove(tail.data(), tail.data() + 1, closingLength - 1);
            --tailLength;
        }
        tail[tailLength++] = c;
        take();
        if (tailLength == closingLength &&
            std::memcmp(tail.data(), closing.data(), closingLength) == 0) {
            return TagScan::kTag;
        }
    }
}

ModuleDocument::TagScan ModuleDocument::ScanTag(std::size_t keep, std::size_t& length) {
    TextStreamState& s = textStream_;
    if (s.position >= 0 && static_cast<std::size_t>(s.position) < s.windowLength) {
        const auto from = static_cast<std::size_t>(s.position);
        const auto* text = reinterpret_cast<const char*>(decodeBuffer_.data()) + from;
        WindowTagSource window(std::string_view(text, s.windowLength - from));
        const TagScan scan = ScanTagFrom(window, length);
        if (window.EndedInside()) {
            const std::size_t kept = std::min(length, keep);
            if (kept > 0) {
                StoreTagChar(kept - 1, keep, text[kept - 1]);
                std::memcpy(tagBuffer_.data(), text, kept);
            }
            MoveStreamTo(s.position + static_cast<std::int32_t>(window.Taken()));
            return scan;
        }
    }
    StreamTagSource stream(*this, keep);
    return ScanTagFrom(stream, length);
}

std::size_t ModuleDocument::CopyPlainRun(std::span<char> out) {
    TextStreamState& s = textStream_;
    if (s.position < 0 || static_cast<std::size_t>(s.position) >= s.windowLength) {
        return 0;
    }
    const auto from = static_cast<std::size_t>(s.position);
    const std::size_t n = std::min(out.size(), s.windowLength - from);
    const auto* text = reinterpret_cast<const char*>(decodeBuffer_.data()) + from;
    std::size_t i = PlainRunLength(std::string_view(text, n));
    if (i == 0) {
        return 0;
    }
    std::memcpy(out.data(), text, i);
    MoveStreamTo(s.position + static_cast<std::int32_t>(i));
    return i;
}

std::ptrdiff_t ModuleDocument::ReadOneVerse(std::span<char> buffer) {
    if (!textStream_.loaded) {
        return -1;
    }
    endedAtLineBreak_ = false;
    if (buffer.empty()) {
        return 0;
    }
    const std::size_t capacity = buffer.size();
    std::size_t written = 0;
    const auto finish = [&](bool lineFeed) -> std::ptrdiff_t {
        buffer[written] = '\0';
        if (lineFeed) {
            endedAtLineBreak_ = true;
        }
        return static_cast<std::ptrdiff_t>(written + (lineFeed ? 1 : 0));
    };
    // A '<' given back as no tag is read as text the next time round.
    bool plainLessThan = false;
    while (true) {
        // Plain text is copied a run at a time while no early end can come within the run.
        if (!plainLessThan && written + kBlankBreakRoom < capacity) {
            written += CopyPlainRun(buffer.subspan(written, capacity - kBlankBreakRoom - written));
        }
        char c = 0;
        int boundary = 0;
        if (!PeekStreamChar(c, boundary)) {
            textStream_.loaded = false;
            return finish(false);
        }
        const std::size_t room = capacity - 1 - written;
        if (c == '<' && !plainLessThan) {
            const StreamPlace start = CurrentPlace();
            std::size_t tagLength = 0;
            const TagScan scan = ScanTag(capacity - 1, tagLength);
            if (scan == TagScan::kNoTag) {
                SeekTextRecord(start.record, start.position);
                plainLessThan = true;
                continue;
            }
            if (tagLength > room && written > 0) {
                // Read whole by the next call.
                SeekTextRecord(start.record, start.position);
                return finish(false);
            }
            // A tag larger than the whole buffer is given cut, so that reading goes on past it.
            const std::size_t n = std::min(tagLength, room);
            if (n > 0) {
                std::memcpy(buffer.data() + written, tagBuffer_.data(), n);
                written += n;
            }
            if (scan == TagScan::kTagEndingLine) {
                return finish(true);
            }
            if (tagLength > room) {
                return finish(false);
            }
            continue;
        }
        const bool givenBack = plainLessThan;
        plainLessThan = false;
        if (c == '\n') {
            StepStreamForward(c, boundary);
            return finish(true);
        }
        // The early ends leave something written, so that every call makes progress.
        if (written > 0 && IsBlank(c) && capacity - written < kBlankBreakRoom) {
            return finish(false);
        }
        if (written > 0 && givenBack && capacity - written < kNoTagBreakRoom) {
            return finish(false);
        }
        if (!IsDroppedControl(c)) {
            if (room == 0) {
                return finish(false);
            }
            buffer[written++] = c;
        }
        StepStreamForward(c, boundary);
    }
}

void ModuleDocument::ParseSecondReference(std::string_view line, bool completeOnly) {
    VerseRef marker;
    marker.Set(secondBook_, secondChapter_, secondVerse_);
    if (marker.ParseMarkupCode(line) == 1 || !completeOnly) {
        SetSecondReference(marker.Book(), marker.Chapter(), marker.Verse());
    }
}

bool ModuleDocument::SecondBeyondCurrentChapter() const {
    return secondBook_ > currentBook_ ||
           (secondBook_ == currentBook_ && secondChapter_ > currentChapter_);
}

void ModuleDocument::MarkPersonalNote(std::span<char> line) {
    if (!services_.display.ShowsPersonalNotes()) {
        return;
    }
    NoteLookup& notes = services_.userData.Notes();
    const bool noted = notes.OpenNotes(paneIndex_) &&
                       notes.NoteRecord(secondBook_, secondChapter_, secondVerse_) != 0;
    notes.CloseNotes();
    if (!noted) {
        return;
    }
    static constexpr std::string_view kNoteMarker = "pnote";
    const std::string_view text = TextInBuffer(line);
    const std::size_t length = text.size();
    // The marker is rewritten in place: it must reach past the note marker's '>'.
    if (length <= kNoteMarker.size() + 2 || !text.starts_with(text_lines::kVerseTagStart) ||
        !IsDigit(text[text_lines::kVerseTagStart.size()])) {
        return;
    }
    std::memcpy(line.data() + 1, kNoteMarker.data(), kNoteMarker.size());
    line[kNoteMarker.size() + 1] = '>';
    for (std::size_t i = kNoteMarker.size() + 2; i < length; ++i) {
        const bool end = line[i] == '>';
        line[i] = ' ';
        if (end) {
            break;
        }
    }
}

bool ModuleDocument::ReadCurrentVerse(std::span<char> buffer, std::size_t& length) {
    length = 0;
    if (!HasBook(currentBook_) || buffer.size() <= 2) {
        return false;
    }
    buffer[0] = '\0';
    SetSecondReference(0, 0, 0);
    const std::span<char> line = buffer.first(buffer.size() - 2);
    for (int i = 0; i < kMaxLinesToVerse; ++i) {
        const std::ptrdiff_t n = ReadOneVerse(line);
        if (n < 0) {
            break;
        }
        if (n < kShortestVerseLine) {
            continue;
        }
        const std::string_view text = TextInBuffer(line);
        bool found = false;
        const auto inCurrentChapter = [this] {
            return secondBook_ == currentBook_ && secondChapter_ == currentChapter_;
        };
        if (IsVerseStartText(text)) {
            ParseSecondReference(text, false);
            if (inCurrentChapter() && currentVerse_ <= 1) {
                found = true;
            } else if (SecondBeyondCurrentChapter() && !flags_.deuterocanonical) {
                found = true;
            } else if (text.starts_with('b')) {
                continue;
            }
        }
        if (!found && inCurrentChapter() && currentVerse_ > 0) {
            ParseSecondReference(text, true);
            found = currentVerse_ <= secondVerse_ || SecondBeyondCurrentChapter();
        }
        if (found) {
            MarkPersonalNote(line);
            length = TextInBuffer(line).size();
            return true;
        }
    }
    return false;
}

bool ModuleDocument::ReadVerses(std::span<char> buffer, std::size_t& length) {
    length = 0;
    std::ptrdiff_t n = 0;
    for (int i = 0; i < kMaxLinesToNextVerse; ++i) {
        n = ReadOneVerse(buffer);
        if (n == 1 && buffer.size() >= 2) {
            buffer[0] = ' ';
            buffer[1] = '\0';
        }
        if (n >= kShortestMarkerLine) {
            const std::string_view text = TextInBuffer(buffer);
            ParseSecondReference(text, false);
            MarkPersonalNote(buffer);
            if (!text_lines::IsBookLine(text)) {
                break;
            }
        }
        if (n < 1) {
            break;
        }
    }
    length = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n >= 0;
}

std::string ModuleDocument::ReadLineHead() {
    std::string head;
    char c = 0;
    int boundary = 0;
    while (head.size() < kLineHeadLength && PeekStreamChar(c, boundary) && c != '\n') {
        if (boundary == kInsideText) {
            head += c;
        }
        StepStreamForward(c, boundary);
    }
    return head;
}

bool ModuleDocument::SeekForwardToVerse(std::uint16_t book, std::uint16_t chapter,
                                        std::uint16_t verse) {
    char c = 0;
    int boundary = 0;
    while (PeekStreamChar(c, boundary)) {
        const StreamPlace start = CurrentPlace();
        const std::string head = ReadLineHead();
        ParseSecondReference(head, false);
        if (secondBook_ == book && secondChapter_ == chapter && secondVerse_ == verse) {
            return SeekTextRecord(start.record, start.position);
        }
        // On to the next line.
        while (PeekStreamChar(c, boundary) && c != '\n') {
            StepStreamForward(c, boundary);
        }
        StepStreamForward(c, boundary);
    }
    return false;
}

bool ModuleDocument::SeekVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    if (!HasWindow()) {
        return false;
    }
    char c = 0;
    int boundary = 0;
    PeekStreamChar(c, boundary);
    if (boundary == kPastTextEnd && StepStreamBack(c, boundary) && c != '\n') {
        StepStreamForward(c, boundary);
    }
    const std::uint16_t wanted = std::max<std::uint16_t>(verse, 1);
    // Once the wanted verse's line is passed, the next line up that has a verse is the one.
    bool found = false;
    // For a missing verse: whether lines of the wanted chapter were passed, and the first of
    // them with a verse below the wanted one.
    bool inWantedChapter = false;
    std::uint16_t lowerSeen = 0;
    while (true) {
        // Back to the start of a line: after a line feed, or the start of the text.
        const bool atStart = !StepStreamBack(c, boundary);
        if (!atStart && c != '\n') {
            continue;
        }
        const StreamPlace lineFeed = CurrentPlace();
        StepStreamForward(c, boundary);
        const StreamPlace lineStart = CurrentPlace();
        ParseSecondReference(ReadLineHead(), false);
        const std::uint16_t lineVerse = secondVerse_;
        const bool wantedChapter = secondBook_ == book && secondChapter_ == chapter;
        // The start of the wanted chapter is reached at its heading (a line without a verse) or
        // at the first line of another chapter above its lines. A lower verse seen is then the
        // one to stop before; without one, the verse before the chapter is.
        const bool chapterStart = !found && ((wantedChapter && lineVerse == 0) ||
                                             (!wantedChapter && inWantedChapter && lineVerse != 0));
        if (chapterStart && lowerSeen != 0) {
            SeekTextRecord(lineStart.record, lineStart.position);
            if (SeekForwardToVerse(book, chapter, lowerSeen)) {
                textStream_.loaded = true;
                return true;
            }
            return false;
        }
        if (chapterStart && wantedChapter) {
            found = true;
        } else if ((found || chapterStart) && lineVerse != 0) {
            SeekTextRecord(lineStart.record, lineStart.position);
            textStream_.loaded = true;
            return true;
        } else if (wantedChapter && lineVerse == wanted) {
            found = true;
        } else if (wantedChapter && lineVerse != 0) {
            inWantedChapter = true;
            if (lowerSeen == 0 && lineVerse < wanted) {
                lowerSeen = lineVerse;
            }
        }
        if (atStart) {
            return false;
        }
        // Before the line feed that ends the previous line (a record that no longer loads ends
        // the scan rather than reading the same line again).
        if (!SeekTextRecord(lineFeed.record, lineFeed.position)) {
            return false;
        }
    }
}

// ---- Chapters -----------------------------------------------------------------------------------

std::uint16_t ModuleDocument::FindChapterIndex(std::uint16_t book, std::uint16_t chapter) const {
    if (!header_.chapterList.empty()) {
        // The running record grows by n - 1 at every entry.
        ByteReader list{ByteSpan(header_.chapterList)};
        std::uint16_t running = 0;
        std::uint16_t listBook = 0;
        while (const auto entry = format::record0::chapter_list::Read(list)) {
            if (entry->newBook) {
                listBook = entry->book;
            }
            running = static_cast<std::uint16_t>(running + entry->n - 1);
            if (listBook == book && entry->chapter == chapter) {
                return running;
            }
        }
        return kNoRecord;
    }

    // The chapter table: a chapter below 10 starts at the book's first entry; a later one at
    // the entry of that chapter, or the last entry before it.
    const ChapterTable& table = header_.chapterTable;
    const auto first = std::find_if(table.begin(), table.end(),
                                    [book](const ChapterTableEntry& e) { return e.book == book; });
    if (book == 0 || first == table.end()) {
        return kNoRecord;
    }
    if (chapter < format::record0::kFirstIndexedChapter) {
        return first->record;
    }
    const ChapterTableEntry* best = nullptr;
    for (auto it = first; it != table.end() && it->book == book; ++it) {
        if (it->firstChapter == chapter) {
            return it->record;
        }
        if (it->firstChapter < chapter) {
            best = &*it;
        }
    }
    return best != nullptr ? best->record : kNoRecord;
}

// ---- Verse text ---------------------------------------------------------------------------------

void ModuleDocument::StepSecondBackAChapter() {
    if (secondChapter_ > 1) {
        --secondChapter_;
        return;
    }
    const std::uint16_t previous = PreviousBook(secondBook_);
    if (previous != 0) {
        VerseRef books = bookList_;
        secondBook_ = previous;
        secondChapter_ = books.ChaptersInBook(previous);
    }
}

bool ModuleDocument::ReadVerseText(int mode, std::span<char> buffer, std::size_t& length) {
    length = 0;
    if (buffer.empty()) {
        return false;
    }
    buffer[0] = '\0';
    const bool backward = mode == kReadPreviousVerse || mode == kReadBeforeSecond;
    const auto seekBefore = [&] {
        return mode == kReadPreviousVerse ? SeekVerse(currentBook_, currentChapter_, currentVerse_)
                                          : SeekVerse(secondBook_, secondChapter_, secondVerse_);
    };
    const auto readBackward = [&] {
        const bool read = ReadVerses(buffer, length) && length >= 1;
        if (currentVerse_ == 1 && secondChapter_ == currentChapter_) {
            StepSecondBackAChapter();
        }
        return read;
    };
    if (mode == kReadNextVerse || mode == kReadKeptRest) {
        return ReadVerses(buffer, length) && length >= 1;
    }
    if (backward && seekBefore()) {
        return readBackward();
    }

    if (currentVerse_ == 0) {
        currentVerse_ = 1;
    }
    std::uint16_t record = FindChapterIndex(currentBook_, currentChapter_);
    if (record == kNoRecord) {
        VerseRef reference;
        reference.SetOwner(&services_.verseOwner);
        reference.Set(currentBook_, currentChapter_, currentVerse_);
        length = WriteText(buffer, std::string(kCannotLocateText) +
                                       std::string(reference.Format(VerseRef::kStyleShort)));
        return false;
    }
    record = std::max(record, firstVerseRecord_);
    if (!LoadVerseRecord(record)) {
        return false;
    }
    currentRecord_ = record;
    if (!ReadCurrentVerse(buffer, length)) {
        return false;
    }
    if (text_lines::IsBookLine(TextInBuffer(buffer)) &&
        !(ReadVerses(buffer, length) && length >= 1)) {
        return false;
    }
    if (mode == kReadFollowingVerse) {
        return ReadVerses(buffer, length) && length >= 1;
    }
    if (backward) {
        // Without a verse before it the stream would be left at the start of the text.
        return seekBefore() && readBackward();
    }
    return true;
}

void ModuleDocument::ReturnLastPart(std::string_view text, std::span<char> buffer,
                                    std::size_t& length, bool fromRest) {
    const std::size_t fits = buffer.size() - kReadTextReserve;
    std::string_view part = text;
    std::string rest;
    if (text.size() > fits) {
        // The last part that fits, starting after a blank; a text without such a blank is cut.
        const std::size_t earliest = text.size() - fits;
        const std::size_t blank = text.find_first_of(" \t", earliest - 1);
        const std::size_t start = blank == std::string_view::npos ? earliest : blank + 1;
        part = text.substr(start);
        rest = std::string(text.substr(0, blank == std::string_view::npos ? earliest : blank));
    }
    // A tag that the part cuts open at its end is left out.
    const std::size_t window = std::min(part.size(), kUnclosedTagWindow);
    const std::size_t open = part.find_last_of('<');
    if (open != std::string_view::npos && open >= part.size() - window &&
        part.find('>', open) == std::string_view::npos) {
        part = part.substr(0, open);
    }
    length = WriteText(buffer, part);
    textStream_.keptRest = std::move(rest);
    // While a rest is kept the line has not been read back to its start; the last part of the
    // rest reaches it.
    if (!textStream_.keptRest.empty()) {
        endedAtLineBreak_ = false;
    } else if (fromRest) {
        endedAtLineBreak_ = true;
    }
}

bool ModuleDocument::ReadZlibText(int mode, std::span<char> buffer, std::size_t& length) {
    buffer[0] = '\0';
    if (mode != kReadPreviousVerse && mode != kReadBeforeSecond) {
        const bool read = ReadVerseText(mode, buffer.first(buffer.size() - 2), length);
        length = TextInBuffer(buffer).size();
        return read;
    }
    if (backwardLine_.size() < kBackwardLineCapacity) {
        backwardLine_.resize(kBackwardLineCapacity);
    }
    std::size_t lineLength = 0;
    const bool read = ReadVerseText(mode, std::span<char>(backwardLine_), lineLength);
    if (!read) {
        length = WriteText(buffer.first(buffer.size() - 2), TextInBuffer(backwardLine_));
        return false;
    }
    ReturnLastPart(TextInBuffer(backwardLine_), buffer, length, false);
    return true;
}

bool ModuleDocument::ReadWordCompressedText(int mode, std::span<char> buffer, std::size_t& length,
                                            std::span<const std::string> searchModules) {
    ModuleSearchEngine* engine = MakeSearchEngine();
    if (engine == nullptr) {
        return false;
    }
    services_.search.ValidatePendingVerse();
    engine->SetReadState(SearchEngineReadState{
        currentBook_, currentChapter_, currentVerse_, secondBook_, secondChapter_, secondVerse_,
        searchReadState_, flags_.booksOutOfOrder, IsVerseNavigable()});
    if (mode == kSearchListHits && !searchModules.empty()) {
        return engine->SearchModuleList(searchModules);
    }
    bool read = false;
    const std::span<char> out = buffer.first(buffer.size() - 2);
    if (IsWordIndexed()) {
        if (mode >= kSearchListHits && mode <= kSearchNextHit) {
            read = engine->SearchRecords(
                mode, {}, header_.firstTextRecord,
                std::uint32_t{header_.firstTextRecord} + header_.textRecordCount,
                header_.wordIndexParameter);
        }
    } else {
        read = engine->ReadOrSearchVerses(fileName_, mode, out, length);
        if (engine->SteppedBackIntoPreviousChapter()) {
            // Read the verse before the engine's reference instead.
            SearchEngineReadState state = engine->ReadState();
            if (state.verse > 1) {
                --state.verse;
            } else {
                VerseRef books = bookList_;
                if (state.chapter > 1) {
                    --state.chapter;
                } else if (const std::uint16_t previous = PreviousBook(state.book); previous != 0) {
                    state.book = previous;
                    state.chapter = books.ChaptersInBook(previous);
                }
                books.SetBook(state.book);
                state.verse = books.VersesInChapter(state.chapter);
            }
            engine->SetReadState(state);
            read = engine->ReadOrSearchVerses(fileName_, kReadCurrentVerse, out, length);
        }
    }
    length = std::min(length, TextInBuffer(out).size());
    const SearchEngineReadState state = engine->ReadState();
    SetReference(state.book, state.chapter, state.verse);
    SetSecondReference(state.secondBook, state.secondChapter, state.secondVerse);
    searchReadState_ = state.readState;
    if (!HasStrongsNumbers() && engine->WantsScrollOverlap()) {
        textStream_.overlapWanted = true;
    }
    return read;
}

bool ModuleDocument::ReadText(int mode, std::span<char> buffer, std::size_t& length,
                              std::span<const std::string> searchModules) {
    length = 0;
    if (!buffer.empty()) {
        buffer[0] = '\0';
    }
    if (!open_ || buffer.size() < kReadTextReserve) {
        return false;
    }
    // A valid current reference, in the book list after an open.
    if (currentBook_ == 0 || currentBook_ > canon::kLastBook) {
        SetReference(1, 1, 1);
    }
    if (currentChapter_ == 0 || currentChapter_ >= text_lines::kFirstInvalidChapter) {
        currentChapter_ = 1;
        currentVerse_ = 1;
    }
    if (currentVerse_ == 0 || currentVerse_ >= text_lines::kFirstInvalidVerse) {
        currentVerse_ = 1;
    }
    if (bookListCheckPending_) {
        if (bookList_.IndexOfBook(currentBook_) == 0) {
            VerseRef books = bookList_;
            std::uint16_t lowest = 0;
            const std::uint16_t count = books.BookCount();
            for (std::uint32_t i = 1; i <= count; ++i) {
                const std::uint16_t book = books.BookAt(static_cast<std::uint16_t>(i));
                if (book != 0 && (lowest == 0 || book < lowest)) {
                    lowest = book;
                }
            }
            if (lowest != 0) {
                SetReference(lowest, 1, 1);
            }
        }
        bookListCheckPending_ = false;
    }
    if (currentBook_ < header_.firstBook && !IsWordIndexed()) {
        return false;
    }
    if (mode == kReadPreviousVerse && currentBook_ == header_.firstBook && currentChapter_ == 1 &&
        currentVerse_ == 1) {
        return false;
    }
    const bool fromRest = mode == kReadKeptRest && !textStream_.keptRest.empty();
    if (mode == kReadKeptRest && !fromRest) {
        mode = !IsZlibCompressed() || endedAtLineBreak_ ? kReadBeforeSecond : kReadNextVerse;
    }
    if (mode == kReadPreviousVerse) {
        textStream_.keptRest.clear();
    }
    const bool search = mode >= kSearchListHits && mode <= kSearchNextHit;
    if (search && !IsWordCompressed()) {
        return false;
    }
    if (IsWordCompressed() && mode == kSearchListHits && !searchModules.empty()) {
        return ReadWordCompressedText(mode, buffer, length, searchModules);
    }

    bool read = false;
    if (fromRest) {
        const std::string rest = std::move(textStream_.keptRest);
        ReturnLastPart(rest, buffer, length, true);
        read = true;
    } else if (IsZlibCompressed()) {
        read = ReadZlibText(mode, buffer, length);
    } else if (IsWordCompressed()) {
        read = ReadWordCompressedText(mode, buffer, length, searchModules);
    }

    const bool overlapSwitchOn = header_.overlapSwitch == 0 || textStream_.overlapWanted;
    if (overlapSwitchOn && !flags_.scrollOverlapApplied) {
        flags_.scrollOverlapApplied = true;
        services_.navigator.ApplyScrollOverlap(paneIndex_);
    }
    if (read && (mode == kReadCurrentVerse || mode == kReadNextVerse)) {
        textStream_.keptRest.clear();
    }
    length = std::min(length, buffer.size() - kReadTextReserve);
    buffer[length++] = ' ';
    buffer[length++] = ' ';
    buffer[length] = '\0';
    return read;
}

bool ModuleDocument::EndedAtLineBreak() const {
    if (IsWordCompressed() && searchEngine_) {
        return searchEngine_->VerseEnded();
    }
    return IsZlibCompressed() ? endedAtLineBreak_ : true;
}

// ---- E-book records -----------------------------------------------------------------------------

std::string ModuleDocument::EBookInflateFailureText(int zlibResult, std::string_view fileName) {
    if (zlibResult == kInflateDataError) {
        return " ";
    }
    return std::string(zlibResult == kInflateBufferError ? kEBookTooSmallText
                                                         : kEBookUnreadableText) +
           std::string(fileName);
}

bool ModuleDocument::ReadEBookRecord(std::uint16_t record, std::span<char> buffer,
                                     std::size_t& length, bool decode, bool& overflow,
                                     const HighlightMarks** marks) {
    overflow = false;
    length = 0;
    if (marks != nullptr) {
        *marks = nullptr;
    }
    if (buffer.empty()) {
        return false;
    }
    buffer[0] = '\0';
    const bool wordIndexed = IsWordIndexed();
    std::optional<ByteSpan> bytes;
    if (!wordIndexed || !decode) {
        bytes = ReadRecord(readSlot_, record);
        if (!bytes) {
            return false;
        }
    }
    const auto remember = [&] {
        lastEBookRecord_ = record;
        lastEBookLength_ = ClampToU16(length);
    };
    const std::size_t room = buffer.size() - 1;
    if (!decode) {
        // The bytes as they are: as many as the buffer holds, and that many counted.
        length = std::min(bytes->size(), room);
        overflow = bytes->size() > room;
        std::memcpy(buffer.data(), bytes->data(), length);
        ReleaseRecord(readSlot_);
        remember();
        return true;
    }

    switch (Compression()) {
        case ModuleCompression::kZlib: {
            auto& text = services_.buffers.text;
            const int result =
                InflateRecord(*bytes, std::span<char>(text), EngineBuffers::kInflateCapacity, text);
            if (result != 0) {
                ReleaseRecord(readSlot_);
                length = WriteText(buffer, EBookInflateFailureText(result, fileName_));
                return false;
            }
            const std::string_view decoded = TextInBuffer(text);
            overflow = decoded.size() > room;
            WriteText(buffer, decoded);
            break;
        }
        case ModuleCompression::kPlainText:
            overflow = bytes->size() > room;
            WriteText(buffer, std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                               bytes->size()));
            break;
        case ModuleCompression::kWordIndex: {
            ModuleSearchEngine* engine = MakeSearchEngine();
            std::size_t decoded = 0;
            const std::uint16_t first = header_.firstTextRecord;
            const std::uint32_t textIndex = record >= first ? record - first : 0;
            if (engine == nullptr ||
                !engine->DecodeRecordText(fileName_, kDecodeWholeRecord, buffer, decoded,
                                          header_.firstDictionaryRecord, record, textIndex, 0) ||
                decoded == 0) {
                buffer[0] = '\0';
                return false;
            }
            buffer[buffer.size() - 1] = '\0';
            DecorateText(buffer, marks, record);
            break;
        }
        default:
            WriteText(buffer, std::string(kEBookWrongCompressionText) + fileName_);
            break;
    }
    buffer[room] = '\0';
    length = TextInBuffer(buffer).size();
    if (!wordIndexed) {
        ReleaseRecord(readSlot_);
    }
    remember();
    return true;
}

bool ModuleDocument::ReadEBookEntry(std::string_view key, std::span<char> buffer,
                                    std::size_t& length, std::uint32_t& counter,
                                    std::uint32_t startCount) {
    if (buffer.empty() || IsWordIndexed()) {
        return false;
    }
    length = std::min(length, buffer.size() - 1);
    buffer[length] = '\0';
    LocationIndexEntry entry;
    if (!LocateReference(key, 0, 0, 0, entry)) {
        return false;
    }
    const auto handOn = [&] {
        DocumentLocation location;
        location.SetFileName(fileName_);
        location.Target().SetDictionaryWord(key);
        services_.navigator.RecordHistory(paneIndex_, location);
        return true;
    };
    auto& text = services_.buffers.text;
    const std::size_t room = buffer.size() - 1;
    int anchors = 0;
    char previous = '\0';
    bool lastCopiedIsLessThan = false;
    std::size_t offset = entry.offset;
    for (std::uint32_t record = entry.record; record < RecordCount(); ++record, offset = 0) {
        const auto bytes = ReadRecord(readSlot_, record);
        if (!bytes) {
            return false;
        }
        const int result =
            InflateRecord(*bytes, std::span<char>(text), EngineBuffers::kInflateCapacity, text);
        ReleaseRecord(readSlot_);
        if (result != 0) {
            length = WriteText(buffer, EBookInflateFailureText(result, fileName_));
            return false;
        }
        const std::string_view decoded = TextInBuffer(text);
        for (std::size_t i = offset; i < decoded.size(); ++i) {
            const char c = decoded[i];
            // The entry ends at the second anchor: the '<' of it is taken back.
            if (previous == '<' && c == 'a' && ++anchors == 2) {
                if (lastCopiedIsLessThan && length > 0) {
                    buffer[--length] = '\0';
                }
                return true;
            }
            previous = c;
            ++counter;
            if (counter <= startCount) {
                continue;
            }
            if (length < room) {
                buffer[length++] = c;
                buffer[length] = '\0';
                lastCopiedIsLessThan = c == '<';
            } else {
                lastCopiedIsLessThan = false;
            }
        }
    }
    return handOn();
}

}  // namespace kel
