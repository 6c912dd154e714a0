/*
 * Turns a stream of bytes into a tree of elements. Load takes tags one after another from ReadTag
 * until one opens the wanted root, then ParseElement reads that tag's attributes and calls itself
 * for each child until the matching end tag. ReadTag also gathers the text between tags into the
 * element it is called on. All levels read from the same XmlInput, so each call goes on exactly
 * where the last one stopped. The end of the file is noted per element: a parent learns of it from
 * its own next read.
 */
#include "installer/catalogue/xml.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kel::installer {
namespace {

// The name of a tag: after "<" up to the first blank, or without a blank up to the closing ">"
// and without a "/" just before it.
std::string_view TagName(std::string_view tag) {
    // The tag must hold at least one character, as substr throws on an empty one; both callers see
    // to that first.
    std::string_view rest = tag.substr(1);
    const auto blank = std::find_if(rest.begin(), rest.end(), IsBlank);
    if (blank != rest.end()) {
        return rest.substr(0, static_cast<std::size_t>(blank - rest.begin()));
    }
    // The ">" has to go first, as it hides the "/" of a self-closing tag: "<br/>" becomes "br/"
    // and then "br". An end tag keeps its leading slash, so "</a>" gives "/a".
    if (!rest.empty() && rest.back() == '>') {
        rest.remove_suffix(1);
    }
    if (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    return rest;
}

// The text with every from replaced by to, left to right (a new text: GCC's release analysis
// misreads replacing in place).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // The search goes on behind each match in the source, so text just put in is not searched
    // again. An empty from would match at the same place forever.
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos;
         at = text.find(from, start)) {
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

int XmlInput::Get() {
    // Both start at 0, so the first call reads a piece. Once a read gives nothing, end_ makes
    // further calls return -1 without touching the file.
    if (position_ == length_) {
        if (end_) {
            return -1;
        }
        length_ = file_.Read(piece_);
        position_ = 0;
        if (length_ == 0) {
            end_ = true;
            return -1;
        }
    }
    // Without the cast a byte such as 0xFF could come out as -1 where char is signed, and would
    // pass for the end of the file.
    return static_cast<unsigned char>(piece_[position_++]);
}

int TextToInt(std::string_view text) {
    text = text.substr(0, 32);
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    // Beyond the 32-bit range the conversion saturates, as the desktop's does.
    std::int64_t value = 0;
    // One more than the largest int, so that a negative number can still reach -2147483648.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at each digit keeps value * 10 + 9 far inside 64 bits, however many digits
        // follow.
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    // A positive value is capped one lower: "2147483648" gives 2147483647, while "-2147483648" is
    // kept as it is.
    value = negative ? -value : std::min<std::int64_t>(value, std::numeric_limits<int>::max());
    return static_cast<int>(value);
}

float TextToReal(std::string_view text) {
    std::string number(text);
    const std::size_t plus = number.rfind('+');
    const std::size_t minus = number.rfind('-');
    // The last sign in the text is the one that may start an exponent. In "1.5+3" it stands at 3
    // behind a "5", so the text becomes "1.5E+3" and reads as 1500.
    std::size_t sign = plus == std::string::npos    ? minus
                       : minus == std::string::npos ? plus
                                                    : std::max(plus, minus);
    if (sign != std::string::npos && sign >= 2) {
        const char before = number[sign - 1];
        if (before != ' ' && before != 'E' && before != 'e') {
            number.insert(sign, 1, 'E');
        }
    }
    // The cut comes after the insertion, so an added "E" counts among the 32 characters.
    std::string_view rest = std::string_view(number).substr(0, 32);
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    // from_chars takes a leading minus but no plus.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
    }
    float value = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // A number outside the range of float is an error too and gives 0. Characters behind a number
    // that reads are ignored.
    return result.ec == std::errc() ? value : 0.0f;
}

// The name, the parent and the end-of-file mark stay; ParseElement relies on the last when the
// file ended inside the opening tag.
void CXML::Clear() {
    attributes_.clear();
    children_.clear();
    text_.clear();
    attributeCursor_ = 0;
    childCursor_ = 0;
}

void CXML::AppendText(std::string_view run) {
    // Each run ends in a line feed, so runs parted by a child stay apart: "one<b/>two" gathers as
    // "one" and "two" on lines of their own. A run of blanks adds nothing.
    run = TrimText(run);
    if (!run.empty()) {
        text_ += run;
        text_ += '\n';
    }
}

std::string CXML::ReadTag(XmlInput& input) {
    std::string run;
    bool quoted = false;  // a double-quoted stretch of text may hold "<"
    for (int c = input.Get();; c = input.Get()) {
        if (c < 0) {
            AppendText(run);
            endOfFile_ = true;
            return {};
        }
        if (c == '<' && !quoted) {
            break;
        }
        if (c == '"') {
            quoted = !quoted;
        }
        run += static_cast<char>(c);
    }
    AppendText(run);
    std::string tag = "<";
    char quote = 0;
    for (int c = input.Get();; c = input.Get()) {
        if (c < 0) {
            endOfFile_ = true;
            return tag;
        }
        const char ch = static_cast<char>(c);
        // A comment runs to "-->": quotes in its text ("the reader's") open no value.
        if (tag.starts_with("<!--")) {
            tag += ch;
            if (tag.size() >= 7 && tag.ends_with("-->")) {
                return tag;
            }
            continue;
        }
        if (quote != 0) {
            // Either kind of delimiter is written as a double quote, so ParseElement has one kind
            // to look for. A ">" inside a value is kept as part of it and does not end the tag.
            tag += ch == quote ? '"' : ch;
            if (ch == quote) {
                quote = 0;
            }
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
            tag += '"';
        } else {
            tag += ch;
            if (ch == '>') {
                return tag;
            }
        }
    }
}

void CXML::ParseElement(std::string tag, XmlInput& input, const XmlWarnings& warnings, int depth) {
    // For the root this also drops the text that Load gathered while looking for it.
    Clear();
    // The code below reads the first and last characters, so the tag must not be empty.
    if (tag.empty()) {
        tag.push_back(' ');
    }
    if (tag[0] != '<') {
        return;
    }
    name_ = std::string(TagName(tag));
    if (!name_.empty() && name_[0] == '/') {
        warnings(std::string("Warning Element Terminator exists without matching initial Block ") +
                 name_);
    }
    if (tag.back() != '>') {
        warnings("Warning Tag Block is Incomplete");
    }
    bool body = true;
    // The ">" and a "/" before it become blanks, so that trimming removes them and they do not end
    // up among the attributes. The name was taken before this.
    tag.back() = ' ';
    if (tag.size() >= 2 && tag[tag.size() - 2] == '/') {
        tag[tag.size() - 2] = ' ';
        body = false;
    }
    std::string_view rest = TrimText(std::string_view(tag).substr(1 + name_.size()));
    // With a="1" b="2" the first "=" is at 1 and the quotes are at 2 and 4, so a gets 1 and the
    // rest starts at b. Each pass removes at least one closing quote, so the loop ends.
    while (rest.size() > 1) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            break;
        }
        const std::size_t open = rest.find('"', equals + 1);
        const std::size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
        if (close == std::string_view::npos) {
            break;  // a value without its closing quote ends the attributes
        }
        AddAttribute(std::string(TrimText(rest.substr(0, equals))),
                     std::string(rest.substr(open + 1, close - open - 1)));
        rest.remove_prefix(close + 1);
        while (!rest.empty() && IsBlank(rest.front())) {
            rest.remove_prefix(1);
        }
    }
    // A self-closing element leaves the input just behind its tag, where the parent goes on with
    // the next sibling.
    if (!body) {
        return;
    }
    const std::string endTag = std::string("</") + name_ + ">";
    // The root has depth 0. An element at depth 100 still keeps its name and attributes; its body
    // is read past, because the parent must go on behind its end tag.
    if (depth >= kMaxDepth) {
        warnings("Warning Elements nested too deeply are skipped");
        SkipBody(input, endTag);
        return;
    }
    while (!endOfFile_) {
        std::string next = ReadTag(input);
        if (next == endTag) {
            break;
        }
        // An empty tag means the file ended, and the loop condition then stops the loop. Comments
        // and declarations make no child.
        if (next.empty() || (next.size() > 1 && (next[1] == '!' || next[1] == '?'))) {
            continue;
        }
        auto child = std::make_unique<CXML>();
        child->parent_ = this;
        child->ParseElement(std::move(next), input, warnings, depth + 1);
        // A child without a name, as from "<>", is dropped with all it holds, so the name
        // "Unknown" is not given to parsed elements.
        if (!child->name_.empty()) {
            AddChild(std::move(child));
        }
    }
    if (!text_.empty() && text_.back() == '\n') {
        text_.back() = ' ';
    }
}

void CXML::SkipBody(XmlInput& input, const std::string& endTag) {
    // A loop in place of recursion, so the depth of what is skipped costs no stack. ReadTag still
    // adds the text it passes to this element.
    while (!endOfFile_ && ReadTag(input) != endTag) {
    }
}

void CXML::AddAttribute(std::string name, std::string value) {
    // Stops at the first name not less than the new one, which is both the place of an equal name
    // and the place to insert. Names thus stay sorted and unique, and a repeated attribute keeps
    // its last value. Inserting may move the others, so pointers got from the cursor methods do
    // not outlast it.
    auto it = std::find_if(attributes_.begin(), attributes_.end(),
                           [&](const CAttribute& a) { return a.name_ >= name; });
    if (it != attributes_.end() && it->name_ == name) {
        it->value_ = std::move(value);
    } else {
        attributes_.insert(it, CAttribute(std::move(name), std::move(value)));
    }
}

void CXML::AddChild(std::unique_ptr<CXML> child) {
    if (child->name_.empty()) {
        child->name_ = "Unknown";
    }
    child->parent_ = this;
    // The element owns its children through pointers, so a child stays at its address when the
    // list grows.
    children_.push_back(std::move(child));
}

CXML* CXML::FirstChild() {
    childCursor_ = 0;
    return children_.empty() ? nullptr : children_[0].get();
}

// Steps before it reads, so FirstChild has to come first or the first child is missed. At the end
// the cursor rests on the size and further calls give null.
CXML* CXML::NextChild() {
    if (childCursor_ < children_.size()) {
        ++childCursor_;
    }
    return childCursor_ < children_.size() ? children_[childCursor_].get() : nullptr;
}

const CAttribute* CXML::FirstAttribute() {
    attributeCursor_ = 0;
    return attributes_.empty() ? nullptr : &attributes_[0];
}

const CAttribute* CXML::NextAttribute() {
    if (attributeCursor_ == kBeforeFirst) {
        attributeCursor_ = 0;
    } else if (attributeCursor_ < attributes_.size()) {
        ++attributeCursor_;
    }
    return attributeCursor_ < attributes_.size() ? &attributes_[attributeCursor_] : nullptr;
}

// From past the last attribute this steps back to the last one. At the first it moves to
// kBeforeFirst, from where NextAttribute gives the first again.
const CAttribute* CXML::PrevAttribute() {
    if (attributeCursor_ == kBeforeFirst || attributeCursor_ == 0) {
        attributeCursor_ = kBeforeFirst;
        return nullptr;
    }
    --attributeCursor_;
    return attributeCursor_ < attributes_.size() ? &attributes_[attributeCursor_] : nullptr;
}

bool CXML::IsRootTag(std::string_view tag, std::string_view name) {
    // Has to come before TagName, which needs a character to skip.
    if (tag.empty() || tag[0] != '<') {
        return false;
    }
    return name.empty() || TagName(tag) == name;
}

std::string CXML::Unescape(std::string text) {
    text = ReplaceAll(text, "&amp;", "&");
    text = ReplaceAll(text, "&lt;", "<");
    text = ReplaceAll(text, "&gt;", ">");
    text = ReplaceAll(text, "&apos;", "'");
    return ReplaceAll(text, "&quot;", "\"");
}

int CXML::Load(XmlInput& input, std::string_view root, const XmlWarnings& warnings) {
    name_ = std::string(root);
    while (true) {
        std::string tag = ReadTag(input);
        // With an empty root any tag would match, so without this "<?xml ...?>" would be taken for
        // the root.
        const bool declaration = tag.size() > 1 && (tag[1] == '?' || tag[1] == '!');
        // Tested before the end of the file, as a root tag cut off there is still parsed, with a
        // warning, and counts as loaded. Tags are looked at one by one without regard to nesting,
        // so the root may lie inside other elements.
        if (!declaration && IsRootTag(tag, root)) {
            ParseElement(std::move(tag), input, warnings);
            // This covers the root's own text; children's texts and attribute values keep their
            // entities.
            text_ = Unescape(std::move(text_));
            return 1;
        }
        if (endOfFile_) {
            text_.clear();
            return 0;
        }
    }
}

}  // namespace kel::installer
