#include "LiveEditorFixture.h"

using namespace live_editor;

namespace {

constexpr int kTemplateWidth = 520;
constexpr int kTemplateHeight = 300;
// Around a pixel of a flat area, this many pixels each way show its colour too.
constexpr int kFlatMargin = 2;

class ContentScaleLive : public LiveEditorFixture
{
protected:
	IPlugViewContentScaleSupport* scalingOf (OpenEditor& editor)
	{
		scaling = FUnknownPtr<IPlugViewContentScaleSupport> (editor.view);
		return scaling;
	}

	FUnknownPtr<IPlugViewContentScaleSupport> scaling;
};

// The screen has 24 bits of colour; the byte above them is padding.
constexpr uint32_t kColourBits = 0xffffffu;

std::vector<uint32_t> coloursOf (std::vector<uint32_t> pixels)
{
	for (uint32_t& p : pixels)
		p &= kColourBits;
	return pixels;
}

struct Picture
{
	ScreenArea area;
	std::vector<uint32_t> pixels;

	uint32_t at (int x, int y) const { return pixels[static_cast<size_t> (y * area.width + x)] & kColourBits; }
	bool flatAround (int x, int y, int margin) const
	{
		for (int v = y - margin; v <= y + margin; ++v)
			for (int u = x - margin; u <= x + margin; ++u)
				if (u < 0 || v < 0 || u >= area.width || v >= area.height || at (u, v) != at (x, y))
					return false;
		return true;
	}
};

} // namespace

// The same instance's editor at scale 1 and at scale 2: the second is 1040 × 600, and every flat
// area of the first (away from edges and text) is there twice as large in the same colour.
TEST_F (ContentScaleLive, AtScaleTwoTheEditorIsTwiceAsLargeWithTheSameLayout)
{
	Instance& plugin = *instances.front ();
	OpenEditor& one = open (plugin, 0);
	OpenEditor& two = open (plugin, kTemplateWidth + 20, 2.f);
	EXPECT_EQ (two.area.width, 2 * kTemplateWidth);
	EXPECT_EQ (two.area.height, 2 * kTemplateHeight);
	const ScreenArea child = display->firstChildOf (two.window);
	EXPECT_EQ (child.width, 2 * kTemplateWidth);
	EXPECT_EQ (child.height, 2 * kTemplateHeight);
	daw.runFor (50ms);
	display->writePng ({0, 0, kScreenWidth, kScreenHeight}, testing::TempDir () + "veltrane-scale-2.png");

	const Picture small {one.area, display->capture (one.area)};
	const Picture large {two.area, display->capture (two.area)};
	ASSERT_EQ (small.pixels.size () * 4, large.pixels.size ());
	int flat = 0;
	int differing = 0;
	for (int y = 0; y < small.area.height; ++y)
		for (int x = 0; x < small.area.width; ++x)
		{
			if (!small.flatAround (x, y, kFlatMargin))
				continue;
			++flat;
			for (int v = 0; v < 2; ++v)
				for (int u = 0; u < 2; ++u)
					if (large.at (2 * x + u, 2 * y + v) != small.at (x, y))
						++differing;
		}
	EXPECT_GT (flat, small.area.width * small.area.height / 2) << "most of the editor is flat areas";
	EXPECT_EQ (differing, 0);
}

// At scale 2 a drag from the bottom to the top of each slider, in the window's pixels, edits that
// slider's parameter and no other.
TEST_F (ContentScaleLive, ADragAtScaleTwoEditsTheSliderUnderThePointer)
{
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0, 2.f);
	for (const LaidOutView& view : layout.find ("CSlider"))
	{
		const auto tag = static_cast<ParamID> (view.tag);
		const ScreenArea slider {editor.area.x + 2 * view.area.x, editor.area.y + 2 * view.area.y, 2 * view.area.width,
		                         2 * view.area.height};
		display->moveTo (middle (slider), slider.y + slider.height - 6);
		display->press (kLeftButton);
		for (int y = slider.y + slider.height - 26; y > slider.y + 6; y -= 20)
			display->moveTo (middle (slider), y);
		display->moveTo (middle (slider), slider.y + 4);
		display->release (kLeftButton);
		daw.runUntil ([&] { return endsLast (plugin.log.editsOf (tag)); }, kTicksIn100ms);
		const auto edits = plugin.log.editsOf (tag);
		ASSERT_GE (edits.size (), 3u) << "tag " << tag;
		EXPECT_LT (edits[1].value, 0.1) << "the press near the bottom, tag " << tag;
		EXPECT_GT (plugin.valueOf (tag), 0.9) << "the drag to the top, tag " << tag;
		EXPECT_EQ (plugin.log.getEdits ().size (), edits.size ()) << "only tag " << tag << " was edited";
		EXPECT_EQ (plugin.log.unbalanced (), "");
		plugin.log.clear ();
	}
}

// An open editor scaled asks the host for the room, takes it with its window and, once the host has
// made the room, shows what an editor opened at that scale shows; a factor it cannot honour
// changes nothing.
TEST_F (ContentScaleLive, ScalingAnOpenEditorAsksTheHostAndGrowsItsWindow)
{
	Instance& plugin = *instances.front ();
	OpenEditor& editor = open (plugin, 0);
	IPlugViewContentScaleSupport* support = scalingOf (editor);
	ASSERT_TRUE (support);

	EXPECT_EQ (support->setContentScaleFactor (1.5f), kResultTrue);
	ASSERT_EQ (daw.getResizeRequests ().size (), 1u);
	EXPECT_TRUE (daw.runUntil ([&] { return display->firstChildOf (editor.window).width == 780; }, kTicksIn100ms));
	EXPECT_EQ (daw.getResizeRequests ().back ().getWidth (), 780);
	EXPECT_EQ (daw.getResizeRequests ().back ().getHeight (), 450);
	ViewRect size;
	editor.view->getSize (&size);
	EXPECT_EQ (size.getWidth (), 780);
	EXPECT_EQ (size.getHeight (), 450);
	const ScreenArea child = display->firstChildOf (editor.window);
	EXPECT_EQ (child.width, 780);
	EXPECT_EQ (child.height, 450);

	display->resizeWindow (editor.window, 780, 450);
	editor.area = {editor.area.x, editor.area.y, 780, 450};
	const OpenEditor& opened = open (plugin, 800, 1.5f);
	const auto expected = coloursOf (display->capture (opened.area));
	EXPECT_TRUE (daw.runUntil ([&] { return coloursOf (display->capture (editor.area)) == expected; }, kTicksIn100ms));

	EXPECT_EQ (support->setContentScaleFactor (8.f), kResultFalse);
	EXPECT_EQ (daw.getResizeRequests ().size (), 1u) << "no request for a factor refused";
	EXPECT_EQ (display->firstChildOf (editor.window).width, 780);

	// A size the host offers that the view cannot take leaves its window as it is.
	ViewRect larger (0, 0, 1000, 700);
	EXPECT_EQ (editor.view->onSize (&larger), kResultFalse);
	EXPECT_EQ (display->firstChildOf (editor.window).width, 780);
	EXPECT_EQ (display->firstChildOf (editor.window).height, 450);
}
