/*
 * Builds the ring's sample storage and its table of taps, and zeroes the samples on request; the
 * per-sample path is inline in the header.
 */
#include "dsp/RingDelayLine.h"

#include <algorithm>
#include <cmath>

namespace KOREMU {
namespace DSPLib {

namespace {

// 2.5 steps per second: a fade lasts 0.4 s.
double fadeStepFor (double sampleRate)
{
	// A rate that is not finite or not above zero gives a step of 1, so a fade ends within a few
	// reads; at 48000 Hz the step is about 5.2e-5.
	return std::isfinite (sampleRate) && sampleRate > 0.0 ? 2.5 / sampleRate : 1.0;
}

} // namespace

RingDelayLine::RingDelayLine (int32 channels, int32 frames, int32 sampleSize, double sampleRate)
: RingDelayLine (channels, frames, sampleSize, 1, sampleRate)
{
}

RingDelayLine::RingDelayLine (int32 numChannels, int32 numFrames, int32 sampleSize, int32 numRows,
                              double sampleRate)
: channels (std::max (numChannels, 1))
, frames (std::max (numFrames, 1))
, sampleSize (sampleSize)
, rows (std::max (numRows, 0))
, fadeStep (fadeStepFor (sampleRate))
, samples (static_cast<size_t> (channels) * static_cast<size_t> (frames))
, writePositions (static_cast<size_t> (channels), 0)
, taps (static_cast<size_t> (rows) * static_cast<size_t> (channels))
{
	for (int32 r = 0; r < rows; ++r)
	{
		for (int32 c = 0; c < channels; ++c)
		{
			// Each tap knows its row, its channel and the ring's fade step before any setTap.
			DelayTap& tap = taps[static_cast<size_t> (r) * static_cast<size_t> (channels) + static_cast<size_t> (c)];
			tap.row = r;
			tap.channel = c;
			tap.fadeStep = fadeStep;
		}
	}
}

void RingDelayLine::clear ()
{
	if (cleared)
		return;
	std::fill (samples.begin (), samples.end (), 0.0);
	cleared = true;
}

} // namespace DSPLib
} // namespace KOREMU
