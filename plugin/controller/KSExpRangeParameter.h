// A range parameter mapped exponentially, for frequencies and times; value text as KSRangeParameter.
#pragma once

#include "plugin/controller/KSRangeParameter.h"

namespace Steinberg {
namespace Vst {

/** Maps plain = min * (max / min)^normalized. Bounds that allow no such mapping (not both above 0,
    or equal) fall back to KSRangeParameter's linear one, so the mapping never yields NaN or
    infinity. Both directions clamp to the range, and a value that is not a number stands for the
    default. Only the curve is its own: construction and texts are KSRangeParameter's. */
class KSExpRangeParameter : public KSRangeParameter
{
public:
	KSExpRangeParameter (const TChar* title, ParamID tag, const TChar* units, int32 flags,
	                     const TChar* unitSuffix, ParamValue minPlain, ParamValue maxPlain,
	                     ParamValue defaultValuePlain);

	ParamValue toPlain (ParamValue valueNormalized) const SMTG_OVERRIDE;
	ParamValue toNormalized (ParamValue plainValue) const SMTG_OVERRIDE;

private:
	bool mapsExponentially () const;
};

} // namespace Vst
} // namespace Steinberg
