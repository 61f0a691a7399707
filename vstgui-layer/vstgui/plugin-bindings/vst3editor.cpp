/*
 * Ties a VSTGUI view tree, built from one template of a parsed UI description, to an edit
 * controller's parameters and shows it in an X11 child window. The constructor parses the
 * description and sizes the view. attached opens the views and then the window. removed and the
 * destructor undo both, window first. Values flow two ways: control changes go to the controller
 * as host edits, and parameter change notices come back through update to refresh every control
 * bound to that parameter's tag. The size is always the template size times the content scale, and
 * the host may only confirm it.
 */
#include "vstgui/plugin-bindings/vst3editor.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/controls/cparamdisplay.h"
#include "vstgui/plugin-bindings/bundleresources.h"
#include "vstgui/plugin-bindings/x11editorwindow.h"

#include "base/source/updatehandler.h"
#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/guardedcall.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace VSTGUI {
namespace {

// Displays ask for 1 to 3; below 1 the text is no longer legible, and 4 bounds the window.
constexpr double kSmallestContentScale = 1.;
constexpr double kLargestContentScale = 4.;

// Upper bound for view coordinates and extents, so a size or corner never overflows a host's int32
// rect.
constexpr Steinberg::int32 kLargestCoordinate = std::numeric_limits<Steinberg::int32>::max ();

// Converts at most 128 UTF-16 characters into a zeroed 128-byte buffer, so the result is always
// terminated.
std::string asciiOf (const Steinberg::Vst::TChar* text)
{
	char ascii[128] {};
	Steinberg::UString (const_cast<Steinberg::Vst::TChar*> (text), 128).toAscii (ascii, sizeof (ascii));
	return ascii;
}

} // namespace

VST3Editor::VST3Editor (Steinberg::Vst::EditController* controller, UTF8StringPtr templateName,
                        UTF8StringPtr xmlFile)
: EditorView (controller)
, delegate (dynamic_cast<VST3EditorDelegate*> (controller))
, templateName (templateName ? templateName : "")
{
	// Parameter objects tell their dependents of changes only through the update handler.
	Steinberg::UpdateHandler::instance ();
	// Only a description that parses is kept; without one, open fails later instead of the
	// constructor.
	const std::string path = findBundleResource (xmlFile ? xmlFile : "");
	auto parsed = makeOwned<UIDescription> (CResourceDescription (path.c_str ()));
	if (!parsed->parse ())
		return;
	description = parsed;
	const UIAttributes* attributes = description->getViewAttributes (this->templateName.c_str ());
	// Without a size attribute, templateSize and rect keep their defaults.
	if (attributes && attributes->getPointAttribute ("size", templateSize))
		rect = scaledSize ();
}

// A host may release the view without removing it first.
VST3Editor::~VST3Editor ()
{
	// The window goes before the views, so the frame is never left drawing into a closed window.
	closeWindow ();
	close ();
}

bool VST3Editor::open ()
{
	// A second open while views exist succeeds without rebuilding them.
	if (frame)
		return true;
	if (!description)
		return false;
	CView* view = description->createView (templateName.c_str (), this, &subControllers);
	if (view == nullptr)
		return false;
	frame = owned (new CFrame (CRect (CPoint (0, 0), templateSize)));
	frame->setTransparency (true);
	frame->addView (view);
	// Values and watches are set up only after the whole tree is collected, and the delegate hears
	// of it last.
	collectControls (frame);
	for (CControl* control : controls)
		showParameterValue (control);
	watchParameters ();
	if (delegate)
		delegate->didOpen (this);
	return true;
}

void VST3Editor::close ()
{
	if (!frame)
		return;
	// The delegate is told while views, controls and watches are all still in place.
	if (delegate)
		delegate->willClose (this);
	// Unwatching first stops change notices reaching controls that are about to go.
	unwatchParameters ();
	// This must come before controls.clear, which it walks.
	closeOpenEdits ();
	controls.clear ();
	// A sub-controller goes before the views it drives, which may still tell it of their end.
	for (auto entry = subControllers.rbegin (); entry != subControllers.rend (); ++entry)
		delete entry->second;
	subControllers.clear ();
	frame = nullptr;
}

// The host hears the end of every edit it saw begin, even when the editor closes during a drag.
void VST3Editor::closeOpenEdits ()
{
	// endEdit is repeated until the control no longer reports editing, so each begin the host saw
	// gets its end.
	for (CControl* control : controls)
		while (control->isEditing ())
			control->endEdit ();
}

void VST3Editor::collectControls (CView* view)
{
	// A control without a bound parameter is skipped, but a container is still searched for bound
	// children.
	if (auto* control = dynamic_cast<CControl*> (view); control && parameterOf (control))
	{
		controls.push_back (control);
		if (auto* display = dynamic_cast<CParamDisplay*> (control))
			showValueTextOf (display);
	}
	if (auto* container = dynamic_cast<CViewContainer*> (view))
		for (CView* child : container->getChildren ())
			collectControls (child);
}

Steinberg::Vst::Parameter* VST3Editor::parameterOf (const CControl* control) const
{
	// A negative tag marks a control with no parameter; other tags are used directly as parameter
	// IDs.
	if (controller == nullptr || control == nullptr || control->getTag () < 0)
		return nullptr;
	return controller->getParameterObject (static_cast<Steinberg::Vst::ParamID> (control->getTag ()));
}

// A display bound to a parameter shows the controller's text for the value, and its units.
void VST3Editor::showValueTextOf (CParamDisplay* display)
{
	display->setValueToStringFunction2 ([this] (float value, std::string& result, CParamDisplay* shown) {
		auto* parameter = parameterOf (shown);
		if (parameter == nullptr || shown->getRange () == 0.f)
			return false;
		// Maps the display's value into 0 to 1, for example min 0, range 10 and value 2.5 give
		// 0.25.
		const double normalized = (value - shown->getMin ()) / shown->getRange ();
		Steinberg::Vst::String128 text {};
		if (controller->getParamStringByValue (parameter->getInfo ().id, normalized, text) !=
		    Steinberg::kResultOk)
			return false;
		// With text "2.5" and units "dB", the shown result is "2.5 dB".
		result = asciiOf (text);
		if (const std::string units = asciiOf (parameter->getInfo ().units); !units.empty ())
			result += " " + units;
		return true;
	});
}

void VST3Editor::showParameterValue (CControl* control)
{
	if (auto* parameter = parameterOf (control))
	{
		control->setValueNormalized (static_cast<float> (parameter->getNormalized ()));
		// Marks the control for redraw, since only its value changed.
		control->invalid ();
	}
}

void VST3Editor::watchParameters ()
{
	for (CControl* control : controls)
	{
		Steinberg::IPtr<Steinberg::Vst::Parameter> parameter (parameterOf (control));
		// Several controls may share one parameter; it is registered once, so one removeDependent
		// in unwatchParameters undoes it.
		if (std::find (watched.begin (), watched.end (), parameter) != watched.end ())
			continue;
		parameter->addDependent (this);
		watched.push_back (parameter);
	}
}

void VST3Editor::unwatchParameters ()
{
	for (auto& parameter : watched)
		parameter->removeDependent (this);
	watched.clear ();
}

void PLUGIN_API VST3Editor::update (Steinberg::FUnknown* changedUnknown, Steinberg::int32 message)
{
	Steinberg::guardedCall ([&] {
		auto* parameter = Steinberg::FCast<Steinberg::Vst::Parameter> (changedUnknown);
		// Notices from anything but a parameter, or other messages, go on to EditorView.
		if (parameter == nullptr || message != kChanged)
		{
			EditorView::update (changedUnknown, message);
			return;
		}
		for (CControl* control : controls)
			if (control->getTag () == static_cast<int32_t> (parameter->getInfo ().id) && !control->isEditing ())
				showParameterValue (control);
	});
}

void VST3Editor::valueChanged (CControl* control)
{
	if (!parameterOf (control))
		return;
	const auto tag = static_cast<Steinberg::Vst::ParamID> (control->getTag ());
	const double normalized = control->getValueNormalized ();
	controller->setParamNormalized (tag, normalized);
	// The host gets the value as the controller holds it after the set, not the control's raw
	// value.
	controller->performEdit (tag, controller->getParamNormalized (tag));
}

void VST3Editor::controlBeginEdit (CControl* control)
{
	if (parameterOf (control))
		controller->beginEdit (static_cast<Steinberg::Vst::ParamID> (control->getTag ()));
}

void VST3Editor::controlEndEdit (CControl* control)
{
	if (parameterOf (control))
		controller->endEdit (static_cast<Steinberg::Vst::ParamID> (control->getTag ()));
}

CView* VST3Editor::createView (const UIAttributes& attributes, const IUIDescription* uiDescription)
{
	const std::string* name = attributes.getAttributeValue ("custom-view-name");
	// Only views naming a custom view go to the delegate; nullptr leaves creation to the
	// description.
	if (delegate == nullptr || name == nullptr)
		return nullptr;
	return delegate->createCustomView (name->c_str (), attributes, uiDescription, this);
}

CView* VST3Editor::verifyView (CView* view, const UIAttributes& attributes,
                               const IUIDescription* uiDescription)
{
	return delegate ? delegate->verifyView (view, attributes, uiDescription, this) : view;
}

IController* VST3Editor::createSubController (UTF8StringPtr name, const IUIDescription* uiDescription)
{
	return delegate ? delegate->createSubController (name, uiDescription, this) : nullptr;
}

Steinberg::tresult PLUGIN_API VST3Editor::isPlatformTypeSupported (Steinberg::FIDString type)
{
	// Only the X11 embed window type is accepted, and a null type is refused.
	if (type && std::strcmp (type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0)
		return Steinberg::kResultTrue;
	return Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API VST3Editor::attached (void* parent, Steinberg::FIDString type)
{
	// An exception from opening the views or the window becomes kResultFalse for the host.
	return Steinberg::guardedCall (Steinberg::kResultFalse, [&] { return attachWindow (parent, type); });
}

// The window works in its pixels, the frame in the template's coordinates.
X11EditorWindow::Client VST3Editor::windowClient ()
{
	X11EditorWindow::Client client;
	client.paint = [this] (cairo_surface_t* surface) {
		if (!frame)
			return;
		auto context = owned (new CDrawContext (surface, contentScale));
		frame->drawInvalidRects (context);
	};
	client.needsRedraw = [this] { return frame && !frame->getInvalidRects ().empty (); };
	client.expose = [this] (const CRect& rect) {
		// Floor and ceil widen a window rect to whole frame units: at scale 2, left 3 and right 7
		// become 1 and 4.
		if (frame)
			frame->invalidRect (CRect (std::floor (rect.left / contentScale), std::floor (rect.top / contentScale),
			                           std::ceil (rect.right / contentScale),
			                           std::ceil (rect.bottom / contentScale)));
	};
	client.mouse = [this] (X11EditorWindow::MouseAction action, CPoint where, CButtonState buttons) {
		if (!frame)
			return;
		CPoint local = toFrame (where);
		switch (action)
		{
			case X11EditorWindow::MouseAction::kDown: frame->onMouseDown (local, buttons); break;
			case X11EditorWindow::MouseAction::kUp: frame->onMouseUp (local, buttons); break;
			case X11EditorWindow::MouseAction::kMoved: frame->onMouseMoved (local, buttons); break;
		}
	};
	client.wheel = [this] (CPoint where, CMouseWheelAxis axis, float distance, CButtonState buttons) {
		if (frame)
		{
			CPoint local = toFrame (where);
			frame->onWheel (local, axis, distance, buttons);
		}
	};
	client.key = [this] (bool down, VstKeyCode key) {
		if (!frame)
			return;
		if (down)
			frame->onKeyDown (key);
		else
			frame->onKeyUp (key);
	};
	client.activate = [this] (bool state) {
		if (frame)
			frame->onActivate (state);
	};
	return client;
}

CPoint VST3Editor::toFrame (const CPoint& where) const
{
	// Window pixels become frame coordinates by dividing by the content scale.
	return CPoint (where.x / contentScale, where.y / contentScale);
}

Steinberg::int32 VST3Editor::scaled (CCoord length) const
{
	// Rounds to the nearest pixel, for example 101 at scale 1.5 gives 151.5, then 152.
	return static_cast<Steinberg::int32> (std::lround (length * contentScale));
}

Steinberg::ViewRect VST3Editor::scaledSize () const
{
	return Steinberg::ViewRect (0, 0, scaled (templateSize.x), scaled (templateSize.y));
}

Steinberg::tresult PLUGIN_API VST3Editor::onSize (Steinberg::ViewRect* newSize)
{
	if (newSize == nullptr)
		return Steinberg::kInvalidArgument;
	// Widening to 64 bits keeps the difference exact, for example right at the int32 maximum with
	// left at -1.
	const int64_t width = int64_t {newSize->right} - newSize->left;
	const int64_t height = int64_t {newSize->bottom} - newSize->top;
	if (width < 0 || height < 0 || width > kLargestCoordinate || height > kLargestCoordinate)
		return Steinberg::kInvalidArgument;
	// The view accepts no size but its own current one.
	return width == rect.getWidth () && height == rect.getHeight () ? Steinberg::kResultTrue
	                                                                : Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API VST3Editor::checkSizeConstraint (Steinberg::ViewRect* constrained)
{
	if (constrained == nullptr)
		return Steinberg::kInvalidArgument;
	const Steinberg::int32 width = rect.getWidth ();
	const Steinberg::int32 height = rect.getHeight ();
	// The corner moves only when it would push the far edge past the int32 maximum; for width 800
	// it is held at most 800 below it.
	constrained->left = std::min (constrained->left, kLargestCoordinate - width);
	constrained->top = std::min (constrained->top, kLargestCoordinate - height);
	// Right and bottom always end at the corner plus the view's own extent, whatever the host
	// asked.
	constrained->right = constrained->left + width;
	constrained->bottom = constrained->top + height;
	return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API VST3Editor::setContentScaleFactor (ScaleFactor factor)
{
	// The negated range test also turns down NaN, since every comparison with it is false.
	if (!(factor >= kSmallestContentScale && factor <= kLargestContentScale))
		return Steinberg::kResultFalse;
	// An unchanged factor asks nothing of the window or the host.
	if (factor == contentScale)
		return Steinberg::kResultTrue;
	return Steinberg::guardedCall (Steinberg::kResultFalse, [&] {
		contentScale = factor;
		rect = scaledSize ();
		// The window is resized and repainted only when both window and views exist; before
		// attach, only rect changes.
		if (window && frame)
		{
			window->resize (rect.getWidth (), rect.getHeight ());
			frame->invalid ();
		}
		if (plugFrame)
		{
			Steinberg::ViewRect request = rect;
			// The host is asked for the new size through a copy, since it may change the rect it
			// is given.
			plugFrame->resizeView (this, &request);
		}
		return Steinberg::kResultTrue;
	});
}

Steinberg::tresult VST3Editor::attachWindow (void* parent, Steinberg::FIDString type)
{
	// Refuses a second attach, an unsupported type, or views that cannot be built.
	if (isAttached () || isPlatformTypeSupported (type) != Steinberg::kResultTrue || !open ())
		return Steinberg::kResultFalse;
	window = Steinberg::owned (new X11EditorWindow (windowClient ()));
	// The parent handle is an X window ID carried in the pointer, narrowed to 32 bits.
	const auto parentWindow = static_cast<uint32_t> (reinterpret_cast<uintptr_t> (parent));
	// The frame is given the window before it opens, since opening may already draw.
	frame->setPlatformFrame (window);
	if (!window->open (parentWindow, rect.getWidth (), rect.getHeight (), plugFrame))
	{
		// A failed open is undone in reverse: the frame loses the window, the window is dropped,
		// then the views close.
		frame->setPlatformFrame (nullptr);
		window = nullptr;
		close ();
		return Steinberg::kResultFalse;
	}
	return EditorView::attached (parent, type);
}

Steinberg::tresult PLUGIN_API VST3Editor::removed ()
{
	return Steinberg::guardedCall (Steinberg::kResultFalse, [this] {
		// The same order as the destructor: window, then views, then the base class.
		closeWindow ();
		close ();
		return EditorView::removed ();
	});
}

void VST3Editor::closeWindow ()
{
	if (!window)
		return;
	if (frame)
		frame->setPlatformFrame (nullptr);
	window->close ();
	window = nullptr;
}

} // namespace VSTGUI
