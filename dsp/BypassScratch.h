#pragma once

#include "dsp/Cable.h"

namespace KOREMU {
namespace DSPLib {

// The output that blocks which keep running while bypassed write into and nobody reads. One per
// graph: a container hands its own to its members, so the whole graph keeps a single scratch as
// wide as its widest such block, instead of one per block.
class BypassScratch : public Steinberg::FObject
{
public:
	// Grows to at least channels x frames of the sample size; at setup, never while processing.
	void reserve (int32 channels, int32 frames, int32 sampleSize);
	// Null when a call of this length does not fit.
	float** buffers32 (int32 frames) const { return fits (samples32, frames) ? samples32->getBuffers32 () : nullptr; }
	double** buffers64 (int32 frames) const { return fits (samples64, frames) ? samples64->getBuffers64 () : nullptr; }

	OBJ_METHODS (BypassScratch, Steinberg::FObject)

private:
	static bool fits (const Steinberg::IPtr<Cable>& cable, int32 frames) { return cable && frames <= cable->getFrames (); }
	static void grow (Steinberg::IPtr<Cable>& cable, int32 channels, int32 frames, int32 sampleSize);

	Steinberg::IPtr<Cable> samples32;
	Steinberg::IPtr<Cable> samples64;
};

} // namespace DSPLib
} // namespace KOREMU
