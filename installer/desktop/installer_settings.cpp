/*
 * Reads the installer's options from the command line and fills the gaps with built-in values.
 * ReadCommandLine calls GetOpt::Next until it returns -1 and takes each option's text from
 * Argument, which the following Next clears.
 */
#include "installer/desktop/installer_settings.h"

#include "installer/build_settings.h"

namespace kel::installer {

int GetOpt::Next() {
    argument_.clear();
    // position_ is 0 between arguments; otherwise it is the next letter inside a group such as
    // "-fx".
    if (position_ == 0) {
        if (index_ >= args_.size()) {
            return -1;
        }
        const std::string& arg = args_[index_];
        if (arg.size() < 2 || arg[0] != '-') {
            return -1;
        }
        if (arg == "--") {
            ++index_;
            return -1;
        }
        position_ = 1;
    }
    const std::string& arg = args_[index_];
    const char letter = arg[position_++];
    const bool atEnd = position_ >= arg.size();
    const std::size_t found = options_.find(letter);
    // ':' stands in the option string only as a mark, so "-:" must not count as known.
    const bool known = letter != ':' && found != std::string::npos;
    const bool takesArgument = known && found + 1 < options_.size() && options_[found + 1] == ':';
    if (!takesArgument) {
        if (atEnd) {
            ++index_;
            position_ = 0;
        }
        return known ? letter : '?';
    }
    // The rest of this argument, else the next argument.
    ++index_;
    if (!atEnd) {
        argument_ = arg.substr(position_);
    } else if (index_ < args_.size()) {
        // The next argument is taken whatever it looks like: "-x -l" makes "-l" the catalogue
        // path.
        argument_ = args_[index_++];
    } else {
        position_ = 0;
        return '?';
    }
    position_ = 0;
    return letter;
}

InstallerSettings ReadCommandLine(const std::vector<std::string>& args) {
    InstallerSettings settings;
    // -t is listed with an argument so that its value is skipped along with it and does not end
    // the reading.
    GetOpt options(args, "t:e:x:u:l:f");
    for (int letter = options.Next(); letter != -1; letter = options.Next()) {
        switch (letter) {
            case 'x':
                settings.cataloguePath = options.Argument();
                break;
            case 'e':
                settings.supportAddress = options.Argument();
                break;
            case 'u':
                settings.webAddress = options.Argument();
                break;
            case 'l':
                settings.logPath = options.Argument();
                break;
            default:  // -t, -f and '?' have no effect
                break;
        }
    }
    // An option given with empty text counts as not given. No letter sets copyAddress.
    const auto fill = [](std::string& value, const char* fallback) {
        if (value.empty()) {
            value = fallback;
        }
    };
    fill(settings.cataloguePath, kDefaultCatalogue);
    fill(settings.supportAddress, build::kSupportAddress);
    fill(settings.copyAddress, build::kCopyAddress);
    fill(settings.webAddress, build::kWebAddress);
    fill(settings.logPath, kDefaultLogFile);
    return settings;
}

}  // namespace kel::installer
