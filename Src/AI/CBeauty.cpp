/*
 * Plays the girl's part in the ending scene through four states in a fixed order: wait, kiss, hurt
 * and fall down. Each change is triggered by polling: the hero's cue animation, her own kiss
 * count, then the rock she has linked in m_pBoundActor. The cow and the crown are pooled actors
 * that she owns, updates and draws herself, and their landings are read from m_bHitFromAbove. Init
 * with a record must succeed before she is activated, updated or drawn, since those calls use both
 * pieces directly.
 */
#include "CBeauty.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CEndingProps.h"
#include "CZovFinal.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"

using namespace ActorFamily;

float CBeauty::COW_INIT_OFFSET_X = -60.0f;
float CBeauty::COW_INIT_OFFSET_Y = -700.0f;
float CBeauty::COW_FALL_OFFSET_Y = -500.0f;
float CBeauty::COW_FALL_ACC_Y = 2000.0f;
// In milliseconds: 30 seconds between two moos.
float CBeauty::COW_MOO_INTERVAl_TIME = 30000.0f;
float CBeauty::CROWN_INIT_OFFSET_Y = -150.0f;
float CBeauty::CROWN_FALL_SPEED_X = -500.0f;
float CBeauty::CROWN_FALL_SPEED_Y = -500.0f;
float CBeauty::CROWN_FALL_ACC_Y = 2000.0f;
float CBeauty::BEAUTY_FALL_DOWN_SPEED_Y = 600.0f;
float CBeauty::BEAUTY_FALL_DOWN_ACC_Y = 200.0f;
float CBeauty::BEAUTY_FALL_DISTANCE = 280.0f;

const char* const CBeauty::COW_SPRITE = "data/2d/cow.bsprite";
// The crown's animations live in the girl's own sprite file.
const char* const CBeauty::CROWN_SPRITE = "data/2d/level_end/sister.bsprite";

namespace
{

Physics* LevelPhysics()
{
	return Singleton<Physics>::msSingleton;
}

//! A pooled object of the girl's with its sprite and collision shape, placed at (x, y).
CAttachActor* TakeFromPool(CBeauty* owner, const char* sprite, float x, float y)
{
	CAttachActor* piece = CAttachActorManager::GetSingletonPtr()->CreateAttachActor();
	piece->m_pOwner = owner;
	// A piece whose sprite fails to load is still returned, so that the girl holds it and can give
	// it back; Init sees the missing sprite and refuses her.
	if (!piece->Load(sprite, true))
		return piece;
	piece->InitActorColBox();
	piece->m_initPos.set(x, y);
	piece->SetPosition(x, y, 0.0f);
	return piece;
}

// Puts a piece into the physics world hidden, until LaunchCow or DropCrown shows it. The landing
// flag is cleared so that a landing from an earlier activation is not taken for a new one.
void WakePiece(CAttachActor* piece)
{
	piece->Activate();
	piece->m_visible = false;
	piece->m_bHitFromAbove = false;
	piece->ChangeState(CActorInitState::GetSingletonPtr());
	if (Physics* physics = LevelPhysics())
		physics->AddActor(piece);
}

void SleepPiece(CAttachActor* piece)
{
	piece->InActivate();
	if (Physics* physics = LevelPhysics())
		physics->RemoveActor(piece);
}

} // namespace

CBeauty::CBeauty() : m_pCow(nullptr), m_pCrown(nullptr), m_animIndex(0), m_mooTimer(0)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(TAG);
	CBeauty::Init();
}

CBeauty::~CBeauty()
{
	// Release clears both pointers, so running it again after an earlier release does nothing.
	CBeauty::Release();
}

CBeauty* CBeauty::CastPointer(CStateMachine* machine)
{
	return CastByTag<CBeauty>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CBeauty::Init()
{
	RefreshLua();
	return true;
}

void CBeauty::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "level_final_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	COW_INIT_OFFSET_X = getConfigValue<float>("COW_INIT_OFFSET_X", table);
	COW_INIT_OFFSET_Y = getConfigValue<float>("COW_INIT_OFFSET_Y", table);
	COW_FALL_OFFSET_Y = getConfigValue<float>("COW_FALL_OFFSET_Y", table);
	COW_FALL_ACC_Y = getConfigValue<float>("COW_FALL_ACC_Y", table);
	COW_MOO_INTERVAl_TIME = getConfigValue<float>("COW_MOO_INTERVAl_TIME", table);
	CROWN_INIT_OFFSET_Y = getConfigValue<float>("CROWN_INIT_OFFSET_Y", table);
	CROWN_FALL_SPEED_X = getConfigValue<float>("CROWN_FALL_SPEED_X", table);
	CROWN_FALL_SPEED_Y = getConfigValue<float>("CROWN_FALL_SPEED_Y", table);
	CROWN_FALL_ACC_Y = getConfigValue<float>("CROWN_FALL_ACC_Y", table);
	BEAUTY_FALL_DOWN_SPEED_Y = getConfigValue<float>("BEAUTY_FALL_DOWN_SPEED_Y", table);
	BEAUTY_FALL_DOWN_ACC_Y = getConfigValue<float>("BEAUTY_FALL_DOWN_ACC_Y", table);
}

bool CBeauty::Init(const short* record)
{
	// The record comes first because both pieces are placed relative to m_initPos.
	const bool loaded = CActor::Init(record);
	// A piece already held is kept, so a repeated Init takes no second one from the pool and does
	// not move the first.
	if (!m_pCow)
		m_pCow = TakeFromPool(this, COW_SPRITE, m_initPos.X + COW_INIT_OFFSET_X, m_initPos.Y + COW_INIT_OFFSET_Y);
	if (!m_pCrown)
		m_pCrown = TakeFromPool(this, CROWN_SPRITE, m_initPos.X, m_initPos.Y + CROWN_INIT_OFFSET_Y);
	// Without their sprites the cow and the crown would be drawn as nothing and never land: the
	// girl is refused like a girl without her own sprite.
	return loaded && m_pCow->m_sprite && m_pCrown->m_sprite;
}

bool CBeauty::Release()
{
	// The pool may be gone by the time the girl is released; the pieces are then only forgotten.
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor** piece : {&m_pCow, &m_pCrown})
	{
		if (!*piece)
			continue;
		// An active piece is still registered with the physics, so it is taken out before the pool
		// gets it back.
		if ((*piece)->m_bActive)
			SleepPiece(*piece);
		if (pool)
			pool->ReleaseAttachActor(*piece);
		*piece = nullptr;
	}
	return true;
}

void CBeauty::Activate()
{
	CActor::Activate();
	WakePiece(m_pCow);
	WakePiece(m_pCrown);
	ChangeState(CBeautyStateWait::GetSingletonPtr());
}

void CBeauty::InActivate()
{
	CActor::InActivate();
	SleepPiece(m_pCow);
	SleepPiece(m_pCrown);
}

void CBeauty::Update()
{
	CActor::Update();
	m_pCow->Update();
	m_pCrown->Update();
}

void CBeauty::Draw()
{
	CActor::Draw();
	m_pCrown->Draw();
	m_pCow->Draw();
}

bool CBeauty::HasActionEnded() const
{
	// The index counts the kisses started: it is 0 during the opening animation, then 1, 2 and 3.
	// The answer is therefore true at the end of the third kiss.
	return m_animIndex > 2 && HasEnded();
}

bool CBeauty::IsZovReady() const
{
	const CActor* hero = EndingScene::FirstActorWithTag(static_cast<MZ_MESSAGE_TAG>(CZovFinal::TAG));
	return hero && hero->m_anim == CZovFinal::ANIM_CUE && hero->HasEnded();
}

bool CBeauty::IsCrownStolen() const
{
	const CZovFinal* hero =
		dynamic_cast<const CZovFinal*>(EndingScene::FirstActorWithTag(static_cast<MZ_MESSAGE_TAG>(CZovFinal::TAG)));
	return hero && hero->HasGotCrown();
}

bool CBeauty::IsRockShaking()
{
	CRock* rock = dynamic_cast<CRock*>(EndingScene::FirstActorWithTag(static_cast<MZ_MESSAGE_TAG>(CRock::TAG)));
	if (!rock)
		return false;
	// The link is made whether or not the rock shakes, and IsRockFalling depends on it.
	m_pBoundActor = rock;
	return rock->IsShaking();
}

bool CBeauty::IsRockFalling() const
{
	const CRock* rock = dynamic_cast<const CRock*>(m_pBoundActor);
	return rock && rock->IsFalling();
}

bool CBeauty::IsCowOnTop() const
{
	// Y grows downward. With the default offsets the cow starts 700 above her and passes this mark
	// 500 above her, after falling 200 units, which takes about 0.45 seconds at 2000 units per
	// second squared.
	return m_pCow->m_posY >= m_posY + COW_FALL_OFFSET_Y;
}

bool CBeauty::IsInWater() const
{
	// For a girl placed at y 100 this holds below y 380; at 600 units a second and rising she gets
	// there in a little over 0.4 seconds.
	return m_posY > m_initPos.Y + BEAUTY_FALL_DISTANCE;
}

void CBeauty::LaunchCow()
{
	m_pCow->SetAnimation(COW_ANIM_FALL, -1, true);
	m_pCow->SetFace2(true);
	m_pCow->m_visible = true;
	m_pCow->m_bMoving = true;
	m_pCow->m_groundKind = COW_GROUND_KIND;
	m_pCow->SetV(0.0f, 0.0f);
	m_pCow->SetA(0.0f, COW_FALL_ACC_Y);
	m_pCow->playSound("SFX/MOO3", true);
}

bool CBeauty::CheckCowOnLand()
{
	// The flag is not cleared, so each later call stops the cow again. The hurt state asks at
	// every update but the fall state does not, which lets the speed given by FallDown last.
	if (!m_pCow->m_bHitFromAbove)
		return false;
	m_pCow->SetV(0.0f, 0.0f);
	m_pCow->SetA(0.0f, 0.0f);
	m_pCow->m_bMoving = false;
	return true;
}

void CBeauty::DropCrown()
{
	// The hurt state calls this at every update once the overhead animation has ended; without the
	// test the crown would be thrown again each time.
	if (m_pCrown->m_visible)
		return;
	playSound("SFX/BONK8", true);
	m_pCrown->SetAnimation(CROWN_ANIM_FALL, -1, true);
	m_pCrown->m_visible = true;
	m_pCrown->m_bMoving = true;
	m_pCrown->m_groundKind = CROWN_GROUND_KIND;
	// The crown flies left and up: at -500 against 2000 it rises for 0.25 seconds, about 62 units,
	// before it comes down.
	m_pCrown->SetV(CROWN_FALL_SPEED_X, CROWN_FALL_SPEED_Y);
	m_pCrown->SetA(0.0f, CROWN_FALL_ACC_Y);
}

bool CBeauty::CheckCrownOnLand()
{
	if (!m_pCrown->m_bHitFromAbove)
		return false;
	playSound("SFX/CAGE", true);
	// Cleared so that each landing is counted once.
	m_pCrown->m_bHitFromAbove = false;
	// The factor halves at each bounce. Starting from 0.4, it would bounce at 0.4, 0.2 and 0.1 and
	// rest on the fourth landing at 0.05; 0.1 still bounces because the float widened to double
	// lies just above 0.1.
	if (static_cast<double>(m_pCrown->m_restitution) < 0.1)
	{
		m_pCrown->SetAnimation(CROWN_ANIM_REST, -1, true);
		m_pCrown->m_bMoving = false;
		m_pCrown->SetV(0.0f, 0.0f);
		m_pCrown->SetA(0.0f, 0.0f);
		return true;
	}
	// After the first landing the crown only creeps left at 50 units a second, while its vertical
	// speed is left as it is.
	m_pCrown->SetV(-50.0f, m_pCrown->GetV().Y);
	m_pCrown->m_restitution *= 0.5f;
	m_pCrown->m_bMoving = true;
	return false;
}

void CBeauty::StartShaking()
{
	// Asked at every update while the rock shakes, so the test keeps the animation from being set
	// over and over.
	if (m_pCow->m_anim != COW_ANIM_SHAKE)
		m_pCow->SetAnimation(COW_ANIM_SHAKE, -1, false);
}

void CBeauty::FallDown()
{
	// Girl and cow get the same speed and acceleration, so they sink together. The casts give the
	// list one common element type.
	for (CActor* sinker : {static_cast<CActor*>(this), static_cast<CActor*>(m_pCow)})
	{
		sinker->SetV(0.0f, BEAUTY_FALL_DOWN_SPEED_Y);
		sinker->SetA(0.0f, BEAUTY_FALL_DOWN_ACC_Y);
	}
}

void CBeauty::StopFalling()
{
	for (CActor* sinker : {static_cast<CActor*>(this), static_cast<CActor*>(m_pCow)})
	{
		sinker->SetV(0.0f, 0.0f);
		sinker->SetA(0.0f, 0.0f);
		sinker->m_visible = false;
	}
}

void CBeauty::HideCrown()
{
	m_pCrown->m_visible = false;
}

// States

namespace
{

CState* WaitCheck(CStateMachine* machine)
{
	return CBeauty::CastPointer(machine)->IsZovReady() ? CBeautyStateKiss::GetSingletonPtr() : nullptr;
}

CState* KissCheck(CStateMachine* machine)
{
	return CBeauty::CastPointer(machine)->HasActionEnded() ? CBeautyStateHurt::GetSingletonPtr() : nullptr;
}

CState* HurtCheck(CStateMachine* machine)
{
	// The rock is known here only after IsRockShaking has linked it, which the hurt state's update
	// does.
	return CBeauty::CastPointer(machine)->IsRockFalling() ? CBeautyStateFallDown::GetSingletonPtr() : nullptr;
}

} // namespace

CBeautyStateWait::CBeautyStateWait()
{
	AddCheck(WaitCheck);
}

void CBeautyStateWait::Enter(CStateMachine* machine)
{
	CBeauty* girl = CBeauty::CastPointer(machine);
	girl->SetAnimation(CBeauty::ANIM_WAIT, -1, true);
	girl->playSound("SFX/GIGGLE", true);
}

void CBeautyStateWait::Update(CStateMachine* machine)
{
	CBeauty::CastPointer(machine);
	CActorState::Update(machine);
}

void CBeautyStateWait::Exit(CStateMachine*) {}

CBeautyStateKiss::CBeautyStateKiss()
{
	AddCheck(KissCheck);
}

void CBeautyStateKiss::Enter(CStateMachine* machine)
{
	CBeauty* girl = CBeauty::CastPointer(machine);
	girl->SetAnimation(CBeauty::ANIM_KISS_START, 1, true);
	girl->SetCurrentAnimIndex(0);
}

void CBeautyStateKiss::Update(CStateMachine* machine)
{
	CBeauty* girl = CBeauty::CastPointer(machine);
	// The first end seen is that of the opening animation; each one starts another kiss that plays
	// once and raises the count HasActionEnded reads.
	if (girl->HasEnded())
	{
		girl->SetCurrentAnimIndex(girl->GetCurrentAnimIndex() + 1);
		girl->SetAnimation(CBeauty::ANIM_KISS, 1, true);
		girl->playSound("SFX/KISS1", true);
	}
	CActorState::Update(machine);
}

void CBeautyStateKiss::Exit(CStateMachine*) {}

CBeautyStateHurt::CBeautyStateHurt()
{
	AddCheck(HurtCheck);
}

void CBeautyStateHurt::Enter(CStateMachine* machine)
{
	CBeauty* girl = CBeauty::CastPointer(machine);
	girl->LaunchCow();
	// LaunchCow has just played a moo, so the interval starts from zero.
	girl->m_mooTimer = 0;
}

void CBeautyStateHurt::Update(CStateMachine* machine)
{
	CBeauty* girl = CBeauty::CastPointer(machine);
	if (girl->m_anim != CBeauty::ANIM_COW_OVERHEAD && girl->IsCowOnTop())
		girl->SetAnimation(CBeauty::ANIM_COW_OVERHEAD, 1, true);
	// The overhead animation stays current after it has ended, so the crown falls only when it has
	// played out.
	if (girl->m_anim == CBeauty::ANIM_COW_OVERHEAD && girl->HasEnded())
		girl->DropCrown();
	// Needed even while the rock is still, because the call also links it for HurtCheck.
	if (girl->IsRockShaking())
		girl->StartShaking();
	girl->CheckCowOnLand();
	girl->m_mooTimer += static_cast<int>(GameClockStep());
	if (static_cast<float>(girl->m_mooTimer) > CBeauty::COW_MOO_INTERVAl_TIME)
	{
		girl->m_mooTimer = 0;
		girl->playSound("SFX/MOO3", true);
	}
	CActorState::Update(machine);
}

void CBeautyStateHurt::Exit(CStateMachine*) {}

CBeautyStateFallDown::CBeautyStateFallDown() {}

void CBeautyStateFallDown::Enter(CStateMachine* machine)
{
	CBeauty::CastPointer(machine)->FallDown();
}

void CBeautyStateFallDown::Update(CStateMachine* machine)
{
	CBeauty* girl = CBeauty::CastPointer(machine);
	// StopFalling hides her, so the visibility test lets the splash sound play only once.
	if (girl->IsInWater() && girl->m_visible)
	{
		girl->StopFalling();
		girl->playSound("SFX/DRIP5", true);
	}
	if (girl->IsCrownStolen())
		girl->HideCrown();
	CActorState::Update(machine);
}

void CBeautyStateFallDown::Exit(CStateMachine*) {}
