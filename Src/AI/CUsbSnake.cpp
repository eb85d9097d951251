/*
 * Couples two state machines into one boss: a hanging snake that takes the hits, and a small one
 * that falls, crawls, wraps a hero and crawls off before falling again. The big snake's Update
 * drives the small one while that is active, and the small one's checks in turn push the big one
 * between its waiting and fall states. Both measure time from the big snake's m_nStartWaitTime, so
 * StartWait restarts the clock for both. A held hero is m_pBoundActor on the small snake and is
 * let go through ReleaseHeldHero.
 */
#include "CUsbSnake.h"

#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cstdlib>

using namespace ActorFamily;

int CUsbSnake::time_from_awake_to_fall = 2000;
int CUsbSnake::time_snake_wrap = 2000;
int CUsbSnake::time_leave = 4000;
float CUsbSnake::gravity_a = 200.0f;
// The sign carries the direction: the crawl state writes it and the leaving state reads it back.
// Being static, it is shared by all snakes.
float CUsbSnake::small_snake_move_speed = 100.0f;
int CUsbSnake::usb_snake_wrap_damage = 20;

namespace
{

const irr::u32 kAllAutoAimBits = 0xFFFFFFFFu;

CAttachActor* Small(CStateMachine* machine)
{
	CAttachActor* snake = dynamic_cast<CAttachActor*>(machine);
	GAME_ASSERT(snake != nullptr, "false");
	return snake;
}

void Send(CActor* to, CActor* from, int kind, int first)
{
	MZ_MESSAGE_PACK pack(CUsbSnake::TAG, kind, first, 0, from);
	to->ReceiveMsg(pack);
}

} // namespace

CUsbSnake::CUsbSnake() : m_nStartWaitTime(0), m_pSmallSnake(nullptr)
{
	m_type = TAG;
	if (CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr())
	{
		m_pSmallSnake = pool->CreateAttachActor();
		m_pSmallSnake->m_type = TAG;
	}
}

CUsbSnake::~CUsbSnake()
{
	CUsbSnake::Release();
}

bool CUsbSnake::Release()
{
	if (m_pSmallSnake)
	{
		// The level lets go of the small snake before the pool takes it back; the pointer is then
		// cleared, so the destructor's own Release finds nothing left to do.
		if (RunningLevel* level = Level())
			level->InActivateActor(m_pSmallSnake);
		if (CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton)
			pool->ReleaseAttachActor(m_pSmallSnake);
		m_pSmallSnake = nullptr;
	}
	return true;
}

bool CUsbSnake::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_maxHP = 20;
	SetHP(20);
	m_update = true;
	m_nStartWaitTime = 0;
	if (m_pSmallSnake)
	{
		if (!m_pSmallSnake->Init(record))
			return false;
		m_pSmallSnake->m_type = TAG;
		m_pSmallSnake->m_pOwner = this;
		m_pSmallSnake->m_visible = false;
	}
	// Runs after the built-in 20 hit points are set, so that a maximum from the script replaces
	// them.
	RefreshLua();
	return true;
}

void CUsbSnake::RefreshLua()
{
	if (HasScriptFunction("actor_maxhp"))
	{
		m_maxHP = GetMaxHPFromLua<int>("USB_SNAKE_MAX_HP");
		SetHP(m_maxHP);
	}
	static bool bLoaded = false;
	if (!ReadTuningNow(bLoaded, "usbsnake_params"))
		return;
	time_from_awake_to_fall = static_cast<int>(getConfigValue<float>("time_from_awake_to_fall", "usbsnake_params"));
}

int CUsbSnake::GetCurTime() const
{
	return static_cast<int>(GameClockTime());
}

void CUsbSnake::Activate()
{
	CActor::Activate();
	SetAnimation(ANIM_BIG, -1, true);
	ChangeState(CUsbSnakeInit::GetSingletonPtr());
}

void CUsbSnake::InActivate()
{
	// The small snake is updated only from here: a hero it holds would stay held for ever.
	ReleaseHeldHero(0);
	if (m_pSmallSnake)
	{
		if (RunningLevel* level = Level())
			level->InActivateActor(m_pSmallSnake);
		m_pSmallSnake->m_visible = false;
	}
	CActor::InActivate();
}

void CUsbSnake::Update()
{
	CActor::Update();
	if (m_pSmallSnake && m_pSmallSnake->m_bActive)
		m_pSmallSnake->Update();
}

void CUsbSnake::Draw()
{
	CActor::Draw();
	if (m_pSmallSnake)
		m_pSmallSnake->Draw();
}

// This check has a side effect: each call with an attacker present takes damage, and only that of
// attacker 0. From 20 hit points, hits of 8 leave 12, 4 and -4, and the third names the dead
// state.
CState* CUsbSnake::CheckAttack(CStateMachine*)
{
	if (!HasAttacker())
		return nullptr;
	SetHP(GetHP() - GetAttackerInfo(0).m_damage);
	level_trace("level: usb snake hit, %d hit points left\n", GetHP());
	return GetHP() <= 0 ? CUsbSnakeDead::GetSingletonPtr() : nullptr;
}

void CUsbSnake::ReleaseHeldHero(int damage)
{
	if (!m_pSmallSnake || !m_pSmallSnake->m_pBoundActor)
		return;
	CActor* hero = m_pSmallSnake->m_pBoundActor;
	// Emptied before the message goes out, so anything the hero does in reply finds no hold, and a
	// second call sends nothing.
	m_pSmallSnake->m_pBoundActor = nullptr;
	Send(hero, m_pSmallSnake, MSG_RELEASE, damage);
}

void CUsbSnake::DropSmallSnake()
{
	if (!m_pSmallSnake)
		return;
	// Activation comes first, so that the position, speed and visibility set on entering the fall
	// state have the last word.
	if (RunningLevel* level = Level())
		level->ActivateActor(m_pSmallSnake, false);
	m_pSmallSnake->ChangeState(CUsbSnakeFall::GetSingletonPtr());
}

CUsbSnake* CUsbSnake::CastPointer(CStateMachine* machine)
{
	return CastByTag<CUsbSnake>(machine, TAG);
}

CUsbSnake* CUsbSnake::HostOf(CStateMachine* smallSnake)
{
	CAttachActor* snake = Small(smallSnake);
	CUsbSnake* host = dynamic_cast<CUsbSnake*>(snake->m_pOwner);
	GAME_ASSERT(host != nullptr, "false");
	return host;
}

// -----------------------------------------------------------------------------------------------
// The big snake

namespace
{

CState* ToWait(CStateMachine*)
{
	return CUsbSnakeWait::GetSingletonPtr();
}

CState* Drop(CStateMachine* machine)
{
	CUsbSnake* snake = CUsbSnake::CastPointer(machine);
	// Due on time, or as soon as a hero is almost level with the snake in x. The distance is cut
	// to whole pixels before the test: 9.9 counts as 9 and drops the small snake, 10.0 does not.
	bool due = snake->Elapsed() >= CUsbSnake::time_from_awake_to_fall;
	for (int i = 0; i < MainPlayerCount() && !due; ++i)
		if (CWormBase* hero = MainPlayer(i))
			due = std::abs(static_cast<int>(hero->m_posX - snake->m_posX)) < CUsbSnake::DROP_DISTANCE;
	if (!due)
		return nullptr;
	snake->DropSmallSnake();
	return CUsbSnakeFall_Group::GetSingletonPtr();
}

CState* Attack(CStateMachine* machine)
{
	return CUsbSnake::CastPointer(machine)->CheckAttack(machine);
}

// Gives the fall state no timed way out; the big snake leaves it by dying or when WrapOver sends
// it back to waiting.
CState* NeverWait(CStateMachine*)
{
	return nullptr;
}

} // namespace

CUsbSnakeInit::CUsbSnakeInit()
{
	AddCheck(ToWait);
}

void CUsbSnakeInit::Enter(CStateMachine* machine)
{
	CUsbSnake* snake = CUsbSnake::CastPointer(machine);
	snake->SetV(0.0f, 0.0f);
	snake->SetA(0.0f, 0.0f);
}

void CUsbSnakeInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CUsbSnakeInit::Exit(CStateMachine*) {}

CUsbSnakeWait::CUsbSnakeWait()
{
	AddCheck(Drop);
	AddCheck(Attack);
}

void CUsbSnakeWait::Enter(CStateMachine* machine)
{
	CUsbSnake* snake = CUsbSnake::CastPointer(machine);
	snake->m_autoAimMask = kAllAutoAimBits;
	snake->StartWait();
}

void CUsbSnakeWait::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CUsbSnakeWait::Exit(CStateMachine*) {}

CUsbSnakeFall_Group::CUsbSnakeFall_Group()
{
	AddCheck(NeverWait);
	AddCheck(Attack);
}

void CUsbSnakeFall_Group::Enter(CStateMachine* machine)
{
	CUsbSnake* snake = CUsbSnake::CastPointer(machine);
	snake->m_visible = true;
	snake->m_update = true;
}

void CUsbSnakeFall_Group::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CUsbSnakeFall_Group::Exit(CStateMachine*) {}

CUsbSnakeDead::CUsbSnakeDead() {}

void CUsbSnakeDead::Enter(CStateMachine* machine)
{
	// A hero the small snake holds is let go at once: once the big snake is asleep nothing
	// would ever send him the release.
	CUsbSnake::CastPointer(machine)->ReleaseHeldHero(0);
}

void CUsbSnakeDead::Update(CStateMachine* machine)
{
	CUsbSnake::CastPointer(machine)->m_bDisabled = true;
	CActorState::Update(machine);
}

void CUsbSnakeDead::Exit(CStateMachine* machine)
{
	CUsbSnake::CastPointer(machine)->CleanAttackerInfo();
}

// -----------------------------------------------------------------------------------------------
// The small snake

bool CUsbSmallSnakeState::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact)
{
	CAttachActor* snake = Small(machine);
	if (contact && (GetShapeCategory(shape) & 0x2) && contact->separation != 0.0f)
	{
		// The normal as seen from the ground, toward the snake.
		irr::core::vector2d<float> n = contact->normal;
		if (contact->shape1 != shape)
			n = -n;
		// The separation is negative when the shapes overlap, so subtracting s times n pushes the
		// snake out along n. On a floor with n (0, -1) and s -3, y drops by 3, which is upward.
		const float s = contact->separation;
		// A normal within 60 degrees of straight up counts as a floor. Anything else is treated as
		// a wall: the snake is pushed out on both axes and stopped.
		if (n.Y >= -0.5f)
		{
			snake->SetPosition(snake->m_posX - s * n.X, snake->m_posY - s * n.Y, 0.0f);
			snake->SetV(0.0f, 0.0f);
		}
		else
		{
			// The acceleration given for the fall stays on during the crawl, so ground contact has
			// to cancel the vertical speed while the crawl speed is kept.
			snake->GetV().Y = 0.0f;
			snake->SetPosition(snake->m_posX, snake->m_posY - s * n.Y, 0.0f);
		}
	}
	snake->m_bHitFromAbove = true; // landed
	return true;
}

namespace
{

CState* Landed(CStateMachine* machine)
{
	return Small(machine)->m_bHitFromAbove ? CUsbSnakeMove::GetSingletonPtr() : nullptr;
}

// TryToGrab only sends a message, so the wrap waits until the hero shows up in m_pBoundActor.
CState* Wrap(CStateMachine* machine)
{
	return Small(machine)->m_pBoundActor ? CUsbSnakeWrap::GetSingletonPtr() : nullptr;
}

// Recalls a small snake that has caught nobody; entering the fall state puts it back at the big
// one. Distances are cut to whole pixels, so 1000.9 across is still in range and 1001 is not.
CState* TooFar(CStateMachine* machine)
{
	CAttachActor* small = Small(machine);
	CUsbSnake* big = CUsbSnake::HostOf(machine);
	if (std::abs(static_cast<int>(big->m_posX - small->m_posX)) <= CUsbSnake::TOO_FAR_X &&
		std::abs(static_cast<int>(big->m_posY - small->m_posY)) <= CUsbSnake::TOO_FAR_Y)
		return nullptr;
	level_trace("level: usb snake's small snake has crawled too far at (%.0f, %.0f) and drops again\n",
		static_cast<double>(small->m_posX), static_cast<double>(small->m_posY));
	big->ChangeState(CUsbSnakeFall_Group::GetSingletonPtr());
	return CUsbSnakeFall::GetSingletonPtr();
}

CState* WrapOver(CStateMachine* machine)
{
	CUsbSnake* big = CUsbSnake::HostOf(machine);
	if (big->Elapsed() < CUsbSnake::time_snake_wrap)
		return nullptr;
	big->ReleaseHeldHero(CUsbSnake::usb_snake_wrap_damage);
	// Entering the wait restarts the shared clock, so this must follow the Elapsed test above.
	// From here the big snake can drop its small one again.
	big->ChangeState(CUsbSnakeWait::GetSingletonPtr());
	return CUsbSnakeLeave::GetSingletonPtr();
}

CState* LeaveOver(CStateMachine* machine)
{
	// With the default times the big snake's Drop comes first: both count from the same start, and
	// its 2000 ms pass before these 4000. This check can decide when time_from_awake_to_fall is
	// tuned above time_leave.
	CUsbSnake* big = CUsbSnake::HostOf(machine);
	if (big->Elapsed() < CUsbSnake::time_leave)
		return nullptr;
	level_trace("level: usb snake's small snake has left its hero and drops again\n");
	big->ChangeState(CUsbSnakeFall_Group::GetSingletonPtr());
	return CUsbSnakeFall::GetSingletonPtr();
}

void TryToGrab(CAttachActor* snake)
{
	if (snake->m_pBoundActor)
		return;
	const irr::core::rect<irr::s32> box = snake->GetActorColBoxInWorld();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (hero && box.isRectCollided(hero->GetActorColBoxInWorld()))
			Send(hero, snake, CUsbSnake::MSG_GRAB, 0);
	}
}

} // namespace

CUsbSnakeFall::CUsbSnakeFall()
{
	AddCheck(Landed);
}

void CUsbSnakeFall::Enter(CStateMachine* machine)
{
	CAttachActor* snake = Small(machine);
	CUsbSnake* big = CUsbSnake::HostOf(machine);
	snake->SetAnimation(CUsbSnake::ANIM_SMALL_CRAWL, -1, true);
	snake->SetV(0.0f, 0.0f);
	snake->SetA(0.0f, CUsbSnake::gravity_a);
	snake->m_visible = true;
	snake->m_update = true;
	snake->m_autoAimMask = kAllAutoAimBits;
	// Left set from the last landing, the flag would end the new fall at once.
	snake->m_bHitFromAbove = false;
	snake->SetPosition(big->m_posX, big->m_posY, 0.0f);
}

void CUsbSnakeFall::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CUsbSnakeFall::Exit(CStateMachine*) {}

CUsbSnakeMove::CUsbSnakeMove()
{
	AddCheck(Wrap);
	AddCheck(TooFar);
}

void CUsbSnakeMove::Enter(CStateMachine* machine)
{
	CAttachActor* snake = Small(machine);
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!hero)
			continue;
		// The absolute value strips the direction of an earlier crawl before the new one is
		// chosen.
		const float s = static_cast<float>(std::abs(static_cast<int>(CUsbSnake::small_snake_move_speed)));
		// The direction is chosen on entry and not corrected during the crawl, and the last hero
		// in the list decides. From x 300 with heroes at 100 and 500, the speed is first -100,
		// then 100, and the snake crawls right.
		CUsbSnake::small_snake_move_speed = hero->m_posX > snake->m_posX ? s : -s;
		level_trace("level: usb snake's small snake crawls %s toward player %d\n",
			CUsbSnake::small_snake_move_speed > 0.0f ? "right" : "left", hero->m_playerIndex);
		snake->SetV(CUsbSnake::small_snake_move_speed, 0.0f);
	}
}

void CUsbSnakeMove::Update(CStateMachine* machine)
{
	TryToGrab(Small(machine));
	CActorState::Update(machine);
}

void CUsbSnakeMove::Exit(CStateMachine*) {}

CUsbSnakeWrap::CUsbSnakeWrap()
{
	AddCheck(WrapOver);
}

void CUsbSnakeWrap::Enter(CStateMachine* machine)
{
	CAttachActor* snake = Small(machine);
	// The big snake's fall state reads no clock, so the wrap can restart it for its own timing.
	CUsbSnake::HostOf(machine)->StartWait();
	snake->SetAnimation(CUsbSnake::ANIM_SMALL_WRAP, -1, true);
	snake->SetV(0.0f, 0.0f);
}

void CUsbSnakeWrap::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CUsbSnakeWrap::Exit(CStateMachine*) {}

CUsbSnakeLeave::CUsbSnakeLeave()
{
	AddCheck(LeaveOver);
}

void CUsbSnakeLeave::Enter(CStateMachine* machine)
{
	CAttachActor* snake = Small(machine);
	snake->SetAnimation(CUsbSnake::ANIM_SMALL_CRAWL, -1, true);
	// Keeps the crawl direction from before the wrap. This state does not call TryToGrab, so the
	// hero just freed is not seized again while it lasts.
	snake->SetV(CUsbSnake::small_snake_move_speed, 0.0f);
	CUsbSnake::HostOf(machine)->StartWait();
}

void CUsbSnakeLeave::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CUsbSnakeLeave::Exit(CStateMachine*) {}
