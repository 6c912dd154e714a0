/*
 * Keeps the links, ends and count of a list in step while its nodes come from a NodePool. NewNode
 * takes raw memory from the pool and builds a node in it; Remove and Clear destroy the node and
 * hand the memory back to the same pool, which tells by address whether it belongs to the block or
 * to the allocator. The pool must therefore outlive its lists, and the allocator must outlive the
 * pool.
 */
#include "toolkit/widgets/node_list.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "toolkit/widgets/memory_allocator.h"

namespace kel {
namespace {

// Rounds up to a multiple of the node's alignment: with an alignment of 8, 20 gives 27 / 8 * 8 =
// 24, while 24 stays 24.
std::size_t AlignedSize(std::size_t size) {
    constexpr std::size_t kAlign = alignof(ListNode);
    return (size + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

NodePool::NodePool(MemoryAllocator* allocator, std::size_t elementSize, std::uint16_t capacity)
    : allocator_(allocator), elementSize_(AlignedSize(elementSize)) {
    if (allocator_ == nullptr || capacity == 0 || elementSize_ == 0) {
        return;
    }
    // Each element brings one used-byte: 32 elements of 24 bytes need 25 * 32 = 800 bytes, with
    // the used-bytes starting at offset 768.
    const std::size_t bytes = (elementSize_ + 1) * capacity;
    block_ = static_cast<unsigned char*>(allocator_->Alloc(bytes));
    if (block_ == nullptr) {
        return;
    }
    used_ = block_ + elementSize_ * capacity;
    std::fill(used_, used_ + capacity, static_cast<unsigned char>(0));
    // Set only once the block exists; until then it stays 0, which sends Alloc straight to the
    // allocator.
    capacity_ = capacity;
}

NodePool::~NodePool() {
    if (block_ != nullptr) {
        allocator_->Free(block_);
    }
}

bool NodePool::InBlock(const void* element, std::size_t& index) const {
    if (block_ == nullptr || element == nullptr) {
        return false;
    }
    // Pointers into different objects are compared through std::less, which orders all of them.
    const std::less<const void*> before;
    // The range ends before the used-bytes, which are not elements.
    const void* end = block_ + elementSize_ * capacity_;
    if (before(element, block_) || !before(element, end)) {
        return false;
    }
    const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(element) - block_);
    if (offset % elementSize_ != 0) {
        return false;
    }
    index = offset / elementSize_;
    return true;
}

void* NodePool::Alloc() {
    // A full block skips the scan, so the count has to match the number of used-bytes that are
    // set.
    if (inUse_ < capacity_) {
        for (std::size_t i = 0; i < capacity_; ++i) {
            if (used_[i] == 0) {
                used_[i] = 1;
                ++inUse_;
                return block_ + elementSize_ * i;
            }
        }
    }
    return allocator_ != nullptr ? allocator_->Alloc(elementSize_) : nullptr;
}

void NodePool::Free(void* element) {
    std::size_t index = 0;
    if (InBlock(element, index)) {
        // Freeing an element that is already free leaves the count alone, so it cannot drop below
        // zero.
        if (used_[index] != 0) {
            used_[index] = 0;
            --inUse_;
        }
    } else if (element != nullptr && allocator_ != nullptr) {
        allocator_->Free(element);
    }
}

ListNode* NodeList::NewNode(void* value) {
    // At the limit one more node would wrap the 16-bit count to 0, so it is refused before any
    // memory is taken.
    if (pool_ == nullptr || count_ == kMaxCount) {
        return nullptr;
    }
    void* memory = pool_->Alloc();
    if (memory == nullptr) {
        return nullptr;
    }
    ListNode* node = ::new (memory) ListNode;
    node->value = value;
    return node;
}

bool NodeList::PushFront(void* value) {
    ListNode* node = NewNode(value);
    if (node == nullptr) {
        return false;
    }
    node->next = head_;
    if (head_ != nullptr) {
        head_->previous = node;
    } else {
        tail_ = node;
    }
    head_ = node;
    ++count_;
    return true;
}

bool NodeList::InsertAt(void* value, std::uint16_t index) {
    if (index == 0) {
        return PushFront(value);
    }
    // Looked up first, so an index without a node takes nothing from the pool.
    ListNode* before = NodeAt(index);
    if (before == nullptr) {
        return false;
    }
    ListNode* node = NewNode(value);
    if (node == nullptr) {
        return false;
    }
    node->previous = before;
    node->next = before->next;
    if (before->next != nullptr) {
        before->next->previous = node;
    } else {
        tail_ = node;
    }
    before->next = node;
    ++count_;
    return true;
}

bool NodeList::Remove(void* value) {
    ListNode* node = head_;
    for (std::uint16_t i = 0; i < count_ && node != nullptr; ++i, node = node->next) {
        if (node->value != value) {
            continue;
        }
        // A missing neighbour means the node is an end of the list, so the head or tail moves
        // instead; for a single node both become null.
        if (node->previous != nullptr) {
            node->previous->next = node->next;
        } else {
            head_ = node->next;
        }
        if (node->next != nullptr) {
            node->next->previous = node->previous;
        } else {
            tail_ = node->previous;
        }
        --count_;
        std::destroy_at(node);
        pool_->Free(node);
        return true;
    }
    return false;
}

ListNode* NodeList::NodeAt(std::uint16_t index) const {
    if (index >= count_) {
        return nullptr;
    }
    ListNode* node = head_;
    for (std::uint16_t i = 0; i < index && node != nullptr; ++i) {
        node = node->next;
    }
    return node;
}

bool NodeList::GetAt(std::uint16_t index, void*& out) const {
    if (head_ == nullptr) {
        return false;
    }
    const ListNode* node = NodeAt(index);
    out = node != nullptr ? node->value : head_->value;
    return true;
}

void NodeList::Swap(std::uint16_t i, std::uint16_t j) {
    ListNode* a = NodeAt(i);
    ListNode* b = NodeAt(j);
    if (a != nullptr && b != nullptr) {
        // Only the values trade places; the links stay, so neighbours and ends need no repair.
        std::swap(a->value, b->value);
    }
}

void NodeList::Clear() {
    ListNode* node = head_;
    while (node != nullptr) {
        // Read before the node is freed, since its memory may be gone afterwards.
        ListNode* next = node->next;
        node->previous = nullptr;
        std::destroy_at(node);
        pool_->Free(node);
        node = next;
    }
    head_ = nullptr;
    tail_ = nullptr;
    count_ = 0;
}

bool NodeList::Contains(const void* value) const {
    const ListNode* node = head_;
    for (std::uint16_t i = 0; i < count_ && node != nullptr; ++i, node = node->next) {
        if (node->value == value) {
            return true;
        }
    }
    return false;
}

}  // namespace kel
