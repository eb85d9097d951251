/*
 * Runs the gems that carry heroes: pads that arm a transfer trigger after a hero has stood on them
 * for a while, gems that rise under the heroes, and lifts that travel between two heights. The
 * kind read from the record picks the limits in Init and the branch taken in the states. The
 * waiting state measures the standing time, ToRollMove turns that time into a change of state, and
 * ToInit leads back when nobody is left on the gem. After each base update the speed and carry
 * rate become the movement that GetCarry hands out.
 */
#include "CGemTransfer.h"

#include "ActorFamily.h"
#include "CTriggerHandOver.h"
#include "CWorm.h"
#include "GameGlobals.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <cstdlib>

using namespace ActorFamily;

// Negative speeds go up, since Y grows downward. Speeds are per second and times in milliseconds,
// as the divisions by 1000 and the clock steps show.
float CGemTransfer::GEM_TRANSFER_UP_SPEED = -100.0f;
float CGemTransfer::GEM_TRANSFER_DOWN_SPEED = 150.0f;
float CGemTransfer::GEM_ROLL_UP_SPEED = -100.0f;
float CGemTransfer::GEM_ROLL_DOWN_SPEED = 20.0f;
float CGemTransfer::GEM_ROLL_MOVE_INIT_V_RATE = 0.3f;
float CGemTransfer::GEM_TRANSFER_INIT_V_RATE = 0.7f;
float CGemTransfer::GEM_ROLL_SPEED = 480.0f;
irr::u32 CGemTransfer::GEM_ROLL_TRIGGER_TIME = 800;
irr::u32 CGemTransfer::GEM_TRANSFER_TRIGGER_TIME = 500;
irr::u32 CGemTransfer::GEM_ROLL_DELAY_TIME = 200;
// Shared by all gems: one rider on one lift sets it and starts every lift in play, and Activate of
// a gem of whatever kind clears it.
bool CGemTransfer::bTriggered = false;

namespace
{

// The view box of the deactivation test, around the camera centre.
const int kInactivateLeft = -820, kInactivateRight = 820, kInactivateTop = -540, kInactivateBottom = 540;
const float kStep16 = 16.0f;

CGemTransfer* Gem(CStateMachine* machine)
{
	return CGemTransfer::CastPointer(machine);
}

// A hero whose game is over must not hold a gem or block it; without a level nobody counts.
bool HeroCounts(int i)
{
	RunningLevel* level = Level();
	return level && !level->IsMainPlayerGameOver(i);
}

CState* ToRollMove(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	// The comparison is strict: at 16 ms a step, the default 500 is passed on step 32, at 512.
	// Lifts and still gems match neither test and so stay in the waiting state.
	if ((gem->m_nType == CGemTransfer::KIND_TRANSFER || gem->m_nType == CGemTransfer::KIND_BOSS_TRANSFER) &&
		gem->m_uTimer > CGemTransfer::GEM_TRANSFER_TRIGGER_TIME)
		return CGemTransferState::GetSingletonPtr();
	if (gem->m_nType == CGemTransfer::KIND_RISING && gem->m_uTimer > CGemTransfer::GEM_ROLL_TRIGGER_TIME)
		return CGemTransferRollMoveState::GetSingletonPtr();
	return nullptr;
}

// One remaining hero is enough to stay in the current state. The box test is off, so a small gap
// between hero and gem while it moves does not end the ride.
CState* ToInit(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (HeroCounts(i) && gem->IsCollisionWithWorm(MainPlayer(i), false))
			return nullptr;
	return CGemTransferInitState::GetSingletonPtr();
}

} // namespace

CGemTransfer::CGemTransfer()
	: m_nType(0), m_nBottomY(0), m_nTopY(0), m_pAttachTrigger(nullptr), m_fRollSpeed(0.0f), m_uTimer(0),
	  m_fCarryX(0.0f), m_fCarryY(0.0f), m_fCarryRate(0.0f), m_pTopShape(nullptr)
{
	m_type = 0;
	CGemTransfer::Init();
}

bool CGemTransfer::Init()
{
	CActor::Init();
	m_update = true;
	m_autoAimMask = 0;
	RefreshLua();
	m_fRollSpeed = GEM_ROLL_SPEED;
	return true;
}

void CGemTransfer::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "gem_transfer_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	GEM_TRANSFER_UP_SPEED = getConfigValue<float>("GEM_TRANSFER_UP_SPEED", table);
	GEM_TRANSFER_DOWN_SPEED = getConfigValue<float>("GEM_TRANSFER_DOWN_SPEED", table);
	GEM_ROLL_UP_SPEED = getConfigValue<float>("GEM_ROLL_UP_SPEED", table);
	GEM_ROLL_DOWN_SPEED = getConfigValue<float>("GEM_ROLL_DOWN_SPEED", table);
	GEM_ROLL_TRIGGER_TIME = static_cast<irr::u32>(getConfigValue<float>("GEM_ROLL_TRIGGER_TIME", table));
	GEM_TRANSFER_TRIGGER_TIME = static_cast<irr::u32>(getConfigValue<float>("GEM_TRANSFER_TRIGGER_TIME", table));
	GEM_ROLL_DELAY_TIME = static_cast<irr::u32>(getConfigValue<float>("GEM_ROLL_DELAY_TIME", table));
	GEM_ROLL_MOVE_INIT_V_RATE = getConfigValue<float>("GEM_ROLL_MOVE_INIT_V_RATE", table);
	GEM_TRANSFER_INIT_V_RATE = getConfigValue<float>("GEM_TRANSFER_INIT_V_RATE", table);
	GEM_ROLL_SPEED = getConfigValue<float>("GEM_ROLL_SPEED", table);
}

bool CGemTransfer::Init(const short* record)
{
	m_nType = record[GEM_TRANSFER_TYPE];
	if (m_nType < KIND_TRANSFER || m_nType > KIND_STILL)
		m_nType = KIND_TRANSFER;
	// A rising gem carries straight up: with no roll speed, the sideways carry in Update comes out
	// as zero whatever the rate.
	if (m_nType == KIND_RISING)
		m_fRollSpeed = 0.0f;
	if (!CActor::Init(record))
		return false;
	// Bit 0 of the flags set means facing left. The facing also gives the direction of the
	// sideways carry.
	m_bInitFaceRight = (record[FLAGS] & 1) == 0;
	SetFace2(m_bInitFaceRight, true);
	const int y0 = record[POSY];
	const int range = record[GEM_TRANSFER_RANGE];
	// With a record Y of 1000 and a range of 300, a still gem gets 1000 to 1300 and the default
	// branch 700 to 1000. The plain transfer pad ignores the range and gets 1000 to 1200, room for
	// its dip.
	switch (m_nType)
	{
	case KIND_TRANSFER:
		m_nTopY = y0;
		m_nBottomY = y0 + 200;
		break;
	case KIND_STILL:
		m_nTopY = y0;
		m_nBottomY = y0 + range;
		break;
	default:
		m_nTopY = y0 - range;
		m_nBottomY = y0;
		break;
	}
	return true;
}

void CGemTransfer::Update()
{
	CActor::Update();
	const float t = static_cast<float>(GameClockStep());
	// At 16 ms, roll speed 480 and rate 1 this gives 7.68 px; at the waiting rate of 0.7 it gives
	// 5.376 px.
	m_fCarryX = m_fCarryRate * (t * m_fRollSpeed / 1000.0f);
	if (!IsFace2Right())
		m_fCarryX = -m_fCarryX;
	// One extra pixel downward is added on top of the gem's own movement: at -100 and 16 ms the
	// result is -1.6 + 1 = -0.6.
	m_fCarryY = m_vel.Y * t / 1000.0f + 1.0f;
}

bool CGemTransfer::GetCarry(irr::core::vector2d<float>& move) const
{
	move.set(m_fCarryX, m_fCarryY);
	return true;
}

void CGemTransfer::Activate()
{
	bTriggered = false;
	CActor::Activate();
	SetFace2(m_bInitFaceRight, true);
	if (m_nType == KIND_BOSS_TRANSFER)
	{
		// This kind takes its limits afresh from the Y held in m_params at activation, replacing
		// those worked out in Init from the record.
		m_nTopY = m_params[POSY];
		m_nBottomY = m_params[POSY] + 200;
	}
	ChangeState(CGemTransferInitState::GetSingletonPtr());
}

bool CGemTransfer::CheckActivate(float camX, float camY)
{
	// The camera never brings this kind into play; it needs a direct call of Activate.
	if (m_nType == KIND_BOSS_TRANSFER)
		return false;
	if (m_nType == KIND_TRANSFER && !GetAttachTrigger())
		return false;
	return CActor::CheckActivate(camX, camY);
}

bool CGemTransfer::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_posX - camX), static_cast<irr::s32>(m_posY - camY));
	const int halfHeight = CAMERA_HEIGHT / 2;
	// The box is now relative to the camera. Above and below, half a camera height is added to the
	// margin, so a gem travelling vertically stays in play longer than one passed sideways.
	return box.LowerRightCorner.X < kInactivateLeft || box.UpperLeftCorner.X > kInactivateRight ||
		box.LowerRightCorner.Y < kInactivateTop - halfHeight || box.UpperLeftCorner.Y > kInactivateBottom + halfHeight;
}

void CGemTransfer::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	CreateBody(world);
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y, r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	const int w = r - l, h = b - t;
	// For a box from -60 to 60 and -24 to 24, A is -28 and B is 20: the whole shape is shifted up
	// by a twelfth of the height.
	int A = t - h / 12, B = b - h / 12;
	if (m_nType == KIND_STILL)
	{
		// The still gem sits lower by two frames' drop at the nominal 16 ms step, so its shape
		// does not depend on the step of the frame it was built in.
		const int drop = 2 * static_cast<int>(static_cast<irr::u32>(kStep16) * 500u / 1000u);
		// 16 * 500 / 1000 is 8, so the drop is 16 px.
		A += drop;
		B += drop;
	}
	// In the same example L is -45, Rt is 45, C is -12 and k is 30. The lower shape is then a
	// trapezoid from 90 wide at -12 to 30 wide at 20.
	const int L = l - w / 8 + w / 4, Rt = r - w / 8;
	const int C = A + (B - A) / 3, k = (Rt - L) / 3;

	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	m_topShapeProps = m_shapeProps;

	// Box2D clones the shape, so the local polygon may go, but it keeps the user data pointer as
	// given. The properties must therefore be members that outlive the fixture.
	auto addPolygon = [&](const b2Vec2 (&points)[4], irr::u16 category, ShapeProperties* props) {
		b2PolygonShape polygon;
		polygon.Set(points, 4);
		b2FixtureDef fixture;
		fixture.shape = &polygon;
		fixture.density = 1.0f;
		fixture.filter.categoryBits = category;
		fixture.userData.pointer = reinterpret_cast<uintptr_t>(props);
		return m_pBody->CreateFixture(&fixture);
	};
	const b2Vec2 lower[4] = {b2Vec2(static_cast<float>(L), static_cast<float>(C)), b2Vec2(static_cast<float>(Rt), static_cast<float>(C)),
		b2Vec2(static_cast<float>(Rt - k), static_cast<float>(B)), b2Vec2(static_cast<float>(L + k), static_cast<float>(B))};
	m_pShape = addPolygon(lower, 2, &m_shapeProps);
	m_pBody->ResetMassData();
	// A flat strip over the wide edge, from -32 to -13 in the example; it ends one pixel above the
	// lower shape, so the two do not share an edge.
	const b2Vec2 top[4] = {b2Vec2(static_cast<float>(L), static_cast<float>(C - 20)), b2Vec2(static_cast<float>(Rt), static_cast<float>(C - 20)),
		b2Vec2(static_cast<float>(Rt), static_cast<float>(C - 1)), b2Vec2(static_cast<float>(L), static_cast<float>(C - 1))};
	m_pTopShape = addPolygon(top, 1, &m_topShapeProps);
}

void CGemTransfer::DestroyPhysics(b2World* world)
{
	CActor::DestroyPhysics(world);
	// A fixture goes with its body, so this second pointer must be cleared as well or it would
	// dangle.
	m_pTopShape = nullptr;
}

CTrigger* CGemTransfer::GetAttachTrigger()
{
	// Only a found trigger is remembered; after a failed search the next call looks again.
	if (m_pAttachTrigger)
		return m_pAttachTrigger;
	RunningLevel* level = Level();
	if (!level)
		return nullptr;
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const int halfWidth = box.getWidth() / 2;
	for (irr::u32 i = 0; i < level->m_triggers.size(); ++i)
	{
		CTrigger* trigger = level->m_triggers[i];
		if (trigger->m_type != CTrigger::TYPE_TRANSFER)
			continue;
		// Only the horizontal distance counts: for a box 120 wide the trigger's centre must be
		// less than 60 px away, at whatever height. The loop runs on, so the last match wins.
		if (std::abs(static_cast<int>(static_cast<float>(trigger->m_rect.getCenter().X) - m_posX)) < halfWidth)
			m_pAttachTrigger = trigger;
	}
	return m_pAttachTrigger;
}

void CGemTransfer::EnableAttachTrigger(bool on)
{
	// A boss's gem may stand where the level has no transfer trigger: then there is nothing to arm.
	CTriggerTransfer* trigger = dynamic_cast<CTriggerTransfer*>(GetAttachTrigger());
	if (!trigger)
		return;
	// Switching off also sets the time to NEVER, so a delay left from an earlier ride cannot carry
	// over.
	trigger->m_time = on ? GEM_ROLL_DELAY_TIME : CTriggerTransfer::NEVER;
	trigger->SetActive(on);
}

// Tells whether a hero stands on the gem. He must be on the ground, not hanging and not moving up.
// With boxTest the boxes must overlap too: the waiting state asks for that to begin a ride, while
// the checks during a ride do without it.
bool CGemTransfer::IsCollisionWithWorm(CActor* hero, bool boxTest)
{
	CWormBase* body = hero ? hero->AsHero() : nullptr;
	const CWorm* worm = dynamic_cast<const CWorm*>(body);
	if (!body || !body->IsOnGround() || (worm && worm->m_bHanging))
		return false;
	irr::core::rect<irr::s32> heroBox = hero->GetActorColBoxInWorld();
	// A hero standing on the gem may only touch its box from above; 20 px lower, the boxes
	// overlap.
	heroBox.UpperLeftCorner.Y += 20;
	heroBox.LowerRightCorner.Y += 20;
	const irr::core::rect<irr::s32> gemBox = GetActorColBoxInWorld();
	if (boxTest && !heroBox.isRectCollided(gemBox))
		return false;
	const int hx = (heroBox.UpperLeftCorner.X + heroBox.LowerRightCorner.X) / 2;
	const int hy = (heroBox.UpperLeftCorner.Y + heroBox.LowerRightCorner.Y) / 2;
	const int gx = (gemBox.UpperLeftCorner.X + gemBox.LowerRightCorner.X) / 2;
	const int gy = (gemBox.UpperLeftCorner.Y + gemBox.LowerRightCorner.Y) / 2;
	// The hero's centre must lie over the gem and higher by more than half his height. With a hero
	// 100 high and the gem's centre at 360, a shifted centre of 300 passes (-60 < -50) and one of
	// 320 does not.
	return std::abs(hx - gx) < gemBox.getWidth() / 2 && hy - gy < -(heroBox.getHeight() / 2) && !(hero->m_vel.Y < 0.0f);
}

void CGemTransfer::ClampToLimits(bool clearAccelerationAtTop)
{
	// Only the position is corrected and the speed stays. The gem ends exactly on the limit, which
	// the lift's turning tests rely on.
	if (m_posY > static_cast<float>(m_nBottomY))
		SetPosition(m_posX, static_cast<float>(m_nBottomY), m_posZ);
	else if (m_posY < static_cast<float>(m_nTopY))
	{
		SetPosition(m_posX, static_cast<float>(m_nTopY), m_posZ);
		if (clearAccelerationAtTop)
			SetA(0.0f, 0.0f);
	}
}

CGemTransfer* CGemTransfer::CastPointer(CStateMachine* machine)
{
	return CastByTag<CGemTransfer>(machine, static_cast<MZ_MESSAGE_TAG>(0));
}

// ---------------------------------------------------------------------------------------------
// States

CGemTransferInitState::CGemTransferInitState()
{
	AddCheck(ToRollMove);
}

void CGemTransferInitState::Enter(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	gem->SetAnimation(gem->m_nType == CGemTransfer::KIND_LIFT ? CGemTransfer::ANIM_LIFT : CGemTransfer::ANIM_STAND, -1, true);
	// Lifts and still gems match neither branch and keep the rate of 0 from the constructor, so
	// they never carry sideways.
	if (gem->m_nType == CGemTransfer::KIND_TRANSFER || gem->m_nType == CGemTransfer::KIND_BOSS_TRANSFER)
	{
		gem->m_fCarryRate = CGemTransfer::GEM_TRANSFER_INIT_V_RATE;
		gem->EnableAttachTrigger(false);
	}
	else if (gem->m_nType == CGemTransfer::KIND_RISING)
		gem->m_fCarryRate = CGemTransfer::GEM_ROLL_MOVE_INIT_V_RATE;
}

void CGemTransferInitState::Update(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	const irr::u32 step = GameClockStep();
	const int kind = gem->m_nType;
	if (kind == CGemTransfer::KIND_TRANSFER || kind == CGemTransfer::KIND_BOSS_TRANSFER || kind == CGemTransfer::KIND_RISING)
	{
		// anyTested separates "nobody stands here" from "nobody counts": a rising gem sinks back
		// only while some hero is still in the game.
		bool anyOn = false, anyTested = false;
		for (int i = 0; i < MainPlayerCount(); ++i)
		{
			if (!HeroCounts(i))
				continue;
			anyTested = true;
			CWormBase* hero = MainPlayer(i);
			if (!gem->IsCollisionWithWorm(hero, true))
				continue;
			anyOn = true;
			if (kind == CGemTransfer::KIND_RISING)
				gem->SetV(0.0f, 0.0f);
			else if (gem->m_acc.Y >= -0.1f && gem->m_acc.Y <= 0.1f)
			{
				// The pad dips under the hero's landing.
				gem->SetV(0.0f, 0.2f * hero->m_vel.Y);
				// A hero landing at 600 sends the pad down at 120, and this pulls it back up.
				// Acceleration near zero means no dip is under way; ClampToLimits clears it at the
				// top, which allows the next dip.
				gem->SetA(0.0f, -1000.0f);
			}
		}
		if (anyOn)
			gem->m_uTimer += step;
		else
		{
			// The standing time must be unbroken, so stepping off starts it again from zero.
			gem->m_uTimer = 0;
			if (kind == CGemTransfer::KIND_RISING && anyTested)
				gem->SetV(0.0f, CGemTransfer::GEM_ROLL_DOWN_SPEED);
		}
	}
	else if (kind == CGemTransfer::KIND_LIFT)
	{
		int rider = -1;
		// The first hero found is enough, and his index serves only the trace lines.
		for (int i = 0; i < MainPlayerCount() && rider < 0; ++i)
			if (gem->IsCollisionWithWorm(MainPlayer(i), true))
				rider = i;
		if (rider >= 0)
		{
			if (!CGemTransfer::bTriggered)
				gem->m_uTimer += step;
			// The wait is 200 ms, which 16 ms steps reach on step 13, at 208. Once the flag is set
			// the timer no longer matters.
			if (gem->m_uTimer > 199 && !CGemTransfer::bTriggered)
			{
				CGemTransfer::bTriggered = true;
				level_trace("level: player %d on lift %d starts the lifts\n", rider, gem->m_ID);
			}
		}
		else
			gem->m_uTimer = 0;
		if (CGemTransfer::bTriggered)
		{
			// Between the limits neither branch applies and the speed is kept. A lift starts at
			// its bottom limit, so its first trip goes up.
			if (gem->m_posY >= static_cast<float>(gem->m_nBottomY))
				gem->SetV(0.0f, CGemTransfer::GEM_TRANSFER_UP_SPEED);
			else if (gem->m_posY <= static_cast<float>(gem->m_nTopY))
			{
				// Read before the speed is overwritten, so that the trace appears once, on arrival
				// from below.
				const bool turning = gem->m_vel.Y < 0.0f;
				gem->SetV(0.0f, CGemTransfer::GEM_TRANSFER_DOWN_SPEED);
				if (turning && rider >= 0)
				{
					const CActor* hero = MainPlayer(rider);
					level_trace("level: lift %d carries player %d up to its top, at (%d, %d)\n", gem->m_ID, rider,
						static_cast<int>(hero->m_posX), static_cast<int>(hero->m_posY));
				}
			}
		}
	}
	CActorState::Update(machine);
	// Comes after the base update, so a step past a limit is corrected before the next update
	// tests for it.
	gem->ClampToLimits(true);
}

CGemTransferState::CGemTransferState()
{
	AddCheck(ToInit);
}

void CGemTransferState::Enter(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	gem->SetAnimation(CGemTransfer::ANIM_ROLL, -1, true);
	gem->m_fCarryRate = 1.0f;
	// Arms the trigger with the roll delay as its time; the waiting state disarms it on entry.
	gem->EnableAttachTrigger(true);
}

void CGemTransferState::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
	Gem(machine)->ClampToLimits(true);
}

CGemTransferRollMoveState::CGemTransferRollMoveState()
{
	AddCheck(ToInit);
}

void CGemTransferRollMoveState::Enter(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	gem->SetAnimation(CGemTransfer::ANIM_ROLL, -1, true);
	gem->m_fCarryRate = 1.0f;
	gem->m_uTimer = 0;
}

void CGemTransferRollMoveState::Update(CStateMachine* machine)
{
	CGemTransfer* gem = Gem(machine);
	CActorState::Update(machine);
	if (gem->m_posY < static_cast<float>(gem->m_nTopY))
		gem->SetPosition(gem->m_posX, static_cast<float>(gem->m_nTopY), gem->m_posZ);
	// Stays true only if each hero still in the game is on the gem, so one hero alone cannot start
	// the rise while another is elsewhere.
	bool all = true;
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (HeroCounts(i) && !gem->IsCollisionWithWorm(MainPlayer(i), false))
			all = false;
	if (!all)
	{
		gem->m_uTimer = 0;
		return;
	}
	// The timer starts at 0 on entry and the rise begins when it reaches the delay: with 200 and
	// 16 ms steps, on step 13. The next update sets it back to 0 and the count runs again, which
	// merely repeats the same speed.
	if (gem->m_uTimer < CGemTransfer::GEM_ROLL_DELAY_TIME)
	{
		gem->m_uTimer += GameClockStep();
		if (gem->m_uTimer >= CGemTransfer::GEM_ROLL_DELAY_TIME)
		{
			// The count repeats during the ride, so the trace is written only when the speed
			// really changes.
			if (gem->m_vel.Y != CGemTransfer::GEM_ROLL_UP_SPEED)
				level_trace("level: gem %d rises under every living hero\n", gem->m_ID);
			gem->SetV(0.0f, CGemTransfer::GEM_ROLL_UP_SPEED);
		}
	}
	else
		gem->m_uTimer = 0;
}

void CGemTransferInitState::Exit(CStateMachine*) {}
void CGemTransferState::Exit(CStateMachine*) {}
void CGemTransferRollMoveState::Exit(CStateMachine*) {}
