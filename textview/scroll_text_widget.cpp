/*
 * Ties a text view to its content source and, on a reload, sends that source to the view's stored
 * position before the layout starts over.
 */
#include "textview/scroll_text_widget.h"

#include "content/sources/content_source.h"

namespace kel {

ScrollTextWidget::ScrollTextWidget(ToolkitApp& app) : Widget(nullptr, app) {}

void ScrollTextWidget::SetContentSource(ContentSource* source) {
    source_ = source;
    if (source_ != nullptr) {
        blockTags_ = kBlockTagsUnknown;
    }
}

void ScrollTextWidget::GetPosition(LinkTarget& out, bool cutToRecord) const {
    out.Assign(position_);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // Only the copy handed out is cut, position_ keeps its offset: record 5, offset 300 goes out
    // as record 5, offset 0.
    if (cutToRecord && picturePage_ && out.GetRecordPosition(record, offset) == 0) {
        out.SetRecordPosition(record, 0);
    }
}

void ScrollTextWidget::ReloadPage() {
    picturePage_ = false;
    MarkDirty(true);
    if (source_ != nullptr) {
        source_->SetPosition(position_);
        LinkTarget at(position_);
        source_->SeekTo(at, 0);
        ResetLayout();
        loaded_ = true;
    }
}

}  // namespace kel
