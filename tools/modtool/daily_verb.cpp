// modtool daily FILE MONTH DAY: the reading plan of a daily-reading module for a day, as the
// daily-reading screen shows it: the month's subtitle, then its first ten rows from today's
// entry on (today's marked "*"), each with its date, passage and the verse the passage opens.
//
// The month's plan is the entry keyed MONTH of the module (a cross-reference text file keyed
// by number, tools/FORMATS.md): the record whose first key is the last one not above MONTH,
// then the entry's text up to its end mark.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "content/daily_reading.h"
#include "platform/code_page.h"
#include "store/byte_io.h"
#include "store/pdb_file.h"
#include "store/reader_services.h"
#include "store/text_helpers.h"
#include "store/verse_ref.h"
#include "tools/modtool/modtool.h"
#include "tools/module_builder/daily_reading_builder.h"

namespace kel::modtool {
namespace {

namespace layout = builder::number_keyed;

constexpr std::size_t kRows = 10;
constexpr std::uint16_t kZlib = 4;

// The text of a text record: plain, or inflated.
std::optional<std::string> RecordText(PdbFile& db, std::uint32_t record,
                                      std::uint16_t compression) {
    const auto bytes = db.ReadRecord(0, record);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text;
    if (compression == kZlib) {
        std::vector<char> buffer(EngineBuffers::kInflateCapacity + 1);
        std::size_t produced = 0;
        if (InflateRecord(*bytes, buffer, EngineBuffers::kInflateCapacity, &produced) != 0) {
            db.ReleaseRecord(0);
            return std::nullopt;
        }
        text.assign(buffer.data(), produced);
    } else {
        text.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }
    db.ReleaseRecord(0);
    return text;
}

// The text of the entry keyed number; none when the file has no such entry.
std::optional<std::string> NumberKeyedEntry(PdbFile& db, std::uint16_t number, std::string& error) {
    const auto header = db.ReadRecord(0, 0);
    if (!header || header->size() < layout::kHeaderSize) {
        error = "record 0 is not a number-keyed header";
        return std::nullopt;
    }
    ByteReader in(*header, layout::kCompressionOffset);
    const std::uint16_t compression = in.U16();
    in.Seek(layout::kTableOffset);
    std::uint32_t record = 0;
    for (std::uint32_t i = 1; i <= layout::kTableEntries; ++i) {
        if (in.U16() > number) {
            record = i - 1;
            break;
        }
    }
    db.ReleaseRecord(0);
    if (record < layout::kFirstTextRecord || record >= db.RecordCount()) {
        error = "no record holds key " + std::to_string(number);
        return std::nullopt;
    }
    const auto text = RecordText(db, record, compression);
    if (!text) {
        error = "cannot read record " + std::to_string(record);
        return std::nullopt;
    }
    const std::string open = std::string(layout::kEntryOpen) + std::to_string(number) +
                             std::string(layout::kEntryOpenEnd);
    const std::size_t start = text->find(open);
    if (start == std::string::npos) {
        error = "no entry keyed " + std::to_string(number);
        return std::nullopt;
    }
    const std::size_t from = start + open.size();
    return text->substr(from, text->find(layout::kEntryEnd, from) - from);
}

int RunDaily(Args args) {
    if (args.size() != 3) {
        return Fail("daily takes FILE MONTH DAY");
    }
    const auto number = [](const std::string& text, int max) -> std::optional<std::uint16_t> {
        if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos) {
            return std::nullopt;
        }
        const int value = std::stoi(text);
        return value >= 1 && value <= max ? std::optional<std::uint16_t>(value) : std::nullopt;
    };
    const auto month = number(args[1], 12);
    const auto day = number(args[2], 31);
    if (!month || !day) {
        return Fail("MONTH is 1 to 12 and DAY 1 to 31");
    }
    PdbFile db;
    if (!db.Open(DevicePathOf(args[0]), PdbMode::kRead)) {
        return Fail("cannot open " + args[0] + " as a Palm database");
    }
    std::string error;
    const auto text = NumberKeyedEntry(db, *month, error);
    if (!text) {
        return Fail(args[0] + ": " + error);
    }
    DateRecord date;
    date.SetMonth(*month);
    date.SetDay(*day);
    DailyReading plan;
    plan.Parse(*text, date);
    std::cout << Printable(plan.Subtitle()) << '\n';
    for (std::size_t slot = 1; slot <= kRows && !plan.VerseAt(slot).empty(); ++slot) {
        const bool today = ParseDecimal(plan.DateAt(slot)) == *day;
        std::cout << (today ? "* " : "  ") << Printable(plan.DateAt(slot)) << '\t'
                  << Printable(plan.VerseAt(slot)) << '\t';
        ReadingPosition position;
        if (ParseReadingReference(plan.VerseAt(slot), position)) {
            VerseRef verse(position.book, position.chapter, position.verse);
            verse.SetOwner(&ReaderServices::Current());
            std::cout << Printable(verse.Format(VerseRef::kStyleFull));
        } else {
            std::cout << "(no verse)";
        }
        std::cout << '\n';
    }
    return 0;
}

const VerbRegistration kRegistration({"daily", "daily FILE MONTH DAY", RunDaily});

}  // namespace
}  // namespace kel::modtool
