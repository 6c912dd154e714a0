/*
 * Serves the toolkit's memory requests from the C heap.
 */
#include "toolkit/widgets/memory_allocator.h"

#include <cstdlib>

namespace kel {

// malloc(0) may return null, which would read as out of memory.
void* VirtualAllocator::Alloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void VirtualAllocator::Free(void* block) { std::free(block); }

}  // namespace kel
