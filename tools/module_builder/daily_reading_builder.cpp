#include "tools/module_builder/daily_reading_builder.h"

#include <cassert>

#include "store/byte_io.h"
#include "store/module_category.h"

namespace kel::builder {

std::vector<std::uint8_t> NumberKeyedHeaderBuilder::Build() const {
    ByteWriter out;
    out.Zeros(number_keyed::kVersionOffset).U16(version).U16(compression);
    out.Zeros(number_keyed::kDocumentIdOffset - out.Position()).U16(documentId);
    out.Zeros(number_keyed::kTableOffset - out.Position());
    for (const std::uint16_t key : firstKeys) {
        out.U16(key);
    }
    assert(out.Position() == number_keyed::kHeaderSize);
    return out.Take();
}

std::string DailyReadingText(const DailyReadingMonth& month) {
    std::string text = "<subtitle>" + month.subtitle + "</subtitle>";
    for (const DailyReadingEntry& entry : month.entries) {
        text += "<entry><date>" + std::to_string(entry.day) + "</date><verse>" + entry.passage +
                "</verse></entry>";
    }
    return text;
}

PdbBuilder DailyReadingModule(const std::array<DailyReadingMonth, 12>& months,
                              std::string_view name, std::string_view copyright) {
    NumberKeyedHeaderBuilder header;
    header.firstKeys.fill(number_keyed::kNoKeys);
    for (std::uint16_t record = 1; record < number_keyed::kFirstTextRecord; ++record) {
        header.firstKeys[record - 1u] = 0;
    }
    PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("EBOK"));
    pdb.SetName(name);
    std::vector<std::string> records;
    for (std::uint16_t month = 1; month <= months.size(); ++month) {
        const std::uint16_t record = number_keyed::kFirstTextRecord + month - 1u;
        header.firstKeys[record - 1u] = month;
        records.push_back(std::string(number_keyed::kEntryOpen) + std::to_string(month) +
                          std::string(number_keyed::kEntryOpenEnd) +
                          DailyReadingText(months[month - 1u]) +
                          std::string(number_keyed::kEntryEnd) + "\n");
    }
    pdb.AddRecord(header.Build());
    pdb.AddRecord(copyright);
    while (pdb.RecordCount() < number_keyed::kFirstTextRecord) {
        pdb.AddRecord(std::string_view());
    }
    for (const std::string& record : records) {
        pdb.AddRecord(std::string_view(record));
    }
    return pdb;
}

}  // namespace kel::builder
