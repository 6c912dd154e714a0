// The doubly linked lists of the toolkit (a widget's children, a notifier's listeners) and the
// pool their nodes come from. A node holds one pointer-sized value; the list never allocates a
// node itself but takes it from its pool, which serves a fixed block first and the allocator
// after that.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kel {

class MemoryAllocator;

struct ListNode {
    ListNode* next = nullptr;
    ListNode* previous = nullptr;
    void* value = nullptr;
};

class NodePool {
public:
    // One block of capacity elements of elementSize bytes (rounded up to keep each aligned for a
    // pointer), followed by a used-byte for each, from the allocator. Without the block (or
    // without an allocator) the capacity is 0 and every request goes to the allocator.
    NodePool(MemoryAllocator* allocator, std::size_t elementSize, std::uint16_t capacity);
    virtual ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // The first free element of the block; once the block is full, a new element from the
    // allocator. Null when neither has one.
    void* Alloc();
    // An element of the block becomes free; any other goes back to the allocator.
    void Free(void* element);

    std::uint16_t Capacity() const { return capacity_; }
    std::uint16_t InUse() const { return inUse_; }
    std::size_t ElementSize() const { return elementSize_; }

private:
    bool InBlock(const void* element, std::size_t& index) const;

    MemoryAllocator* allocator_;
    std::size_t elementSize_;
    unsigned char* block_ = nullptr;
    unsigned char* used_ = nullptr;  // behind the last element, inside the block
    std::uint16_t capacity_ = 0;
    std::uint16_t inUse_ = 0;
};

class NodeList {
public:
    // A list holds at most this many values (its count is 16 bits).
    static constexpr std::uint16_t kMaxCount = 0xFFFF;

    explicit NodeList(NodePool* pool) : pool_(pool) {}
    // Gives every node back to the pool.
    ~NodeList() { Clear(); }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    // The value becomes the head. False, the list unchanged, when the pool gives no node or the
    // list is full.
    bool PushFront(void* value);
    // Index 0 is PushFront; any other index puts the value directly after node number index (so
    // it becomes node index + 1). False when there is no node of that index or no node to be had.
    bool InsertAt(void* value, std::uint16_t index);
    // Unlinks the first node holding the value; false when none does.
    bool Remove(void* value);
    // False only for an empty list; an index at or past the count gives the head's value.
    bool GetAt(std::uint16_t index, void*& out) const;
    // Exchanges the values of nodes i and j; nothing when either is missing.
    void Swap(std::uint16_t i, std::uint16_t j);
    void Clear();
    bool Contains(const void* value) const;

    std::uint16_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

private:
    ListNode* NodeAt(std::uint16_t index) const;
    ListNode* NewNode(void* value);

    ListNode* head_ = nullptr;
    ListNode* tail_ = nullptr;
    std::uint16_t count_ = 0;
    NodePool* pool_;
};

}  // namespace kel
