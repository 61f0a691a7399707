// Blocks that keep running while bypassed write that work into one scratch their graph shares.
// Whatever they write there, each must carry its own input in its delay line, nested or side by
// side, however wide, in either sample size and in blocks of any length.
#include "tests/support/GraphHarness.h"
#include "tests/support/Signals.h"

#include "dsp/SmplDelay.h"

#include <gtest/gtest.h>

using namespace veltrane_test;

namespace {

constexpr int32 kLeftDelay = 30;
constexpr int32 kRightDelay = 45;
constexpr int32 kOuterDelay = 70;
constexpr size_t kSwitchAt = 1000;

struct ScratchCase
{
	const char* name;
	int32 sampleSize;
	int32 blockSize;
};

class SharedBypassScratch : public ::testing::TestWithParam<ScratchCase>
{
};

} // namespace

// A bypassed side-by-side stage of two delays, then a bypassed stereo delay, all switched back in
// at once: the stereo delay first plays out what it was given while bypassed (the input itself),
// then each side's input delayed by both its delays.
TEST_P (SharedBypassScratch, EveryBlockKeepsItsOwnHistory)
{
	const ScratchCase c = GetParam ();
	auto* series = new DSPAlgo (1, 1, 2);
	auto* sides = new DSPAlgo (2, 1, 2, kParallelTopology);
	auto* left = new SmplDelay (3, 1, kLeftDelay);
	auto* right = new SmplDelay (4, 1, kRightDelay);
	auto* outer = new SmplDelay (5, 2, kOuterDelay);
	sides->addFunction (left);
	sides->addFunction (right);
	series->addFunction (sides);
	series->addFunction (outer);
	GraphHarness harness (series, 44100.0, c.sampleSize, c.blockSize);
	ASSERT_EQ (harness.setup (), 0);
	DSPFunction* bypassed[] = {sides, left, right, outer};
	for (DSPFunction* block : bypassed)
		block->setBypassImmediately (true);

	const std::vector<double> in = ramp (2000);
	harness.run ({std::vector<double> (in.begin (), in.begin () + kSwitchAt)});
	for (DSPFunction* block : bypassed)
		block->setBypassImmediately (false);
	const Signal out = harness.run ({std::vector<double> (in.begin () + kSwitchAt, in.end ())});

	const int32 sideDelays[] = {kLeftDelay, kRightDelay};
	for (size_t channel = 0; channel < 2; ++channel)
	{
		for (size_t k = 0; k < out[channel].size (); ++k)
		{
			const size_t behind = k < kOuterDelay ? kOuterDelay : kOuterDelay + sideDelays[channel];
			ASSERT_EQ (out[channel][k], in[kSwitchAt + k - behind]) << "channel " << channel << ", sample " << k;
		}
	}
}

INSTANTIATE_TEST_SUITE_P (Delays, SharedBypassScratch,
                          ::testing::Values (ScratchCase {"Float64", 1, 64}, ScratchCase {"Float32", 0, 64},
                                             ScratchCase {"Float64InBlocksOf37", 1, 37}),
                          [] (const ::testing::TestParamInfo<ScratchCase>& info) { return info.param.name; });
