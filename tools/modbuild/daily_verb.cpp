// modbuild daily --out FILE.pdb --source PLAN.tsv [--name NAME] [--copyright TEXT]
//     a daily-reading module of a reading plan. The plan source is UTF-8 text, one line each,
//     tab-separated ('#' lines are comments):
//       MONTH  subtitle  TEXT       the month's subtitle
//       MONTH  DAY       PASSAGE    the reading of a day ("Gen 1-3")
#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/daily_reading_builder.h"
#include "tools/module_builder/host_file.h"

namespace kel::modbuild {
namespace {

// Splits at each tab and keeps empty fields, so the result has one field more than the line has
// tabs: "1<TAB><TAB>x" gives "1", "" and "x". An empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // At the last field tab is npos, and substr cuts the huge length down to the rest of the
        // line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// Reads the options in pairs, a repeated one replacing the earlier value, then gathers the plan by
// month. The first malformed line stops the run before anything is written.
int RunDaily(Args args) {
    std::string out;
    std::string source;
    std::string name = "DailyBible";
    std::string copyright = "Reading plan";
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return Fail(args[i] + " needs a value");
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--out") {
            out = value;
        } else if (args[i] == "--source") {
            source = value;
        } else if (args[i] == "--name") {
            name = value;
        } else if (args[i] == "--copyright") {
            copyright = value;
        } else {
            return Fail("unknown option " + args[i]);
        }
    }
    if (out.empty() || source.empty()) {
        return Fail("daily needs --out FILE and --source PLAN");
    }
    std::ifstream in(source);
    if (!in) {
        return Fail("cannot read " + source);
    }
    // All twelve months go to the builder, including those the plan has no line for.
    std::array<builder::DailyReadingMonth, 12> months;
    std::string line;
    // Counts skipped lines as well, so the number in an error message matches the source.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const std::vector<std::string> fields = Fields(line);
        // Without exactly three fields both values stay empty, and the test of month below then
        // fails before fields[1] is looked at.
        const auto month = fields.size() == 3 ? Number(fields[0], 1, 12) : std::nullopt;
        const auto day = fields.size() == 3 ? Number(fields[1], 1, 31) : std::nullopt;
        if (!month || (!day && fields[1] != "subtitle")) {
            return Fail(source + ":" + std::to_string(number) +
                        ": expected MONTH, DAY or subtitle, and a text");
        }
        builder::DailyReadingMonth& plan = months[static_cast<std::size_t>(*month - 1)];
        const std::string text = platform::Utf8ToCp1252(fields[2]);
        if (day) {
            // Readings are appended in source order, and a repeated day adds another entry,
            // whereas a repeated subtitle replaces the one before.
            plan.entries.push_back({static_cast<std::uint16_t>(*day), text});
        } else {
            plan.subtitle = text;
        }
    }
    const builder::PdbBuilder pdb = builder::DailyReadingModule(months, name, copyright);
    if (!pdb.Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

// Constructed during static initialisation, so the verb is registered before main asks for the
// list.
const VerbRegistration kRegistration(
    {"daily", "daily --out FILE.pdb --source PLAN.tsv [--name NAME] [--copyright TEXT]", RunDaily});

}  // namespace
}  // namespace kel::modbuild
