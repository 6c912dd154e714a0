/*
 * Shows a device's targets as rows and turns the selected row back into a target and a card for
 * that device. Rows are added in the order of Targets() and validatePage uses the row number as an
 * index into it, so the list must stay unsorted and the targets unchanged while the page is in
 * use. The device is held by reference and must outlive the page.
 */
#include "installer/wizard/user_profile_page.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "installer/wizard/pictures.h"

namespace kel::installer {

CUserProfilePage::CUserProfilePage(InstallerContext& context, CDevice& device)
    : InstallerPage(context, kBannerPicture), device_(device) {
    auto* text = new QLabel(QStringLiteral("Select your Palm Desktop User profile."), this);
    text->setWordWrap(true);
    Content()->addWidget(text);
    list_ = new QListWidget(this);
    Content()->addWidget(list_, 1);
}

void CUserProfilePage::OnInitDialog() {
    SetDevicePicture(kPalmPicture);
    for (const auto& target : device_.Targets()) {
        auto* item = new QListWidgetItem(QtText(target->name), list_);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(target.get())));
    }
}

void CUserProfilePage::OnSetActive() {
    Sheet()->SetWizardButtons(WizardButtons::NextWithoutBack());
}

bool CUserProfilePage::validatePage() {
    const int row = list_->currentRow();
    // A list can have a current row that is not selected, so both are checked.
    if (row < 0 || list_->selectedItems().isEmpty()) {
        Context().log.ShowInstallMessage("You must pick a user before installing.");
        return false;
    }
    const auto& targets = device_.Targets();
    PalmUserTarget* chosen = targets[static_cast<std::size_t>(row)].get();
    device_.ChooseTarget(chosen);
    // The card for entries forced onto one: the chosen target when it is a card, else the next
    // (the same user's first card).
    const std::size_t next = static_cast<std::size_t>(row) + 1;
    // With targets user, card, user: row 0 takes the card in row 1, row 1 takes itself, and row 2
    // has no successor, so the card becomes null.
    device_.SetPalmCardTarget(chosen->card                                   ? chosen
                              : next < targets.size() && targets[next]->card ? targets[next].get()
                                                                             : nullptr);
    return true;
}

}  // namespace kel::installer
