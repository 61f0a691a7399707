/*
 * Holds the normalized parameter values and the global bypass, and reads and writes them as one
 * fixed-size little-endian chunk. setValue and readState both pass every incoming value through
 * sanitize, so stored values stay finite and within 0 to 1. readState reads the whole chunk into
 * memory before decoding and commits only after every field has parsed.
 */
#include "plugin/processor/PlugParamState.h"

#include "base/source/fstreamer.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

// A stream may hand over fewer bytes than asked for and still answer kResultOk (hosts' project
// readers do): ask again until every byte is there, and give up only when it delivers nothing.
bool readWhole (IBStream& stream, std::vector<char>& bytes)
{
	size_t filled = 0;
	while (filled < bytes.size ())
	{
		// Each request asks only for the bytes still missing. A count of zero, a negative count or
		// more than requested ends the loop with failure, so it cannot spin or overrun.
		const auto wanted = static_cast<int32> (bytes.size () - filled);
		int32 delivered = 0;
		if (stream.read (bytes.data () + filled, wanted, &delivered) != kResultOk || delivered <= 0 ||
		    delivered > wanted)
			return false;
		filled += static_cast<size_t> (delivered);
	}
	return true;
}

} // namespace

PlugParamState::PlugParamState (int32 numSlots)
: values (static_cast<size_t> (std::max<int32> (numSlots, 0)), 0.0)
{
}

ParamValue PlugParamState::getValue (int32 slot) const
{
	if (slot < 0 || slot >= getCount ())
		return 0.0;
	return values[static_cast<size_t> (slot)];
}

void PlugParamState::setValue (int32 slot, ParamValue value)
{
	if (slot < 0 || slot >= getCount ())
		return;
	ParamValue& stored = values[static_cast<size_t> (slot)];
	stored = sanitize (stored, value);
}

void PlugParamState::assign (const PlugParamState& other)
{
	// Records of different sizes copy only their common prefix; the remaining slots keep their
	// values.
	const size_t shared = std::min (values.size (), other.values.size ());
	std::copy_n (other.values.begin (), shared, values.begin ());
	bypass = other.bypass;
}

ParamValue PlugParamState::sanitize (ParamValue current, ParamValue incoming)
{
	if (!std::isfinite (incoming))
		return current;
	return std::clamp (incoming, 0.0, 1.0);
}

tresult PlugParamState::readState (IBStream* stream)
{
	if (!stream)
		return kResultFalse;
	// The chunk size follows from the slot count. With 14 slots it is 8 + 14 * 8 + 4 = 124 bytes.
	std::vector<char> chunk (sizeof (int64) + values.size () * sizeof (ParamValue) + sizeof (int32));
	if (!readWhole (*stream, chunk))
		return kResultFalse;
	MemoryStream whole (chunk.data (), static_cast<TSize> (chunk.size ()));
	IBStreamer streamer (&whole, kLittleEndian);
	int64 header = 0;
	if (!streamer.readInt64 (header))
		return kResultFalse;
	std::vector<ParamValue> incoming (values.size ());
	for (ParamValue& value : incoming)
	{
		if (!streamer.readDouble (value))
			return kResultFalse;
	}
	int32 bypassField = 0;
	if (!streamer.readInt32 (bypassField))
		return kResultFalse;

	// Values are committed only after the bypass field has parsed, so a chunk that fails partway
	// leaves every value untouched. A non-finite value keeps its slot's current value.
	for (size_t i = 0; i < values.size (); ++i)
		values[i] = sanitize (values[i], incoming[i]);
	// Only a positive field turns bypass on; 0 and negative values read as off.
	bypass = bypassField > 0;
	return kResultOk;
}

tresult PlugParamState::writeState (IBStream* stream) const
{
	if (!stream)
		return kResultFalse;
	// Unlike readState, writing goes straight to the stream, so a failure partway may leave a
	// partial chunk written.
	IBStreamer streamer (stream, kLittleEndian);
	if (!streamer.writeInt64 (kHeader))
		return kResultFalse;
	for (ParamValue value : values)
	{
		if (!streamer.writeDouble (value))
			return kResultFalse;
	}
	if (!streamer.writeInt32 (bypass ? 1 : 0))
		return kResultFalse;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
