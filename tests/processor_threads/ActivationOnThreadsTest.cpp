// A host may activate its instances on several threads at once. The convolutions' response terms
// are made once and shared by every instance: made, shared and let go on several threads at
// once, they must race nowhere (run under ThreadSanitizer) and every instance must render the
// bits one instance renders alone.
#include "tests/support/ProcessorHost.h"
#include "tests/support/Signals.h"

#include "plugin/processor/PlugProcessor.h"

#include <atomic>
#include <cstring>
#include <thread>

using namespace veltrane_test;

namespace {

constexpr int32 kBlock = 64;
constexpr size_t kFrames = 4096;
constexpr int kThreads = 4;
// Instances per thread, one after another: the last instance of a rate to go takes the shared
// terms with it, and the next one of that rate, on whichever thread, makes them anew.
constexpr int kInstances = 3;

Channels renderedAlone (double rate, const Channels& input)
{
	ProcessorHost host (new PlugProcessor);
	EXPECT_TRUE (host.start (rate, kBlock));
	return host.run (input);
}

bool sameBits (const Channels& a, const Channels& b)
{
	if (a.size () != b.size ())
		return false;
	for (size_t c = 0; c < a.size (); ++c)
		if (a[c].size () != b[c].size () || std::memcmp (a[c].data (), b[c].data (), a[c].size () * sizeof (double)) != 0)
			return false;
	return true;
}

TEST (ActivationOnThreads, InstancesRenderTheBitsOfOneAlone)
{
	const double rates[] = {48000.0, 96000.0};
	const Channels input {whiteNoise (kFrames, 11u), whiteNoise (kFrames, 12u)};
	// Rendered before the threads start, and gone again: the threads make the terms themselves.
	const Channels expected[] = {renderedAlone (rates[0], input), renderedAlone (rates[1], input)};

	std::atomic<int> waiting {kThreads};
	std::atomic<int> mismatches {0};
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; ++t)
	{
		threads.emplace_back ([&, t] {
			const int band = t % 2;
			// All threads activate their first instances at once.
			--waiting;
			while (waiting.load () > 0)
				std::this_thread::yield ();
			for (int instance = 0; instance < kInstances; ++instance)
			{
				if (!sameBits (renderedAlone (rates[band], input), expected[band]))
					++mismatches;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join ();
	EXPECT_EQ (mismatches.load (), 0);
}

} // namespace
