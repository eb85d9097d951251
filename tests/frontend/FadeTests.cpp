// The screen fade drawn through OpenGL ES on Mesa and read back: its colour over the time of a
// fade-in, a fade-out and the hero's white flash, what it draws before and after (and that it
// draws nothing once it has finished), and when it counts as ready.

#include "FadeInOut.h"
#include "GraphicsGLFixture.h"
#include "UniqueTimer.h"

#include <functional>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kBlack = 0x000000;
constexpr u32 kRed = 0xFF0000;
constexpr u32 kHalfGrey = 0x808080; // black at alpha 127 over white
constexpr u32 kDimWhite = 0x7F7F7F; // white at alpha 127 over black

bool NearColour(u32 rgb, u32 expected, u32 tolerance = 3)
{
	for (u32 shift : {0u, 8u, 16u})
	{
		const s32 a = (rgb >> shift) & 0xFF;
		const s32 b = (expected >> shift) & 0xFF;
		if (static_cast<u32>(a > b ? a - b : b - a) > tolerance)
			return false;
	}
	return true;
}

// The game's portrait framebuffer with the 2D layer over it, as start-up leaves it, and a game
// clock the test steps by hand.
class FadeOnScreen : public mwtest::GraphicsGLFixture
{
public:
	FadeOnScreen() : GraphicsGLFixture(320, 480, EOO_ROT270) {}

	//! ms of game time in frames of at most 50 ms (the game clock takes no longer steps), each
	//! over a background of one colour that the fade then draws over; a frame of 0 ms when ms is
	//! 0. The middle of the screen after the last frame, whose GL draws LastDraws keeps.
	u32 Run(FadeInOut& fade, int ms, u32 background)
	{
		do
		{
			const int step = ms < 50 ? ms : 50;
			Application->GetTimer()->Tick(step);
			Driver->beginScene();
			Driver->setClearColor(SColor(0xFF000000u | background));
			Driver->clearBuffers(ECBF_COLOR | ECBF_DEPTH);
			fade.draw();
			Driver->endScene();
			ms -= step;
		} while (ms > 0);
		LastDraws = Driver->getDrawCallCount() + Driver->getDrawCall2DCount();
		return Pixel(Width / 2, Height / 2);
	}

	u32 LastDraws = 0;
};

struct SFrame
{
	int Ms;         // game time run before the screen is read
	u32 Rgb;        // the screen's middle after the fade drew
	bool Ready;
	s32 Mode;       // 0 idle (nothing drawn), 1 fade-in, 2 fade-out
};

struct SFadeCase
{
	const char* What;
	u32 Background;
	std::function<void(FadeInOut&)> Start;
	std::vector<SFrame> Frames;
};

TEST_F(FadeOnScreen, ColoursOverTheTimeOfAFade)
{
	using Fade = FadeInOut;
	const SFadeCase cases[] = {
		{"fade-in with the default pair: opaque black to clear, then nothing", kWhite,
			[](Fade& f) { f.fadeIn(1000); },
			{{0, kBlack, false, 1}, {500, kHalfGrey, false, 1}, {500, kWhite, true, 1}, {16, kWhite, true, 0},
				{16, kWhite, true, 0}}},
		{"fade-out with the default pair: clear to opaque black, which stays", kWhite,
			[](Fade& f) { f.fadeOut(1000); },
			{{0, kWhite, false, 2}, {500, kHalfGrey, false, 2}, {499, kBlack, false, 2}, {1, kBlack, true, 2},
				{60, kBlack, true, 2}, {60, kBlack, true, 2}}},
		{"the white flash: opaque white to clear, and it keeps drawing clear", kBlack,
			[](Fade& f) {
				f.setColor(SColor(0x00000000u), SColor(0xFFFFFFFFu));
				f.fadeOut(1000);
			},
			{{0, kWhite, false, 2}, {500, kDimWhite, false, 2}, {600, kBlack, true, 2}, {60, kBlack, true, 2}}},
		{"a fade of no length is at its end at once", kWhite,
			[](Fade& f) { f.fadeOut(0); },
			{{0, kBlack, true, 2}, {16, kBlack, true, 2}}},
	};
	for (const SFadeCase& c : cases)
	{
		SCOPED_TRACE(c.What);
		FadeInOut fade;
		EXPECT_TRUE(fade.isReady()) << "ready before any fade";
		c.Start(fade);
		int step = 0;
		for (const SFrame& f : c.Frames)
		{
			SCOPED_TRACE(testing::Message() << "step " << step++);
			const u32 rgb = Run(fade, f.Ms, c.Background);
			EXPECT_TRUE(NearColour(rgb, f.Rgb)) << std::hex << rgb << " instead of " << f.Rgb;
			EXPECT_EQ(fade.isReady(), f.Ready);
			EXPECT_EQ(fade.m_mode, f.Mode);
		}
	}
}

// Once its time is up a fade's colour stands still: it keeps the screen as it was at its end
// without drawing, unless its end colour is only part transparent.
TEST_F(FadeOnScreen, AFinishedFadeDrawsNothing)
{
	using Fade = FadeInOut;
	const struct
	{
		const char* What;
		u32 Background;
		std::function<void(FadeInOut&)> Start;
		u32 Rgb;
		u32 Draws;
	} cases[] = {
		{"fade-out to opaque black", kWhite, [](Fade& f) { f.fadeOut(300); }, kBlack, 0},
		{"the white flash, ending clear", kBlack,
			[](Fade& f) {
				f.setColor(SColor(0x00000000u), SColor(0xFFFFFFFFu));
				f.fadeOut(300);
			},
			kBlack, 0},
		{"fade-in", kWhite, [](Fade& f) { f.fadeIn(300); }, kWhite, 0},
		{"fade-out to half-transparent black stays blended", kWhite,
			[](Fade& f) {
				f.setColor(SColor(0x80000000u), SColor(0x00000000u));
				f.fadeOut(300);
			},
			0x7F7F7F, 1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.What);
		FadeInOut fade;
		c.Start(fade);
		Run(fade, 150, c.Background);
		EXPECT_EQ(LastDraws, 1u) << "a running fade draws one quad";
		// Its last frame ends the fade's time; the ones after go on without it.
		for (int ms : {150, 50, 50})
		{
			const u32 rgb = Run(fade, ms, c.Background);
			EXPECT_TRUE(NearColour(rgb, c.Rgb)) << std::hex << rgb << " instead of " << c.Rgb;
			EXPECT_EQ(LastDraws, c.Draws);
		}
	}
}

TEST_F(FadeOnScreen, TheNextFadeTakesThePairSetWhileIdleAndResetEndsIt)
{
	FadeInOut fade;
	fade.setColor(SColor(0xFFFF0000u));
	EXPECT_EQ(Run(fade, 16, kWhite), kWhite);
	fade.fadeIn(400);
	EXPECT_TRUE(NearColour(Run(fade, 0, kWhite), kRed)) << "the fade-in starts at the opaque colour";

	// A pair given while a fade runs applies at once, in the running fade's direction.
	fade.setColor(SColor(0xFF000000u), SColor(0x00000000u));
	EXPECT_TRUE(NearColour(Run(fade, 200, kWhite), kHalfGrey));

	fade.reset();
	EXPECT_TRUE(fade.isReady());
	EXPECT_EQ(Run(fade, 16, kWhite), kWhite) << "nothing is drawn after a reset";
	EXPECT_EQ(fade.m_mode, FadeInOut::FADE_IDLE);
}

} // namespace
