// Parameter tags shared by the processor and the edit controller; hosts store them in projects.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {

enum : ParamID
{
	kMixId = 0,
	kShiftId = 1,
	kShiftBypassId = 2,
	kDelayId = 3,
	kCentreId = 4,
	kColorId = 5,
	kDriveId = 6,
	kDriveBypassId = 7,
	kDecorrBypassId = 8,
	kBypassId = 1000000,
};

/** Value slots of the state record and the stored chunk (14 values, 124 bytes). Slots 9 to 13
    belong to no parameter, but the chunk has always held them: without them the bypass field
    would move, and the chunks hosts keep in projects and presets would no longer read back. */
static const int32 kNumParamSlots = 14;

} // namespace Vst
} // namespace Steinberg
