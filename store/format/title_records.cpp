/*
 * Turns stored TOC texts and title, heading and word-list records into the program's values and
 * back. A TOC text is parsed from the front through one shrinking view, so the order of the steps
 * decides which field is which. The binary entries are read and written field by field in the same
 * order, which is what keeps the two directions in step.
 */
#include "store/format/title_records.h"

#include <algorithm>

namespace kel {
namespace {

// ParseTocEntry looks this far for each of the two leading separators.
constexpr std::size_t kLeadSearch = 40;
// The two leading fields of the texts written.
constexpr std::string_view kLeadingFields = "0|0|";

// The text up to the first of the stop characters (or its end), cut to a field of width bytes
// (width - 1 characters and the terminator); the rest after that stop character in rest.
std::string TakeField(std::string_view& rest, std::string_view stops, std::size_t width) {
    // Without a stop character find_first_of gives npos, and the minimum turns that into the end
    // of the text.
    const std::size_t end = std::min(rest.find_first_of(stops), rest.size());
    // Only the copy is cut, not the step past the stop: a 12-character first label keeps 9
    // characters, and the second label still starts after its '|'.
    std::string field(rest.substr(0, std::min(end, width - 1)));
    // Once no stop is left the rest is empty, so the fields taken after this one come out empty.
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    return field;
}

void SkipPastSeparator(std::string_view& rest) {
    // A bar at index 39 is still found, one at index 40 is not; the text then stays where it is
    // and its start is read as the next field.
    const std::size_t bar =
        rest.substr(0, std::min(rest.size(), kLeadSearch)).find(kTocTextSeparator);
    if (bar != std::string_view::npos) {
        rest.remove_prefix(bar + 1);
    }
}

}  // namespace

// ---- TocEntry -----------------------------------------------------------------------------------

void ParseTocEntry(TocEntry& entry, std::string_view text) {
    // A stored text ends at its NUL.
    std::string_view rest = text.substr(0, std::min(text.find('\0'), text.size()));
    // "0|0|Gen|1|Genesis>" is "Gen|1|Genesis>" after both skips, which gives the labels "Gen" and
    // "1" and the title "Genesis". Only the three texts of the entry change.
    SkipPastSeparator(rest);
    SkipPastSeparator(rest);
    entry.firstLabel = TakeField(rest, kTocTextSeparator, TocEntry::kFirstLabelSize);
    entry.secondLabel = TakeField(rest, kTocTextSeparator, TocEntry::kSecondLabelSize);
    entry.title = TakeField(rest, kTocTitleEnd, TocEntry::kTitleSize);
}

// Nothing is cut or escaped here. The labels must hold no '|' and the title no '>', or
// ParseTocEntry splits the text elsewhere; a '|' in the title is harmless.
std::string EncodeTocText(std::string_view firstLabel, std::string_view secondLabel,
                          std::string_view title) {
    std::string text(kLeadingFields);
    text.append(firstLabel).append(kTocTextSeparator);
    text.append(secondLabel).append(kTocTextSeparator);
    return text.append(title).append(kTocTitleEnd);
}

void ClearTocEntry(TocEntry& entry) { entry = TocEntry{}; }

void SetTocEntryTitles(TocEntry& entry, std::string_view text) {
    const std::string_view stored = text.substr(0, std::min(text.find('\0'), text.size()));
    // Separators have no meaning here: "Introduction" becomes "Introduct" in the first label and
    // stays whole in the other two fields.
    const auto cut = [stored](std::size_t width) {
        return std::string(stored.substr(0, std::min(stored.size(), width - 1)));
    };
    entry.firstLabel = cut(TocEntry::kFirstLabelSize);
    entry.secondLabel = cut(TocEntry::kSecondLabelSize);
    entry.title = cut(TocEntry::kTitleSize);
}

// ---- Heading and position-title records ---------------------------------------------------------

HeadingEntry HeadingEntry::Read(ByteReader& in) {
    HeadingEntry entry;
    // Bit 15 stays in the record so that Write gives back the stored value; Position masks it out.
    entry.record = in.U16();
    entry.value = in.U16();
    entry.offset = in.U16();
    entry.text = in.Text(kTextSize);
    return entry;
}

void HeadingEntry::Write(ByteWriter& out) const {
    out.U16(record).U16(value).U16(offset).Text(text, kTextSize);
}

std::vector<HeadingEntry> HeadingEntry::ReadAll(ByteSpan record) {
    return ReadWholeEntries<HeadingEntry>(record);
}

PositionTitleEntry PositionTitleEntry::Read(ByteReader& in) {
    PositionTitleEntry entry;
    entry.startRecord = in.U16();
    entry.startOffset = in.U16();
    entry.endRecord = in.U16();
    entry.endOffset = in.U16();
    // Four u16 values and 64 bytes of title make up the 72 bytes of kSize.
    entry.title = in.Text(kTitleSize);
    return entry;
}

void PositionTitleEntry::Write(ByteWriter& out) const {
    out.U16(startRecord).U16(startOffset).U16(endRecord).U16(endOffset).Text(title, kTitleSize);
}

std::vector<PositionTitleEntry> PositionTitleEntry::ReadAll(ByteSpan record) {
    return ReadWholeEntries<PositionTitleEntry>(record);
}

// ---- Word list ----------------------------------------------------------------------------------

std::optional<WordListChunk> WordListChunk::Parse(ByteSpan record, bool first) {
    ByteReader in(record);
    WordListChunk chunk;
    if (first) {
        chunk.total = in.U32();
    }
    const std::uint16_t count = in.U16();
    // One test covers a failed header read and a count that is too large. A first record of 10
    // bytes has 4 left after its header, so a count of 4 passes and 5 does not; bytes after the
    // chunk are ignored.
    if (in.Failed() || count > in.Remaining()) {
        return std::nullopt;
    }
    // The chunk refers to the record's bytes, so the record must outlive it.
    chunk.data = in.Bytes(count);
    return chunk;
}

void WordListChunk::Write(ByteWriter& out) const {
    // Whether a total is present, not its value, decides the header's form: a total of 0 is still
    // written.
    if (total) {
        out.U32(*total);
    }
    // The count is a u16, so a chunk may hold at most 65535 bytes.
    out.U16(static_cast<std::uint16_t>(data.size())).Bytes(data);
}

}  // namespace kel
