/*
 * Moves samples between the host's process buffers and the graph's float64 channel buffers, in
 * whichever of the two sample widths the call uses. Each public function picks the width from
 * symbolicSampleSize and hands off to a template that reads either channelBuffers32 or
 * channelBuffers64 through channelsOf. Reads only ever touch input bus 0 and stand in zeros for
 * anything the host leaves out. Writes go to output bus 0 and rely on outputsUsable having passed
 * first. clearOutputs covers every output bus, for calls in which the graph does not run.
 */
#include "plugin/processor/HostBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Steinberg {
namespace Vst {
namespace HostBuffers {

namespace {

// The width is fixed at compile time, so each instantiation returns exactly one of the two pointer
// arrays.
template <typename Sample>
Sample** channelsOf (const AudioBusBuffers& bus)
{
	if constexpr (std::is_same_v<Sample, Sample32>)
		return bus.channelBuffers32;
	else
		return bus.channelBuffers64;
}

template <typename Sample>
bool hasEveryChannel (const AudioBusBuffers& bus)
{
	// A null channel array, or any null channel inside it, makes the bus unusable. With
	// numChannels of 0 the range is empty and only the array pointer is checked.
	Sample** channels = channelsOf<Sample> (bus);
	return channels && std::all_of (channels, channels + bus.numChannels, [] (const Sample* c) { return c != nullptr; });
}

// Input channel c from frame offset on, or null where the host passes none.
template <typename Sample>
const Sample* inputChannel (const ProcessData& data, int32 c, int32 offset)
{
	// A channel index past the bus's width yields null, and copyBounded turns that into zeros. So
	// a mono input feeding a stereo graph leaves channel 1 silent.
	if (data.numInputs < 1 || !data.inputs || c >= data.inputs[0].numChannels)
		return nullptr;
	Sample** channels = channelsOf<Sample> (data.inputs[0]);
	return channels && channels[c] ? channels[c] + offset : nullptr;
}

// A sample that is not a number, or infinite, would stay in the graph's recursive state, and one
// beyond the limit could grow there past the largest double.
template <typename Sample>
void copyBounded (const Sample* from, int32 frames, double* to)
{
	if (!from)
	{
		std::fill_n (to, frames, 0.0);
		return;
	}
	// NaN and ±infinity become 0, and finite samples are clamped. For example, 2e6 becomes
	// 1048576.0, while 0.5 passes unchanged.
	std::transform (from, from + frames, to, [] (Sample s) {
		return std::isfinite (s) ? std::clamp (static_cast<double> (s), -kInputLimit, kInputLimit) : 0.0;
	});
}

template <typename Sample>
void readChannels (const ProcessData& data, int32 offset, int32 frames, bool asSilence, double* const* to,
                   int32 channels)
{
	// The loop runs over the graph's channel count, not the host's, so every destination buffer
	// gets all `frames` samples.
	for (int32 c = 0; c < channels; ++c)
		copyBounded (asSilence ? nullptr : inputChannel<Sample> (data, c, offset), frames, to[c]);
}

template <typename Sample>
void writeChannels (AudioBusBuffers& bus, int32 offset, int32 frames, double* const* from, int32 channels)
{
	Sample** targets = channelsOf<Sample> (bus);
	// Every host channel is written: those past the graph's `channels` get zeros, so no stale data
	// stays in them.
	for (int32 c = 0; c < bus.numChannels; ++c)
	{
		Sample* target = targets[c] + offset;
		if (c < channels)
			std::transform (from[c], from[c] + frames, target, [] (double s) { return static_cast<Sample> (s); });
		else
			std::fill_n (target, frames, Sample (0));
	}
}

} // namespace

bool knownSampleSize (int32 sampleSize)
{
	return sampleSize == kSample32 || sampleSize == kSample64;
}

uint64 channelMask (int32 channels)
{
	// Zero or negative counts give an empty mask, so no channel is flagged.
	if (channels <= 0)
		return 0;
	// Shifting a 64-bit 1 by 64 or more is undefined, so wide buses take all bits. For example, 3
	// channels gives (1 << 3) - 1 = 0b111.
	return channels >= 64 ? ~uint64 (0) : (uint64 (1) << channels) - 1;
}

bool outputsUsable (const ProcessData& data)
{
	if (data.numOutputs < 1 || !data.outputs || data.outputs[0].numChannels <= 0)
		return false;
	const AudioBusBuffers& output = data.outputs[0];
	return data.symbolicSampleSize == kSample32 ? hasEveryChannel<Sample32> (output) : hasEveryChannel<Sample64> (output);
}

bool inputFlaggedSilent (const ProcessData& data)
{
	if (data.numInputs < 1 || !data.inputs || data.inputs[0].numChannels < 1)
		return false;
	// Only the bus's own channels are compared. A set flag beyond them does not count, and any
	// clear flag among them means the input is not silent.
	const uint64 mask = channelMask (data.inputs[0].numChannels);
	return (data.inputs[0].silenceFlags & mask) == mask;
}

void readInput (const ProcessData& data, int32 offset, int32 frames, bool asSilence, double* const* to,
                int32 channels)
{
	if (data.symbolicSampleSize == kSample32)
		readChannels<Sample32> (data, offset, frames, asSilence, to, channels);
	else
		readChannels<Sample64> (data, offset, frames, asSilence, to, channels);
}

void writeOutput (ProcessData& data, int32 offset, int32 frames, double* const* from, int32 channels)
{
	if (data.symbolicSampleSize == kSample32)
		writeChannels<Sample32> (data.outputs[0], offset, frames, from, channels);
	else
		writeChannels<Sample64> (data.outputs[0], offset, frames, from, channels);
}

void clearOutputs (ProcessData& data, int32 fallbackSampleSize)
{
	if (data.numOutputs < 1 || !data.outputs || data.numSamples <= 0)
		return;
	// When the call's width is neither known value, the buffers are sized by the fallback, so
	// memset covers numSamples samples of that width.
	const int32 sampleSize = knownSampleSize (data.symbolicSampleSize) ? data.symbolicSampleSize : fallbackSampleSize;
	const size_t bytes =
	    static_cast<size_t> (data.numSamples) * (sampleSize == kSample32 ? sizeof (Sample32) : sizeof (Sample64));
	for (int32 b = 0; b < data.numOutputs; ++b)
	{
		AudioBusBuffers& bus = data.outputs[b];
		void** channels = sampleSize == kSample32 ? reinterpret_cast<void**> (bus.channelBuffers32)
		                                          : reinterpret_cast<void**> (bus.channelBuffers64);
		if (!channels)
			continue;
		for (int32 c = 0; c < bus.numChannels; ++c)
		{
			if (channels[c])
				std::memset (channels[c], 0, bytes);
		}
		// Every channel is flagged silent, including any with a null buffer, since nothing was
		// written to it.
		bus.silenceFlags = channelMask (bus.numChannels);
	}
}

} // namespace HostBuffers
} // namespace Vst
} // namespace Steinberg
