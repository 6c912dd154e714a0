#include "tools/module_builder/command_line.h"

#include <iostream>

namespace kel::builder {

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
