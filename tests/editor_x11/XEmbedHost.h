// A host that embeds the editor's window by the freedesktop XEmbed protocol, written from that
// protocol, in one of two manners. Its own X connection is read by the DAW's run loop.
#pragma once

#include "HostWindows.h"

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class XEmbedHost : public HostWindows, public Steinberg::FObject, public Steinberg::Linux::IEventHandler
{
public:
	enum class Manner
	{
		/** Reads the info when the window appears, refuses a window without it or one that says it is
		    mapped, maps it, announces itself, activates it and gives it the focus; holds the keyboard
		    focus in a proxy window of its own and sends the keys on to the focused window. */
		kFollowsProtocol,
		/** Maps and unmaps the window only as the flag of its info says, following every change. */
		kHonoursMappedFlag,
	};
	// The protocol's messages the tests send.
	static constexpr uint32_t kWindowActivate = 1;
	static constexpr uint32_t kWindowDeactivate = 2;
	static constexpr uint32_t kFocusIn = 4;
	static constexpr uint32_t kFocusOut = 5;

	explicit XEmbedHost (Manner manner);
	~XEmbedHost () override;
	XEmbedHost (const XEmbedHost&) = delete;
	XEmbedHost& operator= (const XEmbedHost&) = delete;

	bool isOpen () const { return connection != nullptr; }
	int fileDescriptor () const;

	xcb_window_t create (const ScreenArea& area) override;
	void destroy (xcb_window_t window) override;
	bool showsEditorIn (xcb_window_t window) const override;
	std::string faults () const override;

	/** Sends an XEmbed message to the editor's window in the host window. */
	void sendToEditor (xcb_window_t window, uint32_t message);
	/** The keys sent on to an editor so far. */
	int forwardedKeys () const { return keysForwarded; }

	void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor fd) override;

	OBJ_METHODS (XEmbedHost, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (Steinberg::Linux::IEventHandler)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

private:
	struct Embedding
	{
		xcb_window_t focusProxy {XCB_WINDOW_NONE};
		xcb_window_t client {XCB_WINDOW_NONE};
		bool clientMapped {false};
		bool flaggedMapped {false};
		/** The protocol's first messages have reached the server. */
		bool announced {false};
	};
	struct Info
	{
		bool present {false};
		uint32_t version {0};
		uint32_t flags {0};
	};

	void handleEvent (const xcb_generic_event_t& event);
	void clientCreated (xcb_window_t host, xcb_window_t client);
	void followFlag (Embedding& embedding);
	void focus (xcb_window_t host);
	void forwardKey (const xcb_key_press_event_t& key);
	void send (xcb_window_t client, uint32_t message, uint32_t detail = 0, uint32_t data1 = 0, uint32_t data2 = 0);
	Info readInfo (xcb_window_t client) const;
	Embedding* embeddingOfHost (xcb_window_t host);
	Embedding* embeddingOfClient (xcb_window_t client);
	void fault (const std::string& what);
	void roundTrip ();
	void sync ();

	const Manner manner;
	// The screen first: connecting finds it.
	xcb_screen_t* screen {nullptr};
	xcb_connection_t* connection {nullptr};
	xcb_atom_t xembed {XCB_ATOM_NONE};
	xcb_atom_t xembedInfo {XCB_ATOM_NONE};
	std::map<xcb_window_t, Embedding> embeddings;
	std::set<xcb_window_t> closedClients;
	xcb_window_t focusedHost {XCB_WINDOW_NONE};
	int keysForwarded {0};
	std::string refusals;
	std::vector<xcb_generic_error_t> errors;
};
