#pragma once

#include "dsp/KaratsubaPlan.h"
#include "dsp/RingDelayLine.h"
#include "dsp/SampleBuffer.h"
#include "dsp/ResponseTerms.h"

#include "pluginterfaces/base/ftypes.h"

#include <memory>
#include <vector>

namespace KOREMU {
namespace DSPLib {

using Steinberg::int64;

// The input side of a block convolution, for one response or for two of the same length (a
// side each) that convolve the same signal: the input block being collected, the input's
// differences and the plan of the block products, which runs every side's steps together. Each
// side has its own products, overlap and output ring, and its convolver reads its side alone.
//
// Every side runs the same input from setup on. Whichever side's call first brings a sample
// collects it and runs the products; a side called later for the same samples only reads its
// output, which is up to a call ahead in its ring. The sides are called in turn with at most the
// block size each, as a container's members are.
//
// The products are spread over the collection period, so that no single call computes one whole:
// a_lo b_lo of the top split runs while the block's second half comes in, and the rest during
// the first half of the next block, before output N / 2 needs it. The output is the same, bit for
// bit, as computing Convolver::karatsubaProduct on the first sample of the next block.
class SharedInput
{
public:
	// One response per side, one or two, all of the same length.
	explicit SharedInput (std::vector<std::shared_ptr<const ResponseTerms>> responses);

	SharedInput (const SharedInput&) = delete;
	SharedInput& operator= (const SharedInput&) = delete;

	int32 sideCount () const { return static_cast<int32> (sides.size ()); }

	// A side's convolver is set up for calls of up to blockSize frames (N when it is not set).
	// The first side to join allocates and starts from silence; a side joins the others where
	// they are. Allocates.
	void join (int32 side, int32 blockSize, double sampleRate);
	// The buffers go when the last side leaves.
	void leave (int32 side);
	// Zeroes the collected input, the products and every side's output; the block boundaries
	// stay where they are, so the output is silent until the next one.
	void reset ();

	// frames of the side's input in, as many samples of its output out.
	template <typename Sample>
	void run (int32 side, const Sample* input, Sample* output, int32 frames);

private:
	struct Side
	{
		std::shared_ptr<const ResponseTerms> response;
		// The side's samples read so far, counted from setup.
		int64 position {0};
		double* product {nullptr};
		double* overlap {nullptr};
		double* scratch {nullptr};
		std::unique_ptr<RingDelayLine> ring;
		DelayTap* tap {nullptr};
		bool joined {false};
	};

	bool anyJoined () const;
	bool spreads () const;
	void allocate (int32 blockSize, double sampleRate);
	void release ();
	int32 framesToEvent (int64 position) const;
	template <typename Sample>
	void collect (const Sample* input, int32 count);
	void runShare ();
	void completeBlock ();
	void completeSecondHalf ();
	void completeWholeProducts ();
	int32 overlapLength () const;
	void writeFinished (Side& side, const double* tail, int32 from, int32 to);
	void keepOverlap (Side& side, int32 from);

	int32 length;
	int32 half;
	// Samples collected since setup; the fill count of the block being collected.
	int64 collected {0};
	// Finished samples each ring has been given, the N zeros it starts with included.
	int64 finished {0};
	int32 fill {0};
	// True from a completed block until its second half is written.
	bool secondHalfDue {false};
	double* block {nullptr};
	double* differences {nullptr};
	KaratsubaPlan plan;
	std::vector<Side> sides;
	SampleBuffer<double> storage;
	int32 ringFrames {0};
};

} // namespace DSPLib
} // namespace KOREMU
