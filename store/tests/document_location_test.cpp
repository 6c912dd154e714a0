/*
 * Checks a document location, which pairs a file name with a link target. The name is bounded to
 * 260 characters when it is set, and equality compares both the name and the target. Copies have
 * to be independent, including the web address a target may hold.
 */
#include "store/document_location.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kel {
namespace {

// Builds a location from a file name and a record position, so the equality cases can vary one
// part at a time.
DocumentLocation At(std::string_view file, std::uint16_t record, std::uint16_t offset) {
    DocumentLocation location;
    location.SetFileName(file);
    location.Target().SetRecordPosition(record, offset);
    return location;
}

TEST(DocumentLocation, StartsEmpty) {
    const DocumentLocation location;
    EXPECT_TRUE(location.HasNoFileName());
    EXPECT_EQ(location.Target().Kind(), kLinkNone);
    // The old text shows that GetFileName replaces what the string held, even when there is no
    // name.
    std::string name = "old";
    location.GetFileName(name);
    EXPECT_EQ(name, "");
}

TEST(DocumentLocation, FileNameKeepsAtMost260Characters) {
    DocumentLocation location;
    // 255 + 10 = 265 characters, so the cut keeps "abcde" and drops the last five.
    const std::string longName = std::string(255, 'n') + "abcdefghij";
    location.SetFileName(longName);
    EXPECT_FALSE(location.HasNoFileName());
    std::string name;
    location.GetFileName(name);
    EXPECT_EQ(name, longName.substr(0, 260));

    // The explicit length of 12 carries the zero and "junk" into the call; the name still ends at
    // the zero.
    location.SetFileName(std::string_view("KJV.pdb\0junk", 12));
    location.GetFileName(name);
    EXPECT_EQ(name, "KJV.pdb");
    location.SetFileName("");
    EXPECT_TRUE(location.HasNoFileName());
}

TEST(DocumentLocation, Equality) {
    EXPECT_TRUE(At("KJV.pdb", 3, 10).Equals(At("KJV.pdb", 3, 10)));
    // File names are compared with their case.
    EXPECT_FALSE(At("KJV.pdb", 3, 10).Equals(At("kjv.pdb", 3, 10)));
    EXPECT_FALSE(At("KJV.pdb", 3, 10).Equals(At("WEB.pdb", 3, 10)));
    // Record positions compare by record and offset here.
    EXPECT_FALSE(At("KJV.pdb", 3, 10).Equals(At("KJV.pdb", 3, 11)));
    // Names equal over their first 260 characters are equal.
    const std::string base(260, 'n');
    // The names differ only in character 261, which is not kept.
    EXPECT_TRUE(At(base + "a", 1, 1).Equals(At(base + "b", 1, 1)));
    EXPECT_TRUE(DocumentLocation().Equals(DocumentLocation()));
}

TEST(DocumentLocation, CopiesAndMovesKeepTheirOwnWebAddress) {
    DocumentLocation location;
    location.SetFileName("Links.pdb");
    location.Target().SetUrl("http://a.example/");
    DocumentLocation copy = location;
    // Changing the original after the copy was made must not reach the copy's address.
    location.Target().SetUrl("http://b.example/");
    std::string_view address;
    ASSERT_EQ(copy.Target().GetUrl(address), 0);
    EXPECT_EQ(address, "http://a.example/");
    EXPECT_FALSE(copy.Equals(location));

    copy = location;
    EXPECT_TRUE(copy.Equals(location));
    const DocumentLocation moved = std::move(copy);
    EXPECT_TRUE(moved.Equals(location));
}

}  // namespace
}  // namespace kel
