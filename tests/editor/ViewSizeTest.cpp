/*
 * Checks how the PlugController editor view handles size. onSize, checkSizeConstraint and getSize
 * all hold to one size, 520 × 300 by default, and content scale factors from 1 to 4 scale that
 * size while other factors are refused. The ViewSize fixture initialises the controller with a
 * HostApplication, creates the editor view and queries its content-scale interface. TearDown
 * releases that interface and the view before terminating the controller. Each parameterised case
 * carries a name that becomes its test name.
 */
#include "plugin/controller/PlugController.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Found by argument-dependent lookup, so in the rect's own namespace.
namespace Steinberg {

// Compares all four coordinates, so two rects of equal size at different positions are unequal.
static bool operator== (const ViewRect& a, const ViewRect& b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<< (std::ostream& out, const ViewRect& r)
{
	return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

} // namespace Steinberg

namespace {

constexpr int32 kWidth = 520;
constexpr int32 kHeight = 300;

class ViewSize : public testing::Test
{
protected:
	void SetUp () override
	{
		// A fatal failure here stops SetUp, and gtest then skips the test body instead of running
		// it on a missing view.
		ASSERT_EQ (controller->initialize (&host), kResultOk);
		view = Steinberg::owned (controller->createView (ViewType::kEditor));
		ASSERT_TRUE (view);
		ASSERT_EQ (view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling)),
		           kResultOk);
	}
	void TearDown () override
	{
		// The reference that queryInterface handed out is released, and the view is dropped before
		// terminate.
		if (scaling)
			scaling->release ();
		view = nullptr;
		controller->terminate ();
	}

	ViewRect size ()
	{
		ViewRect r;
		// Records a failure if getSize does not answer kResultTrue, but still returns the rect.
		EXPECT_EQ (view->getSize (&r), kResultTrue);
		return r;
	}

	HostApplication host;
	IPtr<PlugController> controller = Steinberg::owned (new PlugController);
	IPtr<IPlugView> view;
	IPlugViewContentScaleSupport* scaling {nullptr};
};

struct OnSizeCase
{
	const char* name;
	ViewRect rect;
	tresult answer;
};

// Only the extent counts: exactly 520 × 300 is accepted anywhere, even ending at INT_MAX, and any
// other valid size gets kResultFalse. A negative extent, inverted corners, or a width or height
// beyond int32 (such as -1 to INT_MAX) gets kInvalidArgument.
const OnSizeCase kOnSizes[] = {
    {"OwnSize", {0, 0, kWidth, kHeight}, kResultTrue},
    {"OwnSizeElsewhere", {100, 50, 100 + kWidth, 50 + kHeight}, kResultTrue},
    {"OwnSizeAtTheLargestCorner", {INT_MAX - kWidth, INT_MAX - kHeight, INT_MAX, INT_MAX}, kResultTrue},
    {"Larger", {0, 0, 700, 420}, kResultFalse},
    {"Smaller", {0, 0, kWidth - 1, kHeight}, kResultFalse},
    {"Empty", {0, 0, 0, 0}, kResultFalse},
    {"NegativeExtent", {0, 0, -100, -50}, kInvalidArgument},
    {"InvertedCorners", {kWidth, kHeight, 0, 0}, kInvalidArgument},
    {"ExtentBeyondInt32", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kInvalidArgument},
    {"WidthBeyondInt32", {-1, 0, INT_MAX, kHeight}, kInvalidArgument},
};

class OnSize : public ViewSize, public testing::WithParamInterface<OnSizeCase>
{
};

INSTANTIATE_TEST_SUITE_P (Rects, OnSize, testing::ValuesIn (kOnSizes),
                          [] (const testing::TestParamInfo<OnSizeCase>& info) { return info.param.name; });

struct ConstraintCase
{
	const char* name;
	ViewRect asked;
	ViewRect corrected;
};

// The correction keeps left and top and sets the view's extent, unless right or bottom would pass
// INT_MAX; then the rect moves back so they stay at INT_MAX, e.g. left becomes INT_MAX - 520.
const ConstraintCase kConstraints[] = {
    {"Larger", {0, 0, 700, 420}, {0, 0, kWidth, kHeight}},
    {"TinyElsewhere", {10, 20, 11, 21}, {10, 20, 10 + kWidth, 20 + kHeight}},
    {"NegativeExtent", {0, 0, -100, -50}, {0, 0, kWidth, kHeight}},
    {"ExtentBeyondInt32", {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {INT_MIN, INT_MIN, INT_MIN + kWidth, INT_MIN + kHeight}},
    {"CornerTooNearTheEnd", {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
     {INT_MAX - kWidth, INT_MAX - kHeight, INT_MAX, INT_MAX}},
};

class SizeConstraint : public ViewSize, public testing::WithParamInterface<ConstraintCase>
{
};

INSTANTIATE_TEST_SUITE_P (Rects, SizeConstraint, testing::ValuesIn (kConstraints),
                          [] (const testing::TestParamInfo<ConstraintCase>& info) { return info.param.name; });

struct ScaleCase
{
	const char* name;
	float factor;
	bool honoured;
};

// Factors from 1 to 4, fractions included, are honoured; anything below 1 or above 4, NaN and
// infinity are refused.
const ScaleCase kScales[] = {
    {"One", 1.f, true},
    {"OneAndAQuarter", 1.25f, true},
    {"OneAndAHalf", 1.5f, true},
    {"Two", 2.f, true},
    {"Three", 3.f, true},
    {"Four", 4.f, true},
    {"Half", 0.5f, false},
    {"Zero", 0.f, false},
    {"Negative", -2.f, false},
    {"BeyondFour", 4.5f, false},
    {"Huge", 1e30f, false},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN (), false},
    {"Infinite", std::numeric_limits<float>::infinity (), false},
};

class ContentScale : public ViewSize, public testing::WithParamInterface<ScaleCase>
{
};

INSTANTIATE_TEST_SUITE_P (Factors, ContentScale, testing::ValuesIn (kScales),
                          [] (const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

} // namespace

// Whatever the host offers, the view keeps the one size it has.
TEST_P (OnSize, AnswersAndKeepsTheViewsOwnSize)
{
	ViewRect rect = GetParam ().rect;
	EXPECT_EQ (view->onSize (&rect), GetParam ().answer);
	// onSize never changes the size, whatever it answered.
	EXPECT_EQ (size (), ViewRect (0, 0, kWidth, kHeight));
}

TEST_F (ViewSize, OnSizeWithoutARectIsAnInvalidArgument)
{
	// All three calls refuse a null rect, and the size stays as it was.
	EXPECT_EQ (view->onSize (nullptr), kInvalidArgument);
	EXPECT_EQ (view->checkSizeConstraint (nullptr), kInvalidArgument);
	EXPECT_EQ (view->getSize (nullptr), kInvalidArgument);
	EXPECT_EQ (size (), ViewRect (0, 0, kWidth, kHeight));
}

TEST_P (SizeConstraint, CorrectsTheRectToTheViewsSize)
{
	ViewRect rect = GetParam ().asked;
	EXPECT_EQ (view->checkSizeConstraint (&rect), kResultTrue);
	EXPECT_EQ (rect, GetParam ().corrected);
	EXPECT_EQ (size (), ViewRect (0, 0, kWidth, kHeight));
}

// A factor is honoured with the template's size times the factor, and that size is the only one
// the view takes; one it cannot honour leaves the size of the factor before.
TEST_P (ContentScale, ScalesTheSizeOrChangesNothing)
{
	// Starting from 1.5 makes the size before the call 780 × 450, so a refused factor must keep
	// that size rather than fall back to 520 × 300.
	ASSERT_EQ (scaling->setContentScaleFactor (1.5f), kResultTrue);
	const ViewRect before = size ();
	const ScaleCase& scale = GetParam ();
	EXPECT_EQ (scaling->setContentScaleFactor (scale.factor), scale.honoured ? kResultTrue : kResultFalse);
	// An honoured factor gives the rounded template size, e.g. 1.25 gives 650 × 375.
	const ViewRect expected = scale.honoured ? ViewRect (0, 0, static_cast<int32> (std::lround (kWidth * scale.factor)),
	                                                     static_cast<int32> (std::lround (kHeight * scale.factor)))
	                                         : before;
	EXPECT_EQ (size (), expected);

	ViewRect asked (0, 0, kWidth, kHeight);
	// After scaling, constraint checks and onSize use the scaled size: the unscaled 520 × 300 is
	// corrected to it and, when the two differ, refused by onSize.
	EXPECT_EQ (view->checkSizeConstraint (&asked), kResultTrue);
	EXPECT_EQ (asked, expected);
	ViewRect offered = expected;
	EXPECT_EQ (view->onSize (&offered), kResultTrue);
	if (expected.getWidth () != kWidth)
	{
		ViewRect unscaled (0, 0, kWidth, kHeight);
		EXPECT_EQ (view->onSize (&unscaled), kResultFalse);
	}
}
