#include "installer/wizard/tests/wizard_fixture.h"

namespace kel::installer::testing {

std::vector<std::string> Titles(const std::vector<QWizardPage*>& pages) {
    std::vector<std::string> titles;
    for (const QWizardPage* page : pages) {
        titles.push_back(page->title().toStdString());
    }
    return titles;
}

WizardFixture::WizardFixture() {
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
    if (onlyFor == 0) {
        catalogue += "<Data Name=\"WEB.pdb\"><meta Title=\"Bible\"/></Data>";
    } else {
        catalogue += std::string("<Data Name=\"WEB.pdb\"><meta DeviceId=\"") +
                     std::to_string(onlyFor) + "\" Title=\"Bible\"/></Data>";
    }
    folder.WriteFile("tamarwickBible.xml", catalogue + "</Tamarwick>");
}

}  // namespace kel::installer::testing
