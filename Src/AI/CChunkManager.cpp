/*
 * Runs an arena fight as three linked machines: the chunk's own actor states, the crane phase and
 * the box state. The magnet carries in a box or a trump; heroes knock the box to the spring, the
 * spring throws it at the chunk, and the end of its burst sets m_bBoxHit. The states turn that
 * flag into lost hit points, a hurt animation and a volley of fish, and death into a run that ends
 * the level. Update fixes the order: spring, patrol and hits, then crane, box and fish, then the
 * base actor and pieces. LoadRes must fill the pieces before activation.
 */
#include "CChunkManager.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CMessagePool.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

using namespace ActorFamily;

// Defaults for when no tuning is read; RefreshLua overwrites them for all chunks together. Y grows
// downward, so a negative y speed rises, except TRUMP_MOVE_SPEED_Y, which KnockTrump negates.
int CChunkManager::CHUNK_INIT_POS_X = 16500;
int CChunkManager::CHUNK_INIT_POS_Y = 1200;
int CChunkManager::CHUNK_MOVE_SPEED_X = 100;
int CChunkManager::CHUNK_MOVE_SPEED_Y = 0;
int CChunkManager::CHUNK_MOVE_RIGHT_X = 16500;
int CChunkManager::CHUNK_MOVE_LEFT_X = 16100;
int CChunkManager::CHUNK_MOVE_HIT_NUMBER = 3;
int CChunkManager::CHUNK_SHOOT_HIT_NUMBER = 5;
int CChunkManager::CHUNK_DEAD_HIT_NUMBER = 6;
int CChunkManager::CHUNK_TIME_BETWEEN_SHOOT = 500;
int CChunkManager::FISH_MOVE_SPEED_X = -1000;
int CChunkManager::FISH_MOVE_SPEED_Y = -200;
int CChunkManager::FISH_ACCE_SPEED_X = 5000;
int CChunkManager::FISH_ACCE_SPEED_Y = 1500;
int CChunkManager::GOODS_INIT_POS_X = 16800;
int CChunkManager::GOODS_INIT_POS_Y = 1200;
int CChunkManager::MAGNET_INIT_POS_X = 16800;
int CChunkManager::MAGNET_INIT_POS_Y = 1125;
int CChunkManager::SPRING_INIT_POS_X = 16550;
int CChunkManager::SPRING_INIT_POS_Y = 1760;
int CChunkManager::GOODS_MOVE_SPEED_X = 300;
int CChunkManager::GOODS_MOVE_SPEED_Y = 0;
int CChunkManager::GOODS_DOWN_SPEED_X = 0;
int CChunkManager::GOODS_GRAVITY_Y = 2000;
int CChunkManager::BOX_MOVE_LEFT_X = 16000;
int CChunkManager::BOX_MOVE_DOWN_Y = 1950;
int CChunkManager::BOX_ROLL_SPEED_X = 500;
int CChunkManager::BOX_ROLL_SLOW_DOWN_X = 800;
int CChunkManager::BOX_SPRING_SPEED_Y = 1500;
int CChunkManager::TRUMP_MOVE_SPEED_X = 800;
int CChunkManager::TRUMP_MOVE_SPEED_Y = -400;

namespace
{

const char* const kChunkSprite = "data/2d/lv_scraptown/chunk.bsprite";
const char* const kTrumpSprite = "data/2d/lv_scraptown/garbage_truck.bsprite";
const char* const kExplosionSprite = "data/2d/lv_common/effect_bullet.bsprite";
const float kExplosionScale = 1.3f;

CChunkManager* Chunk(CStateMachine* machine)
{
	return CChunkManager::CastPointer(machine);
}

//! Starts an animation unless it already shows it (running or ended).
void Show(AnimObject2D* object, int anim, int loops)
{
	if (object->m_anim != anim)
		object->SetAnimation(anim, loops, true);
}

float F(int value)
{
	return static_cast<float>(value);
}

void Place(CAttachActor* piece, int x, int y)
{
	// Clearing speed and acceleration matters as much as the place: a piece fetched back after a
	// fall would otherwise keep falling.
	piece->SetPosition(F(x), F(y), 0.0f);
	piece->SetV(0.0f, 0.0f);
	piece->SetA(0.0f, 0.0f);
}

CState* ChangeState2BoxOrGun(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	// A box costs hit points on the way into the reaction; whip and shot hits only start it. The
	// flags stay set until the shoot state is entered, so the hurt animation can be chosen by
	// them.
	if (chunk->m_bBoxHit)
	{
		chunk->TakeBoxHit();
		return CChunkStateBoxOrGun::GetSingletonPtr();
	}
	return chunk->m_bWhipHit || chunk->m_bShotHit ? CChunkStateBoxOrGun::GetSingletonPtr() : nullptr;
}

CState* ChangeState2Push(CStateMachine* machine)
{
	// Rests on the order of the crane phases: values up to CRANE_CARRY_TRUMP mean a load is on its
	// way. ChangeState2Init tests the exact opposite, so the chunk pushes while the magnet carries
	// and idles otherwise.
	return Chunk(machine)->m_nCranePhase <= CChunkManager::CRANE_CARRY_TRUMP ? CChunkStatePush::GetSingletonPtr()
																			  : nullptr;
}

CState* ChangeState2Init(CStateMachine* machine)
{
	return Chunk(machine)->m_nCranePhase > CChunkManager::CRANE_CARRY_TRUMP ? CChunkStateInit::GetSingletonPtr()
																			 : nullptr;
}

CState* ChangeState2Shoot(CStateMachine* machine)
{
	return Chunk(machine)->HasEnded() ? CChunkStateShoot::GetSingletonPtr() : nullptr;
}

CState* ChangeState2Die(CStateMachine* machine)
{
	return Chunk(machine)->IsDead() ? CChunkStateDie::GetSingletonPtr() : nullptr;
}

} // namespace

CChunkManager::CChunkManager()
	: m_pFish{}, m_bShotHit(false), m_bWhipHit(false), m_bBoxHit(false), m_nCranePhase(CRANE_CARRY_BOX),
	  m_nBoxState(BOX_CARRIED), m_nMoveWaitStart(0), m_nDeadEffectTime(0), m_nShootTime(0), m_pBox(nullptr),
	  m_pTrump(nullptr), m_pMagnet(nullptr), m_pSpring(nullptr), m_pDeadEffect{}, m_pTrumpTarget(nullptr),
	  m_nDeathStep(0), m_nDeadEffectIndex(0), m_fDeathStartX(0.0f)
{
	m_type = TAG;
	CChunkManager::Init();
}

CChunkManager::~CChunkManager()
{
	CChunkManager::Release();
}

bool CChunkManager::Init()
{
	CActor::Init();
	m_type = TAG;
	m_update = true;
	ClearHittedState();
	m_nCranePhase = CRANE_CARRY_BOX;
	m_nBoxState = BOX_CARRIED;
	RefreshLua();
	return true;
}

void CChunkManager::RefreshLua()
{
	RefreshMaxHP("CHUNK");
	static bool bLoaded = false;
	const char* t = "chunk_params";
	if (!ReadTuningNow(bLoaded, t))
		return;
	struct Key
	{
		const char* name;
		int* value;
	};
	const Key keys[] = {{"CHUNK_INIT_POS_X", &CHUNK_INIT_POS_X}, {"CHUNK_INIT_POS_Y", &CHUNK_INIT_POS_Y},
		{"CHUNK_MOVE_SPEED_X", &CHUNK_MOVE_SPEED_X}, {"CHUNK_MOVE_SPEED_Y", &CHUNK_MOVE_SPEED_Y},
		{"CHUNK_MOVE_RIGHT_X", &CHUNK_MOVE_RIGHT_X}, {"CHUNK_MOVE_LEFT_X", &CHUNK_MOVE_LEFT_X},
		{"CHUNK_MOVE_HIT_NUMBER", &CHUNK_MOVE_HIT_NUMBER}, {"CHUNK_SHOOT_HIT_NUMBER", &CHUNK_SHOOT_HIT_NUMBER},
		{"CHUNK_DEAD_HIT_NUMBER", &CHUNK_DEAD_HIT_NUMBER}, {"CHUNK_TIME_BETWEEN_SHOOT", &CHUNK_TIME_BETWEEN_SHOOT},
		{"FISH_MOVE_SPEED_X", &FISH_MOVE_SPEED_X}, {"FISH_MOVE_SPEED_Y", &FISH_MOVE_SPEED_Y},
		{"FISH_ACCE_SPEED_X", &FISH_ACCE_SPEED_X}, {"FISH_ACCE_SPEED_Y", &FISH_ACCE_SPEED_Y},
		{"GOODS_INIT_POS_X", &GOODS_INIT_POS_X}, {"GOODS_INIT_POS_Y", &GOODS_INIT_POS_Y},
		{"MAGNET_INIT_POS_X", &MAGNET_INIT_POS_X}, {"MAGNET_INIT_POS_Y", &MAGNET_INIT_POS_Y},
		{"SPRING_INIT_POS_X", &SPRING_INIT_POS_X}, {"SPRING_INIT_POS_Y", &SPRING_INIT_POS_Y},
		{"GOODS_MOVE_SPEED_X", &GOODS_MOVE_SPEED_X}, {"GOODS_MOVE_SPEED_Y", &GOODS_MOVE_SPEED_Y},
		{"GOODS_DOWN_SPEED_X", &GOODS_DOWN_SPEED_X}, {"GOODS_GRAVITY_Y", &GOODS_GRAVITY_Y},
		{"BOX_MOVE_LEFT_X", &BOX_MOVE_LEFT_X}, {"BOX_MOVE_DOWN_Y", &BOX_MOVE_DOWN_Y},
		{"BOX_ROLL_SPEED_X", &BOX_ROLL_SPEED_X}, {"BOX_ROLL_SLOW_DOWN_X", &BOX_ROLL_SLOW_DOWN_X},
		{"BOX_SPRING_SPEED_Y", &BOX_SPRING_SPEED_Y}, {"TRUMP_MOVE_SPEED_X", &TRUMP_MOVE_SPEED_X},
		{"TRUMP_MOVE_SPEED_Y", &TRUMP_MOVE_SPEED_Y}};
	for (const Key& key : keys)
		*key.value = static_cast<int>(getConfigValue<float>(key.name, t));
}

bool CChunkManager::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr();
	struct Piece
	{
		CAttachActor** slot;
		const char* sprite;
		bool target;
	};
	std::vector<Piece> pieces = {{&m_pBox, kChunkSprite, false}, {&m_pTrump, kTrumpSprite, true},
		{&m_pMagnet, kChunkSprite, false}, {&m_pSpring, kChunkSprite, false}};
	for (CAttachActor*& fish : m_pFish)
		pieces.push_back({&fish, kChunkSprite, false});
	for (const Piece& piece : pieces)
	{
		// A slot already filled keeps its piece, so loading twice takes nothing more from the
		// pool. If a sprite fails, the pieces taken so far stay in their slots for Release.
		if (!*piece.slot)
		{
			*piece.slot = pool->CreateAttachActor();
			(*piece.slot)->m_pOwner = this;
		}
		CAttachActor* actor = *piece.slot;
		if (!actor->Load(piece.sprite, true))
			return false;
		actor->InitActorColBox();
		// Of all the pieces the trump alone starts as an auto-aim target; the box becomes one when
		// it lies on the floor.
		actor->m_autoAimMask = piece.target ? 0xffffffffu : 0u;
	}
	for (AnimObject2D*& effect : m_pDeadEffect)
	{
		if (!effect)
			effect = new AnimObject2D();
		if (!effect->Load(kExplosionSprite, true))
			return false;
		effect->m_update = true;
		effect->m_visible = false;
	}
	return true;
}

CAttachActor* CChunkManager::Pieces(int i) const
{
	// The drawing order: spring, magnet, box, trump, then the fish.
	const CAttachActor* const order[4] = {m_pSpring, m_pMagnet, m_pBox, m_pTrump};
	// Callers count from 0 to 3 + FISH_NUM, and index 0 must stay the spring: Update starts at 1
	// to leave it out.
	return const_cast<CAttachActor*>(i < 4 ? order[i] : m_pFish[i - 4]);
}

void CChunkManager::ReturnPieces()
{
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	::Physics* physics = Singleton<::Physics>::msSingleton;
	CAttachActor** slots[4 + FISH_NUM] = {&m_pBox, &m_pTrump, &m_pMagnet, &m_pSpring};
	for (int i = 0; i < FISH_NUM; ++i)
		slots[4 + i] = &m_pFish[i];
	for (CAttachActor** slot : slots)
	{
		CAttachActor* piece = *slot;
		*slot = nullptr;
		if (!piece || !pool)
			continue;
		// The order is to deactivate, leave physics, then go back to the pool, so a piece is out
		// of play before another owner can get it.
		if (piece->m_bActive)
			piece->InActivate();
		if (physics && piece->m_pBody)
			physics->RemoveActor(piece);
		pool->ReleaseAttachActor(piece);
	}
}

bool CChunkManager::Release()
{
	ReturnPieces();
	for (AnimObject2D*& effect : m_pDeadEffect)
	{
		delete effect;
		effect = nullptr;
	}
	return true;
}

void CChunkManager::Reset()
{
	if (m_pBox)
	{
		m_pBox->m_bMoving = false;
		m_pBox->m_autoAimMask = 0;
		// A flag left over from an old landing would make UpdateCrane take the next drop as landed
		// at once.
		m_pBox->m_bHitFromAbove = false;
	}
	m_nCranePhase = CRANE_CARRY_BOX;
	m_nBoxState = BOX_CARRIED;
	CActor::Reset();
}

void CChunkManager::Draw()
{
	CActor::Draw();
	for (int i = 0; i < 4 + FISH_NUM; ++i)
		if (CAttachActor* piece = Pieces(i))
			piece->Draw();
	for (AnimObject2D* effect : m_pDeadEffect)
		if (effect && effect->m_visible)
			effect->Draw();
}

void CChunkManager::Activate()
{
	ActivateAttchedActor(true);
	CActor::Activate();
	ChangeState(CChunkStateInit::GetSingletonPtr());
}

void CChunkManager::InActivate()
{
	CActor::InActivate();
	ActivateAttchedActor(false);
}

bool CChunkManager::CheckInActivate(float camX, float camY)
{
	// Leaving the camera's range is not enough: m_bDisabled, set at the end of the death run, is
	// needed as well, so the fight goes on off screen.
	return m_bDisabled && CActor::CheckInActivate(camX, camY);
}

void CChunkManager::ActivateAttchedActor(bool on)
{
	if (!m_pBox || !m_pTrump || !m_pMagnet || !m_pSpring)
		return;
	::Physics* physics = Singleton<::Physics>::msSingleton;
	auto activate = [physics](CAttachActor* piece) {
		// The guards keep a repeated activation from activating the piece or adding its body
		// twice; the state and the update flag are set each time.
		if (!piece->m_bActive)
		{
			piece->Activate();
			if (physics && !piece->m_pBody)
				physics->AddActor(piece);
		}
		piece->ChangeState(CActorInitState::GetSingletonPtr());
		piece->m_update = true;
	};
	auto deactivate = [physics](CAttachActor* piece) {
		if (piece->m_bActive)
			piece->InActivate();
		if (physics && piece->m_pBody)
			physics->RemoveActor(piece);
	};
	if (!on)
	{
		deactivate(m_pBox);
		deactivate(m_pTrump);
		deactivate(m_pMagnet);
		for (CAttachActor* fish : m_pFish)
			if (fish)
				deactivate(fish);
		return;
	}
	activate(m_pBox);
	m_pBox->SetAnimation(ANIM_BOX_FLOOR, 1, true);
	Place(m_pBox, GOODS_INIT_POS_X, GOODS_INIT_POS_Y);
	m_pBox->m_groundKind = ATTACH_GROUND_STOP;
	m_pBox->m_bMoving = false;
	m_pBox->m_visible = true;

	activate(m_pTrump);
	m_pTrump->SetAnimation(ANIM_TRUMP, -1, true);
	Place(m_pTrump, GOODS_INIT_POS_X, GOODS_INIT_POS_Y);
	m_pTrump->m_groundKind = ATTACH_GROUND_STOP;
	m_pTrump->m_bMoving = false;
	// The box makes the first trip, so the trump waits hidden at the same start point.
	m_pTrump->m_visible = false;

	activate(m_pMagnet);
	m_pMagnet->SetAnimation(ANIM_MAGNET, 1, true);
	Place(m_pMagnet, MAGNET_INIT_POS_X, MAGNET_INIT_POS_Y);
	m_pMagnet->m_groundKind = ATTACH_GROUND_STOP;

	activate(m_pSpring);
	m_pSpring->SetAnimation(ANIM_SPRING_REST, 1, true);
	Place(m_pSpring, SPRING_INIT_POS_X, SPRING_INIT_POS_Y);
	m_pSpring->m_groundKind = ATTACH_GROUND_STOP;

	for (CAttachActor* fish : m_pFish)
		if (fish)
		{
			activate(fish);
			fish->SetAnimation(ANIM_FISH, 1, true);
			fish->m_restitution = 0.2f;
			fish->m_visible = false;
		}
}

void CChunkManager::ClearHittedState()
{
	m_bShotHit = m_bWhipHit = m_bBoxHit = false;
}

bool CChunkManager::IsTwoActorsTouched(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

int CChunkManager::GetRandTarget()
{
	const int count = MainPlayerCount();
	if (count <= 1)
		return 0;
	int inArena = 0;
	bool firstIn = false;
	for (int i = 0; i < count; ++i)
	{
		CWormBase* hero = MainPlayer(i);
		// In the arena means right of CHUNK_INIT_POS_X - 1200, by default 15300.
		const bool in = hero && hero->m_posX > F(CHUNK_INIT_POS_X - 1200);
		if (in)
			++inArena;
		if (i == 0)
			firstIn = in;
	}
	if (inArena == 0)
		return 0;
	// A lone hero inside is the target; the answer 1 rests on there being two players at most.
	// With both inside the choice is random.
	if (inArena == 1)
		return firstIn ? 0 : 1;
	return Math::Rand() % count;
}

bool CChunkManager::IfCanShowEffect() const
{
	return GameClockTime() - m_nDeadEffectTime >= CHUNK_TIME_DEAD_EFFECT;
}

void CChunkManager::SetDeadEffectTime()
{
	m_nDeadEffectTime = GameClockTime();
}

void CChunkManager::SetShootTime()
{
	m_nShootTime = GameClockTime();
}

void CChunkManager::ShowDeadEffect(int i, float x, float y)
{
	if (i < 0 || i >= DEAD_EFFECT_NUM || !m_pDeadEffect[i])
		return;
	AnimObject2D* effect = m_pDeadEffect[i];
	effect->SetAnimation(0, 1, true);
	effect->m_visible = true;
	effect->GetRenderFX().SetScale(kExplosionScale, kExplosionScale);
	effect->SetPosition(x, y, 0.0f);
	PlayOneShot("SFX/CRASH2");
	if (RunningLevel* level = Level())
		level->m_camera.ShakeMe(1);
}

float CChunkManager::BoxDamage()
{
	// The enemy multiplier comes from the hero's weapon table. Without it a box would cost
	// nothing, the chunk could never die and the arena could never be left: a box then costs one.
	if (CWeaponInfo::ENEMY_MULTIPLE > 0.0f)
		return CWeaponInfo::ENEMY_MULTIPLE;
	static bool reported = false;
	if (!reported)
	{
		reported = true;
		debug_printf("The weapon table's enemy multiplier is not above 0: a box costs the chunk 1 hit point.\n");
	}
	return 1.0f;
}

void CChunkManager::TakeBoxHit()
{
	// The result is cut to an int, so a fraction costs a whole point: 10 - 1.5 gives 8.5 and
	// leaves 8.
	m_HP = static_cast<int>(F(m_HP) - BoxDamage());
	level_trace("level: chunk %d hit by a box, %d hit points left\n", m_ID, m_HP);
}

bool CChunkManager::IsPatrolling()
{
	return m_HP <= m_maxHP - CHUNK_MOVE_HIT_NUMBER * CHUNK_MOVE_HIT_NUMBER;
}

bool CChunkManager::IsSpittingEndlessly()
{
	// A box costs ENEMY_MULTIPLE, so this is a count of boxes. With 12 hit points, a multiplier of
	// 2 and the default 5, the limit is 12 - 10 = 2, reached by the fifth box.
	return F(m_HP) <= F(m_maxHP) - F(CHUNK_SHOOT_HIT_NUMBER) * CWeaponInfo::ENEMY_MULTIPLE;
}

CChunkManager* CChunkManager::CastPointer(CStateMachine* machine)
{
	return CastByTag<CChunkManager>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// ---------------------------------------------------------------------------------------------
// The frame

void CChunkManager::Update()
{
	if (!m_bActive)
		return;
	// The spring goes first and outside the dying branch, so it still throws heroes while the
	// chunk runs to its end.
	UpdateSpring();
	// A dying chunk skips patrol, hits, crane, box and fish, so its touch no longer attacks a
	// hero. The explosions are advanced in this branch, and the loose pieces are hidden anew each
	// frame.
	if (GetCurrentState() == CChunkStateDie::GetSingletonPtr())
	{
		const float dt = F(static_cast<int>(GameClockStep()));
		for (AnimObject2D* effect : m_pDeadEffect)
			if (effect)
				effect->Update(dt);
		CActor::Update();
		for (CAttachActor* piece : {m_pBox, m_pTrump, m_pMagnet})
			if (piece)
				piece->m_visible = false;
		for (CAttachActor* fish : m_pFish)
			if (fish)
				fish->m_visible = false;
		return;
	}
	UpdatePatrol();
	UpdatePieceHits();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (IsTwoActorsTouched(this, hero))
			AttackHero(hero, this, KIND_CHUNK);
		if (IsTwoActorsTouched(m_pTrump, hero))
			AttackHero(hero, this, KIND_TRUMP);
	}
	// Contact does not hurt yet: UpdateBox first plays the burst, and its end sets m_bBoxHit.
	if (m_nBoxState == BOX_THROWN && IsTwoActorsTouched(this, m_pBox))
		m_nBoxState = BOX_HITTING;
	// One reaction at a time: while a flag is set, new whip and shot hits are let pass. The flags
	// carry no damage here; they pick the hurt animation and lead to the fish.
	if (HasAttacker() && !m_bWhipHit && !m_bShotHit && !m_bBoxHit)
	{
		const AttackerInfo& hit = GetAttackerInfo(0);
		if (hit.m_kind == KIND_WHIP)
		{
			m_HitInfo = hit;
			m_bWhipHit = true;
		}
		else if (hit.m_kind == 1 || hit.m_kind == 2)
		{
			m_HitInfo = hit;
			m_bShotHit = true;
		}
	}
	else if (HasAttacker())
		level_trace("level: chunk %d lets a hit of kind %d pass, still reacting to the last\n", m_ID, GetAttackerInfo(0).m_kind);
	if (m_pBox && m_pTrump && m_pMagnet && m_pSpring)
	{
		// The crane comes before the box, so a box that lands in this frame is shown at rest and
		// opened to auto-aim in the same frame.
		UpdateCrane();
		UpdateBox();
	}
	UpdateFish();
	CActor::Update();
	// Index 0, the spring, was advanced in UpdateSpring; a second update would run it at double
	// speed.
	for (int i = 1; i < 4 + FISH_NUM; ++i)
		if (CAttachActor* piece = Pieces(i))
			piece->Update();
}

void CChunkManager::UpdateSpring()
{
	if (!m_pSpring)
		return;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!IsTwoActorsTouched(hero, m_pSpring))
			continue;
		if (m_pSpring->m_anim != ANIM_SPRING_PRESSED)
		{
			m_pSpring->SetAnimation(ANIM_SPRING_PRESSED, 1, true);
			PlayOneShot("SFX/WORMHOP");
			level_trace("level: chunk %d's spring throws player %d at (%d, %d)\n", m_ID, i, static_cast<int>(hero->m_posX),
				static_cast<int>(hero->m_posY));
		}
		// Sent on every frame of contact, with the top of the spring as its value, while sound and
		// trace come only with a fresh press.
		MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(TAG), SPRING_MSG_KIND,
			m_pSpring->GetActorColBoxInWorld().UpperLeftCorner.Y, 0, m_pSpring);
		hero->ReceiveMsg(pack);
	}
	if (m_pSpring->HasEnded())
	{
		if (m_pSpring->m_anim == ANIM_SPRING_PRESSED)
			m_pSpring->SetAnimation(ANIM_SPRING_RELEASED, 1, true);
		else if (m_pSpring->m_anim == ANIM_SPRING_RELEASED)
			m_pSpring->SetAnimation(ANIM_SPRING_REST, 1, true);
	}
	// Advancing comes after the tests above, so a press that ends in this call is still
	// ANIM_SPRING_PRESSED when UpdateBoxOnSpring runs later in the frame. That is what throws the
	// box; the next frame moves on to the release.
	m_pSpring->Update();
}

void CChunkManager::UpdatePatrol()
{
	if (!IsPatrolling())
		return;
	const irr::u32 now = GameClockTime();
	// Stops at an edge, waits PATROL_PAUSE, then leaves at vx. A m_nMoveWaitStart of 0 means no
	// wait is running, so it must return to 0 when the chunk sets off, or the next edge would
	// count the old wait.
	auto pauseThen = [this, now](float vx) {
		SetV(0.0f, 0.0f);
		if (m_nMoveWaitStart == 0)
			m_nMoveWaitStart = now;
		else if (now - m_nMoveWaitStart > PATROL_PAUSE - 1)
		{
			SetV(vx, F(CHUNK_MOVE_SPEED_Y));
			m_nMoveWaitStart = 0;
		}
	};
	// The default edges 16500 and 16100 give a beat of 400 px; a chunk found standing between them
	// starts left.
	if (m_posX >= F(CHUNK_MOVE_RIGHT_X))
		pauseThen(-F(CHUNK_MOVE_SPEED_X));
	else if (m_posX <= F(CHUNK_MOVE_LEFT_X))
		pauseThen(F(CHUNK_MOVE_SPEED_X));
	else if (GetV().X == 0.0f)
		SetV(-F(CHUNK_MOVE_SPEED_X), F(CHUNK_MOVE_SPEED_Y));
}

void CChunkManager::KnockTrump(float vx, bool heroKnock)
{
	// A knock in mid-carry ends the carry too: the changed phase sends the magnet home while the
	// trump falls.
	m_nCranePhase = CRANE_TRUMP_DROPPED;
	// Negated: the default -400 becomes 400, a push downward.
	m_pTrump->SetV(vx, -F(TRUMP_MOVE_SPEED_Y));
	m_pTrump->m_drawFlags |= ASprite::FLAG_FLIP_Y;
	m_pTrump->m_bMoving = false;
	if (heroKnock)
		playSound("SFX/PYOONG");
	else
	{
		PlayOneShot("SFX/PYOONG");
		level_trace("level: chunk %d's thrown box knocks its trump away to the %s at (%d, %d)\n", m_ID,
			vx < 0.0f ? "left" : "right", static_cast<int>(m_pTrump->m_posX), static_cast<int>(m_pTrump->m_posY));
	}
	// Also the mark that the trump is spent: UpdatePieceHits lets a thrown box knock it only while
	// the mask is not 0. LoadAtHome restores the mask and undoes the flip.
	m_pTrump->m_autoAimMask = 0;
}

void CChunkManager::UpdatePieceHits()
{
	if (!m_pBox || !m_pTrump)
		return;
	if (m_pBox->HasAttacker() && m_nBoxState == BOX_ON_FLOOR)
	{
		// UpdateKnockedBox takes ANIM_BOX_FALL to mean that the roll has begun. A box knocked
		// while still showing it would get no new speed, so the blow counts only in the floor
		// picture.
		if (m_pBox->m_anim == ANIM_BOX_FLOOR)
		{
			m_nBoxState = BOX_KNOCKED;
			level_trace("level: chunk %d's box knocked at (%d, %d)\n", m_ID, static_cast<int>(m_pBox->m_posX),
				static_cast<int>(m_pBox->m_posY));
		}
		else
			// Its first frame at rest still shows it rolling: a blow then is lost.
			level_trace("level: chunk %d's box hit as it comes to rest, still rolling in its picture, at (%d, %d)\n", m_ID,
				static_cast<int>(m_pBox->m_posX), static_cast<int>(m_pBox->m_posY));
	}
	if (m_pTrump->m_visible && m_pTrump->HasAttacker())
	{
		CActor* hero = m_pTrump->GetAttackerInfo(0).m_pAttacker;
		// The trump flies the way the hero faces; without an attacker it goes left.
		KnockTrump(hero && hero->IsFace2Right() ? F(TRUMP_MOVE_SPEED_X) : -F(TRUMP_MOVE_SPEED_X), true);
	}
	if (m_pTrump->m_visible && m_nBoxState == BOX_THROWN && m_pTrump->m_autoAimMask != 0 &&
		IsTwoActorsTouched(m_pTrump, m_pBox))
		KnockTrump(m_pTrump->m_posX > m_pBox->m_posX ? -F(TRUMP_MOVE_SPEED_X) : F(TRUMP_MOVE_SPEED_X), false);
}

void CChunkManager::MagnetReturns()
{
	if (m_pMagnet->m_posX >= F(MAGNET_INIT_POS_X))
		m_pMagnet->SetV(0.0f, 0.0f);
	else
		m_pMagnet->SetV(F(GOODS_MOVE_SPEED_X), 0.0f);
}

void CChunkManager::LoadAtHome()
{
	// While a box is still in play the magnet brings trumps; only once the box has burst, been
	// lost or missed does the next trip carry a new one.
	if (m_nBoxState != BOX_NONE)
	{
		Place(m_pTrump, GOODS_INIT_POS_X, GOODS_INIT_POS_Y);
		m_pTrump->m_visible = true;
		m_pTrump->m_bMoving = false;
		m_pTrump->m_bHitFromAbove = false;
		m_pTrump->m_autoAimMask = 0xffffffffu;
		m_pTrump->m_drawFlags &= ~ASprite::FLAG_FLIP_Y;
		m_nCranePhase = CRANE_CARRY_TRUMP;
		// Picked once per trip: the drop point then follows this hero's x as he moves.
		m_pTrumpTarget = MainPlayer(GetRandTarget());
	}
	else
	{
		Place(m_pBox, GOODS_INIT_POS_X, GOODS_INIT_POS_Y);
		m_pBox->m_visible = true;
		m_pBox->m_bMoving = false;
		m_pBox->m_autoAimMask = 0;
		m_pBox->m_bHitFromAbove = false;
		m_nBoxState = BOX_CARRIED;
		m_nCranePhase = CRANE_CARRY_BOX;
	}
}

void CChunkManager::UpdateCrane()
{
	const float carry = -F(GOODS_MOVE_SPEED_X);
	switch (m_nCranePhase)
	{
	case CRANE_CARRY_BOX:
		if (m_pBox->m_posX <= F(BOX_MOVE_LEFT_X))
		{
			level_trace("level: chunk %d's magnet drops the box at (%d, %d)\n", m_ID, static_cast<int>(m_pBox->m_posX),
				static_cast<int>(m_pBox->m_posY));
			m_pBox->SetV(0.0f, 0.0f);
			m_pBox->m_bMoving = true;
			m_nCranePhase = CRANE_BOX_DROPPED;
			m_nBoxState = BOX_DROPPING;
		}
		else
		{
			m_pBox->SetV(carry, 0.0f);
			m_pMagnet->SetV(carry, 0.0f);
		}
		break;
	case CRANE_CARRY_TRUMP:
		// A target that has left the level takes the trump where it is.
		if (!m_pTrumpTarget || m_pTrump->m_posX <= m_pTrumpTarget->m_posX)
		{
			m_pTrump->SetV(0.0f, 0.0f);
			m_pTrump->m_bMoving = true;
			m_nCranePhase = CRANE_TRUMP_DROPPED;
		}
		else
		{
			m_pTrump->SetV(carry, 0.0f);
			m_pMagnet->SetV(carry, 0.0f);
		}
		break;
	case CRANE_BOX_DROPPED:
		// Either sign of landing will do, the flag or a depth past BOX_LANDED_Y. Without the
		// second, a box whose flag is not set would hold the crane here for good.
		if (m_pBox->m_bHitFromAbove || m_pBox->m_posY > BOX_LANDED_Y)
		{
			m_nCranePhase = CRANE_RETURN;
			m_nBoxState = BOX_ON_FLOOR;
		}
		else
			m_pBox->SetA(0.0f, F(GOODS_GRAVITY_Y));
		MagnetReturns();
		break;
	case CRANE_TRUMP_DROPPED:
		// Only a trump below GONE_Y frees the crane. One lying higher up holds this phase, with no
		// new load, until a knock sends it down.
		if (m_pTrump->m_posY > GONE_Y)
			m_nCranePhase = CRANE_RETURN;
		else if (!m_pTrump->HasAttacker())
			m_pTrump->SetA(0.0f, F(GOODS_GRAVITY_Y));
		MagnetReturns();
		break;
	case CRANE_RETURN:
		if (m_pMagnet->m_posX >= F(MAGNET_INIT_POS_X))
			LoadAtHome();
		else
			m_pMagnet->SetV(F(GOODS_MOVE_SPEED_X), 0.0f);
		break;
	default:
		break;
	}
}

void CChunkManager::UpdateKnockedBox()
{
	CAttachActor* box = m_pBox;
	const float g = F(GOODS_GRAVITY_Y);
	// First frame of a blow: the hitter is read now, in the same frame UpdatePieceHits saw him and
	// before the pieces update. The acceleration is set against the roll as a brake.
	if (box->m_anim != ANIM_BOX_FALL)
	{
		CActor* hero = box->GetAttackerInfo(0).m_pAttacker;
		const bool right = hero && hero->IsFace2Right();
		box->SetAnimation(ANIM_BOX_FALL, 1, true);
		box->SetV(right ? F(BOX_ROLL_SPEED_X) : -F(BOX_ROLL_SPEED_X), 0.0f);
		box->SetA(right ? -F(BOX_ROLL_SLOW_DOWN_X) : F(BOX_ROLL_SLOW_DOWN_X), g);
		if (box->GetV().X < 0.0f)
		{
			// Knocked away from the spring: the box drops out of the arena, and the magnet fetches
			// another.
			level_trace("level: chunk %d's box knocked back, away from the spring\n", m_ID);
			m_nBoxState = BOX_KNOCKED_LEFT;
			box->m_bMoving = false;
			return;
		}
	}
	const float vx = box->GetV().X, ax = box->GetA().X;
	// By speed squared over twice the brake, the default roll is 500 x 500 / 1600, about 156 px.
	// From 16000 three blows reach about 16469, short of the mark at 16500, so the fourth brings
	// the box to the spring.
	if (box->m_posX >= F(SPRING_INIT_POS_X - 50))
	{
		box->SetV(0.0f, 0.0f);
		box->SetA(0.0f, g);
		m_nBoxState = BOX_ON_SPRING;
	}
	else if ((ax < 0.0f && vx <= 0.0f) || (ax > 0.0f && vx >= 0.0f))
	{
		// The brake would push the box back once its speed passes zero, so the roll ends at that
		// sign change.
		box->SetV(0.0f, 0.0f);
		box->SetA(0.0f, g);
		m_nBoxState = BOX_ON_FLOOR;
	}
	else if (vx == 0.0f)
		m_nBoxState = BOX_ON_FLOOR;
}

void CChunkManager::UpdateBoxOnSpring()
{
	CAttachActor* box = m_pBox;
	const bool touches = IsTwoActorsTouched(box, m_pSpring);
	const bool pressed = m_pSpring->m_anim == ANIM_SPRING_PRESSED;
	if (!touches && !pressed)
		return;
	// A hero may have pressed the spring already; the box then joins that press instead of
	// restarting it.
	if (touches && !pressed)
	{
		m_pSpring->SetAnimation(ANIM_SPRING_PRESSED, 1, true);
		PlayOneShot("SFX/WORMHOP");
	}
	if (m_pSpring->HasEnded())
	{
		// Gravity is still set from the roll, so the default climb is 1500 x 1500 / 4000, about
		// 560 px, straight up.
		box->SetV(0.0f, -F(BOX_SPRING_SPEED_Y));
		m_nBoxState = BOX_THROWN;
		level_trace("level: chunk %d's spring throws the box at (%d, %d)\n", m_ID, static_cast<int>(box->m_posX),
			static_cast<int>(box->m_posY));
	}
	else
	{
		// Held at the spring's corner with no speed until the press ends, so gravity cannot carry
		// it through.
		box->SetV(0.0f, 0.0f);
		const irr::core::rect<irr::s32> top = m_pSpring->GetActorColBoxInWorld();
		box->SetPosition(F(top.UpperLeftCorner.X), F(top.UpperLeftCorner.Y), 0.0f);
	}
}

void CChunkManager::UpdateBox()
{
	CAttachActor* box = m_pBox;
	switch (m_nBoxState)
	{
	case BOX_NONE:
		box->m_visible = false;
		break;
	case BOX_CARRIED:
		Show(box, ANIM_BOX_CARRIED, -1);
		break;
	case BOX_DROPPING:
		Show(box, ANIM_BOX_FALL, -1);
		break;
	case BOX_ON_FLOOR:
		Show(box, ANIM_BOX_FLOOR, 1);
		box->m_autoAimMask = 0xffffffffu;
		break;
	case BOX_KNOCKED:
		UpdateKnockedBox();
		break;
	case BOX_KNOCKED_LEFT:
		if (box->m_posY > GONE_Y)
		{
			box->m_visible = false;
			m_nBoxState = BOX_NONE;
		}
		break;
	case BOX_ON_SPRING:
		UpdateBoxOnSpring();
		break;
	case BOX_THROWN:
		Show(box, ANIM_BOX_CARRIED, -1);
		box->m_bMoving = false;
		// By default 1950, below the spring's 1760, so the rising box does not trip this; one that
		// has come down again past the spring does.
		if (box->m_posY > F(BOX_MOVE_DOWN_Y))
		{
			level_trace("level: chunk %d's thrown box misses it and falls at (%d, %d)\n", m_ID, static_cast<int>(box->m_posX),
				static_cast<int>(box->m_posY));
			m_nBoxState = BOX_NONE;
		}
		break;
	case BOX_HITTING:
		if (box->m_anim != ANIM_BOX_HIT)
		{
			box->SetAnimation(ANIM_BOX_HIT, 1, true);
			box->SetV(0.0f, 0.0f);
			box->SetA(0.0f, 0.0f);
		}
		else if (box->HasEnded())
		{
			m_bBoxHit = true;
			box->m_visible = false;
			m_nBoxState = BOX_NONE;
		}
		break;
	default:
		break;
	}
}

void CChunkManager::UpdateFish()
{
	for (CAttachActor* fish : m_pFish)
	{
		if (!fish || !fish->m_visible)
			continue;
		for (int i = 0; i < MainPlayerCount(); ++i)
			if (IsTwoActorsTouched(fish, MainPlayer(i)))
				AttackHero(MainPlayer(i), this, KIND_FISH);
		// The brake set at the spit has used up the leftward speed; from here the fish drops
		// straight down.
		if (fish->GetV().X >= 0.0f)
		{
			fish->GetV().X = 0.0f;
			fish->SetA(0.0f, F(FISH_ACCE_SPEED_Y));
		}
		if (fish->m_posY >= GONE_Y)
		{
			fish->SetV(0.0f, 0.0f);
			fish->SetA(0.0f, 0.0f);
			fish->m_bMoving = true;
			fish->m_bHitFromAbove = false;
			// Hiding is what retires a fish: the loop skips it until the shoot state shows it
			// again.
			fish->m_visible = false;
		}
	}
}

// ---------------------------------------------------------------------------------------------
// States

CChunkStateInit::CChunkStateInit()
{
	AddCheck(ChangeState2Push);
	AddCheck(ChangeState2BoxOrGun);
}

void CChunkStateInit::Enter(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	chunk->SetAnimation(CChunkManager::ANIM_WAKE, 1, true);
	chunk->SetFace2(true, true);
}

void CChunkStateInit::Update(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	if (chunk->HasEnded())
		chunk->SetAnimation(CChunkManager::ANIM_IDLE, -1, true);
	CActorState::Update(machine);
}

void CChunkStateInit::Exit(CStateMachine*) {}

CChunkStatePush::CChunkStatePush()
{
	AddCheck(ChangeState2Init);
	AddCheck(ChangeState2BoxOrGun);
}

void CChunkStatePush::Enter(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	chunk->SetFace2(true, true);
	chunk->SetAnimation(CChunkManager::ANIM_PUSH_START, 1, true);
}

void CChunkStatePush::Update(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	if (chunk->HasEnded())
		chunk->SetAnimation(CChunkManager::ANIM_PUSH, -1, true);
	CActorState::Update(machine);
}

void CChunkStatePush::Exit(CStateMachine*) {}

CChunkStateBoxOrGun::CChunkStateBoxOrGun()
{
	AddCheck(ChangeState2Shoot);
}

void CChunkStateBoxOrGun::Enter(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	// The length of this animation is the delay before the fish, since ChangeState2Shoot waits for
	// its end.
	if (chunk->m_bWhipHit || chunk->m_bBoxHit)
		chunk->SetAnimation(CChunkManager::ANIM_HURT, 1, true);
	else if (chunk->m_bShotHit)
		chunk->SetAnimation(CChunkManager::ANIM_SHOT_HURT, 10, true);
	PlayOneShot("SFX/FAT1");
}

void CChunkStateBoxOrGun::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CChunkStateBoxOrGun::Exit(CStateMachine*) {}

CChunkStateShoot::CChunkStateShoot()
{
	// Death is checked in this state alone, so a killing box first plays the hurt animation.
	AddCheck(ChangeState2Die);
}

void CChunkStateShoot::ResetCounters()
{
	// The counters live in the state object, not in the chunk, so each entry must reset them, and
	// one chunk at a time can use them.
	m_fSpitFactor = 1.0f;
	m_nFishIndex = 0;
	m_bDone = false;
}

void CChunkStateShoot::Enter(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	chunk->SetShootTime();
	chunk->ClearHittedState();
	ResetCounters();
	chunk->SetAnimation(CChunkManager::ANIM_SPIT, 1, true);
}

void CChunkStateShoot::Update(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	// Boxes must be charged here, as this state has no check that leads to the hurt reaction. Whip
	// and shot flags are dropped without effect.
	if (chunk->m_bBoxHit)
		chunk->TakeBoxHit();
	chunk->ClearHittedState();
	if (chunk->HasEnded())
	{
		// Read before the animation changes and handed to the next one, which carries the
		// animation clock across the change.
		const float t = chunk->m_animTime;
		if (chunk->m_anim == CChunkManager::ANIM_SPIT)
		{
			// The brake weakens with each fish, so each flies farther. From speed 1000, factors of
			// 1, 1.5 and 2.25 give brakes of 5000, 3333 and 2222 and stops after 100, 150 and 225
			// px; index 0 starts over.
			m_fSpitFactor = m_nFishIndex == 0 ? 1.0f : m_fSpitFactor * 1.5f;
			if (CAttachActor* fish = chunk->m_pFish[m_nFishIndex])
			{
				fish->SetAnimation(CChunkManager::ANIM_FISH, -1, true);
				fish->SetPosition(chunk->m_posX + F(chunk->GetActorColBox().UpperLeftCorner.X), chunk->m_posY - 80.0f, 0.0f);
				fish->SetV(F(CChunkManager::FISH_MOVE_SPEED_X), F(CChunkManager::FISH_MOVE_SPEED_Y));
				fish->SetA(F(CChunkManager::FISH_ACCE_SPEED_X) / m_fSpitFactor, F(CChunkManager::FISH_ACCE_SPEED_Y));
				fish->m_visible = true;
			}
			PlayOneShot("SFX/PUKE5");
			chunk->SetAnimation(CChunkManager::ANIM_AFTER_SPIT, 1, true);
			chunk->SetAnimationTime(t);
		}
		else
		{
			chunk->SetShootTime();
			// Endless spitting wraps to index 0 and does not set m_bDone, so from then on death is
			// the one way out of this state. Otherwise the volley stops after FISH_NUM fish.
			if (chunk->IsSpittingEndlessly())
			{
				m_nFishIndex = (m_nFishIndex + 1) % CChunkManager::FISH_NUM;
				chunk->SetAnimation(CChunkManager::ANIM_SPIT, 1, true);
				chunk->SetAnimationTime(t);
			}
			else if (m_nFishIndex <= CChunkManager::FISH_NUM - 2)
			{
				++m_nFishIndex;
				chunk->SetAnimation(CChunkManager::ANIM_SPIT, 1, true);
				chunk->SetAnimationTime(t);
			}
			else
			{
				m_nFishIndex = 0;
				m_bDone = true;
			}
		}
	}
	CActorState::Update(machine);
	if (m_bDone)
		chunk->ChangeState(CChunkStateInit::GetSingletonPtr());
}

void CChunkStateShoot::Exit(CStateMachine*) {}

CChunkStateDie::CChunkStateDie() {}

void CChunkStateDie::Enter(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	chunk->ClearHittedState();
	chunk->SetAnimation(CChunkManager::ANIM_PUSH, -1, true);
	chunk->SetDeadEffectTime();
	chunk->m_nDeadEffectIndex = 0;
	chunk->ShowDeadEffect(0, chunk->m_posX + 60.0f, chunk->m_posY - 170.0f);
	// True goes with running left here; Update passes !leftward at each turn to keep that pairing.
	chunk->SetFace2(true, true);
	chunk->SetV(-CChunkManager::CHUNK_DEAD_MOVE_SPEED_X, 0.0f);
	chunk->m_nDeathStep = 0;
	chunk->m_fDeathStartX = chunk->m_posX;
}

void CChunkStateDie::Update(CStateMachine* machine)
{
	CChunkManager* chunk = Chunk(machine);
	if (chunk->IfCanShowEffect())
	{
		// The explosions form a ring: the index wraps, so the oldest is started again.
		chunk->m_nDeadEffectIndex = (chunk->m_nDeadEffectIndex + 1) % CChunkManager::DEAD_EFFECT_NUM;
		const float x = chunk->IsFace2Right() ? chunk->m_posX + 60.0f : chunk->m_posX - 60.0f;
		chunk->ShowDeadEffect(chunk->m_nDeadEffectIndex, x, chunk->m_posY - 170.0f);
		chunk->SetDeadEffectTime();
	}
	// The run: 720 px left, back to the start, 280 px left, then right to the arena's end.
	const float start = chunk->m_fDeathStartX, speed = CChunkManager::CHUNK_DEAD_MOVE_SPEED_X;
	const struct
	{
		float turnX;
		bool leftward; //!< the chunk runs left until x <= turnX, else right until x >= turnX
	} legs[3] = {{start - 720.0f, true}, {start, false}, {start - 280.0f, true}};
	const int step = chunk->m_nDeathStep;
	if (step >= 0 && step < 3)
	{
		const auto& leg = legs[step];
		// For a start at 16400 the turns come at 15680, 16400 and 16120, and each one raises the
		// step by one.
		if (leg.leftward ? chunk->m_posX <= leg.turnX : chunk->m_posX >= leg.turnX)
		{
			// Turning: it faces and runs the other way.
			chunk->SetFace2(!leg.leftward, true);
			chunk->SetV(leg.leftward ? speed : -speed, 0.0f);
			chunk->m_nDeathStep = step + 1;
		}
	}
	// The level ends once: a finished chunk only waits to be put away.
	else if (step == 3 && chunk->m_posX >= F(CChunkManager::CHUNK_INIT_POS_X + 450) && !chunk->m_bDisabled)
	{
		// m_bDisabled both keeps EndLevel from being called again and lets CheckInActivate put the
		// chunk away.
		chunk->m_bDisabled = true;
		chunk->SetHP(0);
		if (RunningLevel* level = Level())
			level->EndLevel(Game::GetCurLevelId() + 1, 1, true);
	}
	CActorState::Update(machine);
}

void CChunkStateDie::Exit(CStateMachine*) {}
