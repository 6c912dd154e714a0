// The user page of a Palm desktop's install wizard: the HotSync users and their cards, one of
// which receives the files.
#pragma once

#include "installer/wizard/device.h"
#include "installer/wizard/installer_sheet.h"

class QListWidget;

namespace kel::installer {

class CUserProfilePage : public InstallerPage {
public:
    CUserProfilePage(InstallerContext& context, CDevice& device);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool validatePage() override;

    QListWidget* List() const { return list_; }

private:
    CDevice& device_;
    QListWidget* list_;
};

}  // namespace kel::installer
