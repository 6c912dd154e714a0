// PaneHistory: where one pane has been. Two lists of at most ten places: the back list, which
// Back and Forward walk (a new place drops the places after the one shown), and the recent
// list, which holds each place once in the order first reached and feeds the history menu.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "store/document_location.h"

namespace kel {

class PaneHistory {
public:
    static constexpr std::size_t kEntries = 10;

    // Adds a place to both lists: to the back list unless it is the place shown now, to the
    // recent list unless the list holds it already. A full list drops its oldest place.
    void Record(const DocumentLocation& location);
    // Both lists emptied.
    void Clear();

    // The back list's position moved one place on or back; none (nothing moved) at either end.
    std::optional<DocumentLocation> StepForward();
    std::optional<DocumentLocation> StepBack();
    // The place shown now on the back list; none when the list is empty.
    std::optional<DocumentLocation> BackEntry() const;
    // Recent place i (0 oldest) made the recent list's position; none past the count.
    std::optional<DocumentLocation> ChooseRecent(std::size_t i);

    std::size_t RecentCount() const { return recentCount_; }
    std::size_t RecentPosition() const { return recentPosition_; }
    const DocumentLocation& RecentAt(std::size_t i) const { return recent_.at(i); }
    std::size_t BackCount() const { return backCount_; }
    std::size_t BackPosition() const { return backPosition_; }
    const DocumentLocation& BackAt(std::size_t i) const { return back_.at(i); }

private:
    std::array<DocumentLocation, kEntries> recent_{};
    std::size_t recentCount_ = 0;
    std::size_t recentPosition_ = 0;
    std::array<DocumentLocation, kEntries> back_{};
    std::size_t backCount_ = 0;
    std::size_t backPosition_ = 0;
};

}  // namespace kel
