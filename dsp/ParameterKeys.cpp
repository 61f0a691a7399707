/*
 * Builds ParameterKeys only after checking that both channel counts are non-negative and their
 * input x output product is at most kMaxChannelPairs, throwing otherwise.
 */
#include "dsp/ParameterKeys.h"

#include <stdexcept>

namespace KOREMU {
namespace DSPLib {

namespace {

uint32 checkedPairs (int32 numInputs, int32 numOutputs)
{
	if (numInputs < 0 || numOutputs < 0)
		throw std::invalid_argument ("negative channel count");
	// Multiplied in 64 bits so that large counts, such as 100000 x 100000 = 10^10, cannot overflow
	// int32 before the comparison below.
	const int64_t pairs = static_cast<int64_t> (numInputs) * numOutputs;
	if (pairs > kMaxChannelPairs)
		throw std::length_error ("too many input x output pairs for 32-bit parameter keys");
	return static_cast<uint32> (pairs);
}

} // namespace

ParameterKeys::ParameterKeys (int32 numInputs, int32 numOutputs) : pairs (checkedPairs (numInputs, numOutputs))
{
}

} // namespace DSPLib
} // namespace KOREMU
