#include "dsp/KaratsubaPlan.h"

#include <algorithm>

namespace KOREMU {
namespace DSPLib {

namespace {

using Tree = KaratsubaTree::Node<const double>;

bool runsWhole (int32 n)
{
	return !ProductKernels::splits (n) || n <= KaratsubaPlan::kNodeLength;
}

} // namespace

// A product of the plan's steps: each side's product and middle products go to its own buffers,
// the input's differences to a room that every side reads.
struct KaratsubaPlan::EmitLevel
{
	struct SideLevel
	{
		double* out;
		double* scratch;
		Tree tree;
		const double* terms;
	};

	KaratsubaPlan& plan;
	int32 n;
	const double* input;
	double* differenceRoom;
	SideLevel sides[kMaxSides];

	int32 half () const { return n / 2; }
	bool whole () const { return runsWhole (n); }
	void runWhole () const
	{
		Step step {ProductKernels::splits (n) ? kNode : kSchoolbook, n, input, nullptr, nullptr, {}, 0};
		for (int32 s = 0; s < plan.sideCount; ++s)
			step.sides[s] = {sides[s].out, sides[s].tree.at, sides[s].terms};
		plan.emit (step);
	}
	void differences () const { plan.emit ({kDifferences, half (), input, input + half (), differenceRoom, {}, 0}); }
	EmitLevel middle () const
	{
		EmitLevel next {plan, half (), differenceRoom, differenceRoom + half (), {}};
		for (int32 s = 0; s < plan.sideCount; ++s)
			next.sides[s] = {sides[s].scratch, sides[s].scratch + n, sides[s].tree.middle (), sides[s].tree.differences ()};
		return next;
	}
	EmitLevel low () const
	{
		EmitLevel next {plan, half (), input, differenceRoom, {}};
		for (int32 s = 0; s < plan.sideCount; ++s)
			next.sides[s] = {sides[s].out, sides[s].scratch + n, sides[s].tree.low (), sides[s].terms};
		return next;
	}
	EmitLevel high () const
	{
		EmitLevel next {plan, half (), input + half (), differenceRoom, {}};
		for (int32 s = 0; s < plan.sideCount; ++s)
			next.sides[s] = {sides[s].out + n, sides[s].scratch + n, sides[s].tree.high (), sides[s].terms + half ()};
		return next;
	}
	void combine () const
	{
		Step step {kCombine, n, nullptr, nullptr, nullptr, {}, 0};
		for (int32 s = 0; s < plan.sideCount; ++s)
			step.sides[s] = {sides[s].out, nullptr, sides[s].scratch};
		plan.emit (step);
	}
};

// A node's product, whole, for every side at once. The middle products of every level take
// n + n / 2 + ... < 2n terms a side, on the stack.
struct KaratsubaPlan::NodeLevel
{
	static constexpr int32 kCacheLineTerms = 8;
	// The sides lie an odd number of lines apart: a multiple of 4 KiB would make the loads of one
	// wait on the stores of the other.
	static constexpr int32 kStride = 2 * kNodeLength + kCacheLineTerms;

	struct SideLevel
	{
		double* out;
		Tree tree;
		const double* terms;
	};

	const ProductKernels::Unit& unit;
	const ProductKernels::Splits& splits;
	int32 count;
	int32 n;
	const double* input;
	double* scratch;
	double* differenceRoom;
	SideLevel sides[kMaxSides];

	int32 half () const { return n / 2; }
	bool whole () const { return n == ProductKernels::kLeafSplitLength; }
	void runWhole () const
	{
		if (count == 1)
			splits.single ({sides[0].out, sides[0].terms, input});
		else
			splits.pair ({sides[0].out, sides[0].terms, input}, {sides[1].out, sides[1].terms, input});
	}
	void differences () const { unit.differences (differenceRoom, input, input + half (), half ()); }
	NodeLevel middle () const
	{
		NodeLevel next {unit, splits, count, half (), differenceRoom, scratch + n, differenceRoom + half (), {}};
		for (int32 s = 0; s < count; ++s)
			next.sides[s] = {scratch + s * kStride, sides[s].tree.middle (), sides[s].tree.differences ()};
		return next;
	}
	NodeLevel low () const
	{
		NodeLevel next {unit, splits, count, half (), input, scratch + n, differenceRoom, {}};
		for (int32 s = 0; s < count; ++s)
			next.sides[s] = {sides[s].out, sides[s].tree.low (), sides[s].terms};
		return next;
	}
	NodeLevel high () const
	{
		NodeLevel next {unit, splits, count, half (), input + half (), scratch + n, differenceRoom, {}};
		for (int32 s = 0; s < count; ++s)
			next.sides[s] = {sides[s].out + n, sides[s].tree.high (), sides[s].terms + half ()};
		return next;
	}
	void combine () const
	{
		for (int32 s = 0; s < count; ++s)
			unit.combine (sides[s].out, scratch + s * kStride, n);
	}
};

// Per level, its middle product goes to the side's scratch and its input's differences to the
// shared room; the levels below take the room after them.
int32 KaratsubaPlan::scratchLength (int32 n)
{
	int32 length = n;
	for (int32 m = n / 2; !runsWhole (m); m /= 2)
		length += m;
	return length;
}

int32 KaratsubaPlan::differenceLength (int32 n)
{
	int32 length = n / 2;
	for (int32 m = n / 2; !runsWhole (m); m /= 2)
		length += m / 2;
	return length;
}

int64_t KaratsubaPlan::costOf (StepKind kind, int32 n)
{
	switch (kind)
	{
		case kSchoolbook:
			return int64_t {n} * n;
		case kNode:
			// A split into leaves: three leaf products, the differences and the combine.
			if (n == ProductKernels::kLeafSplitLength)
				return 3 * costOf (kSchoolbook, n / 2) + 2 * n;
			return 3 * costOf (kNode, n / 2) + 2 * n;
		case kDifferences:
		case kCombine:
			break;
	}
	return n;
}

void KaratsubaPlan::emit (const Step& step)
{
	steps.push_back (step);
	steps.back ().costUntil = costBefore (steps.size () - 1) + costOf (step.kind, step.n);
}

void KaratsubaPlan::bind (const Side* sides, int32 count, const double* block, double* differences)
{
	// The kernels' unit is timed here, at setup, not at the first product on the audio thread.
	ProductKernels::chosen ();
	steps.clear ();
	sideCount = std::min (count, kMaxSides);
	evenTerms = sideCount > 0;
	for (int32 s = 0; s < sideCount; ++s)
		evenTerms = evenTerms && sides[s].response->hasEvenTermsOnly ();
	if (sideCount == 0 || !ProductKernels::splits (sides[0].response->length ()))
		return;
	const int32 n = sides[0].response->length ();
	EmitLevel top {*this, n, block, differences, {}};
	for (int32 s = 0; s < sideCount; ++s)
	{
		const Side& side = sides[s];
		top.sides[s] = {side.product, side.scratch, {n, side.response->tree ()}, side.response->terms ()};
	}
	// The top split's sub-products in phases: a_lo b_lo, then the rest.
	KaratsubaTree::run (top.low ());
	lowEnd = steps.size ();
	top.differences ();
	KaratsubaTree::run (top.middle ());
	KaratsubaTree::run (top.high ());
	top.combine ();
	startLow ();
}

void KaratsubaPlan::runStep (const Step& step) const
{
	switch (step.kind)
	{
		case kSchoolbook:
			for (int32 s = 0; s < sideCount; ++s)
				ProductKernels::schoolbook (step.sides[s].out, step.sides[s].terms, step.input, step.n);
			break;
		case kDifferences:
			ProductKernels::chosenUnit ().differences (step.out, step.input, step.second, step.n);
			break;
		case kCombine:
			for (int32 s = 0; s < sideCount; ++s)
				ProductKernels::chosenUnit ().combine (step.sides[s].out, step.sides[s].terms, step.n);
			break;
		case kNode:
			runNode (step);
			break;
	}
}

void KaratsubaPlan::runNode (const Step& step) const
{
	const ProductKernels::Unit& unit = ProductKernels::chosenUnit ();
	double scratch[kMaxSides * NodeLevel::kStride];
	double differences[kNodeLength];
	NodeLevel node {unit, evenTerms ? unit.evenSplits : unit.splits, sideCount, step.n, step.input, scratch, differences, {}};
	for (int32 s = 0; s < sideCount; ++s)
		node.sides[s] = {step.sides[s].out, {step.n, step.sides[s].tree}, step.sides[s].terms};
	KaratsubaTree::run (node);
}

int64_t KaratsubaPlan::costBefore (size_t index) const
{
	return index == 0 ? 0 : steps[index - 1].costUntil;
}

size_t KaratsubaPlan::phaseBegin () const
{
	return phase == kLow ? 0 : lowEnd;
}

size_t KaratsubaPlan::phaseEnd () const
{
	return phase == kLow ? lowEnd : steps.size ();
}

void KaratsubaPlan::startLow ()
{
	setPhase (kLow, 0);
}

void KaratsubaPlan::startRest ()
{
	setPhase (kRest, lowEnd);
	if (cursor < steps.size ())
		advance ();
}

void KaratsubaPlan::setPhase (Phase next, size_t first)
{
	phase = next;
	cursor = first;
}

void KaratsubaPlan::advance ()
{
	runStep (steps[cursor++]);
}

void KaratsubaPlan::runShare (int32 done, int32 of)
{
	const size_t end = phaseEnd ();
	if (cursor >= end || of <= 0)
		return;
	const int64_t begin = costBefore (phaseBegin ());
	const int64_t total = costBefore (end) - begin;
	const int64_t target = done >= of ? costBefore (end) : begin + total * done / of;
	while (cursor < end && steps[cursor].costUntil <= target)
		advance ();
}

} // namespace DSPLib
} // namespace KOREMU
