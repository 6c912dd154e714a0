#include "toolkit/widgets/node_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "toolkit/testing/test_toolkit.h"
#include "toolkit/widgets/memory_allocator.h"

namespace kel {
namespace {

// Counts what goes through it; can be told to have no memory.
class CountingAllocator final : public MemoryAllocator {
public:
    void* Alloc(std::size_t size) override {
        if (empty) {
            return nullptr;
        }
        ++allocs;
        sizes.push_back(size);
        return std::malloc(size);
    }
    void Free(void* block) override {
        ++frees;
        std::free(block);
    }

    bool empty = false;
    int allocs = 0;
    int frees = 0;
    std::vector<std::size_t> sizes;
};

std::array<int, 8> values{};

void* Value(int i) { return &values[static_cast<std::size_t>(i)]; }

std::vector<void*> Contents(const NodeList& list) {
    std::vector<void*> out;
    for (std::uint16_t i = 0; i < list.Count(); ++i) {
        void* v = nullptr;
        list.GetAt(i, v);
        out.push_back(v);
    }
    return out;
}

TEST(NodeList, PushInsertRemoveAndSwap) {
    VirtualAllocator allocator;
    NodePool pool(&allocator, sizeof(ListNode), 32);
    NodeList list(&pool);
    void* first = nullptr;
    EXPECT_FALSE(list.GetAt(0, first));  // empty

    ASSERT_TRUE(list.PushFront(Value(0)));
    ASSERT_TRUE(list.PushFront(Value(1)));
    // Index 1 of a list of two: the new value goes after node 1 and becomes the third.
    ASSERT_TRUE(list.InsertAt(Value(2), 1));
    EXPECT_EQ(Contents(list), (std::vector<void*>{Value(1), Value(0), Value(2)}));
    EXPECT_FALSE(list.InsertAt(Value(3), 3));  // no node 3
    ASSERT_TRUE(list.InsertAt(Value(3), 0));   // index 0 is the front
    EXPECT_EQ(Contents(list), (std::vector<void*>{Value(3), Value(1), Value(0), Value(2)}));

    // An index at or past the count gives the head's value.
    void* v = nullptr;
    EXPECT_TRUE(list.GetAt(7, v));
    EXPECT_EQ(v, Value(3));

    list.Swap(0, 3);
    EXPECT_EQ(Contents(list), (std::vector<void*>{Value(2), Value(1), Value(0), Value(3)}));
    list.Swap(0, 9);  // a missing node: nothing
    EXPECT_EQ(Contents(list), (std::vector<void*>{Value(2), Value(1), Value(0), Value(3)}));

    EXPECT_TRUE(list.Remove(Value(1)));
    EXPECT_FALSE(list.Remove(Value(1)));
    EXPECT_TRUE(list.Remove(Value(3)));  // the tail
    EXPECT_TRUE(list.Remove(Value(2)));  // the head
    EXPECT_EQ(Contents(list), (std::vector<void*>{Value(0)}));
    EXPECT_TRUE(list.Contains(Value(0)));
    EXPECT_FALSE(list.Contains(Value(2)));
    EXPECT_EQ(pool.InUse(), 1);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_TRUE(list.PushFront(Value(4)));  // usable after Clear
}

// The pool's block holds 32 nodes; the 33rd comes from the allocator and goes back to it.
TEST(NodePool, TheThirtyThirdNodeComesFromTheAllocator) {
    CountingAllocator allocator;
    {
        NodePool pool(&allocator, sizeof(ListNode), 32);
        EXPECT_EQ(allocator.allocs, 1);  // the block
        EXPECT_EQ(allocator.sizes.back(), (sizeof(ListNode) + 1) * 32);
        NodeList list(&pool);
        for (int i = 0; i < 32; ++i) {
            ASSERT_TRUE(list.PushFront(Value(i % 8)));
        }
        EXPECT_EQ(pool.InUse(), 32);
        EXPECT_EQ(allocator.allocs, 1);
        ASSERT_TRUE(list.PushFront(Value(0)));
        EXPECT_EQ(allocator.allocs, 2);
        EXPECT_EQ(allocator.sizes.back(), sizeof(ListNode));
        // The node from the allocator is the head; removing it gives it back.
        void* head = nullptr;
        ASSERT_TRUE(list.Remove(Value(0)));
        EXPECT_EQ(allocator.frees, 1);
        EXPECT_TRUE(list.GetAt(0, head));
        EXPECT_EQ(pool.InUse(), 32);
        // A node of the block freed makes room in the block again.
        ASSERT_TRUE(list.Remove(Value(1)));
        EXPECT_EQ(pool.InUse(), 31);
        ASSERT_TRUE(list.PushFront(Value(1)));
        EXPECT_EQ(allocator.allocs, 2);
    }
    EXPECT_EQ(allocator.frees, 2);  // the block went back with the pool
}

TEST(NodePool, WithoutItsBlockEveryNodeComesFromTheAllocator) {
    CountingAllocator allocator;
    allocator.empty = true;
    NodePool pool(&allocator, sizeof(ListNode), 32);
    EXPECT_EQ(pool.Capacity(), 0);
    NodeList list(&pool);
    // No memory at all: the list is left as it was.
    EXPECT_FALSE(list.PushFront(Value(0)));
    EXPECT_EQ(list.Count(), 0);
    allocator.empty = false;
    ASSERT_TRUE(list.PushFront(Value(0)));
    EXPECT_EQ(allocator.allocs, 1);
    list.Clear();
    EXPECT_EQ(allocator.frees, 1);

    NodePool noAllocator(nullptr, sizeof(ListNode), 32);
    NodeList orphan(&noAllocator);
    EXPECT_FALSE(orphan.PushFront(Value(0)));
}

TEST(NodePool, TheAppSharesOnePoolOfThirtyTwo) {
    TestToolkit toolkit;
    NodePool& pool = toolkit.app.SharedNodePool();
    EXPECT_EQ(&pool, &toolkit.app.SharedNodePool());
    EXPECT_EQ(pool.Capacity(), ToolkitApp::kSharedPoolCapacity);
}

}  // namespace
}  // namespace kel
