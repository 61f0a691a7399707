/*
 * Gives KSRangeParameter an exponential curve. toPlain maps v to min * (max / min)^v, and
 * toNormalized inverts it with a log ratio; both clamp to the range. When the bounds are
 * unsuitable, both fall back to the linear base.
 */
#include "plugin/controller/KSExpRangeParameter.h"

#include "plugin/controller/ParamValueText.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

/** Clamps into lo..hi (in either order); NaN becomes first. */
ParamValue clampInto (ParamValue value, ParamValue first, ParamValue second)
{
	// std::clamp returns NaN unchanged, because every comparison with it is false.
	if (std::isnan (value))
		return first;
	// std::clamp needs its lower bound first, so the bounds are ordered.
	return std::clamp (value, std::min (first, second), std::max (first, second));
}

} // namespace

KSExpRangeParameter::KSExpRangeParameter (const TChar* title, ParamID tag, const TChar* units,
                                          int32 flags, const TChar* suffix, ParamValue minPlain,
                                          ParamValue maxPlain, ParamValue defaultValuePlain)
: KSRangeParameter (title, tag, units, flags, suffix, minPlain, maxPlain)
{
	// Inside the base constructor, the base toNormalized would run instead. Called here, the
	// default goes through the exponential mapping.
	takeDefault (defaultValuePlain);
}

bool KSExpRangeParameter::mapsExponentially () const
{
	const ParamValue min = getMin ();
	const ParamValue max = getMax ();
	// Bounds must be positive, unequal and finite, so the power and the log ratio are defined.
	return min > 0 && max > 0 && min != max && std::isfinite (min) && std::isfinite (max);
}

ParamValue KSExpRangeParameter::toPlain (ParamValue normalized) const
{
	if (!mapsExponentially ())
		return KSRangeParameter::toPlain (normalized);
	const ParamValue min = getMin ();
	const ParamValue max = getMax ();
	const ParamValue v = limitedNormalized (normalized, info.defaultNormalizedValue);
	// For min 20, max 20000 and v 0.5, this gives 20 * 1000^0.5 ≈ 632.5. The clamp removes
	// rounding past either end.
	return clampInto (min * std::pow (max / min, v), min, max);
}

ParamValue KSExpRangeParameter::toNormalized (ParamValue plain) const
{
	if (!mapsExponentially ())
		return KSRangeParameter::toNormalized (plain);
	if (std::isnan (plain))
		return info.defaultNormalizedValue;
	const ParamValue min = getMin ();
	const ParamValue max = getMax ();
	// Clamping plain first keeps the log argument between 1 and max / min. For example, 632.5
	// gives log(31.6) / log(1000) ≈ 0.5.
	return clampInto (std::log (clampInto (plain, min, max) / min) / std::log (max / min), 0.0, 1.0);
}

} // namespace Vst
} // namespace Steinberg
