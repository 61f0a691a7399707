// The host's side of a process call: reading its input bus into the graph's float64 buffers and
// writing the graph's result to its output bus, in either sample width, whatever it passes or leaves out.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Steinberg {
namespace Vst {
namespace HostBuffers {

/** Input samples are held within ±kInputLimit (+120 dB), so that no recursive stage grows to
    infinity; every level a host really sends passes unchanged. */
constexpr double kInputLimit = 1048576.0;

/** 32 and 64 bits: the widths whose buffers can be read. */
bool knownSampleSize (int32 sampleSize);

/** The silence flags of channels 0 ... channels - 1. */
uint64 channelMask (int32 channels);

/** Whether output bus 0 has at least one channel and a buffer for each of them. */
bool outputsUsable (const ProcessData& data);

/** Whether every channel of input bus 0 is flagged silent. A missing input is silence that is not
    flagged: it runs the graph as zeros would. */
bool inputFlaggedSilent (const ProcessData& data);

/** Copies frames of input bus 0, from offset on, into `channels` float64 buffers. What the host does
    not pass (no bus, null buffers, fewer channels), every channel when asSilence, and every sample
    that is not finite read as 0; the rest is held within kInputLimit. */
void readInput (const ProcessData& data, int32 offset, int32 frames, bool asSilence, double* const* to,
                int32 channels);

/** Writes frames of `channels` float64 buffers to output bus 0 from offset on, in the call's width;
    a host channel beyond them is zeroed. The call's width is known and its outputs usable. */
void writeOutput (ProcessData& data, int32 offset, int32 frames, double* const* from, int32 channels);

/** Zeroes numSamples of every channel of every output bus and flags them silent. Buffers of an
    unknown width are taken to have fallbackSampleSize, the width of the setup in force. */
void clearOutputs (ProcessData& data, int32 fallbackSampleSize);

} // namespace HostBuffers
} // namespace Vst
} // namespace Steinberg
