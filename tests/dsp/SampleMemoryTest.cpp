// Sample buffers come zeroed, aligned and apart from each other, pooled or not, and a buffer
// handed out again after its memory was used and released is zeroed once more.
#include "dsp/SampleMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using KOREMU::DSPLib::SampleMemory;

namespace {

// Across the largest pooled size (a quarter of a 2 MiB chunk) and past a whole chunk.
const size_t kSizes[] = {1, 63, 64, 1000, 4096, 512 * 1024, 512 * 1024 + 1, 3 * 1024 * 1024};

struct Buffer
{
	unsigned char* bytes;
	size_t size;
};

bool allZero (const Buffer& buffer)
{
	for (size_t k = 0; k < buffer.size; ++k)
	{
		if (buffer.bytes[k] != 0)
			return false;
	}
	return true;
}

std::vector<Buffer> allocateEverySize (int rounds)
{
	std::vector<Buffer> buffers;
	for (int round = 0; round < rounds; ++round)
	{
		for (size_t size : kSizes)
			buffers.push_back ({static_cast<unsigned char*> (SampleMemory::allocate (size)), size});
	}
	return buffers;
}

} // namespace

TEST (SampleMemory, BuffersAreZeroedAlignedAndApart)
{
	std::vector<Buffer> buffers = allocateEverySize (3);
	for (size_t b = 0; b < buffers.size (); ++b)
	{
		ASSERT_NE (buffers[b].bytes, nullptr);
		EXPECT_EQ (reinterpret_cast<uintptr_t> (buffers[b].bytes) % 64, 0u) << buffers[b].size;
		EXPECT_TRUE (allZero (buffers[b])) << buffers[b].size;
		std::memset (buffers[b].bytes, static_cast<int> (b + 1), buffers[b].size);
	}
	for (size_t b = 0; b < buffers.size (); ++b)
	{
		for (size_t k = 0; k < buffers[b].size; ++k)
			ASSERT_EQ (buffers[b].bytes[k], static_cast<unsigned char> (b + 1)) << "buffer " << b << " byte " << k;
	}
	// Released out of order; what comes next is zeroed though the memory held patterns.
	for (size_t b = 0; b < buffers.size (); b += 2)
		SampleMemory::release (buffers[b].bytes);
	for (size_t b = 1; b < buffers.size (); b += 2)
		SampleMemory::release (buffers[b].bytes);
	for (const Buffer& again : allocateEverySize (2))
	{
		EXPECT_TRUE (allZero (again)) << again.size;
		SampleMemory::release (again.bytes);
	}
}

TEST (SampleMemory, NothingForNothing)
{
	EXPECT_EQ (SampleMemory::allocate (0), nullptr);
	SampleMemory::release (nullptr);
}
