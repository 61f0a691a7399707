/*
 * Holds one plug-in instance from the shared module the way a host does and times single process
 * calls on it. The constructor fills two channels with seeded noise, then negotiates stereo buses,
 * sets up and activates, and only if all of that succeeds switches processing on and wires the
 * parameter lists and context into data. timedCall copies the next noise block in, times the
 * process call alone, clears both parameter queues and advances the project time. The destructor
 * switches processing off and then deactivates.
 */
#include "HostedProcessor.h"

#include "tools/vst3host/PluginModule.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veltrane::Host;

namespace {

// Every instance of a run comes from the one loaded module, as in a host.
const PluginModule& bundle ()
{
	// A function-local static: the module loads on the first call and stays loaded for the rest of
	// the process.
	static const PluginModule module (VELTRANE_BUNDLE_PATH);
	return module;
}

} // namespace

HostedProcessor::HostedProcessor (const Setting& setting, const Noise& noise)
: instance (bundle ())
, inputChanges (1, 1)
, signal (2, std::vector<double> (std::max (noise.frames, static_cast<size_t> (setting.block))))
{
	std::mt19937 generator (noise.seed);
	std::uniform_real_distribution<double> uniform (-0.5, 0.5);
	for (std::vector<double>& channel : signal)
		for (double& x : channel)
			x = uniform (generator);
	IComponent& component = instance.getProcessor ().getComponent ();
	IAudioProcessor& processor = instance.getProcessor ().getProcessor ();
	SpeakerArrangement in = SpeakerArr::kStereo;
	SpeakerArrangement out = SpeakerArr::kStereo;
	ProcessSetup processSetup {kRealtime, setting.sampleSize, setting.block, setting.rate};
	// The && chain stops at the first refused step, leaving ready false.
	ready = processor.setBusArrangements (&in, 1, &out, 1) == kResultTrue &&
	        component.activateBus (kAudio, kInput, 0, true) == kResultOk &&
	        component.activateBus (kAudio, kOutput, 0, true) == kResultOk &&
	        processor.setupProcessing (processSetup) == kResultOk && component.setActive (true) == kResultOk &&
	        data.prepare (component, setting.block, setting.sampleSize);
	// When not ready, processing is never switched on.
	if (!ready)
		return;
	processor.setProcessing (true);
	context.sampleRate = setting.rate;
	data.processMode = kRealtime;
	data.inputParameterChanges = &inputChanges;
	data.outputParameterChanges = &outputChanges;
	data.processContext = &context;
}

HostedProcessor::~HostedProcessor ()
{
	IAudioProcessor& processor = instance.getProcessor ().getProcessor ();
	processor.setProcessing (false);
	instance.getProcessor ().getComponent ().setActive (false);
}

Clock::duration HostedProcessor::timedCall ()
{
	fillInput ();
	const Clock::duration spent = timed ([this] { instance.getProcessor ().getProcessor ().process (data); });
	// Cleared after each call so the next call starts with empty lists.
	inputChanges.clearQueue ();
	outputChanges.clearQueue ();
	context.projectTimeSamples += data.numSamples;
	return spent;
}

void HostedProcessor::fillInput ()
{
	const auto frames = static_cast<size_t> (data.numSamples);
	// Wraps to the start when less than a block of noise is left, so the same noise repeats.
	if (position + frames > signal[0].size ())
		position = 0;
	for (int32 c = 0; c < 2; ++c)
	{
		const double* from = signal[static_cast<size_t> (c)].data () + position;
		// For 32-bit processing the double noise is narrowed to float.
		if (data.symbolicSampleSize == kSample32)
			std::transform (from, from + frames, data.getChannel32 (kInput, 0, c),
			                [] (double x) { return static_cast<float> (x); });
		else
			std::copy (from, from + frames, data.getChannel64 (kInput, 0, c));
	}
	// Cleared so that neither bus is flagged as silent.
	data.inputs[0].silenceFlags = 0;
	data.outputs[0].silenceFlags = 0;
	position += frames;
}
