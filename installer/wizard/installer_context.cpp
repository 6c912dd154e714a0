/*
 * Shows a message box through the shared box host, after converting both the text and the setup's
 * title to wide strings.
 */
#include "installer/wizard/installer_context.h"

#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {

platform::MessageBoxAnswer InstallerContext::Show(std::string_view text,
                                                  platform::MessageBoxButtons buttons) const {
    return boxes.Show(platform::CharToWide(text), platform::CharToWide(kSetupTitle), buttons);
}

}  // namespace kel::installer
