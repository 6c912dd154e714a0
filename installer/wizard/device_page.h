// The choice of devices, when the desktop has the software of more than one kind: a tree of the
// devices with check boxes. Its Next runs the install wizard of every checked device in turn.
#pragma once

#include "installer/wizard/installer_sheet.h"

class QTreeWidget;

namespace kel::installer {

class CWizardSheet;

class CDevicePage : public InstallerPage {
public:
    CDevicePage(InstallerContext& context, CWizardSheet& sheet);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool validatePage() override;

    QTreeWidget* Tree() const { return tree_; }

private:
    CWizardSheet& sheet_;
    QTreeWidget* tree_;
};

}  // namespace kel::installer
