// Peak memory of a fresh process holding a session of instances of the plug-in, each run for a few
// cycles so that every buffer it keeps has been touched. Each instance's noise is a single block,
// so that the figure is the plug-in's and not the bench's.
// Usage: processor_memory_probe <rate> <instances>; prints the peak resident size in KiB.
#include "Session.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kTouchCycles = 3;

// This process image's own peak resident size, in KiB; -1 if the system does not say. Not
// getrusage's ru_maxrss: after fork and exec that still holds the forking parent's peak.
long peakResidentKiB ()
{
	std::ifstream status ("/proc/self/status");
	for (std::string field; status >> field;)
	{
		long kib = -1;
		if (field == "VmHWM:" && status >> kib)
			return kib;
	}
	return -1;
}

} // namespace

int main (int argc, char* argv[])
{
	if (argc != 3)
	{
		std::fprintf (stderr, "usage: %s <rate> <instances>\n", argv[0]);
		return 2;
	}
	Session session (std::atof (argv[1]), std::strtoul (argv[2], nullptr, 10), Session::kBlock);
	if (!session.isReady ())
		return 1;
	for (int cycle = 0; cycle < kTouchCycles; ++cycle)
		session.runCycle ([] (Clock::duration) {});
	const long kib = peakResidentKiB ();
	std::printf ("%ld\n", kib);
	return kib < 0 ? 1 : 0;
}
