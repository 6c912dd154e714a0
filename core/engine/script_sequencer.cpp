#include "core/engine/script_sequencer.h"

#include <algorithm>

#include "core/engine/command_interpreter.h"
#include "core/engine/reader_engine.h"
#include "store/message_log.h"

namespace kel {

std::optional<std::string_view> ScriptLine(std::string_view text, std::uint32_t number) {
    std::uint32_t counted = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (end > start && ++counted == number) {
            return text.substr(start, end - start);
        }
        start = end + 1;
    }
    return std::nullopt;
}

ScriptSequencer::ScriptSequencer(ReaderEngine& engine, platform::TimerHost& timers)
    : engine_(engine), timers_(timers) {}

ScriptSequencer::~ScriptSequencer() {
    timers_.KillTimer(kTimerId);
    if (loggingStarted_) {
        MessageLog::Close();
    }
}

void ScriptSequencer::AskForLogging() {
    loggingStarted_ = false;
    logOnly_ = false;
    const std::string folder = engine_.DataFolder();
    const LogOrigin origin{folder, std::nullopt};
    if (AskOkCancelLogged(kLogQuestion, kLogCaption, origin) != 0 ||
        MessageLog::Open({}, folder) != 0) {
        return;
    }
    loggingStarted_ = true;
    if (AskOkCancelLogged(kLogOnlyQuestion, kLogOnlyCaption, origin) == 0) {
        MessageLog::SetLogOnly(true);
        logOnly_ = true;
    }
}

int ScriptSequencer::StartFrame(std::string_view fileName, bool testMode) {
    if (depth_ == 0 && !frames_[0].active) {
        AskForLogging();
    }
    if (Current().active) {
        if (depth_ == kMaxFrames - 1) {
            return -1;
        }
        ++depth_;
    }
    Frame& frame = Current();
    frame = Frame{};
    frame.active = true;
    frame.testMode = testMode;
    if (!fileName.empty()) {
        // Not cut to the longest path: a cut path could name another file. One too long is
        // refused when it is read.
        frame.path = engine_.Main().scriptDir + std::string(fileName);
    }
    Tick();
    return 0;
}

void ScriptSequencer::ArmTimer() {
    timers_.SetTimer(kTimerId, interval_, [this] { Tick(); });
}

std::optional<std::string_view> ScriptSequencer::ReadScript(const std::string& path) {
    std::size_t got = 0;
    // One byte past the limit tells whether the limit cuts the last line.
    if (path.empty() || path.size() > kMaxPath ||
        !ReadFileInto(engine_, path, buffer_, kMaxScriptBytes + 1, 0, true, &got)) {
        return std::nullopt;
    }
    std::string_view text(buffer_.data(), got);
    // The text ends at a terminator, as the program's texts do.
    text = text.substr(0, text.find('\0'));
    if (text.size() > kMaxScriptBytes) {
        const char next = text[kMaxScriptBytes];
        text = text.substr(0, kMaxScriptBytes);
        if (next != '\r' && next != '\n') {
            // Half a line is not run: it could be a different command from the whole one.
            const std::size_t lastEnd = text.find_last_of("\r\n");
            text = text.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd);
        }
    }
    return text;
}

void ScriptSequencer::Tick() {
    timers_.KillTimer(kTimerId);
    if (busy_ || !Current().active) {
        return;
    }
    busy_ = true;
    Frame& frame = Current();
    ++frame.line;
    if (frame.testMode) {
        SelfTestRunner* selfTest = engine_.SelfTest();
        if (selfTest != nullptr && selfTest->Step(frame.line)) {
            ArmTimer();
            busy_ = false;
        } else {
            PopFrame(true);
        }
        return;
    }
    RunLine(frame);
}

void ScriptSequencer::RunLine(Frame& frame) {
    const std::optional<std::string_view> text = ReadScript(frame.path);
    if (!text) {
        engine_.ShowMessage(kCannotOpenCode, "Cannot open file: '" + frame.path + "' ",
                            kCannotOpenCaption);
        StopAll();
        return;
    }
    const std::optional<std::string_view> line = ScriptLine(*text, frame.line);
    if (!line) {
        PopFrame(true);
        return;
    }
    frame.text = std::string(line->substr(0, kMaxLineText));
    engine_.PostRefresh();
    // The whole line runs, however long: the kept text only shows it. The line may start,
    // stop or move scripts, so the frame is not used after it.
    engine_.Interpreter().Execute(std::string(*line));
    ArmTimer();
    busy_ = false;
}

void ScriptSequencer::PopFrame(bool restartOuter) {
    Frame& frame = Current();
    frame.active = false;
    frame.testMode = false;
    busy_ = false;
    if (depth_ > 0) {
        --depth_;
        if (restartOuter) {
            ArmTimer();
        }
    } else if (loggingStarted_ && logOnly_) {
        // The messages are shown again, and still logged.
        MessageLog::SetLogOnly(false);
        MessageLog::SetLoggingOn(true);
    }
}

void ScriptSequencer::StopAll() {
    while (depth_ > 0) {
        PopFrame(false);
    }
    PopFrame(false);
    // A tick already set would find nothing to run.
    timers_.KillTimer(kTimerId);
}

void ScriptSequencer::Reset() { Current().line = 0; }

void ScriptSequencer::SetInterval(int milliseconds) {
    interval_ =
        std::max<std::uint32_t>(milliseconds > 0 ? static_cast<std::uint32_t>(milliseconds) : 0,
                                platform::kMinTimerIntervalMs);
}

void ScriptSequencer::GoToLine(int line) {
    Current().line = line > 0 ? static_cast<std::uint32_t>(line) : 0;
}

std::optional<ScriptPosition> ScriptSequencer::CurrentScript() const {
    const Frame& frame = Current();
    if (!frame.active) {
        return std::nullopt;
    }
    return ScriptPosition{frame.path, static_cast<int>(frame.line)};
}

}  // namespace kel
