// The sample level loaded from the generated bundle and drawn by the OpenGL ES driver as the game
// draws it (the portrait framebuffer shown in landscape): the loading screen while it loads, then
// the far background, the level background's ground, the foreground clouds and an effect, each
// read back from the picture; and the thorn level's spider swinging on its thread.

#include "AnimObject2D.h"
#include "CEffectManager.h"
#include "CForegroundAnim.h"
#include "CForegroundAnimManager.h"
#include "CMaggot.h"
#include "CSpider.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GraphicsGLFixture.h"
#include "UInterface.h"
#include "LuaScript.h"
#include "UniqueTimer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace irr;

namespace
{

constexpr float kCameraX = 2000.0f;
constexpr float kCameraY = 1700.0f;

bool Near(u32 actual, u32 expected, int tolerance = 24)
{
	for (int shift : {16, 8, 0})
		if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
			return false;
	return true;
}

class LevelDraw : public mwtest::GraphicsGLFixture
{
protected:
	explicit LevelDraw(const wchar_t* level = L"scrapTown")
		: GraphicsGLFixture(320, 480, video::EOO_ROT270), LevelName(level)
	{
	}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (HasFatalFailure())
			return;
		ASSERT_TRUE(InitLua());
		Game::InitLevelInfo();
		Game::m_nextLevelId = Game::GetLevelIdxByName(LevelName);
		ASSERT_GE(Game::m_nextLevelId, 0);
		Level = new GSLevel();
		Level->Enter();
	}

	void TearDown() override
	{
		delete Level;
		Game::ReleaseLevelInfo();
		Game::m_totalLevelNumber = 0;
		ReleaseLua();
		GraphicsGLFixture::TearDown();
	}

	std::vector<unsigned char> DrawFrame()
	{
		Frame([this] { Level->Draw(); });
		s32 w = 0, h = 0;
		std::vector<unsigned char> rgb = ReadDisplayRGB(w, h);
		EXPECT_EQ(w, 480);
		return rgb;
	}

	static u32 At(const std::vector<unsigned char>& rgb, int x, int y)
	{
		const unsigned char* p = &rgb[(static_cast<size_t>(y) * 480 + x) * 3];
		return (p[0] << 16) | (p[1] << 8) | p[2];
	}

	//! Runs the level's loading steps to their end; false when they fail or do not end.
	bool FinishLoading()
	{
		for (int frames = 0; frames < 40 && !Level->HasLoadingFinished() && !Level->m_bResourceError; ++frames)
		{
			Application->m_timer->Tick(16);
			Level->Update();
		}
		return Level->HasLoadingFinished() && !Level->m_bResourceError;
	}

	//! The picture of the HUD drawn over a backdrop of one colour.
	std::vector<unsigned char> HudOver(UInterface& hud, u32 backdrop)
	{
		Frame([&] {
			GFX_StartUIRender();
			Gfx->Fill2DRect(core::rect<s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), video::SColor(backdrop), 0.0f, false);
			hud.Draw();
			GFX_EndUIRender();
		});
		s32 w = 0, h = 0;
		return ReadDisplayRGB(w, h);
	}

	// A level point in the landscape picture seen from the test's camera.
	static int PictureX(float x) { return static_cast<int>(240.0f + (x - kCameraX) * 480.0f / 1080.0f); }
	static int PictureY(float y) { return static_cast<int>(160.0f + (y - kCameraY) * 480.0f / 1080.0f); }

	const wchar_t* LevelName;
	GSLevel* Level = nullptr;
};

class ThornLevelDraw : public LevelDraw
{
protected:
	ThornLevelDraw() : LevelDraw(L"thorn_01") {}
};

TEST_F(LevelDraw, TheSampleLevelShowsItsBackdropGroundForegroundAndEffects)
{
	// Loading, one step a frame, behind the loading screen: black, with the wriggling hero.
	bool screenSeen = false;
	int frames = 0;
	for (; frames < 40 && !Level->HasLoadingFinished(); ++frames)
	{
		// The camera is held where the test looks once the level has placed it (step 7), before
		// the foregrounds are laid out around it (step 10).
		if (Level->m_loadingStep == 8)
		{
			Level->m_camera.SetCameraMode(0);
			Level->m_camera.SetPosition(kCameraX, kCameraY);
		}
		Application->m_timer->Tick(16);
		Level->Update();
		ASSERT_FALSE(Level->m_bResourceError) << GSLevel::GetLastLoadFailure();
		const std::vector<unsigned char> picture = DrawFrame();
		if (Level->m_loadingStep >= 3 && Level->m_loadingStep <= 12 && Near(At(picture, 2, 2), 0x000000, 4))
		{
			int hero = 0;
			for (int y = 160; y < 320; ++y)
				for (int x = 0; x < 480; ++x)
					hero += Near(At(picture, x, y), 0x70D050) || Near(At(picture, x, y), 0x58B040) ? 1 : 0;
			screenSeen = screenSeen || hero > 50;
		}
	}
	ASSERT_TRUE(Level->HasLoadingFinished());
	// Thirteen steps and the finish, one a frame; step 11 holds while the loading screen's hero
	// finishes his wriggle.
	EXPECT_GE(frames, 14);
	EXPECT_TRUE(screenSeen) << "the loading screen and its hero were drawn";
	ASSERT_EQ(Level->GetMainPlayerCount(), 1);

	// Started without its tutorial picture.
	Level->m_bTutorialDone = true;
	Level->Update();
	ASSERT_EQ(Level->m_loadingStep, -1);
	ASSERT_EQ(Level->m_camera.m_x, kCameraX);
	Application->m_timer->Tick(16);
	Level->Update();
	// The clouds enter at random places: one running cloud is put in the middle of the view.
	CForegroundAnim* clouds = Level->m_pForegroundManager->GetForegroundAnim(0);
	ASSERT_NE(clouds, nullptr);
	int cloud = 0;
	while (cloud < CForegroundAnim::POOL_SIZE && !clouds->IsRunning(cloud))
		++cloud;
	ASSERT_LT(cloud, CForegroundAnim::POOL_SIZE) << "the level started its clouds";
	clouds->m_screenPos[cloud].X = 540.0f;
	clouds->m_anims[cloud]->m_posX = Level->m_camera.GetCameraRect().UpperLeftCorner.X + 540.0f;

	const std::vector<unsigned char> plain = DrawFrame();
	CEffect* puff = Level->m_pEffectManager->GetEffect(CEffect::EFFECT_DIE);
	ASSERT_NE(puff, nullptr);
	puff->Play(kCameraX, kCameraY, 0.0f, 0);
	const std::vector<unsigned char> withEffect = DrawFrame();

	// The far background's sky above the scrap heaps.
	int sky = 0;
	for (int x : {20, 120, 240, 360, 460})
		sky += Near(At(plain, x, 3), 0x8090A8) ? 1 : 0;
	EXPECT_GE(sky, 3) << "sky at the top: " << std::hex << At(plain, 240, 3);
	// The level background's ground: dirt and stones.
	const u32 ground = At(plain, 240, PictureY(2000.0f));
	EXPECT_TRUE(Near(ground, 0x6B4226) || Near(ground, 0x4E2F1A)) << std::hex << ground;
	// The effect, drawn with the actors between the layer groups.
	const u32 centre = At(withEffect, PictureX(kCameraX), PictureY(kCameraY));
	EXPECT_NE(centre, At(plain, PictureX(kCameraX), PictureY(kCameraY)));
	EXPECT_TRUE(Near(centre, 0xFFF0A0, 40)) << std::hex << centre;

	// The clouds of the foreground: the picture changes where they were when they go.
	Level->m_pForegroundManager->UnLoad();
	const std::vector<unsigned char> noClouds = DrawFrame();
	int changed = 0;
	for (int y = 0; y < 320; y += 2)
		for (int x = 0; x < 480; x += 2)
			changed += At(noClouds, x, y) != At(withEffect, x, y) ? 1 : 0;
	EXPECT_GT(changed, 50) << "the clouds covered part of the picture";
	EXPECT_EQ(At(noClouds, 240, PictureY(2000.0f)), ground) << "the ground stays";
}

// The HUD's numbers read on any backdrop: drawn over a white one (the sky's moon behind the
// lives count), the lives count's digits keep a dark outline around them. Its pixels are found
// on a black backdrop, then their immediate surround is looked at on the white one.
TEST_F(LevelDraw, TheLivesCountReadsOverAWhiteBackdrop)
{
	ASSERT_TRUE(FinishLoading()) << GSLevel::GetLastLoadFailure();
	ASSERT_EQ(Level->m_huds.size(), 1u);
	UInterface& hud = *Level->m_huds[0];
	const std::vector<unsigned char> onBlack = HudOver(hud, 0xFF000000), onWhite = HudOver(hud, 0xFFFFFFFF);
	auto brightness = [](const std::vector<unsigned char>& rgb, int x, int y) {
		const unsigned char* p = &rgb[(static_cast<size_t>(y) * 480 + x) * 3];
		return (p[0] + p[1] + p[2]) / 3;
	};
	// The lives count's place on the landscape screen: right of the life icon.
	const int left = (LIFE_1_POS_X + hud.m_lifeIconWidth / 2 + 20 - 100) * 4 / 9;
	const int top = (LIFE_POS_Y + 15) * 4 / 9;
	long digits = 0, surround = 0, surroundLight = 0;
	for (int y = std::max(1, top - 4); y < top + 24; ++y)
		for (int x = std::max(1, left - 2); x < left + 48 && x < 479; ++x)
		{
			if (brightness(onBlack, x, y) < 230)
				continue;
			++digits;
			EXPECT_GE(brightness(onWhite, x, y), 230) << "a digit's pixel at (" << x << ", " << y << ")";
			// The pixels around it that are not the digit's own.
			for (int dy = -1; dy <= 1; ++dy)
				for (int dx = -1; dx <= 1; ++dx)
					if (brightness(onBlack, x + dx, y + dy) < 128)
					{
						++surround;
						surroundLight += brightness(onWhite, x + dx, y + dy) >= 128 ? 1 : 0;
					}
		}
	ASSERT_GT(digits, 30) << "the lives count was drawn";
	ASSERT_GT(surround, 0);
	EXPECT_LT(surroundLight * 10, surround) << surroundLight << " of " << surround
											<< " pixels around the digits are light on the white backdrop";
}

// After the hero's last plasma shot (his plasma-spent latch set until his next shoot press) the
// weapon display keeps the plasma gun with its empty count; without the latch it shows the gun.
TEST_F(LevelDraw, TheLastPlasmaShotLeavesThePlasmaGunShownEmpty)
{
	ASSERT_TRUE(FinishLoading()) << GSLevel::GetLastLoadFailure();
	ASSERT_EQ(Level->m_huds.size(), 1u);
	UInterface& hud = *Level->m_huds[0];
	CWeaponInfo& weapons = Level->GetMainPlayer(0)->m_weaponInfo;
	// The weapon icon's place on the landscape screen: left of its count, above its bottom edge.
	const int right = (WEAPON_1_POS_X + std::min(hud.m_plasmaIconWidth, hud.m_gunIconWidth) * 3 / 4 - 100) * 4 / 9;
	const int bottom = WEAPON_POS_Y * 4 / 9;
	auto iconWith = [&](int plasma, bool spent) {
		weapons.m_remaining[WP_ATTACK_PLASMA] = plasma;
		weapons.m_bPlasmaSpent = spent;
		const std::vector<unsigned char> rgb = HudOver(hud, 0xFF000000);
		std::vector<u32> icon;
		for (int y = std::max(0, bottom - 40); y < bottom; ++y)
			for (int x = 0; x < right; ++x)
				icon.push_back(At(rgb, x, y));
		return icon;
	};
	const std::vector<u32> loaded = iconWith(1, false), gun = iconWith(0, false), spent = iconWith(0, true);
	ASSERT_NE(loaded, gun) << "the plasma gun and the gun look different there";
	ASSERT_NE(std::count(loaded.begin(), loaded.end(), 0u), static_cast<long>(loaded.size())) << "an icon is drawn";
	EXPECT_EQ(spent, loaded) << "the plasma gun stays after the last shot";
}

// The thorn level holds the maggot, so its loading makes the maggot's hit flash, and a hit shows
// it where the maggot stands.
TEST_F(ThornLevelDraw, TheMaggotsHitFlashPlaysWhereItIsHit)
{
	ASSERT_TRUE(FinishLoading()) << GSLevel::GetLastLoadFailure();
	auto* flash = static_cast<CPooledEffect*>(Level->m_pEffectManager->GetEffect(CEffect::EFFECT_MAGGOT_SHOOT));
	ASSERT_NE(flash, nullptr) << "the level made the maggot's hit flash";
	CMaggot* maggot = nullptr;
	for (u32 i = 0; i < Level->m_actors.size() && !maggot; ++i)
		maggot = dynamic_cast<CMaggot*>(Level->m_actors[i]);
	ASSERT_NE(maggot, nullptr) << "thorn_01 places the maggot";
	ASSERT_EQ(flash->GetRunningCount(), 0);
	maggot->AddAttacker(Level->GetMainPlayer(0), 1, 0);
	ASSERT_TRUE(maggot->CheckAttack());
	ASSERT_EQ(flash->GetRunningCount(), 1);
	EXPECT_EQ(flash->GetInstance(0)->m_posX, maggot->m_posX);
	EXPECT_EQ(flash->GetInstance(0)->m_posY, maggot->m_posY);
}

// The thorn level's spider, seen as a player sees it: the view held on its corner of the level
// while it lowers itself and swings. Its picture is where the spider is, and its thread runs from
// the anchor to it; a killed spider takes both away.
TEST_F(ThornLevelDraw, TheSpiderHangsOnAThreadFromItsAnchorWhereItSwings)
{
	ASSERT_TRUE(FinishLoading()) << GSLevel::GetLastLoadFailure();
	Level->m_bTutorialDone = true;
	CSpider* spider = nullptr;
	for (u32 i = 0; i < Level->m_actors.size() && !spider; ++i)
		spider = dynamic_cast<CSpider*>(Level->m_actors[i]);
	ASSERT_NE(spider, nullptr) << "thorn_01 places a spider";
	const float viewX = spider->m_initPos.X + 100.0f, viewY = spider->m_initPos.Y + 220.0f;
	auto holdView = [&] {
		Level->m_camera.SetCameraMode(0);
		Level->m_camera.SetPosition(viewX, viewY);
	};
	// Lowered, then swinging well out to one side of its anchor.
	for (int frames = 0; frames < 600; ++frames)
	{
		holdView();
		Application->m_timer->Tick(16);
		Level->Update();
		if (spider->GetCurrentState() == CSpiderStateMove::GetSingletonPtr() &&
			std::abs(spider->m_posX - spider->m_initPos.X) > 100.0f)
			break;
	}
	ASSERT_EQ(spider->GetCurrentState(), CSpiderStateMove::GetSingletonPtr());
	ASSERT_GT(std::abs(spider->m_posX - spider->m_initPos.X), 100.0f) << "it swings";
	holdView();
	ASSERT_EQ(Level->m_camera.m_x, viewX);

	auto pictureX = [&](float x) { return static_cast<int>(240.0f + (x - viewX) * 480.0f / 1080.0f); };
	auto pictureY = [&](float y) { return static_cast<int>(160.0f + (y - viewY) * 480.0f / 1080.0f); };
	const std::vector<unsigned char> shown = DrawFrame();
	const int hp = spider->GetHP();
	spider->m_HP = 0;
	spider->m_visible = false;
	const std::vector<unsigned char> gone = DrawFrame();
	spider->m_HP = hp;
	spider->m_visible = true;

	// The thread: white between the anchor and the spider, nothing white there without it.
	auto whiteNear = [&](const std::vector<unsigned char>& rgb, int x, int y) {
		for (int dy = -2; dy <= 2; ++dy)
			for (int dx = -2; dx <= 2; ++dx)
				if (Near(At(rgb, x + dx, y + dy), 0xFFFFFF, 40))
					return true;
		return false;
	};
	for (float t : {0.2f, 0.4f, 0.6f, 0.8f})
	{
		const int x = pictureX(spider->m_initPos.X + t * (spider->m_posX - spider->m_initPos.X));
		const int y = pictureY(spider->m_initPos.Y + t * (spider->m_posY - spider->m_initPos.Y));
		EXPECT_TRUE(whiteNear(shown, x, y)) << "the thread at " << t << " of its length, (" << x << ", " << y << ")";
		EXPECT_FALSE(whiteNear(gone, x, y)) << "(" << x << ", " << y << ")";
	}

	// The picture: the spider's body covers its place, and nothing of it is drawn outside the
	// box from its anchor to it (its 64 px frame around its position, the thread).
	const int sx = pictureX(spider->m_posX), sy = pictureY(spider->m_posY);
	const int ax = pictureX(spider->m_initPos.X), ay = pictureY(spider->m_initPos.Y);
	const int margin = 16;
	const int left = std::min(ax, sx) - margin, right = std::max(ax, sx) + margin;
	const int top = std::min(ay, sy) - margin, bottom = std::max(ay, sy) + margin;
	int body = 0, outside = 0;
	for (int y = 0; y < 320; ++y)
		for (int x = 0; x < 480; ++x)
		{
			if (At(shown, x, y) == At(gone, x, y))
				continue;
			body += std::abs(x - sx) <= 8 && std::abs(y - sy) <= 8 ? 1 : 0;
			outside += x < left || x > right || y < top || y > bottom ? 1 : 0;
		}
	EXPECT_GT(body, 100) << "the spider's body is drawn at (" << sx << ", " << sy << ")";
	EXPECT_EQ(outside, 0) << "pixels of the spider outside (" << left << ", " << top << ") - (" << right << ", "
						  << bottom << ")";
}

} // namespace
