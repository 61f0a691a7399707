/*
 * Implements a linear range parameter. Constructors set the bounds, the info and an optional unit
 * suffix. Conversions go through RangeParameter, with limitedNormalized standing in the default
 * for unusable normalized values. Text is written by printValueText and read by readPlainText,
 * using the suffix only when there are no units.
 */
#include "plugin/controller/KSRangeParameter.h"

#include "plugin/controller/ParamValueText.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

KSRangeParameter::KSRangeParameter (const TChar* title, ParamID tag, const TChar* units, int32 flags,
                                    const TChar* suffix, ParamValue minPlain, ParamValue maxPlain,
                                    ParamValue defaultValuePlain)
: KSRangeParameter (title, tag, units, flags, suffix, minPlain, maxPlain)
{
	// Taken after delegation, so this class's toNormalized sets the default. Subclasses with
	// another curve use the seven-argument constructor and call takeDefault themselves.
	takeDefault (defaultValuePlain);
}

KSRangeParameter::KSRangeParameter (const TChar* title, ParamID tag, const TChar* units, int32 flags,
                                    const TChar* suffix, ParamValue minPlain, ParamValue maxPlain)
{
	setMin (minPlain);
	setMax (maxPlain);
	describeRangeParameter (info, title, tag, units, flags);
	if (suffix)
		copyText (suffix, unitSuffix);
	// The suffix is shown only when info.units is empty, so text never carries both.
	showUnitSuffix = info.units[0] == 0 && unitSuffix[0] != 0;
}

void KSRangeParameter::takeDefault (ParamValue defaultValuePlain)
{
	// The default and the current value start equal. For a NaN default, toNormalized falls back to
	// whatever info held before this line.
	info.defaultNormalizedValue = valueNormalized = toNormalized (defaultValuePlain);
}

void KSRangeParameter::toString (ParamValue normalized, String128 string) const
{
	printValueText (toPlain (normalized), precision, showUnitSuffix ? unitSuffix : nullptr, string);
}

bool KSRangeParameter::fromString (const TChar* string, ParamValue& normalized) const
{
	// Parses with the same suffix that toString prints, or with the units.
	return readPlainText (*this, string, showUnitSuffix ? unitSuffix : info.units, normalized);
}

ParamValue KSRangeParameter::toPlain (ParamValue normalized) const
{
	return RangeParameter::toPlain (limitedNormalized (normalized, info.defaultNormalizedValue));
}

ParamValue KSRangeParameter::toNormalized (ParamValue plain) const
{
	const ParamValue fallback = info.defaultNormalizedValue;
	// A NaN plain value maps to the default normalized value.
	return std::isnan (plain) ? fallback : limitedNormalized (RangeParameter::toNormalized (plain), fallback);
}

} // namespace Vst
} // namespace Steinberg
