#pragma once

#include "dsp/ProductKernels.h"

#include <array>

namespace KOREMU {
namespace DSPLib {

// The longest product whose tree an int32 counts: 2^21 terms.
constexpr int32 kLongestTreeLog2 = 21;

// The tree size of a 2^k-term product below the top (see KaratsubaTree): n / 2 differences and
// three trees of half the length, while a split is longer than a split into leaves.
constexpr std::array<int32, kLongestTreeLog2 + 1> treeSizes ()
{
	std::array<int32, kLongestTreeLog2 + 1> table {};
	for (size_t k = 1; k < table.size (); ++k)
	{
		const int32 n = 1 << k;
		table[k] = n > ProductKernels::kLeafSplitLength ? n / 2 + 3 * table[k - 1] : 0;
	}
	return table;
}

constexpr std::array<int32, kLongestTreeLog2 + 1> kTreeSizes = treeSizes ();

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
	static constexpr bool keepsDifferences (int32 n, bool top)
	{
		return ProductKernels::splits (n) && (top || n > ProductKernels::kLeafSplitLength);
	}

	static constexpr int32 kLongest = 1 << kLongestTreeLog2;

	// The terms of the tree of an n-term product, a power of two up to kLongest: looked up, since
	// a node asks for it at every level of every side.
	static int32 size (int32 n, bool top = false)
	{
		if (n < 1 || n > kLongest)
			return 0;
		const int32 below = kTreeSizes[static_cast<size_t> (__builtin_ctz (static_cast<unsigned> (n)))];
		if (top && !keepsDifferences (n, false) && keepsDifferences (n, true))
			return n / 2;
		return below;
	}

	// The tree of an n-term product at `at`; Term is double while it is built, const double after.
	// The length first: in a level's side, between its out and the tree's terms, it keeps the
	// compiler from copying the two pointers as one wide move, whose load would wait for the two
	// narrow stores that wrote them.
	template <typename Term>
	struct Node
	{
		int32 n;
		Term* at;

		Term* differences () const { return at; }
		Node middle () const { return {half (), at + half ()}; }
		Node low () const { return {half (), at + half () + size (half ())}; }
		Node high () const { return {half (), at + half () + 2 * size (half ())}; }
		int32 half () const { return n / 2; }
	};

	// The recursion over a Level: whole () and runWhole () for a product that takes no step, and
	// differences (), middle (), low (), high () and combine () for one that does, in this order.
	template <typename Level>
	static void run (const Level& level)
	{
		if (level.whole ())
			level.runWhole ();
		else
			step (level);
	}

private:
	template <typename Level>
	static void step (const Level& level)
	{
		level.differences ();
		descend (level.middle ());
		descend (level.low ());
		descend (level.high ());
		level.combine ();
	}

	// A sub-product that runs whole runs here, on the level just made: its operands stay in
	// registers instead of going through memory to another call.
	template <typename Level>
	__attribute__ ((always_inline)) static void descend (const Level& level)
	{
		if (level.whole ())
			level.runWhole ();
		else
			step (level);
	}
};

} // namespace DSPLib
} // namespace KOREMU
