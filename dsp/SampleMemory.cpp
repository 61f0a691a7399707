#include "dsp/SampleMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace KOREMU {
namespace DSPLib {

namespace {

constexpr size_t kChunkBytes = size_t {2} << 20;
constexpr size_t kAlignment = 64;
// A larger buffer would leave most of a chunk unused behind it.
constexpr size_t kLargestPooled = kChunkBytes / 4;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer checks the bounds of each buffer only when each has an allocation of its own.
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

size_t roundedUp (size_t bytes)
{
	return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

// Buffers are handed out in order and never reused within a chunk; a chunk goes back to the
// system when the last of its buffers is released.
class ChunkPool
{
public:
	void* allocate (size_t bytes)
	{
		const std::lock_guard<std::mutex> lock (mutex);
		if (!current || current->used + bytes > kChunkBytes)
			current = newChunk ();
		auto* memory = reinterpret_cast<std::byte*> (current->base) + current->used;
		current->used += bytes;
		++current->live;
		return memory;
	}

	// False when memory is not in a chunk.
	bool release (void* memory)
	{
		const std::lock_guard<std::mutex> lock (mutex);
		const auto found = chunks.find (reinterpret_cast<uintptr_t> (memory) & ~(kChunkBytes - 1));
		if (found == chunks.end ())
			return false;
		Chunk& chunk = found->second;
		if (--chunk.live == 0)
		{
			if (&chunk == current)
				current = nullptr;
			munmap (chunk.base, kChunkBytes);
			chunks.erase (found);
		}
		return true;
	}

private:
	struct Chunk
	{
		void* base;
		size_t used;
		size_t live;
	};

	Chunk* newChunk ()
	{
		void* base = mapAligned ();
		Chunk& chunk = chunks[reinterpret_cast<uintptr_t> (base)];
		chunk = {base, 0, 0};
		return &chunk;
	}

	// Twice the size is mapped, so that an aligned chunk lies within it; the rest goes back.
	static void* mapAligned ()
	{
		void* mapped = mmap (nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (mapped == MAP_FAILED)
			throw std::bad_alloc ();
		const auto start = reinterpret_cast<uintptr_t> (mapped);
		const uintptr_t aligned = (start + kChunkBytes - 1) & ~(kChunkBytes - 1);
		if (aligned > start)
			munmap (mapped, aligned - start);
		const uintptr_t end = start + 2 * kChunkBytes;
		if (end > aligned + kChunkBytes)
			munmap (reinterpret_cast<void*> (aligned + kChunkBytes), end - aligned - kChunkBytes);
		void* chunk = reinterpret_cast<void*> (aligned);
		// Touched here, off the processing thread, so that the kernel gives it a huge page now if
		// it has one. Then it is kept from the kernel's background merging of small pages into
		// huge ones, which would hold a processing thread that reads the chunk while it copies.
		madvise (chunk, kChunkBytes, MADV_HUGEPAGE);
		std::memset (chunk, 0, kChunkBytes);
		madvise (chunk, kChunkBytes, MADV_NOHUGEPAGE);
		return chunk;
	}

	std::mutex mutex;
	std::map<uintptr_t, Chunk> chunks;
	Chunk* current {nullptr};
};

// Never destroyed: a buffer released while the module's statics go must still find it. With no
// buffer left it holds no chunk.
ChunkPool& pool ()
{
	static ChunkPool* instance = new ChunkPool;
	return *instance;
}

} // namespace

void* SampleMemory::allocate (size_t bytes)
{
	if (bytes == 0)
		return nullptr;
	const size_t rounded = roundedUp (bytes);
	void* memory = kPooling && rounded <= kLargestPooled ? pool ().allocate (rounded)
	                                                     : ::operator new (rounded, std::align_val_t {kAlignment});
	// Written here, so that no page is first touched while processing.
	std::memset (memory, 0, rounded);
	return memory;
}

void SampleMemory::release (void* memory)
{
	if (!memory)
		return;
	if (!kPooling || !pool ().release (memory))
		::operator delete (memory, std::align_val_t {kAlignment});
}

} // namespace DSPLib
} // namespace KOREMU
