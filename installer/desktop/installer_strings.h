// The installer's string resources, by the numbers its pages, devices and reports use, and the
// fixed texts that every part of the installer shows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/string_table.h"

namespace kel::installer {

enum StringId : std::uint32_t {
    kIdsAbout = 101,
    kIdsErrorsEncountered = 61204,
    kIdsPalmAfterCe = 61205,
    kIdsPalmHotSync = 61206,
    kIdsPocketPcDone = 61207,
    kIdsNotResponding = 61208,
    kIdsChooseDevice = 61209,
    kIdsConnecting = 61210,
    kIdsClose = 61211,
    kIdsPalmNextHotSync = 61212,
    kIdsPocketPcName = 61213,
    kIdsPalmName = 61214,
    kIdsNoFileChosen = 61216,
    kIdsPocketPcCopied = 61217,
    kIdsPalmCopied = 61218,
    kIdsSendErrorReport = 61219,
    kIdsNoDesktopSoftware = 61220,
    kIdsInstallingTo = 61221,
    kIdsNext = 61222,
    kIdsCancel = 61223,
    kIdsBack = 61224,
    kIdsFilesMissing = 61225,
    kIdsSmartphoneName = 61226,
    kIdsSmartphoneCopied = 61227,
    kIdsSmartphoneDone = 61228,
    kIdsMailNotLoaded = 61840,
    kIdsMailInvalid = 61841,
    kIdsMailFailed = 61842,
};

// The caption of every message box and the default wizard title.
inline constexpr std::string_view kSetupTitle = "Tamarwick Bible Software Setup";

// The table of the installer's strings.
const platform::StringTable& InstallerStrings();

// A string of the table as the installer's 8-bit text (Windows-1252); empty when it is missing.
std::string InstallerString(std::uint32_t id);

// The blanks of tags, texts and settings lines: space, tab and line ends.
bool IsBlank(char c);
// The text without blanks at either end.
std::string_view TrimText(std::string_view text);
// Whether two texts are the same but for the case of ASCII letters.
bool SameNoCase(std::string_view a, std::string_view b);

// The format with each "%s" replaced by the next of the texts, in order; a "%s" beyond the texts
// becomes nothing.
std::string Substitute(std::string_view format, std::initializer_list<std::string_view> texts);

}  // namespace kel::installer
