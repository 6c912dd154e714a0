// TamarwickInstall: the desktop installer. Run it in the folder that holds the product catalogue
// and the files it names:
//
//   TamarwickInstall [-x CATALOGUE] [-l LOG] [-u WEB ADDRESS] [-e SUPPORT ADDRESS] [-t X] [-f]
//
// The desktop's synchronisation software is looked up in the desktop settings file (README).
#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/wizard/device.h"
#include "installer/wizard/installer_app.h"
#include "installer/wizard/qt_message_box_host.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt has taken its own options out of the arguments.
    const std::vector<std::string> args(argv, argv + argc);
    kel::installer::QtMessageBoxHost boxes;
    kel::installer::DeviceKinds kinds;
    kel::installer::DevicePageFactory pages;
    kel::installer::CInstallerApp installer(args, std::filesystem::current_path(), boxes, kinds,
                                            pages);
    return installer.InitInstance() ? 1 : 0;
}
