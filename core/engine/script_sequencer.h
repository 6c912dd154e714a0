// ScriptSequencer: runs script files (lines of the command language) one line per tick of the
// view window's timer 2, so that the user interface keeps running between lines. It keeps a
// stack of up to seven nested scripts, each a frame with its path and the number of the line
// last run; every tick reads its file anew, so a script needs no memory between ticks beyond
// that number. The outermost start offers to log the messages the script raises. A frame of a
// test run steps the self-test driver instead of reading a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/pane_parts.h"
#include "platform/timer_host.h"

namespace kel {

class ReaderEngine;

class ScriptSequencer final : public ScriptRunner {
public:
    static constexpr int kMaxFrames = 7;
    static constexpr std::uint32_t kTimerId = 2;
    static constexpr std::uint32_t kDefaultIntervalMs = 1000;
    // A script is read up to this many bytes; the lines beyond do not run.
    static constexpr std::size_t kMaxScriptBytes = 80000;
    // The longest script path, and the longest line text kept for display.
    static constexpr std::size_t kMaxPath = 259;
    static constexpr std::size_t kMaxLineText = 259;

    static constexpr std::string_view kLogQuestion =
        "Do you want to have messages saved in a log file?";
    static constexpr std::string_view kLogCaption = "Do Message Logging?";
    static constexpr std::string_view kLogOnlyQuestion =
        "Do you want to NOT show messages and only use the log file?";
    static constexpr std::string_view kLogOnlyCaption = "Do Exclusive Message Logging?";
    static constexpr std::string_view kCannotOpenCaption = "Unable to Open File";
    static constexpr int kCannotOpenCode = -2;

    // The engine and the timers outlive the sequencer.
    ScriptSequencer(ReaderEngine& engine, platform::TimerHost& timers);
    // Kills the timer; closes the message log when a script's start opened it.
    ~ScriptSequencer() override;
    ScriptSequencer(const ScriptSequencer&) = delete;
    ScriptSequencer& operator=(const ScriptSequencer&) = delete;

    // ScriptRunner. Start runs the script's first line at once, unless a tick is running (a
    // script line starting another): then the new script's first line runs at the next tick.
    int Start(std::string_view fileName) override { return StartFrame(fileName, false); }
    void Stop() override { PopFrame(true); }
    void StopAll() override;
    void Reset() override;
    // A number below the timer's minimum (0 for text that is no number) gives the minimum.
    void SetInterval(int milliseconds) override;
    void GoToLine(int line) override;
    std::optional<ScriptPosition> CurrentScript() const override;

    // Starts a frame of a test run, nested in the running script when one runs; the name only
    // names it. Its ticks step the self-test driver; when the test ends, the script that
    // started it goes on with its next line. 0, or -1 when no further frame can be nested.
    int StartTest(std::string_view name) { return StartFrame(name, true); }
    // Ends the current frame; with restartOuter the script it was nested in runs its next line
    // one tick later.
    void PopFrame(bool restartOuter);
    // One step: the current frame's next line (or test step); the timer's procedure.
    void Tick();

    int Depth() const { return depth_; }
    bool Running() const { return Current().active; }
    std::uint32_t Interval() const { return interval_; }
    // The current frame's line number and the text of the line now running.
    std::uint32_t CurrentLine() const { return Current().line; }
    const std::string& CurrentText() const { return Current().text; }
    bool InTestMode() const { return Current().testMode; }
    bool LoggingStarted() const { return loggingStarted_; }
    bool LogOnlyChosen() const { return logOnly_; }

private:
    struct Frame {
        std::uint32_t line = 0;  // the last line run, from 1; 0 before the first
        std::string path;
        std::string text;
        bool active = false;
        bool testMode = false;
    };

    int StartFrame(std::string_view fileName, bool testMode);
    // The two questions of the outermost start.
    void AskForLogging();
    void ArmTimer();
    // The script's text (up to the limit, without a line the limit cuts); none when the file
    // cannot be read or its path is too long.
    std::optional<std::string_view> ReadScript(const std::string& path);
    void RunLine(Frame& frame);
    const Frame& Current() const { return frames_[static_cast<std::size_t>(depth_)]; }
    Frame& Current() { return frames_[static_cast<std::size_t>(depth_)]; }

    ReaderEngine& engine_;
    platform::TimerHost& timers_;
    std::array<Frame, kMaxFrames> frames_{};
    int depth_ = 0;
    std::uint32_t interval_ = kDefaultIntervalMs;
    bool busy_ = false;
    bool loggingStarted_ = false;
    bool logOnly_ = false;
    std::vector<char> buffer_;
};

// The line with the given number (from 1) of a script's text: lines end at every CR and LF,
// and empty lines are not counted. None when the text has fewer lines.
std::optional<std::string_view> ScriptLine(std::string_view text, std::uint32_t number);

}  // namespace kel
