// modtool daily FILE MONTH DAY: the reading plan of a daily-reading module for a day, as the
// daily-reading screen shows it: the month's subtitle, then its first ten rows from today's
// entry on (today's marked "*"), each with its date, passage and the verse the passage opens.
// The month's plan is the entry keyed MONTH of the module, read as the reader reads it.
#include <iostream>
#include <optional>
#include <string>

#include "content/sources/daily_reading.h"
#include "platform/code_page.h"
#include "store/module_document.h"
#include "store/text_helpers.h"
#include "store/verse_ref.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

constexpr std::size_t kRows = 10;

int RunDaily(Args args, ToolServices& services) {
    if (args.size() != 3) {
        return Fail("daily takes FILE MONTH DAY");
    }
    const auto month = WholeNumber(args[1], 12);
    const auto day = WholeNumber(args[2], 31);
    if (!month || !day || *month == 0 || *day == 0) {
        return Fail("MONTH is 1 to 12 and DAY 1 to 31");
    }
    ModuleDocument reader(services.Document());
    if (!reader.ReadRefIdEntry(DevicePathOf(args[0]), std::to_string(*month))) {
        return Fail("cannot read " + args[0]);
    }
    const std::string text(reader.LookupText());
    DateRecord date;
    date.SetMonth(static_cast<std::uint16_t>(*month));
    date.SetDay(static_cast<std::uint16_t>(*day));
    DailyReading plan;
    plan.Parse(text, date);
    std::cout << Printable(plan.Subtitle()) << '\n';
    for (std::size_t slot = 1; slot <= kRows && !plan.VerseAt(slot).empty(); ++slot) {
        const bool today = ParseDecimal(plan.DateAt(slot)) == *day;
        std::cout << (today ? "* " : "  ") << Printable(plan.DateAt(slot)) << '\t'
                  << Printable(plan.VerseAt(slot)) << '\t';
        ReadingPosition position;
        if (ParseReadingReference(plan.VerseAt(slot), position, services.VerseOwner())) {
            VerseRef verse(position.book, position.chapter, position.verse);
            verse.SetOwner(&services.VerseOwner());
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
