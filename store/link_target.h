// LinkTarget: the one value that names where something points. It is the target of a tapped link
// (a verse, a note, a Strong's number, a dictionary word, a command line, a web address, a
// multimedia item, a place in another book) and a position inside a document (a verse, a record
// and offset, a key number, a scroll index). Text sources keep their current position as one, the
// text view keeps its page positions and link requests in them, and the engine follows links by
// their kind.
//
// The value has six 16-bit numbers, a 64-byte zero-terminated text and a signed kind. A web address
// (kind 28) also owns a copy of the address of any length. Bytes of the text area past its
// terminator are always zero, so that comparing whole values compares only what was stored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

// The kinds a value carries: the link kinds of the mark-up's link tags and the positions of
// documents. Every other number is a valid kind too (the mark-up's other link tags and the view's
// actions); those are held and compared as plain values.
enum LinkKind : std::int32_t {
    kLinkNone = -1,            // no target
    kLinkNote = 0,             // a note: anchor position, a fourth number and the note number
    kLinkVerse = 1,            // book, chapter, verse
    kLinkStrongsWord = 2,      // a Strong's number word
    kLinkRecordPosition = 13,  // a text position in a module: record and offset
    kLinkDictionaryWord = 16,  // a dictionary word
    kLinkCommand = 17,         // a command line
    kLinkKeyNumber = 18,       // a key number (note or lexicon page)
    kLinkScrollIndex = 20,     // a scroll position index
    kLinkUrl = 28,             // a web address
    kLinkMultimedia = 29,      // a multimedia item
    kLinkRecordOffset = 30,    // a record and offset in another book
};

class LinkTarget {
public:
    static constexpr std::size_t kNumberCount = 6;
    static constexpr std::size_t kTextSize = 64;
    // The longest text SetText keeps.
    static constexpr std::size_t kMaxText = kTextSize - 1;
    // The longest link label and word (SetShortText, SetStrongsWord, SetDictionaryWord).
    static constexpr std::size_t kMaxWord = 30;
    // ParseVerse reads at most this many characters of its text.
    static constexpr std::size_t kMaxVerseText = 32;

    // Numbers zero, text empty, the given kind.
    explicit LinkTarget(std::int32_t kind = kLinkNone);
    // Copies take their own copy of a web address; a moved-from value is left empty (kind -1).
    LinkTarget(const LinkTarget& other) = default;
    LinkTarget(LinkTarget&& other) noexcept;
    LinkTarget& operator=(const LinkTarget& other) = default;
    LinkTarget& operator=(LinkTarget&& other) noexcept;
    ~LinkTarget() = default;

    // Copies the numbers, the text, the kind and, for a web address, the address. Assigning a
    // value to itself changes nothing. (The copy constructor serves the plain copy constructions.)
    LinkTarget& Assign(const LinkTarget& other);
    void SetValue(const LinkTarget& other);

    // Drops a web address, empties the text and zeroes the numbers; the kind stays.
    void Clear();

    std::int32_t Kind() const { return kind_; }
    // Clears the value first when clear is set. A value that stops being a web address drops its
    // address.
    void SetKind(std::int32_t kind, bool clear = true);

    // Setters: each sets its kind and stores its numbers; the text is kept unless said.
    void SetNoteLink(std::uint16_t first, std::uint16_t second, std::uint16_t third,
                     std::uint16_t fourth, std::uint16_t note);
    void SetVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // Book, chapter and verse from the first numbers of three pieces separated by '.' in the
    // first kMaxVerseText characters. Returns 0; 1 (value unchanged) when there are fewer than two
    // dots or a number does not fit 16 bits.
    int ParseVerse(std::string_view text);
    // The word (at most kMaxWord characters) becomes the text.
    void SetStrongsWord(std::string_view word);
    void SetDictionaryWord(std::string_view word);
    void SetRecordPosition(std::uint16_t record, std::uint16_t offset);
    void SetKeyNumber(std::uint16_t number);
    void SetScrollIndex(std::uint16_t index);
    // Keeps its own copy of the address, of any length (up to a NUL); the label text is kept.
    void SetUrl(std::string_view address);
    void SetRecordOffsetLink(std::uint16_t record, std::uint16_t offset);

    // Text setters; they keep the kind and the numbers. The text stops at a NUL.
    // The link label (the text after ';' in a link tag): at most kMaxWord characters.
    void SetShortText(std::string_view text);
    // At most kMaxText characters.
    void SetText(std::string_view text);

    // Getters: 0 with the outputs filled when the value is of the getter's kind, else 1 with the
    // outputs untouched.
    int GetNoteLink(std::uint16_t& first, std::uint16_t& second, std::uint16_t& third,
                    std::uint16_t& fourth, std::uint16_t& note) const;
    int GetVerse(std::uint16_t& book, std::uint16_t& chapter, std::uint16_t& verse) const;
    int GetRecordPosition(std::uint16_t& record, std::uint16_t& offset) const;
    int GetKeyNumber(std::uint16_t& number) const;
    int GetScrollIndex(std::uint16_t& index) const;
    // The value's own address text; 1 as well for a web address that holds none (made by
    // SetKind or emptied by Clear).
    int GetUrl(std::string_view& address) const;
    int GetRecordOffsetLink(std::uint16_t& record, std::uint16_t& offset) const;
    // The text of a word (kinds 2, 16 and 29).
    int GetWord(std::string& word) const;

    // The text whatever the kind; its data() is zero-terminated.
    std::string_view Text() const { return std::string_view(text_.data()); }
    void CopyText(std::string& out) const { out.assign(Text()); }

    // Equal when the kinds match and the parts the kind compares are equal: nothing for kind -1;
    // the numbers of notes, verses, key numbers and scroll indexes; the texts of words and of the
    // word and reference links (2, 3, 5, 6, 8, 9, 10, 11, 16, 21, 29); the record of a record
    // position and its offset unless recordOnly is set; for web addresses both addresses present
    // and equal; every other kind (commands, view actions, links into other books, and unnamed
    // kinds) compares numbers and text whole. recordOnly affects kind 13 alone.
    bool Equals(const LinkTarget& other, bool recordOnly = false) const;
    bool IsEqual(const LinkTarget& other) const { return Equals(other, false); }

private:
    // Sets the kind; the address goes when the value stops being a web address.
    void ChangeKind(std::int32_t kind);
    void StoreText(std::string_view text, std::size_t limit);
    void Reset();

    std::array<std::uint16_t, kNumberCount> numbers_{};
    std::array<char, kTextSize> text_{};
    std::int32_t kind_ = kLinkNone;
    // Present only while the kind is kLinkUrl.
    std::optional<std::string> url_;
};

}  // namespace kel
