// A clip's bytes as the decoder reads them: a file from a byte offset to its end, seen as a
// stream of its own, so that a clip can sit behind other data in a module file. Byte 0 of the
// stream is the offset's byte of the file; the stream never reaches before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/device_file.h"

namespace kel {

class OffsetStream {
public:
    // The stream of the file (a device path) from base on; null when the file does not open.
    static std::unique_ptr<OffsetStream> Open(std::string_view devicePath, std::uint64_t base);

    // As fread: reads up to count items of size bytes at the position and moves past them;
    // the number of whole items read (0 at the end, on an error or after Close).
    std::size_t Read(void* out, std::size_t size, std::size_t count);
    // As fseek, whence 0 from the stream's start, 1 from the position, 2 from the end of the
    // file: 0, or -1 (the position kept) for a place before the stream's start, an unknown
    // whence or a closed stream.
    int Seek(std::int64_t offset, int whence);
    // The position in the stream (the file's position less the base); -1 when closed.
    std::int64_t Tell() const;
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }

private:
    OffsetStream(platform::File file, std::uint64_t base, std::uint64_t size)
        : file_(std::move(file)), base_(base), size_(size), position_(base) {}

    platform::File file_;
    std::uint64_t base_;
    std::uint64_t size_;
    // In the file.
    std::uint64_t position_;
};

}  // namespace kel
