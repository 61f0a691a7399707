// One instance of the processor alone, driven through the built bundle as a host drives it (see
// HostedProcessor), and the yardstick its cost is stated against.
#include "DirectFir.h"
#include "HostedProcessor.h"
#include "PairedCost.h"
#include "Timing.h"

#include <benchmark/benchmark.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Cycles measured per burst profile; their median per position ignores the odd preempted call.
constexpr benchmark::IterationCount kProfileCycles = 15;
// Cycles measured per cost ratio; the ratio takes the median cycle of each side.
constexpr benchmark::IterationCount kRatioCycles = 31;
// The input runs through this much noise before it repeats, so no two calls see the same block.
constexpr double kSignalSeconds = 4.0;
constexpr std::uint32_t kNoiseSeed = 7u;

Setting settingOf (const benchmark::State& state)
{
	return {static_cast<double> (state.range (0)), static_cast<int32> (state.range (1)),
	        static_cast<int32> (state.range (2))};
}

Noise longNoise (const Setting& setting)
{
	return {kNoiseSeed, static_cast<size_t> (setting.rate * kSignalSeconds)};
}

bool isReady (const HostedProcessor& processor, benchmark::State& state)
{
	if (!processor.isReady ())
		state.SkipWithError ("the processor refused the setup");
	return processor.isReady ();
}

// Arguments: sample rate, sample size (kSample32 or kSample64), block size in frames.
void wholeProcessor (benchmark::State& state)
{
	const Setting setting = settingOf (state);
	HostedProcessor processor (setting, longNoise (setting));
	if (!isReady (processor, state))
		return;
	Clock::duration slowest {};
	Clock::duration total {};
	for (auto _ : state)
	{
		const Clock::duration spent = processor.timedCall ();
		slowest = std::max (slowest, spent);
		total += spent;
	}

	// Seconds of audio per second spent in the process calls.
	state.counters["realtime"] = static_cast<double> (state.iterations ()) * setting.blockSeconds () / seconds (total);
	// The slowest call as a share of the time the block lasts.
	state.counters["worst_block"] = seconds (slowest) / setting.blockSeconds ();
}

// One iteration is one cycle of kCycleFrames, call by call. Each call position's time is the
// median over the cycles; the slowest position, as a share of the block's duration, is the
// figure a host's deadline meets or misses (above 1 it misses it every cycle).
void burstProfile (benchmark::State& state)
{
	const Setting setting = settingOf (state);
	HostedProcessor processor (setting, longNoise (setting));
	if (!isReady (processor, state))
		return;
	const auto positions = static_cast<size_t> (setting.callsPerCycle ());
	std::vector<std::vector<double>> times (positions);
	for (auto _ : state)
		for (size_t p = 0; p < positions; ++p)
			times[p].push_back (seconds (processor.timedCall ()));

	double slowest = 0.0;
	double sum = 0.0;
	for (const std::vector<double>& calls : times)
	{
		const double m = median (calls);
		slowest = std::max (slowest, m);
		sum += m;
	}
	state.counters["slowest_position"] = slowest / setting.blockSeconds ();
	state.counters["median_position"] = sum / static_cast<double> (positions) / setting.blockSeconds ();
}

// The yardstick alone: nanoseconds per sample on blocks of 512.
void yardstick (benchmark::State& state)
{
	constexpr size_t frames = 512;
	DirectFir fir (frames);
	std::vector<double> in (frames, 0.25), out (frames);
	Clock::duration spent {};
	for (auto _ : state)
		spent += timed ([&] {
			fir.process (in.data (), out.data (), frames);
			benchmark::DoNotOptimize (out.data ());
		});
	state.counters["ns_per_sample"] = std::chrono::duration<double, std::nano> (spent).count () /
	                                  (static_cast<double> (state.iterations ()) * frames);
}

// The processor's cost per frame as a share of the yardstick's per sample, paired call by call
// (see PairedCost). One iteration is one cycle of kCycleFrames, so every call position counts
// equally.
void costRatio (benchmark::State& state)
{
	const Setting setting = settingOf (state);
	HostedProcessor processor (setting, longNoise (setting));
	if (!isReady (processor, state))
		return;
	PairedCost cost (static_cast<size_t> (setting.block));
	for (auto _ : state)
	{
		for (int32 call = 0; call < setting.callsPerCycle (); ++call)
			cost.add (processor.timedCall ());
		cost.endCycle ();
	}
	cost.report (state, static_cast<double> (setting.callsPerCycle ()) * setting.block);
}

BENCHMARK (yardstick)->Unit (benchmark::kMicrosecond);

// The two settings the goals are set for, 32-bit as most hosts run.
BENCHMARK (costRatio)
    ->ArgNames ({"rate", "bits64", "block"})
    ->Args ({48000, kSample32, 512})
    ->Args ({192000, kSample32, 64})
    ->Iterations (kRatioCycles)
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (wholeProcessor)
    ->ArgNames ({"rate", "bits64", "block"})
    ->ArgsProduct ({{44100, 48000, 96000, 192000}, {kSample32, kSample64}, {64, 512}})
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (burstProfile)
    ->ArgNames ({"rate", "bits64", "block"})
    ->ArgsProduct ({{48000, 96000, 192000}, {kSample32, kSample64}, {64, 512}})
    ->Iterations (kProfileCycles)
    ->Unit (benchmark::kMicrosecond);

} // namespace
