#include "dsp/Convolver.h"

#include "dsp/KaratsubaTree.h"
#include "dsp/ProductKernels.h"

#include <algorithm>

namespace KOREMU {
namespace DSPLib {

namespace {

// The largest padded length whose response tree an int32 still counts.
constexpr int32 kLargestPaddedLength = KaratsubaTree::kLongest;

// The next power of two at or above length; 0 when there is none in range.
int32 padToPowerOfTwo (int32 length)
{
	if (length < 1 || length > kLargestPaddedLength)
		return 0;
	int32 n = 1;
	while (n < length)
		n <<= 1;
	return n;
}

// A product of n terms on caller's buffers: the differences of a and b in place in out, the
// middle product in scratch, below it the room of the levels beneath.
struct ScratchLevel
{
	double* out;
	const double* a;
	const double* b;
	int32 n;
	double* scratch;

	int32 half () const { return n / 2; }
	// Only a power of two halves exactly at every level; any other n would lose terms.
	bool whole () const { return !ProductKernels::splits (n) || !scratch; }
	void runWhole () const { ProductKernels::schoolbook (out, a, b, n); }
	void differences () const
	{
		ProductKernels::differences (out, a + half (), a, half ());
		ProductKernels::differences (out + half (), b, b + half (), half ());
	}
	// (a_hi - a_lo)(b_lo - b_hi), then a_lo b_lo and a_hi b_hi in place of the differences.
	ScratchLevel middle () const { return {scratch, out, out + half (), half (), scratch + n}; }
	ScratchLevel low () const { return {out, a, b, half (), scratch + n}; }
	ScratchLevel high () const { return {out + n, a + half (), b + half (), half (), scratch + n}; }
	// The middle term a_lo b_hi + a_hi b_lo = a_lo b_lo + a_hi b_hi + (a_hi - a_lo)(b_lo - b_hi), at offset h.
	void combine () const { ProductKernels::combine (out, scratch, n); }
};

} // namespace

Convolver::Convolver (int32 id, int32 channels) : DSPFunction (id, channels, channels)
{
}

Convolver::~Convolver ()
{
	leaveInputs ();
}

int32 Convolver::channelCount () const
{
	return std::max (getNumInputs (), 0);
}

void Convolver::shareInput (Convolver& other)
{
	if (&other == this || setUp || other.setUp || channelCount () != 1 || other.channelCount () != 1 ||
	    paddedLength == 0 || paddedLength != other.paddedLength)
		return;
	auto pair = std::make_shared<SharedInput> (
	    std::vector<std::shared_ptr<const ResponseTerms>> {responses[0], other.responses[0]});
	runOn (pair, 0);
	other.runOn (pair, 1);
}

void Convolver::runOn (std::shared_ptr<SharedInput> input, int32 side)
{
	channelInputs[0] = {std::move (input), side};
	keepRunningWhileBypassed ();
}

void Convolver::setImpulseResponse (const double* const* channelResponses, int32 length, const double* gains)
{
	if (!channelResponses)
		return;
	storeResponses ([channelResponses] (int32 c) { return channelResponses[c]; }, length, gains);
}

void Convolver::setImpulseResponse (const double* response, int32 length, const double* gains)
{
	if (!response)
		return;
	const auto stride = static_cast<size_t> (std::max (length, 0));
	storeResponses ([response, stride] (int32 c) { return response + static_cast<size_t> (c) * stride; }, length,
	                gains);
}

template <typename Source>
void Convolver::storeResponses (Source&& channelSource, int32 length, const double* gains)
{
	const int32 n = padToPowerOfTwo (length);
	if (n == 0 || setUp)
		return;
	paddedLength = n;
	const auto channels = static_cast<size_t> (channelCount ());
	responses.resize (channels);
	channelInputs.resize (channels);
	for (size_t c = 0; c < channels; ++c)
	{
		std::vector<double> padded (static_cast<size_t> (n), 0.0);
		const double* source = channelSource (static_cast<int32> (c));
		const double gain = gains ? gains[c] : 1.0;
		for (int32 k = 0; source && k < length; ++k)
			padded[static_cast<size_t> (k)] = gain * source[k];
		responses[c] = ResponseTerms::share (std::move (padded));
		channelInputs[c] = {std::make_shared<SharedInput> (std::vector<std::shared_ptr<const ResponseTerms>> {responses[c]}), 0};
	}
}

uint32 Convolver::getLatency () const
{
	return static_cast<uint32> (paddedLength);
}

int32 Convolver::setup ()
{
	for (ChannelInput& channel : channelInputs)
		channel.input->join (channel.side, getBlockSize (), getSampleRate ());
	setUp = true;
	return DSPFunction::setup ();
}

int32 Convolver::teardown ()
{
	leaveInputs ();
	setUp = false;
	return DSPFunction::teardown ();
}

void Convolver::leaveInputs ()
{
	for (ChannelInput& channel : channelInputs)
		channel.input->leave (channel.side);
}

int32 Convolver::reset ()
{
	for (ChannelInput& channel : channelInputs)
		channel.input->reset ();
	return DSPFunction::reset ();
}

int32 Convolver::process32 (float** inputs, float** outputs, int32 frames)
{
	return runBlock (inputs, outputs, frames, [this] (float** i, float** o, int32 n) { render (i, o, n); });
}

int32 Convolver::process64 (double** inputs, double** outputs, int32 frames)
{
	return runBlock (inputs, outputs, frames, [this] (double** i, double** o, int32 n) { render (i, o, n); });
}

template <typename Sample>
void Convolver::render (Sample** inputs, Sample** outputs, int32 frames)
{
	if (!inputs || !outputs || frames <= 0)
		return;
	for (int32 c = 0; c < channelCount (); ++c)
	{
		Sample* out = outputs[c];
		if (!out)
			continue;
		const auto ch = static_cast<size_t> (c);
		if (!setUp || ch >= channelInputs.size () || !inputs[c])
			std::fill (out, out + frames, Sample (0));
		else
			channelInputs[ch].input->run (channelInputs[ch].side, inputs[c], out, frames);
	}
}

void Convolver::karatsubaProduct (double* out, const double* a, const double* b, int32 n, double* scratch)
{
	if (n < 1 || !out || !a || !b)
		return;
	KaratsubaTree::run (ScratchLevel {out, a, b, n, scratch});
}

void Convolver::directProduct (double* out, const double* a, const double* b, int32 n)
{
	if (n < 1 || !out || !a || !b)
		return;
	ProductKernels::schoolbook (out, a, b, n);
}

} // namespace DSPLib
} // namespace KOREMU
