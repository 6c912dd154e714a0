/*
 * Closes the wizard: it picks a text, a picture and a link from the log's errors, the Palm queue
 * flag and the kinds of the connected devices, then disconnects those devices. CompletionText has
 * to run first in OnInitDialog, since it looks at live connections and sets the flags the picture
 * depends on. Errors turn both the text and the link towards the error report.
 */
#include "installer/wizard/completion_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "installer/desktop/installer_strings.h"
#include "installer/wizard/about_dialog.h"
#include "installer/wizard/pictures.h"
#include "installer/wizard/wizard_sheet.h"

namespace kel::installer {

CCompletionPage::CCompletionPage(InstallerContext& context, CWizardSheet& sheet)
    : InstallerPage(context, kBannerPicture), sheet_(sheet) {
    SetConfirmsCancel(false);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    Content()->addWidget(text_);
    link_ = new QLabel(this);
    connect(link_, &QLabel::linkActivated, this, [this] { LinkClicked(); });
    Content()->addWidget(link_);
    Content()->addStretch(1);
}

// Errors win over all else, then a queued Palm install, then Pocket PC before smartphone. With
// both of those connected and nothing queued, the Pocket PC text is used; with none of them the
// text is empty. Each call writes to the log again, so call it once per run.
std::string CCompletionPage::CompletionText() {
    for (const CDevice* device : sheet_.DeviceList()) {
        if (device->IsConnected()) {
            palm_ = palm_ || device->Type() == kDevicePalmOs;
            pocketPc_ = pocketPc_ || device->Type() == kDevicePocketPc;
            smartphone_ = smartphone_ || device->Type() == kDeviceSmartphone;
        }
    }
    std::string text;
    if (Context().log.HasErrors()) {
        text = InstallerString(kIdsErrorsEncountered);
    } else {
        if (Context().queuedForPalm) {
            text = InstallerString(Context().installedOnCe ? kIdsPalmAfterCe : kIdsPalmHotSync);
        } else if (pocketPc_) {
            text = InstallerString(kIdsPocketPcDone);
        } else if (smartphone_) {
            text = InstallerString(kIdsSmartphoneDone);
        }
    }
    Context().log.Message(InstallLog::kPlain, text + "\n");
    Context().log.Message(InstallLog::kPlain, "\n Install Complete !  \n");
    return text;
}

void CCompletionPage::OnInitDialog() {
    completionText_ = CompletionText();
    text_->setText(QtText(completionText_));
    // The Pocket PC picture also serves when no device is connected.
    SetDevicePicture(Context().queuedForPalm ? kPalmPicture
                     : smartphone_           ? kSmartphonePicture
                                             : kPocketPcPicture);
    const std::string link = Context().log.HasErrors()
                                 ? InstallerString(kIdsSendErrorReport)
                                 : std::string("Visit us at ") + Context().settings.webAddress;
    link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QtText(link).toHtmlEscaped()));
    for (CDevice* device : sheet_.DeviceList()) {
        if (device->IsConnected()) {
            device->Disconnect();
        }
    }
}

void CCompletionPage::OnSetActive() {
    WizardButtons buttons;
    buttons.finish = true;
    buttons.cancelHidden = true;
    buttons.finishText = QStringLiteral("Finish");
    Sheet()->SetWizardButtons(buttons);
}

void CCompletionPage::LinkClicked() {
    // The same test chose the link's words in OnInitDialog; change both together or the link will
    // do something other than it says.
    if (Context().log.HasErrors()) {
        Context().showErrorReport();
    } else {
        OpenAddress(Context().settings.webAddress);
    }
}

}  // namespace kel::installer
