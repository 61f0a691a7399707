/*
 * Runs a single-threaded event loop for the editor code. Each pass of runOnce waits in poll on
 * every registered descriptor, for no longer than the time until the nearest timer is due. It then
 * dispatches the readable descriptors and fires the timers whose time has come. Callbacks may
 * register or unregister handlers mid-pass, so both steps iterate over copies and check the live
 * lists before each call. runUntil budgets in frame ticks rather than wall-clock time, and
 * resizeView logs each request before handing it to the view's onSize.
 */
#include "DawPlugFrame.h"

#include <algorithm>
#include <poll.h>

using namespace Steinberg;
using namespace std::chrono;

namespace {

// Keeps a test that never sees its condition from hanging.
constexpr milliseconds kGiveUpAfter {20000};

} // namespace

void DawPlugFrame::runFor (milliseconds duration)
{
	// The end is fixed once. Each pass waits at most for the time left, so a loop with nothing
	// registered sleeps in poll until the end instead of spinning.
	const auto end = Clock::now () + duration;
	for (auto now = Clock::now (); now < end; now = Clock::now ())
		runOnce (duration_cast<milliseconds> (end - now));
}

bool DawPlugFrame::runUntil (const std::function<bool ()>& done, int maxFrameTicks)
{
	// The budget is counted from the ticks fired so far: with frameTicks at 40 and maxFrameTicks 6
	// (kTicksIn100ms), the loop stops once frameTicks reaches 46.
	const int last = frameTicks + maxFrameTicks;
	// Without a pacing timer frameTicks never grows, so this wall-clock cap is the only thing that
	// ends the wait.
	const auto giveUp = Clock::now () + kGiveUpAfter;
	while (!done ())
	{
		if (frameTicks >= last || Clock::now () > giveUp)
			return done ();
		runOnce (milliseconds (kFrameTick));
	}
	return true;
}

void DawPlugFrame::runOnce (milliseconds maxWait)
{
	auto wait = maxWait;
	const auto now = Clock::now ();
	for (const Timer& timer : timers)
		wait = std::min (wait, duration_cast<milliseconds> (std::max (timer.due - now, Clock::duration::zero ())));
	dispatchReadyDescriptors (wait);
	fireDueTimers ();
}

void DawPlugFrame::dispatchReadyDescriptors (milliseconds wait)
{
	std::vector<pollfd> fds;
	for (const auto& entry : eventHandlers)
		fds.push_back ({entry.fd, POLLIN, 0});
	// The copy keeps fds[i] paired with handlers[i] and holds a reference to each handler, even if
	// a handler called earlier in this loop unregisters another.
	const auto handlers = eventHandlers;
	// Both a timeout (0) and a poll error (-1) skip dispatch; the poll timeout is in whole
	// milliseconds.
	if (poll (fds.data (), fds.size (), static_cast<int> (wait.count ())) <= 0)
		return;
	for (size_t i = 0; i < fds.size (); ++i)
		if ((fds[i].revents & POLLIN) && hasEventHandler (handlers[i].handler))
			handlers[i].handler->onFDIsSet (handlers[i].fd);
}

// A callback may register or unregister timers, so each one is looked up again before it fires.
void DawPlugFrame::fireDueTimers ()
{
	// The pacer is chosen from this snapshot: the first registered timer with a period of at most
	// 16 ms. Erasing keeps the order, so it is the oldest one still registered.
	const auto due = timers;
	// Several editors refresh on timers of their own; the oldest of them paces the screen.
	auto pacer = std::find_if (due.begin (), due.end (), [] (const Timer& t) { return t.period <= kFrameTick; });
	for (const Timer& entry : due)
	{
		Timer* timer = findTimer (entry.handler);
		const auto now = Clock::now ();
		if (timer == nullptr || now < timer->due)
			continue;
		// The next due time is counted from now, not from the old due time. A timer of period 16
		// that fires 40 ms late is next due 16 ms from now, with no burst of catch-up calls.
		timer->due = now + milliseconds (timer->period);
		// Only the pacer's firings advance frameTicks; other fast timers do not.
		if (pacer != due.end () && pacer->handler == entry.handler)
			++frameTicks;
		// The handler is called through the snapshot's reference, so it stays alive even if it
		// unregisters itself in onTimer.
		entry.handler->onTimer ();
	}
}

bool DawPlugFrame::hasEventHandler (Linux::IEventHandler* handler) const
{
	return std::any_of (eventHandlers.begin (), eventHandlers.end (),
	                    [&] (const EventHandler& e) { return e.handler.get () == handler; });
}

DawPlugFrame::Timer* DawPlugFrame::findTimer (Linux::ITimerHandler* handler)
{
	auto it = std::find_if (timers.begin (), timers.end (), [&] (const Timer& t) { return t.handler.get () == handler; });
	return it == timers.end () ? nullptr : &*it;
}

void DawPlugFrame::callEveryKeptHandler ()
{
	// The lists are moved out before any call. clear then puts them in a known empty state, since
	// a moved-from vector's contents are unspecified.
	const auto handlers = std::move (keptEventHandlers);
	keptEventHandlers.clear ();
	for (const auto& entry : handlers)
		entry.handler->onFDIsSet (entry.fd);
	const auto timerHandlers = std::move (keptTimers);
	keptTimers.clear ();
	for (const auto& handler : timerHandlers)
		handler->onTimer ();
	// From here on, registrations are no longer kept.
	keepingHandlers = false;
}

// A host that gives the view the room it asks for tells it its new size.
tresult PLUGIN_API DawPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
	if (view == nullptr || newSize == nullptr)
		return kInvalidArgument;
	// The request is logged even when the view then refuses it; the view's own answer is returned.
	resizeRequests.push_back (*newSize);
	return view->onSize (newSize);
}

tresult PLUGIN_API DawPlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	// A handler can be registered once; a second descriptor for the same handler is refused.
	if (handler == nullptr || hasEventHandler (handler))
		return kInvalidArgument;
	// The IPtr takes a reference, so the loop keeps the handler alive while it is registered.
	eventHandlers.push_back ({IPtr<Linux::IEventHandler> (handler), fd});
	if (keepingHandlers)
		keptEventHandlers.push_back (eventHandlers.back ());
	return kResultOk;
}

tresult PLUGIN_API DawPlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
	auto it = std::find_if (eventHandlers.begin (), eventHandlers.end (),
	                        [&] (const EventHandler& e) { return e.handler.get () == handler; });
	if (it == eventHandlers.end ())
		return kInvalidArgument;
	eventHandlers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API DawPlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	// A zero period, a null handler or a handler already registered is refused.
	if (handler == nullptr || milliseconds == 0 || findTimer (handler))
		return kInvalidArgument;
	// The first firing is one period after registration, not at once.
	timers.push_back ({IPtr<Linux::ITimerHandler> (handler), milliseconds, Clock::now () + std::chrono::milliseconds (milliseconds)});
	if (keepingHandlers)
		keptTimers.emplace_back (handler);
	return kResultOk;
}

tresult PLUGIN_API DawPlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
	auto it = std::find_if (timers.begin (), timers.end (), [&] (const Timer& t) { return t.handler.get () == handler; });
	if (it == timers.end ())
		return kInvalidArgument;
	// The kept lists are left untouched, so a kept handler outlives its unregistration.
	timers.erase (it);
	return kResultOk;
}
