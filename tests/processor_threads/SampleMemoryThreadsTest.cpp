// Instances are set up and torn down on several threads at once: the buffers each thread takes
// from the shared sample memory stay its own while the others take and release theirs.
#include "dsp/SampleMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using KOREMU::DSPLib::SampleMemory;

TEST (SampleMemoryThreads, BuffersStayTheirThreadsOwn)
{
	constexpr int kThreads = 4;
	constexpr int kRounds = 200;
	std::atomic<int> faults {0};
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; ++t)
	{
		threads.emplace_back ([t, &faults] {
			std::vector<unsigned char*> held;
			for (int round = 0; round < kRounds; ++round)
			{
				const size_t size = 64 * static_cast<size_t> (1 + (round * 7 + t) % 40);
				auto* bytes = static_cast<unsigned char*> (SampleMemory::allocate (size));
				std::memset (bytes, t + 1, size);
				held.push_back (bytes);
				if (round % 3 == 2)
				{
					for (unsigned char* buffer : held)
						faults += buffer[0] != t + 1 || buffer[63] != t + 1;
					SampleMemory::release (held.front ());
					held.erase (held.begin ());
				}
			}
			for (unsigned char* buffer : held)
			{
				faults += buffer[0] != t + 1;
				SampleMemory::release (buffer);
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join ();
	EXPECT_EQ (faults.load (), 0);
}
