// The processor's cost set against the yardstick's, both timed in the same run, a call of each in
// turn, so that a change of clock or load weighs on both alike and each finds the caches as the
// other left them, as plug-ins in a host do. Each side's figure is its median cycle.
#pragma once

#include "DirectFir.h"
#include "Timing.h"

#include <benchmark/benchmark.h>

#include <vector>

class PairedCost
{
public:
	// The yardstick runs blocks of `block` samples, the processor's block.
	explicit PairedCost (size_t block);

	// A processor call that took `pluginCall`, then a yardstick call, timed here.
	void add (Clock::duration pluginCall);
	// Closes the current cycle.
	void endCycle ();

	// Sets plugin_ns_per_frame, yardstick_ns_per_sample and ratio from the median cycles, a cycle
	// being framesPerCycle frames; returns plugin_ns_per_frame.
	double report (benchmark::State& state, double framesPerCycle) const;

private:
	DirectFir fir;
	std::vector<double> in;
	std::vector<double> out;
	Clock::duration plugin {};
	Clock::duration filter {};
	std::vector<double> pluginCycles;
	std::vector<double> firCycles;
};
