/*
 * Extends the output with zero bytes; the returned pointer lasts only until the next growth.
 */
#include "store/byte_io.h"

namespace kel {

std::uint8_t* ByteWriter::Grow(std::size_t count) {
    std::vector<std::uint8_t>& out = Out();
    const std::size_t at = out.size();
    out.resize(at + count);
    return out.data() + at;
}

}  // namespace kel
