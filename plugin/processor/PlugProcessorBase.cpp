/*
 * Implements the host-facing audio processor: it negotiates the bus layout, checks the processing
 * setup, builds a DSP graph at activation, handles parameters and state, and runs the process
 * call. Host parameter queues go into a point schedule. runGraph then cuts each call into pieces
 * that end at the next point or graph block boundary, so every point takes effect at its own
 * sample. State chunks and values pass between threads through the exchange, which takeParameters
 * drains at the start of each call. activate reads the bus channel counts and
 * processSetup.maxSamplesPerBlock, so it relies on the bus arrangement and setupProcessing that
 * came before it. deactivate undoes activate and is called from setActive, terminate and the
 * destructor.
 */
#include "plugin/processor/PlugProcessorBase.h"

#include "plugin/processor/HostBuffers.h"
#include "plugin/processor/PlugParamIds.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "public.sdk/source/common/guardedcall.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Steinberg {
namespace Vst {

namespace {

// Gives the channel count of the first bus in the given direction, or 0 when its arrangement
// cannot be read; activate refuses to build on a count below 1.
int32 channelCountOf (AudioEffect& effect, BusDirection direction)
{
	SpeakerArrangement arrangement = 0;
	if (effect.getBusArrangement (direction, 0, arrangement) != kResultTrue)
		return 0;
	return SpeakerArr::getChannelCount (arrangement);
}

// An offset past every point of a call.
constexpr int32 kAllPoints = std::numeric_limits<int32>::max ();

} // namespace

// points gets one slot more than paramState because scheduleParameterChanges files the bypass
// queue under the extra index paramState.getCount (). The conditioning starts at the member's
// default rate of 44100 Hz until setupProcessing sets another.
PlugProcessorBase::PlugProcessorBase (const FUID& controllerClass, int32 numParamSlots)
: paramState (numParamSlots)
, exchange (numParamSlots)
, points (paramState.getCount () + 1)
{
	setControllerClass (controllerClass);
	conditioning.setSampleRate (sampleRate);
}

PlugProcessorBase::~PlugProcessorBase ()
{
	// The graph and cables are released here even when the host never switched the processor off.
	deactivate ();
}

tresult PLUGIN_API PlugProcessorBase::initialize (FUnknown* context)
{
	// A second call would add a second pair of buses.
	if (getAudioInput (0))
		return kResultFalse;
	// Any exception from the base initialize or from adding the buses becomes kResultFalse.
	return guardedCall (kResultFalse, [&] {
		// Buses are added only after the base accepts the context, so a failed call adds none and
		// the getAudioInput check above lets a later call try again.
		if (AudioEffect::initialize (context) != kResultOk)
			return kResultFalse;
		addAudioInput (STR16 ("Stereo In"), SpeakerArr::kStereo);
		addAudioOutput (STR16 ("Stereo Out"), SpeakerArr::kStereo);
		return kResultOk;
	});
}

tresult PLUGIN_API PlugProcessorBase::terminate ()
{
	return guardedCall (kResultFalse, [&] {
		// The graph and cables go before the base component is terminated.
		deactivate ();
		return AudioEffect::terminate () == kResultOk ? kResultOk : kResultFalse;
	});
}

tresult PLUGIN_API PlugProcessorBase::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                          SpeakerArrangement* outputs, int32 numOuts)
{
	return guardedCall (kResultFalse, [&] { return arrangeBuses (inputs, numIns, outputs, numOuts); });
}

tresult PlugProcessorBase::arrangeBuses (SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                         int32 numOuts)
{
	// Only one input and one output bus are taken, and never while active, because activate has
	// already sized the cables and the graph from the layout in force.
	if (numIns != 1 || numOuts != 1 || !inputs || !outputs || active)
		return kResultFalse;
	AudioBus* input = getAudioInput (0);
	AudioBus* output = getAudioOutput (0);
	if (!input || !output)
		return kResultFalse;

	const int32 inChannels = SpeakerArr::getChannelCount (inputs[0]);
	const bool stereoOut = SpeakerArr::getChannelCount (outputs[0]) == 2;
	// Example: mono or stereo input with a 2-channel output is adopted as given. A 6-channel input
	// with stereo output is not: the input falls back to stereo. A mono input with a 6-channel
	// output keeps a mono input and gets a stereo output.
	const bool adopted = (inChannels == 1 || inChannels == 2) && stereoOut;
	if (adopted)
	{
		input->setArrangement (inputs[0]);
		output->setArrangement (outputs[0]);
	}
	else
	{
		input->setArrangement (inChannels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo);
		output->setArrangement (SpeakerArr::kStereo);
	}
	// The name follows the requested input width, and so matches the arrangement set above: 1
	// channel gives "Mono In", any other count "Stereo In".
	input->setName (inChannels == 1 ? STR16 ("Mono In") : STR16 ("Stereo In"));
	output->setName (STR16 ("Stereo Out"));
	// The buses are changed in both cases, so after kResultFalse the host can read back the layout
	// actually in force.
	return adopted ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PlugProcessorBase::canProcessSampleSize (int32 symbolicSampleSize)
{
	// setupProcessing and every process call use the same check, so a size accepted here is also
	// accepted there.
	return HostBuffers::knownSampleSize (symbolicSampleSize) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PlugProcessorBase::setupProcessing (ProcessSetup& setup)
{
	// The comparisons are false for NaN.
	const bool rateRuns = setup.sampleRate >= kMinSampleRate && setup.sampleRate <= kMaxSampleRate;
	// Refused while active, because blockFrames, the cables and the graph's rate were fixed at
	// activation from the previous setup.
	if (active || !rateRuns || setup.maxSamplesPerBlock <= 0 || !HostBuffers::knownSampleSize (setup.symbolicSampleSize))
		return kResultFalse;
	// The rate reaches the conditioning here. The base then stores the setup in processSetup,
	// where activate later reads maxSamplesPerBlock.
	sampleRate = setup.sampleRate;
	conditioning.setSampleRate (sampleRate);
	return AudioEffect::setupProcessing (setup);
}

uint32 PLUGIN_API PlugProcessorBase::getLatencySamples ()
{
	// With no graph built yet the subclass's plannedLatency answers; once the graph exists, its
	// measured latency plus the subclass's extra.
	return guardedCall (0u, [this] { return graph.exists () ? graph.getLatency () + extraLatency () : plannedLatency (); });
}

uint32 PLUGIN_API PlugProcessorBase::getTailSamples ()
{
	return guardedCall (0u, [this] { return graph.getTail () + extraTail (); });
}

// --- activation ---

tresult PLUGIN_API PlugProcessorBase::setActive (TBool state)
{
	return guardedCall (kResultFalse, [&] {
		// Every call first tears down the current graph. So setActive (true) on an active
		// processor rebuilds from scratch, and setActive (false) needs nothing more.
		deactivate ();
		const tresult result = state ? activate () : kResultOk;
		const tresult componentResult = AudioEffect::setActive (state);
		// An activation failure takes precedence; otherwise the base component's answer is
		// returned.
		return result == kResultOk ? componentResult : result;
	});
}

tresult PlugProcessorBase::activate ()
{
	try
	{
		// A bus that reports no channels, or whose arrangement cannot be read, gives 0 here, and
		// activation is refused before anything is allocated.
		numInputChannels = channelCountOf (*this, kInput);
		numOutputChannels = channelCountOf (*this, kOutput);
		if (numInputChannels < 1 || numOutputChannels < 1)
			return kResultFalse;
		// Longer host blocks are processed in pieces, so memory does not grow with the host's maximum.
		blockFrames = std::min (processSetup.maxSamplesPerBlock, kMaxBlockFrames);
		// The cables are always float64, one graph block long, whatever the host's sample size;
		// HostBuffers converts between them and the host buffers.
		inputCopy = owned (new Cable (numInputChannels, blockFrames, kSample64));
		outputCopy = owned (new Cable (numOutputChannels, blockFrames, kSample64));

		// The graph is built before the exchange is drained. The values taken then, including a
		// chunk posted by setState while inactive, can be pushed straight into the new graph.
		buildDSP ();
		exchange.take (paramState);
		// Until it goes live the new graph takes every bypass state at once: it has produced no
		// sound to crossfade from.
		pushAllParams ();
		// goLive comes after the first push, so bypass switches from here on use the block's
		// crossfade instead of taking effect at once.
		graph.goLive ();
		// configureDSP asks getLatencySamples, which now reports the built graph's latency rather
		// than plannedLatency.
		configureDSP ();
		// A nonzero setup result counts as failure: the partly built graph is torn down and the
		// answer is kResultFalse with active still false.
		if (graph.setup () != 0)
		{
			deactivate ();
			return kResultFalse;
		}
	}
	catch (...)
	{
		// An exception anywhere above, allocation included, leaves nothing built and answers
		// kResultFalse.
		deactivate ();
		return kResultFalse;
	}
	// Each activation begins with a fade-in. The silence watch is told that the new graph must
	// play on for latency plus tail frames before a silent block may skip it; the int64 sum keeps
	// two uint32 values from wrapping.
	conditioning.armFadeIn ();
	silence.startGraph (int64 (getLatencySamples ()) + int64 (getTailSamples ()));
	// active is set last, so every early return above leaves the processor inactive and planCall
	// applies no parameters.
	active = true;
	return kResultOk;
}

void PlugProcessorBase::deactivate ()
{
	// Also called when nothing is built (construction, terminate, every setActive), so each step
	// must do nothing on an empty state. The flag drops first so planCall sees the processor as
	// inactive.
	active = false;
	inputCopy = nullptr;
	outputCopy = nullptr;
	teardownDSP ();
	destroyDSP ();
}

// --- the graph ---

void PlugProcessorBase::buildDSP ()
{
	// The graph's shape is fixed by the bus widths and by the subclass's choice of mid/side
	// high-pass and output gain.
	graph.build ({numInputChannels, numOutputChannels, hasMidSide (), hasOutputGain ()});
}

void PlugProcessorBase::configureDSP ()
{
	// Latency is read after building, so the graph is configured with its own measured latency
	// plus any extra.
	graph.configure (getLatencySamples (), sampleRate, blockFrames);
}

void PlugProcessorBase::teardownDSP ()
{
	graph.teardown ();
}

void PlugProcessorBase::destroyDSP ()
{
	graph.destroy ();
}

void PlugProcessorBase::setBlockParameter (DSPFunction* block, int32 paramNo, int32 channel, double value)
{
	OuterGraph::setParameter (block, paramNo, channel, value);
}

void PlugProcessorBase::setBlockParameter (DSPFunction* block, int32 paramNo, double value)
{
	// The overload without a channel sets channel 0.
	OuterGraph::setParameter (block, paramNo, 0, value);
}

void PlugProcessorBase::setDryLevels (double level)
{
	graph.setDryLevels (level);
}

void PlugProcessorBase::setWetLevels (double level)
{
	graph.setWetLevels (level);
}

void PlugProcessorBase::setOutputGain (double decibels)
{
	graph.setOutputGain (decibels);
}

void PlugProcessorBase::switchBypass (DSPFunction* block, bool bypassed)
{
	graph.switchBypass (block, bypassed);
}

void PlugProcessorBase::switchBypassPair (DSPFunction* stage, DSPFunction* delay, bool stageBypassed)
{
	graph.switchBypassPair (stage, delay, stageBypassed);
}

// --- parameters ---

void PlugProcessorBase::paramChanged (ParamID tag, IParameterChanges* /*outputChanges*/)
{
	// The base maps only the global bypass onto the graph, from the value already stored in
	// paramState; other tags are left to overriding subclasses.
	if (tag == kBypassId)
		graph.switchGlobalBypass (paramState.getBypass ());
}

void PlugProcessorBase::addOutputParamChange (int32 index, IParameterChanges* outputChanges, double value)
{
	// The isnan test is explicit: NaN never compares equal, so the equality test alone would let
	// it through.
	if (!outputChanges || std::isnan (value) || value == paramState.getValue (index))
		return;
	int32 queueIndex = 0;
	if (IParamValueQueue* queue = outputChanges->addParameterData (static_cast<ParamID> (index), queueIndex))
	{
		int32 pointIndex = 0;
		// A single point at offset 0 carries the value for the whole call.
		queue->addPoint (0, value, pointIndex);
	}
}

void PlugProcessorBase::pushAllParams ()
{
	// Without a graph there is nothing to push; activate replays the stored values once the graph
	// is built.
	if (!graph.exists ())
		return;
	// The replay passes a null output list, so a subclass's paramChanged has nowhere to report
	// values back to the host during it.
	for (int32 tag = 0; tag < paramState.getCount (); ++tag)
	{
		if (isPublished (static_cast<ParamID> (tag)))
			paramChanged (static_cast<ParamID> (tag), nullptr);
	}
	paramChanged (kBypassId, nullptr);
}

bool PlugProcessorBase::isPublished (ParamID tag) const
{
	// Any value slot below the slot count counts as published, besides the bypass id.
	return tag == kBypassId || tag < static_cast<ParamID> (paramState.getCount ());
}

void PlugProcessorBase::setInitialValue (ParamID tag, ParamValue value)
{
	// The bypass is kept as a bool: on when the sanitized value is above 0.5.
	if (tag == kBypassId)
		paramState.setBypass (PlugParamState::sanitize (0.0, value) > 0.5);
	else
		paramState.setValue (static_cast<int32> (tag), value);
	// Each change is mirrored into the exchange at once, so getState and the record setState
	// starts from see it.
	exchange.mirrorAll (paramState);
}

// --- state ---

tresult PLUGIN_API PlugProcessorBase::setState (IBStream* state)
{
	return guardedCall (kResultFalse, [&] {
		// The incoming record starts as a copy of the latest values in the exchange, not of
		// paramState, which process calls change.
		PlugParamState incoming (paramState.getCount ());
		exchange.latest (incoming);
		const tresult result = incoming.readState (state);
		// A failed read returns before anything is posted, so a short or broken chunk leaves the
		// held state as it was.
		if (result != kResultOk)
			return result;
		// A slot that belongs to no parameter keeps nothing, whatever the chunk holds.
		for (int32 slot = 0; slot < incoming.getCount (); ++slot)
		{
			if (!isPublished (static_cast<ParamID> (slot)))
				incoming.setValue (slot, 0.0);
		}
		// The whole record is posted; takeParameters puts it in force on the audio thread and
		// replays every value.
		exchange.post (incoming);
		return result;
	});
}

tresult PLUGIN_API PlugProcessorBase::getState (IBStream* state)
{
	return guardedCall (kResultFalse, [&] {
		PlugParamState current (paramState.getCount ());
		// getState reads the exchange rather than paramState, which only process calls update.
		exchange.latest (current);
		return current.writeState (state);
	});
}

// --- processing ---

tresult PLUGIN_API PlugProcessorBase::process (ProcessData& data)
{
	// processAudio itself only answers kResultOk or kInvalidArgument, so kInternalError here
	// always means an exception. The outputs are then cleared so the host gets no half-written
	// buffer.
	const tresult result = guardedCall (kInternalError, [&] { return processAudio (data); });
	if (result == kInternalError)
		HostBuffers::clearOutputs (data, processSetup.symbolicSampleSize);
	return result;
}

tresult PlugProcessorBase::processAudio (ProcessData& data)
{
	// Every decision is made before any step runs, so a parameter applied during this call cannot
	// change what the call does.
	const CallPlan plan = planCall (data);
	if (plan.appliesParameters)
		takeParameters (data);
	if (plan.runsGraph)
		runGraph (data, plan.silentInput);
	// The points that no audio reached: all of them when the graph did not run.
	if (plan.appliesParameters)
		applyParameterChanges (data, kAllPoints);
	if (plan.clearsOutputs)
		HostBuffers::clearOutputs (data, processSetup.symbolicSampleSize);
	// skipped () is called only on calls that skip the graph and is true only for the first of a
	// run, so onSilence fires once per silent stretch.
	if (plan.skipsSilence && silence.skipped ())
		onSilence ();
	return plan.answer;
}

PlugProcessorBase::CallPlan PlugProcessorBase::planCall (const ProcessData& data) const
{
	// Buffers of an unknown width cannot be read: the call is refused as a whole. Parameters wait
	// for an active graph; a call without samples, or without outputs to write, only applies them.
	const bool readable = HostBuffers::knownSampleSize (data.symbolicSampleSize);
	// Example: active, 256 samples, input flagged silent, with the flush frames already played
	// out: the graph is skipped and the outputs are cleared. With 0 samples nothing runs or is
	// cleared, but parameters still apply. While inactive, outputs are cleared and the call's
	// parameter queues are never scheduled.
	const bool live = readable && active;
	const bool writable = live && data.numSamples > 0 && HostBuffers::outputsUsable (data);
	CallPlan plan;
	// Only an unreadable sample size is an error; an inactive processor or a call without outputs
	// still answers kResultOk.
	plan.answer = readable ? kResultOk : kInvalidArgument;
	plan.appliesParameters = live;
	plan.silentInput = writable && HostBuffers::inputFlaggedSilent (data);
	plan.skipsSilence = writable && silence.maySkip (plan.silentInput);
	plan.runsGraph = writable && !plan.skipsSilence;
	plan.clearsOutputs = !live || (data.numSamples > 0 && !plan.runsGraph);
	return plan;
}

void PlugProcessorBase::takeParameters (ProcessData& data)
{
	// A chunk posted by setState replaces paramState, and every value is replayed before this
	// call's points are scheduled, so those points land on the restored state.
	if (exchange.take (paramState))
		pushAllParams ();
	scheduleParameterChanges (data);
}

void PlugProcessorBase::scheduleParameterChanges (ProcessData& data)
{
	points.begin (data.numSamples);
	IParameterChanges* changes = data.inputParameterChanges;
	if (!changes)
		return;
	const int32 count = changes->getParameterCount ();
	for (int32 i = 0; i < count; ++i)
	{
		IParamValueQueue* queue = changes->getParameterData (i);
		// Queues for ids the processor does not publish are skipped.
		if (!queue || !isPublished (queue->getParameterId ()))
			continue;
		const ParamID tag = queue->getParameterId ();
		// The bypass queue goes under the extra index paramState.getCount (); every other tag uses
		// its own value slot index.
		points.add (tag == kBypassId ? paramState.getCount () : static_cast<int32> (tag), queue);
	}
}

void PlugProcessorBase::applyParameterChanges (ProcessData& data, int32 offset)
{
	// Output changes from subclasses go into this call's output list.
	points.takeDue (offset, [this, &data] (ParamID tag, ParamValue value) {
		applyPoint (tag, value, data.outputParameterChanges);
	});
}

void PlugProcessorBase::applyPoint (ParamID tag, ParamValue value, IParameterChanges* outputChanges)
{
	if (tag == kBypassId)
	{
		const bool current = paramState.getBypass ();
		// The new bypass is compared with the current one, so a repeated value causes no
		// crossfade, no mirroring and no paramChanged.
		const bool bypass = PlugParamState::sanitize (current ? 1.0 : 0.0, value) > 0.5;
		if (bypass == current)
			return;
		paramState.setBypass (bypass);
		exchange.mirrorBypass (bypass);
	}
	else
	{
		const auto slot = static_cast<int32> (tag);
		const ParamValue current = paramState.getValue (slot);
		// The value is read back after setValue and compared in stored form; only an actual change
		// is mirrored and mapped onto the graph.
		paramState.setValue (slot, value);
		if (paramState.getValue (slot) == current)
			return;
		exchange.mirrorValue (slot, paramState.getValue (slot));
	}
	paramChanged (tag, outputChanges);
}

void PlugProcessorBase::runGraph (ProcessData& data, bool silentInput)
{
	// The output is marked as not silent before any piece runs.
	data.outputs[0].silenceFlags = 0;
	// Pieces of at most a graph block, each ending at the next point.
	for (int32 done = 0; done < data.numSamples;)
	{
		// Graph blocks are counted from the start of each call. Example: blockFrames 4096 and a
		// 10000-sample call give boundaries at 0, 4096 and 8192.
		const int32 inBlock = done % blockFrames;
		// Once per graph block, never where a point cuts one: the sign each sample gets, and with
		// it the output bit for bit, must not depend on where parameter points fall.
		if (inBlock == 0)
			conditioning.flipOffset ();
		// Points due at or before done are applied before the piece that starts there, so each
		// takes effect at its own sample.
		applyParameterChanges (data, done);
		// Example: blockFrames 4096, 10000 samples, one point at 5000 give pieces 0–4096,
		// 4096–5000, 5000–8192 and 8192–10000. The offset flips only at 0, 4096 and 8192.
		const int32 frames = std::min ({blockFrames - inBlock, data.numSamples - done, points.nextOffset () - done});
		processPiece (data, done, frames, silentInput);
		done += frames;
	}
	// The watch counts every frame just run, whether or not it was flagged silent.
	silence.ran (silentInput, data.numSamples);
}

void PlugProcessorBase::processPiece (ProcessData& data, int32 offset, int32 frames, bool silentInput)
{
	// The graph reads a copy: the host's input buffers are never written.
	double** input = inputCopy->getBuffers64 ();
	double** output = outputCopy->getBuffers64 ();
	// readInput fills only frames frames of the copy from the host at offset, given the silent
	// flag and the channel count the copy was sized for.
	HostBuffers::readInput (data, offset, frames, silentInput, input, numInputChannels);
	process64 (input, output, numInputChannels, frames);
	// Each piece writes its frames at its own offset, so the pieces fill the host output in order.
	HostBuffers::writeOutput (data, offset, frames, output, numOutputChannels);
}

int32 PlugProcessorBase::process64 (double** inputs, double** outputs, int32 numChannels, int32 numFrames)
{
	conditioning.apply (inputs, numChannels, numFrames);
	return graph.process64 (inputs, outputs, numFrames);
}

} // namespace Vst
} // namespace Steinberg
