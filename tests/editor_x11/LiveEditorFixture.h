// The live-editor fixture: the bundle's editor opened in host windows under an X server of the
// test's own, driven by a DAW's run loop, with the user's input sent through XTest.
#pragma once

#include "DawPlugFrame.h"
#include "EditLog.h"
#include "HostWindows.h"
#include "TestDisplay.h"
#include "UiLayout.h"
#include "XEmbedHost.h"
#include "XvfbServer.h"

#include "tools/vst3host/ControllerInstance.h"
#include "tools/vst3host/PluginModule.h"

#include "plugin/factory/PlugCids.h"
#include "plugin/processor/PlugParamIds.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

namespace live_editor {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;
using Veltrane::Host::ControllerInstance;
using Veltrane::Host::PluginModule;


// Three editors at scale 1 fit side by side. Each is 520 wide and they are 540 apart, so the
// third, at x 1080, ends exactly at 1600.
constexpr int kScreenWidth = 1600;
// High enough for the editor at content scale 2.
constexpr int kScreenHeight = 640;
constexpr int kEditorSpacing = 540;
// What a DAW refreshing on time does in 100 ms.
constexpr int kTicksIn100ms = 100 / DawPlugFrame::kFrameTick;
// The wheel's edit closes after 500 ms without wheel events.
constexpr int kTicksToCloseAWheelEdit = 800 / DawPlugFrame::kFrameTick;

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kWheelUp = 4;
constexpr uint32_t kKeyUp = 0xff52;
constexpr uint32_t kKeypadUp = 0xff97;
constexpr uint32_t kKeyEscape = 0xff1b;
constexpr uint32_t kKeyShift = 0xffe1;

inline const std::string kUiDescription = std::string (VELTRANE_BUNDLE_PATH) + "/Contents/Resources/plug.uidesc";

// Counts the entries of /proc/self/fd, which include "." and "..", plus the descriptor opendir
// itself holds. Only the difference between two counts is meaningful; it answers 0 if the
// directory cannot be opened.
inline size_t openDescriptorCount ()
{
	size_t count = 0;
	if (DIR* dir = opendir ("/proc/self/fd"))
	{
		while (readdir (dir))
			++count;
		closedir (dir);
	}
	return count;
}

// One controller of the plugin, with its own edit log installed as its component handler.
struct Instance
{
	// Declared before controller, so it is destroyed after the controller that holds a pointer to
	// it.
	EditLog log;
	std::unique_ptr<ControllerInstance> controller;

	IEditController& edit () { return controller->getController (); }
	ParamValue valueOf (ParamID id) { return edit ().getParamNormalized (id); }
};

struct OpenEditor
{
	IPtr<IPlugView> view;
	xcb_window_t window {0};
	ScreenArea area {};

	// Offsets a laid-out view by the editor's position without scaling it. Tests at scale 2 double
	// the layout's numbers themselves.
	ScreenArea onScreen (const LaidOutView& v) const
	{
		return {area.x + v.area.x, area.y + v.area.y, v.area.width, v.area.height};
	}
};

/** How the host treats the XEmbed protocol. */
enum class HostKind
{
	kIgnoresProtocol,
	kFollowsProtocol,
	kHonoursMappedFlag,
};

inline std::string nameOf (const testing::TestParamInfo<HostKind>& info)
{
	switch (info.param)
	{
		case HostKind::kIgnoresProtocol: return "IgnoresXEmbed";
		case HostKind::kFollowsProtocol: return "FollowsXEmbed";
		case HostKind::kHonoursMappedFlag: return "HonoursMappedFlag";
	}
	// Reached only for a value outside the three listed.
	return {};
}

class LiveEditorFixture : public testing::Test
{
protected:
	explicit LiveEditorFixture (HostKind kind = HostKind::kIgnoresProtocol) : kind (kind) {}

	// The order matters. The display connects to the server just started, the host windows draw on
	// that display, and the embedder's connection is registered before hostHandlers is counted, so
	// editorEventHandlers leaves it out.
	void SetUp () override
	{
		// No X server is a failure, never a reason to skip: CI must run this test.
		ASSERT_TRUE (server.start (kScreenWidth, kScreenHeight)) << server.getError ();
		display = std::make_unique<TestDisplay> ();
		ASSERT_TRUE (display->isOpen ()) << "no XTest on " << server.getDisplay ();
		if (kind == HostKind::kIgnoresProtocol)
			hostWindows = std::make_unique<PlainHostWindows> (*display);
		else
		{
			embedder = owned (new XEmbedHost (kind == HostKind::kFollowsProtocol ? XEmbedHost::Manner::kFollowsProtocol
			                                                                    : XEmbedHost::Manner::kHonoursMappedFlag));
			ASSERT_TRUE (embedder->isOpen ());
			// The embedder's X connection joins the run loop, so its events are handled while
			// tests wait in runUntil.
			daw.registerEventHandler (embedder, embedder->fileDescriptor ());
		}
		hostHandlers = daw.eventHandlerCount ();
		module = std::make_unique<PluginModule> (VELTRANE_BUNDLE_PATH);
		// An empty layout means the bundle's ui description was not read; layout queries would
		// then find nothing.
		ASSERT_FALSE (layout.getViews ().empty ()) << kUiDescription;
		addInstance ();
	}

	// Editors close before their instances are released, and instances before the module they came
	// from. Host faults are checked once every host window has been destroyed.
	void TearDown () override
	{
		for (auto& editor : editors)
			close (*editor);
		editors.clear ();
		EXPECT_EQ (hosts ().faults (), "");
		if (embedder)
			daw.unregisterEventHandler (embedder);
		instances.clear ();
		module.reset ();
		display.reset ();
	}

	// The embedder is used whenever one exists; otherwise the plain host windows.
	HostWindows& hosts () { return embedder ? static_cast<HostWindows&> (*embedder) : *hostWindows; }
	/** The run loop's handlers that are the editors', not the host's own. */
	size_t editorEventHandlers () const { return daw.eventHandlerCount () - hostHandlers; }

	Instance& addInstance ()
	{
		auto instance = std::make_unique<Instance> ();
		instance->controller =
		    std::make_unique<ControllerInstance> (*module, kPlugControllerUID.toTUID (), &host);
		// Every begin, perform and end the editor sends lands in the instance's log.
		instance->edit ().setComponentHandler (&instance->log);
		instances.push_back (std::move (instance));
		return *instances.back ();
	}

	/** Opens the instance's editor, at the content scale given, in a new host window at x and waits
	    for its first picture. */
	OpenEditor& open (Instance& instance, int x, float contentScale = 1.f)
	{
		auto editor = std::make_unique<OpenEditor> ();
		editor->view = owned (instance.edit ().createView (ViewType::kEditor));
		EXPECT_TRUE (editor->view);
		// On failure an empty editor is still stored, so the caller gets a reference, and close
		// skips it.
		if (!editor->view)
			return *editors.emplace_back (std::move (editor));
		// The scale is set before getSize, so the host window is created at the scaled size.
		if (contentScale != 1.f)
		{
			EXPECT_EQ (FUnknownPtr<IPlugViewContentScaleSupport> (editor->view)->setContentScaleFactor (contentScale),
			           kResultTrue);
		}
		ViewRect size;
		editor->view->getSize (&size);
		// Every editor is opened at the top of the screen (y 0).
		editor->area = {x, 0, size.getWidth (), size.getHeight ()};
		editor->window = hosts ().create (editor->area);
		// The frame is set before attached, so the view can register its handlers and timers with
		// daw while it attaches.
		editor->view->setFrame (&daw);
		EXPECT_EQ (editor->view->attached (reinterpret_cast<void*> (static_cast<uintptr_t> (editor->window)),
		                                   kPlatformTypeX11EmbedWindowID),
		           kResultOk);
		// This corner's pixels before attaching stand for the host window's background; waiting
		// until they change shows the editor has drawn its first picture.
		const ScreenArea corner {editor->area.x, editor->area.y, 4, 4};
		const auto hostBackground = display->capture (corner);
		EXPECT_TRUE (daw.runUntil (
		    [&] { return hosts ().showsEditorIn (editor->window) && display->capture (corner) != hostBackground; },
		    kTicksIn100ms))
		    << "the editor drew nothing";
		return *editors.emplace_back (std::move (editor));
	}

	void close (OpenEditor& editor)
	{
		if (!editor.view)
			return;
		// The view is detached while it still has its frame, and the host window goes only after
		// the view has left it.
		editor.view->removed ();
		editor.view->setFrame (nullptr);
		// Releases the fixture's reference. The OpenEditor stays in editors until closeAll or
		// TearDown clears the list.
		editor.view = nullptr;
		hosts ().destroy (editor.window);
	}

	void closeAll ()
	{
		for (auto& editor : editors)
			close (*editor);
		editors.clear ();
	}

	LaidOutView only (const std::string& viewClass, ParamID tag)
	{
		// Expects exactly one view of this class and tag; with none found, an empty LaidOutView is
		// returned after the failure is recorded.
		const auto found = layout.find (viewClass, static_cast<int> (tag));
		EXPECT_EQ (found.size (), 1u) << viewClass << " of tag " << tag;
		return found.empty () ? LaidOutView {} : found.front ();
	}

	bool changesWithin (const ScreenArea& area, const std::vector<uint32_t>& before, int ticks)
	{
		// Answers true as soon as the area's pixels differ from before, within the tick budget.
		return daw.runUntil ([&] { return display->capture (area) != before; }, ticks);
	}

	void wheelUp (int x, int y)
	{
		display->moveTo (x, y);
		// The wheel reaches X as a click of button 4, so moving there first puts the pointer over
		// the view that gets it.
		display->click (kWheelUp);
	}

	void tapKey (uint32_t keysym)
	{
		display->key (keysym, true);
		display->key (keysym, false);
	}

	/** Waits for the next edits of the tag to arrive, then answers whether they are of these kinds;
	    the edits seen are then taken off the log. */
	bool waitForEdits (Instance& instance, ParamID tag, const std::vector<EditLog::Kind>& kinds, int ticks)
	{
		// Waits only until enough edits have arrived. The full comparison that follows also fails
		// on extra edits, and the log is cleared either way.
		daw.runUntil ([&] { return instance.log.editsOf (tag).size () >= kinds.size (); }, ticks);
		std::vector<EditLog::Kind> seen;
		for (const auto& edit : instance.log.editsOf (tag))
			seen.push_back (edit.kind);
		EXPECT_EQ (instance.log.unbalanced (), "");
		instance.log.clear ();
		return seen == kinds;
	}

	static bool endsLast (const std::vector<EditLog::Edit>& edits)
	{
		// True only when the last edit is an end, that is, when the latest edit has been closed.
		return !edits.empty () && edits.back ().kind == EditLog::Kind::kEnd;
	}

	const HostKind kind;
	XvfbServer server;
	std::unique_ptr<TestDisplay> display;
	std::unique_ptr<PlainHostWindows> hostWindows;
	IPtr<XEmbedHost> embedder;
	size_t hostHandlers {0};
	DawPlugFrame daw;
	HostApplication host;
	std::unique_ptr<PluginModule> module;
	// Parsed from the bundle's ui description when the fixture is constructed; SetUp checks it
	// found views.
	UiLayout layout {kUiDescription};
	std::vector<std::unique_ptr<Instance>> instances;
	// Held by unique_ptr, so the references that open returns stay valid while the vector grows.
	std::vector<std::unique_ptr<OpenEditor>> editors;
};

inline int middle (const ScreenArea& a)
{
	// Integer division rounds down: x 10 and width 25 give 22.
	return a.x + a.width / 2;
}

} // namespace live_editor
