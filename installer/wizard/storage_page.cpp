/*
 * Lets the user pick one of the device's storage locations. Each change of row copies the location
 * into chosen_, and validatePage hands it to the device when the user goes on.
 */
#include "installer/wizard/storage_page.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "installer/devices/device_ce.h"
#include "installer/wizard/pictures.h"

namespace kel::installer {

CceBibleStoragePage::CceBibleStoragePage(InstallerContext& context, CDeviceCe& device)
    : InstallerPage(context, kBannerPicture), device_(device) {
    // Cancel on this page needs no confirmation.
    SetConfirmsCancel(false);
    auto* text = new QLabel(
        QStringLiteral("Bibles take up a lot of space.  Thus, it would be a good idea to put the "
                       "Bibles you have purchased on a storage card.  Install has detected the "
                       "following locations, please choose one of the following:"),
        this);
    text->setWordWrap(true);
    Content()->addWidget(text);
    list_ = new QListWidget(this);
    Content()->addWidget(list_, 1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { TakeCaretItem(); });
    // The click has already made the row current, so pressing Next takes the location that was
    // double-clicked.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Sheet()->PressNext(); });
}

void CceBibleStoragePage::OnInitDialog() {
    locationChosen_ = false;
    int number = 1;
    for (const std::string& location : device_.StorageLocations()) {
        auto* item = new QListWidgetItem(QtText(location), list_);
        // Items carry their location's number counted from 1, so that 0 can mean no item; the
        // third row holds 3 and leads to locations[2].
        item->setData(Qt::UserRole, number++);
    }
    // This must follow the numbering, since the row change runs TakeCaretItem, which reads the
    // number. With an empty list no row is selected and chosen_ stays as it was.
    list_->setCurrentRow(0);
    SetDevicePicture(device_.Type() == kDeviceSmartphone ? kSmartphonePicture : kPocketPcPicture);
}

void CceBibleStoragePage::OnSetActive() {
    Sheet()->SetWizardButtons(WizardButtons::NextWithoutBack());
}

void CceBibleStoragePage::TakeCaretItem() {
    const QListWidgetItem* item = list_->currentItem();
    const auto& locations = device_.StorageLocations();
    const int number = item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
    if (number >= 1 && static_cast<std::size_t>(number) <= locations.size()) {
        chosen_ = locations[static_cast<std::size_t>(number) - 1];
    }
}

bool CceBibleStoragePage::validatePage() {
    TakeCaretItem();
    locationChosen_ = true;
    // Without a chosen location the device is left unchanged and the wizard still goes on.
    // Otherwise the location is set first, so that FilterEntries runs with the new one in place.
    if (!chosen_.empty()) {
        device_.SetStorageLocation(chosen_);
        device_.FilterEntries();
    }
    return true;
}

}  // namespace kel::installer
