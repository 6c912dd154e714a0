// The command line of the tools: a verb followed by its arguments, dispatched through a table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::builder {

using Args = std::span<const std::string>;

struct Verb {
    std::string_view name;
    std::string_view usage;
    int (*run)(Args args);
};

// Each verb file of a program registers its verbs with a static VerbRegistration; a program
// links only its own verb files, so the registry holds that program's verbs.
struct VerbRegistration {
    explicit VerbRegistration(Verb verb);
};
// The registered verbs, in name order.
std::vector<Verb> RegisteredVerbs();

// A command-line number: digits only, in the base (10 or 16), at most max; nullopt for anything
// else.
std::optional<std::uint32_t> WholeNumber(std::string_view text, std::uint32_t max, int base = 10);

// Writes "PROGRAM: message" to standard error; returns the exit status 1.
int Fail(std::string_view program, std::string_view message);

// Runs the verb that args[0] names with the rest of args; the usage lines (and status 1) when
// there is none or it is unknown.
int RunVerb(std::string_view program, std::string_view synopsis, std::span<const Verb> verbs,
            const std::vector<std::string>& args);

}  // namespace kel::builder
