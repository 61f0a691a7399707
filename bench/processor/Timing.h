// The clock the processor benchmarks time calls with.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using Clock = std::chrono::steady_clock;

double median (std::vector<double> values);

double seconds (Clock::duration d);

// What one reading of the clock costs; taken off every timed interval, so that the figures do
// not depend on how cheap the machine's clock source is.
Clock::duration clockCost ();

template <typename Work>
Clock::duration timed (Work&& work)
{
	const Clock::time_point start = Clock::now ();
	work ();
	const Clock::duration spent = Clock::now () - start;
	benchmark::ClobberMemory ();
	return std::max (spent - clockCost (), Clock::duration::zero ());
}
