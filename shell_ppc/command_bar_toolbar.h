// CommandBarToolbar: the buttons of the command bar at the bottom of the screen, chosen by the
// user as the engine's tool bar is (the tool bar options list them). The base's rebuild calls
// Begin (HideAllButtons) with the count and AddButton (CreateButtonWidget) per listed button;
// the button images are drawn side by side into one strip behind a blank leading gap, and
// Commit hands strip, commands and tool tips to the frame's Qt tool bar, button i showing the
// image drawn for it.
#pragma once

#include <QImage>
#include <QToolBar>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/screen/toolbar_base.h"

namespace kel {
class ReaderEngine;
}

namespace kel::shell {

// The tool-tip text of a string resource: what follows its first line feed, or all of it;
// fallback when the program has no such string.
std::u16string LoadToolTipText(std::uint32_t id, std::u16string_view fallback = {});

class CommandBarToolbar final : public ToolbarBase {
public:
    CommandBarToolbar(ReaderEngine& engine, platform::ViewWindow& view);

    // 0, 1, 2, 21, 3, 4, 6, 7, 8: Library, Document Chooser, Back, History, Forward, Search,
    // Split Screen, Bookmark, Notes.
    void LoadDefaultButtons() override;
    // Begin: a fresh strip for count buttons.
    void HideAllButtons(int count) override;
    // AddButton: the row's image into the strip; a number without a row adds nothing.
    void CreateButtonWidget(std::uint32_t number) override;
    // The buttons onto the bar, after the menu button (which takes tool tip 0).
    void Commit(QToolBar& bar, QAction* menuButton);

    const QImage& Strip() const { return strip_; }
    int Gap() const { return gap_; }
    int Added() const { return static_cast<int>(commands_.size()); }
    const std::vector<std::uint32_t>& Commands() const { return commands_; }
    const std::vector<std::u16string>& ToolTips() const { return toolTips_; }

private:
    platform::ViewWindow& view_;
    QImage strip_;
    int gap_ = 0;
    int capacity_ = 0;
    std::vector<std::uint32_t> commands_;
    std::vector<std::u16string> toolTips_;
};

}  // namespace kel::shell
