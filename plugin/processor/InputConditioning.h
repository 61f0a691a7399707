// What the graph's input gets before the graph sees it: an offset against subnormal numbers and
// the fade-in after activation.
#pragma once

#include "pluginterfaces/base/ftypes.h"

namespace Steinberg {
namespace Vst {

/** The offset of alternating sign keeps a decaying signal in the graph's recursive filters out
    of the subnormal range; the ramp fades the dry and the wet signal in alike. */
class InputConditioning
{
public:
	static constexpr int32 kFadeTimeMs = 300;
	static constexpr double kAntiDenormal = 1e-15;

	/** The ramp's step: it lasts kFadeTimeMs at this rate. */
	void setSampleRate (double rate);
	/** The next frames start the ramp again from a gain of 0. */
	void armFadeIn ();
	/** The offset changes sign; the caller flips it once per graph block. */
	void flipOffset () { antiDenormal = -antiDenormal; }
	/** Adds the offset to every sample, then scales the frames the ramp still covers, advancing it. */
	void apply (double* const* inputs, int32 channels, int32 frames);

private:
	void fadeIn (double* const* inputs, int32 channels, int32 frames);

	double antiDenormal {kAntiDenormal};
	double fadeGain {0.0};
	bool fadeActive {false};
	double fadeStep {0.0};
};

} // namespace Vst
} // namespace Steinberg
