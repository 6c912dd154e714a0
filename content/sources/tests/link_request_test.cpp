/*
 * Checks that a new link request is empty and that Assign gives a copy that stands on its own,
 * with the address text included.
 */
#include "content/sources/link_request.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(LinkRequest, StartsEmpty) {
    const LinkRequest request;
    EXPECT_EQ(request.target.Kind(), kLinkNone);
    EXPECT_EQ(request.origin.Kind(), kLinkNone);
    EXPECT_EQ(request.pane, LinkRequest::kNoPane);
    EXPECT_EQ(request.source, nullptr);
    EXPECT_EQ(request.flag, 0u);
}

TEST(LinkRequest, AssignCopiesAllFiveFields) {
    // The source is only carried, never followed, so any address serves.
    int sourceStandIn = 0;
    LinkRequest request;
    request.target.SetUrl("http://a.example/");
    request.pane = 3;
    request.source = reinterpret_cast<ContentSource*>(&sourceStandIn);
    request.origin.SetVerse(43, 3, 16);
    request.flag = 7;

    LinkRequest queued;
    // An address already in place shows that Assign replaces old text.
    queued.target.SetUrl("http://old.example/");
    queued.Assign(request);
    // Assigning a request to itself must keep its fields, so an Assign that cleared first would
    // fail below.
    queued.Assign(queued);
    // Changing the original afterwards shows that the copy doesn't share its address.
    request.target.SetUrl("http://b.example/");

    std::string_view address;
    ASSERT_EQ(queued.target.GetUrl(address), 0);
    EXPECT_EQ(address, "http://a.example/");
    EXPECT_EQ(queued.pane, request.pane);
    EXPECT_EQ(queued.source, request.source);
    EXPECT_TRUE(queued.origin.Equals(request.origin));
    EXPECT_EQ(queued.flag, 7u);
}

}  // namespace
}  // namespace kel
