// A byte buffer that grows by a fixed step: the picture decoders collect decoded rows in it. With
// the step set to the size of the whole picture, one growth holds it all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/byte_io.h"

namespace kel {

class GrowingByteBuffer {
public:
    explicit GrowingByteBuffer(std::size_t step) : step_(step > 0 ? step : 1) {}

    // Appends the bytes, growing the capacity by the step until they fit. False, with nothing
    // appended, when the capacity cannot grow that far (no memory, or a size past the limit).
    bool Append(ByteSpan bytes);
    // The step of later growths (at least 1).
    void SetStep(std::size_t step) { step_ = step > 0 ? step : 1; }

    std::size_t Capacity() const { return capacity_; }
    std::size_t Step() const { return step_; }
    std::size_t Length() const { return data_.size(); }
    ByteSpan Data() const { return data_; }

private:
    std::size_t capacity_ = 0;
    std::size_t step_;
    std::vector<std::uint8_t> data_;
};

}  // namespace kel
