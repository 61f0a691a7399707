/*
 * Pairs each plug-in call with one yardstick FIR call on a block of 0.25s and sums both per cycle.
 * endCycle stores the sums, and report turns their medians into nanoseconds per frame and a ratio.
 */
#include "PairedCost.h"

PairedCost::PairedCost (size_t block) : fir (block), in (block, 0.25), out (block) {}

void PairedCost::add (Clock::duration pluginCall)
{
	plugin += pluginCall;
	filter += timed ([this] {
		fir.process (in.data (), out.data (), in.size ());
		benchmark::DoNotOptimize (out.data ());
	});
}

void PairedCost::endCycle ()
{
	pluginCycles.push_back (seconds (plugin));
	firCycles.push_back (seconds (filter));
	// Reset so that the next cycle starts from zero.
	plugin = filter = Clock::duration::zero ();
}

double PairedCost::report (benchmark::State& state, double framesPerCycle) const
{
	const double pluginNs = median (pluginCycles) * 1e9 / framesPerCycle;
	const double firNs = median (firCycles) * 1e9 / framesPerCycle;
	state.counters["plugin_ns_per_frame"] = pluginNs;
	state.counters["yardstick_ns_per_sample"] = firNs;
	state.counters["ratio"] = pluginNs / firNs;
	return pluginNs;
}
