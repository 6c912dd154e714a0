/*
 * Keeps a pane's visited places in two fixed arrays, each with its own count and position. Record
 * feeds both, while the step methods move only the back position and ChooseRecent only the recent
 * one. A count of 0 marks an empty list, so it is tested before a position is trusted.
 */
#include "core/engine/pane_history.h"

#include <algorithm>

namespace kel {

void PaneHistory::Record(const DocumentLocation& location) {
    // A place got from StepBack and recorded again matches here, which keeps the places ahead of
    // it for StepForward.
    const bool shownNow = backCount_ != 0 && back_[backPosition_].Equals(location);
    if (!shownNow) {
        if (backCount_ == 0) {
            backPosition_ = 0;
            backCount_ = 1;
        } else {
            if (backPosition_ + 1 >= kEntries) {
                // Full up to the place shown: the oldest place goes.
                std::move(back_.begin() + 1, back_.end(), back_.begin());
                // Position 9 becomes 8, and the step below returns it to 9, the slot the shift
                // freed.
                --backPosition_;
            }
            // From position 3 of 10 places, the new one goes to 4 and the count falls to 5.
            ++backPosition_;
            // The places after the one shown before are dropped.
            backCount_ = backPosition_ + 1;
        }
        back_[backPosition_] = location;
    }

    const auto known = std::find_if(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(recentCount_),
                                    [&](const DocumentLocation& entry) { return entry.Equals(location); });
    // A known place keeps its slot, and the recent position does not move to it.
    if (known != recent_.begin() + static_cast<std::ptrdiff_t>(recentCount_)) {
        return;
    }
    if (recentCount_ == kEntries) {
        std::move(recent_.begin() + 1, recent_.end(), recent_.begin());
        --recentCount_;
    }
    recent_[recentCount_] = location;
    recentPosition_ = recentCount_;
    ++recentCount_;
}

void PaneHistory::Clear() {
    recent_.fill(DocumentLocation{});
    back_.fill(DocumentLocation{});
    recentCount_ = recentPosition_ = backCount_ = backPosition_ = 0;
}

std::optional<DocumentLocation> PaneHistory::StepForward() {
    // Written as a sum because backCount_ - 1 would wrap on an empty list.
    if (backPosition_ + 1 >= backCount_) {
        return std::nullopt;
    }
    ++backPosition_;
    return back_[backPosition_];
}

std::optional<DocumentLocation> PaneHistory::StepBack() {
    if (backCount_ == 0 || backPosition_ == 0) {
        return std::nullopt;
    }
    --backPosition_;
    return back_[backPosition_];
}

std::optional<DocumentLocation> PaneHistory::BackEntry() const {
    if (backCount_ == 0) {
        return std::nullopt;
    }
    return back_[backPosition_];
}

std::optional<DocumentLocation> PaneHistory::ChooseRecent(std::size_t i) {
    if (i >= recentCount_) {
        return std::nullopt;
    }
    recentPosition_ = i;
    return recent_[i];
}

}  // namespace kel
