/*
 * Turns keyed entries into a cross-reference database: record 0 with an index or a key table,
 * empty records up to the first text record, then the text records. ReadCrossRefSource gives one
 * flat list, which has to be grouped into records before a file can be built. CheckLimits and
 * Build both number the text records through FirstTextRecord, so they agree on the layout. Neither
 * Build nor Write checks the limits, so CheckLimits has to be called before them.
 */
#include "tools/module_builder/cross_ref_builder.h"

#include <algorithm>
#include <array>

#include "platform/code_page.h"
#include "store/byte_io.h"
#include "store/format/cross_ref_file.h"
#include "store/module_category.h"
#include "store/text_helpers.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/source_lines.h"

namespace kel::builder {
namespace {

namespace cross_ref = format::cross_ref;

// Files keyed by number that are not of version 10 keep their text from record 1 on.
constexpr std::uint16_t kFirstNumberKeyedRecord = 1;

}  // namespace

std::string CrossRefRecordText(const std::vector<CrossRefEntry>& entries) {
    std::string text;
    for (const CrossRefEntry& entry : entries) {
        text += cross_ref::EntryLine(entry.key, entry.text);
    }
    return text;
}

std::optional<std::vector<CrossRefEntry>> ReadCrossRefSource(std::string_view source,
                                                             std::string& error) {
    std::vector<CrossRefEntry> entries;
    for (const SourceLine& line : EntryLines(source)) {
        const std::string_view text(line.text);
        const std::size_t tab = text.find('\t');
        // Only the first tab splits the line, so later tabs stay in the text. A tab at position 0
        // means an empty key.
        if (tab == std::string_view::npos || tab == 0) {
            error = "line " + std::to_string(line.number) + ": needs KEY<TAB>TEXT";
            return std::nullopt;
        }
        entries.push_back({platform::Utf8ToCp1252(text.substr(0, tab)),
                           platform::Utf8ToCp1252(text.substr(tab + 1))});
    }
    if (entries.empty()) {
        error = "no entry";
        return std::nullopt;
    }
    return entries;
}

std::uint16_t CrossRefFileBuilder::FirstTextRecord() const {
    // The start is fixed for this kind of file, so firstTextRecord has no effect on it.
    if (documentId == kReferenceKeyed) {
        return cross_ref::kFirstReferenceRecord;
    }
    return firstTextRecord.value_or(version == cross_ref::kVersion10
                                        ? cross_ref::kVersion10FirstRecord
                                        : kFirstNumberKeyedRecord);
}

bool CrossRefFileBuilder::CheckLimits(std::string& error) const {
    const std::uint16_t first = FirstTextRecord();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The reader reads a text record into its lookup buffer, inflated or copied, and ends it
        // with a NUL.
        const std::size_t size = CrossRefRecordText(records[i]).size();
        if (size > kMaxRecordText) {
            error = "text record " + std::to_string(first + i) + " holds " + std::to_string(size) +
                    " characters, more than the " + std::to_string(kMaxRecordText) +
                    " the reader reads (fewer entries a record)";
            return false;
        }
    }
    // The checks below concern the key table, which a reference-keyed file does not have.
    if (documentId == kReferenceKeyed) {
        return true;
    }
    // The key table tells only the records up to its last entry.
    if (first + records.size() - 1 > cross_ref::kKeyTableEntries) {
        error = std::to_string(records.size()) + " text records from record " +
                std::to_string(first) + ": the key table tells records 1 to " +
                std::to_string(cross_ref::kKeyTableEntries) + " (more entries a record)";
        return false;
    }
    for (const std::vector<CrossRefEntry>& entries : records) {
        for (const CrossRefEntry& entry : entries) {
            // Build writes kPastLastKey for the table entries after the last text record, so a
            // real key number has to stay below it.
            if (ParseFirstNumber(entry.key) >= cross_ref::kPastLastKey) {
                error = "the key " + entry.key + ": key numbers go up to " +
                        std::to_string(cross_ref::kPastLastKey - 1);
                return false;
            }
        }
    }
    return true;
}

std::vector<std::vector<std::uint8_t>> CrossRefFileBuilder::Build() const {
    const std::uint16_t first = FirstTextRecord();
    ByteWriter header;
    cross_ref::Header{version, compression, documentId}.Encode(header);
    if (documentId == kReferenceKeyed) {
        // The index: the packed key of each text record's last entry.
        std::vector<std::uint32_t> lastKeys;
        // Carried from record to record: an empty record repeats the key before it, or 0 at the
        // start. Records ending in keys 5, none and 9 give 5, 5, 9, so the index keeps one key per
        // text record and does not drop back.
        std::uint32_t last = 0;
        for (const std::vector<CrossRefEntry>& entries : records) {
            if (!entries.empty()) {
                last = ParsePackedNumber(entries.back().key);
            }
            lastKeys.push_back(last);
        }
        cross_ref::EncodeReferenceIndex(
            header, indexCount.value_or(static_cast<std::uint16_t>(records.size())), lastKeys);
    } else {
        // The table: entry i (from 1) is the first key number of record i; records past the
        // last text record are above every key.
        std::array<std::uint16_t, cross_ref::kKeyTableEntries> firstKeys{};
        // With first at 7 and two text records starting at keys 1 and 40, entries 1 to 6 are 0,
        // entry 7 is 1, entry 8 is 40 and the rest are kPastLastKey. Testing record >= first
        // before subtracting keeps the unsigned difference from wrapping.
        for (std::size_t record = 1; record <= firstKeys.size(); ++record) {
            std::uint16_t value = 0;
            if (record >= first && record - first < records.size()) {
                const auto& entries = records[record - first];
                value = entries.empty()
                            ? std::uint16_t{0}
                            : static_cast<std::uint16_t>(ParseFirstNumber(entries.front().key));
            } else if (record >= first) {
                value = cross_ref::kPastLastKey;
            }
            firstKeys[record - 1] = value;
        }
        cross_ref::EncodeKeyTable(header, firstKeys);
    }
    std::vector<std::uint8_t> record0 = header.Take();
    // A size above the encoded length pads the record with zeros instead of cutting it.
    if (record0Size) {
        record0.resize(*record0Size);
    }

    std::vector<std::vector<std::uint8_t>> out;
    out.push_back(std::move(record0));
    // out already holds record 0, so with first at 7 this adds records 1 to 6 and the text lands
    // at record 7.
    while (out.size() < first) {
        out.push_back({});
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        // i counts text records, not database records, and the first match wins if an index is
        // listed twice. The raw bytes are not compressed, and record 0 is still computed from the
        // entries in records[i].
        const auto raw = std::find_if(rawRecords.begin(), rawRecords.end(),
                                      [i](const auto& entry) { return entry.first == i; });
        if (raw != rawRecords.end()) {
            out.push_back(raw->second);
            continue;
        }
        const std::string text = CrossRefRecordText(records[i]);
        out.push_back(compression == cross_ref::kZlib
                          ? DeflateRecord(text)
                          : std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return out;
}

bool CrossRefFileBuilder::Write(std::string_view devicePath) const {
    PdbBuilder pdb(FourCharCode("DATA"), FourCharCode("BIBK"));
    // The loop keeps the vector that Build returns alive, so its records can be moved out.
    for (std::vector<std::uint8_t>& record : Build()) {
        pdb.AddRecord(std::move(record));
    }
    return pdb.Write(devicePath);
}

}  // namespace kel::builder
