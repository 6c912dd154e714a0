#include "tools/module_builder/cross_ref_builder.h"

#include <algorithm>

#include "store/byte_io.h"
#include "store/module_category.h"
#include "store/text_helpers.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {
namespace {

constexpr std::size_t kIndexOffset = 28;
constexpr std::size_t kKeyTableOffset = 30;
constexpr std::size_t kKeyTableEntries = 163;
// Files keyed by reference keep their text from record 5 on.
constexpr std::uint16_t kFirstReferenceRecord = 5;
constexpr std::uint16_t kVersion10 = 10;
constexpr std::uint16_t kVersion10FirstRecord = 7;
// Table entries of records past the last text record: above every key number.
constexpr std::uint16_t kPastLastKey = 0xFFFF;

// The fields both layouts share: the version, the compression and the document id.
void WriteCommonFields(ByteWriter& out, const CrossRefFileBuilder& file) {
    out.Zeros(4).U16(file.version).U16(file.compression).Zeros(10).U16(file.documentId);
}

}  // namespace

std::string CrossRefRecordText(const std::vector<CrossRefEntry>& entries) {
    std::string text;
    for (const CrossRefEntry& entry : entries) {
        text += "RefId=\"" + entry.key + "\">" + entry.text + "</Record>\n";
    }
    return text;
}

std::uint16_t CrossRefFileBuilder::FirstTextRecord() const {
    if (documentId == kReferenceKeyed) {
        return kFirstReferenceRecord;
    }
    return firstTextRecord.value_or(version == kVersion10 ? kVersion10FirstRecord : 1);
}

std::vector<std::vector<std::uint8_t>> CrossRefFileBuilder::Build() const {
    const std::uint16_t first = FirstTextRecord();
    ByteWriter header;
    WriteCommonFields(header, *this);
    if (documentId == kReferenceKeyed) {
        // The index: the packed key of each text record's last entry.
        header.Zeros(kIndexOffset - header.Position());
        header.PatchU16(26, indexCount.value_or(static_cast<std::uint16_t>(records.size())));
        std::uint32_t last = 0;
        for (const std::vector<CrossRefEntry>& entries : records) {
            if (!entries.empty()) {
                last = ParsePackedNumber(entries.back().key);
            }
            header.U32(last);
        }
    } else {
        // The table: entry i (from 1) is the first key number of record i.
        header.Zeros(kKeyTableOffset - header.Position());
        for (std::size_t record = 1; record <= kKeyTableEntries; ++record) {
            std::uint16_t value = 0;
            if (record >= first && record - first < records.size()) {
                const auto& entries = records[record - first];
                value = entries.empty()
                            ? std::uint16_t{0}
                            : static_cast<std::uint16_t>(ParseFirstNumber(entries.front().key));
            } else if (record >= first) {
                value = kPastLastKey;
            }
            header.U16(value);
        }
    }
    std::vector<std::uint8_t> record0 = header.Take();
    if (record0Size) {
        record0.resize(*record0Size);
    }

    std::vector<std::vector<std::uint8_t>> out;
    out.push_back(std::move(record0));
    while (out.size() < first) {
        out.push_back({});
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto raw = std::find_if(rawRecords.begin(), rawRecords.end(),
                                      [i](const auto& entry) { return entry.first == i; });
        if (raw != rawRecords.end()) {
            out.push_back(raw->second);
            continue;
        }
        const std::string text = CrossRefRecordText(records[i]);
        out.push_back(compression == 4 ? DeflateRecord(text)
                                       : std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return out;
}

bool CrossRefFileBuilder::Write(std::string_view devicePath) const {
    PdbBuilder pdb(FourCharCode("DATA"), FourCharCode("BIBK"));
    for (std::vector<std::uint8_t>& record : Build()) {
        pdb.AddRecord(std::move(record));
    }
    return pdb.Write(devicePath);
}

}  // namespace kel::builder
