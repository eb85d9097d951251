// What the level draws behind its scenery and how it moves it: the far background and its
// animation, the level background node, the foregrounds, the lightning sky, the space and thorn
// backdrop nodes and the flying cow; the level area and the foreground queries that rest on them.
#include "GSLevel.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "BCLevelSceneNode.h"
#include "BackGroundEffectManager.h"
#include "CFlyWorm.h"
#include "CForegroundAnimManager.h"
#include "CSpaceLevelSceneNode.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameClock.h"
#include "Graphics.h"
#include "Lightning.h"
#include "Math.h"
#include "Root.h"

#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace
{

// Builds, moves, draws and releases what lies behind the level's scenery. LoadBackground creates
// the pieces from the current level's settings in Game: a space race gets backdrop nodes only,
// other levels a level node, foregrounds and perhaps lightning or a thorn backdrop.
// UpdateBackGround then works out one horizontal offset per frame and advances the animations,
// while DrawBackGround paints them from back to front. The backdrop nodes are filled with their
// sprite once and afterwards just rendered. ReleaseBackdrops undoes the load, also one that
// stopped halfway, and GetLevelArea takes its left and top edges from the level node.
const char* const kCowSprite = "data/2d/cow.bsprite";
const char* const kLevelScript = "data/level_config.lua";
const char* const kSpaceBackdropSprite = "data/2d/lv02/bg_space.bsprite";
const char* const kThornBackdropSprite = "data/2d/lv_thron/effect_lightening0.bsprite";
constexpr int kCowAnim = 4;

enum
{
	BG_PARALLAX = 1,
	BG_SWAY = 2,
	BG_LIGHTNING = 3,
	BG_THORN = 4
};

// The sway of background type 2: 20 pixels each way every 3 seconds.
constexpr float kSwayPeriod = 3000.0f;
// Ten sway periods: a phase beyond this is set to zero instead of being wound down period by
// period.
constexpr float kSwayReset = 30000.0f;
constexpr float kSwayAmplitude = 20.0f;

// Without a current level (a negative id) no name matches, even if a lookup should return the same
// negative number. The names are looked up on every call.
bool IsCurrentLevel(std::initializer_list<const wchar_t*> names)
{
	for (const wchar_t* name : names)
		if (Game::m_curLevelId >= 0 && Game::GetLevelIdxByName(name) == Game::m_curLevelId)
			return true;
	return false;
}

bool IsSpaceRace()
{
	return Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE;
}

bool IsBungeeLevel()
{
	return IsCurrentLevel({L"bungee_01", L"bungee_02", L"bungee_03"});
}

// A sprite shared through the sprite manager: the registered one, else loaded now.
ASpritePtr FetchSprite(const char* file, bool loadImages)
{
	ASpriteManager* sprites = ASpriteManager::GetSingletonPtr();
	ASpritePtr sprite = sprites->GetASprite(file);
	// The path serves as the registered name as well, so the next call for the same file finds
	// this sprite. loadImages matters only when the sprite is created here.
	return sprite ? sprite : sprites->CreateASprite(file, file, loadImages);
}

irr::scene::ISceneManager* SceneManager()
{
	return Root::GetSingletonPtr()->m_sceneManager;
}

// Converting a negative float to unsigned is undefined in C++, so anything not above zero, NaN
// included, becomes 0. A value of 250.7 becomes 250.
unsigned ToInterval(float ms)
{
	return ms > 0.0f ? static_cast<unsigned>(ms) : 0u;
}

} // namespace

// Stops at the first piece that cannot be loaded and leaves the earlier ones in their members,
// where ReleaseBackdrops finds them.
bool GSLevel::LoadBackground()
{
	const char* farFile = Game::m_curLevelBackGroundFile.c_str();
	// An empty name means the level has no far background, which is no failure; the pointer stays
	// null and is tested wherever it is used.
	if (farFile[0])
	{
		m_pFarBackground = std::make_unique<AnimObject2D>();
		if (!m_pFarBackground->Load(farFile, true))
			return NoteLoadProblem(farFile, "the far background's sprite cannot be loaded");
		m_pFarBackground->SetAnimation(0, -1, true);
	}

	irr::scene::ISceneManager* smgr = SceneManager();
	if (IsSpaceRace())
	{
		if (!smgr)
			return NoteLoadProblem("scene manager", "the backdrops have no scene to go into");
		// One backdrop per player, two at most. ScrollSpaceBackdrops pairs node i with hero i.
		const int players = Game::GetMaxLocalLoadPlayers() > 1 ? 2 : 1;
		for (int i = 0; i < players; ++i)
		{
			// The parent node takes a reference of its own, and the one from new belongs to
			// m_backdropNodes. That is why ReleaseBackdrops calls both remove and drop.
			CSpaceLevelSceneNode* node = new (irr::EMH_DEFAULT) CSpaceLevelSceneNode(smgr->getRootSceneNode(), smgr, -1);
			node->setScale(irr::core::vector3df(2.0f, 2.0f, 1.0f));
			node->SetAlpha(30.0f);
			m_backdropNodes.push_back(node);
		}
		// With its picture: painted into the nodes, it is the starfield the race streaks past.
		m_pBackdropSprite = FetchSprite(kSpaceBackdropSprite, true);
		if (!m_pBackdropSprite)
			return NoteLoadProblem(kSpaceBackdropSprite, "the space backdrop's sprite cannot be loaded");
	}
	else
	{
		if (!smgr)
			return NoteLoadProblem("scene manager", "the backdrops have no scene to go into");
		// Made only outside the space race, so there GetLevelArea has no bounds to give and the
		// layer group queries answer zero or false.
		m_pLevelNode = new (irr::EMH_DEFAULT) BCLevelSceneNode(smgr->getRootSceneNode(), smgr, -1, this);
		if (!m_pLevelNode->LoadLevelData(Game::m_curLevelSceneNodeFile.c_str()))
			return NoteLoadProblem(Game::m_curLevelSceneNodeFile.c_str(), m_pLevelNode->GetLoadError());

		const char* animFile = Game::m_curLevelBackGroundAnim.c_str();
		if (animFile[0])
		{
			m_pFarBackgroundAnim = std::make_unique<AnimObject2D>();
			if (!m_pFarBackgroundAnim->Load(animFile, true))
				return NoteLoadProblem(animFile, "the far background's animation cannot be loaded");
			m_pFarBackgroundAnim->m_visible = true;
		}

		for (irr::u32 i = 0; i < Game::m_foregroundProperties.size(); ++i)
		{
			const Game::FOREGROUND_PROPERTY& p = Game::m_foregroundProperties[i];
			if (p.anim.size() == 0)
				return NoteLoadProblem(kLevelScript, "a foreground of the level names no sprite file (\"anim\")");
			// Loaded in the order of the properties, because PlayForeground later matches
			// foreground i with property i.
			const int index = m_pForegroundManager->Load(p.ground_type, p.anim.c_str(), static_cast<FOREGROUND_LAYER>(p.layer));
			if (index < 0)
				return NoteLoadProblem(p.anim.c_str(), "a foreground's sprite cannot be loaded");
			CForegroundAnim* f = m_pForegroundManager->GetForegroundAnim(index);
			// A negative animation id leaves the probabilities as the manager set them.
			if (p.animID >= 0 && !f->SetAnimProbability(p.animID, 100.0f))
				return NoteLoadProblem(p.anim.c_str(), "the foreground has no animation " + std::to_string(p.animID));
			f->SetV(p.vx_near, p.vy);
			f->m_posMin = p.pos_min;
			f->m_posMax = p.pos_max;
			f->m_intervalMin = ToInterval(p.interval_time_min);
			f->m_intervalMax = ToInterval(p.interval_time_max);
			f->m_posV0 = p.pos_v_0;
			f->Play(p.initAnimNum);
		}

		if (Game::m_curLevelBackGroundType == BG_LIGHTNING)
		{
			// Stored in the member before Init, so that a failed Init still leaves the object for
			// ReleaseBackdrops to delete.
			m_pLightning = new Lightning();
			if (!m_pLightning->Init())
				return NoteLoadProblem(Lightning::SPRITE_FILE, "the lightning's sprite cannot be loaded");
		}
		else if (Game::m_curLevelBackGroundType == BG_THORN)
		{
			CThornLevelSceneNode* node = new (irr::EMH_DEFAULT) CThornLevelSceneNode(smgr->getRootSceneNode(), smgr, -1);
			node->SetAlpha(0.0f);
			m_backdropNodes.push_back(node);
			m_pBackdropSprite = FetchSprite(kThornBackdropSprite, true);
			if (!m_pBackdropSprite)
				return NoteLoadProblem(kThornBackdropSprite, "the thorn backdrop's sprite cannot be loaded");
		}
	}

	m_pFlyingCow = std::make_unique<AnimObject2D>();
	if (!m_pFlyingCow->Load(kCowSprite, true))
		return NoteLoadProblem(kCowSprite, "the flying cow's sprite cannot be loaded");
	m_pFlyingCow->m_visible = m_pFlyingCow->m_update = true;
	m_pFlyingCow->GetRenderFX().SetScale(0.5f, 0.5f);
	// The cow is only made ready here; it is neither updated nor drawn until m_bFlyingCowShown is
	// set.
	m_pFlyingCow->SetAnimation(kCowAnim, 1, true);

	// The effect manager borrows the pointer, which may be null, and ReleaseBackdrops takes it
	// away again.
	if (m_pBackGroundEffectManager)
		m_pBackGroundEffectManager->SetBackGround(m_pFarBackground.get());
	return true;
}

// Sets the scroll for this frame and does not add to it. With a speed of 7000 and a step of 20 ms
// the value is -7000 * 0.02 / 700000 = -0.0002. A node without a matching CFlyWorm keeps its last
// value.
void GSLevel::ScrollSpaceBackdrops()
{
	if (!IsSpaceRace())
		return;
	const float step = static_cast<float>(GameClockStep()) / 1000.0f;
	for (irr::u32 i = 0; i < m_backdropNodes.size() && i < m_mainPlayers.size(); ++i)
	{
		// The space hero's forward speed down the tunnel is m_fSpeed; his velocity only moves
		// him on the screen at the race's end.
		const CFlyWorm* hero = dynamic_cast<const CFlyWorm*>(m_mainPlayers[i]);
		if (m_backdropNodes[i] && hero)
			static_cast<BCBackdropSceneNode*>(m_backdropNodes[i])->m_scroll = -hero->m_fSpeed * step / 700000.0f;
	}
}

// Works in world units: dividing by the world scale turns screen sizes into the part of the world
// the view covers. Without a Graphics object the scale is taken as 1.
void GSLevel::UpdateBackGround()
{
	const float dt = static_cast<float>(GameClockStep());
	Graphics* g = Graphics::Current();
	const float s = g ? g->GetWorldScale() : 1.0f;
	const float inv = 1.0f / s;
	const float viewW = static_cast<float>(SCREEN_WIDTH) * inv;

	float offset = 0.0f;
	const int type = Game::m_curLevelBackGroundType;
	if (type == BG_PARALLAX && m_pFarBackground && m_pFarBackground->m_sprite)
	{
		const irr::core::rect<float> area = GetLevelArea();
		const float w = static_cast<float>(m_pFarBackground->m_sprite->GetFrameBoundingRect(0, 0).getWidth());
		const float span = area.LowerRightCorner.X - area.UpperLeftCorner.X;
		// An area without width (or without bounds) has nothing to scroll across.
		if (span > 0.0f && std::isfinite(span))
			offset = -((m_camera.m_x - area.UpperLeftCorner.X) * (w / s - viewW) / span);
	}
	else if (type == BG_SWAY)
	{
		m_farBackgroundPhase += dt;
		// After the loop below the phase is at most one period, so the upper limit is only reached
		// by a single very long step.
		if (m_farBackgroundPhase < 0.0f || m_farBackgroundPhase > kSwayReset)
			m_farBackgroundPhase = 0.0f;
		// Winds the phase back by whole periods, so the sine goes on without a jump: 3010 becomes
		// 10.
		while (m_farBackgroundPhase > kSwayPeriod)
			m_farBackgroundPhase -= kSwayPeriod;
		// At a phase of 750, a quarter period, the angle is half pi and the offset is -20; at 1500
		// it is back at 0.
		const float angle = static_cast<float>(2.0 * 3.14159265358979323846 * m_farBackgroundPhase / kSwayPeriod);
		offset = -kSwayAmplitude * std::sin(angle);
	}

	if (m_pFarBackground)
	{
		// The inverse scale cancels the world scale, so the picture keeps its size on screen when
		// the view zooms.
		m_pFarBackground->GetRenderFX().SetScale(inv, inv);
		// The origin is the middle of the view, so half a view to the left and up is its top left
		// corner. The animation below gets just the offset, without that shift.
		m_pFarBackground->SetPosition(-0.5f * viewW + offset, -0.5f * static_cast<float>(SCREEN_HEIGHT) * inv, 0.0f);
		m_pFarBackground->Update(dt);
	}
	if (m_pFarBackgroundAnim)
	{
		m_pFarBackgroundAnim->GetRenderFX().SetScale(inv, inv);
		m_pFarBackgroundAnim->SetPosition(offset, 0.0f, 0.0f);
		m_pFarBackgroundAnim->SetAnimation(0, -1, false);
		m_pFarBackgroundAnim->Update(dt);
	}
	// This list is wider than those in DrawBackGround: the space race and zazuded are updated here
	// but not drawn there, so a new effect level needs an entry in both.
	if (m_pBackGroundEffectManager &&
		(IsSpaceRace() || IsBungeeLevel() || IsCurrentLevel({L"doggy", L"zazuded", L"underWater_1", L"underWater_2"})))
		m_pBackGroundEffectManager->Update(dt);
	m_pForegroundManager->Update();
	if (type == BG_LIGHTNING && m_pLightning)
		m_pLightning->Update(dt);
	if (m_bFlyingCowShown && m_pFlyingCow)
	{
		// When the flight is over the cow is hidden and its animation set again, ready for the
		// next showing.
		if (m_pFlyingCow->HasEnded())
		{
			m_bFlyingCowShown = false;
			m_pFlyingCow->SetAnimation(kCowAnim, 1, true);
		}
		m_pFlyingCow->SetPosition(0.0f, 0.0f, 0.0f);
		m_pFlyingCow->Update(dt);
	}
}

// The order of the calls is the order of depth: what is drawn later covers what came before.
void GSLevel::DrawBackGround() const
{
	if (m_pFarBackground)
	{
		m_pFarBackground->PaintFrame(0, m_pFarBackground->m_posX, m_pFarBackground->m_posY, 0);
		m_pFarBackground->Draw();
	}
	if (m_pBackGroundEffectManager && IsCurrentLevel({L"doggy", L"underWater_1", L"underWater_2"}))
		m_pBackGroundEffectManager->Draw();
	if (m_pFarBackgroundAnim)
		m_pFarBackgroundAnim->Draw();
	if (m_pFlyingCow && m_bFlyingCowShown && !m_pFlyingCow->HasEnded())
		m_pFlyingCow->Draw();
	DrawForeground(FOREGROUND_LAYER_FAR);
	if (m_pBackGroundEffectManager && IsBungeeLevel())
		m_pBackGroundEffectManager->DrawShaderEffect();
	const int type = Game::m_curLevelBackGroundType;
	if (type == BG_LIGHTNING && m_pLightning)
		m_pLightning->Draw();
	// All that follows concerns the thorn backdrop, so other background types leave here.
	if (type != BG_THORN)
		return;

	Graphics* g = Graphics::Current();
	if (!g)
		return;
	// The first node answers for all of them when asked whether the painting has been done.
	auto* first = m_backdropNodes.empty() ? nullptr : static_cast<BCBackdropSceneNode*>(m_backdropNodes[0]);
	if (m_pBackdropSprite && first && !first->IsBackGroundPainted())
	{
		// Painted once: a random one of the sprite's first four animations per node, side by side.
		g->StartUIRender();
		g->m_batching = true;
		int x = 0;
		for (irr::u32 i = 0; i < m_backdropNodes.size(); ++i)
		{
			if (!m_backdropNodes[i])
				continue;
			const int anim = Math::Rand() % 4;
			// With a cache node set, the sprite is painted into that node and not straight to the
			// screen, so this must come before the paint call.
			g->m_cacheNode = m_backdropNodes[i];
			m_pBackdropSprite->PaintAFrame(anim, 0, static_cast<float>(x), 0.0f, 0);
			// Moves on by the width of the animation just painted, so the next node's picture
			// starts where this one ends.
			x += m_pBackdropSprite->GetAnimFrameBoundingRect(anim, 0, 0).getWidth();
		}
		g->EndUIRender();
	}
	for (irr::u32 i = 0; i < m_backdropNodes.size(); ++i)
	{
		if (!m_backdropNodes[i])
			continue;
		g->Start2DRender(0.0f, 0.0f);
		DrawThornBackGround(static_cast<int>(i));
		g->End2DRender();
	}
	// The clip area is set to the whole logical screen, so what is drawn next is not cut by one
	// left over from the passes above.
	if (g->mVideoDriver)
		g->mVideoDriver->setScissor(irr::core::rect<irr::s32>(0, 0, LOGIC_SCREEN_WIDTH, LOGIC_SCREEN_HEIGHT));
}

// Fills the space nodes once; when the Graphics object, the sprite or the first node is not there
// it just returns, and a later call tries again.
void GSLevel::PaintSpaceBackdrops() const
{
	Graphics* g = Graphics::Current();
	auto* first = m_backdropNodes.empty() ? nullptr : static_cast<BCBackdropSceneNode*>(m_backdropNodes[0]);
	if (!g || !m_pBackdropSprite || !first || first->IsBackGroundPainted())
		return;
	// Counts the heroes actually present, while LoadBackground went by the configured number of
	// players, so the loop checks the list's size too.
	const irr::u32 nodes = GetMainPlayerCount() > 1 ? 2u : 1u;
	for (irr::u32 i = 0; i < nodes && i < m_backdropNodes.size(); ++i)
	{
		if (!m_backdropNodes[i])
			continue;
		g->StartUIRender();
		g->m_batching = true;
		g->m_cacheNode = m_backdropNodes[i];
		m_pBackdropSprite->PaintFrame(0, 0.0f, 0.0f, 0);
		g->EndUIRender();
	}
}

namespace
{
// Renders the node directly, outside a scene pass, so its absolute transform has to be refreshed
// by hand between setting the position and rendering.
void DrawBackdropNode(BCTextSceneNode* node)
{
	Graphics* g = Graphics::Current();
	if (!node || !g)
		return;
	node->setPosition(irr::core::vector3df(0.0f, 0.0f, g->GetFocalLength()));
	node->updateAbsolutePosition();
	node->render(nullptr);
}
} // namespace

// An index outside the list draws nothing, and a null entry is caught by DrawBackdropNode.
void GSLevel::DrawSpaceBackGround(int i) const
{
	if (i >= 0 && static_cast<irr::u32>(i) < m_backdropNodes.size())
		DrawBackdropNode(m_backdropNodes[static_cast<irr::u32>(i)]);
}

void GSLevel::DrawThornBackGround(int i) const
{
	DrawSpaceBackGround(i);
}

void GSLevel::DrawForeground(int layer) const
{
	if (m_pForegroundManager)
		m_pForegroundManager->Draw(static_cast<FOREGROUND_LAYER>(layer));
}

// Left and top come from the level node's bounds times a factor, right and bottom unscaled from
// the fringes in Game. With b[0] at -100 the left edge is -300 in the three levels named here and
// about -228.6 in the others.
irr::core::rect<float> GSLevel::GetLevelArea() const
{
	if (!m_pLevelNode)
	{
		// The width of this rectangle overflows to infinity, which UpdateBackGround recognises and
		// answers with no offset.
		const float big = std::numeric_limits<float>::max();
		return irr::core::rect<float>(-big, -big, big, big);
	}
	const float f = IsCurrentLevel({L"inferno_1", L"inferno_2", L"fireCatBoss"}) ? 3.0f : 2.2857143f;
	const irr::f32* b = m_pLevelNode->GetBounds();
	return irr::core::rect<float>(f * b[0], f * b[2], static_cast<float>(Game::m_curLevelRightFringe),
		static_cast<float>(Game::m_curLevelBottomFringe));
}

int GSLevel::GetForgroundLayerNum() const
{
	return m_pLevelNode ? m_pLevelNode->GetLayerGroupCount() : 0;
}

bool GSLevel::GetForgroundLayerViewStatus(int group) const
{
	return m_pLevelNode && m_pLevelNode->GetLayerViewStatus(group);
}

void GSLevel::SetForgroundLayerViewStatus(int group, bool visible)
{
	if (m_pLevelNode)
		m_pLevelNode->SetLayerViewStatus(group, visible);
}

// With all set, every foreground plays its own count again; otherwise only those with a negative
// count play, once. For counts -1 and 3, true plays them with -1 and 3, while false plays the
// first with 1 and leaves the second alone.
void GSLevel::PlayForeground(bool all)
{
	// A load that stopped early leaves fewer foregrounds than properties, so the smaller number
	// limits the loop.
	const int n = std::min(static_cast<int>(Game::m_foregroundProperties.size()), m_pForegroundManager->GetForegroundCount());
	for (int i = 0; i < n; ++i)
	{
		const int count = Game::m_foregroundProperties[static_cast<irr::u32>(i)].initAnimNum;
		if (all)
			m_pForegroundManager->GetForegroundAnim(i)->Play(count);
		else if (count < 0)
			m_pForegroundManager->GetForegroundAnim(i)->Play(1);
	}
}

// Can run after a partial load and more than once: pointers are tested or reset, and deleting a
// null lightning does nothing.
void GSLevel::ReleaseBackdrops()
{
	for (irr::u32 i = 0; i < m_backdropNodes.size(); ++i)
		if (m_backdropNodes[i])
		{
			m_backdropNodes[i]->remove();
			m_backdropNodes[i]->drop();
		}
	m_backdropNodes.clear();
	m_pBackdropSprite.reset();
	m_pFarBackground.reset();
	m_pFarBackgroundAnim.reset();
	m_pFlyingCow.reset();
	delete m_pLightning;
	m_pLightning = nullptr;
	// Cleared with the sprite, so the next level does not start with the cow on show.
	m_bFlyingCowShown = false;
	if (m_pBackGroundEffectManager)
		m_pBackGroundEffectManager->SetBackGround(nullptr);
	if (m_pForegroundManager)
		m_pForegroundManager->UnLoad();
	if (m_pLevelNode)
	{
		// The root's reference goes with the removal, the level's own with the drop.
		m_pLevelNode->remove();
		m_pLevelNode->drop();
		m_pLevelNode = nullptr;
	}
}
