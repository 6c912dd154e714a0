// Where the text view's page starts and how it moves: forward by laying the page out and taking a
// later line as the new top, backward by stepping back to an earlier block start and measuring
// from there until the old top is reached again. Also the page's place as bookmarks keep it.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "content/pictures/embedded_image_table.h"
#include "content/sources/content_source.h"
#include "textview/markup_language.h"
#include "textview/open_tag_stack.h"
#include "textview/text_view.h"

namespace kel {
namespace {

// A page back that starts inside a table row tries the row's lines from this many above the
// measured height on, at most this many of them.
constexpr std::size_t kRowLinesAbove = 4;
constexpr std::size_t kMaxRowTries = 16;
// The longest tag name the block searches collect.
constexpr std::size_t kMaxTagBack = 126;
constexpr std::size_t kMaxTagForward = 127;

std::string_view TagName(std::string_view tag) { return tag.substr(0, tag.find('=')); }

// The tags of a text read backwards one character at a time: '>' opens a tag and '<' ends it.
// With names only, an '=' drops what was collected, so only the name before it remains. A tag
// that grows past the longest one is abandoned and as many characters more are passed over.
class BackwardTags {
public:
    explicit BackwardTags(bool namesOnly) : namesOnly_(namesOnly) {}

    bool Abandoning() const { return abandon_ > 0; }
    bool Outside() const { return !inTag_ && abandon_ == 0; }
    // The tag the character completes, in reading order.
    std::optional<std::string> Read(char c) {
        if (abandon_ > 0) {
            --abandon_;
        } else if (!inTag_) {
            if (c == '>') {
                inTag_ = true;
                tag_.clear();
            }
        } else if (c == '<') {
            inTag_ = false;
            // For "<li=3>" a names-only reader collects "3", drops it at '=', collects "i" and
            // "l", and turns "il" round at '<' into "li". With namesOnly false the result is
            // "li=3".
            std::reverse(tag_.begin(), tag_.end());
            return tag_;
        } else if (c == '=' && namesOnly_) {
            tag_.clear();
        } else {
            tag_.push_back(c);
            // The 127th character makes the tag too long, and 127 further characters are passed
            // over before a new '>' is looked for. This limits how much a '>' standing in plain
            // text can swallow.
            if (tag_.size() > kMaxTagBack) {
                inTag_ = false;
                abandon_ = kMaxTagBack + 1;
            }
        }
        return std::nullopt;
    }

private:
    bool namesOnly_;
    bool inTag_ = false;
    std::size_t abandon_ = 0;
    std::string tag_;  // backwards until it ends
};

// Reads the tags back from a place, handing each (in reading order, with the place of its '<')
// to the handler until it answers, at most limit characters; false when the seek fails, the text
// starts or the limit is reached first.
template <typename Handler>
bool ReadTagsBack(ContentSource& source, const LinkTarget& position, std::uint16_t offset,
                  bool namesOnly, std::size_t limit, Handler handler) {
    LinkTarget at(position);
    std::uint16_t off = offset;
    if (!source.SeekTo(at, off)) {
        return false;
    }
    char c = '\0';
    const HighlightMarks* marks = nullptr;
    bool same = false;
    BackwardTags tags(namesOnly);
    for (std::size_t read = 0; read < limit && source.PreviousChar(c, at, off, marks, same);
         ++read) {
        if (const std::optional<std::string> tag = tags.Read(c)) {
            // No value means read on; true or false ends the reading and becomes its result. A
            // false from the handler therefore looks the same to the caller as a failed seek.
            if (const std::optional<bool> answer = handler(*tag, at, off)) {
                return *answer;
            }
        }
    }
    return false;
}

}  // namespace

// ---- Block starts -------------------------------------------------------------------------------

bool TextView::FindPreviousBlockStart(ContentSource& source, LinkTarget& position,
                                      std::uint16_t& offset, std::uint32_t verseFormat,
                                      int& reason, std::string* name, bool measuring) {
    // Position and offset are the place to search back from and, on true, the block start found.
    // Reason stays 0 unless the seek landed elsewhere (kSearchMoved, the search then going on from
    // there), the seek failed or nothing lies before the place; the last two answer false.
    reason = 0;
    const LinkTarget p0(position);
    // Kept before the seek, as position and offset can change: a block tag that begins exactly
    // here is the block the search starts at, not the previous one.
    const std::uint16_t o0 = offset;
    LinkTarget at(position);
    if (!source.SeekTo(at, offset)) {
        reason = kSearchSeekFailed;
        return false;
    }
    if (!at.IsEqual(position)) {
        reason = kSearchMoved;
        position.Assign(at);
    }
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    const bool verses = position.GetVerse(book, chapter, verse) == 0;
    if (verses && verseFormat == 1 && offset > 0) {
        offset = 0;
        return true;
    }
    char c = '\0';
    LinkTarget cur(position);
    std::uint16_t off = offset;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    bool readAny = false;
    BackwardTags tags(true);
    LinkTarget previous(position);
    std::uint16_t previousOffset = offset;
    const std::optional<RecordPlace> fromPlace = verses ? std::nullopt : PlaceOf(position, offset);
    // The last search can be used again when source, cache generation and measuring flag are the
    // same and its result lies before this start. Another generation may stand for other text, and
    // the flag is part of what IsBlockTag is asked.
    const BlockSearch* memo = fromPlace && blockSearch_ && blockSearch_->source == &source &&
                                      blockSearch_->generation == source.CacheGeneration() &&
                                      blockSearch_->measuring == measuring &&
                                      blockSearch_->found < *fromPlace
                                  ? &*blockSearch_
                                  : nullptr;
    bool memoChecked = false;
    const auto remember = [&](const LinkTarget& start, std::uint16_t startOffset,
                              const std::string& tagName) {
        const std::optional<RecordPlace> found = PlaceOf(start, startOffset);
        if (found && fromPlace) {
            blockSearch_ = BlockSearch{&source, source.CacheGeneration(), measuring, *found,
                                       *fromPlace, start, startOffset, tagName};
        }
    };
    while (source.PreviousChar(c, cur, off, marks, same)) {
        readAny = true;
        // Reading on from here, fresh, is what the last search did: it ends where that one did.
        if (memo != nullptr && !memoChecked) {
            const std::optional<RecordPlace> here = PlaceOf(cur, off);
            if (here && *here < memo->from) {
                memoChecked = true;
                // Suppose the last search went from offset 500 back to 300 and this one starts at
                // 700. Once it has read below 500 and stands outside a tag, the way to 300 is
                // known to hold no block start, so 300 is taken at once. Inside a tag the two
                // readings could differ, so this one goes on by itself.
                if (tags.Outside() && memo->found <= *here) {
                    position.Assign(memo->position);
                    offset = memo->offset;
                    if (name != nullptr) {
                        *name = memo->name;
                    }
                    blockSearch_->from = *fromPlace;
                    return true;
                }
            }
        }
        if (!tags.Abandoning()) {
            std::uint16_t b = 0;
            std::uint16_t ch = 0;
            std::uint16_t v = 0;
            if (verses && cur.GetVerse(b, ch, v) == 0) {
                // A block starts at verse 1, unless the search began in that verse, at each other
                // verse in format 1, and else at verses divisible by ten if the text has no breaks
                // of its own. Outside format 1 the search from verse 27 ends at 20, from verse 7
                // at 1.
                const bool start = (v == 1 && (verse != 1 || ch != chapter)) ||
                                   (v != 1 && verseFormat == 1 && v != verse) ||
                                   (v != 1 && v != verse && v % 10 == 0 && verseFormat != 1 &&
                                    blockTags_ != kBlockTagsOwnBreaks);
                if (start) {
                    // Read backwards, a verse is first met at its last character; offset 0 moves
                    // the place to its beginning.
                    position.Assign(cur);
                    offset = 0;
                    return true;
                }
            }
        }
        if (const std::optional<std::string> tag = tags.Read(c)) {
            bool breakFlag = false;
            const bool atStart = cur.IsEqual(p0) && off == o0;
            if (!atStart && IsBlockTag(*tag, static_cast<std::uint16_t>(tag->size()), &breakFlag,
                                       measuring)) {
                // The first block tag that reports a break settles that the text has breaks of its
                // own. With that, verses divisible by ten no longer start blocks, and ListLevelAt
                // begins to look for list items.
                if (breakFlag && blockTags_ == kBlockTagsUnknown) {
                    blockTags_ = kBlockTagsOwnBreaks;
                }
                if (name != nullptr) {
                    *name = *tag;
                }
                position.Assign(previous);
                offset = off;
                remember(position, offset, *tag);
                return true;
            }
        }
        previous.Assign(cur);
        previousOffset = off;
    }
    // Not one character could be read, so nothing lies before the place. When some were read but
    // no block start was met, the last place reached serves as one, and the name is left as it
    // was.
    if (!readAny) {
        reason = kSearchAtStart;
        return false;
    }
    position.Assign(previous);
    offset = previousOffset;
    remember(position, offset, {});
    return true;
}

// Answers whether a block tag begins exactly at the place, reading forward. Position and offset
// change on true only, to the '<' of that tag.
bool TextView::IsAtBlockTag(ContentSource& source, LinkTarget& position, std::uint16_t& offset,
                            bool skipAreaTags, std::string* name, bool measuring) {
    LinkTarget at(position);
    std::uint16_t off = offset;
    char c = '\0';
    const HighlightMarks* marks = nullptr;
    bool same = false;
    if (!source.SeekTo(at, off) || !source.CharAtCursor(c, at, off, marks, same, true)) {
        return false;
    }
    // The second round is used only after a first tag was passed over. With "<a=5><p>" at the
    // place and skipAreaTags set, the first round skips "<a=5>" and the second tests "p" and
    // reports the place of its '<'.
    for (int tags = 0; tags < 2 && c == '<'; ++tags) {
        const LinkTarget tagPosition(at);
        const std::uint16_t tagOffset = off;
        std::string tag;
        while (true) {
            if (!source.NextChar(c, at, off, marks, same)) {
                return false;
            }
            if (c == '>') {
                break;
            }
            tag.push_back(c);
            // A '<' that is not closed would otherwise draw in the rest of the text; at 128
            // characters the answer is no.
            if (tag.size() > kMaxTagForward) {
                return false;
            }
        }
        if (skipAreaTags && tags == 0 && tag.starts_with("a=")) {
            if (!source.NextChar(c, at, off, marks, same)) {
                return false;
            }
            continue;
        }
        const std::string_view tagName = TagName(tag);
        if (IsBlockTag(tagName, static_cast<std::uint16_t>(tagName.size()), nullptr, measuring)) {
            position.Assign(tagPosition);
            offset = tagOffset;
            if (name != nullptr) {
                *name = tagName;
            }
            return true;
        }
        return false;
    }
    return false;
}

// Going back, the first row tag met decides: "/trow" means that the last row was closed before the
// place, "trow" that the place lies in an open row, whose '<' becomes the result. On false
// position and offset are untouched, so callers can ignore the answer and keep the block start
// they had.
bool TextView::EnclosingRowStart(ContentSource& source, LinkTarget& position,
                                 std::uint16_t& offset) {
    // A view that never laid a table row out reads no tags back for one (a Bible has none).
    if (rowState_ == nullptr) {
        return false;
    }
    return ReadTagsBack(source, position, offset, true, kMaxRowSearch,
                        [&](const std::string& tag, const LinkTarget& at,
                            std::uint16_t atOffset) -> std::optional<bool> {
                            if (tag == "/trow") {
                                return false;
                            }
                            if (tag == "trow") {
                                position.Assign(at);
                                offset = atOffset;
                                return true;
                            }
                            return std::nullopt;
                        });
}

// ---- The page start -------------------------------------------------------------------------------

void TextView::FollowPageStart() {
    // In a record the view's position is rebuilt from the page start's record and offset;
    // otherwise the top position is copied. All three must be set before this is called.
    std::uint16_t record = 0;
    std::uint16_t unused = 0;
    if (pageStart_.GetRecordPosition(record, unused) == 0) {
        position_.SetRecordPosition(record, pageStartOffset_);
    } else {
        position_.Assign(topPosition_);
    }
}

// For a start ahead of a block's text: no word is passed over and no tags have to be opened first.
// It leaves position_ alone, so callers that want it moved call FollowPageStart afterwards.
void TextView::StartPageAt(const LinkTarget& position, std::uint16_t offset) {
    pageStart_.Assign(position);
    topPosition_.Assign(position);
    pageStartOffset_ = offset;
    secondOffset_ = 0;
    pagePrefix_.clear();
}

// For a start that may lie in the middle of a block. The line's word number and left edge are
// kept, and the tags open there are saved as text in pagePrefix_, which later passes are given so
// that the page begins with the same tags open.
void TextView::StartPageAtLine(const LineRecord& line) {
    if (line.positionIndex < positions_.Count()) {
        pageStart_.Assign(positions_[line.positionIndex]);
        topPosition_.Assign(pageStart_);
    }
    pageStartOffset_ = line.offset;
    firstLineX_ = line.left;
    secondOffset_ = line.wordNumber;
    pagePrefix_.clear();
    if (line.state != 0 && openTags_ != nullptr) {
        openTags_->LoadState(line.state);
        pagePrefix_ = openTags_->StateText();
    }
    FollowPageStart();
}

// Turns a place the view was sent to into a page start. firstPage_ marks this as due and is
// cleared at once; scrolling that sets a start itself clears it too, so that its start is used as
// it stands. False means that the place could not be read or gave no lines.
bool TextView::LocatePageStart() {
    if (!firstPage_ || source_ == nullptr) {
        return true;
    }
    firstPage_ = false;
    firstLineX_ = -1;
    SelectLines(kNoLine, kNoLine);
    const LinkTarget position(position_);
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    if (pendingRecordOffset_ == 0 && position.GetVerse(book, chapter, verse) == 0 && verse == 1) {
        LinkTarget at(position);
        if (!source_->SeekTo(at, 0)) {
            return false;
        }
        StartPageAt(position, 0);
        return true;
    }
    LinkTarget search(position);
    std::uint16_t searchOffset = pendingRecordOffset_;
    std::uint16_t record = 0;
    std::uint16_t recordOffset = 0;
    const bool isRecord = position.GetRecordPosition(record, recordOffset) == 0;
    if (isRecord && pendingRecordOffset_ == 0) {
        pendingRecordOffset_ = recordOffset;
        searchOffset = recordOffset;
    }
    if (isRecord) {
        LinkTarget at(position);
        std::uint16_t tagOffset = recordOffset;
        if (IsAtBlockTag(*source_, at, tagOffset, true, nullptr, false)) {
            StartPageAt(position, tagOffset);
            pendingRecordOffset_ = 0;
            return true;
        }
    }
    int reason = 0;
    const bool found = FindPreviousBlockStart(*source_, search, searchOffset, verseFormat_, reason,
                                              nullptr, measuring_);
    // The source answered with another place than the one asked for, so there is no line to look
    // for: the page starts at the block found and the view's position follows it.
    if (found && reason == kSearchMoved) {
        StartPageAt(search, searchOffset);
        FollowPageStart();
        return true;
    }
    if (!found) {
        if (reason == kSearchSeekFailed) {
            return false;
        }
        StartPageAt(search, searchOffset);
        return true;
    }
    // Measure from the block start until the line of the position is laid out.
    LinkTarget from(search);
    std::uint16_t fromOffset = searchOffset;
    const std::uint16_t stopOffset = pendingRecordOffset_;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const bool ended =
            MeasurePass(from, fromOffset, {}, kStopPastOffset, &position, &stopOffset);
        if (lines_.Empty()) {
            return false;
        }
        std::optional<std::size_t> hit;
        for (std::size_t p = 0; p < positions_.Count() && !hit; ++p) {
            if (!positions_[p].Equals(position, true)) {
                continue;
            }
            for (std::size_t i = 0; i < lines_.Count(); ++i) {
                if (lines_[i].positionIndex == p) {
                    hit = i;
                    break;
                }
            }
        }
        if (hit) {
            std::size_t k = *hit;
            topPosition_.Assign(position);
            if (pendingRecordOffset_ != 0) {
                // Finds the line that holds the offset: the first line at or past it, and one back
                // if that line starts past it. With lines at 0, 40, 85 and 130, offsets 85 and 100
                // both give the line at 85.
                std::size_t j = k;
                while (j < lines_.Count() && lines_[j].offset < pendingRecordOffset_) {
                    ++j;
                }
                if (j < lines_.Count()) {
                    k = (lines_[j].offset != pendingRecordOffset_ && j > k) ? j - 1 : j;
                } else {
                    k = lines_.Count() - 1;
                }
                pendingRecordOffset_ = 0;
            }
            // Back to the start of the line's row, or a line that breaks.
            std::size_t start = k;
            // Several lines can share a row. The leftmost one met that carries saved tags wins,
            // since the open tags can be restored from it; with none, the page starts at the
            // leftmost line reached.
            std::optional<std::size_t> withState;
            while (start > 0 && lines_[start - 1].top == lines_[k].top &&
                   (lines_[start].kind & 1) == 0) {
                --start;
                if (lines_[start].state != 0) {
                    withState = start;
                }
            }
            const LineRecord chosen = lines_[withState.value_or(start)];
            // The page starts at that row, but the view's position stays the place asked for:
            // reported back (a caption, a saved place) it must bring back this same page.
            StartPageAtLine(chosen);
            topPosition_.Assign(position);
            position_.Assign(position);
            return true;
        }
        // Not reached yet: go on from the first line of the last row. A pass that made no
        // progress, or the end of the text, ends the search where it is.
        std::size_t last = lines_.Count() - 1;
        while (last > 0 && lines_[last - 1].top == lines_[last].top) {
            --last;
        }
        const LineRecord& next = lines_[last];
        const LinkTarget nextFrom = next.positionIndex < positions_.Count()
                                        ? positions_[next.positionIndex]
                                        : from;
        // The next start must lie beyond this one, otherwise the remaining passes would lay out
        // the same lines again.
        if (ended || (nextFrom.IsEqual(from) && next.offset <= fromOffset)) {
            break;
        }
        from.Assign(nextFrom);
        fromOffset = next.offset;
    }
    // The line was not found, so the page falls back to the block start of the search. The pending
    // offset is dropped, or it would act on a later request.
    pendingRecordOffset_ = 0;
    StartPageAt(search, searchOffset);
    return true;
}

// ---- Scrolling ---------------------------------------------------------------------------------

std::pair<LinkTarget, std::uint16_t> TextView::ChosenStart(std::size_t line) const {
    // Tells where StartPageAtChosen would put the page without moving it, so that
    // ScrollBackwardLines can compare the two starts. Both have to treat the first row alike, or
    // that comparison would be wrong.
    if (lines_[line].top == lines_[0].top) {
        return {passStart_.position, passStart_.offset};
    }
    const LineRecord& chosen = lines_[line];
    return {chosen.positionIndex < positions_.Count() ? positions_[chosen.positionIndex]
                                                      : pageStart_,
            chosen.offset};
}

void TextView::StartPageAtChosen(std::size_t line) {
    // A page whose top is the first row of the pass starts where the pass began, so that the
    // tags ahead of the row's first line (a heading's, a paragraph's) are not passed over.
    if (lines_[line].top == lines_[0].top) {
        StartPageAt(passStart_.position, passStart_.offset);
        secondOffset_ = passStart_.word;
        pagePrefix_ = passStart_.prefix;
        firstLineX_ = -1;
        FollowPageStart();
        return;
    }
    StartPageAtLine(lines_[line]);
}

std::optional<TextView::RecordPlace> TextView::PlaceOf(const LinkTarget& position,
                                                       std::uint16_t offset) const {
    std::uint16_t record = 0;
    std::uint16_t unused = 0;
    if (position.GetRecordPosition(record, unused) != 0) {
        return std::nullopt;
    }
    return RecordPlace{record, offset};
}

void TextView::MeasureToTarget(const LinkTarget& from, std::uint16_t fromOffset,
                               const LinkTarget& target, std::uint16_t targetOffset) {
    // Lays out the rows from the given place down to the target, with passStart_ naming where they
    // begin. ChosenStart and StartPageAtChosen rely on passStart_ and lines_ matching, so it is
    // set again when the last pass below starts elsewhere.
    passStart_ = PassStart{from, fromOffset, 0, {}};
    const std::optional<RecordPlace> targetPlace = PlaceOf(target, targetOffset);
    // The saved walk consists of page starts, and these depend on the size of the view: with other
    // bounds the pages would break elsewhere.
    const std::array<int, 4> bounds{Left(), Top(), Right(), Bottom()};
    FarWalk* walk = nullptr;
    if (targetPlace && farWalk_ && farWalk_->source == source_ &&
        farWalk_->generation == source_->CacheGeneration() && farWalk_->from.IsEqual(from) &&
        farWalk_->fromOffset == fromOffset && farWalk_->bounds == bounds) {
        walk = &*farWalk_;
    }
    // A target past the reach of the first pass from this block start is as far as before.
    if (walk == nullptr || *targetPlace <= walk->firstReach) {
        MeasurePass(from, fromOffset, {}, kStopAtOffset, &target, &targetOffset);
        if (lines_.Empty() || lines_.Back().bottom < kFarRow) {
            return;
        }
    }
    const auto lastPlace = [&]() -> std::optional<RecordPlace> {
        const LineRecord& line = lines_.Back();
        if (line.positionIndex >= positions_.Count()) {
            return std::nullopt;
        }
        return PlaceOf(positions_[line.positionIndex], line.offset);
    };
    if (walk == nullptr && targetPlace) {
        if (const std::optional<RecordPlace> reach = lastPlace()) {
            // starts holds one entry more than lastLines: starts[i] is where page i begins,
            // lastLines[i] the place of its last line. A new walk has the block start and no
            // finished page.
            farWalk_ = FarWalk{source_, source_->CacheGeneration(), from, fromOffset, bounds,
                               *reach, {PassStart{from, fromOffset, 0, {}}}, {}};
            walk = &*farWalk_;
        }
    }
    // The block start lies so far back that the rows up to the target pass the range of the
    // 16-bit line coordinates. Go on a page at a time from row starts instead, and measure the
    // last stretch from the start of the page before the target's. Pages of an earlier walk
    // from the same block start that end before the target are passed over.
    using Start = PassStart;
    std::size_t first = 0;
    // With pages ending at 100, 220 and 350 and a target at 300, first becomes 2: the walk resumes
    // at starts[2], with starts[1] as the page before. If the target lies past them all, first
    // equals the size of lastLines, which is still a valid index into starts.
    if (walk != nullptr) {
        while (first < walk->lastLines.size() && walk->lastLines[first] < *targetPlace) {
            ++first;
        }
    }
    Start previous =
        walk != nullptr ? walk->starts[first == 0 ? 0 : first - 1] : Start{from, fromOffset, 0, {}};
    Start current = walk != nullptr ? walk->starts[first] : previous;
    // Each round lays out one full page and looks for the target on it. The page before is
    // remembered because the final pass starts there, which leaves rows above the target to choose
    // a new top from.
    for (std::size_t page = first; page < kMaxPages; ++page) {
        stopMode_ = kStopWhenFull;
        stopPosition_ = nullptr;
        stopOffset_ = nullptr;
        firstLineX_ = -1;
        const bool ended = RunPass(false, current.position, current.offset, current.prefix, 0,
                                   current.word);
        if (lines_.Empty()) {
            break;
        }
        const bool reached = std::any_of(
            lines_.Items().begin(), lines_.Items().end(), [&](const LineRecord& line) {
                return line.offset == targetOffset && line.positionIndex < positions_.Count() &&
                       positions_[line.positionIndex].Equals(target, true);
            });
        if (reached || ended) {
            break;
        }
        std::size_t last = lines_.Count() - 1;
        while (last > 0 && !StartsRow(last)) {
            --last;
        }
        const LineRecord& line = lines_[last];
        // If the last row is also the first, the next page would start where this one did, so the
        // walk stops.
        if (last == 0 || line.positionIndex >= positions_.Count()) {
            break;
        }
        Start next{positions_[line.positionIndex], line.offset, line.wordNumber, {}};
        if (line.state != 0 && openTags_ != nullptr) {
            openTags_->LoadState(line.state);
            next.prefix = openTags_->StateText();
        }
        // Only a page beyond those known is added. Entering a page walked again would put
        // lastLines out of order, and the search above relies on that order.
        if (walk != nullptr && page + 1 == walk->starts.size()) {
            if (const std::optional<RecordPlace> end = lastPlace()) {
                walk->lastLines.push_back(*end);
                walk->starts.push_back(next);
            }
        }
        previous = std::move(current);
        current = std::move(next);
    }
    stopMode_ = kStopAtOffset;
    stopPosition_ = &target;
    stopOffset_ = &targetOffset;
    firstLineX_ = -1;
    RunPass(false, previous.position, previous.offset, previous.prefix, 0, previous.word);
    passStart_ = std::move(previous);
    // Both point at this call's arguments, and the offset is gone when the call returns, so they
    // must not be left standing.
    stopPosition_ = nullptr;
    stopOffset_ = nullptr;
}

// The paging methods call the row methods with quiet set, so that listeners hear of one move and
// not of each step in it.
void TextView::Broadcast(bool quiet) {
    if (!quiet) {
        Notifier::Broadcast(kPositionChanged, &position_);
    }
}

// A page may start at a line that carries the open tags of its visual line, or (with none open)
// at the first line of a row.
bool TextView::StartsRow(std::size_t i) const {
    return lines_[i].state != 0 || i == 0 || lines_[i - 1].top != lines_[i].top;
}

// Needs at least one line and one position; the scrolling methods test both first. An index past
// the last position is held to the last one.
std::pair<LinkTarget, std::uint16_t> TextView::TopOfPage() const {
    const int first = FirstDrawnLine();
    const LineRecord& line = lines_[static_cast<std::size_t>(std::max(first, 0))];
    return {positions_[std::min<std::size_t>(line.positionIndex, positions_.Count() - 1)],
            line.offset};
}

int TextView::FirstDrawnLine() const {
    for (std::size_t i = 0; i < lines_.Count(); ++i) {
        if (lines_[i].drawn) {
            return static_cast<int>(i);
        }
    }
    return lines_.Empty() ? -1 : 0;
}

void TextView::ScrollForward(int amount, int unit, bool quiet) { Scroll(true, amount, unit, quiet); }

// Backward steps always move by one row, page or entry.
void TextView::ScrollBackward(int /*amount*/, int unit, bool quiet) {
    Scroll(false, 1, unit, quiet);
}

void TextView::Scroll(bool forward, int amount, int unit, bool quiet) {
    // The mark belongs to the page being left. It is cleared before the move, as the row and page
    // methods set a new one only for a top inside a table row.
    ClearStartMark();
    if (source_ == nullptr) {
        return;
    }
    switch (unit == 0 ? scrollMode_ : unit) {
        case kUnitRows:
        case kUnitRowsToo:
            forward ? ScrollForwardLines(amount, quiet) : ScrollBackwardLines(quiet);
            break;
        case kUnitPages:
        case kUnitPagesToo:
            forward ? PageForward(quiet) : PageBackward(quiet);
            break;
        case kUnitPositions:
            forward ? ScrollForwardPositions(quiet) : ScrollBackwardPositions(quiet);
            break;
        default:
            break;
    }
}

void TextView::ScrollForwardLines(int amount, bool quiet) {
    if (positions_.Empty() || lines_.Empty()) {
        return;
    }
    ClearSelection();
    int y = RowTop(amount);
    if (y < 0) {
        y = lines_[0].top;
    }
    std::optional<std::size_t> top;
    std::optional<std::size_t> marker;
    for (std::size_t i = 0; i < lines_.Count(); ++i) {
        const LineRecord& line = lines_[i];
        if (line.BaseKind() == kLineRowStart) {
            marker = i;
        }
        // A picture that still reaches below y becomes the top itself and is scrolled inside by 16
        // times the scale, no further than its height, instead of being passed over whole.
        if (line.BaseKind() == kLinePicture && line.bottom > y) {
            top = i;
            if (pictures_ != nullptr && pictures_->Select(static_cast<std::uint8_t>(line.count))) {
                pictureOffset_ = static_cast<std::uint16_t>(
                    std::min<int>(pictureOffset_ + 16 * metrics_.scale, pictures_->Height()));
            }
            break;
        }
        // With rows at 0, 20 and 40 and y at 0 the row at 20 is the new top. A picture offset
        // would belong to the picture scrolled away, so it is cleared.
        if (line.top > y) {
            top = i;
            pictureOffset_ = 0;
            break;
        }
    }
    if (!top) {
        Broadcast(quiet);
        return;
    }
    // A new top inside a table cell: the page starts at the row's marker, the row's lines above
    // the new top laid out but not drawn.
    if (marker && *marker < *top && lines_[*top].InCell()) {
        SetStartMarkFrom(lines_[*top]);
        top = marker;
    }
    firstPage_ = false;
    StartPageAtLine(lines_[*top]);
    UpdateListIndent();
    Broadcast(quiet);
}

void TextView::SetStartMarkFrom(const LineRecord& line) {
    std::uint16_t record = 0;
    std::uint16_t unused = 0;
    if (line.positionIndex >= positions_.Count() ||
        positions_[line.positionIndex].GetRecordPosition(record, unused) != 0) {
        record = 0;
    }
    startMarkRecord_ = record;
    startMarkOffset_ = line.offset;
}

std::optional<std::size_t> TextView::RowMarkerOf(std::size_t line) const {
    if (!lines_[line].InCell()) {
        return std::nullopt;
    }
    for (std::size_t i = line; i-- > 0;) {
        if (lines_[i].BaseKind() == kLineRowStart) {
            return i;
        }
    }
    return std::nullopt;
}

// The page may start inside a list item whose tag lies before the page start, where a layout from
// that start does not meet it. The level is therefore found by reading back, and the indent is set
// from it here.
void TextView::UpdateListIndent() {
    std::uint16_t level = 0;
    if (source_ == nullptr || !ListLevelAt(*source_, pageStart_, pageStartOffset_, level)) {
        listIndent_ = 0;
        inListItem_ = false;
        return;
    }
    inListItem_ = true;
    const int indent = MeasureLetterX() * level;
    const int width = InCell() ? rowState_->cellRight - rowState_->cellLeft : Width();
    // With a letter width of 10 and level 2 the indent is 20. In a width of 200 it is taken while
    // below 150; a deeper one leaves listIndent_ as it was, so that it cannot use up the room for
    // text.
    if (indent < 0.75 * width) {
        listIndent_ = static_cast<std::int16_t>(indent);
    }
}

bool TextView::ListLevelAt(ContentSource& source, const LinkTarget& position,
                           std::uint16_t offset, std::uint16_t& level) {
    if (blockTags_ != kBlockTagsOwnBreaks) {
        return false;
    }
    const auto handle = [&](const std::string& tag, const LinkTarget&,
                            std::uint16_t) -> std::optional<bool> {
        // Tested before the block tags, so that a list item answers even where its tag is a block
        // tag as well. Another block tag met first means that the place is in no list item.
        if (IsListItemTag(tag)) {
            const std::size_t equals = tag.find('=');
            // One digit after the sign counts, less one: "li=3" gives level 2, while "li=1" and a
            // plain "li" give 0.
            const int n = equals != std::string::npos && equals + 1 < tag.size()
                              ? tag[equals + 1] - '0'
                              : 0;
            level = static_cast<std::uint16_t>(n > 0 ? n - 1 : 0);
            return true;
        }
        const std::string_view name = TagName(tag);
        if (IsBlockTag(name, static_cast<std::uint16_t>(name.size()), nullptr, false)) {
            return false;
        }
        return std::nullopt;
    };
    return ReadTagsBack(source, position, offset, false, std::numeric_limits<std::size_t>::max(),
                        handle);
}

bool TextView::IsListItemTag(std::string_view text) { return text.starts_with("li"); }

void TextView::ScrollBackwardLines(bool quiet) {
    if (positions_.Empty() || lines_.Empty()) {
        return;
    }
    endReached_ = false;
    MarkDirty(true);
    // A tall picture at the top scrolls back first.
    if (pictureOffset_ > 20) {
        // Scrolling inside the picture leaves the page start alone: an offset of 50 goes to 34,
        // then 18, then 0, and only the next step moves the page.
        if (pictures_ != nullptr) {
            pictures_->Select(0);
        }
        pictureOffset_ = static_cast<std::uint16_t>(pictureOffset_ - 16);
        return;
    }
    if (pictureOffset_ > 0) {
        pictureOffset_ = 0;
        return;
    }
    SelectLines(kNoLine, kNoLine);
    firstLineX_ = -1;
    LinkTarget search(positions_[0]);
    // Both are copies, as the measuring passes below replace the lines and positions they come
    // from.
    const auto [target, targetOffset] = TopOfPage();
    std::uint16_t searchOffset = targetOffset;
    std::optional<std::pair<LinkTarget, std::uint16_t>> previousSearch;
    int failures = 0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // The search stands where the last round began, for instance because the same row start
        // was found again. An offset smaller by 20 lets it get past that place.
        if (previousSearch && previousSearch->first.IsEqual(search) &&
            previousSearch->second == searchOffset) {
            searchOffset = static_cast<std::uint16_t>(searchOffset > 20 ? searchOffset - 20 : 0);
        }
        previousSearch = std::make_pair(search, searchOffset);
        int reason = 0;
        if (!FindPreviousBlockStart(*source_, search, searchOffset, verseFormat_, reason, nullptr,
                                    false)) {
            if (reason == kSearchSeekFailed) {
                return;
            }
            if (++failures >= 2 || reason == kSearchAtStart) {
                StartPageAt(search, searchOffset);
                FollowPageStart();
                Broadcast(quiet);
                return;
            }
            continue;
        }
        EnclosingRowStart(*source_, search, searchOffset);
        MeasureToTarget(search, searchOffset, target, targetOffset);
        const std::size_t n = lines_.Count();
        if (n < 2) {
            continue;
        }
        const int bottomTop = lines_[n - 1].top;
        std::optional<std::size_t> rowLine;
        // Looks upwards from the old top, the last line, for a line with a smaller top. An empty
        // one, with count 0, is taken only if the line before it is empty too, so a single empty
        // line is not a stop of its own.
        for (std::size_t i = n - 1; i-- > 0;) {
            const LineRecord& line = lines_[i];
            if (line.top < bottomTop &&
                (line.count != 0 || (i > 0 && lines_[i - 1].count == 0))) {
                rowLine = i;
                break;
            }
        }
        if (!rowLine || lines_[*rowLine].top < 0) {
            continue;
        }
        int rowTop = lines_[*rowLine].top;
        // A row of a table: its leftmost line between that top and the old top's.
        if (const std::optional<std::size_t> marker = RowMarkerOf(*rowLine)) {
            for (std::size_t i = *rowLine; i > *marker; --i) {
                const LineRecord& line = lines_[i];
                if (line.top >= rowTop && line.top < bottomTop &&
                    line.left < lines_[*rowLine].left) {
                    rowLine = i;
                }
            }
            rowTop = lines_[*rowLine].top;
        }
        const auto choose = [&](int from) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if ((!lines_[i].InCell() && lines_[i].top >= from) ||
                    lines_[i].BaseKind() == kLineRowStart) {
                    return i;
                }
            }
            return std::nullopt;
        };
        std::optional<std::size_t> s = choose(rowTop);
        if (!s) {
            continue;
        }
        // A top where the page starts already: one row further back.
        const auto [chosenAt, chosenOffset] = ChosenStart(*s);
        // Starting there would leave the page where it is, so the nearest top above is tried: with
        // tops 0, 20 and 40 and 40 chosen, that is 20.
        if (chosenAt.IsEqual(pageStart_) && chosenOffset == pageStartOffset_) {
            std::optional<int> above;
            for (std::size_t i = 0; i < n; ++i) {
                if (lines_[i].top < lines_[*s].top && (!above || lines_[i].top > *above)) {
                    above = lines_[i].top;
                }
            }
            if (above) {
                s = choose(*above).value_or(*s);
            }
        }
        if (lines_[*rowLine].InCell()) {
            SetStartMarkFrom(lines_[*rowLine]);
        }
        // A picture met from below shows its lower end first: with a height of 300 the offset
        // becomes 280. One lower than 20 is shown from 0.
        if (lines_[*s].BaseKind() == kLinePicture && pictures_ != nullptr &&
            pictures_->Select(static_cast<std::uint8_t>(lines_[*s].count))) {
            pictureOffset_ = static_cast<std::uint16_t>(
                std::max(0, static_cast<int>(pictures_->Height()) - 20));
        }
        StartPageAtChosen(*s);
        Broadcast(quiet);
        return;
    }
    // The old top could not be reached again: the page stays where it is.
}

TextView::ForwardTop TextView::ChooseForwardTop() const {
    // Needs at least one line, which the callers test. The line chosen is normally in the last
    // drawn row, so the next page repeats that row unless PageForward moves on past it.
    std::size_t last = lines_.Count() - 1;
    while (last > 0 && !lines_[last].drawn) {
        --last;
    }
    int y = lines_[last].top;
    // The last line in a table row: the row's lowest drawn top.
    if (const std::optional<std::size_t> marker = RowMarkerOf(last)) {
        // Cells can end at different heights, so the last line need not be the lowest: if it is at
        // 60 and an earlier cell goes down to 100, y is 100.
        for (std::size_t i = *marker + 1; i <= last; ++i) {
            if (lines_[i].drawn) {
                y = std::max<int>(y, lines_[i].top);
            }
        }
    }
    std::optional<std::size_t> top;
    std::optional<std::size_t> breakLine;
    // Going up, the first line that can start a row at height y or above is the top. A break line
    // met on the way is kept as second choice, and a break above y ends the search.
    for (std::size_t i = last + 1; i-- > 0;) {
        const LineRecord& line = lines_[i];
        if (StartsRow(i) && line.top <= y) {
            top = i;
            break;
        }
        if (line.kind == kLineBreak) {
            if (!breakLine) {
                breakLine = i;
            }
            if (line.top < y) {
                break;
            }
        }
    }
    ForwardTop chosen{top.value_or(breakLine.value_or(0)), std::nullopt, false};
    // A picture at the bottom with its four controls under it: the page goes on with the rest
    // of the picture.
    const std::size_t n = lines_.Count();
    // Without this the row of icons could become the new top, and the rest of the picture would be
    // passed over.
    if (n > 5 && lines_[n - 5].BaseKind() == kLinePicture &&
        std::all_of(lines_.Items().end() - 4, lines_.Items().end(),
                    [](const LineRecord& line) { return line.BaseKind() == kLineIcon; })) {
        chosen.line = n - 5;
        chosen.picture = true;
    }
    // A top inside a table row: the row's leftmost line at that height, the page starting at
    // the row's marker.
    if (const std::optional<std::size_t> marker = RowMarkerOf(chosen.line)) {
        const int fromTop = lines_[chosen.line].top;
        for (std::size_t i = chosen.line; i-- > *marker + 1;) {
            const LineRecord& line = lines_[i];
            if (line.InCell() && line.top >= fromTop && line.top <= y &&
                line.left < lines_[chosen.line].left) {
                chosen.line = i;
            }
        }
        chosen.marker = marker;
    }
    return chosen;
}

void TextView::PageForward(bool quiet) {
    if (lines_.Empty()) {
        return;
    }
    endReached_ = false;
    ClearSelection();
    const ForwardTop next = ChooseForwardTop();
    std::size_t t = next.line;
    if (next.picture && pictures_ != nullptr &&
        pictures_->Select(static_cast<std::uint8_t>(lines_[t].count))) {
        pictureOffset_ = static_cast<std::uint16_t>(
            std::min(0xFFFF, pictures_->GetPanY() + pictures_->ShownHeight()));
    }
    if (next.marker) {
        // The mark is taken from the line inside the cell before t moves to the row's marker: the
        // layout starts at the marker, and the mark tells from which line on the row is shown.
        SetStartMarkFrom(lines_[t]);
        t = *next.marker;
    }
    const LineRecord chosen = lines_[t];
    firstPage_ = false;
    StartPageAtLine(chosen);
    // The new page still begins with the last row of the old one. Without an overlap it is laid
    // out, so that lines_ describes it, and then quietly scrolled one row on. A page with a start
    // mark is left as it is.
    if (scrollOverlap_ == 0 && !HasStartMark()) {
        RunPass(true, pageStart_, pageStartOffset_, pagePrefix_,
                static_cast<std::int16_t>(pictureOffset_), secondOffset_);
        ScrollForwardLines(1, true);
    }
    Broadcast(quiet);
}

// Steps back block by block until the rows from there down to the old top fill the view, then
// picks the row from which a page ends with the old top. The measuring goes forward from a block
// start, as the row heights come out of the layout.
void TextView::PageBackward(bool quiet) {
    if (positions_.Empty() || lines_.Empty()) {
        return;
    }
    endReached_ = false;
    ClearSelection();
    LinkTarget search(positions_[0]);
    const auto [target, targetOffset] = TopOfPage();
    std::uint16_t searchOffset = targetOffset;
    bool atStart = false;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        int reason = 0;
        const LinkTarget before(search);
        const std::uint16_t beforeOffset = searchOffset;
        if (!FindPreviousBlockStart(*source_, search, searchOffset, verseFormat_, reason, nullptr,
                                    false)) {
            atStart = true;
        } else {
            // A block start inside a table row: the row's own start, so that its lines are laid
            // out in their cells.
            EnclosingRowStart(*source_, search, searchOffset);
        }
        firstLineX_ = -1;
        MeasureToTarget(search, searchOffset, target, targetOffset);
        if (lines_.Empty()) {
            break;
        }
        if (atStart || lines_.Back().bottom >= Bottom()) {
            break;
        }
        // No step back: the start of the text.
        if (search.IsEqual(before) && searchOffset == beforeOffset) {
            atStart = true;
            break;
        }
    }
    if (lines_.Empty()) {
        return;
    }
    firstPage_ = false;
    if (lines_.Back().bottom < Bottom()) {
        std::size_t t = 0;
        for (std::size_t i = 0; i < lines_.Count(); ++i) {
            if ((!lines_[i].InCell() && lines_[i].right - lines_[i].left >= 1 && StartsRow(i)) ||
                lines_[i].BaseKind() == kLineRowStart) {
                t = i;
                break;
            }
        }
        StartPageAtChosen(t);
        Broadcast(quiet);
        return;
    }
    // The page above ends with the old top's row: the measuring pass may have run on past it.
    std::size_t end = lines_.Count() - 1;
    for (std::size_t i = 0; i < lines_.Count(); ++i) {
        const LineRecord& line = lines_[i];
        if (line.offset == targetOffset && line.positionIndex < positions_.Count() &&
            positions_[line.positionIndex].Equals(target, true)) {
            end = i;
            break;
        }
    }
    // The height at which a page must start to end with the old top's row. In a view from 0 to
    // 160, with that row ending at 500, h is 340, and the first row starting at or below 340 is
    // the top.
    const int h = lines_[end].bottom - Bottom() + Top();
    std::optional<std::size_t> firstAtH;
    std::optional<std::size_t> s;
    for (std::size_t i = 0; i <= end; ++i) {
        const LineRecord& line = lines_[i];
        if (line.top < h) {
            continue;
        }
        if (!firstAtH) {
            firstAtH = i;
        }
        if (StartsRow(i) || line.top > lines_[*firstAtH].top) {
            s = i;
            break;
        }
    }
    std::size_t chosen = s.value_or(end);
    // A top inside a table row: the page starts at the row's marker.
    if (const std::optional<std::size_t> marker = RowMarkerOf(chosen)) {
        StartInRowAbove(*marker, chosen, h, end, target, targetOffset);
    } else {
        StartPageAtChosen(chosen);
    }
    // As a page forward does, a page that starts inside a row keeps the row's top lines.
    if (scrollOverlap_ == 0 && !HasStartMark()) {
        // The page just found ends with the old top's row. Without an overlap it goes one row
        // further back, so that this row moves out at the bottom.
        RunPass(true, pageStart_, pageStartOffset_, pagePrefix_, 0, secondOffset_);
        ScrollBackwardLines(true);
    }
    Broadcast(quiet);
}

void TextView::StartInRowAbove(std::size_t marker, std::size_t chosen, int h, std::size_t end,
                               const LinkTarget& target, std::uint16_t targetOffset) {
    // The row's lines up to the old top, each place once: the possible marks of the page above.
    struct Place {
        LinkTarget position;
        std::uint16_t offset = 0;
        int top = 0;
    };
    std::vector<Place> places;
    for (std::size_t i = marker + 1; i <= end; ++i) {
        const LineRecord& line = lines_[i];
        if (!line.InCell() || line.positionIndex >= positions_.Count() ||
            RowMarkerOf(i) != marker) {
            continue;
        }
        const LinkTarget& position = positions_[line.positionIndex];
        if (places.empty() || places.back().offset != line.offset ||
            !places.back().position.IsEqual(position)) {
            places.push_back({position, line.offset, line.top});
        }
    }
    StartPageAtLine(lines_[marker]);
    if (places.empty()) {
        SetStartMarkFrom(lines_[chosen]);
        return;
    }
    const auto mark = [this](const Place& place) {
        std::uint16_t record = 0;
        std::uint16_t unused = 0;
        startMarkRecord_ = place.position.GetRecordPosition(record, unused) == 0 ? record : 0;
        startMarkOffset_ = place.offset;
    };
    // A page forward from the page above must show the old top first again: the first line of
    // text from where that page forward would start is the old top.
    const auto comesBack = [&] {
        // Works on the lines of the pass just run, so it must be called straight after it. It asks
        // ChooseForwardTop as PageForward does, then passes over lines with count 0.
        if (lines_.Empty()) {
            return false;
        }
        for (std::size_t i = ChooseForwardTop().line; i < lines_.Count(); ++i) {
            const LineRecord& line = lines_[i];
            if (line.count > 0) {
                return line.offset == targetOffset && line.positionIndex < positions_.Count() &&
                       positions_[line.positionIndex].Equals(target, true);
            }
        }
        return false;
    };
    // The marker's row and the cell's border make the lines of a page that starts at the mark
    // sit otherwise than in the measuring pass: the marks about the height h are laid out in
    // turn, from a few lines above it, and the first that comes back is taken.
    std::size_t first = 0;
    while (first < places.size() && places[first].top < h) {
        ++first;
    }
    first = first >= kRowLinesAbove ? first - kRowLinesAbove : 0;
    // If the first place at or below h has index 6 and there are enough places, those from 2 to 17
    // are tried, and 6 is used when none of them comes back.
    const std::size_t limit = std::min(places.size(), first + kMaxRowTries);
    std::size_t pick = std::min(first + kRowLinesAbove, places.size() - 1);
    const LinkTarget start(pageStart_);
    const std::uint16_t startOffset = pageStartOffset_;
    const std::string prefix = pagePrefix_;
    const std::uint16_t word = secondOffset_;
    for (std::size_t k = first; k < limit; ++k) {
        // The mark has to be set before the pass, which lays out the row's lines above it without
        // drawing them.
        mark(places[k]);
        stopMode_ = kStopWhenFull;
        stopPosition_ = nullptr;
        stopOffset_ = nullptr;
        RunPass(true, start, startOffset, prefix, 0, word);
        if (comesBack()) {
            pick = k;
            break;
        }
    }
    // The tries leave the mark at the last place tried, so the chosen one is set again.
    mark(places[pick]);
}

// Reads from the beginning of the current entry until a character belongs to another position.
// Going back this can be the first one read; going forward the whole entry is read through. If the
// text ends first, position_ stays as it is.
void TextView::MoveToNeighbour(bool forward) {
    const LinkTarget from(position_);
    LinkTarget at(from);
    char c = '\0';
    std::uint16_t off = 0;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    if (!source_->SeekTo(at, 0)) {
        return;
    }
    while (forward ? source_->NextChar(c, at, off, marks, same)
                   : source_->PreviousChar(c, at, off, marks, same)) {
        if (!at.IsEqual(from)) {
            position_.Assign(at);
            return;
        }
    }
}

void TextView::ScrollForwardPositions(bool quiet) {
    if (positions_.Empty() || lines_.Empty()) {
        return;
    }
    ClearSelection();
    const LinkTarget p(position_);
    std::optional<std::size_t> e;
    // Looks for the first position after the current one that differs from it. If the current one
    // is not in the list, none is found and MoveToNeighbour goes through the source instead.
    bool seen = false;
    for (std::size_t i = 0; i < positions_.Count(); ++i) {
        if (!seen) {
            seen = positions_[i].IsEqual(p);
        } else if (!positions_[i].IsEqual(p)) {
            e = i;
            break;
        }
    }
    if (e) {
        std::size_t rowStart = 0;
        for (std::size_t i = 0; i < lines_.Count(); ++i) {
            if (i == 0 || lines_[i].top != lines_[i - 1].top || lines_[i].state != 0) {
                rowStart = i;
            }
            if (lines_[i].positionIndex == *e) {
                firstPage_ = false;
                const LinkTarget top(positions_[*e]);
                StartPageAtLine(lines_[rowStart]);
                topPosition_.Assign(top);
                std::uint16_t record = 0;
                std::uint16_t unused = 0;
                // StartPageAtLine has already set position_ for a record. For others it followed
                // the row's first line, which can still belong to the entry before, so the new
                // entry is set here.
                if (pageStart_.GetRecordPosition(record, unused) != 0) {
                    position_.Assign(top);
                }
                Broadcast(quiet);
                return;
            }
        }
        position_.Assign(positions_[*e]);
    } else {
        MoveToNeighbour(true);
    }
    firstPage_ = true;
    MarkDirty(true);
    Broadcast(quiet);
}

void TextView::ScrollBackwardPositions(bool quiet) {
    if (positions_.Empty() || lines_.Empty()) {
        return;
    }
    ClearSelection();
    const LinkTarget p(position_);
    std::optional<std::size_t> i;
    for (std::size_t k = 0; k < positions_.Count(); ++k) {
        if (positions_[k].IsEqual(p)) {
            i = k;
            break;
        }
    }
    if (!i) {
        Broadcast(quiet);
        return;
    }
    // The entry before the first one on the list has to be read from the source. At index 1 it is
    // the first, whose beginning may lie above the page, so firstPage_ has its start looked up.
    // From index 2 on the page start is kept.
    if (*i == 0) {
        MoveToNeighbour(false);
        firstPage_ = true;
    } else if (*i == 1) {
        position_.Assign(positions_[0]);
        firstPage_ = true;
    } else {
        topPosition_.Assign(positions_[*i - 1]);
        // A record document keeps its page start; the position is the entry's record at its
        // start.
        position_.Assign(topPosition_);
        firstPage_ = false;
    }
    MarkDirty(true);
    Broadcast(quiet);
}

// ---- The page's place -------------------------------------------------------------------------

std::array<std::uint8_t, 4> TextView::GetPageLocation(bool keepPictureOffset) {
    std::array<std::uint8_t, 4> out{};
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    position_.GetRecordPosition(record, offset);
    if (source_ == nullptr) {
        return out;
    }
    // Stays on during the two block searches below, which get measuring as true as well, and has
    // to be off again before the return.
    measuring_ = true;
    LinkTarget copy(position_);
    std::uint16_t at = offset;
    std::string name;
    int result = offset;
    // The kept offset lies past the tag's name and brackets: a tag "p" at 120 gives 120 + 1 + 2 =
    // 123. For a picture 100 gives 79 and 10 gives 0, or the offset itself when keepPictureOffset
    // is set.
    const auto adjust = [&](int value) {
        if (name.find("jpg") != std::string::npos || name.find("bmp") != std::string::npos) {
            // Before the picture tag, but never before the record's start.
            return keepPictureOffset ? value : std::max(0, value - 21);
        }
        return value + static_cast<int>(name.size()) + 2;
    };
    int reason = 0;
    if (IsAtBlockTag(*source_, copy, at, false, &name, true)) {
        result = adjust(offset);
    } else {
        copy.Assign(position_);
        at = offset;
        // Away from a block tag the nearest block start before the position is kept, with the
        // record it lies in. If none is found, the position's own record and offset stand.
        if (FindPreviousBlockStart(*source_, copy, at, verseFormat_, reason, &name, true)) {
            std::uint16_t unused = 0;
            copy.GetRecordPosition(record, unused);
            result = adjust(at);
        }
    }
    measuring_ = false;
    const auto value = static_cast<std::uint16_t>(result);
    // High byte first, the record before the offset: record 300 and offset 1000 give 1, 44, 3 and
    // 232.
    out = {static_cast<std::uint8_t>(record >> 8), static_cast<std::uint8_t>(record & 0xFF),
           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
    return out;
}

}  // namespace kel
