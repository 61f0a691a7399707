/*
 * Sizes inputs32 and inputs64 to numInputs, and outputs32 and outputs64 to numOutputs.
 */
#include "dsp/BlockPieces.h"

namespace KOREMU {
namespace DSPLib {

BlockPieces::BlockPieces (int32 numInputs, int32 numOutputs)
: inputs32 (static_cast<size_t> (numInputs))
, inputs64 (static_cast<size_t> (numInputs))
, outputs32 (static_cast<size_t> (numOutputs))
, outputs64 (static_cast<size_t> (numOutputs))
{
}

} // namespace DSPLib
} // namespace KOREMU
