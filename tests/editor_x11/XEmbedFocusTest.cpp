#include "LiveEditorFixture.h"

using namespace live_editor;

namespace {

struct FocusCase
{
	const char* name;
	uint32_t away; // the message that takes the keys from the editor
	uint32_t back; // the one that gives them back
};

const FocusCase kFocusCases[] = {
    {"FocusOutAndIn", XEmbedHost::kFocusOut, XEmbedHost::kFocusIn},
    {"WindowDeactivatedAndActivated", XEmbedHost::kWindowDeactivate, XEmbedHost::kWindowActivate},
};

class XEmbedFocus : public LiveEditorFixture, public testing::WithParamInterface<FocusCase>
{
protected:
	XEmbedFocus () : LiveEditorFixture (HostKind::kFollowsProtocol) {}
};

INSTANTIATE_TEST_SUITE_P (Messages, XEmbedFocus, testing::ValuesIn (kFocusCases),
                          [] (const testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

} // namespace

// A click asks the embedder for the focus and the keys come on through it; while the embedder says
// the editor has lost the keys, a key sent on anyway does nothing, and once it gives them back the
// clicked slider takes them again.
TEST_P (XEmbedFocus, KeysComeThroughTheEmbedderOnlyWhileItGivesThemToTheEditor)
{
	using Kind = EditLog::Kind;
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	const ScreenArea slider = editor.onScreen (only ("CSlider", kMixId));
	display->moveTo (middle (slider), slider.y + slider.height - 4);
	display->click (kLeftButton);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	const ParamValue clicked = plugin.valueOf (kMixId);

	tapKey (kKeyUp);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	EXPECT_GT (embedder->forwardedKeys (), 0) << "the key reached the editor through the embedder";

	// The editor reads its messages and keys in the order they were sent: the message, the key it
	// must ignore, the message back and the key it must take.
	embedder->sendToEditor (editor.window, GetParam ().away);
	const int forwarded = embedder->forwardedKeys ();
	tapKey (kKeyUp);
	ASSERT_TRUE (daw.runUntil ([&] { return embedder->forwardedKeys () == forwarded + 2; }, kTicksIn100ms))
	    << "the key went on before the message that gives the keys back";
	embedder->sendToEditor (editor.window, GetParam ().back);
	tapKey (kKeyUp);
	ASSERT_TRUE (waitForEdits (plugin, kMixId, {Kind::kBegin, Kind::kPerform, Kind::kEnd}, kTicksIn100ms));
	EXPECT_NEAR (plugin.valueOf (kMixId), clicked + 0.2, 1e-6) << "one step before and one after, none between";
}
