// TamarwickInstall: the desktop installer. Run it in the folder that holds the product catalogue
// and the files it names:
//
//   TamarwickInstall [-x CATALOGUE] [-l LOG] [-u WEB ADDRESS] [-e SUPPORT ADDRESS] [-t X] [-f]
//
// The desktop's handhelds (a Windows CE handheld as a folder, a Palm desktop's HotSync folder)
// and its application manager are named in the desktop settings file (README); without one the
// handheld is the reader's default device root.
#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/devices/desktop_devices.h"
#include "installer/devices/running_reader.h"
#include "installer/report/mail_sender.h"
#include "installer/wizard/error_sheet.h"
#include "installer/wizard/installer_app.h"
#include "installer/wizard/program_pages.h"
#include "installer/wizard/qt_message_box_host.h"
#include "installer/wizard/queued_message_box_host.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The program is its modal sheets: the main wizard hides while a device's install wizard
    // runs, and the end of that one is not the end of the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt has taken its own options out of the arguments.
    const std::vector<std::string> args(argv, argv + argc);
    kel::installer::QtMessageBoxHost windowBoxes;
    kel::installer::QueuedMessageBoxHost boxes(windowBoxes);
    kel::installer::RunningReader reader;
    kel::installer::DesktopDevices devices(kel::installer::DesktopSettingsPath(), &reader);
    kel::installer::ProgramPages pages;
    kel::installer::CInstallerApp installer(args, std::filesystem::current_path(), boxes, devices,
                                            pages);
    kel::installer::XdgEmailSender mail;
    installer.SetErrorSheetRunner([&installer, &mail] {
        kel::installer::CErrorSheet sheet(*installer.Context(), mail);
        sheet.exec();
    });
    return installer.InitInstance() ? 1 : 0;
}
