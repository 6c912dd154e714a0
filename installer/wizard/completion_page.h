// The main wizard's last page: what is left to do (a HotSync, nothing), or that errors occurred
// and the error report can be sent. It disconnects every connected device.
#pragma once

#include <string>

#include "installer/wizard/installer_sheet.h"

class QLabel;

namespace kel::installer {

class CWizardSheet;

class CCompletionPage : public InstallerPage {
public:
    CCompletionPage(InstallerContext& context, CWizardSheet& sheet);

    void OnInitDialog() override;
    void OnSetActive() override;

    // The text for the devices of the list and the log's errors (logged when computed).
    std::string CompletionText();
    QLabel* Text() const { return text_; }
    QLabel* Link() const { return link_; }

private:
    void LinkClicked();

    CWizardSheet& sheet_;
    QLabel* text_;
    QLabel* link_;
    bool palm_ = false;
    bool pocketPc_ = false;
    bool smartphone_ = false;
    std::string completionText_;
};

}  // namespace kel::installer
