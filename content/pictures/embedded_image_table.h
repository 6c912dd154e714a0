// The pictures of a text view's page: one slot per picture with its decoding, reduction and pan
// state, so that a picture keeps them while the page is repainted. This is the part that turns
// the current picture into a bitmap; the layout and the text view fill in the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/pictures/dib_bitmap.h"
#include "store/pdb_file.h"

namespace kel {

inline constexpr std::size_t kImageNameSize = 32;
inline constexpr std::uint8_t kFreeImageId = 255;
inline constexpr std::uint8_t kNewImageReduction = 4;
// A pan x that asks for the picture to be centred at the next draw.
inline constexpr std::int16_t kCentrePan = -32768;
// Picture ids 0 to 254 (255 marks a free slot), so the table never holds more slots than that.
inline constexpr std::size_t kMaxImageSlots = 255;

// The picture formats of the format byte.
inline constexpr std::uint8_t kJpegImageFormat = 0;
inline constexpr std::uint8_t kBmpImageFormat = 1;  // any non-zero value

// One picture slot.
struct EmbeddedImage {
    // The file-name part of the document's path, at most 32 characters.
    std::string name;
    std::uint16_t firstKey = 0;  // the record number of the picture's first record
    std::uint16_t secondKey = 0;
    std::uint8_t id = 0;     // the picture's number on the page; kFreeImageId = free
    std::uint8_t dirty = 0;  // 1 = decode before drawing
    std::unique_ptr<DibBitmap> bitmap;
    std::uint8_t reduction = 0;   // decoded at 1/reduction: 1, 2, 4 or 8
    PdbFile* document = nullptr;  // not owned
    std::uint16_t height = 0;     // the decoded size, written by the decoder
    std::uint16_t width = 0;
    std::uint16_t shownHeight = 0;
    std::uint16_t shownWidth = 0;
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::int16_t panX = 0;
    std::uint16_t panY = 0;
    std::uint8_t format = kJpegImageFormat;
    std::uint8_t fitted = 0;
    std::uint8_t seenThisPass = 0;
    std::uint8_t seenPreviousPass = 0;
    // 1 = the last decode at this reduction gave no bitmap; it is not tried again until the
    // picture is made anew or its reduction changes.
    std::uint8_t failed = 0;
};

class EmbeddedImageTable {
public:
    EmbeddedImageTable() = default;
    EmbeddedImageTable(const EmbeddedImageTable&) = delete;
    EmbeddedImageTable& operator=(const EmbeddedImageTable&) = delete;

    // Finds the picture (same keys, same document file name) and makes it current with the id,
    // keeping its bitmap, reduction and pan; a slot that held the id for another picture is
    // freed on the way. Not found: a slot is made for it (the table grows 1, 2, 4, ... slots
    // when the id reaches the count, up to kMaxImageSlots) and it becomes current as a new
    // picture: dirty, JPEG, reduction 4, pan x centred. False, with no current picture, for the
    // id kFreeImageId.
    bool FindOrAdd(PdbFile* document, std::uint16_t firstKey, std::uint16_t secondKey,
                   std::uint8_t id);
    // The slot with the id becomes current; false, the current picture unchanged, when none has.
    bool Select(std::uint8_t id);
    EmbeddedImage* Current();
    const EmbeddedImage* Current() const;
    std::size_t SlotCount() const { return slots_.size(); }
    EmbeddedImage* Slot(std::size_t index);

    // The current picture as a bitmap, decoded first when it is dirty: a JPEG at its reduction,
    // a BMP (any non-zero format byte) at its own size; the decoded size goes into height and
    // width. Null without a current picture, when the picture cannot be decoded (it is then
    // marked failed and not decoded again until its reduction changes) or has no document.
    const DibBitmap* DecodeCurrentImage();

    // Deletes every slot's bitmap (the slots stay), or one slot's.
    void ReleaseBitmaps();
    void ReleaseBitmap(std::size_t slot);
    // Deletes every bitmap and frees every slot (the slot count stays), so that the pictures
    // are decoded again at a new size; none is current.
    void FreeAll();

    // The current picture's reduction. SetReduction: false when r is the reduction already or
    // not 1, 2, 4 or 8; else Reduce or Enlarge until it is r. Reduce (false at 8) doubles it,
    // Enlarge (false at 1) halves it; both centre the pan and make the picture dirty.
    std::uint8_t Reduction() const;
    bool SetReduction(int r);
    bool Reduce();
    bool Enlarge();
    // The decoded size of the current picture.
    std::uint16_t Height() const;
    std::uint16_t Width() const;
    bool IsDirty() const;

    // A layout pass begins: what each picture saw of this pass becomes what it saw of the one
    // before.
    void BeginPass();
    // The current picture was shown in this pass; whether it was in the pass before (0 without
    // a current picture).
    void MarkSeen(std::uint8_t seen);
    std::uint8_t WasSeen() const;
    // The box of the view the current picture is drawn in: left, top, shown width and height.
    void SetShownRect(int x1, int y1, int x2, int y2);
    std::uint16_t ShownHeight() const;
    std::uint16_t ShownWidth() const;
    std::uint16_t Left() const;
    std::uint16_t Top() const;
    std::uint16_t Right() const;
    std::uint16_t Bottom() const;
    // The size at reduction 1.
    std::uint16_t FullHeight() const;
    std::uint16_t FullWidth() const;
    std::int16_t GetPanX() const;
    std::uint16_t GetPanY() const;
    void SetPanY(std::uint16_t pan);
    // Pans by half the shown width, within the picture (nothing while the pan waits to be
    // centred); up and down by 16 pixels, within the picture.
    void PanLeft();
    void PanRight();
    void PanYUp();
    void PanYDown();
    // 0 a JPEG picture, else a BMP one; a change makes the picture decode again.
    void SetFormat(std::uint8_t format);
    bool IsFitted() const;
    void SetFitted(std::uint8_t fitted);

    // The slot's name equals the file-name part of the path over at most 32 characters.
    static bool NameMatches(const EmbeddedImage& slot, std::string_view path);
    // The text after the last '/' or '\' (the whole path when there is none).
    static std::string_view FileNamePart(std::string_view path);

private:
    void ChangedReduction(EmbeddedImage& image, int reduction);

    static constexpr std::size_t kNoCurrent = static_cast<std::size_t>(-1);

    std::size_t current_ = kNoCurrent;  // an index: the slots move when the table grows
    std::vector<EmbeddedImage> slots_;
};

}  // namespace kel
