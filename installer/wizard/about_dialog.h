// The about box: the banner, the setup's name and version, the maker's notice, the installer's
// version and a link to the maker's web site.
#pragma once

#include <QDialog>

#include "installer/wizard/installer_context.h"

class QLineEdit;

namespace kel::installer {

class CAboutDialog : public QDialog {
public:
    CAboutDialog(InstallerContext& context, QWidget* parent);

    // The version field (1002).
    QLineEdit* VersionField() const { return version_; }

private:
    QLineEdit* version_;
};

// Opens an address in the desktop's browser or mail program: http, https and mailto only.
void OpenAddress(std::string_view address);

}  // namespace kel::installer
