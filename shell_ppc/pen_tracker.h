// PenTracker: the view's pen state between the pen going down and coming up, which tells the
// pen timer when the pen has been held still long enough to count as tap-and-hold.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace kel::shell {

class PenTracker {
public:
    // Held longer than this, within this many pixels of where the pen went down.
    static constexpr std::uint32_t kHoldMs = 500;
    static constexpr int kHoldSlop = 2;

    // The pen went down at (x, y); armed unless a panel took the point for its own gesture.
    void Down(int x, int y, std::uint32_t tick, bool arm) {
        armed_ = arm;
        if (arm) {
            downTick_ = tick;
        }
        downX_ = lastX_ = x;
        downY_ = lastY_ = y;
    }
    void Move(int x, int y) {
        lastX_ = x;
        lastY_ = y;
    }
    void Up() {
        armed_ = false;
        lastX_ = lastY_ = 0;
    }
    void Disarm() { armed_ = false; }

    // Only the last point is compared, so a pen that strayed and came back still counts. The
    // tracker stays armed: a pen-up or a command disarms it.
    bool HoldDue(std::uint32_t tick) const {
        return armed_ && std::abs(lastX_ - downX_) <= kHoldSlop &&
               std::abs(lastY_ - downY_) <= kHoldSlop && tick - downTick_ > kHoldMs;
    }

    bool Armed() const { return armed_; }
    int DownX() const { return downX_; }
    int DownY() const { return downY_; }
    int LastX() const { return lastX_; }
    int LastY() const { return lastY_; }

private:
    bool armed_ = false;
    std::uint32_t downTick_ = 0;
    int downX_ = 0;
    int downY_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace kel::shell
