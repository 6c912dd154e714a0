// Bounded big-endian access to stored bytes. Every format reader reads through ByteReader, which
// fails rather than reads past the end of the bytes it was given; the module builder writes each
// structure with the ByteWriter getter of the same name, so a layout reads the same both ways.
// The few little-endian structures (the user's database headers, BMP pictures) use the Le
// getters. store/format/ defines each stored layout with these two.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

using ByteSpan = std::span<const std::uint8_t>;

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteSpan bytes, std::size_t position = 0)
        : bytes_(bytes),
          position_(position <= bytes.size() ? position : bytes.size()),
          failed_(position > bytes.size()) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    // True once any read or seek went past the end; the cursor then stays where it was.
    bool Failed() const { return failed_; }
    bool Ok() const { return !failed_; }

    bool Seek(std::size_t position) {
        if (position > bytes_.size()) {
            failed_ = true;
            return false;
        }
        position_ = position;
        return true;
    }
    bool Skip(std::size_t count) {
        if (count > Remaining()) {
            failed_ = true;
            return false;
        }
        position_ += count;
        return true;
    }

    // The next byte without moving past it; nullopt at the end.
    std::optional<std::uint8_t> PeekU8() const {
        return position_ < bytes_.size() ? std::optional<std::uint8_t>(bytes_[position_])
                                         : std::nullopt;
    }

    // The next value, or 0 (and Failed) when it does not fit.
    std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
    std::uint32_t U24() { return static_cast<std::uint32_t>(Take(3)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
    std::uint16_t U16Le() { return static_cast<std::uint16_t>(TakeLe(2)); }
    std::uint32_t U32Le() { return static_cast<std::uint32_t>(TakeLe(4)); }

    // The next count bytes, or an empty span (and Failed) when they do not fit.
    ByteSpan Bytes(std::size_t count) {
        if (count > Remaining()) {
            failed_ = true;
            return {};
        }
        const ByteSpan part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

    // A fixed-width text field: the bytes up to the first NUL within width.
    std::string Text(std::size_t width) {
        const ByteSpan field = Bytes(width);
        std::size_t length = 0;
        while (length < field.size() && field[length] != 0) {
            ++length;
        }
        return std::string(reinterpret_cast<const char*>(field.data()), length);
    }

    // Values at an absolute offset; nullopt when they do not fit.
    static std::optional<std::uint8_t> U8At(ByteSpan bytes, std::size_t offset) {
        return ValueAt<std::uint8_t>(bytes, offset, 1);
    }
    static std::optional<std::uint16_t> U16At(ByteSpan bytes, std::size_t offset) {
        return ValueAt<std::uint16_t>(bytes, offset, 2);
    }
    static std::optional<std::uint32_t> U32At(ByteSpan bytes, std::size_t offset) {
        return ValueAt<std::uint32_t>(bytes, offset, 4);
    }

private:
    std::uint64_t Take(std::size_t width) {
        if (width > Remaining()) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | bytes_[position_ + i];
        }
        position_ += width;
        return value;
    }
    std::uint64_t TakeLe(std::size_t width) {
        const ByteSpan bytes = Bytes(width);
        std::uint64_t value = 0;
        for (std::size_t i = bytes.size(); i > 0; --i) {
            value = (value << 8) | bytes[i - 1];
        }
        return value;
    }

    template <typename T>
    static std::optional<T> ValueAt(ByteSpan bytes, std::size_t offset, std::size_t width) {
        if (offset > bytes.size() || width > bytes.size() - offset) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | bytes[offset + i];
        }
        return static_cast<T>(value);
    }

    ByteSpan bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// Appends big-endian values to a byte vector (the builder's side of ByteReader).
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(&out) {}

    std::size_t Position() const { return Out().size(); }

    ByteWriter& U8(std::uint8_t value) { return Put(value, 1); }
    ByteWriter& U16(std::uint16_t value) { return Put(value, 2); }
    ByteWriter& U24(std::uint32_t value) { return Put(value, 3); }
    ByteWriter& U32(std::uint32_t value) { return Put(value, 4); }
    ByteWriter& U16Le(std::uint16_t value) { return PutLe(value, 2); }
    ByteWriter& U32Le(std::uint32_t value) { return PutLe(value, 4); }
    ByteWriter& Bytes(ByteSpan bytes) {
        std::copy(bytes.begin(), bytes.end(), Grow(bytes.size()));
        return *this;
    }
    ByteWriter& Bytes(std::string_view text) {
        std::copy(text.begin(), text.end(), Grow(text.size()));
        return *this;
    }
    ByteWriter& Zeros(std::size_t count) {
        Grow(count);
        return *this;
    }
    // Zeros up to an offset counted from the start of the output (none when it is there or past
    // it): how a layout's next field is reached.
    ByteWriter& PadTo(std::size_t offset) {
        return Zeros(offset > Position() ? offset - Position() : 0);
    }
    // A fixed-width text field, cut to width and padded with NULs.
    ByteWriter& Text(std::string_view text, std::size_t width) {
        const std::size_t n = text.size() < width ? text.size() : width;
        Bytes(text.substr(0, n));
        return Zeros(width - n);
    }

    // Overwrites a value written earlier (offset counted from the start of the output).
    void PatchU16(std::size_t offset, std::uint16_t value) { Patch(offset, value, 2); }
    void PatchU32(std::size_t offset, std::uint32_t value) { Patch(offset, value, 4); }

    const std::vector<std::uint8_t>& Data() const { return Out(); }
    std::vector<std::uint8_t> Take() { return std::move(Out()); }

private:
    std::vector<std::uint8_t>& Out() { return out_ != nullptr ? *out_ : own_; }
    const std::vector<std::uint8_t>& Out() const { return out_ != nullptr ? *out_ : own_; }

    // Every write appends through here: the output grows by count zero bytes, and the result
    // points at the first of them. It is out of line because GCC 12's optimiser, seeing the
    // vector grow inside a caller, warns of writes past an end it has sized wrongly
    // (-Wstringop-overflow).
    std::uint8_t* Grow(std::size_t count);
    ByteWriter& Put(std::uint64_t value, std::size_t width) {
        std::uint8_t* to = Grow(width);
        for (std::size_t i = width; i > 0; --i) {
            *to++ = static_cast<std::uint8_t>(value >> (8 * (i - 1)));
        }
        return *this;
    }
    ByteWriter& PutLe(std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            Out().push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    void Patch(std::size_t offset, std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            Out().at(offset + i) = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
        }
    }

    std::vector<std::uint8_t>* out_ = nullptr;
    std::vector<std::uint8_t> own_;
};

// The whole Entry::kSize-byte entries of a record from byte from on, in order, at most
// maxCount of them (a trailing partial entry is not an entry): how every list of fixed-size
// entries is read.
template <typename Entry>
std::vector<Entry> ReadWholeEntries(ByteSpan record, std::size_t from = 0,
                                    std::size_t maxCount = SIZE_MAX) {
    std::vector<Entry> entries;
    ByteReader in(record, from);
    while (entries.size() < maxCount && in.Remaining() >= Entry::kSize) {
        entries.push_back(Entry::Read(in));
    }
    return entries;
}

// The bytes of a list of fixed-size entries, each written as Entry::Write writes it.
template <typename Entry>
std::vector<std::uint8_t> WholeEntryBytes(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(entries.size() * Entry::kSize);
    ByteWriter out(bytes);
    for (const Entry& e : entries) {
        e.Write(out);
    }
    return bytes;
}

}  // namespace kel
