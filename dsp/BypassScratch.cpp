/*
 * Grows the float32 Cable for sample size 0, or the float64 one otherwise. A Cable that is already
 * wide and long enough stays as it is, and a new one keeps the larger of its old and the requested
 * extents.
 */
#include "dsp/BypassScratch.h"

#include <algorithm>

namespace KOREMU {
namespace DSPLib {

void BypassScratch::reserve (int32 channels, int32 frames, int32 sampleSize)
{
	if (channels <= 0 || frames <= 0)
		return;
	grow (sampleSize == 0 ? samples32 : samples64, channels, frames, sampleSize);
}

void BypassScratch::grow (Steinberg::IPtr<Cable>& cable, int32 channels, int32 frames, int32 sampleSize)
{
	if (cable && cable->getChannels () >= channels && cable->getFrames () >= frames)
		return;
	const int32 wider = cable ? std::max (channels, cable->getChannels ()) : channels;
	const int32 longer = cable ? std::max (frames, cable->getFrames ()) : frames;
	cable = Steinberg::owned (new Cable (wider, longer, sampleSize));
}

} // namespace DSPLib
} // namespace KOREMU
