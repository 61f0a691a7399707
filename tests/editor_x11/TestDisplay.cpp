/*
 * Connects to the X server named by DISPLAY and plays the user against it: it creates, resizes and
 * destroys plain host windows, fakes pointer and keyboard input through the XTest extension, and
 * reads pixels back from the root window. Every request that changes something ends in sync, a
 * round trip, so when a method returns the server has already handled it. The constructor leaves
 * connection null when the connection fails or XTest gives no version reply, and isOpen reports
 * that. The other methods assume an open connection.
 */
#include "TestDisplay.h"

#include <cairo.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

xcb_connection_t* connectToDisplay (xcb_screen_t*& screen)
{
	screen = nullptr;
	int screenNumber = 0;
	// With a null name xcb_connect reads DISPLAY and stores the screen it names in screenNumber.
	xcb_connection_t* connection = xcb_connect (nullptr, &screenNumber);
	// xcb_connect hands back an errored connection rather than null, so that connection must still
	// be disconnected.
	if (xcb_connection_has_error (connection))
	{
		xcb_disconnect (connection);
		return nullptr;
	}
	auto screens = xcb_setup_roots_iterator (xcb_get_setup (connection));
	// Steps screenNumber times through the screens, stopping early if the list runs out.
	for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
		xcb_screen_next (&screens);
	screen = screens.data;
	if (screen == nullptr)
	{
		xcb_disconnect (connection);
		return nullptr;
	}
	return connection;
}

TestDisplay::TestDisplay ()
{
	connection = connectToDisplay (screen);
	if (connection == nullptr)
		return;
	// A null reply means the server has no XTest, so the connection is dropped and isOpen turns
	// false.
	xcb_test_get_version_reply_t* version =
	    xcb_test_get_version_reply (connection, xcb_test_get_version (connection, 2, 1), nullptr);
	if (version == nullptr)
	{
		xcb_disconnect (connection);
		connection = nullptr;
	}
	std::free (version);
}

TestDisplay::~TestDisplay ()
{
	if (connection)
		xcb_disconnect (connection);
}

xcb_window_t TestDisplay::createWindow (const ScreenArea& area)
{
	const xcb_window_t window = xcb_generate_id (connection);
	// The values follow the mask's bit order: back pixel first, then override-redirect set to 1,
	// which keeps a window manager from moving or reparenting the window.
	const uint32_t values[] = {screen->black_pixel, 1};
	xcb_create_window (connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t> (area.x),
	                   static_cast<int16_t> (area.y), static_cast<uint16_t> (area.width),
	                   static_cast<uint16_t> (area.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
	                   XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
	xcb_map_window (connection, window);
	sync ();
	return window;
}

void TestDisplay::destroyWindow (xcb_window_t window)
{
	xcb_destroy_window (connection, window);
	sync ();
}

void TestDisplay::resizeWindow (xcb_window_t window, int width, int height)
{
	const uint32_t size[] = {static_cast<uint32_t> (width), static_cast<uint32_t> (height)};
	xcb_configure_window (connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
	sync ();
}

ScreenArea TestDisplay::firstChildOf (xcb_window_t window)
{
	// Stays all zero when the tree query fails, when the window has no child, or when the geometry
	// query fails.
	ScreenArea area {0, 0, 0, 0};
	xcb_query_tree_reply_t* tree = xcb_query_tree_reply (connection, xcb_query_tree (connection, window), nullptr);
	if (tree && xcb_query_tree_children_length (tree) > 0)
	{
		const xcb_window_t child = xcb_query_tree_children (tree)[0];
		if (xcb_get_geometry_reply_t* geometry =
		        xcb_get_geometry_reply (connection, xcb_get_geometry (connection, child), nullptr))
		{
			// The geometry's x and y are relative to window, the child's parent.
			area = {geometry->x, geometry->y, geometry->width, geometry->height};
			std::free (geometry);
		}
	}
	std::free (tree);
	return area;
}

void TestDisplay::moveTo (int x, int y)
{
	fakeInput (XCB_MOTION_NOTIFY, 0, x, y);
}

void TestDisplay::press (uint8_t button)
{
	fakeInput (XCB_BUTTON_PRESS, button);
}

void TestDisplay::release (uint8_t button)
{
	fakeInput (XCB_BUTTON_RELEASE, button);
}

void TestDisplay::click (uint8_t button)
{
	press (button);
	release (button);
}

void TestDisplay::key (uint32_t keysym, bool down)
{
	// A keysym the keyboard map lacks gives keycode 0, which is sent as it is.
	fakeInput (down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf (keysym));
}

void TestDisplay::fakeInput (uint8_t type, uint8_t detail, int x, int y)
{
	// Only motion names a window: with the root, x and y are absolute screen positions. For
	// buttons and keys the coordinates are ignored.
	xcb_test_fake_input (connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? screen->root : XCB_NONE,
	                     static_cast<int16_t> (x), static_cast<int16_t> (y), 0);
	sync ();
}

// A round trip: the server has handled everything sent before it.
void TestDisplay::sync ()
{
	// Waiting for the reply to a small request flushes the output and proves that the server has
	// handled every earlier request.
	std::free (xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr));
}

uint8_t TestDisplay::keycodeOf (uint32_t keysym)
{
	const xcb_setup_t* setup = xcb_get_setup (connection);
	// Every keycode in the server's range, for example min 8 and max 255 give 248. That always
	// fits in a uint8_t.
	const auto count = static_cast<uint8_t> (setup->max_keycode - setup->min_keycode + 1);
	xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply (
	    connection, xcb_get_keyboard_mapping (connection, setup->min_keycode, count), nullptr);
	uint8_t keycode = 0;
	if (mapping)
	{
		const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms (mapping);
		const int length = xcb_get_keyboard_mapping_keysyms_length (mapping);
		// The map holds keysyms_per_keycode entries per keycode, so with 7 per keycode index 15 is
		// keycode min_keycode + 2. The first match wins.
		for (int i = 0; i < length && keycode == 0; ++i)
			if (syms[i] == keysym)
				keycode = static_cast<uint8_t> (setup->min_keycode + i / mapping->keysyms_per_keycode);
	}
	std::free (mapping);
	return keycode;
}

std::vector<uint32_t> TestDisplay::capture (const ScreenArea& area)
{
	xcb_get_image_reply_t* image = xcb_get_image_reply (
	    connection,
	    xcb_get_image (connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t> (area.x),
	                   static_cast<int16_t> (area.y), static_cast<uint16_t> (area.width),
	                   static_cast<uint16_t> (area.height), ~0u),
	    nullptr);
	std::vector<uint32_t> pixels;
	if (image == nullptr)
		return pixels;
	const size_t count = static_cast<size_t> (area.width) * static_cast<size_t> (area.height);
	// The data must hold 4 bytes for every pixel of the area. Otherwise the result stays empty, as
	// it does for a failed request.
	if (static_cast<size_t> (xcb_get_image_data_length (image)) >= count * sizeof (uint32_t))
	{
		pixels.resize (count);
		std::memcpy (pixels.data (), xcb_get_image_data (image), count * sizeof (uint32_t));
	}
	std::free (image);
	return pixels;
}

bool TestDisplay::writePng (const ScreenArea& area, const std::string& path)
{
	std::vector<uint32_t> pixels = capture (area);
	if (pixels.empty ())
		return false;
	for (uint32_t& p : pixels)
		p |= 0xff000000u;
	// The surface only wraps the vector with a stride of 4 bytes per pixel, so it is destroyed
	// before the vector goes.
	cairo_surface_t* surface = cairo_image_surface_create_for_data (
	    reinterpret_cast<unsigned char*> (pixels.data ()), CAIRO_FORMAT_ARGB32, area.width, area.height,
	    area.width * static_cast<int> (sizeof (uint32_t)));
	const bool written = cairo_surface_write_to_png (surface, path.c_str ()) == CAIRO_STATUS_SUCCESS;
	cairo_surface_destroy (surface);
	return written;
}
