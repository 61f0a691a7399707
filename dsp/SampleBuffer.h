/*
 * Owns count zeroed samples from SampleMemory::allocate and hands them back to
 * SampleMemory::release when destroyed. It is move-only: a move passes the pointer on and leaves
 * the source null with count 0, and releasing that null does nothing.
 */
#pragma once

#include "dsp/SampleMemory.h"

#include <cstddef>
#include <utility>

namespace KOREMU {
namespace DSPLib {

// Zeroed samples from SampleMemory, owned: the store of the graph's per-call buffers.
template <typename Sample>
class SampleBuffer
{
public:
	SampleBuffer () = default;
	// A count of 0 gets null from SampleMemory, so begin equals end.
	explicit SampleBuffer (size_t count)
	: samples (static_cast<Sample*> (SampleMemory::allocate (count * sizeof (Sample))))
	, count (count)
	{
	}
	~SampleBuffer () { SampleMemory::release (samples); }

	SampleBuffer (SampleBuffer&& other) noexcept
	: samples (std::exchange (other.samples, nullptr))
	, count (std::exchange (other.count, 0))
	{
	}
	SampleBuffer& operator= (SampleBuffer&& other) noexcept
	{
		// The old samples end up in taken and are released when it goes out of scope. Moving a
		// buffer onto itself keeps its samples.
		SampleBuffer taken (std::move (other));
		std::swap (samples, taken.samples);
		std::swap (count, taken.count);
		return *this;
	}
	SampleBuffer (const SampleBuffer&) = delete;
	SampleBuffer& operator= (const SampleBuffer&) = delete;

	Sample* data () const { return samples; }
	Sample& operator[] (size_t index) const { return samples[index]; }
	Sample* begin () const { return samples; }
	Sample* end () const { return samples + count; }

private:
	Sample* samples {nullptr};
	size_t count {0};
};

} // namespace DSPLib
} // namespace KOREMU
