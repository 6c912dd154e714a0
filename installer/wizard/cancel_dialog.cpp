/*
 * Asks through the context's message box; any answer other than Yes counts as not confirmed.
 */
#include "installer/wizard/cancel_dialog.h"

#include "installer/wizard/installer_context.h"

namespace kel::installer {

bool CCancelDialog::Confirm(const InstallerContext& context) {
    return context.Show(kText, platform::MessageBoxButtons::kYesNo) ==
           platform::MessageBoxAnswer::kYes;
}

}  // namespace kel::installer
