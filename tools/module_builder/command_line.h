// The command line of the tools: a verb followed by its arguments, dispatched through a table.
// A program whose verbs share what its start-up makes registers verbs that take it
// (BasicVerb<Context>); the others take their arguments alone (Verb).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::builder {

using Args = std::span<const std::string>;

template <typename... Context>
struct BasicVerb {
    std::string_view name;
    std::string_view usage;
    int (*run)(Args args, Context&... context);
};
using Verb = BasicVerb<>;

// The verbs registered for a context, in the order of registration.
template <typename... Context>
std::vector<BasicVerb<Context...>>& VerbRegistry() {
    static std::vector<BasicVerb<Context...>> verbs;
    return verbs;
}

// Each verb file of a program registers its verbs with a static registration; a program links
// only its own verb files, so the registry holds that program's verbs.
template <typename... Context>
struct BasicVerbRegistration {
    explicit BasicVerbRegistration(BasicVerb<Context...> verb) {
        VerbRegistry<Context...>().push_back(verb);
    }
};
using VerbRegistration = BasicVerbRegistration<>;

// The registered verbs, in name order.
template <typename... Context>
std::vector<BasicVerb<Context...>> RegisteredVerbs() {
    std::vector<BasicVerb<Context...>> verbs = VerbRegistry<Context...>();
    std::sort(verbs.begin(), verbs.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return verbs;
}

// A command-line number: digits only, in the base (10 or 16), at most max; nullopt for anything
// else.
std::optional<std::uint32_t> WholeNumber(std::string_view text, std::uint32_t max, int base = 10);

// Writes "PROGRAM: message" to standard error; returns the exit status 1.
int Fail(std::string_view program, std::string_view message);

// The usage lines of the program and its verbs on standard error; the exit status 1.
int ShowUsage(std::string_view program, std::string_view synopsis,
              std::span<const std::string_view> usages);

// Runs the verb that args[0] names with the rest of args (and the context); the usage lines
// (and status 1) when there is none or it is unknown.
template <typename... Context>
int RunVerb(std::string_view program, std::string_view synopsis,
            const std::vector<BasicVerb<Context...>>& verbs, const std::vector<std::string>& args,
            Context&... context) {
    if (!args.empty()) {
        for (const auto& verb : verbs) {
            if (args[0] == verb.name) {
                return verb.run(Args(args).subspan(1), context...);
            }
        }
        std::cerr << program << ": unknown verb " << args[0] << '\n';
    }
    std::vector<std::string_view> usages;
    for (const auto& verb : verbs) {
        usages.push_back(verb.usage);
    }
    return ShowUsage(program, synopsis, usages);
}

}  // namespace kel::builder
