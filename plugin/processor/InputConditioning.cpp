/*
 * Conditions the graph's input in place: a tiny offset of alternating sign added to every sample,
 * then an optional linear fade-in. setSampleRate must run before the ramp is used, because
 * fadeStep stays 0 until then.
 */
#include "plugin/processor/InputConditioning.h"

namespace Steinberg {
namespace Vst {

void InputConditioning::setSampleRate (double rate)
{
	// The step spreads 0 to 1 over 300 ms of frames. At 48 kHz that is 14400 frames, so each step
	// is about 6.94e-5.
	fadeStep = 1.0 / (kFadeTimeMs * (rate * 0.001));
}

void InputConditioning::armFadeIn ()
{
	fadeGain = 0.0;
	fadeActive = true;
}

void InputConditioning::apply (double* const* inputs, int32 channels, int32 frames)
{
	for (int32 c = 0; c < channels; ++c)
	{
		// The offset is added before the fade, so faded frames scale it too.
		for (int32 i = 0; i < frames; ++i)
			inputs[c][i] += antiDenormal;
	}
	fadeIn (inputs, channels, frames);
}

void InputConditioning::fadeIn (double* const* inputs, int32 channels, int32 frames)
{
	// The ramp carries over between calls. Once the gain passes 1 it is held at 1 and the rest of
	// the block is left unscaled.
	for (int32 i = 0; fadeActive && i < frames; ++i)
	{
		for (int32 c = 0; c < channels; ++c)
			inputs[c][i] *= fadeGain;
		fadeGain += fadeStep;
		if (fadeGain > 1.0)
		{
			fadeGain = 1.0;
			fadeActive = false;
		}
	}
}

} // namespace Vst
} // namespace Steinberg
