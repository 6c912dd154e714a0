// modtool record FILE N: the decoded text of record N as the e-book reader reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/modtool/modtool.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

int RunRecord(Args args, ToolServices& services) {
    if (args.size() != 2) {
        return Fail("record takes FILE and N");
    }
    const std::string& number = args[1];
    const auto index = WholeNumber(number, 0xFFFF);
    if (!index) {
        return Fail("not a record number: " + number);
    }
    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    bool overflow = false;
    if (!doc.ReadEBookRecord(static_cast<std::uint16_t>(*index), buffer, length, true, overflow)) {
        return FailRead(doc, buffer, "record " + number);
    }
    // A compression the e-book reader does not read gives the reader's error text as the page:
    // for the tool that is a failure.
    if (doc.Compression() == ModuleCompression::kWordDictionary) {
        return FailRead(doc, buffer, "record " + number);
    }
    PrintRecordText(doc, buffer);
    return 0;
}

const VerbRegistration kRegistration({"record", "record FILE N", RunRecord});

}  // namespace
}  // namespace kel::modtool
