/*
 * Builds the about box as a single column of widgets and opens web or mail addresses on the
 * desktop. The dialog's link goes through OpenAddress, as does the completion page's, so the limit
 * on schemes holds for both.
 */
#include "installer/wizard/about_dialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "installer/desktop/installer_strings.h"
#include "installer/desktop/version_info_reader.h"
#include "installer/wizard/installer_sheet.h"
#include "installer/wizard/pictures.h"

namespace kel::installer {

void OpenAddress(std::string_view address) {
    const QUrl url(QtText(address));
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        QDesktopServices::openUrl(url);
    }
}

CAboutDialog::CAboutDialog(InstallerContext& context, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QtText(kSetupTitle));
    // This sets the title of the window behind the box, not of the box itself.
    if (parent != nullptr) {
        parent->setWindowTitle(QtText(context.settings.title));
    }
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QLabel(this);
    banner->setPixmap(Picture(kBannerPicture).pixmap(QSize(470, 50)));
    layout->addWidget(banner);
    layout->addWidget(new QLabel(QStringLiteral("Tamarwick Bible Software Setup Version"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Copyright the Kelvorander developers. The reader and its sample "
                                  "library are free to share."),
                   this));
    version_ = new QLineEdit(this);
    version_->setReadOnly(true);
    const std::string productVersion = ModuleVersionInfo().ProductVersion();
    version_->setText(QtText(productVersion.empty() ? "<no version info found>" : productVersion));
    layout->addWidget(version_);
    const std::string web = context.settings.webAddress;
    // The "#" target only makes the label clickable; the real address is opened by the handler.
    // Escaping keeps an '&' or '<' in the address from being read as markup.
    auto* link =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>")
                       .arg(QtText(std::string("Visit our website at ") + web).toHtmlEscaped()),
                   this);
    // The address is captured by value because the handler runs long after this constructor's
    // local is gone.
    connect(link, &QLabel::linkActivated, this, [web] { OpenAddress(web); });
    layout->addWidget(link);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace kel::installer
