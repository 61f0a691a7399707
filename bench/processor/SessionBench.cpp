// The processor in a session: N instances of the bundle processed round-robin on one thread, as a
// host runs its tracks' effects, and the memory each instance adds.
#include "PairedCost.h"
#include "Session.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Cycles measured per session; each side's figure is its median cycle.
constexpr benchmark::IterationCount kSessionCycles = 31;
// The memory figure is the growth from the first count to the second, per instance added.
constexpr long kMemoryInstances[] = {1, 32};

// Per rate, one instance's cost per frame as the session of one measured it earlier in this run.
std::map<double, double>& aloneNsPerFrame ()
{
	static std::map<double, double> costs;
	return costs;
}

// Arguments: sample rate, number of instances. One iteration is one cycle of the longest block
// product for every instance; after each instance's call the yardstick runs a block, as in
// costRatio, so it finds the caches as the session leaves them. The figures are per frame and
// instance.
void session (benchmark::State& state)
{
	const auto instances = static_cast<size_t> (state.range (1));
	// Each instance's noise lasts a cycle, so no two of its calls in a cycle see the same block.
	Session hosted (static_cast<double> (state.range (0)), instances, kCycleFrames);
	if (!hosted.isReady ())
	{
		state.SkipWithError ("an instance refused the setup");
		return;
	}
	const Setting& setting = hosted.getSetting ();
	PairedCost cost (static_cast<size_t> (setting.block));
	for (auto _ : state)
	{
		hosted.runCycle ([&cost] (Clock::duration call) { cost.add (call); });
		cost.endCycle ();
	}
	const double framesPerCycle = static_cast<double> (instances) * setting.callsPerCycle () * setting.block;
	const double pluginNs = cost.report (state, framesPerCycle);
	if (instances == 1)
		aloneNsPerFrame ()[setting.rate] = pluginNs;
	const auto alone = aloneNsPerFrame ().find (setting.rate);
	if (alone != aloneNsPerFrame ().end ())
		state.counters["ratio_to_alone"] = pluginNs / alone->second;
}

// The peak resident size, in KiB, of a fresh process holding a session of `instances`; -1 if the
// probe fails. A fresh process each time, since a process's peak only grows.
long probedPeakKiB (double rate, long instances)
{
	const std::string command = std::string ("'") + VELTRANE_MEMORY_PROBE_PATH + "' " +
	                            std::to_string (static_cast<long> (rate)) + " " + std::to_string (instances);
	FILE* probe = popen (command.c_str (), "r");
	if (probe == nullptr)
		return -1;
	long kib = -1;
	if (std::fscanf (probe, "%ld", &kib) != 1)
		kib = -1;
	return pclose (probe) == 0 ? kib : -1;
}

// Argument: sample rate. The memory one more instance in a session costs, its buffers all touched.
void sessionMemory (benchmark::State& state)
{
	const auto rate = static_cast<double> (state.range (0));
	long fewest = -1;
	long most = -1;
	for (auto _ : state)
	{
		fewest = probedPeakKiB (rate, kMemoryInstances[0]);
		most = probedPeakKiB (rate, kMemoryInstances[1]);
	}
	if (fewest < 0 || most < 0)
	{
		state.SkipWithError ("the memory probe failed");
		return;
	}
	state.counters["peak_kib_" + std::to_string (kMemoryInstances[0])] = static_cast<double> (fewest);
	state.counters["peak_kib_" + std::to_string (kMemoryInstances[1])] = static_cast<double> (most);
	state.counters["kib_per_instance"] =
	    static_cast<double> (most - fewest) / static_cast<double> (kMemoryInstances[1] - kMemoryInstances[0]);
}

BENCHMARK (session)
    ->ArgNames ({"rate", "instances"})
    ->ArgsProduct ({{48000}, {1, 16, 64}})
    ->ArgsProduct ({{192000}, {1, 16, 64}})
    ->Iterations (kSessionCycles)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (sessionMemory)->ArgName ("rate")->Arg (48000)->Arg (192000)->Iterations (1)->Unit (benchmark::kMillisecond);

} // namespace
