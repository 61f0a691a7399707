#include "dsp/SharedInput.h"

#include "dsp/FrameLoops.h"

#include <algorithm>

namespace KOREMU {
namespace DSPLib {

namespace {

// Finished samples go to a ring in chunks of this many, summed on the stack.
constexpr int32 kFinishedChunk = 256;

} // namespace

SharedInput::SharedInput (std::vector<std::shared_ptr<const ResponseTerms>> responses)
: length (responses.empty () || !responses[0] ? 0 : responses[0]->length ())
, half (length / 2)
{
	responses.resize (std::min (responses.size (), static_cast<size_t> (KaratsubaPlan::kMaxSides)));
	sides.resize (responses.size ());
	for (size_t s = 0; s < sides.size (); ++s)
		sides[s].response = std::move (responses[s]);
}

bool SharedInput::spreads () const
{
	return ProductKernels::splits (length);
}

bool SharedInput::anyJoined () const
{
	return std::any_of (sides.begin (), sides.end (), [] (const Side& side) { return side.joined; });
}

void SharedInput::join (int32 side, int32 blockSize, double sampleRate)
{
	if (side < 0 || side >= sideCount () || length < 1)
		return;
	leave (side);
	// A ring holds the N finished samples ahead of its reads, and a side called after another
	// also the samples that call finished.
	const int32 call = blockSize > 0 ? blockSize : length;
	const int32 lag = sideCount () > 1 ? call : 0;
	if (!anyJoined () || (collected == 0 && length + lag + 1 > ringFrames))
		allocate (lag, sampleRate);
	Side& joining = sides[static_cast<size_t> (side)];
	joining.joined = true;
	joining.position = collected;
	// A side joining the others late reads on from the sample they collect next.
	joining.tap = joining.ring->setTap (static_cast<int32> (finished - collected), 0, 1, 0, false);
}

void SharedInput::leave (int32 side)
{
	if (side < 0 || side >= sideCount ())
		return;
	sides[static_cast<size_t> (side)].joined = false;
	if (!anyJoined ())
		release ();
}

void SharedInput::allocate (int32 lag, double sampleRate)
{
	const auto n = static_cast<size_t> (length);
	const size_t scratchTerms = spreads () ? static_cast<size_t> (KaratsubaPlan::scratchLength (length)) : 0;
	const size_t differenceTerms = spreads () ? static_cast<size_t> (KaratsubaPlan::differenceLength (length)) : 0;
	const size_t overlapTerms = static_cast<size_t> (overlapLength ());
	const size_t sideTerms = 2 * n + overlapTerms + scratchTerms;
	storage = SampleBuffer<double> (n + differenceTerms + sides.size () * sideTerms);
	// In the order the block loop reads them: the input, then each side's product and overlap.
	double* next = storage.data ();
	block = next;
	next += n;
	differences = next;
	next += differenceTerms;
	KaratsubaPlan::Side planSides[KaratsubaPlan::kMaxSides] {};
	ringFrames = length + lag + 1;
	for (size_t s = 0; s < sides.size (); ++s)
	{
		Side& side = sides[s];
		side.product = next;
		side.overlap = next + 2 * n;
		side.scratch = side.overlap + overlapTerms;
		next += sideTerms;
		side.ring = std::make_unique<RingDelayLine> (1, ringFrames, 1, sampleRate);
		// Placed before any write, so the first N reads return zeros.
		side.tap = side.ring->setTap (length, 0, 1, 0, false);
		side.position = 0;
		planSides[s] = {side.response.get (), side.product, side.scratch};
	}
	collected = 0;
	finished = length;
	fill = 0;
	secondHalfDue = false;
	if (spreads ())
		plan.bind (planSides, sideCount (), block, differences);
}

void SharedInput::release ()
{
	for (Side& side : sides)
	{
		side.ring.reset ();
		side.tap = nullptr;
		side.product = side.overlap = side.scratch = nullptr;
	}
	plan = KaratsubaPlan {};
	storage = SampleBuffer<double> ();
	block = differences = nullptr;
	ringFrames = 0;
}

// A product being spread runs on: every operand it has left is in the zeroed buffers, so it
// finishes as zeros, which is what the cleared rings hold.
void SharedInput::reset ()
{
	std::fill (storage.begin (), storage.end (), 0.0);
	for (Side& side : sides)
	{
		if (side.ring)
			side.ring->clear ();
	}
}

// Block boundaries fall every N samples from setup; a spread product has a step at each half.
int32 SharedInput::framesToEvent (int64 position) const
{
	const int32 period = spreads () ? half : length;
	return period - static_cast<int32> (position % period);
}

template <typename Sample>
void SharedInput::run (int32 side, const Sample* input, Sample* output, int32 frames)
{
	Side& reader = sides[static_cast<size_t> (side)];
	for (int32 j = 0; j < frames;)
	{
		// Up to the next step nothing is written to the rings.
		const int32 count = std::min (frames - j, framesToEvent (reader.position));
		const int64 end = reader.position + count;
		if (end > collected)
		{
			const auto known = static_cast<int32> (std::max<int64> (collected - reader.position, 0));
			collect (input + j + known, count - known);
		}
		reader.ring->readBlock (*reader.tap, output + j, count);
		reader.position = end;
		j += count;
	}
}

template <typename Sample>
void SharedInput::collect (const Sample* input, int32 count)
{
	if (fill == length)
		completeBlock ();
	else if (fill == half && secondHalfDue)
		completeSecondHalf ();
	std::transform (input, input + count, block + fill, [] (Sample x) { return static_cast<double> (x); });
	fill += count;
	collected += count;
	runShare ();
}

// The low phase spreads over the block's second half, the rest over the next block's first half.
void SharedInput::runShare ()
{
	if (!spreads ())
		return;
	if (plan.getPhase () == KaratsubaPlan::kLow)
	{
		if (fill > half)
			plan.runShare (fill - half, half);
	}
	else
		plan.runShare (fill, half);
}

// A spread product's upper half stays in place until the next block's rest phase, which starts
// after the first half is written: only the terms the second half adds need keeping.
int32 SharedInput::overlapLength () const
{
	return std::max (spreads () ? half - 1 : length - 1, 0);
}

// Writes a side's finished samples from ... to - 1 of the last complete block to its ring: the
// earlier block's upper terms (tail, indexed as the finished samples) plus the product, the last
// sample the product alone.
void SharedInput::writeFinished (Side& side, const double* tail, int32 from, int32 to)
{
	const int32 n = length;
	const double* result = side.product;
	// The product's own terms stay as they are: the combine still reads them.
	double finished[kFinishedChunk];
	for (int32 k = from; k < to;)
	{
		const int32 count = std::min (kFinishedChunk, to - k);
		const int32 summed = std::max (std::min (count, n - 1 - k), 0);
		FrameLoops::addFrames (finished, tail + k, result + k, summed);
		std::copy (result + k + summed, result + k + count, finished + summed);
		side.ring->writeBlock (0, finished, count);
		k += count;
	}
}

// The upper terms from the product's term n + from on, which the next block's finished samples
// from `from` on add.
void SharedInput::keepOverlap (Side& side, int32 from)
{
	const double* upper = side.product + length + from;
	std::copy (upper, upper + overlapLength (), side.overlap);
}

// The input block is complete: every side's first N / 2 finished samples go to its ring.
void SharedInput::completeBlock ()
{
	fill = 0;
	if (!spreads ())
	{
		completeWholeProducts ();
		return;
	}
	secondHalfDue = true;
	plan.runShare (1, 1);
	for (Side& side : sides)
		writeFinished (side, side.product + length, 0, half);
	finished += half;
	plan.startRest ();
}

void SharedInput::completeSecondHalf ()
{
	secondHalfDue = false;
	plan.runShare (1, 1);
	for (Side& side : sides)
	{
		writeFinished (side, side.overlap - half, half, length);
		keepOverlap (side, half);
	}
	finished += half;
	plan.startLow ();
}

// Below the first split a product is small enough to run whole on the first sample.
void SharedInput::completeWholeProducts ()
{
	for (Side& side : sides)
	{
		ProductKernels::schoolbook (side.product, side.response->terms (), block, length);
		writeFinished (side, side.overlap, 0, length);
		keepOverlap (side, 0);
	}
	finished += length;
}

template void SharedInput::run<float> (int32, const float*, float*, int32);
template void SharedInput::run<double> (int32, const double*, double*, int32);

} // namespace DSPLib
} // namespace KOREMU
