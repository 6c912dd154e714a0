// The application the tests of Qt windows and of what needs a Qt application (the installer's
// wizard, the native scroll bar, the sound output, the device's fonts) run in: a QApplication for
// the whole run, on the offscreen platform the test runner sets. It is made when the tests run,
// not when they are listed.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

const testing::Environment* const kApplication =
    testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
