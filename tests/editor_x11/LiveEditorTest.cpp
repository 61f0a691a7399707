/*
 * Runs every live-editor behaviour under each of the three host kinds. The editor is dragged,
 * wheeled, clicked and keyed through XTest, and the edit log and screen captures are checked. The
 * log tells which parameters changed and whether every begin has its end. The captures show
 * whether the editor redrew within a tick budget of the run loop. The later tests cover repeated
 * opening, several editors at once and closing in the middle of an edit, and check that handlers,
 * timers and descriptors are let go.
 */
#include "LiveEditorFixture.h"

namespace Steinberg {
namespace Linux {
// Defines the IDs of the Linux run-loop interfaces in this test binary, for the fixture's run loop
// and host handlers that use them.
DEF_CLASS_IID (IRunLoop)
DEF_CLASS_IID (IEventHandler)
DEF_CLASS_IID (ITimerHandler)
} // namespace Linux
} // namespace Steinberg

using namespace live_editor;

namespace {

// Every behaviour of the editor, under each kind of host.
class LiveEditor : public LiveEditorFixture, public testing::WithParamInterface<HostKind>
{
protected:
	// The suite's parameter reaches the fixture, so SetUp builds the matching host before any test
	// body runs.
	LiveEditor () : LiveEditorFixture (GetParam ()) {}
};

// Every TEST_P below runs once per host kind, named through nameOf.
INSTANTIATE_TEST_SUITE_P (Hosts, LiveEditor,
                          testing::Values (HostKind::kIgnoresProtocol, HostKind::kFollowsProtocol,
                                           HostKind::kHonoursMappedFlag),
                          nameOf);

} // namespace

TEST_P (LiveEditor, ADragOnASliderEditsTheParameterAndRedrawsWithin100ms)
{
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	const ScreenArea slider = editor.onScreen (only ("CSlider", kMixId));
	const auto before = display->capture (slider);

	// Pressed near its bottom, away from the handle in the middle: the handle jumps there.
	display->moveTo (middle (slider), slider.y + slider.height - 4);
	display->press (kLeftButton);
	EXPECT_TRUE (changesWithin (slider, before, kTicksIn100ms));
	const auto pressed = display->capture (slider);
	// Climbs in 10-pixel steps from 14 above the bottom to just past the top, each step a motion
	// event of its own.
	for (int y = slider.y + slider.height - 14; y > slider.y + 4; y -= 10)
		display->moveTo (middle (slider), y);
	EXPECT_TRUE (changesWithin (slider, pressed, kTicksIn100ms));
	display->release (kLeftButton);
	// Waits for the release's end edit before the log is read.
	daw.runUntil ([&] { return endsLast (plugin.log.editsOf (kMixId)); }, kTicksIn100ms);
	display->writePng (editor.area, testing::TempDir () + "veltrane-live-editor.png");

	const auto edits = plugin.log.editsOf (kMixId);
	// At least a begin, the press's perform and an end.
	ASSERT_GE (edits.size (), 3u);
	EXPECT_EQ (edits.front ().kind, EditLog::Kind::kBegin);
	EXPECT_EQ (edits.back ().kind, EditLog::Kind::kEnd);
	EXPECT_EQ (plugin.log.unbalanced (), "");
	EXPECT_LT (edits[1].value, 0.2) << "the press moved the handle to the bottom";
	EXPECT_GT (plugin.valueOf (kMixId), 0.8) << "the drag moved it to the top";
	// Every edit in the log is of kMixId.
	EXPECT_EQ (plugin.log.getEdits ().size (), edits.size ()) << "no other parameter was edited";
}

TEST_P (LiveEditor, AValueSetByTheHostShowsWithin100ms)
{
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	const ScreenArea slider = editor.onScreen (only ("CSlider", kDelayId));
	const ScreenArea readout = editor.onScreen (only ("CParamDisplay", kDelayId));
	const auto before = display->capture (slider);
	const auto textBefore = display->capture (readout);
	// The value comes from the host side, so the log, which records only what the editor sends,
	// must stay empty.
	plugin.edit ().setParamNormalized (kDelayId, 0.95);
	EXPECT_TRUE (changesWithin (slider, before, kTicksIn100ms));
	EXPECT_TRUE (changesWithin (readout, textBefore, kTicksIn100ms)) << "the value display follows";
	EXPECT_TRUE (plugin.log.getEdits ().empty ()) << "a value from the host is not sent back";
}

TEST_P (LiveEditor, TheWheelOverASliderChangesItsValueInOneEdit)
{
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	const ScreenArea slider = editor.onScreen (only ("CSlider", kMixId));
	const ParamValue start = plugin.valueOf (kMixId);
	const auto before = display->capture (slider);
	// Two notches over the slider's middle: at 0.1 each they raise the value by 0.2, inside one
	// edit.
	wheelUp (middle (slider), slider.y + slider.height / 2);
	wheelUp (middle (slider), slider.y + slider.height / 2);
	EXPECT_TRUE (changesWithin (slider, before, kTicksIn100ms));
	// The wheel edit ends only on the editor's timer, so the budget is 50 ticks (800 ms / 16),
	// past its 500 ms quiet time.
	EXPECT_TRUE (daw.runUntil ([&] { return endsLast (plugin.log.editsOf (kMixId)); }, kTicksToCloseAWheelEdit));

	EXPECT_NEAR (plugin.valueOf (kMixId), start + 0.2, 1e-6);
	const auto edits = plugin.log.editsOf (kMixId);
	// Exactly begin, a perform per notch, and end: the two notches share one edit.
	ASSERT_EQ (edits.size (), 4u);
	EXPECT_EQ (edits[0].kind, EditLog::Kind::kBegin);
	EXPECT_EQ (edits[1].kind, EditLog::Kind::kPerform);
	EXPECT_EQ (edits[2].kind, EditLog::Kind::kPerform);
	EXPECT_EQ (edits[3].kind, EditLog::Kind::kEnd);
}

TEST_P (LiveEditor, KeysGoToTheClickedSliderAndEveryEditStaysBalanced)
{
	using Kind = EditLog::Kind;
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	const ScreenArea slider = editor.onScreen (only ("CSlider", kMixId));
	const int x = middle (slider);
	const int centre = slider.y + slider.height / 2;

	// A press away from the handle moves it; the slider now has the keys.
	display->moveTo (x, slider.y + slider.height - 4);
	display->click (kLeftButton);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	const ParamValue clicked = plugin.valueOf (kMixId);
	tapKey (kKeyUp);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	// Up steps by 0.1, shift-Up by 0.01 (0.11 - 0.1), keypad Up by 0.1 again: clicked + 0.21 after
	// all three.
	EXPECT_NEAR (plugin.valueOf (kMixId), clicked + 0.1, 1e-6);
	// Shift makes the step fine.
	display->key (kKeyShift, true);
	tapKey (kKeyUp);
	display->key (kKeyShift, false);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	EXPECT_NEAR (plugin.valueOf (kMixId), clicked + 0.11, 1e-6);
	// The keypad's arrows step like the arrow keys.
	tapKey (kKeypadUp);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	EXPECT_NEAR (plugin.valueOf (kMixId), clicked + 0.21, 1e-6);

	// Escape during a drag puts the value of the press back and closes the edit.
	const ParamValue beforeDrag = plugin.valueOf (kMixId);
	display->press (kLeftButton);
	display->moveTo (x, slider.y + 4);
	tapKey (kKeyEscape);
	// Three performs: the press, the move to the top, and Escape's return to beforeDrag.
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kPerform, Kind::kPerform, Kind::kEnd},
	                           kTicksIn100ms));
	EXPECT_NEAR (plugin.valueOf (kMixId), beforeDrag, 1e-6);

	// A wheel event right after it opens an edit of its own; Escape reverts and closes that one too,
	// and the next wheel event opens another, which its timer closes.
	wheelUp (x, centre);
	tapKey (kKeyEscape);
	EXPECT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	EXPECT_NEAR (plugin.valueOf (kMixId), beforeDrag, 1e-6);
	wheelUp (x, centre);
	// The button is released only after the second wheel edit has opened, and that edit must still
	// close by its timer.
	display->release (kLeftButton);
	EXPECT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksToCloseAWheelEdit));
	EXPECT_EQ (plugin.log.unbalanced (), "");
}

TEST_P (LiveEditor, EachSwitchSendsOnlyOffOrOn)
{
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	int switches = 0;
	for (const LaidOutView& view : layout.find ("COnOffButton"))
	{
		// Views with a negative tag are not counted as switches.
		if (view.tag < 0)
			continue; // the about box's button belongs to no parameter
		++switches;
		const auto tag = static_cast<ParamID> (view.tag);
		const ScreenArea button = editor.onScreen (view);
		const ParamValue start = plugin.valueOf (tag);
		const auto before = display->capture (button);
		for (int click = 0; click < 2; ++click)
		{
			display->moveTo (middle (button), button.y + button.height / 2);
			display->click (kLeftButton);
			// A click is one edit; waiting for its end makes the log complete before it is
			// checked.
			daw.runUntil ([&] { return endsLast (plugin.log.editsOf (tag)); }, kTicksIn100ms);
			if (click == 0)
			{
				EXPECT_TRUE (changesWithin (button, before, kTicksIn100ms)) << "tag " << tag;
			}
			const auto edits = plugin.log.editsOf (tag);
			ASSERT_EQ (edits.size (), 3u) << "tag " << tag;
			// A two-state parameter gets exactly the other of its two values.
			EXPECT_EQ (edits[1].value, click == 0 ? 1. - start : start) << "tag " << tag;
			EXPECT_EQ (plugin.log.unbalanced (), "");
			plugin.log.clear ();
		}
		EXPECT_EQ (plugin.valueOf (tag), start) << "two clicks switch it back, tag " << tag;
	}
	// The layout has four switches bound to parameters.
	EXPECT_EQ (switches, 4);
}

TEST_P (LiveEditor, ReopensTenTimesAndLeavesNothingBehind)
{
	Instance& plugin = *instances.front ();
	size_t descriptorsAfterFirst = 0;
	for (int round = 0; round < 10; ++round)
	{
		OpenEditor& editor = open (plugin, 0);
		// The embedder's handler is left out of editorEventHandlers, so one handler here belongs
		// to the open editor.
		EXPECT_EQ (editorEventHandlers (), 1u);
		const ScreenArea slider = editor.onScreen (only ("CSlider", kShiftId));
		const auto before = display->capture (slider);
		// Odd rounds set 0.1 and even rounds 0.9, so each round's value differs from the last and
		// forces a redraw.
		plugin.edit ().setParamNormalized (kShiftId, round % 2 ? 0.1 : 0.9);
		EXPECT_TRUE (changesWithin (slider, before, kTicksIn100ms)) << "round " << round;
		closeAll ();
		// Closing must unregister the editor's handler and every timer it registered.
		EXPECT_EQ (editorEventHandlers (), 0u) << "round " << round;
		EXPECT_EQ (daw.timerCount (), 0u) << "round " << round;
		if (round == 0)
			descriptorsAfterFirst = openDescriptorCount ();
	}
	EXPECT_EQ (openDescriptorCount (), descriptorsAfterFirst) << "every X connection was closed";
}

TEST_P (LiveEditor, EditorsOfTwoInstancesAndTwoOfOneWorkAtOnce)
{
	Instance& first = *instances.front ();
	Instance& second = addInstance ();
	// Three editors, at x 0, 540 and 1080; the first and third show the same instance.
	OpenEditor& a = open (first, 0);
	OpenEditor& b = open (second, kEditorSpacing);
	OpenEditor& alsoA = open (first, 2 * kEditorSpacing);
	const LaidOutView mix = only ("CSlider", kMixId);

	// A drag in one editor edits its own instance, and the other instance's editor keeps its picture.
	const auto bBefore = display->capture (b.area);
	const auto alsoABefore = display->capture (alsoA.onScreen (mix));
	const ScreenArea aMix = a.onScreen (mix);
	// Pressed 4 pixels below the top and moved 2 further down, the value lands near the top (above
	// 0.8).
	display->moveTo (middle (aMix), aMix.y + 4);
	display->press (kLeftButton);
	display->moveTo (middle (aMix), aMix.y + 6);
	display->release (kLeftButton);
	EXPECT_TRUE (changesWithin (alsoA.onScreen (mix), alsoABefore, kTicksIn100ms))
	    << "the instance's second editor follows";
	// Gives b 50 ms in which a wrong redraw would show before its picture is compared.
	daw.runFor (50ms);
	EXPECT_EQ (display->capture (b.area), bBefore);
	EXPECT_GT (first.valueOf (kMixId), 0.8);
	EXPECT_TRUE (second.log.getEdits ().empty ());

	// Each editor's wheel edit closes on its own timer, once.
	const ScreenArea bMix = b.onScreen (mix);
	// One notch in each instance's editor; each edit closes by its own editor's timer.
	wheelUp (middle (bMix), bMix.y + bMix.height / 2);
	wheelUp (middle (aMix), aMix.y + aMix.height / 2);
	EXPECT_TRUE (daw.runUntil (
	    [&] { return endsLast (first.log.editsOf (kMixId)) && endsLast (second.log.editsOf (kMixId)); },
	    kTicksToCloseAWheelEdit));
	EXPECT_EQ (first.log.unbalanced (), "");
	EXPECT_EQ (second.log.unbalanced (), "");
	// A single notch gives second's log exactly begin, perform and end.
	EXPECT_EQ (second.log.editsOf (kMixId).size (), 3u);
}

TEST_P (LiveEditor, ClosingDuringADragOrAWheelEditEndsTheEdit)
{
	Instance& plugin = *instances.front ();
	const LaidOutView mix = only ("CSlider", kMixId);
	const LaidOutView delay = only ("CSlider", kDelayId);

	const ScreenArea dragged = open (plugin, 0).onScreen (mix);
	display->moveTo (middle (dragged), dragged.y + 4);
	display->press (kLeftButton);
	// Waits only for the press's first edit, so the editor closes while the drag is still open.
	daw.runUntil ([&] { return !plugin.log.editsOf (kMixId).empty (); }, kTicksIn100ms);
	closeAll ();
	// The release comes after the editor is gone and reaches no view.
	display->release (kLeftButton);

	const ScreenArea wheeled = open (plugin, 0).onScreen (delay);
	wheelUp (middle (wheeled), wheeled.y + wheeled.height / 2);
	daw.runUntil ([&] { return !plugin.log.editsOf (kDelayId).empty (); }, kTicksIn100ms);
	// Closed before the wheel's timer could end the edit, so the end must come from closing.
	closeAll ();

	EXPECT_TRUE (endsLast (plugin.log.editsOf (kMixId)));
	EXPECT_TRUE (endsLast (plugin.log.editsOf (kDelayId)));
	// Every begin in the log, from either edit, has its end.
	EXPECT_EQ (plugin.log.unbalanced (), "");
}
