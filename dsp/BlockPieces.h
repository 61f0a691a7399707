#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <vector>

namespace KOREMU {
namespace DSPLib {

using Steinberg::int32;

// Channel arrays for the pieces of a process call longer than the block size: each points its
// channels where a piece starts. Sized at construction, so a call never allocates.
class BlockPieces
{
public:
	BlockPieces (int32 numInputs, int32 numOutputs);

	float** inputsAt (float** inputs, int32 offset) { return shifted (inputs, offset, inputs32); }
	double** inputsAt (double** inputs, int32 offset) { return shifted (inputs, offset, inputs64); }
	float** outputsAt (float** outputs, int32 offset) { return shifted (outputs, offset, outputs32); }
	double** outputsAt (double** outputs, int32 offset) { return shifted (outputs, offset, outputs64); }

private:
	// Null for null channels, and for a null array.
	template <typename Sample>
	static Sample** shifted (Sample** channels, int32 offset, std::vector<Sample*>& scratch)
	{
		if (!channels)
			return nullptr;
		for (size_t c = 0; c < scratch.size (); ++c)
			scratch[c] = channels[c] ? channels[c] + offset : nullptr;
		return scratch.data ();
	}

	std::vector<float*> inputs32;
	std::vector<double*> inputs64;
	std::vector<float*> outputs32;
	std::vector<double*> outputs64;
};

} // namespace DSPLib
} // namespace KOREMU
