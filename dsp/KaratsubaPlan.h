#pragma once

#include "dsp/KaratsubaTree.h"
#include "dsp/ProductKernels.h"
#include "dsp/ResponseTerms.h"

#include <cstdint>
#include <vector>

namespace KOREMU {
namespace DSPLib {

// The block products of one input block with one or two responses as a list of steps, so that a
// convolver can run them a share at a time. Below the top split the steps are Karatsuba's
// recursion in Convolver::karatsubaProduct's order, with the same arithmetic; a product of
// kNodeLength terms or fewer is one step, which runs its whole recursion on a workspace that stays
// in the first-level cache. A step on the input alone runs once for every side, and a node's
// splits into leaves run for both sides at once. The top split's sub-products run in two phases:
// - low: a_lo b_lo, which needs only the first half of the input block;
// - rest: the split differences, (a_hi - a_lo)(b_lo - b_hi), a_hi b_hi and the combine.
class KaratsubaPlan
{
public:
	enum Phase : int32
	{
		kLow = 0,
		kRest = 1,
	};

	// The longest product that runs as one step: its differences, splits into leaves and combines
	// never leave the first-level cache, and a step of it takes a few microseconds.
	static constexpr int32 kNodeLength = 256;
	static constexpr int32 kMaxSides = 2;

	// One response's part: where its product goes (2n terms) and the room its middle products
	// take (scratchLength terms).
	struct Side
	{
		const ResponseTerms* response;
		double* product;
		double* scratch;
	};

	// The scratch terms a side of an n-term product needs.
	static int32 scratchLength (int32 n);
	// The terms of the input's differences for an n-term product.
	static int32 differenceLength (int32 n);

	// Lays the steps out for count sides of the same length n, a power of two that splits,
	// multiplying block (n terms); the input's differences go to differences (differenceLength).
	// Allocates; starts the low phase.
	void bind (const Side* sides, int32 count, const double* block, double* differences);

	// Starts the low phase; it runs as the block's second half comes in.
	void startLow ();
	// Starts the rest phase and runs the split differences at once, before the block's first
	// half is overwritten.
	void startRest ();
	// Runs the current phase until done / of its cost is spent (all of it for done >= of).
	void runShare (int32 done, int32 of);

	Phase getPhase () const { return phase; }

private:
	enum StepKind : int32
	{
		kSchoolbook = 0,
		kDifferences = 1,
		kCombine = 2,
		// A whole product of kNodeLength terms or fewer.
		kNode = 3,
	};

	// A side's operands in a step. The response's terms lie apart from out: the compiler would
	// copy the two as one wide move, whose load waits for the two narrow stores that wrote them.
	struct Operands
	{
		double* out;
		// The response's differences below a node.
		const double* tree;
		// The response's terms; for a combine, the side's middle product.
		const double* terms;
	};

	struct Step
	{
		StepKind kind;
		int32 n;
		// The input's terms; the first operand of a difference.
		const double* input;
		// A difference's second operand and where it goes.
		const double* second;
		double* out;
		Operands sides[kMaxSides];
		// The cost of the steps up to this one and it, counted from the start of the list.
		int64_t costUntil;
	};

	struct EmitLevel;
	struct NodeLevel;

	void emit (const Step& step);
	static int64_t costOf (StepKind kind, int32 n);
	void runStep (const Step& step) const;
	void runNode (const Step& step) const;
	void advance ();
	void setPhase (Phase next, size_t first);
	int64_t costBefore (size_t index) const;
	size_t phaseBegin () const;
	size_t phaseEnd () const;

	std::vector<Step> steps;
	size_t lowEnd {0};
	size_t cursor {0};
	Phase phase {kLow};
	int32 sideCount {0};
	// Every side's response has even terms only: the nodes' splits leave the odd rows out.
	bool evenTerms {false};
};

} // namespace DSPLib
} // namespace KOREMU
