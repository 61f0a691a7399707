/*
 * Small DSPFunction, Generator and Controller subclasses for the DSP tests. Their process
 * overrides pass a lambda to runBlock, which calls a trivial render, so the base class's bypass,
 * mix and block splitting act around a known signal. ScaleBlock also counts lifecycle and render
 * calls and can be made to fail setup, teardown or reset. LinkTarget applies links and records
 * parameter 0 at every sample.
 */
#pragma once

#include "tests/support/Buffers.h"

#include "dsp/Controller.h"
#include "dsp/DSPFunction.h"
#include "dsp/Generator.h"

#include <vector>

namespace KOREMU {
namespace DSPLib {
namespace Testing {

using veltrane_test::Buffers;

// Multiplies every channel by a factor and adds an offset; the offset tells blocks apart.
class ScaleBlock : public DSPFunction
{
public:
	ScaleBlock (int32 id, int32 inputs, int32 outputs, double factor = 2.0, double offset = 0.0)
	: DSPFunction (id, inputs, outputs), factor (factor), offset (offset) {}

	int32 process32 (float** in, float** out, int32 n) override
	{
		return runBlock (in, out, n, [this] (float** i, float** o, int32 f) { render (i, o, f); });
	}
	int32 process64 (double** in, double** out, int32 n) override
	{
		return runBlock (in, out, n, [this] (double** i, double** o, int32 f) { render (i, o, f); });
	}
	int32 setup () override
	{
		++setups;
		// A failing setup returns 7 without calling the base setup; teardown and reset do likewise
		// with 8 and 9, and the counters rise in every case.
		return failSetup ? 7 : DSPFunction::setup ();
	}
	int32 teardown () override
	{
		++teardowns;
		return failTeardown ? 8 : DSPFunction::teardown ();
	}
	int32 reset () override
	{
		++resets;
		return failReset ? 9 : DSPFunction::reset ();
	}
	// Latency and tail come from the plain fields below, which tests set directly.
	uint32 getLatency () const override { return latency; }
	uint32 getTail () const override { return tail; }

	double factor;
	double offset;
	uint32 latency {0};
	uint32 tail {0};
	bool failSetup {false};
	bool failTeardown {false};
	bool failReset {false};
	int setups {0};
	int teardowns {0};
	int resets {0};
	// calls counts render invocations and largestCall holds the widest one, which shows how
	// runBlock split a call.
	int calls {0};
	int32 largestCall {0};

private:
	template <typename Sample>
	void render (Sample** in, Sample** out, int32 frames)
	{
		++calls;
		largestCall = std::max (largestCall, frames);
		for (int32 o = 0; o < getNumOutputs (); ++o)
			for (int32 i = 0; i < frames; ++i)
				out[o][i] = static_cast<Sample> (in[o % getNumInputs ()][i] * factor + offset);
	}
};

// Writes a constant to every output.
class ConstantGenerator : public Generator
{
public:
	ConstantGenerator (int32 id, int32 outputs, double value) : Generator (id, outputs), value (value) {}
	int32 process64 (double** in, double** out, int32 n) override
	{
		// Writes value to every output channel for each frame and ignores the input.
		return runBlock (in, out, n, [this] (double**, double** o, int32 f) {
			for (int32 c = 0; c < getNumOutputs (); ++c)
				for (int32 i = 0; i < f; ++i)
					o[c][i] = value;
		});
	}
	double value;
};

// A modulation source whose output at sample i is start + i * step.
class RampController : public Controller
{
public:
	RampController (int32 id, double start, double step) : Controller (id), start (start), step (step) {}
	int32 process32 (float** in, float** out, int32 n) override
	{
		return runBlock (in, out, n, [this] (float**, float** o, int32 f) { render (o, f); });
	}
	int32 process64 (double** in, double** out, int32 n) override
	{
		return runBlock (in, out, n, [this] (double**, double** o, int32 f) { render (o, f); });
	}
	double start;
	double step;

private:
	template <typename Sample>
	void render (Sample** out, int32 frames)
	{
		for (int32 i = 0; i < frames; ++i)
			out[0][i] = static_cast<Sample> (start + i * step);
	}
};

// A one-channel block with a linkable parameter 0 ("Target"); it records the value it saw at each sample.
class LinkTarget : public DSPFunction
{
public:
	LinkTarget (int32 id, int32 flags = DSPParameter::kLinkable, double minimum = -1e9, double maximum = 1e9)
	: DSPFunction (id, 1, 1)
	{
		// Adds parameter 0 with default 0.0 and the given flags and range, kLinkable unless told
		// otherwise.
		addParameter (0, u"Target", flags, 0.0, minimum, maximum);
	}
	int32 process32 (float** in, float** out, int32 n) override
	{
		return runBlock (in, out, n, [this] (float** i, float** o, int32 f) { render (i, o, f); });
	}
	int32 process64 (double** in, double** out, int32 n) override
	{
		return runBlock (in, out, n, [this] (double** i, double** o, int32 f) { render (i, o, f); });
	}
	std::vector<double> seen;

private:
	template <typename Sample>
	void render (Sample** in, Sample** out, int32 frames)
	{
		for (int32 i = 0; i < frames; ++i)
		{
			// Links are applied before the read, so seen holds the value parameter 0 had at that
			// very sample; the input passes through unchanged.
			if (hasLinks ())
				applyLinks (i);
			seen.push_back (getParameter (0, 0));
			out[0][i] = in[0][i];
		}
	}
};

} // namespace Testing
} // namespace DSPLib
} // namespace KOREMU
