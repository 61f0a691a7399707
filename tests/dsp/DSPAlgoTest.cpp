/*
 * Checks how a DSPAlgo container finds members by id, combines its members' latency and tail by
 * topology, and gives each member a Cable at setup that teardown releases. It also checks that
 * setup, teardown and reset stop at the first failing member, and that long process calls are cut
 * to the block size. makeAlgo, configure and addScale build a container, set it up at 44100 Hz and
 * add ScaleBlock members. The order of calls matters: members added before setup get Cables and
 * run, while those added after get none and are skipped until the next setup.
 */
#include "TestBlocks.h"

#include "dsp/DSPAlgo.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace KOREMU::DSPLib;
using namespace KOREMU::DSPLib::Testing;
using Steinberg::IPtr;
using Steinberg::owned;

namespace {
// The default id 100 is what lets findFunction(100) return the container itself in the
// empty-container test.
IPtr<DSPAlgo> makeAlgo (int32 inputs, int32 outputs, int32 topology = kSeriesTopology, int32 id = 100)
{
	return owned (new DSPAlgo (id, inputs, outputs, topology));
}

// A nonzero setup status fails the test, but the ASSERT returns only from this helper.
void configure (DSPAlgo& algo, int32 blockSize = 16, int32 sampleSize = 1)
{
	algo.setSampleRate (44100.0);
	algo.setBlockSize (blockSize);
	algo.setSampleSize (sampleSize);
	ASSERT_EQ (algo.setup (), 0);
}

ScaleBlock* addScale (DSPAlgo& algo, int32 id, int32 inputs, int32 outputs, double factor = 2.0, double offset = 0.0)
{
	return static_cast<ScaleBlock*> (algo.addFunction (new ScaleBlock (id, inputs, outputs, factor, offset)));
}
} // namespace

TEST (DSPAlgo, EmptyContainerFindsOnlyItselfAndReportsOwnValues)
{
	auto algo = makeAlgo (1, 1);
	configure (*algo);
	// With no members, latency and tail are both zero.
	EXPECT_EQ (algo->getLatency (), 0u);
	EXPECT_EQ (algo->getTail (), 0u);
	EXPECT_EQ (algo->findFunction (100), algo.get ());
	EXPECT_EQ (algo->findFunction (1), nullptr);
	algo->clear ();
	EXPECT_TRUE (algo->isContainer ());
}

struct LatencyCase
{
	int32 topology;
	uint32 expected;
};

class ContainerLatency : public ::testing::TestWithParam<LatencyCase>
{
};

TEST_P (ContainerLatency, CombinesChildrenByTopologyAndTakesTheLongestTail)
{
	// The parallel and per-channel topologies give the larger latency (300), series gives the sum
	// (400), and the unknown topology 3 gives 0. Every topology takes the longest tail, 300.
	auto algo = makeAlgo (1, 1, GetParam ().topology);
	ScaleBlock* a = addScale (*algo, 1, 1, 1);
	ScaleBlock* b = addScale (*algo, 2, 1, 1);
	a->latency = 100;
	b->latency = 300;
	a->tail = 300;
	b->tail = 100;
	EXPECT_EQ (algo->getLatency (), GetParam ().expected);
	EXPECT_EQ (algo->getTail (), 300u);
}

INSTANTIATE_TEST_SUITE_P (Topologies, ContainerLatency,
                          ::testing::Values (LatencyCase {kParallelTopology, 300u}, LatencyCase {kSeriesTopology, 400u},
                                             LatencyCase {kPerChannelTopology, 300u}, LatencyCase {3, 0u}));

TEST (DSPAlgo, SeriesLatencyWrapsInUnsigned32)
{
	auto algo = makeAlgo (1, 1);
	addScale (*algo, 1, 1, 1)->latency = 0xFFFFFFFFu;
	addScale (*algo, 2, 1, 1)->latency = 2;
	// 0xFFFFFFFF + 2 wraps modulo 2^32 to 1.
	EXPECT_EQ (algo->getLatency (), 1u);
}

TEST (DSPAlgo, MembersWithOneIdKeepTheirOwnCables)
{
	auto algo = makeAlgo (1, 1);
	ScaleBlock* first = addScale (*algo, 7, 1, 2, 2.0);
	ScaleBlock* second = addScale (*algo, 7, 2, 3, 3.0);
	addScale (*algo, 8, 3, 1, 1.0);
	// Of two members with id 7, getFunction returns the one added last and findFunction the first.
	// Cable 7 takes the later member's 3 channels, and 6.0 = 1.0 × 2 × 3 × 1 shows that both
	// members processed.
	EXPECT_EQ (algo->getFunction (7), second);
	EXPECT_EQ (algo->findFunction (7), first);
	configure (*algo);
	ASSERT_NE (algo->getCable (7), nullptr);
	EXPECT_EQ (algo->getCable (7)->getChannels (), 3);
	Buffers<double> in (1, 16, 1.0), out (1, 16);
	algo->process64 (in.get (), out.get (), 16);
	EXPECT_DOUBLE_EQ (out.at (0, 15), 6.0);
}

TEST (DSPAlgo, FindFunctionPrefersADescendantWithTheContainersId)
{
	auto algo = makeAlgo (1, 1, kSeriesTopology, 5);
	auto* inner = static_cast<DSPAlgo*> (algo->addFunction (new DSPAlgo (6, 1, 1)));
	ScaleBlock* deep = addScale (*inner, 5, 1, 1);
	// findFunction searches descendants and returns the deep id-5 block over the container's own
	// id, while getFunction looks only at direct members.
	EXPECT_EQ (algo->findFunction (5), deep);
	EXPECT_EQ (algo->findFunction (6), inner);
	EXPECT_EQ (algo->getFunction (5), nullptr);
}

TEST (DSPAlgo, RemoveFunctionKeepsTheOthersFindable)
{
	auto algo = makeAlgo (1, 1);
	EXPECT_FALSE (algo->removeFunction (1));
	addScale (*algo, 1, 1, 1);
	ScaleBlock* b = addScale (*algo, 2, 1, 1);
	ScaleBlock* c = addScale (*algo, 3, 1, 1);
	configure (*algo);
	Cable* cableOfC = algo->getCable (3);
	EXPECT_TRUE (algo->removeFunction (1));
	EXPECT_TRUE (algo->removeFunction (99));
	EXPECT_EQ (algo->getFunction (2), b);
	EXPECT_EQ (algo->getFunction (3), c);
	// Removing a member keeps the same Cable pointer for the others.
	EXPECT_EQ (algo->getCable (3), cableOfC);
	EXPECT_EQ (algo->getFunction (1), nullptr);

	auto reserved = makeAlgo (1, 1);
	reserved->reserveFunctions (4);
	EXPECT_TRUE (reserved->removeFunction (1));
}

TEST (DSPAlgo, SetupForwardsTheContainersSettingsToLateMembers)
{
	auto algo = makeAlgo (1, 1);
	algo->setSampleRate (48000.0);
	algo->setBlockSize (32);
	algo->setSampleSize (0);
	ScaleBlock* late = addScale (*algo, 1, 1, 1);
	Controller* lateController = algo->addController (new RampController (9, 0.0, 0.0));
	ASSERT_EQ (algo->setup (), 0);
	for (DSPFunction* member : {static_cast<DSPFunction*> (late), static_cast<DSPFunction*> (lateController)})
	{
		// Settings made before members were added still reach them at setup: block size 32, 48 kHz
		// and sample size 0. Their Cables are 32-frame float32.
		EXPECT_EQ (member->getBlockSize (), 32);
		EXPECT_EQ (member->getSampleRate (), 48000.0);
		EXPECT_EQ (member->getSampleSize (), 0);
	}
	EXPECT_EQ (algo->getCable (1)->getFrames (), 32);
	EXPECT_TRUE (algo->getCable (1)->isFloat32 ());
	EXPECT_EQ (algo->getControllerCable (9)->getFrames (), 32);
	EXPECT_TRUE (algo->getControllerCable (9)->isFloat32 ());
}

TEST (DSPAlgo, SetupStopsAtTheFirstFailure)
{
	auto algo = makeAlgo (1, 1);
	ScaleBlock* good = addScale (*algo, 1, 1, 1);
	ScaleBlock* bad = addScale (*algo, 2, 1, 1);
	ScaleBlock* after = addScale (*algo, 3, 1, 1);
	bad->failSetup = true;
	// The failing member's status 7 comes back. The member before it keeps its Cable, the failing
	// one gets none, and the one after is never set up.
	EXPECT_EQ (algo->setup (), 7);
	EXPECT_EQ (good->setups, 1);
	EXPECT_NE (algo->getCable (1), nullptr);
	EXPECT_EQ (algo->getCable (2), nullptr);
	EXPECT_EQ (after->setups, 0);
}

struct StopCase
{
	// Member pointers let one test drive both teardown and reset: a failure flag, a call counter,
	// the DSPAlgo operation and its expected status (8 or 9).
	const char* operation;
	bool ScaleBlock::*fails;
	int ScaleBlock::*calls;
	int32 (DSPAlgo::*run) ();
	int32 status;
};

void PrintTo (const StopCase& c, std::ostream* os)
{
	*os << c.operation;
}

class StopsAtTheFirstFailure : public ::testing::TestWithParam<StopCase>
{
};

// The failing member's status comes back, the members after it are not reached, and a failed
// teardown releases no Cable.
TEST_P (StopsAtTheFirstFailure, LaterMembersAreNotReached)
{
	const StopCase c = GetParam ();
	auto algo = makeAlgo (1, 1);
	ScaleBlock* good = addScale (*algo, 1, 1, 1);
	ScaleBlock* bad = addScale (*algo, 2, 1, 1);
	ScaleBlock* after = addScale (*algo, 3, 1, 1);
	configure (*algo);
	// The failure is armed only after a successful setup, so every member starts with a Cable.
	bad->*c.fails = true;
	EXPECT_EQ (((*algo).*c.run) (), c.status);
	EXPECT_EQ (good->*c.calls, 1);
	EXPECT_EQ (bad->*c.calls, 1);
	EXPECT_EQ (after->*c.calls, 0);
	EXPECT_NE (algo->getCable (1), nullptr);
	EXPECT_NE (algo->getCable (3), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Operations, StopsAtTheFirstFailure,
                          ::testing::Values (StopCase {"teardown", &ScaleBlock::failTeardown, &ScaleBlock::teardowns,
                                                       &DSPAlgo::teardown, 8},
                                             StopCase {"reset", &ScaleBlock::failReset, &ScaleBlock::resets,
                                                       &DSPAlgo::reset, 9}),
                          [] (const ::testing::TestParamInfo<StopCase>& info) { return info.param.operation; });

TEST (DSPAlgo, TeardownThenSetupGivesFreshZeroCables)
{
	auto algo = makeAlgo (1, 1);
	addScale (*algo, 1, 1, 1);
	addScale (*algo, 2, 1, 1);
	configure (*algo);
	Buffers<double> in (1, 16, 1.0), out (1, 16);
	algo->process64 (in.get (), out.get (), 16);
	// 2.0 is 1.0 through the first member's factor of 2. A second teardown still returns 0, and
	// the next setup starts from zeroed Cables.
	EXPECT_EQ (algo->getCable (1)->getBuffers64 ()[0][3], 2.0);
	EXPECT_EQ (algo->teardown (), 0);
	EXPECT_EQ (algo->teardown (), 0);
	EXPECT_EQ (algo->getCable (1), nullptr);
	configure (*algo);
	EXPECT_EQ (algo->getCable (1)->getBuffers64 ()[0][3], 0.0);
}

TEST (DSPAlgo, SetupTwiceReleasesTheFirstCables)
{
	auto algo = makeAlgo (1, 1);
	addScale (*algo, 1, 1, 1);
	algo->addController (new RampController (9, 0.0, 0.0));
	configure (*algo, 16);
	IPtr<Cable> first = algo->getCable (1);
	IPtr<Cable> firstOfController = algo->getControllerCable (9);
	configure (*algo, 64);
	EXPECT_EQ (algo->getCable (1)->getFrames (), 64);
	EXPECT_EQ (algo->getControllerCable (9)->getFrames (), 64);
	// A reference count of 1 means only the test's IPtr still holds the first Cables after the
	// 64-frame setup.
	EXPECT_EQ (first->getRefCount (), 1);
	EXPECT_EQ (firstOfController->getRefCount (), 1);
}

TEST (DSPAlgo, DestructionTearsDownWhatIsSetUp)
{
	auto algo = makeAlgo (1, 1);
	IPtr<ScaleBlock> child = owned (new ScaleBlock (1, 1, 1));
	// The extra reference keeps the child alive after the container is destroyed, so its teardown
	// count can be read.
	child->addRef ();
	algo->addFunction (child.get ());
	configure (*algo);
	algo = nullptr;
	EXPECT_EQ (child->teardowns, 1);
}

TEST (DSPAlgo, ClearEmptiesNestedContainersEvenWhenStillReferenced)
{
	auto root = makeAlgo (1, 1);
	IPtr<DSPAlgo> inner = owned (new DSPAlgo (2, 1, 1));
	// The extra reference keeps inner alive, yet clear on root empties it too.
	inner->addRef ();
	root->addFunction (inner.get ());
	addScale (*inner, 3, 1, 1);
	ASSERT_NE (inner->getFunction (3), nullptr);
	root->clear ();
	EXPECT_EQ (root->getFunction (2), nullptr);
	EXPECT_EQ (inner->getFunction (3), nullptr);
	EXPECT_EQ (inner->getCable (3), nullptr);
}

TEST (DSPAlgo, ResetReachesEveryMemberAndClearsOutputs)
{
	auto algo = makeAlgo (1, 1);
	ScaleBlock* child = addScale (*algo, 1, 1, 1);
	auto* controller = static_cast<RampController*> (algo->addController (new RampController (9, 0.0, 0.0)));
	configure (*algo);
	EXPECT_EQ (algo->reset (), 0);
	EXPECT_EQ (child->resets, 1);
	// A controller is found by findController but not by findFunction.
	EXPECT_EQ (algo->findController (9), controller);
	EXPECT_EQ (algo->findFunction (9), nullptr);
	EXPECT_NE (algo->getControllerCable (9), nullptr);
}

TEST (DSPAlgo, CallsLongerThanTheBlockSizeNeverOverrunCables)
{
	auto algo = makeAlgo (1, 1);
	ScaleBlock* a = addScale (*algo, 1, 1, 1, 2.0);
	addScale (*algo, 2, 1, 1, 3.0);
	configure (*algo, 16);
	Buffers<double> in (1, 50, 1.0), out (1, 50);
	// Block size 16 against a 50-frame call: no member sees more than 16 frames, and every output
	// is 1.0 × 2 × 3 = 6.0.
	algo->process64 (in.get (), out.get (), 50);
	EXPECT_EQ (a->largestCall, 16);
	for (int i = 0; i < 50; ++i)
		EXPECT_EQ (out.at (0, i), 6.0) << i;
}

class MembersWithoutCables : public ::testing::TestWithParam<int32>
{
};

TEST_P (MembersWithoutCables, AreSkippedByEveryWalk)
{
	auto algo = makeAlgo (1, 1, GetParam ());
	ScaleBlock* early = addScale (*algo, 1, 1, 1, 2.0);
	auto* earlyController = static_cast<RampController*> (algo->addController (new RampController (8, 1.0, 0.0)));
	Buffers<double> in (1, 8, 1.0), out (1, 8, 5.0);
	// Before setup there are no Cables, so no member runs and out keeps its 5.0 prefill.
	algo->process64 (in.get (), out.get (), 8);
	EXPECT_EQ (early->calls, 0);
	EXPECT_EQ (out.at (0, 0), 5.0);

	configure (*algo, 8);
	// The member and controller added after setup have no Cables, so the next call skips them
	// while the early ones run.
	ScaleBlock* late = addScale (*algo, 2, 1, 1, 3.0);
	auto* lateController = static_cast<RampController*> (algo->addController (new RampController (9, 1.0, 0.0)));
	algo->process64 (in.get (), out.get (), 8);
	EXPECT_EQ (early->calls, 1);
	EXPECT_EQ (late->calls, 0);
	EXPECT_EQ (algo->getControllerCable (8)->getBuffers64 ()[0][7], 1.0);
	EXPECT_NE (earlyController->getLastOutputs (), nullptr);
	EXPECT_EQ (lateController->getLastOutputs (), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Topologies, MembersWithoutCables,
                          ::testing::Values (kSeriesTopology, kParallelTopology, kPerChannelTopology));

TEST (DSPAlgo, ProcessOfTheWrongWidthIsSkipped)
{
	auto algo = makeAlgo (1, 1);
	addScale (*algo, 1, 1, 1);
	addScale (*algo, 2, 1, 1);
	configure (*algo, 8, 1);
	Buffers<float> in (1, 8, 1.0f), out (1, 8, 5.0f);
	// The container is set up for float64, so a process32 call leaves the output at its 5.0
	// prefill.
	algo->process32 (in.get (), out.get (), 8);
	EXPECT_EQ (out.at (0, 0), 5.0f);
}
