/*
 * Runs a timed meteor shower with a fixed set of stones that are reused. Activation puts the
 * stones into the physics unseen, so LoadRes must have created them before. Each frame Update
 * advances the clocks, may launch a stone into a free slot at a size drawn from time-dependent
 * weights, and then lets UpdateStones handle landings, shots, blows to heroes and stones leaving
 * the view. The m_inUse and m_spent flags carry a slot's state between these steps. Once the time
 * is up and nothing is flying, the shower sets its own hit points to 0.
 */
#include "CMeteor.h"

#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>

// Defaults that RefreshLua can replace from the tuning table. Times are in ms, the unit of the
// frame step they are counted against.
float CMeteor::METEOR_STONE_TIME = 9000.0f;
float CMeteor::METEOR_STONE_INTERVAL = 500.0f;
float CMeteor::METEOR_STONE_INTERVAL_DAMPING = 50.0f;
float CMeteor::METEOR_STONE_MIN_INTERVAL = 50.0f;
float CMeteor::METEOR_MIDDLE_STONE_START = 1000.0f;
float CMeteor::METEOR_BIG_STONE_START = 3000.0f;
float CMeteor::METEOR_MIDDLE_STONE_SECOND_START = 6000.0f;
float CMeteor::METEOR_LITTLE_STONE_SECOND_START = 7000.0f;
// The SIN_PARAM and SIN_SCONED values are the lengths in ms of the first and second weight curves.
float CMeteor::METEOR_STONE_SIN_PARAM_LITTLE = 4000.0f;
float CMeteor::METEOR_STONE_SIN_PARAM_MIDDLE = 5000.0f;
float CMeteor::METEOR_STONE_SIN_PARAM_BIG = 5000.0f;
float CMeteor::METEOR_STONE_SIN_SCONED_MIDDLE = 2000.0f;
float CMeteor::METEOR_STONE_SIN_SCONED_LITTLE = 2000.0f;
float CMeteor::METEOR_STONE_SPEED = 1500.0f;
// Number of steps on the spawn line. RefreshLua checks it but does not read it from the table.
int CMeteor::METEOR_RAND_COUNT = 20;
float CMeteor::METEOR_HEIGHT_RECTIFICATION_Y = -200.0f;

namespace
{

constexpr const char* kSprite = "data/2d/lv_planet/meteor.bsprite";
constexpr float kPi = 3.14159265358979f;
constexpr float kBounce = 0.2f;
constexpr irr::u32 kAllWeapons = 0xFFFFFFFFu;

// One weight curve: a half sine of height 100 over [0, length], 0 outside it.
bool InCurve(float t, float length)
{
	return t >= 0.0f && t <= length;
}

// With t = 1000 and a length of 4000 the sine is 0.707, which is cut to a weight of 70. The length
// test keeps a curve of length 0 from dividing 0 by 0.
int Curve(float t, float length)
{
	return InCurve(t, length) && length > 0.0f ? static_cast<int>(100.0f * std::sin(kPi * t / length)) : 0;
}

} // namespace

// Inside its window, the second curve of a size replaces the first instead of adding to it. With
// the default tuning, 7500 ms gives little 70 (500 of 2000 into its second curve), middle 70 (1500
// of 2000) and big 30 (4500 of 5000).
CMeteor::Weights CMeteor::WeightsAt(float l)
{
	Weights w{};
	const float littleSecond = l - METEOR_LITTLE_STONE_SECOND_START;
	w.little = InCurve(littleSecond, METEOR_STONE_SIN_SCONED_LITTLE) ? Curve(littleSecond, METEOR_STONE_SIN_SCONED_LITTLE)
																	 : Curve(l, METEOR_STONE_SIN_PARAM_LITTLE);
	const float middleSecond = l - METEOR_MIDDLE_STONE_SECOND_START;
	w.middle = InCurve(middleSecond, METEOR_STONE_SIN_SCONED_MIDDLE)
		? Curve(middleSecond, METEOR_STONE_SIN_SCONED_MIDDLE)
		: Curve(l - METEOR_MIDDLE_STONE_START, METEOR_STONE_SIN_PARAM_MIDDLE);
	w.big = Curve(l - METEOR_BIG_STONE_START, METEOR_STONE_SIN_PARAM_BIG);
	return w;
}

CMeteor::CMeteor()
{
	m_type = TAG;
	CMeteor::Init();
}

CMeteor::~CMeteor()
{
	CMeteor::Release();
}

bool CMeteor::Init()
{
	m_maxHP = 1;
	m_HP = 1;
	m_update = true;
	// The spawn line slopes 45 degrees down to the right, at right angles to the stones' flight,
	// so stones from different points of it follow parallel lanes.
	m_spawnLineAngle = 45.0f;
	// With a camera width of 960 the length is 640 * 0.707, about 453, which spreads the starting
	// points over 320 px both across and down.
	m_spawnLineLength = static_cast<float>(2 * CAMERA_WIDTH / 3) * std::sin(kPi / 4.0f);
	RefreshLua();
	m_type = TAG;
	return true;
}

void CMeteor::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "meteor_params"))
	{
		const char* t = "meteor_params";
		METEOR_STONE_TIME = getConfigValue<float>("METEOR_STONE_TIME", t);
		METEOR_STONE_INTERVAL = getConfigValue<float>("METEOR_STONE_INTERVAL", t);
		METEOR_STONE_INTERVAL_DAMPING = getConfigValue<float>("METEOR_STONE_INTERVAL_DAMPING", t);
		METEOR_STONE_MIN_INTERVAL = getConfigValue<float>("METEOR_STONE_MIN_INTERVAL", t);
		METEOR_MIDDLE_STONE_START = getConfigValue<float>("METEOR_MIDDLE_STONE_START", t);
		METEOR_BIG_STONE_START = getConfigValue<float>("METEOR_BIG_STONE_START", t);
		METEOR_MIDDLE_STONE_SECOND_START = getConfigValue<float>("METEOR_MIDDLE_STONE_SECOND_START", t);
		METEOR_LITTLE_STONE_SECOND_START = getConfigValue<float>("METEOR_LITTLE_STONE_SECOND_START", t);
		METEOR_STONE_SIN_PARAM_LITTLE = getConfigValue<float>("METEOR_STONE_SIN_PARAM_LITTLE", t);
		METEOR_STONE_SIN_PARAM_MIDDLE = getConfigValue<float>("METEOR_STONE_SIN_PARAM_MIDDLE", t);
		METEOR_STONE_SIN_PARAM_BIG = getConfigValue<float>("METEOR_STONE_SIN_PARAM_BIG", t);
		METEOR_STONE_SIN_SCONED_MIDDLE = getConfigValue<float>("METEOR_STONE_SIN_SCONED_MIDDLE", t);
		METEOR_STONE_SIN_SCONED_LITTLE = getConfigValue<float>("METEOR_STONE_SIN_SCONED_LITTLE", t);
		METEOR_STONE_SPEED = getConfigValue<float>("METEOR_STONE_SPEED", t);
	}
	// The spawn offset divides the spawn line into this many steps and draws one of them: a
	// count below 1 would divide by zero.
	if (METEOR_RAND_COUNT < 1)
	{
		debug_printf("meteor: METEOR_RAND_COUNT %d is below 1; 1 is used.\n", METEOR_RAND_COUNT);
		METEOR_RAND_COUNT = 1;
	}
}

bool CMeteor::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr();
	for (CAttachActor*& stone : m_stones)
	{
		// A stone from an earlier call is kept, so loading again takes no more from the pool. If a
		// load fails, the stones taken so far stay in m_stones for Release to give back.
		if (!stone)
			stone = pool->CreateAttachActor();
		if (!stone->Load(kSprite, true))
			return false;
		stone->InitActorColBox();
		stone->m_autoAimMask = 0;
	}
	return true;
}

bool CMeteor::Release()
{
	// Read directly because the pool may already be gone, and a null pointer is allowed for below.
	// The slots are emptied either way, so a second Release finds no stones to return.
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor*& stone : m_stones)
	{
		if (stone && pool)
		{
			// An active stone has to leave the physics before it goes back to the pool, or the
			// physics would keep an actor the shower no longer holds.
			if (stone->m_bActive)
			{
				stone->InActivate();
				if (::Physics* physics = Singleton<::Physics>::msSingleton)
					physics->RemoveActor(stone);
			}
			pool->ReleaseAttachActor(stone);
		}
		stone = nullptr;
	}
	return CActor::Release();
}

// Compares the world boxes of the two actors rather than physics contacts; a null actor counts as
// no touch.
bool CMeteor::IsTwoActorsTouched(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

// Splits the speed evenly between left and down: 1500 / 1.414 is about 1061 px/s on each axis. It
// reads m_anim, so the caller must set the animation first.
void CMeteor::LoadAttackActorState(CAttachActor* stone)
{
	const float s = METEOR_STONE_SPEED / std::sqrt(2.0f);
	stone->SetV(-s, s);
	stone->SetA(0.0f, 0.0f);
	stone->m_visible = true;
	stone->m_bMoving = true;
	// Little stones, which do no harm in UpdateStones, are left out of auto-aim.
	stone->m_autoAimMask = stone->m_anim != ANIM_LITTLE ? kAllWeapons : 0u;
}

// The attacker and the landing flag are cleared too, since the next stone in this slot would
// otherwise count as shot or landed on its first frame.
void CMeteor::ReleaseAttackActorState(CAttachActor* stone)
{
	stone->SetV(0.0f, 0.0f);
	stone->SetA(0.0f, 0.0f);
	stone->m_visible = false;
	stone->m_bMoving = false;
	stone->CleanAttackerInfo();
	stone->m_autoAimMask = 0;
	stone->m_bHitFromAbove = false;
}

void CMeteor::ActivateAttchedActor(bool on)
{
	::Physics* physics = Singleton<::Physics>::msSingleton;
	for (CAttachActor* stone : m_stones)
	{
		if (!stone)
			continue;
		if (on)
		{
			// Adding a stone that is already active would register it with the physics a second
			// time.
			if (stone->m_bActive)
				continue;
			// The qualified call runs the base activation only, bypassing any override in the
			// stone's class.
			stone->CActor::Activate();
			if (physics)
				physics->AddActor(stone);
			stone->SetAnimation(ANIM_LITTLE, 1, true);
			stone->m_restitution = kBounce;
			stone->m_update = true;
			stone->m_visible = false;
			stone->m_groundKind = ATTACH_GROUND_BOUNCE_KEEP_X;
			stone->m_bMoving = true;
			stone->SetFace2(true);
			stone->ChangeState(CActorInitState::GetSingletonPtr());
		}
		else if (stone->m_bActive)
		{
			stone->InActivate();
			if (physics)
				physics->RemoveActor(stone);
		}
	}
}

void CMeteor::Activate()
{
	m_showerTime = METEOR_STONE_TIME;
	m_interval = m_nextStoneTime = METEOR_STONE_INTERVAL;
	m_elapsed = 0.0f;
	// A slot still marked from an earlier run would be taken for a stone in flight.
	for (int i = 0; i < MAX_STONE; ++i)
		m_inUse[i] = m_spent[i] = false;
	ActivateAttchedActor(true);
	CActor::Activate();
	level_trace("level: meteor shower %d starts\n", m_ID);
	ChangeState(CMeteorStateInit::GetSingletonPtr());
}

void CMeteor::InActivate()
{
	CActor::InActivate();
	ActivateAttchedActor(false);
}

// Only stones in flight or shattering are visible. CActor::Draw is not called, so the shower
// itself has no picture.
void CMeteor::Draw()
{
	for (CAttachActor* stone : m_stones)
		if (stone && stone->m_bActive && stone->m_visible)
			stone->Draw();
}

void CMeteor::EmitStone(float camX)
{
	// Each turn shortens the next wait. With the defaults the first stone is due after 500 ms,
	// then after 450, 400 and so on; from the ninth turn the wait stays at 50 ms.
	m_interval = std::max(m_interval - METEOR_STONE_INTERVAL_DAMPING, METEOR_STONE_MIN_INTERVAL);
	m_nextStoneTime = m_interval;

	const int w = CAMERA_WIDTH, h = CAMERA_HEIGHT;
	// The terms reduce to camX + h / 2. For a 960 by 640 camera the line starts 320 px right of
	// camX and, with the default height, at y = -360, a world height that ignores the camera's y.
	m_spawnX = camX - static_cast<float>(w / 2) + static_cast<float>(h) + static_cast<float>(w - h) * 0.5f;
	m_spawnY = METEOR_HEIGHT_RECTIFICATION_Y - static_cast<float>(w - h) * 0.5f;
	// The + 1 makes both ends of the line possible: 20 steps give 21 starting points.
	const int r = Math::Rand() % (METEOR_RAND_COUNT + 1);
	const double offset = static_cast<double>(m_spawnLineLength / static_cast<float>(METEOR_RAND_COUNT)) * r;
	const double angle = static_cast<double>(m_spawnLineAngle) * 3.14159265358979323846 / 180.0;
	m_spawnX = static_cast<float>(m_spawnX + offset * std::sin(angle));
	m_spawnY = static_cast<float>(m_spawnY + offset * std::cos(angle));

	const Weights weights = WeightsAt(m_elapsed);
	const int total = weights.Total();
	// No size has any weight, as at 0 ms, and the remainder below would divide by zero. The turn
	// passes without a stone, but the timer is already set for the next.
	if (total <= 0)
		return;
	// One draw picks the size by running totals. With weights of 100 for little and 58 for middle,
	// k = 120 is not below 100 but is below 158, so the stone is a middle one.
	const int k = Math::Rand() % total;
	for (int i = 0; i < MAX_STONE; ++i)
	{
		CAttachActor* stone = m_stones[i];
		// When every slot is taken the loop ends without a launch, and the turn is lost rather
		// than postponed.
		if (!stone || m_inUse[i])
			continue;
		int anim = ANIM_BIG;
		if (k < weights.little)
			anim = ANIM_LITTLE;
		else if (k < weights.little + weights.middle)
			anim = ANIM_MIDDLE;
		stone->m_groundKind = anim == ANIM_BIG ? ATTACH_GROUND_STOP : ATTACH_GROUND_BOUNCE_KEEP_X;
		stone->SetAnimation(anim, -1, true);
		stone->SetPosition(m_spawnX, m_spawnY, 0.0f);
		LoadAttackActorState(stone);
		m_spent[i] = false;
		m_inUse[i] = true;
		return;
	}
}

// A stone strikes every hero it touches, bounces off and is spent, whatever he is doing; whether
// the blow costs him hit points is his own hurt handling's call. A hero in his hurt state, or
// blinking after a hit, lets it pass without harm, and the trace says so rather than "hits".
// He counts his blinking time down by a frame step before he looks at the blow, so a hero with
// less than a step of it left is hit.
void CMeteor::TraceStrike(int player, const CWormBase* hero) const
{
	// In seconds, while the frame step is in ms: a 16 ms step is 0.016 s, so a hero with 0.01 s
	// left is reported as hit.
	const float blinkLeft = hero->GetInvincibleTime();
	if (hero->IsHurting())
		level_trace("level: meteor shower %d strikes player %d in his hurt state, no damage\n", m_ID, player);
	else if (blinkLeft > static_cast<float>(GameClockStep()) / 1000.0f)
		level_trace("level: meteor shower %d strikes player %d while he blinks after a hit (%.2f s left), no damage\n",
			m_ID, player, blinkLeft);
	else
		level_trace("level: meteor shower %d hits player %d\n", m_ID, player);
}

// Needs a slot that holds a stone. The animation stays as it was, which is why UpdateStones tests
// m_inUse together with ANIM_SHATTER.
void CMeteor::Release(int slot)
{
	ReleaseAttackActorState(m_stones[slot]);
	m_inUse[slot] = m_spent[slot] = false;
}

// A spent stone keeps moving and counts as flying, but it can no longer be shot or strike a hero.
// Its slot becomes free when it drops below the view or its shatter animation ends.
void CMeteor::UpdateStones(float camY)
{
	RunningLevel* level = ActorFamily::Level();
	const int halfHeight = (level ? level->m_camera.GetCameraHeight() : CAMERA_HEIGHT) / 2;
	int landed = 0;
	bool flying = false;
	for (int i = 0; i < MAX_STONE; ++i)
	{
		CAttachActor* stone = m_stones[i];
		if (!stone)
			continue;
		if (stone->m_anim == ANIM_SHATTER && m_inUse[i])
		{
			if (stone->HasEnded())
				Release(i);
			else if (stone->m_posY > camY + static_cast<float>(halfHeight))
				Release(i);
			else
			{
				stone->Update();
				flying = true;
			}
			continue;
		}
		if (!m_inUse[i])
			continue;
		const bool harmful = stone->m_anim == ANIM_MIDDLE || stone->m_anim == ANIM_BIG;
		if (stone->m_bHitFromAbove)
		{
			// Counts harmful landings within this frame and sounds the 1st, 6th, 11th and so on,
			// so seven at once give two sounds.
			if (harmful && ++landed % 5 == 1)
				stone->playSound("SFX/BONK8", true);
			if (stone->m_anim == ANIM_BIG)
			{
				// From the next frame the shatter branch above takes over; in this one the stone
				// still goes through the common update below.
				stone->SetAnimation(ANIM_SHATTER, 1, true);
				stone->SetV(0.0f, 0.0f);
				stone->SetA(0.0f, 0.0f);
				stone->m_bMoving = false;
			}
			stone->m_autoAimMask = 0;
			m_spent[i] = true;
		}
		else if (!m_spent[i])
		{
			const AttackerInfo& hit = stone->GetAttackerInfo(0);
			// A whip blow does not break a stone. A shot one skips the flying mark, so a shower
			// whose last stone is shot can end in this same frame.
			if (hit.m_pAttacker && hit.m_kind != WP_ATTACK_WHIP)
			{
				stone->playSound("SFX/CRASH2");
				level_trace("level: meteor shower %d loses a stone to a shot\n", m_ID);
				Release(i);
				continue;
			}
			// Every hero under the stone is hit, and each one turns it back horizontally.
			for (int p = 0; harmful && p < ActorFamily::MainPlayerCount(); ++p)
			{
				CWormBase* hero = ActorFamily::MainPlayer(p);
				if (!hero || !IsTwoActorsTouched(stone, hero))
					continue;
				ActorFamily::AttackHero(hero, this, stone->m_anim == ANIM_MIDDLE ? ATTACK_MIDDLE : ATTACK_BIG);
				TraceStrike(p, hero);
				stone->GetV().X = -stone->GetV().X;
				// Set inside the loop but not tested there, so a stone over two heroes strikes
				// both in this frame and neither in the next.
				m_spent[i] = true;
			}
		}
		if (stone->m_posY > camY + static_cast<float>(halfHeight))
			Release(i);
		else
		{
			stone->Update();
			flying = true;
		}
	}
	// Waits for the last stone to leave or finish shattering, even when the time is long up. The
	// IsDead test keeps the ending from being repeated every frame.
	if (!flying && m_showerTime < 0.0f && !IsDead())
	{
		SetHP(0);
		level_trace("level: meteor shower %d is over\n", m_ID);
	}
}

void CMeteor::Update()
{
	const float dt = static_cast<float>(GameClockStep());
	m_showerTime -= dt;
	m_nextStoneTime -= dt;
	m_elapsed += dt;
	RunningLevel* level = ActorFamily::Level();
	const float camX = level ? level->m_camera.m_x : 0.0f;
	const float camY = level ? level->m_camera.m_y : 0.0f;
	// Launching stops with the shower's time while stones in the air go on. It comes before
	// UpdateStones, so a new stone already moves in the frame it appears.
	if (m_showerTime > 0.0f && m_nextStoneTime <= 0.0f)
		EmitStone(camX);
	CActor::Update();
	UpdateStones(camY);
}

// Adds no checks, since the course of the shower is driven by CMeteor::Update rather than by
// states.
CMeteorStateInit::CMeteorStateInit() {}
void CMeteorStateInit::Enter(CStateMachine*) {}
void CMeteorStateInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CMeteorStateInit::Exit(CStateMachine*) {}
