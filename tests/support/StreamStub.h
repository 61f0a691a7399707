// An IBStream on the stack for tests that shape how a stream reads or writes: it counts no
// references, refuses both directions and tells how far it has got.
#pragma once

#include "pluginterfaces/base/ibstream.h"

namespace veltrane_test {

class StreamStub : public Steinberg::IBStream
{
public:
	Steinberg::tresult PLUGIN_API read (void*, Steinberg::int32, Steinberg::int32* numBytesRead) override
	{
		if (numBytesRead)
			*numBytesRead = 0;
		return Steinberg::kResultFalse;
	}
	Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32* numBytesWritten) override
	{
		if (numBytesWritten)
			*numBytesWritten = 0;
		return Steinberg::kResultFalse;
	}
	Steinberg::tresult PLUGIN_API seek (Steinberg::int64, Steinberg::int32, Steinberg::int64*) override
	{
		return Steinberg::kNotImplemented;
	}
	Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
	{
		if (pos)
			*pos = position;
		return Steinberg::kResultOk;
	}
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override
	{
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

protected:
	Steinberg::int64 position = 0;
};

} // namespace veltrane_test
