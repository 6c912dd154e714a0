// The main of the toolkit's test programs (and of every layer above that draws): fonts need a Qt
// application. Tests draw off screen, also when the program is run without ctest (which sets the
// same), as when its tests are listed at build time.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
