/*
 * Builds the command bar's buttons in two stages: images are painted into one strip while commands
 * and tool tips gather in lists, then the strip is cut up again into Qt actions. A button's place
 * in the strip, the commands and the tool tips must stay in step, the tool tips running one ahead
 * because entry 0 belongs to the menu button. A set is begun by clearing it, then its buttons are
 * added, then it is committed.
 */
#include "shell_ppc/command_bar_toolbar.h"

#include <QPainter>
#include <QPixmap>

#include "core/engine/reader_engine.h"
#include "platform/string_table.h"
#include "platform/system_info.h"
#include "platform/view_window.h"
#include "shell_ppc/view_metrics.h"
#include "toolkit/drawing/icon_bitmaps.h"

namespace kel::shell {
namespace {

constexpr std::size_t kMaxToolTip = 255;
constexpr std::uint32_t kDefaultButtons[] = {0, 1, 2, 21, 3, 4, 6, 7, 8};

std::u16string Utf16Of(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::u16string LoadToolTipText(std::uint32_t id, std::u16string_view fallback) {
    const std::optional<std::u16string_view> found = platform::CurrentStringTable().Find(id);
    // The cut to 255 units comes before the search, so a line feed beyond that is not seen and the
    // text is used from its start.
    const std::u16string_view text = found ? found->substr(0, kMaxToolTip) : fallback;
    const std::size_t feed = text.find(u'\n');
    return std::u16string(feed == std::u16string_view::npos ? text : text.substr(feed + 1));
}

CommandBarToolbar::CommandBarToolbar(ReaderEngine& engine, platform::ViewWindow& view)
    : ToolbarBase(engine.App(), engine, view), view_(view) {
    LoadDefaultButtons();
}

void CommandBarToolbar::LoadDefaultButtons() {
    ClearButtons();
    for (const std::uint32_t number : kDefaultButtons) {
        AddButton(number);
    }
}

void CommandBarToolbar::HideAllButtons(int count) {
    count = std::max(count, 0);
    gap_ = CommandStripGap(count, IconWidth());
    // With a count of 0 the strip still gets a width of at least 1, as a QImage of width 0 is null
    // and cannot be painted on.
    strip_ = QImage(std::max(CommandStripWidth(count, IconWidth()), 1), IconHeight(),
                    QImage::Format_RGB32);
    strip_.fill(Qt::lightGray);
    capacity_ = count;
    commands_.clear();
    toolTips_.clear();
}

void CommandBarToolbar::CreateButtonWidget(std::uint32_t number) {
    const ToolbarButtonRow* row = nullptr;
    for (std::size_t i = 0; i < ButtonTableSize(); ++i) {
        if (ButtonRow(i).number == number) {
            row = &ButtonRow(i);
        }
    }
    // An unknown number, or one past the count the strip was made for, changes nothing, so images
    // cannot run off the strip's end.
    if (row == nullptr || Added() >= capacity_) {
        return;
    }
    const int dpi = platform::GetScreenDpi();
    const QImage image = LoadBitmapResource(dpi > 96 ? row->bitmapHigh : row->bitmap, dpi);
    // A missing bitmap leaves the slot with its grey fill, yet the command and tip are still
    // added, so later buttons keep their places.
    if (!image.isNull()) {
        QPainter painter(&strip_);
        painter.drawImage(QRect(gap_ + IconWidth() * Added(), 0, IconWidth(), IconHeight()), image);
    }
    const std::u16string tip = LoadToolTipText(row->toolTipString, Utf16Of(row->toolTip));
    // The first button's tip is stored twice, since entry 0 is for the menu button: two buttons
    // give three tips, and button i has tip i + 1.
    if (commands_.empty()) {
        toolTips_.push_back(tip);
    }
    toolTips_.push_back(tip);
    commands_.push_back(row->command);
}

void CommandBarToolbar::Commit(QToolBar& bar, QAction* menuButton) {
    if (menuButton != nullptr && !toolTips_.empty()) {
        menuButton->setToolTip(QString::fromStdU16String(toolTips_.front()));
    }
    bar.setIconSize(QSize(IconWidth(), IconHeight()));
    for (int i = 0; i < Added(); ++i) {
        const QImage image = strip_.copy(gap_ + IconWidth() * i, 0, IconWidth(), IconHeight());
        QAction* action = bar.addAction(QIcon(QPixmap::fromImage(image)), QString());
        action->setToolTip(QString::fromStdU16String(toolTips_[static_cast<std::size_t>(i) + 1]));
        const std::uint16_t command = static_cast<std::uint16_t>(commands_[static_cast<std::size_t>(i)]);
        if (command == kExitCommand) {
            // "Exit" closes the main window the normal way, as the engine's tool bar does.
            QObject::connect(action, &QAction::triggered, &bar, [this] {
                view_.PostMessage(platform::ViewMessage{platform::ViewMessage::Kind::kQuit, 0, 0, 0});
            });
        } else {
            QObject::connect(action, &QAction::triggered, &bar, [this, command] { view_.PostCommand(command); });
        }
        // The command bar's button: 7 pixels wider and 6 higher than its image.
        if (QWidget* button = bar.widgetForAction(action)) {
            button->setFixedSize(IconWidth() + 7, IconHeight() + 6);
        }
    }
}

}  // namespace kel::shell
