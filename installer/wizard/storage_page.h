// The storage page of a Windows CE handheld's install wizard: where the Bibles go, the main
// memory's folder or a storage card's.
#pragma once

#include <string>

#include "installer/wizard/installer_sheet.h"

class QListWidget;

namespace kel::installer {

class CDeviceCe;

class CceBibleStoragePage : public InstallerPage {
public:
    CceBibleStoragePage(InstallerContext& context, CDeviceCe& device);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool validatePage() override;

    QListWidget* List() const { return list_; }
    const std::string& ChosenLocation() const { return chosen_; }
    bool LocationChosen() const { return locationChosen_; }

private:
    void TakeCaretItem();

    CDeviceCe& device_;
    QListWidget* list_;
    std::string chosen_;
    bool locationChosen_ = false;
};

}  // namespace kel::installer
