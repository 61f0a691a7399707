// When a block flagged silent may skip the graph, and when a silent stretch begins.
#pragma once

#include "pluginterfaces/base/ftypes.h"

namespace Steinberg {
namespace Vst {

/** A silent block skips the graph only once the graph has played out what its delay lines and
    tails still hold; until then it runs on zeros. The silent state outlives a graph: a new one
    begins no new stretch. */
class SilenceWatch
{
public:
	/** A new graph, which holds nothing: it plays on for flushFrames after its input stops. */
	void startGraph (int64 flushFrames);
	/** Whether a block whose input is (or is not) flagged silent may skip the graph. */
	bool maySkip (bool flaggedSilent) const { return flaggedSilent && silentFrames >= flushFrames; }
	/** A block skipped the graph; true for the first of a silent stretch. */
	bool skipped ();
	/** The graph ran frames of input that was (or was not) flagged silent. */
	void ran (bool flaggedSilent, int32 frames);

private:
	bool silent {true};
	int64 silentFrames {0};
	int64 flushFrames {0};
};

} // namespace Vst
} // namespace Steinberg
