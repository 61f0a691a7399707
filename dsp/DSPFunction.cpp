/*
 * Implements the shared base of every processing block: it creates and looks up parameters by
 * number and sub-index, stores values in a way that also steers bypass and mix, resolves
 * modulation links, and provides the base, mix and crossfade stages that runPiece calls in that
 * order. All parameters live in one keyed list. The Mix and Bypass pointers are caches that are
 * re-resolved after every add, and the bypassed flag is renewed after every store. setup needs the
 * sample rate and block size set first, because it prepares each parameter's smoother, the fader
 * and any scratch from them. The stages are templates over the sample type, reached through the
 * 32- and 64-bit virtual wrappers.
 */
#include "dsp/DSPFunction.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace KOREMU {
namespace DSPLib {

namespace {

template <typename Sample>
void zeroChannel (Sample* channel, int32 frames)
{
	// Null channels and non-positive counts are skipped, so a negative frame count never reaches
	// memset as a huge size_t.
	if (channel && frames > 0)
		std::memset (channel, 0, sizeof (Sample) * static_cast<size_t> (frames));
}

template <typename Sample>
void copyChannel (const Sample* from, Sample* to, int32 frames)
{
	// A same-buffer copy is skipped, because the input already sits in the output and memcpy must
	// not get overlapping ranges.
	if (from && to && from != to && frames > 0)
		std::memcpy (to, from, sizeof (Sample) * static_cast<size_t> (frames));
}

} // namespace

DSPFunction::DSPFunction (int32 id, int32 numInputs, int32 numOutputs)
: keys (numInputs, numOutputs)
, id (id)
, numInputs (numInputs)
, numOutputs (numOutputs)
, pieces (numInputs, numOutputs)
{
	// Mix defaults to fully wet with a range of 0 to 1. Bypass gets no range, so any value is
	// stored and isSet decides whether it counts.
	addParameter (kMixParamNo, u"Mix", 0, 1.0, 0.0, 1.0);
	addParameter (kBypassParamNo, u"Bypass", 0, 0.0);
}

void DSPFunction::resolveSharedParameters ()
{
	// The pointers are re-resolved after every add, so they track the list as it grows.
	mixParameter = parameters.find (getParameterKey (kMixParamNo, 0));
	bypassParameter = parameters.find (getParameterKey (kBypassParamNo, 0));
	noteBypass ();
}

void DSPFunction::noteBypass ()
{
	// This stays false until Bypass exists, which covers the constructor's Mix add that runs
	// first.
	bypassed = bypassParameter && isSet (bypassParameter->getPlainValue ());
}

DSPFunction::~DSPFunction ()
{
	parameters.clear ();
}

void DSPFunction::setSampleRate (double rate) { sampleRate = rate; }
int32 DSPFunction::getNumInputs () const { return numInputs; }
int32 DSPFunction::getNumOutputs () const { return numOutputs; }
void DSPFunction::setBlockSize (int32 frames) { blockSize = frames; }
int32 DSPFunction::getBlockSize () const { return blockSize; }
void DSPFunction::setSampleSize (int32 size) { sampleSize = size; }
int32 DSPFunction::getSampleSize () const { return sampleSize; }
int32 DSPFunction::getKind () const { return kind; }
uint32 DSPFunction::getLatency () const { return latency; }
uint32 DSPFunction::getTail () const { return tail; }
int32 DSPFunction::teardown () { return 0; }

DSPFunction* DSPFunction::findFunction (int32 wanted)
{
	// A plain block finds only itself; the method is virtual, so an override may search further.
	return wanted == id ? this : nullptr;
}

int32 DSPFunction::setup ()
{
	// Each parameter takes the block's rate before its smoothing coefficients are derived from it.
	// The first nonzero status ends the loop, leaving later parameters and the fader unprepared.
	for (int32 i = 0; i < parameters.size (); ++i)
	{
		DSPParameter* p = parameters.at (i);
		p->setSampleRate (sampleRate);
		if (int32 status = p->prepareSmoothing ())
			return status;
	}
	fader.prepare (sampleRate);
	// Only blocks that keep running while bypassed need scratch outputs, which are sized for every
	// output at the block size and sample size.
	if (keepsRunning)
		scratchForMembers ()->reserve (numOutputs, blockSize, sampleSize);
	return 0;
}

BypassScratch* DSPFunction::scratchForMembers ()
{
	// The scratch is made on first demand when none was handed down through shareBypassScratch;
	// owned adopts the new object's reference.
	if (!bypassScratch)
		bypassScratch = Steinberg::owned (new BypassScratch);
	return bypassScratch;
}

float** DSPFunction::bypassedOutputs (float**, int32 frames) const
{
	// The pointer argument only picks the sample type. The result is null unless the block keeps
	// running and has a scratch, and runPiece reads null as a signal to skip the work while
	// bypassed.
	return keepsRunning && bypassScratch ? bypassScratch->buffers32 (frames) : nullptr;
}

double** DSPFunction::bypassedOutputs (double**, int32 frames) const
{
	return keepsRunning && bypassScratch ? bypassScratch->buffers64 (frames) : nullptr;
}

int32 DSPFunction::reset ()
{
	// Clearing is deferred: the next basePart zeroes that call's outputs once and then drops the
	// flag.
	clearOutputs = true;
	return 0;
}

// --- parameters ---

DSPParameter* DSPFunction::findParameter (int32 paramNo, int32 sub) const
{
	// An out-of-range sub-index finds nothing, even for Mix and Bypass.
	if (!keys.holds (sub))
		return nullptr;
	if (sub == 0 && paramNo == kBypassParamNo)
		return bypassParameter;
	if (sub == 0 && paramNo == kMixParamNo)
		return mixParameter;
	return parameters.find (getParameterKey (paramNo, sub));
}

void DSPFunction::addParameter (int32 paramNo, const char16* name, int32 flags, double defaultValue,
                                double minimum, double maximum)
{
	// Instances by channel take a key per pair, and a block without inputs or outputs has none.
	int32 instances = 1;
	// kPerInput wins when both flags are set. For example, 2 inputs with kPerInput give subs 0 and
	// 1, each with its own key and the shared base key that resolveLinks uses to recover the
	// number and sub-index.
	if (flags & DSPParameter::kPerInput)
		instances = keys.channelPairs () > 0 ? numInputs : 0;
	else if (flags & DSPParameter::kPerPair)
		instances = keys.channelPairs ();
	const uint32 baseKey = keys.baseKeyOf (paramNo);
	for (int32 sub = 0; sub < instances; ++sub)
	{
		auto* p = new DSPParameter (keys.keyOf (paramNo, sub), name, flags, defaultValue);
		p->setRange (minimum, maximum);
		p->setBaseKey (baseKey);
		parameters.add (p);
	}
	// Runs after every add so the Mix and Bypass caches and the link reservation match the grown
	// list.
	resolveSharedParameters ();
	reserveLinks ();
}

void DSPFunction::addParameter (int32 paramNo, const char16* name, int32 flags, double defaultValue)
{
	// With these bounds, clamp leaves every finite value unchanged.
	addParameter (paramNo, name, flags, defaultValue, -DBL_MAX, DBL_MAX);
}

double DSPFunction::getParameter (int32 paramNo, int32 sub)
{
	DSPParameter* p = findParameter (paramNo, sub);
	return p ? p->getValue () : 0.0;
}

void DSPFunction::setGroupMembers (const DSPParameter& p, bool setBase, bool force, double value)
{
	for (int32 i = 0; i < parameters.size (); ++i)
	{
		DSPParameter* q = parameters.at (i);
		// Every grouped parameter with the same id takes the value, including the one passed in.
		// Each member still applies its own kIgnoreUnforced and range.
		if (q->hasFlag (DSPParameter::kGrouped) && q->getGroupId () == p.getGroupId ())
			q->setValue (setBase, force, value);
	}
}

void DSPFunction::setParameter (int32 paramNo, int32 sub, bool setBase, bool force, double value)
{
	if (DSPParameter* p = findParameter (paramNo, sub))
		setFound (*p, paramNo, setBase, force, value);
}

void DSPFunction::setFound (DSPParameter& found, int32 paramNo, bool setBase, bool force, double value)
{
	storeValue (found, setBase, force, value);
	steerBaseStages (paramNo, value);
}

void DSPFunction::storeValue (DSPParameter& found, bool setBase, bool force, double value)
{
	// Group id 0 means no group, so a parameter flagged kGrouped with id 0 is set alone.
	if (found.hasFlag (DSPParameter::kGrouped) && found.getGroupId () != 0)
		setGroupMembers (found, setBase, force, value);
	else
		found.setValue (setBase, force, value);
	noteBypass ();
}

// "Bypass" and "Mix" steer the block sequence by the value as passed, before any clamping: every
// set of "Bypass" on an effect starts a crossfade (also to the value it holds), and "Mix" below 1
// turns the mix stage on.
void DSPFunction::steerBaseStages (int32 paramNo, double value)
{
	// Only effects crossfade. For other kinds a Bypass set changes only the stored value, which
	// basePart acts on at the next call. A NaN Mix turns the stage on, but mixStage itself returns
	// at once for NaN or exactly 1.
	if (paramNo == kBypassParamNo && kind == kEffectKind)
		fader.fadeTowards (isSet (value));
	else if (paramNo == kMixParamNo)
		mixActive = value < 1.0 || std::isnan (value);
}

void DSPFunction::setParameter (int32 paramNo, bool setBase, bool force, double value)
{
	setParameter (paramNo, 0, setBase, force, value);
}

void DSPFunction::setBypassImmediately (bool bypassed)
{
	// Relies on the Bypass parameter that the constructor adds. force bypasses kIgnoreUnforced,
	// setBase makes the value the base too, and jumpTo puts the fader at its end state instead of
	// fading.
	storeValue (*bypassParameter, true, true, bypassed ? 1.0 : 0.0);
	fader.jumpTo (bypassed);
}

void DSPFunction::setSmoothingMode (int32 paramNo, int32 sub, int32 mode)
{
	if (DSPParameter* p = findParameter (paramNo, sub))
		p->setSmoothingMode (mode);
}

void DSPFunction::setSmoothingMode (int32 paramNo, int32 mode)
{
	setSmoothingMode (paramNo, 0, mode);
}

void DSPFunction::setParameterGroup (int32 paramNo, int32 sub, int32 groupId)
{
	if (DSPParameter* p = findParameter (paramNo, sub))
		p->setGroupId (groupId);
}

void DSPFunction::setParameterGroup (int32 paramNo, int32 groupId)
{
	setParameterGroup (paramNo, 0, groupId);
}

// --- modulation links ---

void DSPFunction::markFollowers (int32 groupId)
{
	for (int32 i = 0; i < parameters.size (); ++i)
	{
		DSPParameter* q = parameters.at (i);
		// Both kGrouped and kLinkable must be set. A follower reports itself as unsmoothed, so its
		// reads return the plain value as links set it.
		if (q->getGroupId () == groupId && q->hasFlag (DSPParameter::kGrouped | DSPParameter::kLinkable))
			q->setFollower (true);
	}
}

ParameterLink* DSPFunction::linkParameter (DSPFunction* source, int32 paramNo, int32 sub, int32 mode)
{
	DSPParameter* p = findParameter (paramNo, sub);
	// Only kLinkable instances accept a link; any earlier link on the instance is replaced and
	// destroyed with its unique_ptr.
	if (!p || !p->hasFlag (DSPParameter::kLinkable))
		return nullptr;
	p->setLink (std::make_unique<ParameterLink> (source, mode, 1));
	// From now on every piece runs resolveLinks.
	linked = true;
	reserveLinks ();
	if (p->hasFlag (DSPParameter::kGrouped) && p->getGroupId () != 0)
		markFollowers (p->getGroupId ());
	return p->getLink ();
}

ParameterLink* DSPFunction::linkParameter (DSPFunction* source, int32 paramNo, int32 mode)
{
	return linkParameter (source, paramNo, 0, mode);
}

// Room for every parameter, so that resolving the links never allocates.
void DSPFunction::reserveLinks ()
{
	if (linked)
		links.reserve (parameters.size ());
}

// Once per piece: which parameters have a link whose source runs. Nothing a piece does moves a
// source's "Bypass", which no link can reach.
void DSPFunction::resolveLinks ()
{
	// Rebuilt at every piece, so a link whose source is not active drops out.
	links.clear ();
	for (int32 position = 0; position < parameters.size (); ++position)
	{
		DSPParameter* p = parameters.at (position);
		ParameterLink* link = p->getLink ();
		if (!link || !p->hasFlag (DSPParameter::kLinkable) || !link->isSourceActive ())
			continue;
		const ParameterKeys::Instance instance = keys.instanceOf (p->getKey (), p->getBaseKey ());
		// What setParameter would find under that number and sub-index, if anything.
		DSPParameter* target = findParameter (instance.paramNo, instance.sub);
		const bool grouped = target && target->hasFlag (DSPParameter::kGrouped) && target->getGroupId () != 0;
		const bool shared = instance.paramNo == kBypassParamNo || instance.paramNo == kMixParamNo;
		// The last flag is set only for a found target that is neither grouped nor Mix or Bypass,
		// the cases whose store does more than set one value.
		links.add ({p, link, target, instance.paramNo, link->sourceChannel (), target && !grouped && !shared});
	}
}

// --- processing ---

template <typename Sample>
int32 DSPFunction::basePart (Sample** inputs, Sample** outputs, int32 frames)
{
	// Remembered first, even for a call that returns early, so links read this call's outputs;
	// runBlock overwrites it with the whole call after its pieces.
	lastCall.remember (outputs, frames);
	if (clearOutputs)
	{
		if (outputs)
		{
			for (int32 o = 0; o < numOutputs; ++o)
				zeroChannel (outputs[o], frames);
		}
		clearOutputs = false;
	}
	if (!isBypassed ())
		return 0;
	// Bypassed generators and controllers output silence, since they have no input to pass on.
	if (kind == kGeneratorKind || kind == kControllerKind)
	{
		if (outputs)
		{
			for (int32 o = 0; o < numOutputs; ++o)
				zeroChannel (outputs[o], frames);
		}
		return 0;
	}
	// Pass-through needs an effect with at least as many outputs as inputs. Otherwise, and for
	// renderers, a bypassed call leaves the outputs as they are.
	if (kind != kEffectKind || numInputs > numOutputs || !inputs || !outputs)
		return 0;
	for (int32 i = 0; i < numInputs; ++i)
	{
		// Inputs repeat across the outputs: with 2 inputs and 4 outputs, input 0 goes to outputs 0
		// and 2, and input 1 goes to outputs 1 and 3.
		for (int32 o = i; o < numOutputs; o += numInputs)
			copyChannel (inputs[i], outputs[o], frames);
	}
	return 0;
}

template <typename Sample>
int32 DSPFunction::mixStage (Sample** dry, Sample** outputs, int32 frames)
{
	// Read once per call, so Mix stays constant across a piece.
	const double m = getParameter (kMixParamNo, 0);
	if (m == 1.0 || std::isnan (m) || getNumInputs () <= 0 || !dry || !outputs)
		return 0;
	// Only channels that have both a dry input and an output are mixed; any extra outputs stay
	// fully wet.
	const int32 channels = std::min (getNumInputs (), numOutputs);
	for (int32 c = 0; c < channels; ++c)
	{
		for (int32 i = 0; i < frames; ++i)
		{
			const double d = dry[c][i];
			// Each sample becomes dry + (wet - dry) * m: with m = 0.25, wet 1.0 and dry 0.0 the
			// result is 0.25.
			outputs[c][i] = static_cast<Sample> ((static_cast<double> (outputs[c][i]) - d) * m + d);
		}
	}
	return 0;
}

// A fade-out that ends here resets the block, unless it keeps running while bypassed.
template <typename Sample>
int32 DSPFunction::bypassFade (Sample** dry, Sample** outputs, int32 frames)
{
	if (frames < 1 || kind != kEffectKind || !dry || !outputs)
		return 0;
	// reset is virtual, so a derived block clears its own state here, in addition to flagging the
	// next outputs for zeroing.
	if (fader.advance (dry, outputs, frames, numInputs, numOutputs) && !keepsRunning)
		reset ();
	return 0;
}

int32 DSPFunction::process32 (float** inputs, float** outputs, int32 frames)
{
	// Only the base part runs here; derived blocks wrap their work in runBlock, whose runPiece
	// calls this base version directly.
	return basePart (inputs, outputs, frames);
}

int32 DSPFunction::process64 (double** inputs, double** outputs, int32 frames)
{
	return basePart (inputs, outputs, frames);
}

int32 DSPFunction::mix32 (float** dry, float** outputs, int32 frames)
{
	return mixStage (dry, outputs, frames);
}

int32 DSPFunction::mix64 (double** dry, double** outputs, int32 frames)
{
	return mixStage (dry, outputs, frames);
}

int32 DSPFunction::bypassFade32 (float** dry, float** outputs, int32 frames)
{
	return bypassFade (dry, outputs, frames);
}

int32 DSPFunction::bypassFade64 (double** dry, double** outputs, int32 frames)
{
	return bypassFade (dry, outputs, frames);
}

} // namespace DSPLib
} // namespace KOREMU
