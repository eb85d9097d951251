#pragma once

// A boss of the electric world: a cable snake hanging in place that drops a small snake onto the
// ground below. The small snake crawls toward the hero, wraps around him when it touches him (he
// is held), squeezes for two seconds, hurts him and crawls off; soon after the big snake drops it
// again. Hits on the big snake beat the boss. The small snake is an attach actor the big snake
// owns, updates and draws; the two state machines drive each other and share one start time.

#include "ActorStateDecl.h"
#include "CActor.h"

class CAttachActor;

class CUsbSnake : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x4000002Cu,
		CLASS_ID_USB_SNAKE = 139,
		MSG_GRAB = 0x8000,
		MSG_RELEASE = 0x10000,
		ANIM_BIG = 1,
		ANIM_SMALL_CRAWL = 0,
		ANIM_SMALL_WRAP = 2
	};
	static constexpr int DROP_DISTANCE = 10;
	static constexpr int TOO_FAR_X = 1000;
	static constexpr int TOO_FAR_Y = 2000;

	// Tuning: only the first is read ("usbsnake_params").
	static int time_from_awake_to_fall;
	static int time_snake_wrap;
	static int time_leave;
	static float gravity_a;
	static float small_snake_move_speed;
	static int usb_snake_wrap_damage;

	CUsbSnake();
	~CUsbSnake() override;

	void Draw() override;
	//! The record for the big snake and the small one; false when either cannot load its sprite.
	bool Init(const short* record) override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture*, const ContactPoint*) override {}
	bool HasCollision() override { return false; }
	void Activate() override;
	//! A hero the small snake holds is let go (without damage) and the small snake leaves play.
	void InActivate() override;
	void RefreshLua() override;
	using CActor::Init;
	bool Init() override { return true; }
	bool Release() override;

	int GetCurTime() const;
	void StartWait() { m_nStartWaitTime = GetCurTime(); }
	int GetStartWaitTime() const { return m_nStartWaitTime; }
	int Elapsed() const { return GetCurTime() - m_nStartWaitTime; }
	//! A hit this frame takes its damage; names the dead state at 0 hit points.
	CState* CheckAttack(CStateMachine* machine);
	//! The release message to the hero the small snake holds (if any), with `damage`; the small
	//! snake then holds nobody.
	void ReleaseHeldHero(int damage);
	//! The small snake out into play, falling from the big snake.
	void DropSmallSnake();

	static CUsbSnake* CastPointer(CStateMachine* machine);
	//! The big snake that owns a small snake's machine.
	static CUsbSnake* HostOf(CStateMachine* smallSnake);

	int m_nStartWaitTime;
	CAttachActor* m_pSmallSnake;
};

//! The small snake's states take every contact themselves.
class CUsbSmallSnakeState : public CActorState
{
public:
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};

MW_DECLARE_ACTOR_STATE(CUsbSnakeInit)
MW_DECLARE_ACTOR_STATE(CUsbSnakeWait)
MW_DECLARE_ACTOR_STATE(CUsbSnakeFall_Group)
MW_DECLARE_ACTOR_STATE(CUsbSnakeDead)
MW_DECLARE_ACTOR_STATE_OF(CUsbSnakeFall, CUsbSmallSnakeState)
MW_DECLARE_ACTOR_STATE_OF(CUsbSnakeMove, CUsbSmallSnakeState)
MW_DECLARE_ACTOR_STATE_OF(CUsbSnakeWrap, CUsbSmallSnakeState)
MW_DECLARE_ACTOR_STATE_OF(CUsbSnakeLeave, CUsbSmallSnakeState)
