/*
 * Supplies the wizard tests with a log and context over a temporary folder, a small catalogue, and
 * a timer that plays the user. The timer works from inside the modal install wizard's event loop,
 * where the test's own code is blocked, and acts on whatever page is current at each tick.
 */
#include "installer/wizard/tests/wizard_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWizard>

#include "installer/wizard/install_sheet.h"
#include "installer/wizard/storage_page.h"

namespace kel::installer::testing {

std::vector<std::string> Titles(const std::vector<QWizardPage*>& pages) {
    std::vector<std::string> titles;
    for (const QWizardPage* page : pages) {
        titles.push_back(page->title().toStdString());
    }
    return titles;
}

void ClickThroughInstallWizard(QObject& owner, std::function<void(QWizardPage&)> onPage) {
    auto* timer = new QTimer(&owner);  // goes with the owner, should Finish never come
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, onPage = std::move(onPage)] {
        auto* install = dynamic_cast<CInstallSheet*>(QApplication::activeModalWidget());
        if (install == nullptr || !install->isVisible()) {
            return;
        }
        // Called at each tick, so more than once for a page whose Next is not enabled yet; onPage
        // must bear being repeated.
        if (onPage) {
            onPage(*install->currentPage());
        }
        if (auto* storage = dynamic_cast<CceBibleStoragePage*>(install->currentPage())) {
            // With two locations this is row 1; an empty list gives -1, which selects nothing.
            storage->List()->setCurrentRow(storage->List()->count() - 1);
        }
        QAbstractButton* next = install->button(QWizard::NextButton);
        QAbstractButton* finish = install->button(QWizard::FinishButton);
        if (finish->isVisible() && finish->isEnabled()) {
            // Stopped before the click, so that no further tick comes; deleteLater because the
            // timer's own slot is still running.
            timer->stop();
            timer->deleteLater();
            finish->click();
        } else if (next->isVisible() && next->isEnabled()) {
            next->click();
        }
    });
    timer->start();
}

WizardFixture::WizardFixture() {
    // The settings come first, since the log and then the context are built from them.
    settings = ReadCommandLine({"TamarwickInstall"});
    log = std::make_unique<InstallLog>(settings, ProgramLogFiles(settings, folder.Host()), boxes,
                                       folder.Host());
    context.reset(
        new InstallerContext{settings, *log, boxes, folder.Host(), [this] { ++errorReports; }});
}

void WizardFixture::WriteCatalogue(int onlyFor) {
    folder.WriteFile("WEB.pdb", "bible");
    std::string catalogue =
        "<Tamarwick><Header><meta name=\"ProjectTitle\" content=\"Test Setup\"/></Header>";
    // One entry is written either way; a type other than 0 only adds a DeviceId to it.
    if (onlyFor == 0) {
        catalogue += "<Data Name=\"WEB.pdb\"><meta Title=\"Bible\"/></Data>";
    } else {
        catalogue += std::string("<Data Name=\"WEB.pdb\"><meta DeviceId=\"") +
                     std::to_string(onlyFor) + "\" Title=\"Bible\"/></Data>";
    }
    folder.WriteFile("tamarwickBible.xml", catalogue + "</Tamarwick>");
}

}  // namespace kel::installer::testing
