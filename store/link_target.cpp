/*
 * Implements a tagged value whose kind decides what the shared number slots and the text mean.
 * Setters switch the kind first through ChangeKind, which drops the address when the kind is not a
 * web address, and then write just the slots they need. Slots they do not write keep what an
 * earlier kind left there. Getters test the kind before they touch an output, and Equals compares
 * the parts that matter for the kind.
 */
#include "store/link_target.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "store/text_helpers.h"

namespace kel {

LinkTarget::LinkTarget(std::int32_t kind) : kind_(kind) {}

LinkTarget::LinkTarget(LinkTarget&& other) noexcept
    : numbers_(other.numbers_),
      text_(other.text_),
      kind_(other.kind_),
      url_(std::move(other.url_)) {
    // A moved-from optional still holds a string, so the source is reset to drop it and to make
    // the kind -1 again.
    other.Reset();
}

LinkTarget& LinkTarget::operator=(LinkTarget&& other) noexcept {
    // On a self-move, the Reset below would wipe the value being kept.
    if (this != &other) {
        numbers_ = other.numbers_;
        text_ = other.text_;
        kind_ = other.kind_;
        url_ = std::move(other.url_);
        other.Reset();
    }
    return *this;
}

LinkTarget& LinkTarget::Assign(const LinkTarget& other) { return *this = other; }

void LinkTarget::SetValue(const LinkTarget& other) { *this = other; }

void LinkTarget::Clear() {
    url_.reset();
    text_.fill('\0');
    numbers_.fill(0);
}

// Clear leaves the kind alone, so it is set here as well; the result equals a default-constructed
// value.
void LinkTarget::Reset() {
    Clear();
    kind_ = kLinkNone;
}

// Numbers and text are left as they are. Setting kLinkUrl on a value that already has an address
// keeps that address.
void LinkTarget::ChangeKind(std::int32_t kind) {
    kind_ = kind;
    if (kind != kLinkUrl) {
        url_.reset();
    }
}

// Without clear this only relabels the value: verse 3.4.5 set to kind 13 reads back as record 3,
// offset 4.
void LinkTarget::SetKind(std::int32_t kind, bool clear) {
    if (clear) {
        Clear();
    }
    ChangeKind(kind);
}

// The limit must stay below kTextSize; the callers pass 30 or 63, so at least one zero remains to
// end the text for Text(). The text passed in must not be a view of this value's own text, because
// the area is zeroed before the copy.
void LinkTarget::StoreText(std::string_view text, std::size_t limit) {
    const std::string_view kept = TextBeforeNul(text).substr(0, limit);
    text_.fill('\0');
    std::copy(kept.begin(), kept.end(), text_.begin());
}

void LinkTarget::SetNoteLink(std::uint16_t first, std::uint16_t second, std::uint16_t third,
                             std::uint16_t fourth, std::uint16_t note) {
    ChangeKind(kLinkNote);
    numbers_[0] = first;
    numbers_[1] = second;
    numbers_[2] = third;
    numbers_[3] = fourth;
    numbers_[4] = note;
}

// Slots 3 to 5 keep their old contents; neither GetVerse nor the verse comparison in Equals looks
// at them.
void LinkTarget::SetVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    ChangeKind(kLinkVerse);
    numbers_[0] = book;
    numbers_[1] = chapter;
    numbers_[2] = verse;
}

// Splits at the first two dots: "43.3.16" gives the pieces "43", "3" and "16" and ends in
// SetVerse(43, 3, 16). SetVerse runs only after the checks have passed, which is what leaves the
// value unchanged on a return of 1.
int LinkTarget::ParseVerse(std::string_view text) {
    // The cut comes before the search for dots, so a second dot beyond the first 32 characters
    // counts as absent and the result is 1.
    const std::string_view copy = TextBeforeNul(text).substr(0, kMaxVerseText);
    const std::size_t firstDot = copy.find('.');
    if (firstDot == std::string_view::npos) {
        return 1;
    }
    const std::size_t secondDot = copy.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos) {
        return 1;
    }
    const std::uint32_t book = ParseFirstNumber(copy.substr(0, firstDot));
    // In "43.3.16" the dots are at 2 and 4, so this piece starts at 3 and has length 4 - 2 - 1 =
    // 1.
    const std::uint32_t chapter =
        ParseFirstNumber(copy.substr(firstDot + 1, secondDot - firstDot - 1));
    const std::uint32_t verse = ParseFirstNumber(copy.substr(secondDot + 1));
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint16_t>::max();
    // A number past 16 bits would wrap onto some other verse; refuse it instead.
    if (book > kMax || chapter > kMax || verse > kMax) {
        return 1;
    }
    SetVerse(static_cast<std::uint16_t>(book), static_cast<std::uint16_t>(chapter),
             static_cast<std::uint16_t>(verse));
    return 0;
}

void LinkTarget::SetStrongsWord(std::string_view word) {
    ChangeKind(kLinkStrongsWord);
    StoreText(word, kMaxWord);
}

void LinkTarget::SetDictionaryWord(std::string_view word) {
    ChangeKind(kLinkDictionaryWord);
    StoreText(word, kMaxWord);
}

void LinkTarget::SetRecordPosition(std::uint16_t record, std::uint16_t offset) {
    ChangeKind(kLinkRecordPosition);
    numbers_[0] = record;
    numbers_[1] = offset;
}

void LinkTarget::SetKeyNumber(std::uint16_t number) {
    ChangeKind(kLinkKeyNumber);
    numbers_[0] = number;
}

void LinkTarget::SetScrollIndex(std::uint16_t index) {
    ChangeKind(kLinkScrollIndex);
    numbers_[0] = index;
}

void LinkTarget::SetUrl(std::string_view address) {
    ChangeKind(kLinkUrl);
    // When the value already was a web address, ChangeKind has kept the old string; emplace
    // replaces it.
    url_.emplace(TextBeforeNul(address));
    // A web address takes the place of the first two numbers.
    numbers_[0] = 0;
    numbers_[1] = 0;
}

void LinkTarget::SetRecordOffsetLink(std::uint16_t record, std::uint16_t offset) {
    ChangeKind(kLinkRecordOffset);
    numbers_[0] = record;
    numbers_[1] = offset;
}

void LinkTarget::SetShortText(std::string_view text) { StoreText(text, kMaxWord); }

void LinkTarget::SetText(std::string_view text) { StoreText(text, kMaxText); }

int LinkTarget::GetNoteLink(std::uint16_t& first, std::uint16_t& second, std::uint16_t& third,
                            std::uint16_t& fourth, std::uint16_t& note) const {
    if (kind_ != kLinkNote) {
        return 1;
    }
    first = numbers_[0];
    second = numbers_[1];
    third = numbers_[2];
    fourth = numbers_[3];
    note = numbers_[4];
    return 0;
}

int LinkTarget::GetVerse(std::uint16_t& book, std::uint16_t& chapter, std::uint16_t& verse) const {
    if (kind_ != kLinkVerse) {
        return 1;
    }
    book = numbers_[0];
    chapter = numbers_[1];
    verse = numbers_[2];
    return 0;
}

int LinkTarget::GetRecordPosition(std::uint16_t& record, std::uint16_t& offset) const {
    if (kind_ != kLinkRecordPosition) {
        return 1;
    }
    record = numbers_[0];
    offset = numbers_[1];
    return 0;
}

int LinkTarget::GetKeyNumber(std::uint16_t& number) const {
    if (kind_ != kLinkKeyNumber) {
        return 1;
    }
    number = numbers_[0];
    return 0;
}

int LinkTarget::GetScrollIndex(std::uint16_t& index) const {
    if (kind_ != kLinkScrollIndex) {
        return 1;
    }
    index = numbers_[0];
    return 0;
}

// The output is a view into this value's own string, not a copy. It goes stale once the address is
// replaced or dropped, or the value is destroyed.
int LinkTarget::GetUrl(std::string_view& address) const {
    if (kind_ != kLinkUrl || !url_) {
        return 1;
    }
    address = *url_;
    return 0;
}

int LinkTarget::GetRecordOffsetLink(std::uint16_t& record, std::uint16_t& offset) const {
    if (kind_ != kLinkRecordOffset) {
        return 1;
    }
    record = numbers_[0];
    offset = numbers_[1];
    return 0;
}

// Multimedia has no setter of its own. A caller that builds one with SetKind must set the text
// afterwards, since SetKind clears it by default.
int LinkTarget::GetWord(std::string& word) const {
    if (kind_ != kLinkStrongsWord && kind_ != kLinkDictionaryWord && kind_ != kLinkMultimedia) {
        return 1;
    }
    CopyText(word);
    return 0;
}

bool LinkTarget::Equals(const LinkTarget& other, bool recordOnly) const {
    if (kind_ != other.kind_) {
        return false;
    }
    // Compares the leading slots only, so leftovers of an earlier kind in later slots cannot make
    // two equal positions differ.
    const auto sameNumbers = [&](std::size_t count) {
        return std::equal(numbers_.begin(), numbers_.begin() + static_cast<std::ptrdiff_t>(count),
                          other.numbers_.begin());
    };
    switch (kind_) {
        case kLinkNone:
            // Two values without a target are equal even if their numbers or texts differ.
            return true;
        case kLinkNote:
            return sameNumbers(5);
        case kLinkVerse:
            return sameNumbers(3);
        case kLinkStrongsWord:
        // The bare numbers are kinds without a name in LinkKind; like words, they compare by text
        // and ignore the numbers.
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 11:
        case kLinkDictionaryWord:
        case 21:
        case kLinkMultimedia:
            return Text() == other.Text();
        case kLinkRecordPosition:
            // Record 5 offset 10 equals record 5 offset 90 with recordOnly set, and differs
            // without it.
            return sameNumbers(recordOnly ? 1 : 2);
        case kLinkKeyNumber:
        case kLinkScrollIndex:
            return sameNumbers(1);
        case kLinkUrl:
            // Both addresses must be present before they are dereferenced; a web address value
            // that holds none equals nothing.
            return url_ && other.url_ && *url_ == *other.url_;
        default:
            // The text area is zero past its terminator, so this compares exactly what was stored.
            return numbers_ == other.numbers_ && text_ == other.text_;
    }
}

}  // namespace kel
