/*
 * Runs a container's members. Functions and controllers sit in two lists, and each list pairs
 * every member with a Cable slot and an id index. Settings pass down to every member; setup
 * configures and sets up each one and then gives it a Cable, and teardown drops the Cables. Each
 * call runs the controllers into their Cables first. It then runs the functions in series, side by
 * side or one per input channel by the topology, using the Cables as intermediate or own outputs.
 */
#include "dsp/DSPAlgo.h"

#include <cstring>

namespace KOREMU {
namespace DSPLib {

namespace {
// The capacity a list gets on its first add when reserve was not called before.
constexpr int32 kInitialMembers = 10;

// Picks the Cable's array for the sample type; a Cable of the other width has that array null, so
// callers get null.
template <typename Sample>
Sample** buffersOf (const Cable& cable);

template <>
float** buffersOf<float> (const Cable& cable)
{
	return cable.getBuffers32 ();
}

template <>
double** buffersOf<double> (const Cable& cable)
{
	return cable.getBuffers64 ();
}
} // namespace

// --- member lists ---

template <typename Block>
Block* DSPAlgo::Members<Block>::add (Block* block)
{
	// Adopts the caller's reference without adding one, so the list owns the block and a throw
	// below releases it.
	Steinberg::IPtr<Block> adopted (block, false);
	if (!created)
		reserve (kInitialMembers);
	const size_t position = blocks.size ();
	blocks.push_back (adopted);
	try
	{
		cables.emplace_back ();
		// A repeated id points the index at the new member; the earlier one stays in the list but
		// can no longer be found by id.
		index[block->getId ()] = position;
	}
	catch (...)
	{
		// The member and its Cable slot go together, so the lists never differ in length.
		cables.resize (position);
		blocks.pop_back ();
		throw;
	}
	return block;
}

template <typename Block>
void DSPAlgo::Members<Block>::reserve (int32 count)
{
	// Only the first reserve, or the first add, sizes the lists; later calls change nothing.
	if (created)
		return;
	if (count > 0)
	{
		blocks.reserve (static_cast<size_t> (count));
		cables.reserve (static_cast<size_t> (count));
	}
	created = true;
}

template <typename Block>
bool DSPAlgo::Members<Block>::remove (int32 id)
{
	// False only when the list was never reserved or added to; an unknown id counts as removed.
	if (!created)
		return false;
	auto it = index.find (id);
	if (it == index.end ())
		return true;
	const size_t position = it->second;
	index.erase (it);
	blocks.erase (blocks.begin () + static_cast<std::ptrdiff_t> (position));
	cables.erase (cables.begin () + static_cast<std::ptrdiff_t> (position));
	// Later members shift down one place: removing position 1 of 3 moves the member at 2 to 1.
	for (auto& entry : index)
	{
		if (entry.second > position)
			--entry.second;
	}
	return true;
}

template <typename Block>
Block* DSPAlgo::Members<Block>::find (int32 id) const
{
	auto it = index.find (id);
	return it == index.end () ? nullptr : blocks.at (it->second).get ();
}

template <typename Block>
Cable* DSPAlgo::Members<Block>::cableOf (int32 id) const
{
	auto it = index.find (id);
	return it == index.end () ? nullptr : cables.at (it->second).get ();
}

template <typename Block>
void DSPAlgo::Members<Block>::releaseCables ()
{
	// Empties each slot, last first, but keeps the slots, so cables stays as long as blocks.
	for (size_t i = cables.size (); i-- > 0;)
		cables[i] = nullptr;
}

template <typename Block>
void DSPAlgo::Members<Block>::releaseAll ()
{
	// Releases members and Cables from the back, in reverse order of adding.
	while (!blocks.empty ())
		blocks.pop_back ();
	while (!cables.empty ())
		cables.pop_back ();
	index.clear ();
}

// --- construction and membership ---

DSPAlgo::DSPAlgo (int32 id, int32 numInputs, int32 numOutputs)
: DSPAlgo (id, numInputs, numOutputs, kSeriesTopology)
{
}

DSPAlgo::DSPAlgo (int32 id, int32 numInputs, int32 numOutputs, int32 topology)
: DSPFunction (id, numInputs, numOutputs)
, topology (topology)
{
	// The container mark is what makes a parent's clear recurse into this block as a DSPAlgo.
	setContainer ();
	// Its members hold delay lines that must follow the input.
	keepRunningWhileBypassed ();
}

DSPAlgo::~DSPAlgo ()
{
	if (setUp)
		teardown ();
	functions.releaseAll ();
	controllers.releaseAll ();
}

DSPFunction* DSPAlgo::addFunction (DSPFunction* function)
{
	return functions.add (function);
}

void DSPAlgo::reserveFunctions (int32 count)
{
	functions.reserve (count);
}

DSPFunction* DSPAlgo::getFunction (int32 id) const
{
	return functions.find (id);
}

Cable* DSPAlgo::getCable (int32 id) const
{
	return functions.cableOf (id);
}

bool DSPAlgo::removeFunction (int32 id)
{
	return functions.remove (id);
}

Controller* DSPAlgo::addController (Controller* controller)
{
	return controllers.add (controller);
}

void DSPAlgo::reserveControllers (int32 count)
{
	controllers.reserve (count);
}

Controller* DSPAlgo::findController (int32 id) const
{
	return controllers.find (id);
}

Cable* DSPAlgo::getControllerCable (int32 id) const
{
	return controllers.cableOf (id);
}

bool DSPAlgo::removeController (int32 id)
{
	return controllers.remove (id);
}

void DSPAlgo::clear ()
{
	// Empties nested containers first, then drops every member and Cable; setUp is cleared without
	// a teardown call.
	for (auto& child : functions.blocks)
	{
		if (child->isContainer ())
			static_cast<DSPAlgo*> (child.get ())->clear ();
	}
	functions.releaseAll ();
	controllers.releaseAll ();
	setUp = false;
}

// --- configuration ---

void DSPAlgo::setSampleRate (double rate)
{
	for (auto& child : functions.blocks)
		child->setSampleRate (rate);
	for (auto& controller : controllers.blocks)
		controller->setSampleRate (rate);
	DSPFunction::setSampleRate (rate);
}

void DSPAlgo::setBlockSize (int32 frames)
{
	for (auto& child : functions.blocks)
		child->setBlockSize (frames);
	for (auto& controller : controllers.blocks)
		controller->setBlockSize (frames);
	DSPFunction::setBlockSize (frames);
}

void DSPAlgo::setSampleSize (int32 size)
{
	for (auto& child : functions.blocks)
		child->setSampleSize (size);
	for (auto& controller : controllers.blocks)
		controller->setSampleSize (size);
	DSPFunction::setSampleSize (size);
}

DSPFunction* DSPAlgo::findFunction (int32 id)
{
	for (auto& child : functions.blocks)
	{
		if (DSPFunction* found = child->findFunction (id))
			return found;
	}
	return DSPFunction::findFunction (id);
}

// Series latencies add and the side-by-side ones take the larger: members of 64 and 128 give 192
// in series and 128 otherwise. Any other topology gives 0.
uint32 DSPAlgo::combineLatency (uint32 a, uint32 b) const
{
	switch (topology)
	{
		case kSeriesTopology: return a + b;
		case kParallelTopology:
		case kPerChannelTopology: return a > b ? a : b;
		default: return 0;
	}
}

uint32 DSPAlgo::getLatency () const
{
	uint32 total = 0;
	for (auto& child : functions.blocks)
		total = combineLatency (total, child->getLatency ());
	return combineLatency (total, getOwnLatency ());
}

uint32 DSPAlgo::getTail () const
{
	// The tail is the longest of its own and each member's, whatever the topology.
	uint32 longest = getOwnTail ();
	for (auto& child : functions.blocks)
		longest = std::max (longest, child->getTail ());
	return longest;
}

// --- life cycle ---

template <typename Block>
void DSPAlgo::configureMember (Block& member)
{
	member.setSampleRate (getSampleRate ());
	member.setBlockSize (getBlockSize ());
	member.setSampleSize (getSampleSize ());
	// Every member is handed the scratch the container passes on, so the graph keeps a single one.
	member.shareBypassScratch (scratchForMembers ());
}

template <typename Block>
int32 DSPAlgo::setupMembers (Members<Block>& members)
{
	for (size_t i = 0; i < members.blocks.size (); ++i)
	{
		Block& member = *members.blocks[i];
		configureMember (member);
		// The first failing member stops the loop before it gets its Cable; the members after it
		// are not set up.
		if (int32 status = member.setup ())
			return status;
		// The Cable matches the member's output count, block size and sample size; any call longer
		// than that skips the member.
		members.cables[i] = Steinberg::owned (
		    new Cable (member.getNumOutputs (), member.getBlockSize (), member.getSampleSize ()));
	}
	return 0;
}

int32 DSPAlgo::setup ()
{
	// setUp is set before the members, so it stays true after a failed setup and the destructor
	// still tears down.
	setUp = true;
	if (int32 status = setupMembers (functions))
		return status;
	if (int32 status = setupMembers (controllers))
		return status;
	return DSPFunction::setup ();
}

int32 DSPAlgo::teardown ()
{
	setUp = false;
	for (auto& child : functions.blocks)
	{
		// Returns at the first member that fails, before that list's Cables are released and
		// before the controllers are torn down.
		if (int32 status = child->teardown ())
			return status;
	}
	functions.releaseCables ();
	for (auto& controller : controllers.blocks)
	{
		if (int32 status = controller->teardown ())
			return status;
	}
	controllers.releaseCables ();
	return 0;
}

int32 DSPAlgo::reset ()
{
	for (auto& child : functions.blocks)
	{
		if (int32 status = child->reset ())
			return status;
	}
	for (auto& controller : controllers.blocks)
	{
		if (int32 status = controller->reset ())
			return status;
	}
	return DSPFunction::reset ();
}

// --- processing ---

int32 DSPAlgo::process32 (float** inputs, float** outputs, int32 frames)
{
	return runBlock (inputs, outputs, frames,
	                 [this] (float** in, float** out, int32 n) { runChildren (in, out, n); });
}

int32 DSPAlgo::process64 (double** inputs, double** outputs, int32 frames)
{
	return runBlock (inputs, outputs, frames,
	                 [this] (double** in, double** out, int32 n) { runChildren (in, out, n); });
}

// The buffers of the member at this position, or null when it has no Cable that can take a
// call of this width, length and channel count.
template <typename Sample>
Sample** DSPAlgo::usableBuffers (size_t position, int32 frames, int32 channels) const
{
	const Cable* cable = functions.cables[position].get ();
	// E.g. a Cable of 512 frames refuses a call of 1024, and a Cable of 2 channels refuses a
	// member that needs 3.
	if (!cable || cable->getFrames () < frames || cable->getChannels () < channels)
		return nullptr;
	return buffersOf<Sample> (*cable);
}

bool DSPAlgo::acceptsInputs (DSPFunction& child, int32 inputs) const
{
	return child.getKind () == kGeneratorKind || child.getNumInputs () == inputs;
}

template <typename Sample>
int32 DSPAlgo::runControllers (int32 frames)
{
	for (size_t i = 0; i < controllers.blocks.size (); ++i)
	{
		Controller& controller = *controllers.blocks[i];
		const Cable* cable = controllers.cables[i].get ();
		// A controller without a fitting Cable is skipped for this call; controllers get no
		// inputs.
		if (!cable || cable->getFrames () < frames || cable->getChannels () < controller.getNumOutputs ())
			continue;
		Sample** out = buffersOf<Sample> (*cable);
		if (!out)
			continue;
		int32 status = 0;
		if constexpr (sizeof (Sample) == sizeof (float))
			status = controller.process32 (nullptr, out, frames);
		else
			status = controller.process64 (nullptr, out, frames);
		if (status)
			return status;
	}
	return 0;
}

template <typename Sample>
int32 DSPAlgo::runChildren (Sample** inputs, Sample** outputs, int32 frames)
{
	// Controllers run first, so their output for this call exists before any function runs; a
	// controller's error stops the call.
	if (int32 status = runControllers<Sample> (frames))
		return status;
	switch (topology)
	{
		case kSeriesTopology: return runSeries (inputs, outputs, frames);
		case kParallelTopology: return runSideBySide (inputs, outputs, frames, false);
		case kPerChannelTopology: return runSideBySide (inputs, outputs, frames, true);
		default: return 0;
	}
}

namespace {
template <typename Sample>
int32 processMember (DSPFunction& member, Sample** in, Sample** out, int32 frames)
{
	if constexpr (sizeof (Sample) == sizeof (float))
		return member.process32 (in, out, frames);
	else
		return member.process64 (in, out, frames);
}
} // namespace

template <typename Sample>
int32 DSPAlgo::runSeries (Sample** inputs, Sample** outputs, int32 frames)
{
	const size_t count = functions.blocks.size ();
	for (size_t i = 0; i < count; ++i)
	{
		DSPFunction& child = *functions.blocks[i];
		if (!functions.cables[i])
			continue;
		const bool first = i == 0;
		const bool last = i + 1 == count;
		Sample** in = inputs;
		if (!first)
		{
			DSPFunction& previous = *functions.blocks[i - 1];
			in = usableBuffers<Sample> (i - 1, frames, previous.getNumOutputs ());
			if (!in || !acceptsInputs (child, previous.getNumOutputs ()))
				continue;
		}
		else if (!acceptsInputs (child, getNumInputs ()))
			continue;

		Sample** out = outputs;
		if (last)
		{
			// The last member writes straight into the container's outputs, and only when its
			// output count equals the container's.
			if (child.getNumOutputs () != getNumOutputs ())
				continue;
		}
		else
		{
			// Earlier members write their own Cable, which the next member then reads as its
			// input.
			out = usableBuffers<Sample> (i, frames, child.getNumOutputs ());
			if (!out)
				continue;
		}
		if (int32 status = processMember (child, in, out, frames))
			return status;
	}
	return 0;
}

template <typename Sample>
int32 DSPAlgo::runSideBySide (Sample** inputs, Sample** outputs, int32 frames, bool perChannel)
{
	// o is the next container output, and members fill consecutive outputs in order: members of 2
	// and 1 outputs fill outputs 0-1 and then 2.
	int32 o = 0;
	for (size_t j = 0; j < functions.blocks.size (); ++j)
	{
		DSPFunction& child = *functions.blocks[j];
		const int32 childOutputs = child.getNumOutputs ();
		Sample** own = usableBuffers<Sample> (j, frames, childOutputs);
		if (!own)
		{
			// A member without a usable Cable still moves o on, so later members keep their
			// outputs.
			o += childOutputs;
			continue;
		}
		const bool generator = child.getKind () == kGeneratorKind;
		const int32 channel = static_cast<int32> (j);
		Sample** in = inputs;
		bool runs = acceptsInputs (child, getNumInputs ());
		if (perChannel)
		{
			// Per channel, member j gets input j alone and runs only with one input; a generator
			// always runs, with null inputs when there is no channel j.
			const bool hasChannel = channel < getNumInputs () && inputs;
			runs = (generator || (child.getNumInputs () == 1 && hasChannel));
			in = hasChannel ? inputs + channel : nullptr;
		}
		if (runs)
		{
			if (int32 status = processMember (child, in, own, frames))
				return status;
		}
		// The Cable is copied whether or not the member ran; outputs past the container's count
		// are dropped, and null channels are left alone.
		for (int32 k = 0; k < childOutputs && o < getNumOutputs (); ++k, ++o)
		{
			if (outputs && outputs[o] && own[k] && frames > 0)
				std::memcpy (outputs[o], own[k], sizeof (Sample) * static_cast<size_t> (frames));
		}
	}
	return 0;
}

// Runs the controllers and then the topology directly, without the runBlock wrapper that process32
// and process64 use.
int32 DSPAlgo::processChildren (float** inputs, float** outputs, int32 frames)
{
	return runChildren (inputs, outputs, frames);
}

int32 DSPAlgo::processChildren (double** inputs, double** outputs, int32 frames)
{
	return runChildren (inputs, outputs, frames);
}

// The series path alone, with no controllers and no topology switch; the parallel and per-channel
// entries below do the same for their paths.
int32 DSPAlgo::processSeries (float** inputs, float** outputs, int32 frames)
{
	return runSeries (inputs, outputs, frames);
}

int32 DSPAlgo::processSeries (double** inputs, double** outputs, int32 frames)
{
	return runSeries (inputs, outputs, frames);
}

int32 DSPAlgo::processParallel (float** inputs, float** outputs, int32 frames)
{
	return runSideBySide (inputs, outputs, frames, false);
}

int32 DSPAlgo::processParallel (double** inputs, double** outputs, int32 frames)
{
	return runSideBySide (inputs, outputs, frames, false);
}

int32 DSPAlgo::processPerChannel (float** inputs, float** outputs, int32 frames)
{
	return runSideBySide (inputs, outputs, frames, true);
}

int32 DSPAlgo::processPerChannel (double** inputs, double** outputs, int32 frames)
{
	return runSideBySide (inputs, outputs, frames, true);
}

} // namespace DSPLib
} // namespace KOREMU
