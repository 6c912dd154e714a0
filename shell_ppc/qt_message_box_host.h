// Message boxes of the program: Qt message boxes in plain-text format over the main window.
#pragma once

#include <QWidget>

#include "platform/message_box_host.h"

namespace kel::shell {

class QtMessageBoxHost final : public platform::MessageBoxHost {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    platform::MessageBoxAnswer Show(std::u16string_view text, std::u16string_view caption,
                                    platform::MessageBoxButtons buttons) override;

private:
    QWidget* owner_ = nullptr;
};

}  // namespace kel::shell
