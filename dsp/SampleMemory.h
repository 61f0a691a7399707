#pragma once

#include <cstddef>

namespace KOREMU {
namespace DSPLib {

// Where the graph's sample buffers live: large chunks shared by every instance in the module, which
// the kernel may back with huge pages. A session of many instances then touches a few pages
// instead of thousands, and its calls no longer wait on page walks. Allocation and release take a
// lock and belong to setup and teardown, never to processing.
class SampleMemory
{
public:
	// Zeroed, 64-byte aligned memory for bytes bytes, its pages already mapped; throws
	// std::bad_alloc when there is none. Null for 0 bytes.
	static void* allocate (size_t bytes);
	// Releases what allocate returned; null is ignored.
	static void release (void* memory);
};

} // namespace DSPLib
} // namespace KOREMU
