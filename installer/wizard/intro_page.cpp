/*
 * Greets the user and decides what Next does. With one device, validatePage runs that device's
 * install wizard before this wizard may move on; with none or several it simply lets the next page
 * come. The texts are built in the constructor, while picture and fonts wait for OnInitDialog.
 */
#include "installer/wizard/intro_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "installer/wizard/about_dialog.h"
#include "installer/wizard/pictures.h"
#include "installer/wizard/wizard_sheet.h"

namespace kel::installer {

CIntroPage::CIntroPage(InstallerContext& context, CWizardSheet& sheet)
    : InstallerPage(context, kBannerPicture), sheet_(sheet) {
    const auto text = [this](const char* words) {
        auto* label = new QLabel(QString::fromLatin1(words), this);
        label->setWordWrap(true);
        Content()->addWidget(label);
        return label;
    };
    // Both entries of headings_ must be filled here, because OnInitDialog sets the font on each
    // without a null check. Entry 1 is the upper heading.
    headings_[1] = text("Palm / PPC / Windows Mobile Smartphone Users:");
    text(
        "The following screens will guide you through the installation of Tamarwick Bible "
        "Software on your handheld Palm OS, Pocket PC or Windows-Mobile based Smartphone "
        "device. ");
    text(
        "Make sure your handheld device is connected to your PC, then press the Next button to "
        "start the installation process.");
    headings_[0] = text("BlackBerry / Symbian Users:");
    text(
        "If you have a Blackberry, Symbian cell phone or Casio BE-300 please see our website for "
        "details on how to install the software on your device. ");
    link_ = text("");
    // The target "#" is only there to make the text a link; the address opened is read from the
    // settings at the click.
    link_->setText(QStringLiteral("<a href=\"#\">Click here to visit our web site.</a>"));
    connect(link_, &QLabel::linkActivated, this,
            [this] { OpenAddress(Context().settings.webAddress); });
    Content()->addStretch(1);
}

void CIntroPage::OnInitDialog() {
    SetDevicePicture(kPalmPicture);
    headingFont_ = QFont(QStringLiteral("Arial"));
    headingFont_.setPixelSize(20);
    headingFont_.setWeight(QFont::Bold);
    for (QLabel* heading : headings_) {
        heading->setFont(headingFont_);
    }
}

void CIntroPage::OnSetActive() {
    WizardButtons buttons;
    buttons.next = true;
    buttons.backHidden = true;
    Sheet()->SetWizardButtons(buttons);
}

bool CIntroPage::validatePage() {
    if (sheet_.Devices().size() == 1) {
        CDevice& device = *sheet_.Devices().front();
        Context().currentDeviceType = device.Type();
        // RunInstallWizard returns false on a cancel. The main sheet is shown again either way,
        // and after a cancel the false result keeps the wizard from moving to its next page.
        const bool cancelled = !sheet_.RunInstallWizard(device);
        sheet_.show();
        if (cancelled) {
            sheet_.EndAfterCancel();
            return false;
        }
    }
    return true;
}

}  // namespace kel::installer
