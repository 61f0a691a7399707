/*
 * Plays an XEmbed embedder on its own X connection. create makes a host window that watches its
 * children. When the editor creates a window there, clientCreated checks its _XEMBED_INFO and,
 * depending on the manner, either runs the protocol's opening or follows the info's mapped flag.
 * Events arrive through onFDIsSet when the DAW's loop finds the descriptor readable, or through
 * sync after a round trip. Both paths go through handleEvent, which tracks each client's mapping
 * and destruction and sends keys from the focus proxy on to the focused client. faults collects
 * the refusals and X errors, except window errors on clients that have already closed.
 */
#include "XEmbedHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The version this host offers, the mapped bit of the info's flags, and the message numbers it
// sends or reads itself.
constexpr uint32_t kProtocolVersion = 0;
constexpr uint32_t kMappedFlag = 1u << 0;
constexpr uint32_t kEmbeddedNotify = 0;
constexpr uint32_t kRequestFocus = 3;
constexpr uint32_t kFocusCurrent = 0;

// Creates the atom if it does not exist. Without a reply it gives XCB_ATOM_NONE.
xcb_atom_t intern (xcb_connection_t* connection, const char* name)
{
	xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply (
	    connection, xcb_intern_atom (connection, 0, static_cast<uint16_t> (std::strlen (name)), name), nullptr);
	const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t> (XCB_ATOM_NONE);
	std::free (reply);
	return atom;
}

} // namespace

// screen is declared before connection, so its null initializer runs first and connectToDisplay
// then fills it. In the other order the initializer would erase the screen it found.
XEmbedHost::XEmbedHost (Manner manner) : manner (manner), connection (connectToDisplay (screen))
{
	if (connection == nullptr)
		return;
	xembed = intern (connection, "_XEMBED");
	xembedInfo = intern (connection, "_XEMBED_INFO");
}

XEmbedHost::~XEmbedHost ()
{
	if (connection)
		xcb_disconnect (connection);
}

int XEmbedHost::fileDescriptor () const
{
	// The descriptor the DAW's run loop watches, calling onFDIsSet when it is readable.
	return xcb_get_file_descriptor (connection);
}

xcb_window_t XEmbedHost::create (const ScreenArea& area)
{
	const xcb_window_t window = xcb_generate_id (connection);
	// The values follow the mask's bit order. Substructure notify makes the server report the
	// windows created inside, which is how the editor's window is found.
	const uint32_t values[] = {screen->black_pixel, 1,
	                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
	xcb_create_window (connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t> (area.x),
	                   static_cast<int16_t> (area.y), static_cast<uint16_t> (area.width),
	                   static_cast<uint16_t> (area.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
	                   XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
	// Each host window gets an entry in either manner, so embeddingOfHost finds it before any
	// client exists.
	Embedding& embedding = embeddings[window];
	if (manner == Manner::kFollowsProtocol)
	{
		// The keys go to a window outside the editor's, so that none reaches it but through the host.
		embedding.focusProxy = xcb_generate_id (connection);
		const uint32_t proxyValues[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
		// A 1x1 input-only window at -1,-1, out of sight, that receives the keyboard focus.
		// handleEvent skips its own CreateNotify.
		xcb_create_window (connection, 0, embedding.focusProxy, window, -1, -1, 1, 1, 0,
		                   XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
		                   XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, proxyValues);
		xcb_map_window (connection, embedding.focusProxy);
	}
	xcb_map_window (connection, window);
	sync ();
	return window;
}

void XEmbedHost::destroy (xcb_window_t window)
{
	// Handles the pending events first, so a client created or destroyed just before is known.
	sync ();
	// Whatever the editor left in it goes with the host window.
	if (Embedding* embedding = embeddingOfHost (window); embedding && embedding->client)
		closedClients.insert (embedding->client);
	embeddings.erase (window);
	if (focusedHost == window)
		focusedHost = XCB_WINDOW_NONE;
	// The server destroys the client window with its parent. Its later errors are excused through
	// closedClients.
	xcb_destroy_window (connection, window);
	sync ();
}

bool XEmbedHost::showsEditorIn (xcb_window_t window) const
{
	auto found = embeddings.find (window);
	if (found == embeddings.end () || found->second.client == XCB_WINDOW_NONE || !found->second.clientMapped)
		return false;
	// Under the protocol the opening messages must have reached the server. Otherwise the info's
	// flag must say the window is mapped.
	return manner == Manner::kFollowsProtocol ? found->second.announced : found->second.flaggedMapped;
}

void XEmbedHost::sendToEditor (xcb_window_t window, uint32_t message)
{
	auto found = embeddings.find (window);
	if (found != embeddings.end () && found->second.client != XCB_WINDOW_NONE)
		send (found->second.client, message);
	sync ();
}

void PLUGIN_API XEmbedHost::onFDIsSet (Steinberg::Linux::FileDescriptor)
{
	while (xcb_generic_event_t* event = xcb_poll_for_event (connection))
	{
		handleEvent (*event);
		std::free (event);
	}
	xcb_flush (connection);
}

void XEmbedHost::handleEvent (const xcb_generic_event_t& event)
{
	// The high bit only marks an event sent by another client. Type 0 is an error.
	switch (event.response_type & 0x7f)
	{
		case 0: errors.push_back (reinterpret_cast<const xcb_generic_error_t&> (event)); break;
		case XCB_CREATE_NOTIFY:
		{
			const auto& created = reinterpret_cast<const xcb_create_notify_event_t&> (event);
			auto host = embeddings.find (created.parent);
			// The proxy is a child of the host window too, and must not be taken for the editor.
			if (host != embeddings.end () && created.window != host->second.focusProxy)
				clientCreated (created.parent, created.window);
			break;
		}
		case XCB_MAP_NOTIFY:
			if (Embedding* embedding = embeddingOfClient (reinterpret_cast<const xcb_map_notify_event_t&> (event).window))
				embedding->clientMapped = true;
			break;
		case XCB_UNMAP_NOTIFY:
			if (Embedding* embedding = embeddingOfClient (reinterpret_cast<const xcb_unmap_notify_event_t&> (event).window))
				embedding->clientMapped = false;
			break;
		case XCB_DESTROY_NOTIFY:
			if (Embedding* embedding = embeddingOfClient (reinterpret_cast<const xcb_destroy_notify_event_t&> (event).window))
			{
				// Recording the client excuses later window errors on it. The reset keeps the
				// proxy, so a new client can be embedded in the same host.
				closedClients.insert (embedding->client);
				*embedding = Embedding {embedding->focusProxy};
			}
			break;
		case XCB_PROPERTY_NOTIFY:
		{
			const auto& property = reinterpret_cast<const xcb_property_notify_event_t&> (event);
			Embedding* embedding = embeddingOfClient (property.window);
			if (embedding && property.atom == xembedInfo && manner == Manner::kHonoursMappedFlag)
				followFlag (*embedding);
			break;
		}
		case XCB_CLIENT_MESSAGE:
		{
			const auto& message = reinterpret_cast<const xcb_client_message_event_t&> (event);
			// The client message is matched against the host window. Only under the protocol does
			// a focus request from the editor move the focus.
			if (message.type == xembed && message.data.data32[1] == kRequestFocus &&
			    embeddings.count (message.window) && manner == Manner::kFollowsProtocol)
			{
				focus (message.window);
				// Only a round trip here, since this already runs inside onFDIsSet's loop, which
				// goes on to read what the round trip queued.
				roundTrip ();
			}
			break;
		}
		case XCB_KEY_PRESS:
		// forwardKey ignores keys on any window but the focused host's proxy.
		case XCB_KEY_RELEASE: forwardKey (reinterpret_cast<const xcb_key_press_event_t&> (event)); break;
		default: break;
	}
}

void XEmbedHost::clientCreated (xcb_window_t host, xcb_window_t client)
{
	Embedding& embedding = embeddings[host];
	const Info info = readInfo (client);
	// A refused window never becomes the client, so showsEditorIn stays false for that host.
	if (!info.present)
	{
		fault ("a window without _XEMBED_INFO");
		return;
	}
	// Under the protocol the embedder does the mapping, so a window flagged mapped at creation is
	// refused.
	if (manner == Manner::kFollowsProtocol && (info.flags & kMappedFlag))
	{
		fault ("a window flagged mapped when it was created");
		return;
	}
	embedding.client = client;
	// Asks for the client's map, unmap and destroy events, and for changes to its properties.
	const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
	xcb_change_window_attributes (connection, client, XCB_CW_EVENT_MASK, &mask);
	if (manner == Manner::kHonoursMappedFlag)
	{
		followFlag (embedding);
		return;
	}
	xcb_map_window (connection, client);
	// EMBEDDED_NOTIFY carries the host window and the lower of the two versions, which is 0 here.
	send (client, kEmbeddedNotify, 0, host, std::min (info.version, kProtocolVersion));
	send (client, kWindowActivate);
	focus (host);
	// announced turns true only after the server has handled the opening messages, and
	// showsEditorIn relies on that.
	roundTrip ();
	embedding.announced = true;
}

// Reads the flag and maps or unmaps the window as it says.
void XEmbedHost::followFlag (Embedding& embedding)
{
	// A missing info reads as flags 0, so the window is unmapped.
	embedding.flaggedMapped = (readInfo (embedding.client).flags & kMappedFlag) != 0;
	if (embedding.flaggedMapped)
		xcb_map_window (connection, embedding.client);
	else
		xcb_unmap_window (connection, embedding.client);
	xcb_flush (connection);
}

void XEmbedHost::focus (xcb_window_t host)
{
	const Embedding* before = embeddingOfHost (focusedHost);
	// FOCUS_OUT goes to the previous client only when the focus moves to another host.
	if (focusedHost != host && before && before->client != XCB_WINDOW_NONE)
		send (before->client, kFocusOut);
	focusedHost = host;
	const Embedding* embedding = embeddingOfHost (host);
	if (embedding == nullptr || embedding->client == XCB_WINDOW_NONE)
		return;
	// The server gives keys to the proxy, never to the editor's window. If the proxy goes away,
	// focus reverts to its parent.
	xcb_set_input_focus (connection, XCB_INPUT_FOCUS_PARENT, embedding->focusProxy, XCB_CURRENT_TIME);
	send (embedding->client, kFocusIn, kFocusCurrent);
}

void XEmbedHost::forwardKey (const xcb_key_press_event_t& key)
{
	auto host = embeddings.find (focusedHost);
	// Only keys on the focused host's proxy are forwarded and counted.
	if (host == embeddings.end () || host->second.client == XCB_WINDOW_NONE || key.event != host->second.focusProxy)
		return;
	xcb_key_press_event_t forwarded = key;
	forwarded.event = host->second.client;
	forwarded.child = XCB_WINDOW_NONE;
	// The proxy's coordinates would mean nothing in the client's window, so they are zeroed.
	forwarded.event_x = 0;
	forwarded.event_y = 0;
	// With an empty event mask the event goes to the client that created the window, which is the
	// editor.
	xcb_send_event (connection, 0, host->second.client, XCB_EVENT_MASK_NO_EVENT,
	                reinterpret_cast<const char*> (&forwarded));
	xcb_flush (connection);
	++keysForwarded;
}

void XEmbedHost::send (xcb_window_t client, uint32_t message, uint32_t detail, uint32_t data1, uint32_t data2)
{
	xcb_client_message_event_t event {};
	event.response_type = XCB_CLIENT_MESSAGE;
	event.format = 32;
	event.window = client;
	event.type = xembed;
	event.data.data32[0] = XCB_CURRENT_TIME;
	event.data.data32[1] = message;
	event.data.data32[2] = detail;
	event.data.data32[3] = data1;
	event.data.data32[4] = data2;
	xcb_send_event (connection, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&event));
	xcb_flush (connection);
}

XEmbedHost::Info XEmbedHost::readInfo (xcb_window_t client) const
{
	Info info;
	xcb_get_property_reply_t* reply = xcb_get_property_reply (
	    connection, xcb_get_property (connection, 0, client, xembedInfo, xembedInfo, 0, 2), nullptr);
	// The value length is in bytes, so 8 means both values are there. Anything shorter leaves
	// present false.
	if (reply && reply->format == 32 && xcb_get_property_value_length (reply) >= 8)
	{
		const auto* values = static_cast<const uint32_t*> (xcb_get_property_value (reply));
		info = {true, values[0], values[1]};
	}
	std::free (reply);
	return info;
}

XEmbedHost::Embedding* XEmbedHost::embeddingOfHost (xcb_window_t host)
{
	auto found = embeddings.find (host);
	return found == embeddings.end () ? nullptr : &found->second;
}

XEmbedHost::Embedding* XEmbedHost::embeddingOfClient (xcb_window_t client)
{
	for (auto& entry : embeddings)
		if (entry.second.client == client && client != XCB_WINDOW_NONE)
			return &entry.second;
	return nullptr;
}

std::string XEmbedHost::faults () const
{
	std::string all = refusals;
	for (const auto& error : errors)
		// A message may cross the window's destruction by its client on the way; that is no fault.
		if (error.error_code != XCB_WINDOW || !closedClients.count (error.resource_id))
			all += "X error " + std::to_string (error.error_code) + " on request " +
			       std::to_string (error.major_code) + "\n";
	return all;
}

void XEmbedHost::fault (const std::string& what)
{
	refusals += what + "\n";
}

// The server has handled every request sent before; what its events did follows in the input
// that comes after. Events read on the way wait in the queue that onFDIsSet empties.
void XEmbedHost::roundTrip ()
{
	std::free (xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr));
}

// A round trip whose events are handled now, since the descriptor will not report them again.
void XEmbedHost::sync ()
{
	roundTrip ();
	// Polls only the events the round trip already read, since the descriptor will not become
	// readable for them again.
	while (xcb_generic_event_t* event = xcb_poll_for_queued_event (connection))
	{
		handleEvent (*event);
		std::free (event);
	}
	xcb_flush (connection);
}
