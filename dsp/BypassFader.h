#pragma once

#include "pluginterfaces/base/ftypes.h"

namespace KOREMU {
namespace DSPLib {

using Steinberg::int32;

// The crossfade between a block's processed output and its dry input when "Bypass" changes, and
// the only keeper of its state: the gain (1 fully processed, 0 fully dry), the direction it moves
// in and the step it moves by at each sample.
class BypassFader
{
public:
	static constexpr int32 kFadeTimeMs = 250;

	// The step for a fade of kFadeTimeMs at this rate; the gain and a fade under way stay.
	void prepare (double sampleRate);
	// Starts a fade from the present gain towards the dry input or back to the processed output;
	// one towards the end the gain already holds takes a single step.
	void fadeTowards (bool bypassed);
	// Takes either end at once and stops a fade under way.
	void jumpTo (bool bypassed);
	bool isFading () const { return direction != 0; }

	// Blends every output towards its dry input (input j feeds outputs j, j + numInputs, ...) and
	// moves the fade on one step per sample. True when a fade towards the dry input ended here.
	template <typename Sample>
	bool advance (Sample** dry, Sample** outputs, int32 frames, int32 numInputs, int32 numOutputs);

private:
	// One sample's step; true when it ends a fade towards the dry input.
	bool step ();

	int32 direction {0};
	double gain {1.0};
	double stepSize {0.0};
};

} // namespace DSPLib
} // namespace KOREMU
