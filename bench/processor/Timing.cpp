/*
 * median picks the upper middle of a copy, seconds converts a duration to seconds, and clockCost
 * measures once the median cost of two back-to-back clock readings, which timed subtracts.
 */
#include "Timing.h"

double median (std::vector<double> values)
{
	// With an even count this is the upper middle, e.g. index 2 of 4; values is a copy, so the
	// caller's order is kept.
	const auto middle = values.begin () + static_cast<std::ptrdiff_t> (values.size () / 2);
	std::nth_element (values.begin (), middle, values.end ());
	return *middle;
}

double seconds (Clock::duration d)
{
	return std::chrono::duration<double> (d).count ();
}

Clock::duration clockCost ()
{
	// A static local, so it is measured only once, on the first call, from 1001 paired readings.
	static const Clock::duration cost = [] {
		std::vector<double> readings;
		for (int k = 0; k < 1001; ++k)
		{
			const Clock::time_point first = Clock::now ();
			readings.push_back (static_cast<double> ((Clock::now () - first).count ()));
		}
		return Clock::duration (static_cast<Clock::rep> (median (readings)));
	}();
	return cost;
}
