/*
 * Counts the silent-flagged frames run since the last audible block, up to the flush length, and
 * notes when a silent stretch begins.
 */
#include "plugin/processor/SilenceWatch.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {

void SilenceWatch::startGraph (int64 frames)
{
	flushFrames = frames;
	silentFrames = frames;
}

bool SilenceWatch::skipped ()
{
	const bool begins = !silent;
	silent = true;
	return begins;
}

void SilenceWatch::ran (bool flaggedSilent, int32 frames)
{
	// Any audible block sets the count back to 0.
	silentFrames = flaggedSilent ? std::min (silentFrames + frames, flushFrames) : 0;
	silent = silent && flaggedSilent;
}

} // namespace Vst
} // namespace Steinberg
