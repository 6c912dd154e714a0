// ReaderShell: what the engine asks of the edition's shell beyond the numbered commands it posts
// to the view window: opening a module by name in the active window, playing a video, the
// command files and script menus of the main frame, the pending note of the notes command, the
// view's full-screen flag and the pace of the view's pen timer. The engine holds one while the view exists; without one, the
// commands that need it do nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

// The note the notes command opens: pane (negative: the current one), book, chapter, verse and
// the note's sub-key.
struct PendingNote {
    std::int16_t pane = -1;
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t subKey = 0;

    friend bool operator==(const PendingNote&, const PendingNote&) = default;
};

class ReaderShell {
public:
    // The view's timer that feeds the pen to the drawn controls and drives auto scrolling: it
    // runs for the life of the view at its normal pace, and fast while a pane auto scrolls.
    static constexpr std::uint32_t kPenTimer = 1357;
    static constexpr std::uint32_t kPenTimerPeriodMs = 100;
    static constexpr std::uint32_t kAutoScrollTimerPeriodMs = 1;

    virtual ~ReaderShell() = default;

    // The view: opens a module by its base name in the active window.
    virtual void OpenModuleByName(std::string_view name, int flag) = 0;
    virtual void PlayVideoFile(std::string_view name) = 0;
    // Keeps the note that the notes command (posted next) opens.
    virtual void SetPendingNote(const PendingNote& note) = 0;
    // The view's full-screen flag, as the settings file keeps it.
    virtual std::int32_t& FullScreenFlag() = 0;
    // The pen timer (re)started at its normal pace, or at the auto-scroll pace.
    virtual void StartPenTimer() = 0;
    virtual void StartAutoScrollTimer() = 0;
    // The dictionary input dialog for the pane, starting from the word (full screen is left
    // while it is open).
    virtual void RunDictionaryInput(int pane, std::string_view word) = 0;

    // The main frame: runs a command file in its two passes, and builds the script menus.
    virtual void RunCommandFile(std::string_view name) = 0;
    virtual void DeleteScriptMenus() = 0;
    virtual void AddScriptMenuSeparator() = 0;
    virtual void AddScriptMenu(std::string_view title) = 0;
    virtual void AddScriptPopupItem(std::string_view label, std::string_view commandLine) = 0;
    virtual void AddScriptMenuBarItem(std::string_view label, std::string_view commandLine) = 0;
};

}  // namespace kel
