#include "tools/module_builder/command_line.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace kel::builder {
namespace {

std::vector<Verb>& Registry() {
    static std::vector<Verb> verbs;
    return verbs;
}

}  // namespace

VerbRegistration::VerbRegistration(Verb verb) { Registry().push_back(verb); }

std::vector<Verb> RegisteredVerbs() {
    std::vector<Verb> verbs = Registry();
    std::sort(verbs.begin(), verbs.end(),
              [](const Verb& a, const Verb& b) { return a.name < b.name; });
    return verbs;
}

std::optional<std::uint32_t> WholeNumber(std::string_view text, std::uint32_t max, int base) {
    std::uint32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end || value > max) {
        return std::nullopt;
    }
    return value;
}

int Fail(std::string_view program, std::string_view message) {
    std::cerr << program << ": " << message << '\n';
    return 1;
}

int RunVerb(std::string_view program, std::string_view synopsis, std::span<const Verb> verbs,
            const std::vector<std::string>& args) {
    if (!args.empty()) {
        for (const Verb& verb : verbs) {
            if (args[0] == verb.name) {
                return verb.run(Args(args).subspan(1));
            }
        }
        std::cerr << program << ": unknown verb " << args[0] << '\n';
    }
    std::cerr << "usage: " << program << ' ' << synopsis << '\n';
    for (const Verb& verb : verbs) {
        std::cerr << "  " << program << ' ' << verb.usage << '\n';
    }
    return 1;
}

}  // namespace kel::builder
