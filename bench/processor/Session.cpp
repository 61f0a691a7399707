/*
 * Builds every instance at one rate, 32-bit with kBlock frames, seeding instance i with i + 1 so
 * that no two share their noise.
 */
#include "Session.h"

Session::Session (double rate, size_t instances, size_t noiseFrames)
: setting {rate, Steinberg::Vst::kSample32, kBlock}
{
	for (size_t i = 0; i < instances; ++i)
		processors.push_back (
		    std::make_unique<HostedProcessor> (setting, Noise {static_cast<std::uint32_t> (i + 1), noiseFrames}));
}

bool Session::isReady () const
{
	// With no instances, all_of gives true.
	return std::all_of (processors.begin (), processors.end (),
	                    [] (const std::unique_ptr<HostedProcessor>& processor) { return processor->isReady (); });
}
