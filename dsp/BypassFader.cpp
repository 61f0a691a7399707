/*
 * Crossfades a block's output with its dry input over kFadeTimeMs. prepare turns the sample rate
 * into a per-sample step, and fadeTowards and jumpTo set the direction and the gain. advance
 * blends each sample with the gain it holds before stepping it.
 */
#include "dsp/BypassFader.h"

#include <algorithm>

namespace KOREMU {
namespace DSPLib {

void BypassFader::prepare (double sampleRate)
{
	// A fade lasts kFadeTimeMs x rate / 1000 samples, e.g. 250 x 48 = 12000 at 48 kHz, so each
	// step is 1/12000.
	stepSize = 1.0 / (kFadeTimeMs * (sampleRate * 0.001));
}

void BypassFader::fadeTowards (bool bypassed)
{
	direction = bypassed ? -1 : 1;
}

void BypassFader::jumpTo (bool bypassed)
{
	direction = 0;
	gain = bypassed ? 0.0 : 1.0;
}

bool BypassFader::step ()
{
	if (direction == -1)
	{
		gain -= stepSize;
		if (gain < 0.0)
		{
			gain = 0.0;
			direction = 0;
			return true;
		}
	}
	else if (direction == 1)
	{
		gain += stepSize;
		if (gain > 1.0)
		{
			gain = 1.0;
			direction = 0;
		}
	}
	return false;
}

// Sample i takes the gain before its step; once the fade ends the rest of the call keeps the end gain.
template <typename Sample>
bool BypassFader::advance (Sample** dry, Sample** outputs, int32 frames, int32 numInputs, int32 numOutputs)
{
	bool fadedOut = false;
	for (int32 i = 0; i < frames; ++i)
	{
		for (int32 j = 0; j < std::min (numInputs, numOutputs); ++j)
		{
			const double d = dry[j][i];
			for (int32 o = j; o < numOutputs; o += numInputs)
				outputs[o][i] = static_cast<Sample> ((static_cast<double> (outputs[o][i]) - d) * gain + d);
		}
		// step () comes first so that it runs on every sample, even after a fade has already ended
		// in this call.
		fadedOut = step () || fadedOut;
	}
	return fadedOut;
}

template bool BypassFader::advance<float> (float**, float**, int32, int32, int32);
template bool BypassFader::advance<double> (double**, double**, int32, int32, int32);

} // namespace DSPLib
} // namespace KOREMU
