// What every sheet of the installer shares (the main wizard, each device's install wizard and
// the error report): its pages set its buttons when they become active, it carries the about
// item and the icon, its caption is the application's title, and Cancel asks the current page
// first.
#pragma once

#include <QString>
#include <QWizard>
#include <QWizardPage>
#include <string_view>

#include "installer/wizard/installer_context.h"

class QLabel;
class QVBoxLayout;

namespace kel::installer {

// Device text (Windows-1252) for the window system.
QString QtText(std::string_view text);

// The buttons a page asks for: which are enabled (Finish stands in Next's place), which hidden,
// and the Finish button's text when it is not the sheet's.
struct WizardButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
    bool backHidden = false;
    bool cancelHidden = false;
    QString finishText;
};

class InstallerPage;

class InstallerSheet : public QWizard {
    Q_OBJECT
public:
    explicit InstallerSheet(InstallerContext& context, QWidget* parent = nullptr);

    InstallerContext& Context() const { return context_; }
    void SetWizardButtons(const WizardButtons& buttons);
    const WizardButtons& Buttons() const { return buttons_; }
    // The texts of the Next, Cancel and Back buttons from the string table.
    void SetButtonTexts();
    // Presses the Next button as the user would.
    void PressNext();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void PageBecameActive(int id);
    void ApplyButtons();

    InstallerContext& context_;
    WizardButtons buttons_;
};

// A page of an installer sheet: the banner across its top, a device picture on its left and its
// own controls beside that. The sheet calls OnInitDialog when the page is first shown (after the
// sheet's caption has been set to the title) and OnSetActive every time it becomes active.
class InstallerPage : public QWizardPage {
public:
    InstallerPage(InstallerContext& context, int banner);

    virtual void OnInitDialog() {}
    virtual void OnSetActive() {}
    // Whether the sheet may cancel on this page: pages that confirm ask first.
    virtual bool QueryCancel();

    void Initialise();
    bool Initialised() const { return initialised_; }

protected:
    InstallerSheet* Sheet() const;
    InstallerContext& Context() const { return context_; }
    void SetDevicePicture(int id);
    QVBoxLayout* Content() const { return content_; }
    // A page of the main wizard and the device pages confirm a cancel (the completion page has
    // no Cancel).
    void SetConfirmsCancel(bool confirms) { confirmsCancel_ = confirms; }

private:
    InstallerContext& context_;
    QLabel* devicePicture_;
    QVBoxLayout* content_;
    bool confirmsCancel_ = true;
    bool initialised_ = false;
};

}  // namespace kel::installer
