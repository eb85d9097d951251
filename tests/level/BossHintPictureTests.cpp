// Every boss hint in every language, as the short hint of the HUD's button and as the automatic
// hint with its two paragraphs, drawn by the level through OpenGL ES on Mesa as the player sees
// it (the portrait framebuffer shown in landscape, after a zoomed-out pass of the level) and read
// back: the texts lie inside the panel and the panel, frame and all, inside the screen.

#include "FontManager.h"
#include "GSLevel.h"
#include "GameGlobals.h"
#include "GraphicsGLFixture.h"
#include "LangMgr.h"
#include "mzDialogBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace irr;

namespace
{

struct Box
{
	int left = 480, top = 320, right = -1, bottom = -1;
	bool Empty() const { return right < left; }
	void Add(int x, int y)
	{
		left = std::min(left, x);
		top = std::min(top, y);
		right = std::max(right, x);
		bottom = std::max(bottom, y);
	}
};

class BossHintPicture : public mwtest::GraphicsGLFixture
{
protected:
	BossHintPicture() : GraphicsGLFixture(320, 480, video::EOO_ROT270) {}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (!HasFatalFailure())
		{
			ASSERT_NE(Singleton<FontManager>::GetSingletonPtr(), nullptr);
		}
	}

	void TearDown() override
	{
		LangMgr::SetLangId(LangMgr::LANG_EN);
		GraphicsGLFixture::TearDown();
	}

	//! The level's hint over a level pass that leaves its camera far off and zoomed out, as a
	//! running level's frame does.
	std::vector<unsigned char> Draw(GSLevel& level)
	{
		Frame([&] {
			Gfx->m_worldScale = 0.75f;
			Gfx->Start2DRender(2000.0f, 1700.0f);
			Gfx->End2DRender();
			level.DrawHint();
			Gfx->m_worldScale = 1.0f;
		});
		s32 w = 0, h = 0;
		std::vector<unsigned char> rgb = ReadDisplayRGB(w, h);
		EXPECT_EQ(w, 480);
		EXPECT_EQ(h, 320);
		return rgb;
	}

	// A design-screen rectangle in the landscape picture: the part of the 1280 x 720 design
	// screen the player sees is CAMERA_WIDTH wide, centred, at 480 / CAMERA_WIDTH.
	static Box InPicture(const core::rect<int>& r)
	{
		const double scale = 480.0 / CAMERA_WIDTH;
		const int seenLeft = (SCREEN_WIDTH - CAMERA_WIDTH) / 2;
		Box b;
		b.left = static_cast<int>((r.UpperLeftCorner.X - seenLeft) * scale);
		b.top = static_cast<int>(r.UpperLeftCorner.Y * scale);
		b.right = static_cast<int>((r.LowerRightCorner.X - seenLeft) * scale);
		b.bottom = static_cast<int>(r.LowerRightCorner.Y * scale);
		return b;
	}
};

TEST_F(BossHintPicture, EveryHintLiesInsideItsPanelAndThePanelInsideTheScreen)
{
	for (int lang = 0; lang < LangMgr::LANG_COUNT; ++lang)
	{
		const auto id = static_cast<LangMgr::MULTILANG>(lang);
		LangMgr::SetLangId(id);
		ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(id), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT))
			<< lang;
		for (const mzBossHintDialog::HintEntry& hint : mzBossHintDialog::HINTS)
			for (const bool automatic : {false, true})
			{
				SCOPED_TRACE("language " + std::to_string(lang) + ", boss class " + std::to_string(hint.classId) +
					(automatic ? ", automatic hint" : ", short hint"));
				GSLevel level;
				level.m_pHintDialog = std::make_unique<mzBossHintDialog>();
				level.m_bHintShown = true;
				mzBossHintDialog& dialog = *level.m_pHintDialog;
				dialog.m_bAutoShow = automatic;
				ASSERT_TRUE(dialog.SetBossID(hint.classId));
				dialog.m_countdown = 0.0f; // the prompt shows (the game clock stands at 0)
				const std::vector<unsigned char> withTexts = Draw(level);
				// The same panel without its texts and prompt.
				dialog.m_title.clear();
				dialog.m_text.clear();
				dialog.m_text2.clear();
				dialog.m_countdown = 1000.0f;
				const std::vector<unsigned char> panelOnly = Draw(level);

				// The panel: the rectangle grown by its edge, all of it on the screen.
				Box panel;
				for (int y = 0; y < 320; ++y)
					for (int x = 0; x < 480; ++x)
					{
						const unsigned char* p = &panelOnly[(static_cast<size_t>(y) * 480 + x) * 3];
						if (p[0] > 0x40 || p[1] > 0x40 || p[2] > 0x40)
							panel.Add(x, y);
					}
				ASSERT_FALSE(panel.Empty());
				core::rect<int> outer = dialog.m_rect;
				outer.UpperLeftCorner -= core::position2d<int>(mzBossHintDialog::kPanelEdge, mzBossHintDialog::kPanelEdge);
				outer.LowerRightCorner += core::position2d<int>(mzBossHintDialog::kPanelEdge, mzBossHintDialog::kPanelEdge);
				const Box expected = InPicture(outer);
				EXPECT_NEAR(panel.left, expected.left, 2);
				EXPECT_NEAR(panel.top, expected.top, 2);
				EXPECT_NEAR(panel.right, expected.right, 2);
				EXPECT_NEAR(panel.bottom, expected.bottom, 2);
				EXPECT_GT(panel.left, 0);
				EXPECT_GT(panel.top, 0);
				EXPECT_LT(panel.right, 479);
				EXPECT_LT(panel.bottom, 319);

				// The texts: whatever they changed lies inside the white edge, with a pixel of
				// filtering.
				core::rect<int> inside = dialog.m_rect;
				const int fill = mzBossHintDialog::kPanelEdge / 2;
				inside.UpperLeftCorner -= core::position2d<int>(fill, fill);
				inside.LowerRightCorner += core::position2d<int>(fill, fill);
				const Box allowed = InPicture(inside);
				Box text;
				int outside = 0;
				std::string firstOutside;
				for (int y = 0; y < 320; ++y)
					for (int x = 0; x < 480; ++x)
					{
						const size_t at = (static_cast<size_t>(y) * 480 + x) * 3;
						bool changed = false;
						for (int c = 0; c < 3; ++c)
							changed = changed || std::abs(withTexts[at + c] - panelOnly[at + c]) > 0x30;
						if (!changed)
							continue;
						text.Add(x, y);
						if (x < allowed.left || x > allowed.right || y < allowed.top || y > allowed.bottom)
						{
							if (outside++ == 0)
								firstOutside = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
						}
					}
				ASSERT_FALSE(text.Empty()) << "the texts were drawn";
				EXPECT_EQ(outside, 0) << "text outside the panel, first at " << firstOutside;
				// The title starts near the panel's top and the prompt ends near its bottom: the
				// panel is as tall as what it holds.
				EXPECT_LT(text.top - allowed.top, 20);
				EXPECT_LT(allowed.bottom - text.bottom, 20);
			}
	}
}

} // namespace
