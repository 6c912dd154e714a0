#include "core/media/offset_stream.h"

#include <cstdio>
#include <limits>
#include <span>

namespace kel {

std::unique_ptr<OffsetStream> OffsetStream::Open(std::string_view devicePath,
                                                 std::uint64_t base) {
    platform::File file = platform::File::OpenExisting(devicePath, platform::FileAccess::kRead);
    if (!file.IsOpen()) {
        return nullptr;
    }
    const std::optional<std::uint64_t> size = file.Size();
    if (!size) {
        return nullptr;
    }
    return std::unique_ptr<OffsetStream>(new OffsetStream(std::move(file), base, *size));
}

std::size_t OffsetStream::Read(void* out, std::size_t size, std::size_t count) {
    if (!file_.IsOpen() || size == 0 || count == 0 ||
        count > std::numeric_limits<std::size_t>::max() / size) {
        return 0;
    }
    std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(out), size * count);
    const std::optional<std::size_t> read = file_.ReadAt(position_, bytes);
    if (!read) {
        return 0;
    }
    // Only whole items count, and the position moves past them alone, as the C library's does
    // for a read cut short at the end of the file.
    const std::size_t items = *read / size;
    position_ += items * size;
    return items;
}

int OffsetStream::Seek(std::int64_t offset, int whence) {
    if (!file_.IsOpen()) {
        return -1;
    }
    // Positions are taken in the file, where a stream of a file below 2^63 bytes cannot
    // overflow.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 2;
    std::int64_t from = 0;
    switch (whence) {
        case SEEK_SET:
            from = static_cast<std::int64_t>(base_);
            break;
        case SEEK_CUR:
            from = static_cast<std::int64_t>(position_);
            break;
        case SEEK_END:
            from = static_cast<std::int64_t>(size_);
            break;
        default:
            return -1;
    }
    if (offset > kLimit || offset < -kLimit) {
        return -1;
    }
    const std::int64_t target = from + offset;
    if (target < static_cast<std::int64_t>(base_)) {
        return -1;
    }
    position_ = static_cast<std::uint64_t>(target);
    return 0;
}

std::int64_t OffsetStream::Tell() const {
    if (!file_.IsOpen()) {
        return -1;
    }
    return static_cast<std::int64_t>(position_ - base_);
}

}  // namespace kel
