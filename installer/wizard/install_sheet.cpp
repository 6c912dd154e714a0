/*
 * Puts a device's pages into a wizard and takes them out again at the end, so that they outlive
 * the sheet.
 */
#include "installer/wizard/install_sheet.h"

#include <QWizardPage>

namespace kel::installer {

CInstallSheet::CInstallSheet(InstallerContext& context, CDevice* device, QWidget* parent)
    : InstallerSheet(context, parent), device_(device) {
    if (device_ != nullptr) {
        for (QWizardPage* page : device_->PageList()) {
            addPage(page);
        }
    }
}

CInstallSheet::~CInstallSheet() {
    for (const int id : pageIds()) {
        QWizardPage* devicePage = page(id);
        removePage(id);
        // removePage does not delete the page, but it would still be a child of the wizard and die
        // with it.
        devicePage->setParent(nullptr);
    }
}

void CInstallSheet::showEvent(QShowEvent* event) {
    InstallerSheet::showEvent(event);
    if (device_ == nullptr) {
        Context().Show("In OnInitDialog in InstallSheet");
    }
}

}  // namespace kel::installer
