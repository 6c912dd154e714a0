/*
 * Cuts a month's tagged text into the slots the screen shows and turns a passage into a verse
 * position. Parse first finds today's entry if asked, then takes the subtitle, counts the entries
 * behind it, skips those before today's and fills the slots; ExtractTagged does each step and
 * returns the rest of the text for the next one. Today's index outlives a parse, so later parses
 * start from the same entry unless the count lowers it.
 */
#include "content/sources/daily_reading.h"

#include <algorithm>

#include "store/text_helpers.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

constexpr std::string_view kSubtitleTag = "<subtitle>";
constexpr std::string_view kEntryTag = "<entry>";
constexpr std::string_view kDateTag = "<date>";
constexpr std::string_view kVerseTag = "<verse>";

constexpr std::size_t kReferenceLimit = 50;
constexpr std::size_t kLastFlag = 199;

// DateAt and VerseAt return references, so a slot past the end needs a string that outlives the
// call.
const std::string kEmpty;

}  // namespace

void ClearDateRecord(DateRecord& record) { record.fields.fill(0); }

std::optional<std::string_view> ExtractTagged(std::string_view source, std::string& destination,
                                              std::size_t size, std::string_view tag) {
    // The destination is emptied before the search, so source must not view the same string.
    destination.clear();
    const std::size_t at = tag.empty() ? std::string_view::npos : source.find(tag);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = source.substr(at + tag.size());
    std::string closing(1, tag.front());
    closing.push_back('/');
    closing.append(tag.substr(1));
    const std::size_t close = rest.find(closing);
    // Without a closing tag the element ends at the next '<'.
    const std::string_view element =
        close != std::string_view::npos ? rest.substr(0, close) : rest.substr(0, rest.find('<'));
    // A size of 0 keeps nothing; without the test, size - 1 would wrap and the whole element would
    // be copied.
    destination.assign(element.substr(0, size > 0 ? size - 1 : 0));
    return close != std::string_view::npos ? rest.substr(close) : rest;
}

std::size_t CountOccurrences(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty()) {
        return 0;
    }
    std::size_t count = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find(pattern, from);
        if (at == std::string_view::npos) {
            break;
        }
        ++count;
        // "aaaa" holds "aa" at 0 and 2, so it counts 2.
        from = at + 2;
    }
    return count;
}

std::size_t CountLines(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void DailyReading::Parse(std::string_view text, const DateRecord& date) {
    text_.assign(text);
    const std::uint16_t month = date.Month();
    month_ = month >= 1 && month <= 12 ? month - 1u : 0u;

    std::string entry;
    std::string field;
    if (findToday_) {
        findToday_ = false;
        std::string_view rest = text;
        for (std::size_t i = 0; i < kCapacity; ++i) {
            const auto next = ExtractTagged(rest, entry, kTodayEntrySize, kEntryTag);
            if (!next || entry.empty()) {
                break;
            }
            ExtractTagged(entry, field, kDateSize, kDateTag);
            if (ParseDecimal(field) == date.Day()) {
                today_ = i;
                break;
            }
            // The rest begins at "</entry>", which the opening tag does not match, so the next
            // search finds the following entry.
            rest = *next;
        }
    }

    for (std::size_t slot = 0; slot < kCapacity; ++slot) {
        dates_[slot].clear();
        verses_[slot].clear();
    }
    count_ = 0;
    const auto afterSubtitle = ExtractTagged(text, verses_[0], kSubtitleSize, kSubtitleTag);
    if (!afterSubtitle) {
        return;
    }
    std::string_view rest = *afterSubtitle;
    count_ = CountOccurrences(rest, kEntryTag);
    // At least two entries are shown: today's is at most the second-to-last.
    today_ = std::min(today_, count_ >= 2 ? count_ - 2 : 0);

    for (std::size_t skipped = 0; skipped < today_; ++skipped) {
        const auto next = ExtractTagged(rest, entry, kEntrySize, kEntryTag);
        if (!next) {
            return;
        }
        rest = *next;
    }
    for (std::size_t slot = 1; slot < kCapacity; ++slot) {
        const auto next = ExtractTagged(rest, entry, kEntrySize, kEntryTag);
        if (!next || entry.empty()) {
            break;
        }
        ExtractTagged(entry, dates_[slot], kDateSize, kDateTag);
        // An entry cut to 119 characters may have lost its "</verse>"; the passage then runs to
        // the next '<' or to the cut.
        ExtractTagged(entry, verses_[slot], kVerseSize, kVerseTag);
        rest = *next;
    }
}

const std::string& DailyReading::DateAt(std::size_t slot) const {
    return slot < kCapacity ? dates_[slot] : kEmpty;
}

const std::string& DailyReading::VerseAt(std::size_t slot) const {
    return slot < kCapacity ? verses_[slot] : kEmpty;
}

bool ParseReadingReference(std::string_view text, ReadingPosition& pending, VerseRefOwner& owner) {
    std::string reference(text.substr(0, kReferenceLimit));
    reference.append(" 1");
    // "Gen 1:1-5 1" becomes "Gen 1:1", while "Gen 3 1" has no '-' and stays whole. The minimum
    // turns a failed find into the string's end, since erase throws on a position beyond it.
    reference.erase(std::min(reference.find('-'), reference.size()));
    VerseRef parsed;
    parsed.SetOwner(&owner);
    parsed.Parse(reference);
    pending.book = parsed.Book();
    pending.chapter = parsed.Chapter();
    pending.verse = parsed.Verse();
    return pending.book != 0;
}

void TrimDailyReadingFlags(ReadFlagRows& rows) {
    for (ReadFlagRow& row : rows) {
        row[kLastFlag] = '\0';
        // The search covers bytes 0 to 198, so last + 1 is at most 199 and stays inside the row.
        // The zero bytes before the last '1' are filled so that the row reads as one string: '1',
        // 0, 0, '1' becomes "1001".
        const std::size_t last = std::string_view(row.data(), kLastFlag).rfind('1');
        if (last == std::string_view::npos) {
            row[1] = '\0';
            continue;
        }
        row[last + 1] = '\0';
        std::replace(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(last), '\0', '0');
    }
}

}  // namespace kel
