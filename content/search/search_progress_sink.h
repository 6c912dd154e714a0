// SearchProgressSink: where a search run reports to the user interface: the progress dialog
// (the range of records searched, the record being searched with the hits found so far, and its
// cancel flag), the results list (lines added, the heading line put on top) and the messages a
// search shows. A search on the user-interface thread reports straight to its dialogs; a search
// on the worker thread reports through a sink that queues every call as an event for the
// user-interface thread (BackgroundSearch) and only reads the cancel flag.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

class SearchProgressSink {
public:
    virtual ~SearchProgressSink() = default;

    // Command 4119: the first record and the record count of the search.
    virtual void SetRange(std::uint32_t firstRecord, std::uint32_t recordCount) = 0;
    // Command 4118: the record about to be searched and the hits found so far.
    virtual void SetProgress(std::uint32_t currentRecord, std::uint32_t hits) = 0;
    // The dialog's cancel flag, read after each progress report.
    virtual bool Cancelled() const = 0;
    // A line added at the end of the results list.
    virtual void AddLine(std::string_view line) = 0;
    // Said just before the line of a hit is added: the hit's verse (0 when it has none) and,
    // for compression 8, its record and the unit its context starts at (0 and 0 otherwise).
    virtual void HitListed(std::uint16_t /*book*/, std::uint16_t /*chapter*/,
                           std::uint16_t /*verse*/, std::uint16_t /*record*/,
                           std::uint16_t /*offset*/) {}
    // The heading line put at the top of the results list.
    virtual void InsertTopLine(std::string_view line) = 0;
    // A message of the search (text, detail, caption), and the end of the progress dialog
    // before it is shown.
    virtual void ShowMessage(std::string_view text, std::string_view detail,
                             std::string_view caption) = 0;
    virtual void CloseProgress() = 0;
};

}  // namespace kel
