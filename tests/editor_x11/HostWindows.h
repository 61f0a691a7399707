// The windows a host gives the editor as its parent, and the host's manner of embedding it.
#pragma once

#include "TestDisplay.h"

#include <xcb/xcb.h>

#include <string>

class HostWindows
{
public:
	virtual ~HostWindows () = default;

	/** A mapped top-level window at area, as the parent of an editor. */
	virtual xcb_window_t create (const ScreenArea& area) = 0;
	virtual void destroy (xcb_window_t window) = 0;
	/** The editor's window in the host window is shown as the host means to show it. */
	virtual bool showsEditorIn (xcb_window_t window) const = 0;
	/** What the host saw go against its protocol (refused windows, X errors); empty when nothing. */
	virtual std::string faults () const = 0;
};

/** A host that ignores the XEmbed protocol: it shows whatever its window holds. */
class PlainHostWindows : public HostWindows
{
public:
	explicit PlainHostWindows (TestDisplay& display) : display (display) {}

	xcb_window_t create (const ScreenArea& area) override { return display.createWindow (area); }
	void destroy (xcb_window_t window) override { display.destroyWindow (window); }
	bool showsEditorIn (xcb_window_t) const override { return true; }
	std::string faults () const override { return {}; }

private:
	TestDisplay& display;
};
