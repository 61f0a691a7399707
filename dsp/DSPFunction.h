#pragma once

#include "dsp/ActiveLinks.h"
#include "dsp/BlockPieces.h"
#include "dsp/BypassFader.h"
#include "dsp/BypassScratch.h"
#include "dsp/Cable.h"
#include "dsp/ParameterKeys.h"
#include "dsp/ParameterLink.h"
#include "dsp/ParameterList.h"
#include "dsp/PooledObject.h"

#include <algorithm>
#include <cmath>

namespace KOREMU {
namespace DSPLib {

enum BlockKind : int32
{
	kEffectKind = 0,
	kGeneratorKind = 1,
	kControllerKind = 2,
	kRendererKind = 3,
};

constexpr int32 kBypassParamNo = 1000000;
constexpr int32 kMixParamNo = 1000001;

// The base of every processing block: identity, channel counts, audio settings, parameters,
// and the bypass copy, dry/wet mix and bypass crossfade that every process call shares.
// Life cycle: construct, configure (rate, block size, sample size), setup, process..., teardown.
// runPiece is the one place a process call's sequence runs; its parts live in their owners:
// the key scheme in ParameterKeys, the crossfade in BypassFader, the links a piece applies in
// ActiveLinks, the cutting of long calls in BlockPieces.
class DSPFunction : public Steinberg::FObject, public PooledObject
{
public:
	DSPFunction (int32 id, int32 numInputs, int32 numOutputs);
	~DSPFunction () override;

	DSPFunction (const DSPFunction&) = delete;
	DSPFunction& operator= (const DSPFunction&) = delete;

	virtual void setSampleRate (double rate);
	virtual int32 getNumInputs () const;
	virtual int32 getNumOutputs () const;
	virtual void setBlockSize (int32 frames);
	virtual int32 getBlockSize () const;
	virtual void setSampleSize (int32 size);
	virtual int32 getSampleSize () const;
	virtual int32 getKind () const;
	virtual DSPFunction* findFunction (int32 id);
	virtual uint32 getLatency () const;
	virtual uint32 getTail () const;
	virtual int32 setup ();
	virtual int32 teardown ();
	virtual int32 reset ();
	// The base part of a process call: remembers the outputs, clears them when a reset asked
	// for it, and copies inputs to outputs while "Bypass" is set.
	virtual int32 process32 (float** inputs, float** outputs, int32 frames);
	virtual int32 process64 (double** inputs, double** outputs, int32 frames);
	virtual int32 mix32 (float** dry, float** outputs, int32 frames);
	virtual int32 mix64 (double** dry, double** outputs, int32 frames);
	virtual int32 bypassFade32 (float** dry, float** outputs, int32 frames);
	virtual int32 bypassFade64 (double** dry, double** outputs, int32 frames);

	void addParameter (int32 paramNo, const char16* name, int32 flags, double defaultValue,
	                   double minimum, double maximum);
	void addParameter (int32 paramNo, const char16* name, int32 flags, double defaultValue);
	uint32 getParameterKey (int32 paramNo, int32 sub) const { return keys.keyOf (paramNo, sub); }
	// Not a plain getter: reading a smoothed instance advances its smoother a step. 0 for an absent instance.
	double getParameter (int32 paramNo, int32 sub = 0);
	// Clamped into the instance's range; a grouped instance sets its whole group. Beyond the value,
	// a set of "Bypass" starts a crossfade and one of "Mix" switches the mix stage.
	void setParameter (int32 paramNo, int32 sub, bool setBase, bool force, double value);
	void setParameter (int32 paramNo, bool setBase, bool force, double value);
	// Puts "Bypass" in place without a crossfade, for a block that has not yet produced sound.
	void setBypassImmediately (bool bypassed);
	void setSmoothingMode (int32 paramNo, int32 sub, int32 mode);
	void setSmoothingMode (int32 paramNo, int32 mode);
	void setParameterGroup (int32 paramNo, int32 sub, int32 groupId);
	void setParameterGroup (int32 paramNo, int32 groupId);
	DSPParameter* findParameter (int32 paramNo, int32 sub = 0) const;

	ParameterLink* linkParameter (DSPFunction* source, int32 paramNo, int32 sub, int32 mode);
	ParameterLink* linkParameter (DSPFunction* source, int32 paramNo, int32 mode);
	// Applies the links for sample i of the piece being processed. Inline: blocks with links call
	// it at every sample.
	void applyLinks (int32 i)
	{
		links.apply (i, sampleSize == 0, [this] (DSPParameter& target, int32 paramNo, bool setBase, double v) {
			setFound (target, paramNo, setBase, true, v);
		});
	}

	// The scratch this block's work goes into while bypassed, shared with the graph that holds it;
	// takes effect at the next setup.
	void shareBypassScratch (BypassScratch* scratch) { bypassScratch = scratch; }

	int32 getId () const { return id; }
	double getSampleRate () const { return sampleRate; }
	bool isContainer () const { return container; }
	bool hasLinks () const { return linked; }

	// Outputs of the latest process call, read by modulation links; null before the first call.
	void* getLastOutputs () const { return lastCall.outputs; }
	// The frames of that call.
	int32 getLastFrames () const { return lastCall.frames; }
	bool lastOutputsAreFloat32 () const { return lastCall.float32; }

	OBJ_METHODS (DSPFunction, Steinberg::FObject)

protected:
	void setKind (int32 newKind) { kind = newKind; }
	void setContainer () { container = true; }
	uint32 getOwnLatency () const { return latency; }
	uint32 getOwnTail () const { return tail; }
	// "Bypass" is set; it never glides, so reading it moves nothing.
	bool isBypassed () const { return bypassed; }
	// Neither 0 nor NaN.
	static bool isSet (double v) { return !(v == 0.0 || std::isnan (v)); }
	// For blocks that would otherwise come back from a bypass with a silent or stale history
	// (delay lines, containers): while bypassed the work goes on into a scratch output, so a
	// fade back in blends in the signal the block would have carried, and the end of a fade-out
	// resets nothing.
	void keepRunningWhileBypassed () { keepsRunning = true; }
	// The scratch to hand to the blocks this one holds, made here when no graph handed one down.
	BypassScratch* scratchForMembers ();
	// True when outputs is the scratch of a block running while bypassed: nobody reads them.
	template <typename Sample>
	bool isUnheard (Sample** outputs) const
	{
		return outputs && outputs == bypassedOutputs (outputs, 0);
	}

	// What every overriding process call runs: the block sequence of runPiece around work, for
	// the whole call or, when it is longer than the block size, for pieces of at most that size.
	template <typename Sample, typename Work>
	int32 runBlock (Sample** inputs, Sample** outputs, int32 frames, Work&& work);

private:
	// The outputs of the latest process call, as modulation links read them.
	struct LastCall
	{
		void* outputs {nullptr};
		int32 frames {0};
		bool float32 {false};

		template <typename Sample>
		void remember (Sample** channels, int32 count)
		{
			outputs = channels;
			frames = count;
			float32 = sizeof (Sample) == sizeof (float);
		}
	};

	template <typename Sample, typename Work>
	int32 runPiece (Sample** inputs, Sample** outputs, int32 frames, Work& work);
	template <typename Sample>
	int32 basePart (Sample** inputs, Sample** outputs, int32 frames);
	template <typename Sample>
	int32 mixStage (Sample** dry, Sample** outputs, int32 frames);
	template <typename Sample>
	int32 bypassFade (Sample** dry, Sample** outputs, int32 frames);
	int32 runBasePart (float** in, float** out, int32 n) { return DSPFunction::process32 (in, out, n); }
	int32 runBasePart (double** in, double** out, int32 n) { return DSPFunction::process64 (in, out, n); }
	int32 runMix (float** dry, float** out, int32 n) { return mix32 (dry, out, n); }
	int32 runMix (double** dry, double** out, int32 n) { return mix64 (dry, out, n); }
	int32 runBypassFade (float** dry, float** out, int32 n) { return bypassFade32 (dry, out, n); }
	int32 runBypassFade (double** dry, double** out, int32 n) { return bypassFade64 (dry, out, n); }

	float** bypassedOutputs (float**, int32 frames) const;
	double** bypassedOutputs (double**, int32 frames) const;
	void setGroupMembers (const DSPParameter& p, bool setBase, bool force, double value);
	void resolveSharedParameters ();
	void markFollowers (int32 groupId);
	void reserveLinks ();
	void resolveLinks ();

	// setParameter past its lookup.
	void setFound (DSPParameter& found, int32 paramNo, bool setBase, bool force, double value);
	void storeValue (DSPParameter& found, bool setBase, bool force, double value);
	void noteBypass ();
	void steerBaseStages (int32 paramNo, double value);

	// First, so that a bad channel count throws before anything is sized from it.
	ParameterKeys keys;
	int32 id;
	double sampleRate {44100.0};
	int32 numInputs;
	int32 numOutputs;
	int32 blockSize {0};
	int32 sampleSize {1};
	int32 kind {kEffectKind};
	bool container {false};
	// "Mix" and "Bypass", read at every piece and by every link at every sample.
	DSPParameter* mixParameter {nullptr};
	DSPParameter* bypassParameter {nullptr};
	bool linked {false};
	bool mixActive {false};
	// "Bypass" as its parameter holds it, renewed at every store, so that a call reads no parameter for it.
	bool bypassed {false};
	uint32 latency {0};
	uint32 tail {0};
	BypassFader fader;
	LastCall lastCall;
	bool clearOutputs {false};
	bool keepsRunning {false};
	Steinberg::IPtr<BypassScratch> bypassScratch;
	ActiveLinks links;
	BlockPieces pieces;
	// Last: its table of small keys is large, and the fields above are what every call reads.
	ParameterList parameters;
};

// The block sequence: base part, early return while bypassed and not fading (after the work
// into the scratch output, for a block that keeps running), the block's own work, the mix stage
// and the bypass crossfade.
template <typename Sample, typename Work>
int32 DSPFunction::runPiece (Sample** inputs, Sample** outputs, int32 frames, Work& work)
{
	runBasePart (inputs, outputs, frames);
	if (linked)
		resolveLinks ();
	if (isBypassed () && !fader.isFading ())
	{
		if (Sample** scratch = bypassedOutputs (outputs, frames))
			work (inputs, scratch, frames);
		return 0;
	}
	work (inputs, outputs, frames);
	if (mixActive)
		runMix (inputs, outputs, frames);
	if (fader.isFading ())
		runBypassFade (inputs, outputs, frames);
	return 0;
}

template <typename Sample, typename Work>
int32 DSPFunction::runBlock (Sample** inputs, Sample** outputs, int32 frames, Work&& work)
{
	if (blockSize <= 0 || frames <= blockSize)
		return runPiece (inputs, outputs, frames, work);

	for (int32 done = 0; done < frames; done += blockSize)
	{
		const int32 piece = std::min (blockSize, frames - done);
		links.startPieceAt (done);
		runPiece (pieces.inputsAt (inputs, done), pieces.outputsAt (outputs, done), piece, work);
	}
	links.startPieceAt (0);
	// Links read the whole call, not its last piece.
	lastCall.remember (outputs, frames);
	return 0;
}

} // namespace DSPLib
} // namespace KOREMU
