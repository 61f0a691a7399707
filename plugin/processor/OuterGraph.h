// The part of the processing graph that every effect shares: the global bypass with its latency
// delay, the dry and the wet branch, the dry/wet mixer and the output stages; and the switch that
// puts any block's bypass state in place.
#pragma once

#include "dsp/DSPAlgo.h"

namespace KOREMU {
namespace DSPLib {
class Gain;
class Mixer;
class SmplDelay;
class Splitter;
} // namespace DSPLib
} // namespace KOREMU

namespace Steinberg {
namespace Vst {

/** Root (input -> effect path -> bypass delay -> output); the effect path runs the dry branch
    (splitter, delay by the latency) beside the wet branch (a splitter, which the effect fills),
    then the dry/wet mixer, the optional mid/side high-pass and the optional output gain. The
    graph exists from build to destroy; the blocks it drives are borrowed from it meanwhile. */
class OuterGraph
{
public:
	using DSPAlgo = KOREMU::DSPLib::DSPAlgo;
	using DSPFunction = KOREMU::DSPLib::DSPFunction;

	struct Shape
	{
		int32 inputs;
		int32 outputs;
		bool midSide;
		bool outputGain;
	};

	/** A new graph of that shape; bypass states are put in place at once until goLive. The mid/side
	    stage needs a stereo output. */
	void build (const Shape& shape);
	/** The splitters' routing for the input's width, both latency delays, rate and block size. */
	void configure (uint32 latency, double sampleRate, int32 blockFrames);
	/** Prepares every block; 0 on success. */
	int32 setup ();
	void teardown ();
	/** Releases every block; afterwards there is no graph. */
	void destroy ();

	bool exists () const { return root != nullptr; }
	uint32 getLatency () const { return root ? root->getLatency () : 0; }
	uint32 getTail () const { return root ? root->getTail () : 0; }
	int32 process64 (double** inputs, double** outputs, int32 frames) { return root->process64 (inputs, outputs, frames); }
	DSPAlgo* getWetPath () const { return wetPath; }

	/** Sets a parameter's base value, unforced; nothing without a block. */
	static void setParameter (DSPFunction* block, int32 paramNo, int32 channel, double value);
	/** The dry/wet mixer's level from each dry channel, or each wet channel, onto its output. */
	void setDryLevels (double level);
	void setWetLevels (double level);
	void setOutputGain (double decibels);

	/** From now on the graph is heard: a bypass change crossfades. Before, a block has produced no
	    sound to crossfade from, so its state is put in place at once. */
	void goLive () { bypassChange = BypassChange::kCrossfaded; }
	/** Puts a block's "Bypass" in place, in the manner above; nothing when the block is already in
	    that state (a second set would restart its crossfade) or there is no block. */
	void switchBypass (DSPFunction* block, bool bypassed);
	/** A stage and the delay that stands in for it always take opposite states. */
	void switchBypassPair (DSPFunction* stage, DSPFunction* delay, bool stageBypassed);
	/** On: the effect path passes its input on and the bypass delay delays it by the latency. */
	void switchGlobalBypass (bool bypassed);

private:
	enum class BypassChange
	{
		kAtOnce,
		kCrossfaded,
	};

	void buildDryBranch (DSPAlgo& parallel);
	void buildWetBranch (DSPAlgo& parallel);
	void addDryWetMixer ();
	void setDryWetLevels (int32 firstInput, double level);

	Shape shape {};
	BypassChange bypassChange {BypassChange::kAtOnce};
	Steinberg::IPtr<DSPAlgo> root;
	DSPAlgo* wetPath {nullptr};
	DSPAlgo* effectPath {nullptr};
	KOREMU::DSPLib::SmplDelay* bypassDelay {nullptr};
	KOREMU::DSPLib::Splitter* drySplitter {nullptr};
	KOREMU::DSPLib::SmplDelay* dryDelay {nullptr};
	KOREMU::DSPLib::Splitter* wetSplitter {nullptr};
	KOREMU::DSPLib::Mixer* dryWetMixer {nullptr};
	KOREMU::DSPLib::Gain* outputGain {nullptr};
};

} // namespace Vst
} // namespace Steinberg
