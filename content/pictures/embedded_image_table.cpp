/*
 * Keeps a table of picture slots and an index to the current one, which FindOrAdd or Select sets
 * before the size, pan and format methods are used; with no current picture these give 0, false or
 * null, or do nothing. DecodeCurrentImage makes the bitmap on demand: dirty asks for a decode, and
 * failed stops a hopeless one from running at each repaint. A change of reduction or format only
 * sets dirty and clears failed, so the work waits for the next DecodeCurrentImage. For layout,
 * BeginPass must come before the MarkSeen calls of a pass, since it moves their marks to the
 * previous pass.
 */
#include "content/pictures/embedded_image_table.h"

#include <algorithm>

#include "content/pictures/bmp_picture.h"
#include "content/pictures/jpeg_picture.h"
#include "content/pictures/picture_records.h"

namespace kel {

// kNoCurrent is the largest std::size_t, so the one range test covers both no current picture and
// an empty table. The pointer may dangle after FindOrAdd, which can move the slots.
EmbeddedImage* EmbeddedImageTable::Current() {
    return current_ < slots_.size() ? &slots_[current_] : nullptr;
}

const EmbeddedImage* EmbeddedImageTable::Current() const {
    return current_ < slots_.size() ? &slots_[current_] : nullptr;
}

EmbeddedImage* EmbeddedImageTable::Slot(std::size_t index) {
    return index < slots_.size() ? &slots_[index] : nullptr;
}

// The result is a view into the path. "a/b\c.pdb" gives "c.pdb", and a path that ends in a
// separator gives an empty name.
std::string_view EmbeddedImageTable::FileNamePart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Both names are cut to the same length, as FindOrAdd stores only that much; names that differ
// only after 32 characters match, and the keys must tell such pictures apart.
bool EmbeddedImageTable::NameMatches(const EmbeddedImage& slot, std::string_view path) {
    return std::string_view(slot.name).substr(0, kImageNameSize) ==
           FileNamePart(path).substr(0, kImageNameSize);
}

bool EmbeddedImageTable::FindOrAdd(PdbFile* document, std::uint16_t firstKey,
                                   std::uint16_t secondKey, std::uint8_t id) {
    current_ = kNoCurrent;
    if (id == kFreeImageId) {
        return false;
    }
    // A null document counts as an empty path. Its picture still gets a slot, but
    // DecodeCurrentImage marks it failed.
    const std::string_view path = document != nullptr ? document->GetPath() : std::string_view();
    std::size_t reusable = kNoCurrent;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        EmbeddedImage& slot = slots_[i];
        if (slot.firstKey == firstKey && slot.secondKey == secondKey && NameMatches(slot, path)) {
            slot.id = id;
            current_ = i;
            return true;
        }
        // The id now belongs to the picture sought, so another picture holding it gives it up. Its
        // slot can then be the reusable one noted just below.
        if (slot.id == id) {
            slot.id = kFreeImageId;
        }
        if (slot.id == kFreeImageId && reusable == kNoCurrent) {
            reusable = i;
        }
    }
    std::size_t use = 0;
    if (slots_.empty()) {
        slots_.resize(1);
    } else if (id >= slots_.size() && slots_.size() < kMaxImageSlots) {
        use = slots_.size();
        slots_.resize(std::min(slots_.size() * 2, kMaxImageSlots));
    } else if (reusable != kNoCurrent) {
        use = reusable;
    } else {
        // No slot is free, so the picture in the slot at this index is replaced. The id is in
        // range: either it was below the count already, or the table has 255 slots and the id is
        // at most 254.
        use = id;  // below the count here
    }
    EmbeddedImage& slot = slots_[use];
    // Everything but the mark of the current pass starts afresh.
    const std::uint8_t seenThisPass = slot.seenThisPass;
    // This also deletes the old bitmap and sets seenPreviousPass to 0, so WasSeen gives 0 for the
    // picture just placed here.
    slot = EmbeddedImage{};
    slot.seenThisPass = seenThisPass;
    slot.name = std::string(FileNamePart(path).substr(0, kImageNameSize));
    slot.firstKey = firstKey;
    slot.secondKey = secondKey;
    slot.id = id;
    slot.dirty = 1;
    slot.format = kJpegImageFormat;
    slot.reduction = kNewImageReduction;
    slot.document = document;
    slot.panX = kCentrePan;
    current_ = use;
    return true;
}

bool EmbeddedImageTable::Select(std::uint8_t id) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].id == id) {
            current_ = i;
            return true;
        }
    }
    return false;
}

const DibBitmap* EmbeddedImageTable::DecodeCurrentImage() {
    EmbeddedImage* image = Current();
    if (image == nullptr) {
        return nullptr;
    }
    // Dirty stays 1 after a failure, so failed has to be tested as well; the bitmap is null in
    // that case.
    if (!image->dirty || image->failed) {
        return image->bitmap.get();
    }
    // The old bitmap goes before the decode, so the two are never held together, and pointers
    // handed out for it end here.
    image->bitmap.reset();
    image->height = image->width = 0;
    std::unique_ptr<DibBitmap> bitmap;
    if (image->document != nullptr) {
        // Only the JPEG decoder takes the reduction; a BMP has its records joined first and is
        // decoded from the whole data.
        if (image->format == kJpegImageFormat) {
            bitmap = DecodeJpegPicture(*image->document, image->firstKey, image->reduction);
        } else if (const auto data = JoinPictureRecords(*image->document, image->firstKey)) {
            bitmap = DecodeBmpPicture(*data);
        }
    }
    if (!bitmap) {
        image->failed = 1;
        return nullptr;
    }
    // DibBitmap allows sides up to 65535, so the 16-bit fields hold them without loss.
    image->height = static_cast<std::uint16_t>(bitmap->Height());
    image->width = static_cast<std::uint16_t>(bitmap->Width());
    image->bitmap = std::move(bitmap);
    image->dirty = 0;
    return image->bitmap.get();
}

void EmbeddedImageTable::ReleaseBitmaps() {
    for (EmbeddedImage& slot : slots_) {
        slot.bitmap.reset();
    }
}

void EmbeddedImageTable::FreeAll() {
    for (EmbeddedImage& slot : slots_) {
        slot = EmbeddedImage{};
        // A default slot has id 0, which is a valid picture id, so the free mark must be set
        // explicitly.
        slot.id = kFreeImageId;
    }
    current_ = kNoCurrent;
}

void EmbeddedImageTable::ReleaseBitmap(std::size_t slot) {
    if (slot < slots_.size()) {
        slots_[slot].bitmap.reset();
    }
}

std::uint8_t EmbeddedImageTable::Reduction() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->reduction : 0;
}

// Centres the pan because the old offset was in pixels of the old scale, and clears failed because
// another reduction may decode where the last did not.
void EmbeddedImageTable::ChangedReduction(EmbeddedImage& image, int reduction) {
    image.reduction = static_cast<std::uint8_t>(reduction);
    image.panX = kCentrePan;
    image.dirty = 1;
    image.failed = 0;
}

bool EmbeddedImageTable::Reduce() {
    EmbeddedImage* image = Current();
    if (image == nullptr || image->reduction >= 8) {
        return false;
    }
    // A reduction of 0 goes to 1, since doubling it would get nowhere.
    ChangedReduction(*image, image->reduction == 0 ? 1 : image->reduction * 2);
    return true;
}

bool EmbeddedImageTable::Enlarge() {
    EmbeddedImage* image = Current();
    if (image == nullptr || image->reduction <= 1) {
        return false;
    }
    ChangedReduction(*image, image->reduction / 2);
    return true;
}

bool EmbeddedImageTable::SetReduction(int r) {
    const EmbeddedImage* image = Current();
    if (image == nullptr || r == image->reduction || (r != 1 && r != 2 && r != 4 && r != 8)) {
        return false;
    }
    // At most one of the two loops runs. From 4 to 1, Enlarge goes through 2; from 1 to 8, Reduce
    // goes through 2 and 4. Nothing is decoded at the steps between.
    while (Reduction() < r && Reduce()) {
    }
    while (Reduction() > r && Enlarge()) {
    }
    return true;
}

std::uint16_t EmbeddedImageTable::Height() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->height : 0;
}

std::uint16_t EmbeddedImageTable::Width() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->width : 0;
}

bool EmbeddedImageTable::IsDirty() const {
    const EmbeddedImage* image = Current();
    return image != nullptr && image->dirty != 0;
}

void EmbeddedImageTable::BeginPass() {
    for (EmbeddedImage& slot : slots_) {
        slot.seenPreviousPass = slot.seenThisPass;
        slot.seenThisPass = 0;
    }
}

void EmbeddedImageTable::MarkSeen(std::uint8_t seen) {
    if (EmbeddedImage* image = Current()) {
        image->seenThisPass = seen;
    }
}

std::uint8_t EmbeddedImageTable::WasSeen() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->seenPreviousPass : 0;
}

// Stores the corner and the size, not the far corner: x1 = 10 and x2 = 110 give left 10 and
// shownWidth 100, from which Right gets 110 again.
void EmbeddedImageTable::SetShownRect(int x1, int y1, int x2, int y2) {
    if (EmbeddedImage* image = Current()) {
        image->left = static_cast<std::uint16_t>(x1);
        image->top = static_cast<std::uint16_t>(y1);
        image->shownWidth = static_cast<std::uint16_t>(x2 - x1);
        image->shownHeight = static_cast<std::uint16_t>(y2 - y1);
    }
}

std::uint16_t EmbeddedImageTable::ShownHeight() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->shownHeight : 0;
}

std::uint16_t EmbeddedImageTable::ShownWidth() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->shownWidth : 0;
}

std::uint16_t EmbeddedImageTable::Left() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->left : 0;
}

std::uint16_t EmbeddedImageTable::Top() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->top : 0;
}

std::uint16_t EmbeddedImageTable::Right() const {
    return static_cast<std::uint16_t>(Left() + ShownWidth());
}

std::uint16_t EmbeddedImageTable::Bottom() const {
    return static_cast<std::uint16_t>(Top() + ShownHeight());
}

// Worked out from the decoded size, so it is 0 until a decode succeeds. libjpeg rounds scaled
// sizes up: a JPEG 801 rows high at reduction 4 decodes to 201 rows and gives 804 here.
std::uint16_t EmbeddedImageTable::FullHeight() const {
    return static_cast<std::uint16_t>(Height() * Reduction());
}

std::uint16_t EmbeddedImageTable::FullWidth() const {
    return static_cast<std::uint16_t>(Width() * Reduction());
}

std::int16_t EmbeddedImageTable::GetPanX() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->panX : 0;
}

std::uint16_t EmbeddedImageTable::GetPanY() const {
    const EmbeddedImage* image = Current();
    return image != nullptr ? image->panY : 0;
}

void EmbeddedImageTable::SetPanY(std::uint16_t pan) {
    if (EmbeddedImage* image = Current()) {
        image->panY = pan;
    }
}

void EmbeddedImageTable::PanLeft() {
    EmbeddedImage* image = Current();
    // A negative pan is the kCentrePan request, not an offset, so it must not be moved.
    if (image == nullptr || image->panX < 0) {
        return;
    }
    const int half = image->shownWidth / 2;
    // With a shown width of 100, a pan of 120 goes to 70, then 20, then 0.
    image->panX = static_cast<std::int16_t>(image->panX > half ? image->panX - half : 0);
}

void EmbeddedImageTable::PanRight() {
    EmbeddedImage* image = Current();
    if (image == nullptr || image->panX < 0) {
        return;
    }
    // Compared as unsigned 16-bit values: a picture narrower than its box pans to 0.
    const auto limit = static_cast<std::uint16_t>(image->width - image->shownWidth);
    const int moved = image->panX + image->shownWidth / 2;
    // Width 300 shown in 100 gives a limit of 200, so a pan of 180 moves to 200, not 230. Width 80
    // in 100 wraps to 65516, which is above 0x7FFF and gives 0.
    image->panX = static_cast<std::int16_t>(std::min<int>(moved, limit > 0x7FFF ? 0 : limit));
}

void EmbeddedImageTable::PanYUp() {
    if (EmbeddedImage* image = Current()) {
        // The test keeps the unsigned value from wrapping below 0: 40 goes to 24, 8, then 0.
        image->panY = static_cast<std::uint16_t>(image->panY > 16 ? image->panY - 16 : 0);
    }
}

void EmbeddedImageTable::PanYDown() {
    if (EmbeddedImage* image = Current()) {
        // The sum is an int, so it cannot wrap before it is held to the decoded height.
        image->panY = static_cast<std::uint16_t>(std::min<int>(image->panY + 16, image->height));
    }
}

void EmbeddedImageTable::SetFormat(std::uint8_t format) {
    EmbeddedImage* image = Current();
    // A picture read the other way is decoded again.
    if (image != nullptr && (image->format != 0) != (format != 0)) {
        image->format = format;
        image->dirty = 1;
        image->failed = 0;
    }
}

bool EmbeddedImageTable::IsFitted() const {
    const EmbeddedImage* image = Current();
    return image != nullptr && image->fitted != 0;
}

void EmbeddedImageTable::SetFitted(std::uint8_t fitted) {
    if (EmbeddedImage* image = Current()) {
        image->fitted = fitted;
    }
}

}  // namespace kel
