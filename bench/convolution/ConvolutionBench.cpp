/*
 * Benchmarks the convolution code at three scales: the raw block products (Karatsuba against
 * direct), the 16 x 16 leaf splits on each vector unit, and whole blocks run through setup,
 * process64 and teardown (one convolver, a decorrelation pair with or without a shared input side,
 * many pairs round-robin, and the frequency shifter). Every input is uniform noise from a fixed
 * seed, so runs repeat exactly. Each timed loop writes into the same output buffers and hides them
 * from the optimiser. countSamples then turns the iteration count into items and a realtime rate.
 */
#include "dsp/Convolver.h"
#include "dsp/DSPAlgo.h"
#include "dsp/HShifterConvCont.h"
#include "dsp/ProductKernels.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace KOREMU::DSPLib;

namespace {

// Used both as the blocks' sample rate and to turn sample counts into seconds of audio in
// countSamples.
constexpr double kRate = 48000.0;
constexpr int32 kHostBlock = 512;

// Returns count samples uniform in [-1, 1) from a Mersenne Twister seeded with seed; one seed
// always gives the same sequence, so the inputs differ only by seed.
std::vector<double> noise (size_t count, unsigned seed)
{
	std::mt19937 generator (seed);
	std::uniform_real_distribution<double> uniform (-1.0, 1.0);
	std::vector<double> s (count);
	for (double& x : s)
		x = uniform (generator);
	return s;
}

// Items are the samples of one block product; "realtime" is seconds of 48 kHz audio per second.
void countSamples (benchmark::State& state, int64_t samplesPerIteration)
{
	// The realtime counter divides the same sample total by kRate, and kIsRate then divides by
	// wall time: 1000 iterations of 512 samples is 512000 samples, about 10.7 s of audio.
	state.SetItemsProcessed (state.iterations () * samplesPerIteration);
	state.counters["realtime"] = benchmark::Counter (static_cast<double> (state.iterations ()) *
	                                                     static_cast<double> (samplesPerIteration) / kRate,
	                                                 benchmark::Counter::kIsRate);
}

void karatsubaProduct (benchmark::State& state)
{
	const auto n = static_cast<int32> (state.range (0));
	// Separate seeds make a and b two different signals.
	const std::vector<double> a = noise (static_cast<size_t> (n), 1u), b = noise (static_cast<size_t> (n), 2u);
	// out and scratch each get 2n slots for an n-sample pair of inputs.
	std::vector<double> out (2 * static_cast<size_t> (n)), scratch (2 * static_cast<size_t> (n));
	for (auto _ : state)
	{
		Convolver::karatsubaProduct (out.data (), a.data (), b.data (), n, scratch.data ());
		// DoNotOptimize with ClobberMemory keeps the writes to out from being dropped as dead, so
		// every iteration really computes the product.
		benchmark::DoNotOptimize (out.data ());
		benchmark::ClobberMemory ();
	}
	// Counts n, not 2n: items are the input samples of one product.
	countSamples (state, n);
}

void directProduct (benchmark::State& state)
{
	const auto n = static_cast<int32> (state.range (0));
	const std::vector<double> a = noise (static_cast<size_t> (n), 1u), b = noise (static_cast<size_t> (n), 2u);
	// The direct product is given no scratch buffer.
	std::vector<double> out (2 * static_cast<size_t> (n));
	for (auto _ : state)
	{
		Convolver::directProduct (out.data (), a.data (), b.data (), n);
		benchmark::DoNotOptimize (out.data ());
		benchmark::ClobberMemory ();
	}
	countSamples (state, n);
}

// Splits into leaves (three 16 x 16 leaf products, the differences and the combine) on each
// vector unit: one split, or two of one input as the decorrelation pair runs them. The convolvers
// run the unit that ProductKernels::chosen names. Items are leaves.
void leafSplit (benchmark::State& state)
{
	// range(0) is cast straight to Width, so the argument list must use the enum's own values.
	const auto width = static_cast<ProductKernels::Width> (state.range (0));
	// The second argument is 1 or 2; only 2 runs the pair form.
	const bool pair = state.range (1) == 2;
	// Compares by enum order against the widest unit this machine offers and skips any wider one.
	if (width > ProductKernels::widest ())
	{
		state.SkipWithError ("this processor lacks the unit");
		return;
	}
	constexpr int32 n = ProductKernels::kLeafSplitLength;
	const std::vector<double> a = noise (n, 5u), other = noise (n, 6u), b = noise (n, 7u);
	std::vector<double> out (2 * n), otherOut (2 * n);
	// Both splits take b as their second operand; they differ in the first operand (a or other)
	// and in the output buffer.
	const ProductKernels::LeafSplit first {out.data (), a.data (), b.data ()};
	const ProductKernels::LeafSplit second {otherOut.data (), other.data (), b.data ()};
	for (auto _ : state)
	{
		if (pair)
			ProductKernels::leafSplitPairAt (width, first, second);
		else
			ProductKernels::leafSplitAt (width, first);
		benchmark::DoNotOptimize (out.data ());
		benchmark::DoNotOptimize (otherOut.data ());
		benchmark::ClobberMemory ();
	}
	// Three leaf products per split, times the split count: 3 for one split, 6 for a pair.
	state.SetItemsProcessed (state.iterations () * 3 * state.range (1));
	// Reads 1 when this width is the one the convolvers run, otherwise 0.
	state.counters["chosen"] = ProductKernels::chosen () == width;
}

// Host blocks of 512 samples through a set-up block, one channel, 64-bit.
void runBlock (benchmark::State& state, DSPFunction& block)
{
	block.setSampleRate (kRate);
	block.setBlockSize (kHostBlock);
	block.setSampleSize (1);
	// A nonzero result from setup means failure; the benchmark is skipped and process64 is never
	// called.
	if (block.setup () != 0)
	{
		state.SkipWithError ("setup failed");
		return;
	}
	std::vector<double> in = noise (kHostBlock, 3u), out (kHostBlock);
	// process64 takes arrays of channel pointers, one channel here on each side.
	double* inputs[] = {in.data ()};
	double* outputs[] = {out.data ()};
	for (auto _ : state)
	{
		block.process64 (inputs, outputs, kHostBlock);
		benchmark::DoNotOptimize (out.data ());
		benchmark::ClobberMemory ();
	}
	// Teardown comes after the timed loop, so it is not counted.
	block.teardown ();
	countSamples (state, kHostBlock);
}

void convolverBlock (benchmark::State& state)
{
	const auto length = static_cast<int32> (state.range (0));
	// owned takes over the reference new returns, so the IPtr releases the convolver when the
	// function ends.
	Steinberg::IPtr<Convolver> convolver = Steinberg::owned (new Convolver (0, 1));
	const std::vector<double> response = noise (static_cast<size_t> (length), 4u);
	// The impulse response is set before runBlock calls setup.
	convolver->setImpulseResponse (response.data (), length);
	runBlock (state, *convolver);
}

// The decorrelation stage's shape: two convolvers of one input side by side, sharing their input
// side (shared 1) or each on its own (shared 0). Items are the samples of the input.
void convolverPair (benchmark::State& state)
{
	const auto length = static_cast<int32> (state.range (0));
	Steinberg::IPtr<DSPAlgo> pair = Steinberg::owned (new DSPAlgo (0, 1, 2, kParallelTopology));
	// addFunction's result is cast back to Convolver to reach setImpulseResponse and shareInput.
	auto* first = static_cast<Convolver*> (pair->addFunction (new Convolver (1, 1)));
	auto* second = static_cast<Convolver*> (pair->addFunction (new Convolver (2, 1)));
	const std::vector<double> a = noise (static_cast<size_t> (length), 4u), b = noise (static_cast<size_t> (length), 5u);
	first->setImpulseResponse (a.data (), length);
	second->setImpulseResponse (b.data (), length);
	// A nonzero shared argument links the two input sides before setup.
	if (state.range (1) != 0)
		first->shareInput (*second);
	pair->setSampleRate (kRate);
	pair->setBlockSize (kHostBlock);
	pair->setSampleSize (1);
	if (pair->setup () != 0)
	{
		state.SkipWithError ("setup failed");
		return;
	}
	std::vector<double> in = noise (kHostBlock, 3u), outA (kHostBlock), outB (kHostBlock);
	double* inputs[] = {in.data ()};
	// outA and outB take the two convolvers' outputs.
	double* outputs[] = {outA.data (), outB.data ()};
	for (auto _ : state)
	{
		pair->process64 (inputs, outputs, kHostBlock);
		benchmark::DoNotOptimize (outA.data ());
		benchmark::DoNotOptimize (outB.data ());
		benchmark::ClobberMemory ();
	}
	pair->teardown ();
	// Items are input samples, not the two outputs' samples together.
	countSamples (state, kHostBlock);
}

// Many decorrelation pairs, each with its own input, run round-robin on blocks of 128 as a host
// runs its tracks' effects: each call finds the caches as the other pairs left them. Items are the
// samples of one pair's input, so the time per item is per pair.
void pairSession (benchmark::State& state)
{
	// This block of 128 is shorter than kHostBlock.
	constexpr int32 block = 128;
	const auto length = static_cast<int32> (state.range (0));
	const auto count = static_cast<size_t> (state.range (1));
	// All pairs share the same two responses; only their inputs differ.
	const std::vector<double> a = noise (static_cast<size_t> (length), 4u), b = noise (static_cast<size_t> (length), 5u);
	std::vector<Steinberg::IPtr<DSPAlgo>> pairs;
	for (size_t p = 0; p < count; ++p)
	{
		Steinberg::IPtr<DSPAlgo> pair = Steinberg::owned (new DSPAlgo (0, 1, 2, kParallelTopology));
		auto* first = static_cast<Convolver*> (pair->addFunction (new Convolver (1, 1)));
		auto* second = static_cast<Convolver*> (pair->addFunction (new Convolver (2, 1)));
		first->setImpulseResponse (a.data (), length);
		second->setImpulseResponse (b.data (), length);
		first->shareInput (*second);
		pair->setSampleRate (kRate);
		pair->setBlockSize (block);
		pair->setSampleSize (1);
		pair->setup ();
		pairs.push_back (pair);
	}
	std::vector<std::vector<double>> inputs;
	for (size_t p = 0; p < count; ++p)
		inputs.push_back (noise (block, static_cast<unsigned> (10 + p)));
	// Every pair writes into this one output buffer pair.
	std::vector<double> outA (block), outB (block);
	double* outputs[] = {outA.data (), outB.data ()};
	for (auto _ : state)
	{
		for (size_t p = 0; p < count; ++p)
		{
			double* in[] = {inputs[p].data ()};
			pairs[p]->process64 (in, outputs, block);
		}
		benchmark::ClobberMemory ();
	}
	for (auto& pair : pairs)
		pair->teardown ();
	// Counts each pair's 128 input samples: with 16 pairs, one iteration is 16 x 128 = 2048 items.
	state.SetItemsProcessed (state.iterations () * static_cast<int64_t> (count) * block);
}

void shifterBlock (benchmark::State& state)
{
	Steinberg::IPtr<HShifterConvCont> shifter = Steinberg::owned (new HShifterConvCont (0, 1));
	// The shift of 250.0 is set before runBlock calls setup.
	shifter->setParameter (HShifterConvCont::kFrequencyShiftParam, true, false, 250.0);
	runBlock (state, *shifter);
}

} // namespace

// Multiplier 2 gives lengths 512, 1024, 2048 and 4096.
BENCHMARK (karatsubaProduct)->RangeMultiplier (2)->Range (512, 4096);
BENCHMARK (directProduct)->RangeMultiplier (2)->Range (512, 4096);
BENCHMARK (convolverBlock)->RangeMultiplier (2)->Range (512, 4096);
// ArgsProduct runs all four combinations of length and shared.
BENCHMARK (convolverPair)->ArgNames ({"length", "shared"})->ArgsProduct ({{1024, 4096}, {0, 1}});
// Two lengths times three pair counts make six runs.
BENCHMARK (pairSession)->ArgNames ({"length", "pairs"})->ArgsProduct ({{1024, 4096}, {1, 16, 64}});
BENCHMARK (shifterBlock);
// Three widths times two split counts; widths the machine lacks are skipped at run time.
BENCHMARK (leafSplit)
    ->ArgNames ({"width", "splits"})
    ->ArgsProduct ({{ProductKernels::kBaseline, ProductKernels::kAvx2, ProductKernels::kAvx512}, {1, 2}})
    ->Unit (benchmark::kNanosecond);
