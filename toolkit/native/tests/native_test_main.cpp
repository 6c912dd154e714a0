// The application the native scroll bar's tests run in (the offscreen platform, set by the test
// runner): its windows are Qt Widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "toolkit_native_tests";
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
