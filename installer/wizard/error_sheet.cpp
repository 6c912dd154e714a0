/*
 * Runs a three-page wizard that shows the logged errors, collects details of the handheld and
 * sends both as a report. The sheet holds what the pages share: the form, the mail sender and the
 * result. The contact page fills the form when it is left with Next, and the completion page reads
 * it on Finish, so the form is current by the time the report is sent.
 */
#include "installer/wizard/error_sheet.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "installer/wizard/pictures.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

QLabel* Text(QWidget* page, QVBoxLayout* layout, const QString& text) {
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    // Plain text keeps the line breaks in the messages and shows characters such as < in an
    // inserted value literally, where rich text detection could take them for markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

// The form's strings are Windows-1252 bytes, not UTF-8, so code that reads the form must not hand
// them to Qt as UTF-8.
std::string FieldText(const QLineEdit* field) {
    return platform::Utf8ToCp1252(field->text().toStdString());
}

}  // namespace

CErrorReportPage::CErrorReportPage(InstallerContext& context)
    : InstallerPage(context, kErrorBannerPicture) {
    SetConfirmsCancel(false);
    Text(this, Content(),
         QStringLiteral("The Tamarwick Installer has encountered the following Fatal Error:"));
    summary_ = new QPlainTextEdit(this);
    summary_->setReadOnly(true);
    summary_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Content()->addWidget(summary_, 1);
    Text(this, Content(),
         QStringLiteral("Please press the Next button to send the report back to the Tamarwick "
                        "Support Department."));
    SetDevicePicture(kPalmPicture);
}

void CErrorReportPage::OnInitDialog() {
    // Read here and not in the constructor, so errors logged between the two still appear.
    summary_->setPlainText(QtText(Context().log.ErrorSummary()));
}

void CErrorReportPage::OnSetActive() {
    Sheet()->SetWizardButtons(WizardButtons::NextWithoutBack());
}

CErrorContactPage::CErrorContactPage(InstallerContext& context, CErrorSheet& sheet)
    : InstallerPage(context, kBannerPicture), sheet_(sheet) {
    SetConfirmsCancel(false);
    Text(this, Content(),
         QStringLiteral("Please enter your PDA Device information below. Although it is not "
                        "manditory, it may help us to fix your problem a timely manner."));
    auto* group = new QGroupBox(QStringLiteral("Device Information"), this);
    auto* form = new QFormLayout(group);
    name_ = new QLineEdit(group);
    model_ = new QLineEdit(group);
    maker_ = new QLineEdit(group);
    form->addRow(QStringLiteral("Name of Device:"), name_);
    form->addRow(QStringLiteral("Model Number:"), model_);
    form->addRow(QStringLiteral("Manufacturer:"), maker_);
    Content()->addWidget(group);
    Content()->addStretch(1);
    SetDevicePicture(kPalmPicture);
}

// Empty fields are accepted, as the details are optional. Each pass overwrites all three values,
// so a user who goes back and corrects a field replaces the earlier entry.
bool CErrorContactPage::validatePage() {
    sheet_.Form().modelNumber = FieldText(model_);
    sheet_.Form().deviceName = FieldText(name_);
    sheet_.Form().manufacturer = FieldText(maker_);
    return true;
}

CErrorCompletionPage::CErrorCompletionPage(InstallerContext& context, CErrorSheet& sheet)
    : InstallerPage(context, kBannerPicture), sheet_(sheet) {
    SetConfirmsCancel(false);
    Text(this, Content(),
         QtText("Thank you for your cooperation! \n\n The Error Report will now be forwarded  to "
                "the Tamarwick Bible Software Support \n Department. \n\n You Can contact us at " +
                context.settings.supportAddress + " if you have any further questions."));
    auto* group = new QGroupBox(QStringLiteral("Send Report"), this);
    auto* layout = new QVBoxLayout(group);
    Text(group, layout, QStringLiteral("Please press the Finish button to send the report."));
    Content()->addWidget(group);
    Content()->addStretch(1);
    SetDevicePicture(kPalmPicture);
}

// Back stays available so that the details can still be changed before Finish sends them.
void CErrorCompletionPage::OnSetActive() {
    WizardButtons buttons;
    buttons.back = true;
    buttons.finish = true;
    Sheet()->SetWizardButtons(buttons);
}

bool CErrorCompletionPage::validatePage() {
    InstallerContext& context = Context();
    // The summary is taken from the log again, not from the first page's text box, so the report
    // also holds errors logged after that page was filled. The result is stored in the sheet,
    // where Result() stays empty until this has run.
    sheet_.SetResult(SendErrorReport(sheet_.Sender(), context.settings,
                                     ProgramLogFiles(context.settings, context.folder).log,
                                     context.log.ErrorSummary(), sheet_.Form(),
                                     [&context](std::string_view text) { context.Show(text); }));
    return true;  // the wizard ends whatever the result
}

// The pages store the sheet reference and use it only later, in validatePage, which is why they
// can be made while the sheet is still being constructed.
CErrorSheet::CErrorSheet(InstallerContext& context, MailSender& sender, QWidget* parent)
    : InstallerSheet(context, parent), sender_(sender) {
    report_ = new CErrorReportPage(context);
    contact_ = new CErrorContactPage(context, *this);
    completion_ = new CErrorCompletionPage(context, *this);
    // addPage gives the wizard ownership of the page, and the order of these calls is the order in
    // which the pages are shown.
    addPage(report_);
    addPage(contact_);
    addPage(completion_);
}

}  // namespace kel::installer
