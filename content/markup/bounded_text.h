// BoundedText: the output of the text decorators, which never grows past the capacity it is
// given. A piece is written whole or not at all, and once a piece did not fit nothing more is
// written: a decorated text that would not fit is cut between two pieces, so no tag is ever cut
// in half.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace kel {

class BoundedText {
public:
    explicit BoundedText(std::size_t capacity) : capacity_(capacity) {}

    bool Append(std::string_view piece) {
        if (full_ || piece.size() > capacity_ - text_.size()) {
            full_ = true;
            return false;
        }
        text_.append(piece);
        return true;
    }
    bool Append(char c) { return Append(std::string_view(&c, 1)); }

    // A piece did not fit: the text was cut there.
    bool Full() const { return full_; }
    std::size_t Size() const { return text_.size(); }
    std::size_t Capacity() const { return capacity_; }
    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    std::size_t capacity_;
    bool full_ = false;
};

}  // namespace kel
