/*
 * Keeps the fixed texts of the installer in one table and supplies the small text helpers that go
 * with them. InstallerStrings builds the table, InstallerString looks a number up in it and
 * narrows the wide text to the 8-bit text, and Substitute can then fill the "%s" places of the
 * result. The blank, trim and compare helpers know ASCII only and do not consult the locale, so
 * settings lines and names compare alike on every desktop.
 */
#include "installer/desktop/installer_strings.h"

#include <algorithm>

#include "installer/build_settings.h"
#include "platform/code_page.h"

namespace kel::installer {

// The table is a function-local static: it is built at the first call, and the reference stays
// valid until the program ends. One entry, kIdsFilesMissing, is joined at that moment from
// literals and the build's help address.
const platform::StringTable& InstallerStrings() {
    static const platform::StringTable table = {
        {kIdsAbout, u"&About Tamarwick"},
        {kIdsErrorsEncountered,
         u"The Tamarwick installation program encountered errors during the installation.\n\n"
         u"Press the \"Send Error Report\" button to send a report back to Tamarwick Support. \n"},
        {kIdsPalmAfterCe,
         u"For Palm: Press the HotSync button on your Palm device to complete the installation. "
         u"\n"},
        {kIdsPalmHotSync,
         u"Press the HotSync button on your Palm device to complete the installation. \n"},
        {kIdsPocketPcDone,
         u"Installation completed for Pocket PC Device. Press the Finish button to complete the "
         u"installation.\n"},
        {kIdsNotResponding,
         u"Device is not responding! \n\nPlease check that the hand held device is attached and "
         u"functioning properly and press the Retry button or close to exit the installation."},
        {kIdsChooseDevice, u"You need to choose a device before continuing."},
        {kIdsConnecting, u"Connecting to %s"},
        {kIdsClose, u"Close"},
        {kIdsPalmNextHotSync,
         u"The files will be installed on your Palm unit the next time you press the HotSync "
         u"button."},
        {kIdsPocketPcName, u"Pocket PC Based Device"},
        {kIdsPalmName, u"Palm OS Based Device"},
        {kIdsNoFileChosen, u"You must specify at least one file to install or press cancel!"},
        {kIdsPocketPcCopied, u"Completed Copying Files for the Pocket PC Based Device."},
        {kIdsPalmCopied, u"Completed Copying Files for the Palm OS Based Device."},
        {kIdsSendErrorReport, u"Send Error Report"},
        {kIdsNoDesktopSoftware,
         u"No Handheld PDA devices are installed on this PC, please install a Palm OS desktop or "
         u"PocketPC Active Sync."},
        {kIdsInstallingTo, u"Installing %s On %s To %s"},
        {kIdsNext, u"Next"},
        {kIdsCancel, u"Cancel"},
        {kIdsBack, u"Back"},
        {kIdsFilesMissing,
         std::u16string(
             u"Cannot find one or more of the files required for the install.\n\n If you are "
             u"trying to run this from the zip window, You must extract the contents of this .zip "
             u"file to a New Folder on the Desktop of the desktop computer.  When complete, "
             u"doubleclick on the Install_Tamarwick.exe file inside the folder. \n\nContact us "
             u"at ") +
             platform::CharToWide(build::kHelpAddress) + u" if you need more help."},
        {kIdsSmartphoneName, u"Windows-Mobile Based Smartphone"},
        {kIdsSmartphoneCopied,
         u"Completed Copying Files for the Windows-Mobile Based Smartphone Device."},
        {kIdsSmartphoneDone,
         u"Installation completed for Windows-Mobile Smartphone device. Press the Finish button to "
         u"complete the installation.\n"},
        {kIdsMailNotLoaded, u"Unable to load mail system support."},
        {kIdsMailInvalid, u"Mail system DLL is invalid."},
        {kIdsMailFailed, u"Send Mail failed to send message."},
    };
    return table;
}

// A number the table lacks gives an empty string, so a caller cannot tell it from an entry whose
// text is empty.
std::string InstallerString(std::uint32_t id) {
    const auto text = InstallerStrings().Find(id);
    return text ? platform::WideToChar(*text, text->size()) : std::string();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's characters and must not outlive them. Text of blanks
// alone is used up by the first loop, and the empty() test then stops the second.
std::string_view TrimText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // The sizes are compared first because this form of std::equal reads as many characters of b
    // as a has. Bytes outside A-Z must match exactly, so accented letters of different case stay
    // different.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The format is read once from left to right and inserted texts are not scanned again, so a "%s"
// inside one of them stays as it is. "a %s b %s c" with the one text "1" gives "a 1 b  c", with
// two blanks before the c.
std::string Substitute(std::string_view format, std::initializer_list<std::string_view> texts) {
    std::string out;
    auto next = texts.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The bound on i + 1 lets a '%' at the very end be copied as an ordinary character, as is
        // one before any letter but 's'.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next != texts.end()) {
                out += *next++;
            }
            // Steps over the 's' even when no text was left, so an unfilled place vanishes whole.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace kel::installer
