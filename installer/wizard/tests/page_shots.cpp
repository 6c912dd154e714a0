// installer_page_shots OUTDIR [FOLDER]: draws the main wizard's pages, as a person would see them
// with a Pocket PC and a Palm desktop installed (the tests' devices), to PNG files in OUTDIR:
// intro.png, devices.png, completion.png, about.png. FOLDER holds the catalogue (the sample
// catalogue's folder, say); without it a small catalogue of the tests is used. QT_SCALE_FACTOR=2
// draws them at double scale.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "installer/wizard/about_dialog.h"
#include "installer/wizard/install_sheet.h"
#include "installer/wizard/tests/wizard_fixture.h"
#include "installer/wizard/wizard_sheet.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: installer_page_shots OUTDIR [FOLDER]\n");
        return 2;
    }
    using namespace kel::installer;
    testing::WizardFixture fixture;
    if (argc > 2) {
        fixture.context->folder = argv[2];
    } else {
        fixture.WriteCatalogue();
    }
    fixture.kinds.ce = true;
    fixture.kinds.palm = true;
    CWizardSheet sheet(*fixture.context, fixture.kinds, fixture.pages);
    sheet.SetInstallWizardRunner([](CInstallSheet&) { return true; });
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const auto shot = [&out](QWidget& widget, const char* name) {
        QApplication::processEvents();
        return widget.grab().save(out.filePath(QString::fromLatin1(name)));
    };
    sheet.show();
    bool saved = shot(sheet, "intro.png");
    sheet.PressNext();
    saved = shot(sheet, "devices.png") && saved;
    sheet.PressNext();
    saved = shot(sheet, "completion.png") && saved;
    CAboutDialog about(*fixture.context, &sheet);
    about.show();
    saved = shot(about, "about.png") && saved;
    return saved ? 0 : 1;
}
