/*
 * Drives the wizard frame and its pages: when Qt reports a new current page, the sheet initialises
 * it once, lets it ask for buttons in OnSetActive and then lays the buttons out. The request is
 * kept in buttons_ and put over QWizard's own choice again when the page changes or the sheet is
 * shown. Cancel goes to the page's QueryCancel first, which may refuse. Pages find their sheet
 * through wizard(), so they must be added to one before they are initialised.
 */
#include "installer/wizard/installer_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "installer/desktop/installer_strings.h"
#include "installer/wizard/about_dialog.h"
#include "installer/wizard/cancel_dialog.h"
#include "installer/wizard/pictures.h"
#include "platform/code_page.h"

namespace kel::installer {

QString QtText(std::string_view text) {
    return QString::fromStdU16String(platform::CharToWide(text, text.size()));
}

InstallerSheet::InstallerSheet(InstallerContext& context, QWidget* parent)
    : QWizard(parent), context_(context) {
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, false);
    // The about item: the platform offers no system menu to append it to, so it is a button.
    const std::string about = InstallerString(kIdsAbout);
    if (!about.empty()) {
        setOption(QWizard::HaveCustomButton1, true);
        setButtonText(QWizard::CustomButton1, QtText(about));
        connect(this, &QWizard::customButtonClicked, this, [this](int which) {
            if (which == QWizard::CustomButton1) {
                CAboutDialog(context_, this).exec();
            }
        });
    }
    setWindowIcon(Picture(kIconPicture));
    // This signal comes for the start page too, so the first page is initialised by the same path
    // as later ones.
    connect(this, &QWizard::currentIdChanged, this, &InstallerSheet::PageBecameActive);
}

void InstallerSheet::SetButtonTexts() {
    setButtonText(QWizard::NextButton, QtText(InstallerString(kIdsNext)));
    setButtonText(QWizard::CancelButton, QtText(InstallerString(kIdsCancel)));
    setButtonText(QWizard::BackButton, QtText(InstallerString(kIdsBack)));
}

void InstallerSheet::PageBecameActive(int id) {
    auto* installerPage = dynamic_cast<InstallerPage*>(page(id));
    if (installerPage == nullptr) {
        return;
    }
    // Coming back to a page skips Initialise but runs OnSetActive again. A page that asks for no
    // buttons there keeps those of the page before.
    if (!installerPage->Initialised()) {
        installerPage->Initialise();
    }
    installerPage->OnSetActive();
    ApplyButtons();
}

void InstallerSheet::SetWizardButtons(const WizardButtons& buttons) {
    buttons_ = buttons;
    ApplyButtons();
}

// The sheet's own button logic runs on every change of page or layout; what the page asked for
// is put over it afterwards.
void InstallerSheet::ApplyButtons() {
    // Next and Finish share one place. A page that sets next and backHidden, for example, gets the
    // about button if there is one, the stretch, Next and Cancel.
    QList<QWizard::WizardButton> layout;
    if (testOption(QWizard::HaveCustomButton1)) {
        layout << QWizard::CustomButton1;
    }
    layout << QWizard::Stretch;
    if (!buttons_.backHidden) {
        layout << QWizard::BackButton;
    }
    layout << (buttons_.finish ? QWizard::FinishButton : QWizard::NextButton);
    if (!buttons_.cancelHidden) {
        layout << QWizard::CancelButton;
    }
    setButtonLayout(layout);
    if (!buttons_.finishText.isEmpty()) {
        setButtonText(QWizard::FinishButton, buttons_.finishText);
    }
    const auto set = [this](QWizard::WizardButton which, bool visible, bool enabled) {
        button(which)->setVisible(visible);
        button(which)->setEnabled(enabled);
    };
    set(QWizard::BackButton, !buttons_.backHidden, buttons_.back);
    set(QWizard::NextButton, !buttons_.finish, buttons_.next);
    set(QWizard::FinishButton, buttons_.finish, buttons_.finish);
    set(QWizard::CancelButton, !buttons_.cancelHidden, true);
}

void InstallerSheet::showEvent(QShowEvent* event) {
    QWizard::showEvent(event);
    ApplyButtons();
}

void InstallerSheet::PressNext() {
    // Finish is pressed when it stands in Next's place; a disabled button is left alone, so a page
    // that blocks Next cannot be passed this way.
    QAbstractButton* next = button(buttons_.finish ? QWizard::FinishButton : QWizard::NextButton);
    if (next->isEnabled()) {
        next->click();
    }
}

void InstallerSheet::reject() {
    // The Cancel button, Escape and closing the window all arrive here, so the page's question
    // cannot be bypassed by any of them.
    auto* installerPage = dynamic_cast<InstallerPage*>(currentPage());
    if (installerPage != nullptr && !installerPage->QueryCancel()) {
        return;
    }
    QWizard::reject();
}

InstallerPage::InstallerPage(InstallerContext& context, int banner) : context_(context) {
    auto* outer = new QVBoxLayout(this);
    auto* bannerLabel = new QLabel(this);
    bannerLabel->setPixmap(Picture(banner).pixmap(QSize(470, 50)));
    outer->addWidget(bannerLabel);
    auto* row = new QHBoxLayout;
    devicePicture_ = new QLabel(this);
    devicePicture_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    devicePicture_->setMinimumWidth(110);
    row->addWidget(devicePicture_);
    content_ = new QVBoxLayout;
    row->addLayout(content_, 1);
    outer->addLayout(row, 1);
}

void InstallerPage::Initialise() {
    initialised_ = true;
    Sheet()->setWindowTitle(QtText(context_.settings.title));
    OnInitDialog();
}

InstallerSheet* InstallerPage::Sheet() const { return dynamic_cast<InstallerSheet*>(wizard()); }

void InstallerPage::SetDevicePicture(int id) {
    devicePicture_->setPixmap(Picture(id).pixmap(QSize(110, 160)));
}

// A page without confirmation lets the sheet close at once and shows no error report; otherwise
// the report comes after the user has confirmed and before the sheet closes.
bool InstallerPage::QueryCancel() {
    if (!confirmsCancel_) {
        return true;
    }
    if (!CCancelDialog::Confirm(context_)) {
        return false;
    }
    context_.showErrorReport();
    return true;
}

}  // namespace kel::installer
