// MemoryAllocator: where the toolkit's lists get memory beyond their pools. The program installs
// one VirtualAllocator in its ToolkitApp through the host services; a test may install one that
// counts.
#pragma once

#include <cstddef>

namespace kel {

class MemoryAllocator {
public:
    virtual ~MemoryAllocator() = default;
    // Null when there is no memory (the base has none).
    virtual void* Alloc(std::size_t /*size*/) { return nullptr; }
    virtual void Free(void* /*block*/) {}
};

// The program's allocator. The devices committed fresh pages for each request; plain heap blocks
// serve here, aligned for any object.
class VirtualAllocator final : public MemoryAllocator {
public:
    void* Alloc(std::size_t size) override;
    void Free(void* block) override;
};

}  // namespace kel
