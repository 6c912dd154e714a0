// The Qt application of the verbs that draw: fonts need one. Nothing is shown on a screen (the
// offscreen platform unless QT_QPA_PLATFORM says otherwise), and Qt's notes about the desktop
// stay out of the verb's output; its errors go to standard error.
#pragma once

#include <QGuiApplication>

namespace kel::modtool {

class DrawingApplication {
public:
    DrawingApplication();

private:
    // Set up before the application is made.
    struct Offscreen {
        Offscreen();
    };
    Offscreen offscreen_;
    int argc_ = 1;
    char name_[8] = "modtool";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication application_;
};

}  // namespace kel::modtool
