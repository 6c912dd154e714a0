// What the verbs of modtool share: the device path of a FILE argument, error reporting, plain
// escaping of stored text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/modtool/tool_services.h"
#include "tools/module_builder/command_line.h"

namespace kel::modtool {

using builder::Args;
using builder::WholeNumber;
// modtool's verbs are handed the program's services.
using Verb = builder::BasicVerb<ToolServices>;
using VerbRegistration = builder::BasicVerbRegistration<ToolServices>;

// Set by --root: FILE arguments are device paths inside that root.
void UseDevicePaths();
// The device path under which a FILE argument is opened: a host file's own (the device root
// becomes its folder), or with --root the argument itself.
std::string DevicePathOf(const std::string& file);

// "modtool: message" on standard error; the exit status 1.
int Fail(std::string_view message);

// Control characters and '\' as \xNN; with asciiOnly also the bytes from 0x80 on.
std::string Escaped(std::string_view text, bool asciiOnly);
// Device text (Windows-1252) as escaped UTF-8 for the terminal.
std::string Printable(std::string_view deviceText);
// Device text as UTF-8 with only its control characters as \xNN: the text of an entry, for a
// person to read (a '\' stays a '\').
std::string ReadableText(std::string_view deviceText);

}  // namespace kel::modtool
