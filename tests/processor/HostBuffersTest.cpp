// The host's buffers on their own: what reaches the graph from an input bus, whatever the host
// passes or leaves out, and what the host gets back.
#include "tests/support/ProcessorHost.h"

#include "plugin/processor/HostBuffers.h"

#include <limits>

using namespace veltrane_test;

namespace {

// Non-finite samples that the input copy is expected to turn into 0.0 rather than pass on to the
// graph.
constexpr double kInf = std::numeric_limits<double>::infinity ();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
// Every buffer in this file is eight frames long, so each table of eight expected values covers
// one whole channel.
constexpr int32 kFrames = 8;

// The parameter is the call's symbolic sample size, kSample32 or kSample64, so each test runs once
// per width.
class Widths : public testing::TestWithParam<int32>
{
protected:
	int32 width () const { return GetParam (); }
};

// Two input and two output channels of kFrames, in the width under test.
struct Call
{
	// One input bus of two channels. By default there is one output bus of two channels; a list
	// such as {2, 1} asks for more buses.
	explicit Call (int32 sampleSize, std::vector<int32> outputs = {2})
	{
		EXPECT_TRUE (data.prepare ({2}, outputs, kFrames, sampleSize));
	}

	// The copy starts at -1.0, so any frame that readInput leaves unwritten shows as -1 instead of
	// passing as silence. Channel c lands at c * frames in the copy.
	std::vector<double> read (bool asSilence, int32 offset = 0, int32 frames = kFrames, int32 channels = 2)
	{
		std::vector<double> copy (static_cast<size_t> (channels * frames), -1.0);
		std::vector<double*> to;
		for (int32 c = 0; c < channels; ++c)
			to.push_back (copy.data () + c * frames);
		HostBuffers::readInput (data, offset, frames, asSilence, to.data (), channels);
		return copy;
	}

	HostProcessData data;
};

TEST_P (Widths, InputIsCopiedFromTheOffsetAndHeldToFiniteLevels)
{
	Call call (width ());
	// The right channel gets the negated samples, so clamping is checked for both signs. The
	// expected values show that ±3e6 lies beyond kInputLimit and is pulled to ±limit, while NaN
	// and ±infinity read as 0.
	const double samples[kFrames] = {0.5, -0.25, kNaN, kInf, -kInf, 3.0e6, -3.0e6, 1.0};
	const double limit = HostBuffers::kInputLimit;
	const double expected[kFrames] = {0.5, -0.25, 0.0, 0.0, 0.0, limit, -limit, 1.0};
	for (size_t i = 0; i < kFrames; ++i)
	{
		writeSample (call.data, kInput, 0, i, samples[i]);
		writeSample (call.data, kInput, 1, i, -samples[i]);
	}
	const std::vector<double> copy = call.read (false);
	for (size_t i = 0; i < kFrames; ++i)
	{
		EXPECT_EQ (copy[i], expected[i]) << i;
		EXPECT_EQ (copy[kFrames + i], -expected[i]) << i;
	}
	// Offset 6 with 2 frames on one channel reads only samples[6] and samples[7], which gives
	// -limit and 1.0, so the offset is applied before clamping.
	const std::vector<double> tail = call.read (false, 6, 2, 1);
	EXPECT_EQ (tail, (std::vector<double> {-limit, 1.0}));
}

struct MissingInput
{
	const char* name;
	void (*take) (HostProcessData&);
};

// Each entry takes the input away by a different route after the buffers were filled with 0.75.
// Reading anything other than zeros would therefore mean stale host data got through.
const MissingInput kMissingInputs[] = {
    {"NoBus", [] (HostProcessData& d) { d.numInputs = 0; }},
    {"NullBusArray", [] (HostProcessData& d) { d.inputs = nullptr; }},
    {"NullChannelArrays", [] (HostProcessData& d) {
	     d.inputs[0].channelBuffers32 = nullptr;
	     d.inputs[0].channelBuffers64 = nullptr;
     }},
    {"FewerChannels", [] (HostProcessData& d) { d.inputs[0].numChannels = 0; }},
};

class MissingInputs : public testing::TestWithParam<std::tuple<int32, MissingInput>>
{
};

TEST_P (MissingInputs, ReadAsSilence)
{
	Call call (std::get<0> (GetParam ()));
	for (int32 c = 0; c < 2; ++c)
		for (size_t i = 0; i < kFrames; ++i)
			writeSample (call.data, kInput, c, i, 0.75);
	std::get<1> (GetParam ()).take (call.data);
	// asSilence is false here, so the zeros come only from the missing input.
	EXPECT_EQ (call.read (false), std::vector<double> (2 * kFrames, 0.0));
}

INSTANTIATE_TEST_SUITE_P (HostBuffers, MissingInputs,
                          testing::Combine (testing::Values (kSample32, kSample64), testing::ValuesIn (kMissingInputs)),
                          [] (const testing::TestParamInfo<std::tuple<int32, MissingInput>>& info) {
	                          return std::string (std::get<0> (info.param) == kSample32 ? "Float32" : "Float64") +
	                                 std::get<1> (info.param).name;
                          });

TEST_P (Widths, ANullChannelAloneReadsAsSilenceAndTheOthersStay)
{
	Call call (width ());
	for (int32 c = 0; c < 2; ++c)
		for (size_t i = 0; i < kFrames; ++i)
			writeSample (call.data, kInput, c, i, 0.5);
	// Only channel 1's pointer is nulled, and only in the array of the width under test. Channel 0
	// must still read 0.5.
	if (width () == kSample32)
		call.data.inputs[0].channelBuffers32[1] = nullptr;
	else
		call.data.inputs[0].channelBuffers64[1] = nullptr;
	const std::vector<double> copy = call.read (false);
	EXPECT_EQ (std::vector<double> (copy.begin (), copy.begin () + kFrames), std::vector<double> (kFrames, 0.5));
	EXPECT_EQ (std::vector<double> (copy.begin () + kFrames, copy.end ()), std::vector<double> (kFrames, 0.0));
}

TEST_P (Widths, InputAsSilenceIgnoresWhatTheHostPasses)
{
	Call call (width ());
	for (size_t i = 0; i < kFrames; ++i)
		writeSample (call.data, kInput, 0, i, 0.5);
	// asSilence overrides the 0.5 written to channel 0, and channel 1 is zero as well.
	EXPECT_EQ (call.read (true), std::vector<double> (2 * kFrames, 0.0));
}

struct SilenceFlagCase
{
	int32 channels;
	uint64 flags;
	bool silent;
};

TEST (SilenceFlags, CountOnlyWhenEveryChannelOfTheInputIsFlagged)
{
	// Bit c of the flags stands for channel c. Silence counts only when the low bits for all of
	// the bus's channels are set. Extra high bits do not matter: 7 with two channels is still
	// silent. Bit 0 alone (2 channels, flags 1) or bit 1 alone (1 channel, flags 2) is not enough.
	const SilenceFlagCase cases[] = {{2, 0, false}, {2, 1, false},      {2, 2, false}, {2, 3, true},
	                                 {2, 7, true},  {1, 1, true},       {1, 2, false}, {64, ~uint64 (0), true},
	                                 {64, ~uint64 (0) >> 1, false}};
	for (const SilenceFlagCase& c : cases)
	{
		HostProcessData data;
		ASSERT_TRUE (data.prepare ({c.channels}, {2}, kFrames, kSample64));
		data.inputs[0].silenceFlags = c.flags;
		EXPECT_EQ (HostBuffers::inputFlaggedSilent (data), c.silent) << c.channels << " channels, flags " << c.flags;
	}
	// A missing input is silence that is not flagged: the graph runs on it as on zeros.
	HostProcessData noInput;
	// An empty bus list gives a call with no input bus at all.
	ASSERT_TRUE (noInput.prepare ({}, {2}, kFrames, kSample64));
	EXPECT_FALSE (HostBuffers::inputFlaggedSilent (noInput));
}

TEST (ChannelMask, HasOneBitPerChannelUpToSixtyFour)
{
	// Negative and zero counts give an empty mask. Counts above 64 saturate to all 64 bits instead
	// of shifting out of range.
	const std::pair<int32, uint64> cases[] = {{-1, 0},           {0, 0}, {1, 1}, {2, 3}, {63, ~uint64 (0) >> 1},
	                                          {64, ~uint64 (0)}, {65, ~uint64 (0)}};
	for (const auto& c : cases)
		EXPECT_EQ (HostBuffers::channelMask (c.first), c.second) << c.first;
}

struct OutputCase
{
	const char* name;
	void (*take) (HostProcessData&);
	bool usable;
};

// Each case strips the prepared output in a different way. Only the untouched setup is expected to
// be usable.
const OutputCase kOutputCases[] = {
    {"AsPrepared", [] (HostProcessData&) {}, true},
    {"NoBus", [] (HostProcessData& d) { d.numOutputs = 0; }, false},
    {"NoChannels", [] (HostProcessData& d) { d.outputs[0].numChannels = 0; }, false},
    {"NullChannel", [] (HostProcessData& d) {
	     d.outputs[0].channelBuffers32 = nullptr;
	     d.outputs[0].channelBuffers64 = nullptr;
     }, false},
};

TEST_P (Widths, OutputsAreUsableOnlyWithABufferForEveryChannel)
{
	for (const OutputCase& c : kOutputCases)
	{
		Call call (width ());
		c.take (call.data);
		EXPECT_EQ (HostBuffers::outputsUsable (call.data), c.usable) << c.name;
	}
}

TEST_P (Widths, OutputIsWrittenFromTheOffsetAndChannelsBeyondTheResultAreZeroed)
{
	// Three output channels are prepared, but only two sources are passed. Every output frame
	// starts at 9.0, so a frame that is not written keeps that marker.
	Call call (width (), {3});
	for (int32 c = 0; c < 3; ++c)
		for (size_t i = 0; i < kFrames; ++i)
			writeSample (call.data, kOutput, c, i, 9.0);
	std::vector<double> left (kFrames);
	std::vector<double> right (kFrames);
	for (size_t i = 0; i < kFrames; ++i)
	{
		left[i] = 0.1 * static_cast<double> (i);
		right[i] = -left[i];
	}
	double* from[] = {left.data (), right.data ()};
	// Offset 3 and 4 frames write frames 3 to 6. Source frame i - 3 goes to output frame i, so
	// source frames 0 to 3 are used.
	HostBuffers::writeOutput (call.data, 3, 4, from, 2);

	// A 32-bit buffer stores the value rounded to float, so the expected value is rounded the same
	// way before the exact comparison.
	auto inWidth = [this] (double v) { return width () == kSample32 ? static_cast<double> (static_cast<float> (v)) : v; };
	for (size_t i = 0; i < kFrames; ++i)
	{
		const bool written = i >= 3 && i < 7;
		EXPECT_EQ (readSample (call.data, kOutput, 0, i), written ? inWidth (left[i - 3]) : 9.0) << i;
		EXPECT_EQ (readSample (call.data, kOutput, 1, i), written ? inWidth (right[i - 3]) : 9.0) << i;
		// The third channel has no source and is zeroed only over the written frames; it keeps 9.0
		// elsewhere.
		EXPECT_EQ (readSample (call.data, kOutput, 2, i), written ? 0.0 : 9.0) << i;
	}
}

TEST_P (Widths, ClearingZeroesEveryOutputBusAndFlagsItSilent)
{
	// Two output buses, of two channels and one channel, so clearing must go past the first bus.
	Call call (width (), {2, 1});
	for (int32 bus = 0; bus < 2; ++bus)
		for (int32 c = 0; c < call.data.outputs[bus].numChannels; ++c)
		{
			float* narrow = call.data.outputs[bus].channelBuffers32 ? call.data.outputs[bus].channelBuffers32[c] : nullptr;
			double* wide = call.data.outputs[bus].channelBuffers64 ? call.data.outputs[bus].channelBuffers64[c] : nullptr;
			if (width () == kSample32)
				std::fill_n (narrow, kFrames, 4.0f);
			else
				std::fill_n (wide, kFrames, 4.0);
		}
	HostBuffers::clearOutputs (call.data, kSample64);
	for (int32 bus = 0; bus < 2; ++bus)
	{
		const int32 channels = call.data.outputs[bus].numChannels;
		// A cleared bus is flagged silent on exactly its own channels: 3 for two channels, 1 for
		// one.
		EXPECT_EQ (call.data.outputs[bus].silenceFlags, HostBuffers::channelMask (channels)) << bus;
		for (int32 c = 0; c < channels; ++c)
			for (int32 i = 0; i < kFrames; ++i)
			{
				const double v = width () == kSample32 ? call.data.outputs[bus].channelBuffers32[c][i]
				                                       : call.data.outputs[bus].channelBuffers64[c][i];
				ASSERT_EQ (v, 0.0) << bus << " " << c << " " << i;
			}
	}
}

INSTANTIATE_TEST_SUITE_P (HostBuffers, Widths, testing::Values (kSample32, kSample64),
                          [] (const testing::TestParamInfo<int32>& info) {
	                          return info.param == kSample32 ? std::string ("Float32") : std::string ("Float64");
                          });

TEST (ClearingOutputs, TakesTheSetupsWidthForBuffersOfAnUnknownWidth)
{
	// 32-bit buffers in a call that names no known width: with the setup's 32 bits, 4 bytes a sample
	// are cleared and the guard after the block stays.
	HostProcessData data;
	// The buffers hold sixteen frames, but numSamples is cut to eight below. The second half
	// therefore acts as a guard that must keep its 4.0.
	ASSERT_TRUE (data.prepare ({2}, {2}, 2 * kFrames, kSample32));
	for (int32 c = 0; c < 2; ++c)
		std::fill_n (data.getChannel32 (kOutput, 0, c), 2 * kFrames, 4.0f);
	data.numSamples = kFrames;
	// 7 names neither known width, so clearOutputs has to fall back on the width passed as its
	// second argument.
	data.symbolicSampleSize = 7;
	HostBuffers::clearOutputs (data, kSample32);
	// The symbolic size is set back to 32 bits before the buffers are read back through
	// getChannel32.
	data.symbolicSampleSize = kSample32;
	for (int32 c = 0; c < 2; ++c)
		for (int32 i = 0; i < 2 * kFrames; ++i)
			ASSERT_EQ (data.getChannel32 (kOutput, 0, c)[i], i < kFrames ? 0.0f : 4.0f) << c << " " << i;
}

} // namespace
