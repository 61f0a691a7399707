#pragma once

#include "dsp/SampleMemory.h"

#include <cstddef>

namespace KOREMU {
namespace DSPLib {

// A base for the objects every process call reads (blocks, parameters, Cables, rings): they
// are made in sample memory beside the buffers, on the same few pages.
class PooledObject
{
public:
	static void* operator new (size_t bytes) { return SampleMemory::allocate (bytes); }
	static void operator delete (void* object) { SampleMemory::release (object); }
};

} // namespace DSPLib
} // namespace KOREMU
