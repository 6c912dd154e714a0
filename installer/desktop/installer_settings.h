// The settings every part of the installer reads back from its application object: the files
// it reads and writes, the addresses it names and the wizard's title. The command line sets
// them, the build's defaults fill what it left empty, and the catalogue's header may replace the
// title and two of the addresses.
#pragma once

#include <string>
#include <vector>

namespace kel::installer {

inline constexpr char kDefaultCatalogue[] = "tamarwickBible.xml";
inline constexpr char kDefaultLogFile[] = "Tamarwick_log.txt";

struct InstallerSettings {
    std::string cataloguePath;   // -x; relative to the current folder unless absolute
    std::string supportAddress;  // -e; the catalogue's "email" meta replaces it
    std::string copyAddress;     // a setting of the build only
    std::string webAddress;      // -u; the catalogue's "url" meta replaces it
    std::string title;           // empty until the catalogue's header sets it
    std::string logPath;         // -l
    // Set by the catalogue's header: nothing is queued for a Palm handheld, and the pages say so.
    bool simulationMode = false;
};

// The options "t:e:x:u:l:f" of a command line (args[0] is the program): -x, -e, -u and -l set
// their settings, -t takes an argument and -f none, both without effect; an option the scanner
// answers "?" is ignored and a later option replaces an earlier one. Then every setting still
// empty but the title gets its default.
InstallerSettings ReadCommandLine(const std::vector<std::string>& args);

// The option scanner: one letter after another from arguments that begin with '-', up to the
// first that does not (or a lone "-"), or up to "--", which is consumed.
class GetOpt {
public:
    GetOpt(const std::vector<std::string>& args, std::string options)
        : args_(args), options_(std::move(options)) {}

    // The next option letter, '?' for a letter not in the options (or ':') and for an option
    // whose argument is missing, or -1 when the options have ended.
    int Next();
    // The argument of the option Next returned last.
    const std::string& Argument() const { return argument_; }
    // The index of the next argument to scan (starting at 1).
    std::size_t Index() const { return index_; }

private:
    const std::vector<std::string>& args_;
    std::string options_;
    std::string argument_;
    std::size_t index_ = 1;
    std::size_t position_ = 0;  // inside args_[index_]; 0 before its first letter
};

}  // namespace kel::installer
