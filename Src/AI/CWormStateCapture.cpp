// The hero's states without control: held by a catching enemy, spun by a fan, teleported by a
// transfer trigger, flying out of a finished level, and dead.

#include "CWormStates.h"

#include "ActorRecord.h"
#include "CMessagePool.h"
#include "CTrigger.h"
#include "CTriggerHandOver.h"
#include "CWorm.h"
#include "Game.h"
#include "GameClock.h"
#include "HeroPartner.h"
#include "Physics.h"
#include "RunningLevel.h"

namespace
{

// Several states here use the playing animation as their phase: teleport out then in, spin then
// fly, exit then rocket, and the thrown-out pose that marks a hero already released.
enum
{
	ANIM_TELEPORT_OUT = 8,
	ANIM_TELEPORT_IN = 9,
	ANIM_HELD = 72,
	ANIM_SQUIRREL_HIT = 74,
	ANIM_HERCULES_HELD = 75,
	ANIM_THROWN_OUT = 76,
	ANIM_SQUIRREL_HIT2 = 77,
	ANIM_SPIN = 87,
	ANIM_SPIN_FLY = 88,
	ANIM_EXIT = 100,
	ANIM_EXIT_ROCKET = 101
};

constexpr int CLASS_ARMOR = 54;
constexpr float SPIN_FLY_SPEED = 950.0f;

typedef CWormStaticFunc F;

// Gives null for a missing message. The cast is unchecked, so use it only for messages whose
// m_object is an actor.
CActor* Sender(MZ_MESSAGE_PACK* pack)
{
	return pack ? static_cast<CActor*>(pack->m_object) : nullptr;
}

// The first message of the captor's tag that the captor itself sent.
MZ_MESSAGE_PACK* FromCaptor(CWorm* hero, CActor* captor)
{
	MZ_MESSAGE_PACK* pack = F::Msg(hero, captor->GetType());
	return pack && pack->m_object == captor ? pack : nullptr;
}

// The reply carries the hero both as tag and as object, so the receiver can tell who answered.
void Answer(CActor* to, CWorm* hero, int kind)
{
	MZ_MESSAGE_PACK answer(hero->GetType(), kind, 0, 0, hero);
	to->ReceiveMsg(answer);
}

// The captor's own position is the fallback; a captor that is a hero partner may replace it with
// its hold point.
void PlaceAtHoldPoint(CWorm* hero, CActor* captor)
{
	irr::core::vector2d<float> p(captor->m_posX, captor->m_posY);
	if (IHeroPartner* partner = AsHeroPartner(captor))
		partner->GetHoldPoint(p);
	hero->SetPosition(p.X, p.Y, 0.0f);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Bound hurt

CWormStateBindHurt::CWormStateBindHurt()
{
	Init();
}

bool CWormStateBindHurt::Init()
{
	// The ordinary hurt check is left out, so while he is held damage comes through the captor's
	// messages. Being caught by another enemy is tried before release.
	SetChecks(0, {F::IsDead, F::IsCaughtByHercules, F::IsCaughtByGranny, F::IsCaughtByUsbSnake, CheckChange2Wait});
	return true;
}

// Finds who caught the hero, binds him, and answers so that the captor knows. If no message has a
// sender, m_pBoundActor is left as it was; when that is null, CheckChange2Wait sends him to wait.
void CWormStateBindHurt::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = false;
	hero->m_bContactEnabled = false;
	struct Lookup
	{
		MZ_MESSAGE_TAG tag;
		int kindMask;
		int answer;
	};
	// The order is the priority when several enemies reach for him in one frame: the first with a
	// sender wins and the loop returns. A mask of -1 has every bit set and so does not narrow the
	// kind.
	const Lookup lookups[] = {{HERO_TAG_HERCULES, 1024, 1024}, {HERO_TAG_UFO, -1, 1024}, {HERO_TAG_SQUIRREL, -1, 1024},
		{HERO_TAG_GRANNY, -1, 4096}, {HERO_TAG_USB_SNAKE, -1, 0x8000}};
	for (const Lookup& l : lookups)
	{
		MZ_MESSAGE_PACK* pack = F::Msg(hero, l.tag, l.kindMask);
		CActor* captor = Sender(pack);
		if (!captor)
			continue;
		hero->m_pBoundActor = captor;
		Answer(captor, hero, l.answer);
		hero->SetV(0.0f, 0.0f);
		hero->SetA(0.0f, 0.0f);
		switch (l.tag)
		{
		case HERO_TAG_HERCULES:
			hero->SetAnimation(ANIM_HERCULES_HELD, -1, true);
			break;
		case HERO_TAG_UFO:
		case HERO_TAG_USB_SNAKE:
			hero->SetAnimation(ANIM_HELD, -1, true);
			break;
		case HERO_TAG_SQUIRREL:
			hero->SetPosition(captor->m_posX, captor->m_posY, 0.0f);
			hero->SetAnimation(ANIM_SQUIRREL_HIT, 1, true);
			hero->SetFace2(captor->IsFace2Right(), true);
			hero->SetHurt(pack->m_param1, "randomHurtSnd");
			break;
		case HERO_TAG_GRANNY:
			// Unlike the other captors, this one holds him with contact and gravity switched back
			// on.
			hero->m_bContactEnabled = true;
			PlaceAtHoldPoint(hero, captor);
			hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
			break;
		default:
			break;
		}
		return;
	}
}

// Releases the hero into a flight in the captor's facing. Clearing the captor makes Update skip
// its messages, and the animation set here tells CheckChange2Wait to hold him in this state until
// the pose ends.
void CWormStateBindHurt::ThrowOut(CWorm* hero, CActor* captor)
{
	hero->SetFace2(captor->IsFace2Right(), true);
	// Mirrors only the horizontal values: facing left, an X speed of 300 becomes -300, while the Y
	// values stay as they are.
	const float s = hero->IsFace2Right() ? 1.0f : -1.0f;
	hero->SetV(s * CWorm::WORM_HERCULES_PUNCH_OUT_SPEED_X, CWorm::WORM_HERCULES_PUNCH_OUT_SPEED_Y);
	hero->SetA(s * CWorm::WORM_HERCULES_PUNCH_OUT_ACCE_X, CWorm::WORM_HERCULES_PUNCH_OUT_ACCE_Y);
	hero->SetAnimation(ANIM_THROWN_OUT, 1, true);
	hero->m_pBoundActor = nullptr;
	// He flies free under gravity until the thrown-out pose ends: floors and walls must catch him
	// again now, or he drops through the ground before he can stand. He stays unhurtable.
	hero->m_bContactEnabled = true;
}

// Follows the captor's messages while one is bound. Most releases are decided in CheckChange2Wait;
// only ThrowOut ends the hold from here.
void CWormStateBindHurt::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (CActor* captor = hero->m_pBoundActor)
	{
		MZ_MESSAGE_PACK* pack = F::Msg(hero, captor->GetType());
		switch (captor->GetType())
		{
		case HERO_TAG_HERCULES:
			// Done before the message is read, so a throw in the same frame starts from the hold
			// point.
			PlaceAtHoldPoint(hero, captor);
			if (pack && (pack->m_kind & 2048))
			{
				hero->SetHurt(pack->m_param1, "randomHurtSnd");
				hero->m_visible = true;
				ThrowOut(hero, captor);
			}
			break;
		case HERO_TAG_UFO:
		{
			// Another UFO that tries to take the hero is told that he is taken.
			CMessagePool* pool = hero->GetMsgPool();
			// Walks the matching messages until the pool returns null. The captor's own are passed
			// over, and at most one rival is answered per frame.
			for (int n = 0; pool && pool->GetMsg(n, HERO_TAG_UFO, 1024); ++n)
			{
				CActor* rival = Sender(pool->GetMsg(n, HERO_TAG_UFO, 1024));
				if (rival && rival != captor)
				{
					Answer(rival, hero, 2048);
					break;
				}
			}
			break;
		}
		case HERO_TAG_SQUIRREL:
			if ((pack = FromCaptor(hero, captor)) != nullptr)
			{
				// A further hit takes precedence over a throw when a message carries both bits.
				// Its second parameter picks the hit animation, 1 or 2; another value keeps the
				// current one but still hurts.
				if (pack->m_kind & 4096)
				{
					if (pack->m_param2 == 1 || pack->m_param2 == 2)
						hero->SetAnimation(pack->m_param2 == 1 ? ANIM_SQUIRREL_HIT : ANIM_SQUIRREL_HIT2, 1, true);
					hero->SetFace2(captor->IsFace2Right(), true);
					hero->SetHurt(pack->m_param1, "randomHurtSnd");
				}
				else if (pack->m_kind & 2048)
					ThrowOut(hero, captor);
			}
			break;
		case HERO_TAG_GRANNY:
			if (pack && (pack->m_kind & 8192))
				hero->SetHurt(pack->m_param1, "randomHurtSnd");
			break;
		default:
			break;
		}
	}
	CActorState::Update(machine);
}

// Tells when the captor lets go. It also applies the parting damage, so it must be called only as
// a real transition check, not as a harmless query.
CState* CWormStateBindHurt::CheckChange2Wait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CActor* captor = hero->m_pBoundActor;
	if (!captor)
	{
		// A thrown hero has no captor any more but must finish his pose; without this test he
		// would stand up in mid-throw.
		if (hero->m_anim == ANIM_THROWN_OUT)
			return hero->HasEnded() ? CWormStateWait::GetSingletonPtr() : nullptr;
		return CWormStateWait::GetSingletonPtr();
	}
	MZ_MESSAGE_PACK* pack = F::Msg(hero, captor->GetType());
	switch (captor->GetType())
	{
	case HERO_TAG_HERCULES:
		return pack && (pack->m_kind & 4096) ? CWormStateWait::GetSingletonPtr() : nullptr;
	case HERO_TAG_UFO:
		// The sender is compared because rival UFOs use the same tag, and a message from one of
		// them must not free him.
		if (pack && (pack->m_kind & 2048) && pack->m_object == captor)
		{
			hero->SetHurt(pack->m_param1, "randomHurtSnd");
			return CWormStateWait::GetSingletonPtr();
		}
		// A captor that dies sends no release, so its death frees the hero too.
		return captor->IsDead() ? CWormStateWait::GetSingletonPtr() : nullptr;
	case HERO_TAG_GRANNY:
		if (pack && (pack->m_kind & 0x4000))
		{
			hero->m_pBoundActor = nullptr;
			// Zero means he is released unhurt.
			if (pack->m_param1 != 0)
				hero->SetHurt(pack->m_param1, "randomHurtSnd");
			return CWormStateWait::GetSingletonPtr();
		}
		return nullptr;
	case HERO_TAG_USB_SNAKE:
		if (pack && (pack->m_kind & 0x10000))
		{
			hero->SetHurt(pack->m_param1, "randomHurtSnd");
			return CWormStateWait::GetSingletonPtr();
		}
		return nullptr;
	// The squirrel ends up here: it frees the hero through ThrowOut in Update, which clears the
	// captor, and not through a message read in this check.
	default:
		return nullptr;
	}
}

// Undoes all that Enter switched off, whichever way the state ends, including gravity, which most
// captors had set to zero.
void CWormStateBindHurt::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_visible = true;
	hero->m_bHurtable = true;
	hero->m_bContactEnabled = true;
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
	hero->m_pBoundActor = nullptr;
	// Stamps the moment he came free; CWormStateInit::Enter sets the same field back to zero.
	hero->m_caughtTime = static_cast<float>(GameClockTime());
}

// ---------------------------------------------------------------------------------------------
// Spin

CWormStateSpin::CWormStateSpin()
{
	Init();
}

bool CWormStateSpin::Init()
{
	// This is the sole way out, so neither death nor damage interrupts the spin.
	SetChecks(F::ID_SPIN, {ChangeToWait});
	return true;
}

// Returns the first armour of the level that is dead and attached to an actor, or null. The actor
// list may hold null entries, hence the test before the parameters are read.
CActor* CWormStateSpin::GetArmor(CWorm*)
{
	RunningLevel* level = Game::m_Curlevel;
	if (!level)
		return nullptr;
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
	{
		CActor* a = level->m_actors[i];
		if (a && a->m_params[CLASS_ID] == CLASS_ARMOR && a->IsDead() && a->m_params[ATTACH_ACTOR_ID] != -1)
			return a;
	}
	return nullptr;
}

// Expects the fan in m_pBoundActor already; without one the hero spins where he stands.
void CWormStateSpin::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = false;
	hero->m_bContactEnabled = false;
	CActor* fan = hero->m_pBoundActor;
	if (!hero->IsBare())
	{
		// The suit flies off: a spare armour of the level comes back into play under the fan.
		if (CActor* armor = GetArmor(hero))
		{
			// A dead armour needs its flags, collision box and activation restored before it goes
			// back into the physics world.
			armor->m_update = true;
			armor->m_bDisabled = false;
			armor->InitActorColBox();
			armor->Activate();
			if (Physics* world = Singleton<Physics>::GetSingletonPtr())
				world->AddActor(armor);
			armor->SetPosition(fan ? fan->m_posX : hero->m_posX, hero->m_posY, 0.0f);
		}
		// He loses the suit even when the level had no spare armour to drop.
		hero->SetBareState(true);
	}
	hero->playSound("SFX/FAN", false, true, true, 0);
	hero->SetAnimation(ANIM_SPIN, 1, true);
	hero->SetFace2(true, true);
	if (fan)
		hero->SetPosition(fan->m_posX, fan->m_posY, 0.0f);
	hero->SetA(0.0f, 0.0f);
	hero->SetV(0.0f, 0.0f);
}

void CWormStateSpin::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// Once the spin has ended he is shot off to the right, the way Enter turned him. The next test
	// then sees the new animation, so his body already hits in this frame.
	if (hero->m_anim == ANIM_SPIN && hero->HasEnded())
	{
		hero->SetV(SPIN_FLY_SPEED, 0.0f);
		hero->SetAnimation(ANIM_SPIN_FLY, 1, true);
	}
	if (hero->m_anim == ANIM_SPIN_FLY)
		hero->AttackByBody();
	CActorState::Update(machine);
}

CState* CWormStateSpin::ChangeToWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	return hero->m_anim == ANIM_SPIN_FLY && hero->HasEnded() ? CWormStateWait::GetSingletonPtr() : nullptr;
}

// The flight speed is not cleared here; CWormStateWait::Enter zeroes it unless he lands on
// down-sloping ground.
void CWormStateSpin::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = true;
	hero->m_bContactEnabled = true;
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
	hero->m_pBoundActor = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Transfer

CWormStateTransfer::CWormStateTransfer()
{
	Init();
}

bool CWormStateTransfer::Init()
{
	SetChecks(F::ID_TRANSFER, {ChangeToWait});
	return true;
}

// The flag tells the two halves apart: if set, the hero is arriving and only appears; if clear, he
// departs and Update moves him once that animation ends.
void CWormStateTransfer::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = false;
	hero->m_bContactEnabled = false;
	if (hero->IsFlagSet(F::FLAG_TRANSFER))
	{
		hero->SetAnimation(ANIM_TELEPORT_IN, 1, true);
		hero->playSound("SFX/TELEPORT2", true, false, false, 0);
	}
	else
	{
		hero->SetAnimation(ANIM_TELEPORT_OUT, 1, true);
		// The climb trigger field keeps the transfer trigger until Update needs its target; Exit
		// clears it again.
		hero->m_pClimbTrigger = hero->GetTrigger(0, CTrigger::TYPE_TRANSFER);
		hero->playSound("SFX/TELEPORT1", true, false, false, 0);
	}
}

void CWormStateTransfer::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (!hero->HasEnded() || hero->m_anim != ANIM_TELEPORT_OUT)
		return;
	// The cast also gives null for a trigger of another type, so both cases take the arrival path
	// below.
	CTriggerTransfer* transfer = dynamic_cast<CTriggerTransfer*>(hero->m_pClimbTrigger);
	if (!transfer)
	{
		// Without its trigger the departure has nowhere to go: the hero arrives where he is.
		hero->SetAnimation(ANIM_TELEPORT_IN, 1, true);
		return;
	}
	const float x = static_cast<float>(transfer->m_targetX), y = static_cast<float>(transfer->m_targetY);
	if (transfer->m_targetLevel == Game::GetCurLevelId())
	{
		hero->SetPosition(x, y, 0.0f);
		// The camera jumps along with him, keeping its offset: a target Y of 500 with an offset of
		// -40 puts it at 460.
		if (RunningLevel* level = Game::m_Curlevel)
			level->m_camera.SetPosition(x, y + level->m_camera.m_targetOffsetY);
		hero->SetAnimation(ANIM_TELEPORT_IN, 1, true);
		return;
	}
	if (RunningLevel* level = Game::m_Curlevel)
		level->EndLevel(transfer->m_targetLevel, -1, true);
	// The start position is set only if both coordinates are positive; a target of (0, 300) leaves
	// it unchanged.
	if (transfer->m_targetX > 0 && transfer->m_targetY > 0)
		Game::SetStartPosition(irr::core::position2d<float>(x, y));
}

CState* CWormStateTransfer::ChangeToWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->m_anim != ANIM_TELEPORT_IN || !hero->HasEnded())
		return nullptr;
	if (Game::m_curLevelType == LEVEL_TYPE_FALLING)
		return CZovFallStateFly::GetSingletonPtr();
	return CWormStateWait::GetSingletonPtr();
}

void CWormStateTransfer::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// If the flag stayed set, the next transfer would begin with the arrival and go nowhere.
	hero->CleanFlag(F::FLAG_TRANSFER);
	hero->m_bHurtable = true;
	hero->m_bContactEnabled = true;
	hero->m_pClimbTrigger = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Exit

CWormStateExit::CWormStateExit()
{
	Init();
}

bool CWormStateExit::Init()
{
	// No checks are set, so this state does not lead anywhere by itself.
	m_stateId = 0;
	return true;
}

void CWormStateExit::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = false;
	hero->m_bContactEnabled = false;
	hero->SetV(0.0f, 0.0f);
	hero->SetA(0.0f, 0.0f);
	hero->SetAnimation(ANIM_EXIT, 1, true);
	// Only an end message whose first parameter is 1 turns him right and plays the cheer; the exit
	// animation runs either way.
	MZ_MESSAGE_PACK* end = F::Msg(hero, HERO_TAG_LEVEL, 1024);
	if (end && end->m_param1 == 1)
	{
		hero->SetFace2(true, true);
		F::PlayGameSound("SFX/YEEHAW1", false);
	}
}

void CWormStateExit::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->HasEnded())
	{
		// The first animation to end starts the rocket one; when that ends too, he is hidden.
		if (hero->m_anim == ANIM_EXIT)
		{
			F::PlayGameSound("SFX/ROCKET", false);
			hero->SetAnimation(ANIM_EXIT_ROCKET, 1, true);
		}
		else
			hero->m_visible = false;
	}
	CActorState::Update(machine);
}

void CWormStateExit::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = true;
	hero->m_bContactEnabled = true;
}

// ---------------------------------------------------------------------------------------------
// Dead

CWormStateDead::CWormStateDead()
{
	Init();
}

bool CWormStateDead::Init()
{
	m_stateId = 0;
	return true;
}

// Disables the hero and records his death twice, once for his slot alone and once for the slot
// together with the current level.
void CWormStateDead::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bDisabled = true;
	Game::SetAchievementZovDead(hero->m_achievementSlot);
	Game::SetAchievementZovDead(hero->m_achievementSlot, Game::GetCurLevelId());
}
