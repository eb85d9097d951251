/*
 * Drives a cycle of throw, bomb and falling sinkers from one hidden or visible cat. Update
 * launches the bomb at the release frame of the throw; the bomb's state reports its landing
 * through SetBombed, which arms the shower that later updates drop one sinker at a time. Bomb and
 * sinkers come from the attach actor pool, belong to the cat until Release, and are updated and
 * drawn by it. The sinkers are reused row after row, with m_nSinkerCount telling both the next
 * sinker and the row.
 */
#include "CBombCat.h"

#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>

using namespace ActorFamily;

int CBombCat::FALL_SINKER_NUMBER = 10;
int CBombCat::SINKER_INTERVAL_TIME = 200;
int CBombCat::CAT_THROW_INTERVAL_TIME = 15000;
float CBombCat::SINKER_OFFSET = 100.0f;
float CBombCat::BOMB_INIT_OFFSET_X = 80.0f;
float CBombCat::BOMB_INIT_OFFSET_Y = -50.0f;
float CBombCat::BOMB_INIT_VELOCITY_X = 100.0f;
float CBombCat::BOMB_INIT_VELOCITY_Y = -1000.0f;

namespace
{

const irr::u32 kAllAutoAimBits = 0xFFFFFFFFu;

Physics* LevelPhysics()
{
	return Singleton<Physics>::msSingleton;
}

irr::core::rect<float> ViewRect()
{
	RunningLevel* level = Level();
	return level ? level->m_camera.GetCameraRect() : irr::core::rect<float>();
}

//! Activates a pooled piece and puts it into the physics world when it is not active yet.
void Wake(CAttachActor* piece)
{
	// Sinkers are dropped again in every row and the bomb at every throw, so a piece already in
	// play must not be added to the physics world twice.
	if (piece->m_bActive)
		return;
	piece->Activate();
	if (Physics* physics = LevelPhysics())
		physics->AddActor(piece);
}

} // namespace

CBombCat::CBombCat()
	: m_uThrowTimer(0), m_bBombed(false), m_uSinkerTimer(0), m_uPassBaseX(0), m_nSinkerCount(0), m_nPassDir(-1),
	  m_pBomb(nullptr)
{
	CBombCat::Init();
}

CBombCat::~CBombCat()
{
	CBombCat::Release();
}

bool CBombCat::Init()
{
	CActor::Init();
	m_update = true;
	m_autoAimMask = 0;
	// Init can run more than once; the bomb is taken from the pool only when there is none.
	if (!m_pBomb)
	{
		m_pBomb = CAttachActorManager::GetSingletonPtr()->CreateAttachActor();
		m_pBomb->m_pOwner = this;
		m_pBomb->m_autoAimMask = 0;
		m_pBomb->m_groundKind = ATTACH_KIND;
		m_pBomb->InitActorColBox();
	}
	m_type = TAG;
	RefreshLua();
	return true;
}

bool CBombCat::Release()
{
	// The singleton is read directly because the pool may already be gone when a cat is destroyed.
	// The pointers are then simply dropped.
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	auto giveBack = [pool](CAttachActor* piece) {
		if (!piece || !pool)
			return;
		if (piece->m_bActive)
		{
			// An active piece leaves the physics world before the pool gets it back, so the world
			// keeps no actor that may be handed to another owner.
			if (Physics* physics = LevelPhysics())
				physics->RemoveActor(piece);
			piece->InActivate();
		}
		pool->ReleaseAttachActor(piece);
	};
	giveBack(m_pBomb);
	// Cleared so that the destructor's call after an explicit Release gives nothing back twice.
	m_pBomb = nullptr;
	for (CAttachActor* sinker : m_aSinkers)
		giveBack(sinker);
	m_aSinkers.clear();
	return true;
}

void CBombCat::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "bomb_cat_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	FALL_SINKER_NUMBER = static_cast<int>(getConfigValue<float>("FALL_SINKER_NUMBER", table));
	SINKER_INTERVAL_TIME = static_cast<int>(getConfigValue<float>("SINKER_INTERVAL_TIME", table));
	SINKER_OFFSET = getConfigValue<float>("SINKER_OFFSET", table);
	CAT_THROW_INTERVAL_TIME = static_cast<int>(getConfigValue<float>("CAT_THROW_INTERVAL_TIME", table));
	BOMB_INIT_OFFSET_X = getConfigValue<float>("BOMB_INIT_OFFSET_X", table);
	BOMB_INIT_OFFSET_Y = getConfigValue<float>("BOMB_INIT_OFFSET_Y", table);
	BOMB_INIT_VELOCITY_X = getConfigValue<float>("BOMB_INIT_VELOCITY_X", table);
	BOMB_INIT_VELOCITY_Y = getConfigValue<float>("BOMB_INIT_VELOCITY_Y", table);
}

bool CBombCat::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	if (!m_pBomb || !m_pBomb->Init(record))
		return false;
	for (int i = 0; i < FALL_SINKER_NUMBER; ++i)
	{
		CAttachActor* sinker = CAttachActorManager::GetSingletonPtr()->CreateAttachActor();
		// Stored before its record is loaded, so that a sinker whose Init fails is still given
		// back by Release.
		m_aSinkers.push_back(sinker);
		if (!sinker->Init(record))
			return false;
		sinker->InitActorColBox();
		sinker->m_restitution = 0.0f;
		sinker->m_groundKind = ATTACH_KIND;
	}
	return loaded;
}

CBombCat* CBombCat::CastPointer(CStateMachine* machine)
{
	CBombCat* cat = machine ? dynamic_cast<CBombCat*>(machine) : nullptr;
	GAME_ASSERT(cat, "false");
	return cat;
}

void CBombCat::Draw()
{
	if (m_pBomb)
		m_pBomb->Draw();
	for (CAttachActor* sinker : m_aSinkers)
		sinker->Draw();
	CActor::Draw();
}

void CBombCat::Activate()
{
	CActor::Activate();
	m_nSinkerCount = 0;
	SetAnimation(ANIM_THROW, 1, true);
}

void CBombCat::InActivate()
{
	m_bBombed = false;
	CActor::InActivate();
}

bool CBombCat::CheckActivate(float camX, float camY)
{
	if (!CActor::CheckActivate(camX, camY))
		return false;
	CWormBase* hero = MainPlayer(0);
	if (!hero)
		return false;
	// Measured from the starting place in the record, not from the current position.
	const float dx = hero->m_posX - m_initPos.X, dy = hero->m_posY - m_initPos.Y;
	return std::sqrt(dx * dx + dy * dy) <= WAKE_DISTANCE;
}

bool CBombCat::CheckInActivate(float camX, float camY)
{
	// With 10 sinkers the cat stays until 60 have dropped. Activate sets the count to 0, so a cat
	// just woken is held in play until its first shower is through.
	return CActor::CheckInActivate(camX, camY) && m_nSinkerCount >= ROWS * SinkerCount();
}

irr::u32 CBombCat::EdgeX(float x)
{
	// Converting a negative float to an unsigned type is undefined in C++, so the edge is clamped
	// first.
	return x > 0.0f ? static_cast<irr::u32>(x) : 0u;
}

void CBombCat::SetBombed()
{
	m_bBombed = true;
	// The timer starts full, so the first sinker falls on the next update in which time passes
	// instead of after a whole interval.
	m_uSinkerTimer = static_cast<irr::u32>(SINKER_INTERVAL_TIME);
	m_nSinkerCount = 0;
	m_uPassBaseX = EdgeX(ViewRect().LowerRightCorner.X);
	m_nPassDir = -1;
}

void CBombCat::DropSinker()
{
	const int n = SinkerCount();
	CAttachActor* sinker = m_aSinkers[static_cast<size_t>(m_nSinkerCount % n)];
	Wake(sinker);
	const irr::core::rect<float> view = ViewRect();
	// With 10 sinkers, an offset of 100 and a base of 1000, sinker 0 falls at 1000, sinker 3 at
	// 700 and sinker 9 at 100.
	const float x = static_cast<float>(m_uPassBaseX) + static_cast<float>(m_nPassDir * (m_nSinkerCount % n)) * SINKER_OFFSET;
	sinker->SetPosition(std::trunc(x), std::trunc(view.UpperLeftCorner.Y), 0.0f);
	sinker->ChangeState(CSinkerInitState::GetSingletonPtr());
	++m_nSinkerCount;
	if (m_nSinkerCount % n == 0)
	{
		// After 10 drops the quotient is 1, so the second row starts at the left edge and runs
		// right; after 20 it is 2 and the third starts at the right again. The edge is read anew
		// for each row, so a row follows the camera only from its start.
		const bool odd = (m_nSinkerCount / n) % 2 == 1;
		m_uPassBaseX = EdgeX(odd ? view.UpperLeftCorner.X : view.LowerRightCorner.X);
		m_nPassDir = odd ? 1 : -1;
	}
	m_uSinkerTimer = 0;
}

void CBombCat::Update()
{
	const irr::u32 dt = GameClockStep();
	// This comes before the hiding below and does not depend on the cat being visible, only on the
	// animation and its frame.
	if (m_anim == ANIM_THROW && m_aframe == RELEASE_FRAME && m_pBomb)
	{
		Wake(m_pBomb);
		m_pBomb->ChangeState(CBombInitState::GetSingletonPtr());
	}
	bool appeared = false;
	if (m_visible && HasEnded())
	{
		m_visible = false;
		m_uThrowTimer = 0;
	}
	else if (!m_visible)
	{
		m_uThrowTimer += dt;
		if (m_uThrowTimer >= static_cast<irr::u32>(CAT_THROW_INTERVAL_TIME))
		{
			m_visible = true;
			SetAnimation(ANIM_THROW, 1, true);
			// Coming back ends a shower still running. At the default tuning 60 drops a little
			// over 200 ms apart take about 12 s, against 15 s in hiding.
			m_bBombed = false;
			appeared = true;
			level_trace("level: bomb cat %d comes back to throw\n", m_ID);
		}
	}
	if (!appeared && m_bBombed)
	{
		m_uSinkerTimer += dt;
		const int n = SinkerCount();
		// The test for n above 0 also guards DropSinker, which divides by the number of sinkers.
		if (m_uSinkerTimer > static_cast<irr::u32>(SINKER_INTERVAL_TIME) && n > 0 && m_nSinkerCount < ROWS * n)
			DropSinker();
		for (CAttachActor* sinker : m_aSinkers)
			if (sinker->m_bHitFromAbove)
				if (RunningLevel* level = Level())
					level->m_camera.ShakeMe(1);
	}
	// Updated whether or not the cat is visible, so pieces keep falling while it hides. The bomb
	// comes after the shower step, so a landing reported now starts dropping on the next update.
	for (CAttachActor* sinker : m_aSinkers)
		sinker->Update();
	if (m_pBomb)
		m_pBomb->Update();
	CActor::Update();
}

// ---------------------------------------------------------------------------------------------

CBombInitState::CBombInitState() {}

void CBombInitState::Enter(CStateMachine* machine)
{
	CAttachActor* bomb = static_cast<CAttachActor*>(GetActor(machine));
	CActor* owner = bomb->m_pOwner;
	bomb->SetAnimation(CBombCat::ANIM_BOMB, 1, true);
	if (owner)
		bomb->SetPosition(owner->m_posX + CBombCat::BOMB_INIT_OFFSET_X, owner->m_posY + CBombCat::BOMB_INIT_OFFSET_Y, 0.0f);
	// At the default tuning the bomb rises for about 0.45 s (1000 / 2200) and climbs about 227 px
	// before it falls.
	bomb->SetV(CBombCat::BOMB_INIT_VELOCITY_X, CBombCat::BOMB_INIT_VELOCITY_Y);
	bomb->SetA(0.0f, CBombCat::FALL_G);
	bomb->m_visible = true;
	bomb->m_bMoving = true;
	bomb->m_autoAimMask = kAllAutoAimBits;
	bomb->m_bHitFromAbove = false;
}

void CBombInitState::Update(CStateMachine* machine)
{
	CAttachActor* bomb = static_cast<CAttachActor*>(GetActor(machine));
	// The visibility test makes the landing count once: the bomb is hidden below, and SetBombed
	// would otherwise restart the shower on each update.
	if (bomb->HasEnded() && bomb->m_bHitFromAbove && bomb->m_visible)
	{
		if (CBombCat* cat = dynamic_cast<CBombCat*>(bomb->m_pOwner))
			cat->SetBombed();
		bomb->m_visible = false;
	}
	CActorState::Update(machine);
}

void CBombInitState::Exit(CStateMachine*) {}

CSinkerInitState::CSinkerInitState() {}

void CSinkerInitState::Enter(CStateMachine* machine)
{
	CAttachActor* sinker = static_cast<CAttachActor*>(GetActor(machine));
	sinker->SetAnimation(CBombCat::ANIM_SINKER, 1, true);
	sinker->SetA(0.0f, CBombCat::FALL_G);
	sinker->SetV(0.0f, 0.0f);
	sinker->m_visible = true;
	sinker->m_bMoving = true;
	sinker->m_autoAimMask = kAllAutoAimBits;
	sinker->m_bHitFromAbove = false;
}

void CSinkerInitState::Update(CStateMachine* machine)
{
	CAttachActor* sinker = static_cast<CAttachActor*>(GetActor(machine));
	// Landing is tested first, so a sinker on the ground no longer attacks.
	if (sinker->m_bHitFromAbove)
		sinker->m_visible = false;
	else if (sinker->m_visible)
		sinker->TryToAttack();
	CActorState::Update(machine);
}

void CSinkerInitState::Exit(CStateMachine*) {}
