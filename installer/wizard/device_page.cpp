/*
 * Lists the available devices with their boxes checked and, on Next, runs the install wizard of
 * each checked one in tree order. An item carries its device as a pointer in its user data, and
 * validatePage looks that pointer up in the sheet's device list before using it. The wizard moves
 * on only if at least one device ran and none of the runs returned false.
 */
#include "installer/wizard/device_page.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "installer/desktop/installer_strings.h"
#include "installer/wizard/pictures.h"
#include "installer/wizard/wizard_sheet.h"

namespace kel::installer {

inline constexpr char kSimulationMessage[] =
    "--> We are in simulation mode NO files will actually be installed <--";

CDevicePage::CDevicePage(InstallerContext& context, CWizardSheet& sheet)
    : InstallerPage(context, kBannerPicture), sheet_(sheet) {
    auto* text = new QLabel(QStringLiteral("The following handheld devices were found. Select the "
                                           "device on which you would like to install the "
                                           "software."),
                            this);
    text->setWordWrap(true);
    Content()->addWidget(text);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    // Only the check boxes act: the selection cannot be changed.
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->setFocusPolicy(Qt::NoFocus);
    tree_->setIconSize(QSize(16, 16));
    Content()->addWidget(tree_, 1);
}

void CDevicePage::OnInitDialog() {
    QPalette palette = tree_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    tree_->setPalette(palette);
    for (CDevice* device : sheet_.DeviceList()) {
        if (!device->IsAvailable()) {
            continue;
        }
        auto* item = new QTreeWidgetItem(tree_);
        // A longer display name is cut to its first 500 bytes; a shorter or empty one is taken
        // whole.
        item->setText(0, QtText(std::string_view(device->DisplayName()).substr(0, 500)));
        // Stored as void*, so validatePage must read it back as void* and cast to CDevice*, the
        // same type it was stored from.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(device)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
    }
}

void CDevicePage::OnSetActive() {
    SetDevicePicture(kPalmPicture);
    WizardButtons buttons;
    buttons.next = true;
    buttons.backHidden = true;
    Sheet()->SetWizardButtons(buttons);
}

// With two devices checked, a false result from the first wizard ends the loop, and the second
// never starts. With none checked, ran stays false and the page remains after asking for a choice.
bool CDevicePage::validatePage() {
    bool ran = false;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree_->topLevelItem(i);
        auto* device = static_cast<CDevice*>(item->data(0, Qt::UserRole).value<void*>());
        const auto& devices = sheet_.DeviceList();
        if (item->checkState(0) != Qt::Checked ||
            std::find(devices.begin(), devices.end(), device) == devices.end()) {
            continue;
        }
        // Set before the wizard runs, because CInstallFilesPage builds its product tree for this
        // type.
        Context().currentDeviceType = device->Type();
        ran = true;
        if (!sheet_.RunInstallWizard(*device)) {
            sheet_.show();
            sheet_.EndAfterCancel();
            return false;
        }
    }
    sheet_.show();
    if (Context().settings.simulationMode) {
        Context().Show(kSimulationMessage);
    }
    if (!ran) {
        Context().Show(InstallerString(kIdsChooseDevice));
        return false;
    }
    return true;
}

}  // namespace kel::installer
