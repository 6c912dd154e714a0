// modtool: prints what the store reads from a module file, one plain line per value.
//
//   modtool [--root DIR] VERB ARGS...     (without arguments: the list of verbs)
//
// FILE is a file of the host (the device root becomes its folder), or with --root a device path
// inside that root. Numbers are decimal. Each verb lives in a file of its own (*_verb.cpp),
// described there, and registers itself. Arguments are UTF-8 text; one that is not is refused.
// Errors go to standard error with exit status 1.
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/device_root.h"
#include "tools/modtool/modtool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto root = kel::platform::TakeRootOption(args)) {
        kel::platform::SetDeviceRoot(*root);
        kel::modtool::UseDevicePaths();
    }
    // Arguments are UTF-8; any other bytes would be read as other text than was meant.
    for (const std::string& arg : args) {
        if (!kel::platform::IsValidUtf8(arg)) {
            return kel::modtool::Fail("an argument is not UTF-8 text: " +
                                      kel::modtool::Escaped(arg, true));
        }
    }
    kel::modtool::ToolServices services;
    const std::vector<kel::modtool::Verb> verbs =
        kel::builder::RegisteredVerbs<kel::modtool::ToolServices>();
    return kel::builder::RunVerb("modtool", "[--root DIR] VERB ARGS...", verbs, args, services);
}
