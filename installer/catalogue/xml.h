// The installer's own reader of the catalogue's XML: CXML is an element (name, attributes in
// ascending order of their names, text, children) and the parser that fills it from a file read
// in pieces; CAttribute is one name and value. It accepts what catalogues use (elements, their
// attributes in double or single quotes, self-closing elements, nesting, text) and skips
// declarations and comments between elements. It does not validate: a malformed tag gives a
// warning, to the caller's callback, and reading goes on.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"

namespace kel::installer {

// Where the warnings of the reader go: message boxes in the program, a recorder in tests.
using XmlWarnings = std::function<void(std::string_view)>;

// An open file read from its current position in pieces of at most 8192 bytes.
class XmlInput {
public:
    static constexpr std::size_t kPieceBytes = 8192;
    explicit XmlInput(DesktopFile& file) : file_(file) {}
    // The next byte, or -1 at the end of the file.
    int Get();

private:
    DesktopFile& file_;
    std::array<char, kPieceBytes> piece_{};
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool end_ = false;
};

// The C library's integer conversion of at most the first 32 characters; 0 when there is none.
int TextToInt(std::string_view text);
// A real number from at most the first 32 characters, after an "E" is put before a sign that
// stands at position 2 or later behind anything but a blank or "E" (so 1.5+3 reads as 1.5E+3);
// 0 when there is none.
float TextToReal(std::string_view text);

class CAttribute {
public:
    CAttribute(std::string name, std::string value)
        : name_(std::move(name)), value_(std::move(value)) {}
    const std::string& GetName() const { return name_; }
    const std::string& GetValue() const { return value_; }
    int GetInt() const { return TextToInt(value_); }
    float GetReal() const { return TextToReal(value_); }

private:
    friend class CXML;
    std::string name_;
    std::string value_;
};

class CXML {
public:
    // Elements nested deeper than this are skipped with a warning, so that no file can run the
    // reader out of stack.
    static constexpr int kMaxDepth = 100;

    CXML() = default;
    CXML(const CXML&) = delete;
    CXML& operator=(const CXML&) = delete;

    // Finds the element named root (any element for an empty name), skipping declarations and
    // comments, and parses it into this element; 1 on success, 0 when the file ended first.
    int Load(XmlInput& input, std::string_view root, const XmlWarnings& warnings);
    // The next tag, "<" to the first ">" outside quotes (a single-quoted value written with double
    // quotes); text before it goes to this element's text. At the end of the file what was
    // gathered of a tag.
    std::string ReadTag(XmlInput& input);
    // Parses one element from its opening tag and, unless it closes itself, its body.
    void ParseElement(std::string tag, XmlInput& input, const XmlWarnings& warnings, int depth = 0);

    // Replaces the value of an attribute of the same name, else inserts it in name order.
    void AddAttribute(std::string name, std::string value);
    // A child without a name is named "Unknown".
    void AddChild(std::unique_ptr<CXML> child);
    void Clear();
    void SetName(std::string name) { name_ = std::move(name); }

    const std::string& Name() const { return name_; }
    const std::string& Text() const { return text_; }
    const CXML* Parent() const { return parent_; }
    bool EndOfFile() const { return endOfFile_; }

    // The cursors belong to the element: one loop at a time over its children or attributes.
    CXML* FirstChild();
    CXML* NextChild();
    const CAttribute* FirstAttribute();
    const CAttribute* NextAttribute();
    // Moves the cursor one attribute back: null before the first.
    const CAttribute* PrevAttribute();

    // Whether the tag opens the element named name (any element for an empty name).
    static bool IsRootTag(std::string_view tag, std::string_view name);
    // Replaces "&amp;", "&lt;", "&gt;", "&apos;" and "&quot;", each everywhere, in that order.
    static std::string Unescape(std::string text);

private:
    void AppendText(std::string_view run);
    void SkipBody(XmlInput& input, const std::string& endTag);

    std::vector<std::unique_ptr<CXML>> children_;
    std::string name_;
    CXML* parent_ = nullptr;
    std::string text_;
    bool endOfFile_ = false;
    std::vector<CAttribute> attributes_;
    std::size_t attributeCursor_ = 0;  // kBeforeFirst, or an index (the size: past the last)
    std::size_t childCursor_ = 0;
    static constexpr std::size_t kBeforeFirst = static_cast<std::size_t>(-1);
};

}  // namespace kel::installer
