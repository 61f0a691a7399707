#include "LiveEditorFixture.h"

using namespace live_editor;

namespace {

// The steps a host may take, in any order, when it closes an editor and its controller.
enum class Step
{
	kRemoveView,
	kTerminateController,
	kReleaseController,
	kReleaseView,
};

struct TeardownCase
{
	const char* name;
	bool attach;
	std::vector<Step> steps;
};

const TeardownCase kTeardowns[] = {
    {"ViewRemovedThenControllerTerminated", true,
     {Step::kRemoveView, Step::kTerminateController, Step::kReleaseController, Step::kReleaseView}},
    {"ControllerTerminatedThenViewRemoved", true,
     {Step::kTerminateController, Step::kRemoveView, Step::kReleaseView, Step::kReleaseController}},
    {"ControllerReleasedBeforeTheView", true,
     {Step::kReleaseController, Step::kRemoveView, Step::kReleaseView}},
    {"ControllerReleasedBeforeTheViewIsRemoved", true,
     {Step::kReleaseController, Step::kReleaseView}},
    {"ViewNeverAttached", false, {Step::kTerminateController, Step::kReleaseController, Step::kReleaseView}},
};

class TeardownOrder : public LiveEditorFixture, public testing::WithParamInterface<TeardownCase>
{
};

INSTANTIATE_TEST_SUITE_P (Orders, TeardownOrder, testing::ValuesIn (kTeardowns),
                          [] (const testing::TestParamInfo<TeardownCase>& info) { return info.param.name; });

} // namespace

// With a wheel edit open (its timer running) and a value change still to be drawn, the host closes
// in the case's order; nothing the view left may be touched afterwards, and nothing of it stays
// registered, even when the host calls back what it had queued.
TEST_P (TeardownOrder, TouchesNothingFreedAndLeavesNoRegistration)
{
	const TeardownCase& teardown = GetParam ();
	Instance& plugin = *instances.front ();
	daw.keepEveryHandler ();
	IPtr<IPlugView> view;
	xcb_window_t window = 0;
	if (teardown.attach)
	{
		OpenEditor& editor = open (plugin, 0);
		const ScreenArea slider = editor.onScreen (only ("CSlider", kMixId));
		wheelUp (middle (slider), slider.y + slider.height / 2);
		daw.runUntil ([&] { return !plugin.log.editsOf (kMixId).empty (); }, kTicksIn100ms);
		ASSERT_GT (daw.timerCount (), 1u) << "the wheel edit's timer runs";
		plugin.edit ().setParamNormalized (kDelayId, 0.9);
		view = editor.view;
		window = editor.window;
		editors.clear ();
	}
	else
		view = owned (plugin.edit ().createView (ViewType::kEditor));
	ASSERT_TRUE (view);

	for (Step step : teardown.steps)
	{
		switch (step)
		{
			case Step::kRemoveView: EXPECT_EQ (view->removed (), kResultOk); break;
			case Step::kTerminateController: plugin.edit ().terminate (); break;
			case Step::kReleaseController: plugin.controller.reset (); break;
			case Step::kReleaseView: view = nullptr; break;
		}
		daw.runFor (20ms);
	}
	daw.callEveryKeptHandler ();
	daw.runFor (20ms);
	EXPECT_EQ (editorEventHandlers (), 0u);
	EXPECT_EQ (daw.timerCount (), 0u);
	if (window)
		hosts ().destroy (window);
}
