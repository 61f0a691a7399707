#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <memory>
#include <vector>

namespace KOREMU {
namespace DSPLib {

using Steinberg::int32;

// A response padded to a power of two, with its Karatsuba differences at every step (see
// KaratsubaTree): what every convolver of that response computes alike and never writes. One
// copy serves every convolver in the module whose response has the same bits; it goes with its
// last user.
class ResponseTerms
{
public:
	// The terms for a padded response, made once (off the audio thread: it allocates and locks)
	// and shared. Safe to call on several threads at once.
	static std::shared_ptr<const ResponseTerms> share (std::vector<double> padded);

	explicit ResponseTerms (std::vector<double> padded);

	int32 length () const { return static_cast<int32> (values.size ()); }
	const double* terms () const { return values.data (); }
	const double* tree () const { return differences.data (); }
	// Every odd term is zero, and so is every odd term of its halves and of their differences at
	// every level.
	bool hasEvenTermsOnly () const { return evenTerms; }

private:
	std::vector<double> values;
	std::vector<double> differences;
	bool evenTerms {false};
};

} // namespace DSPLib
} // namespace KOREMU
