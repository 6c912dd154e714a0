// MediaBarHost: what the media bar asks of the reader engine: taking the bar off the screen,
// opening a media file in the current pane, listing the library's media files, the verse chooser
// over an audio module, and a new audio module document to bind.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kel {

class SplitModuleDocument;

class MediaBarHost {
public:
    virtual ~MediaBarHost() = default;

    virtual void RemoveMediaBar() = 0;
    // Opens the file in the current pane (which plays it).
    virtual void OpenMediaFile(std::string_view file) = 0;
    // The document list's menu of the media files, at the point.
    virtual void ShowMediaFileList(int x, int y) = 0;
    virtual void ShowVerseChooser(SplitModuleDocument& audio, std::uint16_t book,
                                  std::uint16_t chapter, std::uint16_t verse) = 0;
    // Null when none can be made.
    virtual std::unique_ptr<SplitModuleDocument> MakeAudioDocument() = 0;
};

}  // namespace kel
