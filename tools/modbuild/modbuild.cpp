/*
 * Helpers shared by the verbs: parsing of argument text into numbers and codes, and reading and
 * writing of whole files. The parsers and the reader return nullopt on bad input and print
 * nothing, leaving the message to the caller, who passes it to Fail and returns its result as exit
 * status.
 */
#include "tools/modbuild/modbuild.h"

#include <fstream>
#include <iterator>

namespace kel::modbuild {

int Fail(std::string_view message) { return builder::Fail("modbuild", message); }

// The first character ends up in the highest byte: "ABCD" gives 0x41424344. The cast to unsigned
// char keeps a byte above 0x7F from sign-extending over the others.
std::optional<std::uint32_t> FourChars(std::string_view text) {
    if (text.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    for (const char c : text) {
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return code;
}

std::optional<std::vector<std::uint8_t>> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Only this overload takes hexadecimal: "0x10" gives 16.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t max) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return builder::WholeNumber(text.substr(2), max, 16);
    }
    return builder::WholeNumber(text, max);
}

// max must not be negative, as it is converted to unsigned.
std::optional<int> Number(std::string_view text, int min, int max) {
    const auto value = builder::WholeNumber(text, static_cast<std::uint32_t>(max));
    if (!value || static_cast<int>(*value) < min) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// One bad item rejects the whole list: "1,0x10,255" gives 1, 16, 255, but "1,256" gives nullopt.
std::optional<std::vector<std::uint8_t>> NumberList(std::string_view text) {
    std::vector<std::uint8_t> numbers;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto number = Number(text.substr(0, comma), 255);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(static_cast<std::uint8_t>(*number));
        if (comma == std::string_view::npos) {
            return numbers;
        }
        text.remove_prefix(comma + 1);
    }
}

bool WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace kel::modbuild
