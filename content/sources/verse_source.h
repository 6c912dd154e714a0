// VerseSource: the text of a Bible or commentary module, read verse by verse forwards and
// backwards through ModuleDocument::ReadText. Each verse is decorated into mark-up and coloured
// with the highlights the pane's highlights database holds for it.
#pragma once

#include <cstdint>

#include "content/sources/content_source.h"

namespace kel {

class PaneDocuments;
class UserData;

class VerseSource : public ContentSource {
public:
    // Current and start reference 1:1:1, pane 0. The engine's panes say which are visible; the
    // user data gives a pane's highlight marks.
    VerseSource(EngineBuffers& buffers, const PaneDocuments& panes, UserData& userData);

    bool IsScrollable() const override { return true; }
    int Kind() const override { return kChunkStream; }
    // A verse (kind 1) becomes the current and the start reference; a scroll index (kind 20)
    // moves the document to that index.
    void SetPosition(const LinkTarget& value) override;
    // The next ReadNext reads the start reference's verse.
    void ResetRead() override;
    int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                 LinkTarget* position, const HighlightMarks*& marks, std::uint16_t& start) override;
    int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                     LinkTarget* position, const HighlightMarks*& marks) override;

    // The pane this source serves: it selects the pane's highlights database, and a pane that
    // is not visible reads nothing.
    int PaneIndex() const { return pane_; }
    void SetPaneIndex(int pane) { pane_ = pane; }

    struct Reference {
        std::uint16_t book = 1;
        std::uint16_t chapter = 1;
        std::uint16_t verse = 1;
    };
    const Reference& CurrentReference() const { return current_; }
    const Reference& StartReference() const { return start_; }
    // +1 for each forward read since the last backward one, -1 for each backward read since the
    // last forward one.
    int ReadBalance() const { return balance_; }

private:
    // One read of the document in a reading mode, decorated and marked.
    int Read(int mode, std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
             LinkTarget& position, const HighlightMarks*& marks);

    const PaneDocuments& panes_;
    UserData& userData_;
    Reference current_;
    Reference start_;
    std::int16_t balance_ = 0;
    bool reset_ = false;
    int pane_ = 0;
};

}  // namespace kel
