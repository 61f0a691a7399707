/*
 * Makes and shares the read-only Karatsuba terms of a padded response. share keys responses by a
 * hash of their bits and, under one mutex, returns a live copy with exactly the same bits or makes
 * a new one, keeping only a weak reference to it, so the terms go with their last user. The
 * constructor notes whether every odd term is zero, then fills the differences tree through
 * TreeLevel.
 */
#include "dsp/ResponseTerms.h"

#include "dsp/KaratsubaTree.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace KOREMU {
namespace DSPLib {

namespace {

// A tree under construction: the response's differences at a step, then its sub-trees.
struct TreeLevel
{
	const double* a;
	KaratsubaTree::Node<double> node;
	bool top;

	// A level that keeps no differences writes nothing, leaving the zeros assigned at
	// construction.
	bool whole () const { return !KaratsubaTree::keepsDifferences (node.n, top); }
	void runWhole () const {}
	void differences () const { ProductKernels::differences (node.differences (), a + node.half (), a, node.half ()); }
	TreeLevel middle () const { return {node.differences (), node.middle (), false}; }
	TreeLevel low () const { return {a, node.low (), false}; }
	TreeLevel high () const { return {a + node.half (), node.high (), false}; }
	void combine () const {}
};

uint64_t bitsHash (const std::vector<double>& values)
{
	// Folds each value's bit pattern in with an XOR and a multiply, so equal bits always give
	// equal keys.
	uint64_t hash = 1469598103934665603ull;
	for (double x : values)
	{
		uint64_t bits;
		std::memcpy (&bits, &x, sizeof bits);
		hash = (hash ^ bits) * 1099511628211ull;
	}
	return hash;
}

bool holds (const ResponseTerms& terms, const std::vector<double>& values)
{
	// Compares bits, not values: -0.0 and 0.0 differ, and NaNs with the same bits match.
	return static_cast<size_t> (terms.length ()) == values.size () &&
	       std::memcmp (terms.terms (), values.data (), values.size () * sizeof (double)) == 0;
}

// The terms in use, by the hash of their bits. An entry whose terms went stays until the next
// look-up sweeps it out.
class Registry
{
public:
	std::shared_ptr<const ResponseTerms> share (std::vector<double> padded)
	{
		const uint64_t key = bitsHash (padded);
		const std::lock_guard<std::mutex> lock (mutex);
		sweep ();
		// Keys may collide; holds picks the entry with the same bits, and lock skips one whose
		// terms have gone.
		const auto range = entries.equal_range (key);
		for (auto entry = range.first; entry != range.second; ++entry)
		{
			std::shared_ptr<const ResponseTerms> terms = entry->second.lock ();
			if (terms && holds (*terms, padded))
				return terms;
		}
		auto terms = std::make_shared<const ResponseTerms> (std::move (padded));
		entries.emplace (key, terms);
		return terms;
	}

private:
	void sweep ()
	{
		for (auto entry = entries.begin (); entry != entries.end ();)
			entry = entry->second.expired () ? entries.erase (entry) : std::next (entry);
	}

	std::mutex mutex;
	std::unordered_multimap<uint64_t, std::weak_ptr<const ResponseTerms>> entries;
};

} // namespace

std::shared_ptr<const ResponseTerms> ResponseTerms::share (std::vector<double> padded)
{
	static Registry registry;
	return registry.share (std::move (padded));
}

ResponseTerms::ResponseTerms (std::vector<double> padded) : values (std::move (padded))
{
	const int32 n = length ();
	// Needs two terms or more; -0.0 counts as zero, so {1, 0, 2, -0.0} is even.
	evenTerms = n > 1;
	for (int32 k = 1; k < n; k += 2)
		evenTerms = evenTerms && values[static_cast<size_t> (k)] == 0.0;
	differences.assign (static_cast<size_t> (KaratsubaTree::size (n, true)), 0.0);
	KaratsubaTree::run (TreeLevel {values.data (), {n, differences.data ()}, true});
}

} // namespace DSPLib
} // namespace KOREMU
