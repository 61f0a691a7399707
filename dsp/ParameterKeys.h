#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstdint>

namespace KOREMU {
namespace DSPLib {

using Steinberg::int32;
using Steinberg::uint32;

// Parameter keys are 32-bit, so a block holds at most this many input x output pairs.
constexpr int32 kMaxChannelPairs = 4294;

// How a block files its parameter instances under 32-bit keys: every parameter number owns one
// key per input x output pair, so sub-index s of number p sits at p x pairs + s. A block without
// inputs or outputs has one instance per number, filed under p. Inline: blocks look parameters
// up by key at every read.
class ParameterKeys
{
public:
	// One parameter instance: its number and sub-index.
	struct Instance
	{
		int32 paramNo;
		int32 sub;
	};

	// Throws for a negative count and for more pairs than the keys can tell apart.
	ParameterKeys (int32 numInputs, int32 numOutputs);

	// Input x output pairs, each with a key of its own; 0 for a block without inputs or outputs.
	int32 channelPairs () const { return static_cast<int32> (pairs); }

	// Unsigned and wrapping, as keys are compared.
	uint32 keyOf (int32 paramNo, int32 sub) const
	{
		if (pairs == 0)
			return static_cast<uint32> (paramNo);
		return static_cast<uint32> (static_cast<uint64_t> (static_cast<uint32> (paramNo)) * pairs
		                            + static_cast<uint64_t> (static_cast<uint32> (sub)));
	}

	// The key of instance 0, which every instance of the number keeps as its base key.
	uint32 baseKeyOf (int32 paramNo) const { return keyOf (paramNo, 0); }

	// False for a sub-index that would land on another number's keys.
	bool holds (int32 sub) const { return pairs == 0 || (sub >= 0 && static_cast<uint32> (sub) < pairs); }

	// The instance that a key and its base key name.
	Instance instanceOf (uint32 key, uint32 baseKey) const
	{
		const uint32 paramNo = pairs == 0 ? baseKey : baseKey / pairs;
		return {static_cast<int32> (paramNo), static_cast<int32> (key - baseKey)};
	}

private:
	// Keys per number; 0 for a block without inputs or outputs.
	uint32 pairs;
};

} // namespace DSPLib
} // namespace KOREMU
