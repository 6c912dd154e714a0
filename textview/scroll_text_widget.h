// ScrollTextWidget: the widget part of a text view that knows its text: the content source it is
// bound to, its position in that text (in document terms, never pixels, so it survives a new
// width, font or dpi), how it scrolls, and the start mark of a table row continued from the page
// before.
#pragma once

#include <cstdint>

#include "store/link_target.h"
#include "toolkit/widgets/widget.h"

namespace kel {

class ContentSource;

class ScrollTextWidget : public Widget {
public:
    // The block-tags word of the text: whether it carries line breaks of its own.
    static constexpr std::uint16_t kBlockTagsUnknown = 0;
    static constexpr std::uint16_t kBlockTagsOwnBreaks = 1;
    static constexpr std::uint16_t kBlockTagsVerseBreaks = 2;

    // No source, position empty, scroll by rows, no start mark.
    explicit ScrollTextWidget(ToolkitApp& app);

    // Binds the source (not owned); what the text's breaks were is learnt afresh.
    void SetContentSource(ContentSource* source);
    ContentSource* Source() const { return source_; }
    void SetScrollMode(int mode) { scrollMode_ = mode; }
    int GetScrollMode() const { return scrollMode_; }
    void SetPosition(const LinkTarget& position) { position_.Assign(position); }
    // The position; a record position is cut to its record's start when asked and the page
    // starts with a whole-record picture.
    void GetPosition(LinkTarget& out, bool cutToRecord) const;
    // Reads the page at the position afresh: the source goes there and the layout starts over.
    void ReloadPage();
    bool IsLoaded() const { return loaded_; }
    void SetSkipLinkMark(std::uint32_t skip) { skipLinkMark_ = skip; }
    std::uint32_t GetSkipLinkMark() const { return skipLinkMark_; }
    void ClearStartMark() {
        startMarkOffset_ = -1;
        startMarkRecord_ = 0xFFFFFFFF;
    }
    bool HasStartMark() const { return startMarkOffset_ != -1; }
    // The block-tags word (kBlockTags...), kept across the passes over one source.
    std::uint16_t BlockTags() const { return blockTags_; }

    // Where the layout starts over; the view derives its page from the position again.
    virtual void ResetLayout() {}

protected:
    ContentSource* source_ = nullptr;
    int scrollMode_ = 1;
    LinkTarget position_;
    std::uint32_t skipLinkMark_ = 1;
    bool picturePage_ = false;
    // The start mark: offset and record of a row's visible part; -1 none.
    std::int32_t startMarkOffset_ = -1;
    std::uint32_t startMarkRecord_ = 0xFFFFFFFF;
    bool loaded_ = false;
    std::uint16_t blockTags_ = kBlockTagsUnknown;
};

}  // namespace kel
