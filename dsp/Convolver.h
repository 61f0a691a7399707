#pragma once

#include "dsp/DSPFunction.h"
#include "dsp/ResponseTerms.h"
#include "dsp/SharedInput.h"

#include <memory>
#include <vector>

namespace KOREMU {
namespace DSPLib {

// Convolves each channel with its own finite impulse response, block by block: N input samples
// (the response length padded to a power of two) are collected, multiplied with the response by
// Karatsuba multiplication, overlap-added and handed out one per input sample. The latency is
// exactly N; block boundaries fall every N samples counted from setup. Each channel runs on a
// SharedInput, which spreads the product over the collection period.
//
// The response is set before setup; a set between setup and teardown is ignored, because setup
// sizes every buffer from N. Without a response (N = 0) the block allocates nothing, outputs
// zeros and reports latency 0. Responses of the same bits share their terms (ResponseTerms).
class Convolver : public DSPFunction
{
public:
	Convolver (int32 id, int32 channels);
	~Convolver () override;

	// One response array per channel, each of length samples; gains (one per channel) scale the
	// responses as they are copied, and may be null.
	void setImpulseResponse (const double* const* responses, int32 length, const double* gains = nullptr);
	// The channels' responses one after another in a single array.
	void setImpulseResponse (const double* response, int32 length, const double* gains = nullptr);

	uint32 getLatency () const override;
	int32 setup () override;
	int32 teardown () override;
	int32 reset () override;
	int32 process32 (float** inputs, float** outputs, int32 frames) override;
	int32 process64 (double** inputs, double** outputs, int32 frames) override;

	// Writes the 2n terms of the product of the n-term sequences a and b to out (the last term is
	// always 0), using 2n values of scratch. out must not overlap a, b or scratch. A power-of-two n
	// of 32 or more runs Karatsuba steps; any other n the schoolbook product.
	static void karatsubaProduct (double* out, const double* a, const double* b, int32 n, double* scratch);
	// The schoolbook product alone, for any n.
	static void directProduct (double* out, const double* a, const double* b, int32 n);

	// Makes this convolver and other a pair on one input side: the input block and every
	// difference of it are computed once for both, and each split into leaves of the input runs
	// for both responses at once. Both have one channel and their responses the same N, are set
	// before, and the two run side by side on the same input from setup on, as a parallel
	// container's members do; call it before setup. Both go on working while bypassed, so that
	// neither falls behind the other. A response set later ends the pairing for its convolver.
	void shareInput (Convolver& other);

	bool isSetUp () const { return setUp; }

private:
	// The input side a channel runs on, and which of its sides is the channel's.
	struct ChannelInput
	{
		std::shared_ptr<SharedInput> input;
		int32 side {0};
	};

	// The source of one channel's response, or null when that channel has none.
	template <typename Source>
	void storeResponses (Source&& channelSource, int32 length, const double* gains);
	void runOn (std::shared_ptr<SharedInput> input, int32 side);
	void leaveInputs ();
	template <typename Sample>
	void render (Sample** inputs, Sample** outputs, int32 frames);

	int32 channelCount () const;

	std::vector<ChannelInput> channelInputs;
	std::vector<std::shared_ptr<const ResponseTerms>> responses;
	int32 paddedLength {0};
	bool setUp {false};
};

} // namespace DSPLib
} // namespace KOREMU
