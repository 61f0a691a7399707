// Instances of the plug-in as a host runs its tracks' effects on one audio thread: instance 0's
// block, then instance 1's, and so on, so that each call finds the caches as the others left them.
// Stereo, 32-bit, 128-frame blocks; each instance is fed its own noise.
#pragma once

#include "HostedProcessor.h"

#include <memory>
#include <vector>

class Session
{
public:
	static constexpr Steinberg::int32 kBlock = 128;

	// noiseFrames: the length of each instance's noise before it repeats.
	Session (double rate, size_t instances, size_t noiseFrames);

	// False when any instance refused the setup.
	bool isReady () const;
	size_t size () const { return processors.size (); }
	const Setting& getSetting () const { return setting; }

	// One cycle of the longest block product, round by round; onCall receives each call's time.
	template <typename OnCall>
	void runCycle (OnCall&& onCall)
	{
		for (Steinberg::int32 round = 0; round < setting.callsPerCycle (); ++round)
			for (const std::unique_ptr<HostedProcessor>& processor : processors)
				onCall (processor->timedCall ());
	}

private:
	Setting setting;
	std::vector<std::unique_ptr<HostedProcessor>> processors;
};
