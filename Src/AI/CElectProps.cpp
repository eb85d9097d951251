/*
 * Implements three small actors that leave most of their work to CActor: a lightning arc, a button
 * that flips once and a tank that breaks. Each constructor runs an Init without arguments for the
 * class's flags, and each Activate picks the look and then enters CActorInitState. The tank alone
 * watches players and attackers, in its Update, and saves an achievement when it breaks.
 */
#include "CElectProps.h"

#include "ActorFamily.h"
#include "CState.h"
#include "DebugFlags.h"
#include "ActorRecord.h"
#include "CWormBase.h"
#include "ElectricTurn.h"
#include "Game.h"
#include "Math.h"
#include "RunningLevel.h"

// ---------------------------------------------------------------------------------------------
// Lightning arc

CElectLightening::CElectLightening()
{
	CElectLightening::Init();
}

bool CElectLightening::Init()
{
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	// Activate reuses this choice, so an arc that is activated again keeps its shape.
	m_nArcAnim = Math::Rand() % ARC_ANIMS;
	m_autoAimMask = 0;
	return true;
}

bool CElectLightening::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	const short angle = record[ELECT_LIGHTENING_ANGLE];
	// A negative angle counts as no turn; 45 becomes about 0.785 radians.
	m_fAngle = angle < 0 ? 0.0f : static_cast<float>(angle) * 0.0174533f;
	// Has to run before SetAnimation, since it draws the arc number.
	CElectLightening::Init();
	SetAnimation(m_nArcAnim, -1, true);
	return true;
}

void CElectLightening::Activate()
{
	CActor::Activate();
	SetAnimation(m_nArcAnim, -1, true);
	m_update = true;
	m_visible = true;
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CElectLightening::Update()
{
	if (m_bActive)
		CActor::Update();
}

void CElectLightening::Draw()
{
	ElectricTurn::TurnAbout(*this, m_fAngle, m_posX, m_posY);
	CActor::Draw();
}

// ---------------------------------------------------------------------------------------------
// Fan button

CElectSwitch::CElectSwitch()
{
	CElectSwitch::Init();
}

bool CElectSwitch::Init()
{
	m_update = true;
	m_autoAimMask = 1;
	SetAnimation(m_bOn ? ANIM_ON : ANIM_OFF, -1, true);
	return true;
}

bool CElectSwitch::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	// Here a clear bit means facing right, the reverse of the fan's reading of its flags.
	m_bFaceRight = m_bInitFaceRight = (record[FLAGS] & 1) == 0;
	m_bOn = record[FAN_BUTTON_OPEN] == 1;
	// Comes after m_bOn is read, because Init chooses the animation from it.
	CElectSwitch::Init();
	return loaded;
}

void CElectSwitch::Activate()
{
	CActor::Activate();
	SetAnimation(m_bOn ? ANIM_ON : ANIM_OFF, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CElectSwitch::ActivateByTrigger()
{
	if (m_bTriggered)
		return;
	m_bTriggered = true;
	// Relies on the order of Anim: from ANIM_OFF (0) to ANIM_SWITCH_ON (1), or from ANIM_ON (2) to
	// ANIM_SWITCH_OFF (3). The flipped m_bOn makes a later Activate show the matching resting
	// look.
	const int next = m_anim + 1;
	m_bOn = !m_bOn;
	SetAnimation(next, 1, true);
	level_trace("level: fan button %d pressed\n", m_ID);
}

void CElectSwitch::Update()
{
	CActor::Update();
}

// ---------------------------------------------------------------------------------------------
// Gold fish tank

CFishTank::CFishTank()
{
	m_type = TAG;
	CFishTank::Init();
}

bool CFishTank::Init()
{
	m_autoAimMask = 0xffffffffu;
	m_update = true;
	return true;
}

void CFishTank::Activate()
{
	CActor::Activate();
	m_bBroken = false;
	m_update = true;
	m_visible = true;
	SetAnimation(ANIM_WHOLE, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CFishTank::Draw()
{
	CActor::Draw();
}

bool CFishTank::TouchedByAllPlayers()
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return false;
	bool touched = false;
	const irr::core::rect<irr::s32> tank = GetActorColBoxInWorld();
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
	{
		// Players who are out of the game do not hold up the others: with two players and one out,
		// the other's touch is enough.
		if (level->IsMainPlayerGameOver(i))
			continue;
		CWormBase* hero = level->GetMainPlayer(i);
		// One hero missing or apart from the tank settles the answer.
		if (!hero || !hero->GetActorColBoxInWorld().isRectCollided(tank))
			return false;
		touched = true;
	}
	return touched;
}

void CFishTank::Update()
{
	if (!m_bActive)
		return;
	// A broken tank only plays on, so the achievement is saved once per activation; Activate
	// clears the flag.
	if (m_bBroken)
	{
		CActor::Update();
		return;
	}
	const bool touched = TouchedByAllPlayers();
	// Without an attacker the kind is -1, which matches neither breaking kind.
	const int kind = HasAttacker() ? GetAttackerInfo(0).m_kind : -1;
	const bool shot = kind == 1 || kind == 2;
	if (touched || shot)
	{
		m_bBroken = true;
		if (touched)
			level_trace("level: fish tank %d broken by a hero's touch\n", m_ID);
		else
			level_trace("level: fish tank %d broken by attack kind %d\n", m_ID, kind);
		SetAnimation(ANIM_BREAKING, 1, true);
		Game::SaveGameAchievement(0, ACHIEVEMENT, Game::GetCurLevelId() + 1, 1, true, false);
		playSound("SFX/GLASS3");
	}
	CActor::Update();
}
