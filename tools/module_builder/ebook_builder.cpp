/*
 * Compiles outlines and word lists into indexed e-book databases. For each kind a reader parses
 * the source, Layout fills an IndexedModuleBuilder, and Build turns that into database records.
 * Both Layouts run the text through RecordText first, because the indexes need the record and
 * offset where each piece starts. Those record numbers count from 0, so Layout adds the number of
 * the first text record, worked out from how many index records come before it; a change to the
 * index records has to be carried into that sum.
 */
#include "tools/module_builder/ebook_builder.h"

#include <algorithm>

#include "platform/code_page.h"
#include "store/module_category.h"
#include "store/module_header.h"
#include "store/text_helpers.h"
#include "tools/module_builder/source_lines.h"

namespace kel::builder {
namespace {

constexpr std::uint16_t kTitleSubVersion = 9;
// ZlibEBookBuilder::Layout gives this to the title group, heading and position-title builders and
// counts it twice in firstText, so the record numbers of the text depend on it.
constexpr std::size_t kTitleGroupHalf = 2;
constexpr std::uint8_t kMaxOutlineLevel = 3;
// A word is a key of the location index.
constexpr std::size_t kMaxKey = LocationIndexEntry::kKeySize - 1;

// Keeps empty parts and returns at least one: "a||b" gives "a", "" and "b", and an empty text
// gives one empty part. Callers rely on this when they take the first or last part without a
// check.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find(separator, at);
        parts.emplace_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) {
            return parts;
        }
        at = end + 1;
    }
}

// Text records filled piece by piece: a piece goes into the current record when it fits, else
// into a new one; a piece longer than a record is split at a blank.
class RecordText {
public:
    // With a size of 0 the loop in Add would cut off nothing each time and never end, which the
    // floor of 16 prevents.
    explicit RecordText(std::size_t size) : size_(std::max<std::size_t>(size, 16)) {}

    // The position (text record index, offset) where the piece starts.
    std::pair<std::size_t, std::size_t> Add(std::string_view piece) {
        if (records_.empty() || records_.back().size() + piece.size() > size_) {
            records_.emplace_back();
        }
        // Taken before the loop, so a split piece is located by its first part. A piece too long
        // for one record did not fit the current one either, so it starts at offset 0 of a new
        // record.
        const std::pair<std::size_t, std::size_t> start{records_.size() - 1,
                                                        records_.back().size()};
        while (records_.back().size() + piece.size() > size_) {
            const std::size_t room = size_ - records_.back().size();
            // The cut falls after the last blank that fits, so the blank stays at the end of the
            // record. With a size of 16, "In the beginning God" is split into "In the " and
            // "beginning God". Without a blank, or with the only one at the very start, the piece
            // is cut at the full room, so each pass makes progress.
            std::size_t cut = piece.substr(0, room).rfind(' ');
            cut = cut == std::string_view::npos || cut == 0 ? room : cut + 1;
            records_.back() += piece.substr(0, cut);
            piece.remove_prefix(cut);
            records_.emplace_back();
        }
        records_.back() += piece;
        return start;
    }
    const std::vector<std::string>& Records() const { return records_; }

private:
    std::size_t size_;
    std::vector<std::string> records_;
};

// Callers pass one less than the size of the field, so a byte of it stays free after the text.
std::string Cut(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, std::min(text.size(), n)));
}

PdbBuilder ToDatabase(const IndexedModuleBuilder& module, std::string_view name) {
    PdbBuilder pdb(FourCharCode("BOOK"), FourCharCode("EBOK"));
    pdb.SetName(name);
    for (IndexRecord& record : module.Build()) {
        pdb.AddRecord(std::move(record));
    }
    return pdb;
}

ModuleHeaderBuilder EBookHeader(std::string_view name) {
    ModuleHeaderBuilder header;
    header.compression = static_cast<std::uint16_t>(ModuleCompression::kZlib);
    header.documentId = static_cast<std::uint16_t>(document_ids::kEBook);
    header.name = std::string(name);
    return header;
}

}  // namespace

// ---- Zlib e-book with a TOC -------------------------------------------------------------------

std::optional<std::vector<OutlineSection>> ReadOutline(std::string_view source,
                                                       std::string& error) {
    std::vector<OutlineSection> sections;
    std::size_t number = 0;
    for (const std::string& utf8 : SourceLines(source)) {
        // Counted before the line is looked at, so empty lines count too and the numbers in errors
        // match the source.
        ++number;
        const std::string line = platform::Utf8ToCp1252(utf8);
        // find_first_not_of gives npos for an empty line or one of '=' alone, which min turns into
        // the line's length. Such a line of '=' is then a paragraph, as is one with more than
        // three marks or with no blank after them.
        const std::size_t marks = std::min(line.find_first_not_of('='), line.size());
        if (marks > 0 && marks <= kMaxOutlineLevel && marks < line.size() && line[marks] == ' ') {
            const auto level = static_cast<std::uint8_t>(marks);
            const std::uint8_t above = sections.empty() ? 0 : sections.back().level;
            // A heading may go down one level at a time but come back up by any number: "==="
            // straight after "=" is refused, since 3 > 1 + 1, and the first heading must be of
            // level 1. Layout needs this to find a parent for each section.
            if (level > above + 1) {
                error = "line " + std::to_string(number) + ": a heading skips a level";
                return std::nullopt;
            }
            OutlineSection section;
            section.level = level;
            // Three parts are the first label, the second label and the title. With any other
            // count the last part serves as all three.
            const std::vector<std::string> parts = Split(line.substr(marks + 1), '|');
            section.title = parts.back();
            section.firstLabel = parts.size() == 3 ? parts[0] : section.title;
            section.secondLabel = parts.size() == 3 ? parts[1] : section.title;
            sections.push_back(std::move(section));
        } else if (!line.empty()) {
            if (sections.empty()) {
                error = "line " + std::to_string(number) + ": text before the first heading";
                return std::nullopt;
            }
            sections.back().paragraphs.push_back(line);
        }
    }
    if (sections.empty()) {
        error = "no heading";
        return std::nullopt;
    }
    return sections;
}

IndexedModuleBuilder ZlibEBookBuilder::Layout() const {
    // The text first: where each section starts.
    RecordText text(recordTextSize);
    std::vector<std::pair<std::size_t, std::size_t>> starts;
    for (const OutlineSection& section : sections) {
        // Only the heading's position is kept; the paragraphs follow it and may run into later
        // records.
        starts.push_back(text.Add("<b>" + section.title + "</b><br>"));
        for (const std::string& paragraph : section.paragraphs) {
            text.Add(paragraph + "<p>");
        }
    }
    // The tree, with the sections' positions once the first text record is known.
    std::size_t topCount = 0;
    for (const OutlineSection& section : sections) {
        topCount += section.level == 1 ? 1 : 0;
    }
    TocTreeBuilder toc;
    toc.counts = {static_cast<std::uint16_t>(topCount), 0, 0, 0};
    IndexedModuleBuilder module;
    module.header = EBookHeader(name);
    module.header.subVersion = kTitleSubVersion;
    module.copyright = copyright;
    // The text follows groups B and C, which take topCount + 1 and 2 * kTitleGroupHalf records.
    // Three top-level sections put it at kFirstIndexRecord + 4 + 4.
    const auto firstText =
        static_cast<std::uint32_t>(kFirstIndexRecord + (topCount + 1) + 2 * kTitleGroupHalf);
    std::vector<HeadingEntry> headings;
    std::vector<PositionTitleEntry> titles;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const OutlineSection& section = sections[i];
        TocNode node;
        node.entry.record = static_cast<std::uint16_t>(firstText + starts[i].first);
        node.entry.offset = static_cast<std::uint16_t>(starts[i].second);
        node.firstLabel = section.firstLabel;
        node.secondLabel = section.secondLabel;
        node.title = section.title;
        // Walks down the most recent node of each level: a level 3 section goes under the last
        // child of the last top node. Each back() needs a node there, so sections must not skip a
        // level. The walk restarts from the top for each section because push_back may move the
        // nodes.
        std::vector<TocNode>* siblings = &toc.top;
        for (std::uint8_t level = 1; level < section.level; ++level) {
            siblings = &siblings->back().children;
        }
        // Has to come before the node is moved into the tree; the title below takes its position
        // from this heading instead of the node.
        headings.push_back({node.entry.record, 0, node.entry.offset,
                            Cut(section.secondLabel, HeadingEntry::kTextSize - 1)});
        siblings->push_back(std::move(node));
        // A title covers its section up to the next one.
        const bool last = i + 1 == sections.size();
        const auto endRecord = static_cast<std::uint16_t>(
            firstText + (last ? text.Records().size() - 1 : starts[i + 1].first));
        // If the next section starts at offset 250, this one ends at 249 of the same record. A
        // next section at offset 0 gives an end of 0 in its record, since subtracting 1 there
        // would wrap. The last section ends at the length of the last text record.
        const auto endOffset = static_cast<std::uint16_t>(
            last ? text.Records().back().size()
                 : (starts[i + 1].second > 0 ? starts[i + 1].second - 1 : 0));
        titles.push_back({headings.back().record, headings.back().offset, endRecord, endOffset,
                          Cut(section.title, PositionTitleEntry::kTitleSize - 1)});
    }
    std::vector<PlacedTocEntry> placed;
    // Fills placed, which the title group is built from, so it has to run first.
    module.groupB = toc.Build(2, &placed);
    module.groupC = BuildTitleGroup(placed, kTitleGroupHalf);
    for (const std::string& record : text.Records()) {
        module.textRecords.push_back(DeflateRecord(record));
    }
    module.headingRecords = BuildHeadingRecords(headings, kTitleGroupHalf);
    module.positionTitleRecords = BuildPositionTitleRecords(titles, kTitleGroupHalf);
    return module;
}

PdbBuilder ZlibEBookBuilder::Build() const { return ToDatabase(Layout(), name); }

// ---- Keyed dictionary -------------------------------------------------------------------------

std::optional<std::vector<DictionaryEntry>> ReadDictionarySource(std::string_view source,
                                                                 std::string& error) {
    std::vector<DictionaryEntry> entries;
    for (const SourceLine& line : EntryLines(source)) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        const std::vector<std::string> fields = Split(platform::Utf8ToCp1252(line.text), '\t');
        if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || fields[1].empty()) {
            error = where + "needs WORD<TAB>ARTICLE[<TAB>TOPIC]";
            return std::nullopt;
        }
        // Checked after the conversion to Windows-1252, so an accented letter counts as one
        // character and not as its two UTF-8 bytes.
        if (fields[0].size() > kMaxKey) {
            error = where + "a word of more than 31 characters";
            return std::nullopt;
        }
        DictionaryEntry entry{fields[0], fields[1], 0};
        if (fields.size() == 3) {
            bool ok = false;
            const std::uint32_t topic = ParseDecimal(fields[2], &ok);
            // Topic 0 is how an entry without a topic is stored, so a source may not give it.
            if (!ok || topic == 0 || topic > 65534) {
                error = where + "a topic is a number from 1 to 65534";
                return std::nullopt;
            }
            entry.topic = static_cast<std::uint16_t>(topic);
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        error = "no entry";
        return std::nullopt;
    }
    return entries;
}

std::optional<IndexedModuleBuilder> KeyedDictionaryBuilder::Layout() const {
    std::vector<DictionaryEntry> sorted = entries;
    // Articles are numbered in this order. The sort is stable, so words that differ only in case
    // keep their order in the source.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DictionaryEntry& a, const DictionaryEntry& b) {
                         return CompareNoCase(a.word, b.word) < 0;
                     });
    IndexedModuleBuilder module;
    module.header = EBookHeader(name);
    module.header.secondFlags = second_flags::kKeyedWork | second_flags::kWordsFromPrefix;
    module.copyright = copyright;

    WordListBuilder words;
    words.articleTitles = true;
    std::vector<TopicKeyPair> pairs;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto number = static_cast<std::uint16_t>(i + 1);
        words.words.push_back({sorted[i].word, false});
        // An entry without a topic uses its own article number as the topic: the third article
        // gives {3, 3}, or {500, 3} if its topic is 500.
        pairs.push_back({sorted[i].topic != 0 ? sorted[i].topic : number, number});
    }
    auto wordList = words.Build();
    if (!wordList) {
        return std::nullopt;
    }
    module.wordList = std::move(*wordList);
    module.topicKeyIndex = BuildTopicKeyIndex(pairs);

    RecordText text(recordTextSize);
    std::vector<std::pair<std::size_t, std::size_t>> starts;
    for (const DictionaryEntry& entry : sorted) {
        starts.push_back(text.Add("<b>" + entry.word + "</b><br>" + entry.article + "<p>"));
    }
    // The location index comes first, so the text records start after it, the word list and the
    // topic-key index.
    const std::size_t keys = 2 * sorted.size();
    const std::size_t perRecord = 100;
    // Rounds up, with at least one record even for an empty dictionary: 120 entries make 240 keys
    // and so 3 records.
    const std::size_t locationRecords =
        std::max<std::size_t>((keys + perRecord - 1) / perRecord, 1);
    // The last 1 is the topic-key index. The word list must already be built, as its record count
    // is part of the sum: 3 location records and 2 word list records put the text at
    // kFirstIndexRecord + 6.
    const std::size_t firstText = kFirstIndexRecord + locationRecords + module.wordList.size() + 1;
    std::vector<LocationIndexEntry> locations;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto record = static_cast<std::uint16_t>(firstText + starts[i].first);
        const auto offset = static_cast<std::uint16_t>(starts[i].second);
        // Each article can be found by its number and by its word, so both keys get the same
        // position.
        locations.push_back({ArticleKey(static_cast<std::uint32_t>(i + 1)), record, offset});
        locations.push_back({sorted[i].word, record, offset});
    }
    // Needs the same perRecord as the count above, or the text would not start at firstText.
    module.locationIndex = BuildLocationIndex(locations, perRecord);
    for (const std::string& record : text.Records()) {
        module.textRecords.push_back(DeflateRecord(record));
    }
    return module;
}

std::optional<PdbBuilder> KeyedDictionaryBuilder::Build() const {
    const auto module = Layout();
    if (!module) {
        return std::nullopt;
    }
    return ToDatabase(*module, name);
}

}  // namespace kel::builder
