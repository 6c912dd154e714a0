// The error report: a wizard of its own with the errors found, a form for the handheld's name,
// model and manufacturer, and a last page whose Finish hands the report to the desktop's mail
// program.
#pragma once

#include "installer/report/error_report.h"
#include "installer/wizard/installer_sheet.h"

class QLineEdit;
class QPlainTextEdit;

namespace kel::installer {

class CErrorSheet;

class CErrorReportPage : public InstallerPage {
public:
    explicit CErrorReportPage(InstallerContext& context);
    void OnInitDialog() override;
    void OnSetActive() override;
    QPlainTextEdit* Summary() const { return summary_; }

private:
    QPlainTextEdit* summary_;
};

class CErrorContactPage : public InstallerPage {
public:
    CErrorContactPage(InstallerContext& context, CErrorSheet& sheet);
    bool validatePage() override;
    QLineEdit* DeviceName() const { return name_; }
    QLineEdit* ModelNumber() const { return model_; }
    QLineEdit* Manufacturer() const { return maker_; }

private:
    CErrorSheet& sheet_;
    QLineEdit* name_;
    QLineEdit* model_;
    QLineEdit* maker_;
};

class CErrorCompletionPage : public InstallerPage {
public:
    CErrorCompletionPage(InstallerContext& context, CErrorSheet& sheet);
    void OnSetActive() override;
    bool validatePage() override;

private:
    CErrorSheet& sheet_;
};

class CErrorSheet : public InstallerSheet {
    Q_OBJECT
public:
    CErrorSheet(InstallerContext& context, MailSender& sender, QWidget* parent = nullptr);

    CErrorReportPage* ReportPage() const { return report_; }
    CErrorContactPage* ContactPage() const { return contact_; }
    CErrorCompletionPage* CompletionPage() const { return completion_; }
    ErrorReportForm& Form() { return form_; }
    MailSender& Sender() const { return sender_; }
    // How the last Finish went, when it ran.
    std::optional<MailResult> Result() const { return result_; }
    void SetResult(MailResult result) { result_ = result; }

private:
    CErrorReportPage* report_;
    CErrorContactPage* contact_;
    CErrorCompletionPage* completion_;
    MailSender& sender_;
    ErrorReportForm form_;
    std::optional<MailResult> result_;
};

}  // namespace kel::installer
