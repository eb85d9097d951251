/*
 * Moves a spider along its thread and lets it spit drops at heroes below. The states run Init,
 * Fall, Move, with Move and Attack alternating while a series lasts, and a killing hit in Fall,
 * Move or Attack leads to Dead. ComputeTrack keeps the swing going in both Move and Attack;
 * CheckAttack starts a series by setting m_bAttackPending, and Attack releases one drop per spit
 * until m_nAttackLeft reaches 0. The drops belong to the spider, which makes, updates, draws,
 * wakes and deletes them. Y grows downward, and the anchor is m_initPos.
 */
#include "CSpider.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CEffect.h"
#include "CExudant.h"
#include "CVenom.h"
#include "CWormBase.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "LuaScript.h"
#include "Physics.h"
#include "Root.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>

using namespace ActorFamily;

float CSpider::SPIDER_HURT_TIME = 0.0f;
float CSpider::SPIDER_FALL_G = 0.0f;
int CSpider::SPIDER_VENOM_NUM = 0;

namespace
{

const float kPi = 3.14159265358979f;

} // namespace

CSpider::CSpider()
	: m_fStateTime(0.0f), m_bCanLand(true), m_bLanded(false), m_bAttackPending(false), m_bDropped(false), m_nHurtTime(0),
	  m_nAttackLeft(0), m_nAttackNum(0), m_fAngle(0.0f), m_fMinThread(0.0f), m_fMaxThread(0.0f), m_fSwingSpeed(0.0f),
	  m_fSwingAccel(0.0f), m_fFallSpeed(0.0f)
{
	m_type = TAG;
}

CSpider::~CSpider()
{
	CSpider::Release();
}

CSpider* CSpider::CastPointer(CStateMachine* machine)
{
	return CastByTag<CSpider>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CSpider::Init(const short* record)
{
	if (!LoadRecordFacing(this, record))
		return false;
	m_fMinThread = static_cast<float>(m_params[SPIDER_GOSSAMER_MIN]);
	m_fMaxThread = static_cast<float>(m_params[SPIDER_GOSSAMER_MAX]);
	m_fSwingSpeed = static_cast<float>(m_params[SPIDER_VELOCITY]);
	m_fFallSpeed = static_cast<float>(m_params[SPIDER_FALL_VELOCITY]);
	// At least one drop a series: Attack counts m_nAttackLeft down to exactly 0, so a start at 0
	// would miss the end.
	m_nAttackNum = std::max(1, static_cast<int>(m_params[SPIDER_ATTACK_NUM]));
	// The pendulum's radius and the swing angle divide the deceleration and the tilt: a thread of
	// no length or an angle of 0 are level-data errors, mended to the smallest working values.
	if (m_fMaxThread < 1.0f)
	{
		debug_printf("Spider %d has a thread of %g px: 1 px is used.\n", m_ID, m_fMaxThread);
		m_fMaxThread = 1.0f;
	}
	float angle = static_cast<float>(m_params[SPIDER_GOSSAMER_ANGLE]);
	if (angle == 0.0f)
	{
		debug_printf("Spider %d has a swing angle of 0: 1 degree is used.\n", m_ID);
		angle = 1.0f;
	}
	// The steady deceleration that stops the swing speed over the arc of the swing angle, V * V /
	// (2 * arc) with arc = R * angle * pi / 180. For V = 100, R = 100 and 45 degrees the arc is
	// 78.5 and the result 63.7.
	m_fSwingAccel = 90.0f * m_fSwingSpeed * m_fSwingSpeed / (kPi * m_fMaxThread * angle);
	Init();
	// The pool is made once and kept when the record is loaded again.
	if (!m_aVenoms.empty())
		return true;
	short member[ACTOR_RECORD_SIZE];
	CExudant::BuildPoolRecord(this, CVenom::CLASS_ID_VENOM, member);
	// One drop more than a series needs. Each starts disabled, which is how Attack recognises a
	// free one.
	for (int i = 0; i < m_nAttackNum + 1; ++i)
	{
		CVenom* drop = new CVenom();
		if (!drop->Init(member))
		{
			// The failed drop is not in the pool yet, so it is deleted here; those already stored
			// are left to Release.
			delete drop;
			return false;
		}
		drop->m_bDisabled = true;
		m_aVenoms.push_back(drop);
	}
	return true;
}

bool CSpider::Init()
{
	ResetStill(this);
	return true;
}

bool CSpider::Release()
{
	for (CVenom* drop : m_aVenoms)
		delete drop;
	m_aVenoms.clear();
	return true;
}

void CSpider::RefreshLua()
{
	RefreshMaxHP("SPIDER");

	static bool bLoaded = false;
	const char* table = "spider_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	SPIDER_HURT_TIME = getConfigValue<float>("SPIDER_HURT_TIME", table);
	SPIDER_FALL_G = getConfigValue<float>("SPIDER_FALL_G", table);
	SPIDER_VENOM_NUM = getConfigValue<int>("SPIDER_VENOM_NUM", table);
}

void CSpider::ResetActorState()
{
	if (m_HP < 1)
		return;
	ChangeState(CSpiderStateInit::GetSingletonPtr());
}

void CSpider::Update()
{
	// Time since the last hit taken, which CheckBeAttack compares with SPIDER_HURT_TIME and sets
	// back to 0.
	m_nHurtTime += static_cast<int>(GameClockStep());
	for (CVenom* drop : m_aVenoms)
		if (drop->m_bActive)
			drop->Update();
	CActor::Update();
}

void CSpider::Draw()
{
	// A dead spider has left its thread, so none is drawn. Three lines one pixel apart give the
	// thread its width, and the drops and the spider are painted over it.
	if (m_HP >= 1)
	{
		Root* root = Singleton<Root>::msSingleton;
		if (Graphics* graphics = root ? root->GetGraphics() : nullptr)
		{
			// The actors are drawn in level coordinates (the level's view moves them on screen), and
			// so is the thread: from the anchor to the spider.
			const int ax = static_cast<int>(m_initPos.X), ay = static_cast<int>(m_initPos.Y);
			const int sx = static_cast<int>(m_posX), sy = static_cast<int>(m_posY);
			const irr::video::SColor white(0xFFFFFFFF);
			for (int d = -1; d <= 1; ++d)
				graphics->DrawLine(irr::core::position2d<irr::s32>(ax + d, ay), irr::core::position2d<irr::s32>(sx + d, sy),
					white);
		}
	}
	for (CVenom* drop : m_aVenoms)
		if (drop->m_bActive)
			drop->Draw();
	CActor::Draw();
}

void CSpider::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	// The state has the first say. What is left goes to the landing test along with m_bLanded, the
	// flag the Dead state waits for.
	if (m_bCanLand)
		LandOnGround(this, shape, contact, m_bLanded);
}

void CSpider::Activate()
{
	CActor::Activate();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CSpiderStateInit::GetSingletonPtr());
}

// More than a question: it also wakes pool members, while the result speaks for the spider alone.
// CheckInActivate puts them to sleep in the same way.
bool CSpider::CheckActivate(float camX, float camY)
{
	for (CVenom* drop : m_aVenoms)
	{
		if (drop->CheckActivate(camX, camY) && !drop->m_bActive)
			WakeMember(drop);
	}
	return CActor::CheckActivate(camX, camY);
}

bool CSpider::CheckInActivate(float camX, float camY)
{
	for (CVenom* drop : m_aVenoms)
	{
		if (drop->m_bActive && drop->CheckInActivate(camX, camY))
			SleepMember(drop);
	}
	return CActor::CheckInActivate(camX, camY);
}

// Corrects the free motion of the frame into a swing. The position is first pulled back to the
// thread's length, because the speed, pull and tilt below are all worked out from the corrected dx
// and dy.
void CSpider::ComputeTrack()
{
	const float ax = m_initPos.X, ay = m_initPos.Y;
	const float R = m_fMaxThread, V = m_fSwingSpeed, A = m_fSwingAccel;
	float dx = m_posX - ax, dy = m_posY - ay;
	const float d = std::sqrt(dx * dx + dy * dy);
	if (R < d)
	{
		dx *= R / d;
		dy *= R / d;
		SetPosition(ax + dx, ay + dy, 0.0f);
	}
	// Near the lowest point the speed is set back to V, so that stepping errors do not pile up
	// from swing to swing. With R = 100 the margin of 0.05 covers about 3 px on either side of the
	// bottom. The signs keep the current direction.
	if (static_cast<double>(dy) + 0.05 > static_cast<double>(R) && m_vel.X != V)
	{
		const float sx = m_vel.X < 0.0f ? -1.0f : 1.0f;
		const float sy = m_vel.Y < 0.0f ? -1.0f : 1.0f;
		SetV(sx * dy * V / R, sy * dx * V / R);
	}
	// The pull is zero at the bottom and grows with the tilt. At dx = 60, dy = 80 and R = 100 it
	// is -0.6 A across and 0.2 A down, and the angle below becomes about -36.9 degrees.
	SetA(-A * dx / R, A * (1.0f - dy / R));
	// The rescale above may leave |dx / R| a hair above 1: the tilt is taken at the limit.
	const float k = std::max(-1.0f, std::min(1.0f, dx / R));
	m_fAngle = -std::asin(k);
	RotateSprite(this, m_fAngle, m_posX, m_posY);
}

// Applies the hit as well as testing for it, so it should run once a frame. A hit also breaks off
// a running series by clearing m_bAttackPending.
bool CSpider::CheckBeAttack()
{
	if (!HasAttacker())
		return false;
	const AttackerInfo& hit = GetAttackerInfo(0);
	const bool bomb = hit.m_pAttacker && hit.m_pAttacker->GetType() == static_cast<MZ_MESSAGE_TAG>(TAG_CAPACITOR_BOMB);
	// A capacitor bomb ignores the protection time; other hits count only once more than
	// SPIDER_HURT_TIME has passed.
	if (!bomb && static_cast<float>(m_nHurtTime) <= SPIDER_HURT_TIME)
		return false;
	m_nHurtTime = 0;
	SetHP(m_HP - hit.m_damage);
	m_bAttackPending = false;
	SetAnimation(ANIM_HURT, 1, true);
	return true;
}

bool CSpider::IsCollisionWithHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CSpider::CheckAttack()
{
	// A touch hurts one hero at most: the first in player order.
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (IsCollisionWithHero(i))
		{
			AttackHero(MainPlayer(i), this, ATTACK_TYPE);
			break;
		}
	const float ax = m_initPos.X, ay = m_initPos.Y;
	const float dx = m_posX - ax;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		// Aiming needs a hero level with or below the spider and a swing moving away from the
		// anchor's vertical, where dx and the speed share a sign. Equal heights of spider and
		// anchor are ruled out because the next step divides by their difference.
		if (hero->m_posY < m_posY || dx * m_vel.X <= 0.0f || m_posY == ay)
			continue;
		// Extends the thread's line to the hero's height. Anchor (100, 50), spider (130, 90) and a
		// hero at height 130 give px = 80 * 30 / 40 + 100 = 160, so he is a target when his X is
		// less than 10 px from 160.
		const float px = (hero->m_posY - ay) * dx / (m_posY - ay) + ax;
		const int off = static_cast<int>(px - hero->m_posX);
		if (off < -AIM_TOLERANCE || off > AIM_TOLERANCE)
			continue;
		m_nAttackLeft = m_nAttackNum;
		m_bAttackPending = true;
		SetAnimation(ANIM_SPIT, m_nAttackNum, true);
		return true;
	}
	return false;
}

void CSpider::Attack()
{
	// The spit frame can last several updates; m_bDropped holds it to one drop until the Attack
	// state is entered again.
	if (m_bDropped || m_anim != ANIM_SPIT || !m_sprite || m_sprite->GetFrameFromAFrame(m_anim, m_aframe) != FRAME_SPIT)
		return;
	CVenom* drop = nullptr;
	for (CVenom* candidate : m_aVenoms)
		if (candidate->m_bDisabled)
		{
			drop = candidate;
			break;
		}
	// With no free drop m_nAttackLeft is not lowered, so the series goes on and a later spit can
	// still release it.
	if (!drop)
		return;
	--m_nAttackLeft;
	const irr::core::rect<irr::s32> mouth = m_sprite->GetFrameBoundingRect(FRAME_SPIT, m_drawFlags);
	irr::core::rect<irr::s32> venom(0, 0, 0, 0);
	if (drop->m_sprite)
		venom = drop->m_sprite->GetFrameBoundingRect(0, drop->m_drawFlags);
	// Distance from the spider to the drop along the thread's line, chosen so that the drop's top
	// edge meets the lower edge of the spit frame. With sine 0.6, cosine 0.8 and L = 20 the drop
	// starts 12 px across and 16 px down.
	const float L = static_cast<float>(mouth.UpperLeftCorner.Y + mouth.getHeight() - venom.UpperLeftCorner.Y);
	const float s = std::sin(-m_fAngle), c = std::cos(-m_fAngle);
	const float x = m_posX + L * s, y = m_posY + L * c;
	drop->m_initPos.set(x, y);
	drop->SetPosition(x, y, 0.0f);
	// The drop takes over only the sideways part: the more the thread tilts, the faster it leaves,
	// outward from the anchor.
	drop->m_vLaunch.set(m_fSwingSpeed * s, 0.0f);
	drop->m_fAngle = m_fAngle;
	drop->m_bDisabled = false;
	drop->SetAnimation(CVenom::ANIM_SWELL, 1, true);
	m_bDropped = true;
	// While this stays pending, Move returns to Attack for the next drop, so a series of 3 passes
	// through Attack three times.
	if (m_nAttackLeft == 0)
		m_bAttackPending = false;
}

// States

namespace
{

//! A hit that empties the spider: Dead.
CState* KilledCheck(CSpider* spider)
{
	// CheckBeAttack has to come first, since it is what lowers the hit points tested after it.
	return spider->CheckBeAttack() && spider->GetHP() < 1 ? CSpiderStateDead::GetSingletonPtr() : nullptr;
}

CState* InitCheck(CStateMachine*)
{
	return CSpiderStateFall::GetSingletonPtr();
}

CState* FallCheck(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	if (CState* dead = KilledCheck(spider))
		return dead;
	if (spider->m_posY < spider->m_initPos.Y + spider->m_fMaxThread)
		return nullptr;
	// The swing starts at its lowest point with full speed to the right. It is set here and not in
	// Move's Enter, which also runs when Attack returns in mid-swing.
	spider->SetV(spider->m_fSwingSpeed, 0.0f);
	return CSpiderStateMove::GetSingletonPtr();
}

CState* MoveCheck(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	if (CState* dead = KilledCheck(spider))
		return dead;
	return spider->m_bAttackPending ? CSpiderStateAttack::GetSingletonPtr() : nullptr;
}

CState* AttackCheck(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	if (CState* dead = KilledCheck(spider))
		return dead;
	return spider->HasEnded() ? CSpiderStateMove::GetSingletonPtr() : nullptr;
}

} // namespace

CSpiderStateInit::CSpiderStateInit()
{
	AddCheck(InitCheck);
}

void CSpiderStateInit::Enter(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->SetAnimation(CSpider::ANIM_HANG, -1, true);
	spider->SetPosition(spider->m_initPos.X, spider->m_initPos.Y + spider->m_fMinThread, 0.0f);
	spider->SetV(0.0f, 0.0f);
	spider->m_fAngle = 0.0f;
	RotateSprite(spider, 0.0f, spider->m_posX, spider->m_posY);
}

void CSpiderStateInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSpiderStateInit::Exit(CStateMachine*) {}

CSpiderStateFall::CSpiderStateFall()
{
	AddCheck(FallCheck);
}

void CSpiderStateFall::Enter(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->SetAnimation(CSpider::ANIM_DESCEND, -1, true);
	spider->SetV(spider->m_vel.X, spider->m_fFallSpeed);
}

void CSpiderStateFall::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSpiderStateFall::Exit(CStateMachine*) {}

CSpiderStateMove::CSpiderStateMove()
{
	AddCheck(MoveCheck);
}

void CSpiderStateMove::Enter(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->SetAnimation(CSpider::ANIM_SWING, -1, true);
	spider->m_update = true;
	spider->m_visible = true;
	spider->m_fStateTime = 0.0f;
}

void CSpiderStateMove::Update(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->ComputeTrack();
	// A hurt spider keeps swinging but takes no aim until the hurt animation is over.
	if (spider->m_anim == CSpider::ANIM_HURT)
	{
		if (spider->HasEnded())
			spider->SetAnimation(CSpider::ANIM_SWING, -1, true);
	}
	else if (!spider->m_bAttackPending)
		spider->CheckAttack();
	CActorState::Update(machine);
}

void CSpiderStateMove::Exit(CStateMachine*) {}

CSpiderStateAttack::CSpiderStateAttack()
{
	AddCheck(AttackCheck);
}

void CSpiderStateAttack::Enter(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->SetAnimation(CSpider::ANIM_SPIT, 1, true);
	spider->m_bDropped = false;
	spider->m_visible = true;
	spider->m_fStateTime = 0.0f;
}

void CSpiderStateAttack::Update(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->ComputeTrack();
	// Runs after ComputeTrack because the drop's place and speed come from this frame's position
	// and angle.
	spider->Attack();
	CActorState::Update(machine);
}

void CSpiderStateAttack::Exit(CStateMachine*) {}

CSpiderStateDead::CSpiderStateDead() {}

void CSpiderStateDead::Enter(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	spider->m_fAngle = 0.0f;
	RotateSprite(spider, 0.0f, spider->m_posX, spider->m_posY);
	spider->SetAnimation(CSpider::ANIM_DIE, 1, true);
	// The swing's speed and pull must go, or they would bend the fall; from here SPIDER_FALL_G
	// alone accelerates the spider.
	spider->ResetVY();
	spider->SetA(0.0f, CSpider::SPIDER_FALL_G);
	spider->playSound("SFX/CRASH2", true, false, false, 0);
}

void CSpiderStateDead::Update(CStateMachine* machine)
{
	CSpider* spider = CSpider::CastPointer(machine);
	// Clearing m_bLanded makes the burst play once for the landing, even if this state is updated
	// again.
	if (spider->m_bLanded)
	{
		spider->m_bDisabled = true;
		spider->m_bLanded = false;
		spider->m_visible = false;
		if (CEffect* burst = LevelEffect(CEffect::EFFECT_DIE))
			burst->Play(spider->m_posX, spider->m_posY, 0.0f, 0);
	}
	CActorState::Update(machine);
}

void CSpiderStateDead::Exit(CStateMachine* machine)
{
	CSpider::CastPointer(machine)->CleanAttackerInfo();
}
