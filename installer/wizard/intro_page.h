// The main wizard's greeting: what the installer does, a link to the maker's web site and the
// word for handhelds it cannot reach. With exactly one device, its Next runs that device's install
// wizard.
#pragma once

#include <QFont>

#include "installer/wizard/installer_sheet.h"

class QLabel;

namespace kel::installer {

class CWizardSheet;

class CIntroPage : public InstallerPage {
public:
    CIntroPage(InstallerContext& context, CWizardSheet& sheet);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool validatePage() override;

    QLabel* Link() const { return link_; }

private:
    CWizardSheet& sheet_;
    QLabel* link_;
    QLabel* headings_[2];
    QFont headingFont_;
};

}  // namespace kel::installer
