// One instance of the plug-in as a host holds it: the built bundle loaded through its module entry
// and factory, stereo buses negotiated and activated, processing switched on, and every call given
// the next block of a noise signal, the parameter-change lists and a process context.
#pragma once

#include "Timing.h"

#include "tools/vst3host/PluginInstance.h"

#include "plugin/processor/ImpulseTables.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"
#include "public.sdk/source/vst/hosting/processdata.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

// The longest block product's period: every call position within it repeats each cycle.
constexpr Steinberg::int32 kCycleFrames =
    *std::max_element (std::begin (Steinberg::Vst::kImpulseTableLengths), std::end (Steinberg::Vst::kImpulseTableLengths));

struct Setting
{
	double rate;
	Steinberg::int32 sampleSize; // kSample32 or kSample64
	Steinberg::int32 block;
	double blockSeconds () const { return block / rate; }
	// Calls per cycle of the longest block product.
	Steinberg::int32 callsPerCycle () const { return std::max (kCycleFrames / block, 1); }
};

// The noise an instance is fed: its own sequence, repeating after `frames` frames (at least a block).
struct Noise
{
	std::uint32_t seed;
	size_t frames;
};

class HostedProcessor
{
public:
	HostedProcessor (const Setting& setting, const Noise& noise);
	~HostedProcessor ();
	HostedProcessor (const HostedProcessor&) = delete;
	HostedProcessor& operator= (const HostedProcessor&) = delete;

	// False when the processor refused the setup.
	bool isReady () const { return ready; }

	// The next block of the signal through one process call; the time of the call alone.
	Clock::duration timedCall ();

private:
	void fillInput ();

	Veltrane::Host::PluginInstance instance;
	Steinberg::Vst::HostProcessData data;
	Steinberg::Vst::ParameterChanges inputChanges;
	Steinberg::Vst::ParameterChanges outputChanges;
	Steinberg::Vst::ProcessContext context {};
	std::vector<std::vector<double>> signal;
	size_t position {0};
	bool ready {false};
};
