/*
 * Implements the root frame. Invalidations are clipped to the frame, collected, and passed on to
 * an attached platform frame, then drawn in one clipped pass by drawInvalidRects. Keys go to the
 * focus view; a mouse press picks that view, and deactivation parks it in inactiveFocusView until
 * the window is active again.
 */
#include "vstgui/lib/cframe.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/platform/iplatformframe.h"

#include <algorithm>

namespace VSTGUI {
namespace {

CRect intersection (const CRect& a, const CRect& b)
{
	return CRect (std::max (a.left, b.left), std::max (a.top, b.top), std::min (a.right, b.right),
	              std::min (a.bottom, b.bottom));
}

} // namespace

CFrame::CFrame (const CRect& size) : CViewContainer (CRect (0, 0, size.getWidth (), size.getHeight ()))
{
}

void CFrame::invalidRect (const CRect& rect)
{
	const CRect visible = intersection (rect, getViewSize ());
	// The platform is told only when the list accepts the rectangle and a platform frame is
	// attached.
	if (invalidRects.add (visible) && platform)
		platform->invalidRect (visible);
}

bool CFrame::drawInvalidRects (CDrawContext* context)
{
	if (invalidRects.empty ())
		return false;
	// Read before the list is cleared; the clip below is built from rects.
	const auto rects = invalidRects.data ();
	// Views drawn now may invalidate again; those rectangles wait for the next round.
	invalidRects.clear ();
	cairo_t* cr = context->getCairoContext ();
	cairo_save (cr);
	for (const CRect& r : rects)
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
	// The clip covers the union of all the rectangles, so one draw pass serves them all.
	cairo_clip (cr);
	CViewContainer::draw (context);
	cairo_restore (cr);
	return true;
}

void CFrame::draw (CDrawContext* context)
{
	// A full draw covers every pending rectangle, so the list is emptied first.
	invalidRects.clear ();
	CViewContainer::draw (context);
}

int32_t CFrame::onKeyDown (VstKeyCode& keyCode)
{
	return focusView ? focusView->onKeyDown (keyCode) : -1;
}

int32_t CFrame::onKeyUp (VstKeyCode& keyCode)
{
	return focusView ? focusView->onKeyUp (keyCode) : -1;
}

// On reactivation, a focus view chosen by a press while inactive is kept.
void CFrame::onActivate (bool state)
{
	if (!state)
	{
		if (focusView)
			inactiveFocusView = focusView;
		focusView = nullptr;
		return;
	}
	if (focusView == nullptr)
		focusView = inactiveFocusView;
	inactiveFocusView = nullptr;
}

CMouseEventResult CFrame::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	inactiveFocusView = nullptr;
	setFocusView (findFocusViewAt (where));
	return CViewContainer::onMouseDown (where, buttons);
}

bool CFrame::removeAll (bool withForget)
{
	focusView = nullptr;
	inactiveFocusView = nullptr;
	return CViewContainer::removeAll (withForget);
}

} // namespace VSTGUI
