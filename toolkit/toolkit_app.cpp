/*
 * Keeps the toolkit's shared objects and makes the node pool late. Installed allocators pile up in
 * a vector whose last entry is current, and the first request for the pool uses that entry.
 */
#include "toolkit/toolkit_app.h"

#include <utility>

#include "platform/system_info.h"
#include "toolkit/toolkit_host.h"
#include "toolkit/widgets/memory_allocator.h"
#include "toolkit/widgets/node_list.h"

namespace kel {

ToolkitApp::ToolkitApp(ToolkitHost& host)
    : host_(host), doubleTapTime_(platform::DoubleClickTimeMs()) {}

ToolkitApp::~ToolkitApp() = default;

ColorTable& ToolkitApp::Colors() const { return host_.Colors(); }

MemoryAllocator* ToolkitApp::Allocator() const {
    return allocators_.empty() ? nullptr : allocators_.back().get();
}

MemoryAllocator* ToolkitApp::InstallAllocator(std::unique_ptr<MemoryAllocator> allocator) {
    if (allocator == nullptr) {
        return Allocator();
    }
    allocators_.push_back(std::move(allocator));
    return allocators_.back().get();
}

NodePool& ToolkitApp::SharedNodePool() {
    if (nodePool_ == nullptr) {
        // The pool keeps the allocator passed here, even a null one; a later InstallAllocator does
        // not change it.
        nodePool_ = std::make_unique<NodePool>(Allocator(), sizeof(ListNode), kSharedPoolCapacity);
    }
    return *nodePool_;
}

}  // namespace kel
