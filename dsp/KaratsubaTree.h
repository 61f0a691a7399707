#pragma once

#include "dsp/ProductKernels.h"

namespace KOREMU {
namespace DSPLib {

// Karatsuba's recursion, and where a response's differences lie for it. A product of n terms
// either runs whole or takes a step: the differences of its halves, the middle, low and high
// sub-products of h = n / 2 terms, and the combine of their results. A response's tree holds, per
// step, its h differences a_hi - a_lo, then the trees of the middle, low and high sub-products.
class KaratsubaTree
{
public:
	// A split into leaves takes the differences of its response itself, so a tree stops above
	// it; the top of a tree, which a convolver runs in phases of its own, keeps them whatever its
	// length.
	static bool keepsDifferences (int32 n, bool top)
	{
		return ProductKernels::splits (n) && (top || n > ProductKernels::kLeafSplitLength);
	}

	// The terms of the tree of an n-term product: a loop, since nodes ask for it at every level.
	static int32 size (int32 n, bool top = false)
	{
		int32 total = 0;
		int32 copies = 1;
		for (bool first = top; keepsDifferences (n, first); n /= 2, copies *= 3, first = false)
			total += copies * (n / 2);
		return total;
	}

	// The tree of an n-term product at `at`; Term is double while it is built, const double after.
	template <typename Term>
	struct Node
	{
		Term* at;
		int32 n;

		Term* differences () const { return at; }
		Node middle () const { return {at + half (), half ()}; }
		Node low () const { return {at + half () + size (half ()), half ()}; }
		Node high () const { return {at + half () + 2 * size (half ()), half ()}; }
		int32 half () const { return n / 2; }
	};

	// The recursion over a Level: whole () and runWhole () for a product that takes no step, and
	// differences (), middle (), low (), high () and combine () for one that does, in this order.
	template <typename Level>
	static void run (const Level& level)
	{
		if (level.whole ())
		{
			level.runWhole ();
			return;
		}
		level.differences ();
		run (level.middle ());
		run (level.low ());
		run (level.high ());
		level.combine ();
	}
};

} // namespace DSPLib
} // namespace KOREMU
