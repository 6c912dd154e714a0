/*
 * Checks the calling order of a broadcast and the effect of removals through one shared log. Each
 * listener appends its name and the code, so the expected strings show both who was called and in
 * what order.
 */
#include "toolkit/widgets/notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class NamedListener final : public Listener {
public:
    NamedListener(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
    std::int32_t OnNotify(std::uint16_t code, void* data) override {
        heard_.push_back(name_ + ":" + std::to_string(code));
        // With removeOnNotify set, data must point to the Notifier itself, as the cast does not
        // check it.
        if (removeOnNotify != nullptr) {
            static_cast<Notifier*>(data)->RemoveListener(removeOnNotify);
        }
        return 0;
    }
    Listener* removeOnNotify = nullptr;

private:
    std::string name_;
    std::vector<std::string>& heard_;
};

// A notifier with two listeners, a added first.
class NotifierTest : public ::testing::Test {
protected:
    NotifierTest() {
        notifier.AddListener(&a);
        notifier.AddListener(&b);
    }

    TestToolkit toolkit;
    // Declared after the toolkit so that it is destroyed first, while the app's pool can still
    // take its nodes back.
    Notifier notifier{toolkit.app};
    std::vector<std::string> heard;
    NamedListener a{"a", heard};
    NamedListener b{"b", heard};
};

TEST_F(NotifierTest, TheListenerAddedLastHearsFirst) {
    EXPECT_TRUE(notifier.HasListener(&a));
    notifier.Broadcast(21, &notifier);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:21", "a:21"}));

    notifier.RemoveListener(&b);
    EXPECT_FALSE(notifier.HasListener(&b));
    heard.clear();
    notifier.Broadcast(5000, &notifier);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:5000"}));
}

// A listener that removes another while it is told: the removed one is not called.
TEST_F(NotifierTest, AListenerRemovedDuringABroadcastIsNotCalled) {
    // b was added last and hears first, so a is off the list before its turn comes.
    b.removeOnNotify = &a;
    notifier.Broadcast(7, &notifier);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:7"}));
    EXPECT_EQ(notifier.ListenerCount(), 1);
}

}  // namespace
}  // namespace kel
