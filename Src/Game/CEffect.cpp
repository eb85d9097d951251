/*
 * Plays short sprite animations and simple particle motion out of pools that are filled once and
 * then reused. LoadEffect has to succeed before a Play can start anything; Play raises m_bPlaying,
 * Update moves or ends the instances and lowers the flag once it finds nothing left, and Draw
 * shows what is visible. The simple kinds lean on StartNext, FinishEnded and DrawRing, which share
 * m_anims and the ring index m_next. Sparkles, tyres and bubbles compute their own motion and keep
 * it in arrays beside the sprites, indexed by the same slot number or, for bubbles, independent of
 * the single sprite.
 */
#include "CEffect.h"

#include "ASprite.h"
#include "ActorSprites.h"
#include "AnimObject2D.h"
#include "CActor.h"
#include "CWormBase.h"
#include "Game.h"
#include "Graphics.h"
#include "Math.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const char* const kBigShotSprite = "data/2d/lv_common/big_shot.bsprite";
const char* const kBonusSprite = "data/2d/lv_common/bonus.bsprite";
const char* const kTyreSprite = "data/2d/lv_scraptown/tyres.bsprite";
const char* const kBubbleSprite = "data/2d/lv_underwater/bubble.bsprite";

// Sprite-table entries of the general kinds.
constexpr int kMaggotSpriteId = 118;

template <class T> T Clamp(T v, T lo, T hi)
{
	return std::min(std::max(v, lo), hi);
}

// Takes a fifth off each side and keeps the centre: a box 100 wide and 50 high becomes 60 by 30.
// The integer division rounds the margin down, so a width of 14 loses 2 on each side and stays 10.
irr::core::rect<irr::s32> ShrinkByFifths(irr::core::rect<irr::s32> r)
{
	const irr::s32 dx = r.getWidth() / 5, dy = r.getHeight() / 5;
	r.UpperLeftCorner.X += dx;
	r.LowerRightCorner.X -= dx;
	r.UpperLeftCorner.Y += dy;
	r.LowerRightCorner.Y -= dy;
	return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pool

CPooledEffect::CPooledEffect(MZ_EFFECT_TYPE type, int poolSize, const char* file)
	: CEffect(type), m_next(0), m_poolSize(poolSize), m_file(file)
{
}

// After an explicit UnloadEffect the list is already empty, so this second pass deletes nothing
// twice.
CPooledEffect::~CPooledEffect()
{
	CPooledEffect::UnloadEffect();
}

void CPooledEffect::UnloadEffect()
{
	for (AnimObject2D* a : m_anims)
		delete a;
	m_anims.clear();
	m_next = 0;
	m_bPlaying = false;
}

// Unloading first makes a repeated load replace the pool instead of adding to it. On failure
// m_anims is shorter than m_poolSize, yet the ring index wraps at m_poolSize, so a pool that
// failed to load must be unloaded and not played.
bool CPooledEffect::LoadPool()
{
	UnloadEffect();
	m_anims.reserve(static_cast<size_t>(m_poolSize));
	for (int i = 0; i < m_poolSize; ++i)
	{
		AnimObject2D* a = new AnimObject2D();
		// Stored before Load is tried, so that an instance whose sprite fails is still owned and
		// UnloadEffect deletes it.
		m_anims.push_back(a);
		if (!m_file || !a->Load(m_file, true))
			return false;
		StopInstance(a);
	}
	return true;
}

int CPooledEffect::GetRunningCount() const
{
	return static_cast<int>(std::count_if(m_anims.begin(), m_anims.end(), [](const AnimObject2D* a) { return a->m_update; }));
}

void CPooledEffect::StartInstance(AnimObject2D* a, float x, float y, float z)
{
	a->m_update = a->m_visible = true;
	a->SetPosition(x, y, z);
}

void CPooledEffect::StopInstance(AnimObject2D* a)
{
	a->m_update = a->m_visible = false;
}

void CPooledEffect::SetMirror(AnimObject2D* a, int flags)
{
	// The bit is cleared as well as set because instances are reused: one mirrored by an earlier
	// play would otherwise stay mirrored.
	if (flags & 1)
		a->m_drawFlags |= 1;
	else
		a->m_drawFlags &= ~1;
}

// Only a successful start moves m_next on. A dropped request leaves it where it is, so the next
// request tries the same instance, the one started longest ago. The animation is selected before
// the busy test, so even a dropped request reaches SetAnimation.
bool CPooledEffect::StartNext(int anim, float x, float y, float z, int flags)
{
	if (m_anims.empty())
		return false;
	AnimObject2D* a = m_anims[static_cast<size_t>(m_next)];
	a->SetAnimation(anim, 1, false);
	if (a->m_update)
		return false;
	m_bPlaying = true;
	StartInstance(a, x, y, z);
	SetMirror(a, flags);
	m_next = (m_next + 1) % m_poolSize;
	return true;
}

void CPooledEffect::FinishEnded(float dt, int rewindAnim)
{
	bool running = false;
	for (AnimObject2D* a : m_anims)
	{
		// Idle instances are advanced too; the m_update test below keeps them from being finished
		// a second time.
		a->Update(dt);
		if (a->m_update && a->HasEnded())
		{
			StopInstance(a);
			a->SetAnimation(rewindAnim, 1, true);
		}
		running = running || a->m_update;
	}
	if (!running)
		m_bPlaying = false;
}

void CPooledEffect::DrawRing() const
{
	const size_t n = m_anims.size();
	// With eight instances and m_next at 3 the order is 3 to 7, then 0 to 2. An empty pool never
	// enters the loop, so the modulo by n cannot divide by zero.
	for (size_t k = 0; k < n; ++k)
		m_anims[(static_cast<size_t>(m_next) + k) % n]->Draw();
}

// ---------------------------------------------------------------------------------------------
// General

CGeneralEffect::CGeneralEffect(MZ_EFFECT_TYPE type, int spriteId, int animId)
	: CGeneralEffect(type, spriteId, animId, 8)
{
}

// A sprite id outside the table gives a null file name, which makes LoadPool fail on its first
// instance instead of reading past the end of SPRITES_NAMES.
CGeneralEffect::CGeneralEffect(MZ_EFFECT_TYPE type, int spriteId, int animId, int poolSize)
	: CPooledEffect(type, poolSize, spriteId >= 0 && spriteId < ACTOR_SPRITE_FILE_COUNT ? SPRITES_NAMES[spriteId] : nullptr),
	  m_spriteId(spriteId), m_animId(animId)
{
}

bool CGeneralEffect::LoadEffect()
{
	return LoadPool();
}

void CGeneralEffect::Play(float x, float y, float z, int flags)
{
	StartNext(m_animId, x, y, z, flags);
}

void CGeneralEffect::Update(float dt)
{
	FinishEnded(dt, m_animId);
}

void CGeneralEffect::Draw()
{
	DrawRing();
}

void CGeneralEffect::SetScale(float sx, float sy)
{
	// Reaches only instances that exist already, so it has no effect before LoadEffect, and the
	// scale stays on them for later plays.
	for (AnimObject2D* a : m_anims)
		a->GetRenderFX().SetScale(sx, sy);
}

// With a ring of one m_next stays 0, so a shot asked for while the last one still runs is dropped.
CMaggotShootEffect::CMaggotShootEffect() : CGeneralEffect(EFFECT_MAGGOT_SHOOT, kMaggotSpriteId, 0, 1) {}

// ---------------------------------------------------------------------------------------------
// Shot flashes

CShootEffect::CShootEffect(MZ_EFFECT_TYPE type, const char* file) : CPooledEffect(type, 10, file) {}

bool CShootEffect::LoadEffect()
{
	return LoadPool();
}

void CShootEffect::Play(int, const irr::core::vector2d<float>& pos, int flags)
{
	if (m_anims.empty())
		return;
	AnimObject2D* a = m_anims[static_cast<size_t>(m_next)];
	a->SetAnimation(0, 1, false);
	// Both numbers are drawn before the busy test, so a dropped flash uses up random numbers as
	// well. A draw of 0 shifts the flash by +10 pixels, a draw of 20 by -10.
	const int r1 = Math::Rand(20);
	const int r2 = Math::Rand(20);
	SetMirror(a, flags);
	if (a->m_update)
		return;
	m_bPlaying = true;
	StartInstance(a, pos.X + static_cast<float>(10 - r1), pos.Y + static_cast<float>(10 - r2), 0.0f);
	m_next = (m_next + 1) % m_poolSize;
}

void CShootEffect::Update(float dt)
{
	FinishEnded(dt, 0);
}

void CShootEffect::Draw()
{
	DrawRing();
	// Puts the material mode back to standard once the flashes are drawn, so that later drawing
	// does not depend on the mode in force here.
	if (Graphics* g = Graphics::Current())
		g->m_materialMode = Graphics::MATERIAL_MODE_STANDARD;
}

// ---------------------------------------------------------------------------------------------
// Whip

CWhipEffect::CWhipEffect(MZ_EFFECT_TYPE type, const char* file) : CPooledEffect(type, 1, file) {}

bool CWhipEffect::LoadEffect()
{
	return LoadPool();
}

void CWhipEffect::Play(float x, float y, float z, int)
{
	if (m_anims.empty())
		return;
	AnimObject2D* a = m_anims[0];
	if (m_type == EFFECT_SNOWMAN_WHIP)
		a->SetAnimation(1, 1, true);
	else
		a->SetAnimation(0, 1, false);
	if (a->m_update)
		return;
	m_bPlaying = true;
	StartInstance(a, x, y, z);
}

void CWhipEffect::Update(float dt)
{
	if (m_anims.empty())
		return;
	AnimObject2D* a = m_anims[0];
	a->Update(dt);
	if (a->m_update && a->HasEnded())
	{
		// With a single instance its end is the end of the effect, so the flag can fall here
		// without counting what still runs.
		m_bPlaying = false;
		StopInstance(a);
		a->SetAnimation(Anim(), 1, true);
	}
}

void CWhipEffect::Draw()
{
	DrawRing();
}

// ---------------------------------------------------------------------------------------------
// Big shot

CBigShootEffect::CBigShootEffect() : CPooledEffect(EFFECT_BIG_SHOOT, 1, kBigShotSprite), m_dirX(0.0f), m_dirY(0.0f) {}

bool CBigShootEffect::LoadEffect()
{
	return LoadPool();
}

void CBigShootEffect::Play(float x, float y, float z, float dirX, float dirY)
{
	if (m_anims.empty() || m_anims[0]->m_update)
		return;
	AnimObject2D* a = m_anims[0];
	m_bPlaying = true;
	a->SetAnimation(0, 1, true);
	StartInstance(a, x, y, z);
	m_dirX = dirX;
	m_dirY = dirY;
	// The arguments are swapped on purpose of the -Z axis below: a shot to the right (1, 0) gives
	// pi/2 - pi/2 = 0 and leaves the sprite unturned, while one straight down (0, 1) gives -pi/2.
	const float angle = std::atan2(dirX, dirY) - 1.5707964f;
	irr::core::quaternion q;
	q.fromAngleAxis(angle, irr::core::vector3df(0.0f, 0.0f, -1.0f));
	RenderFX& fx = a->GetRenderFX();
	fx.SetRotate(q);
	// The pivot is in the same coordinates as the position, so it has to be set again on each play
	// for the flash to turn about its own point.
	fx.m_pivotX = x;
	fx.m_pivotY = y;
}

void CBigShootEffect::Update(float dt)
{
	if (m_anims.empty())
		return;
	AnimObject2D* a = m_anims[0];
	a->Update(dt);
	if (a->m_update && a->HasEnded())
	{
		m_bPlaying = false;
		// No rewind is needed here because Play selects animation 0 afresh.
		StopInstance(a);
	}
}

void CBigShootEffect::Draw()
{
	DrawRing();
}

// ---------------------------------------------------------------------------------------------
// Hit-point sparkles

CDogHPBonusEffect::CDogHPBonusEffect() : CPooledEffect(EFFECT_DOG_HP_BONUS, 10, kBonusSprite), m_entries(), m_target(nullptr) {}

bool CDogHPBonusEffect::LoadEffect()
{
	if (!LoadPool())
		return false;
	for (AnimObject2D* a : m_anims)
		a->SetAnimation(1, -1, true);
	return true;
}

// Each sparkle starts within about 20 pixels of the point, drifting right and up (vx from 30, vy
// from -10) with ax pulling it back left. m_next also indexes m_entries, so the pool must not
// outgrow that array's ten places. m_target is shared: a new play redirects sparkles already in
// flight to the new hero.
void CDogHPBonusEffect::Play(float x, float y, float z, CActor* hero)
{
	if (m_anims.empty())
		return;
	AnimObject2D* a = m_anims[static_cast<size_t>(m_next)];
	a->SetAnimation(1, 1, false);
	if (a->m_update)
		return;
	m_bPlaying = true;
	Entry& e = m_entries[m_next];
	e.vx = static_cast<float>(30 + Math::Rand(30));
	e.vy = static_cast<float>(-10 - Math::Rand(30));
	e.ax = static_cast<float>(-30 - Math::Rand(30));
	const float px = x + static_cast<float>(20 - Math::Rand(40));
	const float py = y + static_cast<float>(20 - Math::Rand(40));
	const float pz = z + static_cast<float>(20 - Math::Rand(40));
	StartInstance(a, px, py, pz);
	m_next = (m_next + 1) % m_poolSize;
	m_target = hero;
}

// Moves the visible sparkles by one step, steers them towards m_target and gives an atom for those
// touching player. Steering and touching use different actors, so a main player who crosses the
// path of a sparkle meant for another can collect it. m_target must not be null; Update checks
// that.
void CDogHPBonusEffect::MoveEntries(float dt, CActor* player)
{
	const irr::core::rect<irr::s32> target = ShrinkByFifths(m_target->GetActorColBoxInWorld());
	const irr::core::rect<irr::s32> playerBox = ShrinkByFifths(player->GetActorColBoxInWorld());
	const AnimObject2D* first = m_anims[0];
	irr::core::rect<irr::s32> frameBox(0, 0, 0, 0);
	// The first frame of instance 0 serves as the box of all sparkles, shifted to each one's
	// position below. Without a sprite or animation it stays an empty box at that position.
	if (first->m_sprite && first->m_anim >= 0)
		frameBox = first->m_sprite->GetAnimFrameBoundingRect(first->m_anim, 0, 0);
	const irr::core::position2d<irr::s32> targetCentre = target.getCenter();

	for (int i = 0; i < m_poolSize; ++i)
	{
		AnimObject2D* a = m_anims[static_cast<size_t>(i)];
		if (!a->m_visible)
			continue;
		Entry& e = m_entries[i];
		a->Update(dt);
		// The divisors make the same speed count three times as much sideways as vertically: at dt
		// 20, a vx of 30 moves 6 pixels and a vy of 30 moves 2.
		a->m_posX += dt * e.vx / 100.0f;
		a->m_posY += dt * e.vy / 300.0f;
		a->m_posZ = 0.0f;
		const irr::s32 ix = static_cast<irr::s32>(a->m_posX), iy = static_cast<irr::s32>(a->m_posY);
		irr::core::rect<irr::s32> box = frameBox;
		box += irr::core::position2d<irr::s32>(ix, iy);
		const irr::core::position2d<irr::s32> c = box.getCenter();
		float dx = static_cast<float>(targetCentre.X - c.X), dy = static_cast<float>(targetCentre.Y - c.Y);
		const float len = std::sqrt(dx * dx + dy * dy);
		// A sparkle exactly on the target's centre has no direction; skipping the division keeps
		// dx and dy at 0 and adds no pull.
		if (len > 0.0f)
		{
			dx /= len;
			dy /= len;
		}
		e.ax = Clamp(e.ax + 4.0f * dx, -30.0f, 30.0f);
		e.ay = Clamp(e.ay + 2.0f * dy, -30.0f, 30.0f);
		e.vx = Clamp(e.vx + dt * e.ax / 100.0f, -50.0f, 50.0f);
		e.vy = Clamp(e.vy + dt * e.ay / 100.0f, -50.0f, 50.0f);
		if (box.isRectCollided(playerBox))
		{
			StopInstance(a);
			if (Game::m_Curlevel)
				Game::m_Curlevel->GiveBonusAtom(player, ix, iy);
		}
	}
}

// The end of an animation does not stop a sparkle; it runs until it touches a main player or
// ClearAll is called. Without a target or a level the sparkles stay where they are.
void CDogHPBonusEffect::Update(float dt)
{
	RunningLevel* level = Game::m_Curlevel;
	if (m_target && level)
		for (irr::u32 p = 0; p < level->m_mainPlayers.size(); ++p)
			MoveEntries(dt, level->m_mainPlayers[p]);
	if (GetRunningCount() == 0)
		m_bPlaying = false;
}

void CDogHPBonusEffect::Draw()
{
	for (AnimObject2D* a : m_anims)
		a->Draw();
}

void CDogHPBonusEffect::ClearAll()
{
	m_next = 0;
	for (AnimObject2D* a : m_anims)
		StopInstance(a);
	m_bPlaying = false;
}

// ---------------------------------------------------------------------------------------------
// Tyres

CTyreEffect::CTyreEffect() : CPooledEffect(EFFECT_TYRE, 10, kTyreSprite) {}

bool CTyreEffect::LoadEffect()
{
	if (!LoadPool())
		return false;
	// Play does not select an animation, so it has to be chosen here for the whole pool.
	for (AnimObject2D* a : m_anims)
		a->SetAnimation(0, -1, true);
	return true;
}

void CTyreEffect::Play(float x, float y, float z, int)
{
	if (m_anims.empty())
		return;
	// Gives 0 to 3 tyres, so a play may throw none. When the instance at m_next is busy the index
	// does not move, and the remaining rounds find the same busy one.
	const int n = Math::Rand() % 4;
	for (int k = 0; k < n; ++k)
	{
		AnimObject2D* a = m_anims[static_cast<size_t>(m_next)];
		if (a->m_update)
			continue;
		m_bPlaying = true;
		StartInstance(a, x, y, z);
		// Sideways speed runs from -600 to 480 in steps of 120, and upward speed from 0 to 990 in
		// steps of 110.
		m_vel[m_next].X = static_cast<float>((Math::Rand() % 10 - 5) * 120);
		m_vel[m_next].Y = static_cast<float>((Math::Rand() % 10) * -110);
		m_next = (m_next + 1) % m_poolSize;
	}
}

void CTyreEffect::Update(float dt)
{
	if (GetRunningCount() == 0)
	{
		m_bPlaying = false;
		return;
	}
	// Without a level there is no floor to reach, so the tyres keep falling.
	const float bottom = Game::m_Curlevel ? Game::m_Curlevel->GetLevelArea().LowerRightCorner.Y
										  : std::numeric_limits<float>::max();
	const float t = dt / 1000.0f;
	for (int i = 0; i < m_poolSize; ++i)
	{
		AnimObject2D* a = m_anims[static_cast<size_t>(i)];
		if (!a->m_update)
			continue;
		irr::core::vector2d<float>& v = m_vel[i];
		const float vy = v.Y + 2000.0f * t;
		// Uses the mean of the old and new speed, which makes the fall exact under constant
		// gravity whatever the frame length. From -330 px/s with dt 20, vy becomes -290 and the
		// tyre rises 0.02 * 310 = 6.2 pixels.
		const float y = a->m_posY + t * (v.Y + vy) / 2.0f;
		v.Y = vy;
		if (y >= bottom)
			StopInstance(a);
		else
		{
			a->m_posX += t * v.X;
			a->m_posY = y;
			a->m_posZ = 0.0f;
		}
		a->Update(dt);
	}
}

void CTyreEffect::Draw()
{
	DrawRing();
}

// ---------------------------------------------------------------------------------------------
// Bubbles

CBubblesEffect::CBubblesEffect() : CPooledEffect(EFFECT_BUBBLES, 1, kBubbleSprite), m_bubbles() {}

bool CBubblesEffect::LoadEffect()
{
	for (SBubble& b : m_bubbles)
		b.Reset();
	if (!LoadPool())
		return false;
	AnimObject2D* a = m_anims[0];
	a->SetAnimation(0, 1, true);
	// The one sprite serves as a stamp for all bubbles and stays switched on, so GetRunningCount
	// says nothing about bubbles here; their own active flags do.
	a->m_update = a->m_visible = true;
	return true;
}

void CBubblesEffect::Play(float x, float y, float, int)
{
	m_bPlaying = true;
	for (int i = 0; i < BUBBLE_COUNT; ++i)
	{
		SBubble& b = m_bubbles[i];
		if (b.active)
			continue;
		// A free bubble is all zeros, so its age and cycle fields already suit a first cycle
		// starting at age 0.
		b.x = b.baseX = x;
		b.y = y;
		b.active = true;
		StartNextCycle(i);
		return;
	}
}

// Begins the next swing where the last one ended. The factor k grows with age: for a cycle
// starting at 2000 ms it is 1.6, giving a swing of 35.2 to 41.6 pixels and a rise of 240 to 320
// px/s. The random numbers are drawn as integers in hundredths. The sign alternates, so the bubble
// swings to one side and then the other, starting to the right.
void CBubblesEffect::StartNextCycle(int i)
{
	SBubble& b = m_bubbles[i];
	b.cycleStart += b.cycleLength;
	b.cycleLength = static_cast<float>(Math::Rand(300, 500, 0));
	const float k = 1.0f + 0.3f * b.cycleStart / 1000.0f;
	float amplitude = static_cast<float>(Math::Rand(static_cast<int>(k * 22.0f * 100.0f), static_cast<int>(k * 26.0f * 100.0f), 0)) / 100.0f;
	if (b.amplitude > 0.0f)
		amplitude = -amplitude;
	b.amplitude = amplitude;
	b.vx = static_cast<float>(Math::Rand(static_cast<int>(k * -40.0f * 100.0f), static_cast<int>(k * 40.0f * 100.0f), 0)) / 100.0f;
	b.vy = static_cast<float>(Math::Rand(static_cast<int>(k * -200.0f * 100.0f), static_cast<int>(k * -150.0f * 100.0f), 0)) / 100.0f;
}

void CBubblesEffect::UpdateBubbleCurCycle(int i, float dt)
{
	SBubble& b = m_bubbles[i];
	b.age += dt;
	b.baseX += dt * b.vx / 1000.0f;
	// Half a sine wave per cycle: the offset is 0 at both ends, so x does not jump when the next
	// cycle changes the amplitude. The scale below starts at 0.05 and reaches 1 after about 7.3
	// seconds.
	b.x = b.baseX + std::sin((b.age - b.cycleStart) * 3.1415927f / b.cycleLength) * b.amplitude;
	b.y += dt * b.vy / 1000.0f;
	b.scale = std::min(0.13f * b.age / 1000.0f + 0.05f, 1.0f);
}

// Call it for active bubbles only: a reset one has a cycleLength of 0, and the swing divides by
// it.
void CBubblesEffect::UpdateBubble(int i, float dt)
{
	SBubble& b = m_bubbles[i];
	// Splits the step at cycle ends so that each part uses its own cycle's speeds. At age 350 in a
	// cycle from 0 to 400, a dt of 100 runs 50 ms in the old cycle and 50 ms in the new one.
	while (b.age + dt >= b.cycleStart + b.cycleLength)
	{
		const float step = b.cycleStart + b.cycleLength - b.age;
		UpdateBubbleCurCycle(i, step);
		StartNextCycle(i);
		dt -= step;
	}
	UpdateBubbleCurCycle(i, dt);
	if (RunningLevel* level = Game::m_Curlevel)
	{
		irr::core::rect<float> view = level->m_camera.GetCameraRect();
		view.UpperLeftCorner -= irr::core::position2d<float>(80.0f, 80.0f);
		view.LowerRightCorner += irr::core::position2d<float>(80.0f, 80.0f);
		// A bubble more than 80 pixels outside the camera's view is freed for reuse; the margin
		// lets it leave the screen before it vanishes.
		if (!view.isPointInside(irr::core::position2d<float>(b.x, b.y)))
			b.Reset();
	}
}

void CBubblesEffect::Update(float dt)
{
	if (!m_bPlaying)
		return;
	bool any = false;
	for (int i = 0; i < BUBBLE_COUNT; ++i)
		if (m_bubbles[i].active)
		{
			UpdateBubble(i, dt);
			// Read after the update, because UpdateBubble may just have freed the bubble.
			any = any || m_bubbles[i].active;
		}
	if (!any)
		m_bPlaying = false;
}

void CBubblesEffect::Draw()
{
	if (!m_bPlaying || m_anims.empty())
		return;
	AnimObject2D* a = m_anims[0];
	RenderFX& fx = a->GetRenderFX();
	for (const SBubble& b : m_bubbles)
	{
		if (!b.active)
			continue;
		// The stored scale values are copied as they are and put back after the draw, so one
		// bubble's size does not remain on the shared sprite.
		const irr::u32 sx = fx.m_scaleX, sy = fx.m_scaleY;
		a->SetPosition(b.x, b.y, 0.0f);
		fx.SetScale(b.scale, b.scale);
		a->Draw();
		fx.m_scaleX = sx;
		fx.m_scaleY = sy;
	}
}
