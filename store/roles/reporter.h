// Reporter: how the lower layers report errors and notices, and what decides that a report stays
// quiet. The engine implements it (through its central reporter); StandardReporter reports
// through the message helpers and the message log, as a program without an engine does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/message_log.h"

namespace kel {

class ReaderFolders;

class Reporter {
public:
    virtual ~Reporter() = default;

    // Reports an error (code, 8-bit text, caption): ignored, logged or shown by the message
    // helpers' rules. Returns 0, or non-zero when a report was already in progress.
    virtual int ShowMessage(int code, std::string_view text, std::string_view caption) = 0;
    virtual void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                                     std::string_view caption) = 0;
    // An OK box with the caption "Amen...".
    virtual void ShowNotice(std::u16string_view text) = 0;
    // A plain OK box, not logged.
    virtual int ShowMessageBox(std::string_view text, std::string_view caption) = 0;

    // The running script and its line, when a script runs (log entries name it).
    virtual std::optional<ScriptPosition> CurrentScript() const { return std::nullopt; }
    // The running script asked for failed direct record reads to stay quiet.
    virtual bool ScriptSuppressesMessages() const { return false; }
};

// Reports through the message helpers; the log opens in the user's data folder.
class StandardReporter : public Reporter {
public:
    explicit StandardReporter(const ReaderFolders& folders) : folders_(folders) {}

    int ShowMessage(int code, std::string_view text, std::string_view caption) override;
    void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                             std::string_view caption) override;
    void ShowNotice(std::u16string_view text) override;
    int ShowMessageBox(std::string_view text, std::string_view caption) override;

private:
    const ReaderFolders& folders_;
};

}  // namespace kel
