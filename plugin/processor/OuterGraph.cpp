/*
 * Builds and drives the shared outer graph. build creates the blocks and keeps raw pointers to
 * those it drives later, while root, held in an IPtr, owns the tree. configure, setup and teardown
 * pass rate, block size and latency down through root. The level, gain and bypass setters reach
 * individual blocks through those pointers, and each skips silently when its block is null.
 * switchBypass applies changes at once until goLive, and crossfades them afterwards.
 */
#include "plugin/processor/OuterGraph.h"

#include "plugin/processor/PlugBlockIds.h"

#include "dsp/Gain.h"
#include "dsp/MidSideStatic.h"
#include "dsp/Mixer.h"
#include "dsp/SmplDelay.h"
#include "dsp/Splitter.h"

#include <vector>

namespace Steinberg {
namespace Vst {

using namespace KOREMU::DSPLib;

void OuterGraph::build (const Shape& newShape)
{
	shape = newShape;
	// Each new graph starts in immediate mode again, so its first bypass states are not crossfaded
	// from silence.
	bypassChange = BypassChange::kAtOnce;
	root = owned (new DSPAlgo (kBlockRoot, shape.inputs, shape.outputs, kSeriesTopology));
	effectPath = new DSPAlgo (kBlockEffectPath, shape.inputs, shape.outputs);
	root->addFunction (effectPath);
	bypassDelay = new SmplDelay (kBlockBypassDelay, shape.outputs, 0);
	root->addFunction (bypassDelay);

	// The parallel container outputs twice the output width. The dry branch is added first, so its
	// channels come first and the wet channels follow at offset shape.outputs, which setWetLevels
	// relies on.
	auto* parallel = new DSPAlgo (kBlockParallel, shape.inputs, 2 * shape.outputs, kParallelTopology);
	effectPath->addFunction (parallel);
	buildDryBranch (*parallel);
	buildWetBranch (*parallel);
	addDryWetMixer ();

	// The mid/side stage is skipped for any output width other than 2, even when requested.
	if (shape.midSide && shape.outputs == 2)
		effectPath->addFunction (new MidSideStatic (kBlockMidSide));
	if (shape.outputGain)
	{
		outputGain = new Gain (kBlockOutputGain, shape.outputs);
		effectPath->addFunction (outputGain);
	}
}

void OuterGraph::buildDryBranch (DSPAlgo& parallel)
{
	auto* dryPath = new DSPAlgo (kBlockDryPath, shape.inputs, shape.outputs);
	parallel.addFunction (dryPath);
	drySplitter = new Splitter (kBlockDrySplitter, shape.inputs, shape.outputs);
	dryPath->addFunction (drySplitter);
	dryDelay = new SmplDelay (kBlockDryDelay, shape.outputs, 0);
	dryPath->addFunction (dryDelay);
}

void OuterGraph::buildWetBranch (DSPAlgo& parallel)
{
	wetPath = new DSPAlgo (kBlockWetPath, shape.inputs, shape.outputs);
	parallel.addFunction (wetPath);
	wetSplitter = new Splitter (kBlockWetSplitter, shape.inputs, shape.outputs);
	wetPath->addFunction (wetSplitter);
}

void OuterGraph::addDryWetMixer ()
{
	// Output o takes dry channel o and wet channel o.
	const int32 out = shape.outputs;
	// The matrix has one entry per input (2 * out of them) for each output. Entry o * 2 * out + i
	// links input i to output o. For out = 2, output 0 takes inputs 0 and 2, and output 1 takes
	// inputs 1 and 3.
	std::vector<uint8> matrix (static_cast<size_t> (2 * out * out), 0);
	for (int32 o = 0; o < out; ++o)
	{
		matrix[static_cast<size_t> (o * 2 * out + o)] = 1;
		matrix[static_cast<size_t> (o * 2 * out + out + o)] = 1;
	}
	dryWetMixer = new Mixer (kBlockDryWetMixer, 2 * out, out, Mixer::kLinearLevels);
	effectPath->addFunction (dryWetMixer);
	// The matrix is applied after the mixer joins the effect path; the vector is local and freed
	// on return.
	dryWetMixer->setMatrix (matrix.data ());
}

void OuterGraph::configure (uint32 latency, double sampleRate, int32 blockFrames)
{
	// With a stereo input the splitters only copy; with a mono one they spread it over both sides.
	const bool stereoInput = shape.inputs != 1;
	// A bypassed splitter passes its input through, so bypass is set exactly when the input is not
	// mono.
	drySplitter->setBypassImmediately (stereoInput);
	wetSplitter->setBypassImmediately (stereoInput);

	// Both delays get the same latency, so the dry signal stays aligned with the wet one and the
	// bypassed signal with the effect's output.
	setParameter (bypassDelay, SmplDelay::kDelaySamplesParam, 0, latency);
	setParameter (dryDelay, SmplDelay::kDelaySamplesParam, 0, latency);
	root->setSampleRate (sampleRate);
	root->setBlockSize (blockFrames);
}

int32 OuterGraph::setup ()
{
	return root->setup ();
}

void OuterGraph::teardown ()
{
	if (root)
		root->teardown ();
}

void OuterGraph::destroy ()
{
	// Root's clear releases the blocks. Every borrowed pointer is then nulled so that later
	// setters become no-ops instead of touching freed blocks.
	if (root)
		root->clear ();
	wetPath = nullptr;
	effectPath = nullptr;
	bypassDelay = nullptr;
	drySplitter = nullptr;
	dryDelay = nullptr;
	wetSplitter = nullptr;
	dryWetMixer = nullptr;
	outputGain = nullptr;
	root = nullptr;
}

void OuterGraph::setParameter (DSPFunction* block, int32 paramNo, int32 channel, double value)
{
	if (block)
		block->setParameter (paramNo, channel, true, false, value);
}

void OuterGraph::setDryLevels (double level)
{
	setDryWetLevels (0, level);
}

void OuterGraph::setWetLevels (double level)
{
	setDryWetLevels (shape.outputs, level);
}

void OuterGraph::setDryWetLevels (int32 firstInput, double level)
{
	if (!dryWetMixer)
		return;
	// Dry inputs start at 0 and wet inputs at shape.outputs. Each feeds only the output of the
	// same index.
	for (int32 output = 0; output < shape.outputs; ++output)
		dryWetMixer->setLevel (Mixer::kLevelParamNo, firstInput + output, output, level);
}

void OuterGraph::setOutputGain (double decibels)
{
	for (int32 channel = 0; channel < shape.outputs; ++channel)
		setParameter (outputGain, Gain::kGainParamNo, channel, decibels);
}

void OuterGraph::switchBypass (DSPFunction* block, bool bypassed)
{
	if (!block)
		return;
	if (bypassChange == BypassChange::kAtOnce)
	{
		block->setBypassImmediately (bypassed);
		return;
	}
	const DSPParameter* current = block->findParameter (kBypassParamNo);
	// In crossfaded mode a block already in the requested state is left alone. Its base value is
	// nonzero when bypassed. A block without a bypass parameter is always set.
	if (current && (current->getBaseValue () != 0.0) == bypassed)
		return;
	block->setParameter (kBypassParamNo, 0, true, false, bypassed ? 1.0 : 0.0);
}

void OuterGraph::switchBypassPair (DSPFunction* stage, DSPFunction* delay, bool stageBypassed)
{
	switchBypass (stage, stageBypassed);
	switchBypass (delay, !stageBypassed);
}

void OuterGraph::switchGlobalBypass (bool bypassed)
{
	// Bypassing the effect path also enables the bypass delay, so the bypassed signal keeps the
	// latency the host was told about.
	switchBypassPair (effectPath, bypassDelay, bypassed);
}

} // namespace Vst
} // namespace Steinberg
