// What the verbs of modbuild share: error reporting and the parsing of option values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/module_builder/command_line.h"

namespace kel::modbuild {

using builder::Args;
using builder::Verb;
using builder::VerbRegistration;

// "modbuild: message" on standard error; the exit status 1.
int Fail(std::string_view message);

// A type or creator code: exactly four characters.
std::optional<std::uint32_t> FourChars(std::string_view text);
// A number option: decimal, or hexadecimal after "0x"; nullopt when not a number up to max.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t max);
// A whole decimal number from min to max.
std::optional<int> Number(std::string_view text, int min, int max);
// A comma-separated list of numbers 0 to 255; nullopt when any is none.
std::optional<std::vector<std::uint8_t>> NumberList(std::string_view text);
// The bytes of a host file, or nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadHostFile(const std::string& path);
bool WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// What parse (text, error) makes of the source file at path; nullopt once the failure is told
// ("cannot read PATH", or "PATH: " and the parser's error), after which the verb ends with
// status 1.
template <typename Parse>
auto ReadSource(const std::string& path, Parse parse)
    -> decltype(parse(std::string_view(), std::declval<std::string&>())) {
    const auto bytes = ReadHostFile(path);
    if (!bytes) {
        Fail("cannot read " + path);
        return std::nullopt;
    }
    std::string error;
    auto parsed =
        parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!parsed) {
        Fail(path + ": " + error);
    }
    return parsed;
}

}  // namespace kel::modbuild
