#include "tools/module_builder/daily_reading_builder.h"

#include "store/byte_io.h"
#include "store/module_category.h"

namespace kel::builder {

namespace cross_ref = format::cross_ref;

std::vector<std::uint8_t> NumberKeyedHeaderBuilder::Build() const {
    ByteWriter out;
    cross_ref::Header{version, compression, documentId}.Encode(out);
    cross_ref::EncodeKeyTable(out, firstKeys);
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
    // Entries after December keep this value, while those before the first month become 0, below
    // the first month's key.
    header.firstKeys.fill(cross_ref::kPastLastKey);
    for (std::uint16_t record = 1; record < kFirstMonthRecord; ++record) {
        header.firstKeys[record - 1u] = 0;
    }
    PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("EBOK"));
    pdb.SetName(name);
    std::vector<std::string> records;
    for (std::uint16_t month = 1; month <= months.size(); ++month) {
        const std::uint16_t record = kFirstMonthRecord + month - 1u;
        // The table is indexed from 0: month 1 is record 5 at index 4, month 12 is record 16 at
        // index 15.
        header.firstKeys[record - 1u] = month;
        records.push_back(
            cross_ref::EntryLine(std::to_string(month), DailyReadingText(months[month - 1u])));
    }
    pdb.AddRecord(header.Build());
    pdb.AddRecord(copyright);
    while (pdb.RecordCount() < kFirstMonthRecord) {
        pdb.AddRecord(std::string_view());
    }
    for (const std::string& record : records) {
        pdb.AddRecord(std::string_view(record));
    }
    return pdb;
}

}  // namespace kel::builder
