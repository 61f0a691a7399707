/*
 * Checks that addOutputParamChange reports a value for the delay id to the host's output queues
 * only when it differs from the processor's stored value, and that it never writes the value into
 * that record. Each case sends one value into an empty ParameterChanges, then inspects the single
 * queue and point it may produce.
 */
#include "tests/support/BareProcessor.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// One value offered as an output change: the test name suffix, the value, and whether a queue must
// appear for it.
struct OutputCase
{
	const char* name;
	double value;
	// NaN is never reported, although NaN compares unequal to the stored 0.
	bool reported;
};

// A fresh processor stores 0 for the delay's slot.
const OutputCase kOutputCases[] = {
    {"Different", 0.25, true},
    {"Same", 0.0, false},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN (), false},
};

class OutputChange : public testing::TestWithParam<OutputCase>
{
};

} // namespace

TEST_P (OutputChange, IsReportedOnlyWhenTheValueDiffersAndLeavesTheRecord)
{
	veltrane_test::BareProcessor processor;
	ParameterChanges changes;
	processor.addOutputParamChange (kDelayId, &changes, GetParam ().value);

	ASSERT_EQ (changes.getParameterCount (), GetParam ().reported ? 1 : 0);
	// The stored delay value stays 0 in every case, whether or not the value was reported.
	EXPECT_EQ (processor.values ().getValue (kDelayId), 0.0);
	if (!GetParam ().reported)
		return;
	IParamValueQueue* queue = changes.getParameterData (0);
	ASSERT_NE (queue, nullptr);
	EXPECT_EQ (queue->getParameterId (), kDelayId);
	ASSERT_EQ (queue->getPointCount (), 1);
	int32 offset = -1;
	ParamValue value = -1.0;
	// The lone point sits at sample offset 0 and carries the offered value unchanged.
	ASSERT_EQ (queue->getPoint (0, offset, value), kResultTrue);
	EXPECT_EQ (offset, 0);
	EXPECT_EQ (value, GetParam ().value);
}

INSTANTIATE_TEST_SUITE_P (Processor, OutputChange, testing::ValuesIn (kOutputCases),
                          [] (const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// Without queues from the host nothing is reported and nothing is kept: offered again with
// queues, the same value still differs from the stored one and reaches the host.
TEST (OutputChangeWithoutQueues, IsDroppedAndTheValueReachesTheHostLater)
{
	veltrane_test::BareProcessor processor;
	processor.addOutputParamChange (kDelayId, nullptr, 0.5);
	ParameterChanges changes;
	processor.addOutputParamChange (kDelayId, &changes, 0.5);
	ASSERT_EQ (changes.getParameterCount (), 1);
	IParamValueQueue* queue = changes.getParameterData (0);
	ASSERT_NE (queue, nullptr);
	int32 offset = -1;
	ParamValue value = -1.0;
	ASSERT_EQ (queue->getPoint (0, offset, value), kResultTrue);
	EXPECT_EQ (value, 0.5);
}
