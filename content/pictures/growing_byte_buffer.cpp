/*
 * Appends bytes to a vector whose capacity is counted here in whole steps; the checks and the
 * reserve come before any change, so a failed Append leaves data and capacity as they were.
 */
#include "content/pictures/growing_byte_buffer.h"

#include <new>
#include <stdexcept>

namespace kel {

bool GrowingByteBuffer::Append(ByteSpan bytes) {
    const std::size_t needed = data_.size() + bytes.size();
    if (needed < data_.size() || needed > data_.max_size()) {
        return false;
    }
    if (needed > capacity_) {
        // Whole steps past the capacity, without overflowing.
        const std::size_t steps = (needed - capacity_ + step_ - 1) / step_;
        if (steps > (data_.max_size() - capacity_) / step_) {
            return false;
        }
        const std::size_t grown = capacity_ + steps * step_;
        try {
            data_.reserve(grown);
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        capacity_ = grown;
    }
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return true;
}

}  // namespace kel
