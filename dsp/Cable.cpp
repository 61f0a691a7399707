/*
 * Allocates a Cable's channel-pointer array and all its channels as one block of SampleMemory, in
 * float or double by the sample size. clear zeroes the channels, and destruction frees the block.
 */
#include "dsp/Cable.h"

#include "dsp/SampleMemory.h"

#include <cstddef>
#include <cstring>

namespace KOREMU {
namespace DSPLib {

Cable::Cable (int32 channels, int32 frames, int32 sampleSize)
: channels (channels)
, frames (frames)
, sampleSize (sampleSize)
, bytesPerChannel (frames > 0 ? static_cast<size_t> (frames) * bytesPerSample (sampleSize) : 0)
{
	allocate ();
}

Cable::~Cable ()
{
	freeBuffers ();
}

namespace {

constexpr size_t kLine = 64;

size_t lines (size_t bytes)
{
	// Rounds up to whole 64-byte lines: 100 bytes become 128, 64 stay 64 and 0 stays 0.
	return (bytes + kLine - 1) / kLine * kLine;
}

// The channel array and, after it, each channel on a line of its own, in one piece of sample
// memory: a call's reads of the Cable stay on a page or two.
template <typename Sample>
Sample** allocateChannels (int32 channels, int32 frames, size_t bytesPerChannel)
{
	const auto count = static_cast<size_t> (channels);
	const size_t arrayBytes = lines (count * sizeof (Sample*));
	const size_t channelBytes = lines (bytesPerChannel);
	// E.g. 2 channels of 100 floats: the array grows from 16 to 64 bytes and each channel from 400
	// to 448, so 64 + 2 x 448 = 960 bytes.
	auto* memory = static_cast<std::byte*> (SampleMemory::allocate (arrayBytes + count * channelBytes));
	auto** buffers = reinterpret_cast<Sample**> (memory);
	for (size_t c = 0; c < count; ++c)
		buffers[c] = frames > 0 ? reinterpret_cast<Sample*> (memory + arrayBytes + c * channelBytes) : nullptr;
	return buffers;
}

template <typename Sample>
void freeChannels (Sample**& buffers)
{
	SampleMemory::release (buffers);
	buffers = nullptr;
}

} // namespace

void Cable::allocate ()
{
	// Without channels neither array is allocated, and getBuffers returns null.
	if (channels <= 0)
		return;
	if (isFloat32 ())
		buffers32 = allocateChannels<float> (channels, frames, bytesPerChannel);
	else
		buffers64 = allocateChannels<double> (channels, frames, bytesPerChannel);
}

void Cable::freeBuffers ()
{
	freeChannels (buffers32);
	freeChannels (buffers64);
}

void* Cable::getBuffers () const
{
	return isFloat32 () ? static_cast<void*> (buffers32) : static_cast<void*> (buffers64);
}

void Cable::clear ()
{
	if (frames <= 0 || channels <= 0)
		return;
	for (int32 c = 0; c < channels; ++c)
	{
		void* channel = isFloat32 () ? static_cast<void*> (buffers32[c]) : static_cast<void*> (buffers64[c]);
		std::memset (channel, 0, bytesPerChannel);
	}
}

} // namespace DSPLib
} // namespace KOREMU
