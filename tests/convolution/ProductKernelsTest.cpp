// The product kernels at every vector width against the scalar loops they stand for.
#include "tests/support/GraphHarness.h"
#include "tests/support/Measure.h"

#include "dsp/Convolver.h"
#include "dsp/ProductKernels.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace veltrane_test;

namespace {

// The scalar loops of the schoolbook product, in their order of operations.
std::vector<double> scalarSchoolbook (const double* a, const double* b, int32 n)
{
	// The product has 2n terms, and the last is never written past its zero start because i + k
	// reaches at most 2n - 2. Each term grows as b[k] * a[i] plus its running sum, with i outer
	// and k inner, and that order fixes the rounding the vector kernels must match.
	std::vector<double> out (2 * static_cast<size_t> (n), 0.0);
	for (int32 i = 0; i < n; ++i)
		for (int32 k = 0; k < n; ++k)
			out[static_cast<size_t> (i + k)] = b[k] * a[i] + out[static_cast<size_t> (i + k)];
	return out;
}

// The Karatsuba recursion with scalar loops throughout.
void scalarKaratsuba (double* out, const double* a, const double* b, int32 n, double* scratch)
{
	// Lengths of 29 or fewer go straight to the schoolbook loops; e.g. n = 40 splits once into
	// halves of 20, and each half falls to the leaf.
	if (n <= 29)
	{
		const std::vector<double> direct = scalarSchoolbook (a, b, n);
		std::copy (direct.begin (), direct.end (), out);
		return;
	}
	const int32 h = n / 2;
	// out's first half is free until the two outer products below are written, so it holds a's
	// high-minus-low and b's low-minus-high differences for the middle product.
	for (int32 k = 0; k < h; ++k)
	{
		out[k] = a[h + k] - a[k];
		out[h + k] = b[k] - b[h + k];
	}
	// The middle product goes into scratch's first n terms and must run before the next line
	// overwrites the differences in out. Deeper levels use scratch from n on, so one level needs n
	// + n/2 + … terms, fewer than the 2n the callers give.
	scalarKaratsuba (scratch, out, out + h, h, scratch + n);
	scalarKaratsuba (out, a, b, h, scratch + n);
	scalarKaratsuba (out + n, a + h, b + h, h, scratch + n);
	// With the low product L in out[0, n) and the high product H in out[n, 2n), t = H[j] + L[h+j]
	// is read before out[h+j] is overwritten and is shared by both sums. The parenthesised order
	// is the rounding that combineAt must reproduce.
	for (int32 j = 0; j < h; ++j)
	{
		const double t = out[n + j] + out[h + j];
		out[h + j] = (out[j] + t) + scratch[j];
		out[n + j] = (t + out[n + h + j]) + scratch[h + j];
	}
}

// Bits are compared, so -0.0 against 0.0 fails. Because ASSERT returns only from this helper, the
// first differing term ends the check and the calling test goes on.
void expectSameBits (const std::vector<double>& actual, const std::vector<double>& expected)
{
	ASSERT_EQ (actual.size (), expected.size ());
	for (size_t k = 0; k < actual.size (); ++k)
		ASSERT_TRUE (sameBits (actual[k], expected[k])) << "term " << k << ": " << actual[k] << " instead of " << expected[k];
}

// Signed zeros and values of every size besides noise: the vector leaf's padding must not show.
std::vector<double> awkwardTerms (int32 n, unsigned seed)
{
	// Every third term from 0 is replaced, cycling through specials offset by seed; e.g. seed 2 at
	// k = 3 takes specials[(1 + 2) % 6] = -3e300.
	std::vector<double> v = whiteNoise (static_cast<size_t> (n), seed);
	const double specials[] = {-0.0, 0.0, 1e-310, -3e300, 1.0, -1.0};
	for (size_t k = 0; k < v.size (); k += 3)
		v[k] = specials[(k / 3 + seed) % (sizeof specials / sizeof specials[0])];
	return v;
}

class KernelWidthTest : public ::testing::TestWithParam<ProductKernels::Width>
{
protected:
	// A unit this processor lacks would run the widest it has under its name.
	void SetUp () override
	{
		// The comparison treats widths as ordered from narrowest, so any width above widest() is
		// skipped.
		if (GetParam () > ProductKernels::widest ())
			GTEST_SKIP () << "this processor lacks the vector unit under test";
	}
};

TEST_P (KernelWidthTest, SchoolbookHasTheScalarLoopsBits)
{
	// The lengths fall below, at and just past multiples of 8 and 16, and include 29 and 40.
	for (int32 n : {1, 2, 3, 8, 15, 16, 17, 29, 40})
	{
		for (unsigned seed : {1u, 2u})
		{
			const std::vector<double> a = awkwardTerms (n, seed), b = awkwardTerms (n, seed + 7u);
			// out starts at 1.0, not zero, so the kernel must overwrite all 2n terms, the zero
			// last one included, rather than add onto them.
			std::vector<double> out (2 * static_cast<size_t> (n), 1.0);
			ProductKernels::schoolbookAt (GetParam (), out.data (), a.data (), b.data (), n);
			SCOPED_TRACE (n);
			expectSameBits (out, scalarSchoolbook (a.data (), b.data (), n));
		}
	}
}

// A split into leaves runs whole in registers; it must come out as the scalar recursion's step,
// alone or paired with another split of the same b.
TEST_P (KernelWidthTest, LeafSplitHasTheScalarRecursionsBits)
{
	// The pair call shares b between two splits, and its first result must equal the single call's
	// bit for bit.
	constexpr int32 n = ProductKernels::kLeafSplitLength;
	for (unsigned seed : {10u, 11u, 12u})
	{
		const std::vector<double> a = awkwardTerms (n, seed), other = awkwardTerms (n, seed + 40u);
		const std::vector<double> b = awkwardTerms (n, seed + 20u);
		std::vector<double> expected (2 * n), otherExpected (2 * n), scratch (2 * n);
		scalarKaratsuba (expected.data (), a.data (), b.data (), n, scratch.data ());
		scalarKaratsuba (otherExpected.data (), other.data (), b.data (), n, scratch.data ());

		// Outputs start at 1.0 so any term a kernel leaves unwritten shows as a mismatch.
		std::vector<double> out (2 * n, 1.0), first (2 * n, 1.0), second (2 * n, 1.0);
		ProductKernels::leafSplitAt (GetParam (), {out.data (), a.data (), b.data ()});
		ProductKernels::leafSplitPairAt (GetParam (), {first.data (), a.data (), b.data ()},
		                                 {second.data (), other.data (), b.data ()});
		SCOPED_TRACE (seed);
		expectSameBits (out, expected);
		expectSameBits (first, expected);
		expectSameBits (second, otherExpected);
	}
}

// With a's odd terms zero (signed zeros among them) the even splits leave those rows out; for
// finite b the bits must stay the scalar recursion's.
TEST_P (KernelWidthTest, EvenSplitsHaveTheScalarRecursionsBits)
{
	constexpr int32 n = ProductKernels::kLeafSplitLength;
	const ProductKernels::Splits& even = ProductKernels::unitAt (GetParam ()).evenSplits;
	for (unsigned seed : {13u, 14u, 15u})
	{
		std::vector<double> a = awkwardTerms (n, seed), other = awkwardTerms (n, seed + 40u);
		// Odd terms are zeroed with signs alternating by k % 4 (k = 1 gives 0.0, k = 3 gives
		// -0.0), and other takes the opposite sign at each place. Because the expectation comes
		// from the full recursion, leaving those rows out must still yield the signs their zero
		// products would give.
		for (int32 k = 1; k < n; k += 2)
		{
			a[static_cast<size_t> (k)] = k % 4 == 1 ? 0.0 : -0.0;
			other[static_cast<size_t> (k)] = k % 4 == 1 ? -0.0 : 0.0;
		}
		const std::vector<double> b = awkwardTerms (n, seed + 20u);
		std::vector<double> expected (2 * n), otherExpected (2 * n), scratch (2 * n);
		scalarKaratsuba (expected.data (), a.data (), b.data (), n, scratch.data ());
		scalarKaratsuba (otherExpected.data (), other.data (), b.data (), n, scratch.data ());

		std::vector<double> out (2 * n, 1.0), first (2 * n, 1.0), second (2 * n, 1.0);
		even.single ({out.data (), a.data (), b.data ()});
		even.pair ({first.data (), a.data (), b.data ()}, {second.data (), other.data (), b.data ()});
		SCOPED_TRACE (seed);
		expectSameBits (out, expected);
		expectSameBits (first, expected);
		expectSameBits (second, otherExpected);
	}
}

TEST_P (KernelWidthTest, DifferencesAndCombineHaveTheScalarLoopsBits)
{
	// Each n is even, so h = n / 2 covers both halves of the combine exactly.
	for (int32 n : {32, 36, 64, 512})
	{
		const auto terms = 2 * static_cast<size_t> (n);
		const std::vector<double> first = awkwardTerms (n, 5u), second = whiteNoise (static_cast<size_t> (n), 6u);
		std::vector<double> difference (static_cast<size_t> (n));
		ProductKernels::differencesAt (GetParam (), difference.data (), first.data (), second.data (), n);
		std::vector<double> expectedDifference (static_cast<size_t> (n));
		for (size_t k = 0; k < expectedDifference.size (); ++k)
			expectedDifference[k] = first[k] - second[k];

		const std::vector<double> middle = whiteNoise (static_cast<size_t> (n), 7u);
		// out holds 2n terms that stand for the two products, and expected is its copy. The loop
		// below repeats scalarKaratsuba's final combine, with middle in place of scratch.
		std::vector<double> out = awkwardTerms (static_cast<int32> (terms), 8u), expected (out);
		ProductKernels::combineAt (GetParam (), out.data (), middle.data (), n);
		const int32 h = n / 2;
		for (int32 j = 0; j < h; ++j)
		{
			const double t = expected[static_cast<size_t> (n + j)] + expected[static_cast<size_t> (h + j)];
			expected[static_cast<size_t> (h + j)] = (expected[static_cast<size_t> (j)] + t) + middle[static_cast<size_t> (j)];
			expected[static_cast<size_t> (n + j)] =
			    (t + expected[static_cast<size_t> (n + h + j)]) + middle[static_cast<size_t> (h + j)];
		}
		SCOPED_TRACE (n);
		expectSameBits (difference, expectedDifference);
		expectSameBits (out, expected);
	}
}

std::string widthName (const ::testing::TestParamInfo<ProductKernels::Width>& info)
{
	switch (info.param)
	{
		case ProductKernels::kBaseline:
			return "Baseline";
		case ProductKernels::kAvx2:
			return "Avx2";
		case ProductKernels::kAvx512:
			// kAvx512 breaks out to the final return, so every path returns a name.
			break;
	}
	return "Avx512";
}

INSTANTIATE_TEST_SUITE_P (Widths, KernelWidthTest,
                          ::testing::Values (ProductKernels::kBaseline, ProductKernels::kAvx2, ProductKernels::kAvx512),
                          widthName);

TEST (ProductKernels, KaratsubaHasTheScalarRecursionsBits)
{
	for (int32 n : {32, 64, 512, 4096})
	{
		const std::vector<double> a = awkwardTerms (n, 3u), b = whiteNoise (static_cast<size_t> (n), 4u);
		const auto terms = 2 * static_cast<size_t> (n);
		// scratch has 2n terms, which is more than the scalar recursion needs at any of these
		// lengths.
		std::vector<double> out (terms), scratch (terms), expected (terms), expectedScratch (terms);
		Convolver::karatsubaProduct (out.data (), a.data (), b.data (), n, scratch.data ());
		scalarKaratsuba (expected.data (), a.data (), b.data (), n, expectedScratch.data ());
		SCOPED_TRACE (n);
		expectSameBits (out, expected);
	}
}

} // namespace
