// State chunks handed over the way hosts' project readers hand them: a stream may deliver fewer
// bytes than asked for on each read and still answer kResultOk.
#include "tests/support/BundlePath.h"
#include "tests/support/StreamStub.h"

#include "tools/vst3host/PluginInstance.h"

#include "plugin/processor/PlugParamIds.h"
#include "plugin/processor/PlugParamState.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace veltrane_test;
using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veltrane::Host;

namespace {

/** Reads out `bytes` at most `step` bytes a call, answering kResultOk even at the end. */
class TricklingStream : public StreamStub
{
public:
	TricklingStream (StateChunk bytes, int32 step) : bytes (std::move (bytes)), step (step) {}

	tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
	{
		// Computed in int64: a position past the end gives a negative count, which the max with 0
		// below turns into an empty read.
		const auto left = static_cast<int32> (static_cast<int64> (bytes.size ()) - position);
		// Example: step 7, 30 bytes left and 100 asked for: 7 bytes are delivered.
		const int32 delivered = std::max (0, std::min ({numBytes, step, left}));
		if (delivered > 0)
			std::memcpy (buffer, bytes.data () + position, static_cast<size_t> (delivered));
		position += delivered;
		if (numBytesRead)
			*numBytesRead = delivered;
		// The answer is kResultOk even for a zero-byte read, so a reader only notices the end
		// through numBytesRead.
		return kResultOk;
	}

private:
	StateChunk bytes;
	int32 step;
};

// Every published slot away from its default, and the bypass on.
PlugParamState distinctRecord ()
{
	PlugParamState record (kNumParamSlots);
	// Each slot gets its own value, so a slot read into the wrong place shows up; e.g. tag 3 gets
	// 0.25.
	for (ParamID tag = kMixId; tag <= kDecorrBypassId; ++tag)
		record.setValue (static_cast<int32> (tag), (tag + 1) / 16.0);
	record.setBypass (true);
	return record;
}

StateChunk chunkOf (const PlugParamState& record)
{
	MemoryStream stream;
	EXPECT_EQ (record.writeState (&stream), kResultOk);
	return StateChunk (stream.getData (), stream.getData () + stream.getSize ());
}

// The two readers of the chunk, each answering what it holds afterwards as a chunk.
enum class Reader
{
	kProcessor,
	kController,
};

std::string readerName (Reader reader)
{
	return reader == Reader::kProcessor ? "processor" : "controller";
}

void PrintTo (Reader reader, std::ostream* os)
{
	*os << readerName (reader);
}

class ChunkReaders : public testing::TestWithParam<Reader>
{
protected:
	tresult hand (IBStream& stream)
	{
		if (GetParam () == Reader::kProcessor)
			return plugin.getProcessor ().getComponent ().setState (&stream);
		return controller ().setComponentState (&stream);
	}

	StateChunk held ()
	{
		// The controller's values are rebuilt into a record and written as a chunk, so both
		// readers are compared in the same byte form.
		if (GetParam () == Reader::kProcessor)
			return plugin.saveState ();
		PlugParamState record (kNumParamSlots);
		for (ParamID tag = kMixId; tag <= kDecorrBypassId; ++tag)
			record.setValue (static_cast<int32> (tag), controller ().getParamNormalized (tag));
		// The controller's bypass counts as on above 0.5, the same rule the processor applies.
		record.setBypass (controller ().getParamNormalized (kBypassId) > 0.5);
		return chunkOf (record);
	}

	IEditController& controller () { return plugin.getController ().getController (); }

	PluginModule module {veltraneBundle ()};
	PluginInstance plugin {module};
};

std::string chunkReaderName (const testing::TestParamInfo<Reader>& info)
{
	return readerName (info.param);
}

} // namespace

TEST_P (ChunkReaders, LoadTheWholeChunkDeliveredInPieces)
{
	const StateChunk chunk = chunkOf (distinctRecord ());
	for (int32 step : {1, 7})
	{
		SCOPED_TRACE (std::to_string (step) + " bytes a read");
		// Each step starts from a default record, so every slot must come from the trickled chunk
		// for the comparison to hold.
		plugin.loadState (chunkOf (PlugParamState (kNumParamSlots)));
		TricklingStream stream (chunk, step);
		ASSERT_EQ (hand (stream), kResultOk);
		EXPECT_EQ (held (), chunk);
	}
}

TEST_P (ChunkReaders, RefuseAChunkThatEndsEarlyAndKeepWhatTheyHeld)
{
	const StateChunk chunk = chunkOf (distinctRecord ());
	const StateChunk before = held ();
	ASSERT_NE (before, chunk);
	// Every cut length, from an empty stream to one byte short of the whole chunk, must be refused
	// and leave the held state unchanged.
	for (size_t length = 0; length < chunk.size (); ++length)
	{
		SCOPED_TRACE ("cut after " + std::to_string (length) + " bytes");
		TricklingStream stream (StateChunk (chunk.begin (), chunk.begin () + static_cast<std::ptrdiff_t> (length)), 7);
		EXPECT_EQ (hand (stream), kResultFalse);
		EXPECT_EQ (held (), before);
	}
}

// Runs each test once for each reader, with instances named "processor" and "controller".
INSTANTIATE_TEST_SUITE_P (Bundle, ChunkReaders, testing::Values (Reader::kProcessor, Reader::kController),
                          chunkReaderName);
