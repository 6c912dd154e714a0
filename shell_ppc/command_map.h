// The view's command map: every numbered command the view answers (menu items, command-bar and
// tool-bar buttons, hardware-button actions, shortcuts, the core's posted notifications, the
// script menu items), each with the steps its handler takes first and the handler. A command
// whose operation the program does not have yet says so plainly and changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel::shell {

class CKelvoranderView;

// The steps a handler takes before it acts.
enum CommandPreStep : std::uint8_t {
    kPreNone = 0,
    kPreTap = 1,         // the tap is disarmed
    kPreAutoScroll = 2,  // auto scrolling stops
    kPreFullScreen = 4,  // full screen is left
    kPreFullAgain = 8,   // ... and switched on again after the dialog when it was on
};

using CommandHandler = void (CKelvoranderView::*)(std::uint16_t command);

struct CommandEntry {
    std::uint16_t first;
    std::uint16_t last;  // a range of ids shares one entry
    std::uint8_t pre;
    std::string_view label;
    // Null: the command's operation is not in the program yet.
    CommandHandler handler;
};

// The entry of the command; null for a command the view does not answer.
const CommandEntry* FindCommand(std::uint16_t command);
// Whether the command does something (its entry has a handler).
bool CommandAvailable(std::uint16_t command);

}  // namespace kel::shell
