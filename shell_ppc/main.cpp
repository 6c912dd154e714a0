// Kelvorander: the reader, in a window on the desktop.
//
//   kelvorander [--root DIR] [--dpi 96|192] [--size WxH] [--screenshot FILE.png]
//
// --root names the device root (default $KELVORANDER_ROOT, else the user's data folder); the
// screen is 480 x 640 at 192 dpi unless the options say otherwise. --screenshot draws the window
// once into FILE.png and ends (with QT_QPA_PLATFORM=offscreen it needs no display).
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "shell_ppc/reader_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::vector<std::string> args(argv, argv + argc);
    const kel::shell::ReaderOptions options = kel::shell::ParseReaderOptions(args);
    if (!options.error.empty()) {
        std::cerr << "kelvorander: " << options.error
                  << "\nusage: kelvorander [--root DIR] [--dpi 96|192] [--size WxH] "
                     "[--screenshot FILE.png]\n";
        return 2;
    }
    kel::shell::ReaderApp reader(options);
    if (!reader.InitInstance()) {
        if (reader.AlreadyRunning()) {
            return 1;
        }
        std::cerr << "kelvorander: the reader could not start\n";
        return 1;
    }
    if (options.screenshot) {
        if (!reader.WriteScreenshot()) {
            std::cerr << "kelvorander: cannot write " << *options.screenshot << '\n';
            return 1;
        }
        return 0;
    }
    return application.exec();
}
