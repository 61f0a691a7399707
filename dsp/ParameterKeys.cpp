#include "dsp/ParameterKeys.h"

#include <cstdint>
#include <stdexcept>

namespace KOREMU {
namespace DSPLib {

namespace {

uint32 checkedPairs (int32 numInputs, int32 numOutputs)
{
	if (numInputs < 0 || numOutputs < 0)
		throw std::invalid_argument ("negative channel count");
	const int64_t pairs = static_cast<int64_t> (numInputs) * numOutputs;
	if (pairs > kMaxChannelPairs)
		throw std::length_error ("too many input x output pairs for 32-bit parameter keys");
	return static_cast<uint32> (pairs);
}

} // namespace

ParameterKeys::ParameterKeys (int32 numInputs, int32 numOutputs) : pairs (checkedPairs (numInputs, numOutputs))
{
}

// Unsigned and wrapping, as keys are compared.
uint32 ParameterKeys::keyOf (int32 paramNo, int32 sub) const
{
	if (pairs == 0)
		return static_cast<uint32> (paramNo);
	return static_cast<uint32> (static_cast<uint64_t> (static_cast<uint32> (paramNo)) * pairs
	                            + static_cast<uint64_t> (static_cast<uint32> (sub)));
}

bool ParameterKeys::holds (int32 sub) const
{
	return pairs == 0 || (sub >= 0 && static_cast<uint32> (sub) < pairs);
}

ParameterKeys::Instance ParameterKeys::instanceOf (uint32 key, uint32 baseKey) const
{
	const uint32 paramNo = pairs == 0 ? baseKey : baseKey / pairs;
	return {static_cast<int32> (paramNo), static_cast<int32> (key - baseKey)};
}

} // namespace DSPLib
} // namespace KOREMU
