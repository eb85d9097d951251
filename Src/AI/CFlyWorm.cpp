/*
 * Flies the hero of a tunnel race on a circle around the tunnel's axis, with an angle steered by
 * the accelerometer and a distance that falls toward the finish depth. The normal state steers,
 * moves and tests for the finish; a rock sends it to a tumble and a shake to a timed shield, both
 * of which return to it. Reaching the finish leads to a stepwise win or lose sequence that waits
 * for the other heroes before ending the level. Attacks arrive as messages in a pool, which the
 * states' checks read before Update cleans it.
 */
#include "CFlyWorm.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CSpaceHUDObject.h"
#include "CSpaceObject.h"
#include "CSpaceZazUded.h"
#include "DebugFlags.h"
#include "DeviceServices.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IVideoDriver.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <cmath>

namespace FlyWormCfg
{
// Defaults that RefreshLua may replace. The angles are in degrees and must rise, because
// SetAnimationByDegree takes the first one that fits; the last rotation belongs to the upright
// picture.
float WORM_FLY_ANGLE[7] = {37.7f, 48.6f, 56.0f, 66.5f, 73.0f, 82.0f, 90.0f};
float WORM_ROCKET_ROTATION[7] = {100.0f, 82.0f, 70.0f, 65.0f, 40.0f, 25.0f, 15.0f};
float WORM_INVINCIBLE_TIME = 0.0f;
int WORM_MAX_HP = 100 * 10;
} // namespace FlyWormCfg

namespace
{

const float kPi = 3.14159265358979f;
const float kDeg = kPi / 180.0f;
const float kMinAngle = -15.0f * kDeg;
const float kMaxAngle = 195.0f * kDeg;
const float kFinishDelay = 2000.0f;
// How far below the view's bottom edge a flying-off hero's feet are when his picture (74 units
// above them) has left the view.
const float kOffViewMargin = 80.0f;
const float kGain[11] = {1.0f, 1.4f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 10.0f, 12.0f, 15.0f};
const unsigned kWindow = 5;
const irr::u32 kAnySender = 0x7FFFFFFFu;

const char* const kShieldSprite = "data/2d/lv02/space.bsprite";
const char* const kFlameSprite = "data/2d/lv02/effect_rocket.bsprite";
const char* const kCollideSprite = "data/2d/lv_common/effect_bullet.bsprite";

enum
{
	ANIM_UPRIGHT = 13,
	ANIM_DIE = 7,
	ANIM_WIN_FLY = 14,
	ANIM_DEFEAT_FLY = 15,
	ANIM_DEFEAT = 16,
	ANIM_TUMBLE_NEAR = 17,
	ANIM_TUMBLE_FAR = 18,
	FLAME_IDLE = 0,
	FLAME_IGNITION = 1,
	FLAME_BOOST = 2,
	FLAME_FULL = 3,
	ANIM_SHIELD = 4
};

CFlyWorm* Hero(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CFlyWorm>(machine, MZ_TAG_SPACE_HERO);
}

float StepSeconds()
{
	return static_cast<float>(GameClockStep()) / 1000.0f;
}

// The tilt axes change sign when the picture is turned to this orientation, so Steer negates y and
// CheckShake negates x.
bool LandscapeFlipped()
{
	Graphics* g = Graphics::Current();
	return g && g->mVideoDriver && g->mVideoDriver->getOrthoOrientation() == irr::video::EOO_ROT90;
}

// Returns null after freeing the object if the file does not load. Otherwise the caller owns the
// result; the hero deletes his effects in Release.
AnimObject2D* LoadEffect(const char* file)
{
	AnimObject2D* effect = new AnimObject2D();
	if (!effect->Load(file, true))
	{
		delete effect;
		return nullptr;
	}
	effect->m_update = true;
	return effect;
}

void SetPad(BUTTON_MODE mode)
{
	if (RunningLevel* level = ActorFamily::Level())
		if (level->m_pPad)
			level->m_pPad->SetButtonMode(mode);
}

void StartSequenceMusic(const char* name)
{
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
	{
		sound->StopSound(0, -1);
		sound->PlaySoundAsBG(name, 1);
	}
}

// Either way the race's heroes go on, saved, through the summary: on to the next level, or
// (lost to the raven) to its duel.
void EndRaceLevel(int next, bool lostToTheRaven = false)
{
	if (RunningLevel* level = ActorFamily::Level())
		level->EndLevel(next, -1, true, lostToTheRaven ? RunningLevel::END_RACE_LOST : RunningLevel::END_AS_FLAGGED);
}

// Counts a finish delay down by the frame step; true once it has run out.
bool CountDown(float& delay)
{
	if (delay > 0.0f)
	{
		delay -= static_cast<float>(GameClockStep());
		if (delay < 0.0f)
			delay = 0.0f;
		return false;
	}
	return true;
}

} // namespace

// 360 - 110 = 250 units around the level's origin. As y grows downward, an angle of 90 degrees is
// the lowest point of the circle.
const float CFlyWorm::RADIUS = static_cast<float>(720 / 2 - 110);

CFlyWorm::CFlyWorm()
	: m_pMsgPool(nullptr), m_fInvincibleTime(0.0f), m_fAngle(kPi / 2.0f), m_fRocketRotation(0.0f), m_fDistance(0.0f),
	  m_fAccelerate(0.0f), m_fSpeed(0.0f), m_fInsaneTime(0.0f), m_bInsane(false), m_bCollideEffect(false),
	  m_bSteerLocked(false), m_pLightningShield(nullptr), m_pRocketEmitter(nullptr), m_pSpaceCollide(nullptr),
	  m_bWon(false), m_bArrived(false), m_nFinishStep(0), m_fFinishDelay(0.0f)
{
	// Set before Init, because Init changes to the first state and the states reach the hero
	// through a cast by this tag.
	m_type = static_cast<MZ_MESSAGE_TAG>(MZ_TAG_SPACE_HERO);
	CFlyWorm::Init();
}

CFlyWorm::~CFlyWorm()
{
	CFlyWorm::Release();
}

bool CFlyWorm::Init()
{
	CWormBase::Init();
	ChangeState(CWormStateFlyInit::GetSingletonPtr());
	m_fInvincibleTime = FlyWormCfg::WORM_INVINCIBLE_TIME;
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	SetFace2(true, true);
	m_update = true;
	RefreshLua();
	// Follows RefreshLua, which may just have changed the maximum.
	m_maxHP = FlyWormCfg::WORM_MAX_HP;
	m_HP = FlyWormCfg::WORM_MAX_HP;
	return true;
}

// The current state is left first, while the effects still exist: leaving the shield state hides
// the aura. Clearing the state and the pointers lets the destructor run this again after an
// explicit call.
bool CFlyWorm::Release()
{
	if (CState* state = GetCurrentState())
		state->Exit(this);
	m_pCurrentState = nullptr;
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	delete m_pLightningShield;
	delete m_pRocketEmitter;
	delete m_pSpaceCollide;
	m_pLightningShield = m_pRocketEmitter = m_pSpaceCollide = nullptr;
	return true;
}

// The flag is static, so it is shared by all heroes, as are the values read here.
void CFlyWorm::RefreshLua()
{
	static bool loaded = false;
	const char* table = "wormcfg01";
	if (!ActorFamily::ReadTuningNow(loaded, table))
		return;
	using namespace FlyWormCfg;
	// The fraction is cut off: 2.7 in the table gives 2 seconds.
	WORM_INVINCIBLE_TIME = static_cast<float>(static_cast<int>(getConfigValue<float>("WORM_INVINCIBLE_TIME", table)));
	const int hp = getConfigValue<int>("WORM_MAX_HP", table);
	const int multiple = getConfigValue<int>("WORM_MAX_HP_MULTIPLE", table);
	// Both factors must be positive, otherwise the earlier maximum stays.
	if (hp > 0 && multiple > 0)
		WORM_MAX_HP = hp * multiple;
	static const char* const angles[7] = {"WORM_FLY_ANGLE_0", "WORM_FLY_ANGLE_1", "WORM_FLY_ANGLE_2", "WORM_FLY_ANGLE_3",
		"WORM_FLY_ANGLE_4", "WORM_FLY_ANGLE_5", "WORM_FLY_ANGLE_6"};
	static const char* const rotations[7] = {"WORM_ROCKET_ROTATION_0", "WORM_ROCKET_ROTATION_1", "WORM_ROCKET_ROTATION_2",
		"WORM_ROCKET_ROTATION_3", "WORM_ROCKET_ROTATION_4", "WORM_ROCKET_ROTATION_5", "WORM_ROCKET_ROTATION_6"};
	// A zero counts as not given and keeps the present value, so neither table can be set to 0
	// from the script.
	for (int k = 0; k < 7; ++k)
	{
		if (const float a = getConfigValue<float>(angles[k], table))
			WORM_FLY_ANGLE[k] = a;
		if (const float r = getConfigValue<float>(rotations[k], table))
			WORM_ROCKET_ROTATION[k] = r;
	}
}

// A failed load stops here with false; effects loaded before it stay with the hero until Release.
// A player id of -1 stands for player 0.
bool CFlyWorm::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_playerIndex = record[SLOT_PLAYER_ID] == -1 ? 0 : record[SLOT_PLAYER_ID];
	m_pLightningShield = LoadEffect(kShieldSprite);
	if (!m_pLightningShield)
		return false;
	m_pLightningShield->m_visible = false;
	m_pRocketEmitter = LoadEffect(kFlameSprite);
	if (!m_pRocketEmitter)
		return false;
	m_pRocketEmitter->SetAnimation(FLAME_IDLE, -1, true);
	m_pRocketEmitter->m_visible = true;
	m_pSpaceCollide = LoadEffect(kCollideSprite);
	if (!m_pSpaceCollide)
		return false;
	m_pSpaceCollide->m_visible = false;
	return true;
}

void CFlyWorm::Activate()
{
	CActor::Activate();
	ChangeState(CWormStateFlyInit::GetSingletonPtr());
}

void CFlyWorm::Reset()
{
	m_fDistance = m_fAccelerate = m_fSpeed = 0.0f;
	// The first reading after a reset has nothing to be compared with and so cannot count as a
	// shake.
	m_bShakeHasZ = false;
	CActor::Reset();
	if (RunningLevel* level = ActorFamily::Level())
		if (CSpaceHUDObject* hud = level->GetSpaceHUDObject(0))
			hud->m_anBubbles[0] = 0;
}

void CFlyWorm::ResetEffectAndSpeed()
{
	m_fSpeed = SpaceCfg::SPACE_WORM_NORMAL_SPEED;
	if (m_pRocketEmitter)
		m_pRocketEmitter->SetAnimation(FLAME_IDLE, -1, true);
}

bool CFlyWorm::IsSpaceRaceWon()
{
	return GetCurrentState() == CWormStateFlyWin::GetSingletonPtr();
}

void CFlyWorm::Update()
{
	const float dt = static_cast<float>(GameClockStep());
	if (m_fInvincibleTime > 0.0f)
		m_fInvincibleTime -= dt / 1000.0f;
	// An attack arriving after the time has run out starts it anew. The time drives the blinking
	// in Draw; AddAttacker does not look at it, so messages are still taken in.
	if (m_fInvincibleTime <= 0.0f && HasAttacker())
		m_fInvincibleTime = FlyWormCfg::WORM_INVINCIBLE_TIME;
	CActor::Update();
	// Cleaning comes after the base update, so that attacks received since the last frame can
	// still be read during it.
	m_pMsgPool->CleanMsgPool();
	for (AnimObject2D* effect : {m_pRocketEmitter, m_pLightningShield, m_pSpaceCollide})
		if (effect)
			effect->Update(dt);
	// The states place the hero with a depth of 0; this puts his distance back in.
	SetPosition(m_posX, m_posY, m_fDistance);
}

void CFlyWorm::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	m_pMsgPool->ReceiveMsg(pack);
}

// The attack travels as a message with id 1: the kind as first parameter, the damage as second and
// the attacker as object. GetAttackerInfo unpacks the same fields, so the two must change
// together. An attack without an attacker gets a fixed sender tag.
void CFlyWorm::AddAttacker(CActor* attacker, int damage, int kind)
{
	MZ_MESSAGE_PACK pack(attacker ? attacker->GetType() : 0x4000000Du, 1, kind, damage, attacker);
	m_pMsgPool->ReceiveMsg(pack);
}

void CFlyWorm::AddAttacker(const AttackerInfo& info)
{
	AddAttacker(info.m_pAttacker, info.m_damage, info.m_kind);
}

bool CFlyWorm::HasAttacker()
{
	return m_pMsgPool && m_pMsgPool->GetMsg(0, kAnySender, 1) != nullptr;
}

// The result refers to a member that the next call overwrites, so copy it to keep it. If there is
// no nth attack it holds the default values.
const AttackerInfo& CFlyWorm::GetAttackerInfo(int n)
{
	m_readAttacker = AttackerInfo();
	if (MZ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(n, kAnySender, 1) : nullptr)
	{
		m_readAttacker.m_pAttacker = static_cast<CActor*>(pack->m_object);
		m_readAttacker.m_damage = pack->m_param2;
		m_readAttacker.m_kind = pack->m_param1;
	}
	m_attacker = m_readAttacker;
	return m_attacker;
}

// Speeds along the tunnel are negative, so a smaller value is a faster one and the comparisons
// with the maximum look reversed. Without a keyboard object nothing moves.
void CFlyWorm::UpdatePosAndSpeed()
{
	Keyboard* keys = GetKeyboard();
	if (!keys)
		return;
	const float t = StepSeconds();
	SetPosition(RADIUS * std::cos(m_fAngle), RADIUS * std::sin(m_fAngle), 0.0f);
	SetAnimationByDegree();
	bool accelerate = true;
	if (m_bInsane)
	{
		m_fInsaneTime += t;
		if (m_fInsaneTime >= static_cast<float>(SpaceCfg::WORM_INSANE_SPEED_DURATION))
		{
			// When the boost ends the hero drops to half its speed, and the acceleration set here
			// also marks the slowing phase for the test below. The normal rules apply again within
			// this same update.
			m_fSpeed = 0.5f * SpaceCfg::SPACE_WORM_INSANE_SPEED;
			m_fAccelerate = -SpaceCfg::SPACE_WORM_ACCEBALL_DECELERATE;
			m_bInsane = false;
			m_fInsaneTime = 0.0f;
		}
		else
			accelerate = false;
	}
	if (accelerate)
	{
		const float maxSpeed = SpaceCfg::SPACE_WORM_MAX_SPEED;
		// An exact comparison works because the field was assigned from the same expression. While
		// slowing, the speed rises toward the maximum from below and is held there; the cleared
		// acceleration then ends the phase. Otherwise a speed short of the maximum keeps
		// accelerating.
		if (m_fAccelerate == -SpaceCfg::SPACE_WORM_ACCEBALL_DECELERATE)
		{
			if (m_fSpeed >= maxSpeed)
			{
				m_fSpeed = maxSpeed;
				m_fAccelerate = 0.0f;
			}
		}
		else if (m_fSpeed <= maxSpeed)
		{
			m_fSpeed = maxSpeed;
			m_fAccelerate = 0.0f;
		}
		else
			m_fAccelerate = SpaceCfg::SPACE_WORM_NORMAL_ACCELERATE;
	}
	const float p = m_fSpeed;
	m_fSpeed = p + m_fAccelerate * t;
	// Uses the mean of the old and new speed. For example, -100 with an acceleration of -20 over
	// 0.05 s gives -101, and the distance changes by -5.025.
	m_fDistance += 0.5f * (p + m_fSpeed) * t;
	if (m_pRocketEmitter)
	{
		const irr::core::rect<irr::s32> box = GetActorColBox();
		const irr::core::position2d<irr::s32> c = box.getCenter();
		m_pRocketEmitter->SetPosition(m_posX + static_cast<float>(c.X), m_posY + static_cast<float>(c.Y), 0.0f);
	}
	SetRocketEmitterAnim(keys->IsKeyDown(GAME_KEY_SHOOT));
}

// Maps the angle to a picture and a flame rotation, mirrored about 90 degrees. With the default
// table 60 degrees first falls under 66.5, so k is 3, the animation 7 and the rotation 65; 120
// degrees gives the same picture facing left with -65. Angles that fit no entry keep the upright
// picture.
void CFlyWorm::SetAnimationByDegree()
{
	const float a = m_fAngle;
	const bool left = a > kPi / 2.0f;
	const float s = left ? -1.0f : 1.0f;
	SetFace2(!left, true);
	int anim = ANIM_UPRIGHT;
	m_fRocketRotation = s * FlyWormCfg::WORM_ROCKET_ROTATION[6];
	for (int k = 0; k < 6; ++k)
	{
		const float A = FlyWormCfg::WORM_FLY_ANGLE[k] * kDeg;
		if (a < A || a > kPi - A)
		{
			anim = 2 * k + 1;
			m_fRocketRotation = s * FlyWormCfg::WORM_ROCKET_ROTATION[k];
			break;
		}
	}
	// Changed only when it differs, so that the running loop is not started over at each update.
	if (m_anim != anim)
		SetAnimation(anim, -1, true);
}

// Below top speed a held key takes the idle flame through one ignition clip to the boost loop, and
// letting go returns it to idle. Top speed shows the full flame whatever the key does, and the
// insane boost overrides both.
void CFlyWorm::SetRocketEmitterAnim(bool keyHeld)
{
	AnimObject2D* flame = m_pRocketEmitter;
	if (!flame)
		return;
	const int c = flame->m_anim;
	if (m_bInsane)
	{
		if (c != FLAME_BOOST)
			flame->SetAnimation(FLAME_BOOST, -1, true);
	}
	else if (m_fSpeed > SpaceCfg::SPACE_WORM_MAX_SPEED)
	{
		if (keyHeld)
		{
			if (c == FLAME_IDLE)
			{
				flame->SetAnimation(FLAME_IGNITION, 1, true);
				level_trace("level: player %d's rocket flame ignites\n", m_playerIndex);
			}
			else if (c == FLAME_IGNITION && flame->HasEnded())
			{
				flame->SetAnimation(FLAME_BOOST, -1, true);
				level_trace("level: player %d's rocket flame boosts\n", m_playerIndex);
			}
		}
		else if (c != FLAME_IDLE)
		{
			flame->SetAnimation(FLAME_IDLE, -1, true);
			level_trace("level: player %d's rocket flame dies down\n", m_playerIndex);
		}
	}
	else if (c != FLAME_FULL)
		flame->SetAnimation(FLAME_FULL, -1, true);
}

void CFlyWorm::AppendRocketEmitter()
{
	if (!m_pRocketEmitter || !m_pRocketEmitter->m_visible)
		return;
	irr::core::quaternion q;
	q.fromAngleAxis(m_fRocketRotation * kDeg, irr::core::vector3df(0.0f, 0.0f, -1.0f));
	RenderFX& fx = m_pRocketEmitter->GetRenderFX();
	fx.SetRotate(q);
	// The flame turns about its own position, which moves with the hero, so the pivot is set anew
	// at each draw.
	fx.m_pivotX = m_pRocketEmitter->m_posX;
	fx.m_pivotY = m_pRocketEmitter->m_posY;
	m_pRocketEmitter->Draw();
}

// Turns the tilt into a target angle and moves toward it in damped steps. The window holds the
// caller's recent small steps and is changed here.
void CFlyWorm::Steer(std::vector<float>& window)
{
	float x = 0.0f, y = 0.0f, z = 0.0f;
	GetAccelerometerParams(&x, &y, &z);
	if (LandscapeFlipped())
		y = -y;
	const int n = static_cast<int>(std::lround(10.0f * GetMotionSensor()));
	const int index = 5 + (n < -5 ? -5 : (n > 5 ? 5 : n));
	float u = kGain[index] * y;
	u = u < -1.0f ? -1.0f : (u > 1.0f ? 1.0f : u);
	// Full tilt reaches 105 degrees to either side of the bottom, from -15 to 195. A tilt of 0.1
	// with gain 5 gives u = 0.5 and a target of 142.5 degrees.
	const float target = kPi / 2.0f + u * 7.0f * kPi / 12.0f;
	// The largest turn in this frame, at 337.5 degrees a second; a clock step of 0 must return
	// before the division below.
	const float w = StepSeconds() * 15.0f * kPi / 8.0f;
	if (w <= 0.0f)
		return;
	// The remaining way in units of w. From 90 to 142.5 degrees at 0.04 s, w is 13.5 and r is
	// 3.89, which becomes 1 and turns the hero by 6.75 degrees. Beyond 4 he turns by the whole w;
	// below 0.7 the new sample is 0, which keeps a steady hand from jittering.
	float r = (target - m_fAngle) / w;
	const float mag = std::fabs(r), sign = r < 0.0f ? -1.0f : 1.0f;
	bool averaged = true;
	if (mag > 4.0f)
	{
		r = 2.0f * sign;
		averaged = false;
	}
	else if (mag > 2.0f)
	{
		r = sign;
		averaged = false;
	}
	else if (mag < 0.7f)
		r = 0.0f;
	else if (mag < 1.2f)
		r = 0.3f * r;
	else
	{
		r = 0.5f * r;
		averaged = r * r < 0.9f;
	}
	// Small steps are averaged over up to five samples. A large one clears the window, so that old
	// small samples do not hold back the steps after it.
	if (averaged)
	{
		if (window.size() >= kWindow)
			window.erase(window.begin());
		window.push_back(r);
		float sum = 0.0f;
		for (float v : window)
			sum += v;
		r = sum / static_cast<float>(window.size());
	}
	else
		window.clear();
	if (r * r > 0.0f)
		m_fAngle += 0.5f * w * r;
}

// A shake is a strong x reading or a jump of more than 0.2 in z since the last reading. A true
// result has already spent a shield, so this must not be called merely to look.
bool CFlyWorm::CheckShake()
{
	if (!GetKeyboard())
		return false;
	float x = 0.0f, y = 0.0f, z = 0.0f;
	GetAccelerometerParams(&x, &y, &z);
	if (LandscapeFlipped())
		x = -x;
	const bool jumped = m_bShakeHasZ && std::fabs(z - m_fShakeLastZ) > 0.2f;
	// Stored before the test can return, so each call compares with the one just before it.
	m_fShakeLastZ = z;
	m_bShakeHasZ = true;
	if (!(x > 1.0f || jumped))
		return false;
	RunningLevel* level = ActorFamily::Level();
	CSpaceHUDObject* hud = level ? level->GetSpaceHUDObject(0) : nullptr;
	if (!hud || m_playerIndex < 0 || m_playerIndex >= CSpaceHUDObject::PLAYERS || hud->m_anShields[m_playerIndex] <= 0)
		return false;
	// Read before SpendShield: a count of 1 means that the last shield is going, and the pad
	// returns to plain tilting.
	if (hud->m_anShields[m_playerIndex] == 1)
		SetPad(BUTTON_MODE_TILT);
	hud->SpendShield(m_playerIndex);
	return true;
}

// Called while the shield is up, when CheckShake is not. Without it the first check afterwards
// would compare with a reading from before the shield and could take the difference for a shake.
void CFlyWorm::KeepShakeReading()
{
	float x = 0.0f, y = 0.0f, z = 0.0f;
	GetAccelerometerParams(&x, &y, &z);
	m_fShakeLastZ = z;
	m_bShakeHasZ = true;
}

// The result is settled at the moment of arrival and not looked at again, so a rival who comes in
// later cannot change it.
void CFlyWorm::CheckFinish()
{
	if (m_bArrived || m_fDistance > SpaceCfg::FinishDepth())
		return;
	// A race without a rival has nobody to lose to.
	CSpaceZazUded* rival = SpaceRival();
	m_bWon = !rival || rival->m_nFinishTime == 0;
	m_bArrived = true;
	SetPad(BUTTON_MODE_FROZEN);
}

// True when no other hero is still racing. Heroes whose game is over are not waited for, and a
// lone hero gets true at once.
bool CFlyWorm::GetAnotherArrived() const
{
	RunningLevel* level = ActorFamily::Level();
	for (int i = 0; level && i < level->GetMainPlayerCount(); ++i)
	{
		CFlyWorm* other = SpaceHero(i);
		if (other && other != this && !other->m_bArrived && !level->IsMainPlayerGameOver(i))
			return false;
	}
	return true;
}

// As above, but for the finish sequences: another hero must have reached the waiting step or be
// out of the game.
bool CFlyWorm::GetAnotherFinished() const
{
	RunningLevel* level = ActorFamily::Level();
	for (int i = 0; level && i < level->GetMainPlayerCount(); ++i)
	{
		CFlyWorm* other = SpaceHero(i);
		if (other && other != this && other->m_nFinishStep != FINISH_STEP_WAITING && !level->IsMainPlayerGameOver(i))
			return false;
	}
	return true;
}

bool CFlyWorm::GetAnotherResult() const
{
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CFlyWorm* other = SpaceHero(i);
		if (other && other != this && other->m_bWon)
			return true;
	}
	return false;
}

void CFlyWorm::Draw()
{
	RunningLevel* level = ActorFamily::Level();
	const int v = level ? level->m_viewportPlayer : 0;
	// The position is overwritten for the projection and restored at the end, so drawing another
	// player's view does not move the hero.
	const float keptX = m_posX, keptY = m_posY;
	float scale = 1.0f;
	if (v != m_playerIndex)
	{
		CFlyWorm* viewer = SpaceHero(v);
		if (!viewer || (viewer->m_bArrived && m_bArrived))
			return;
		// Positive when this hero is ahead of the viewer, since distances fall along the way.
		// Heroes behind, nearer than 125 or too far ahead are not drawn in the viewer's picture.
		const float d = viewer->m_fDistance - m_fDistance;
		if (!(d > 0.0f) || d < 125.0f || d > 31415.93f)
			return;
		static const float s15 = std::sin(15.0f * kDeg), c15 = std::cos(15.0f * kDeg);
		const float b = m_fAngle - 15.0f * kDeg;
		const float X = 320.0f * std::cos(b), Y = 320.0f * std::sin(b) - d * s15;
		// Perspective with a focal length of 500 and a view tilted by 15 degrees: at d = 1000, Z
		// is about 1466 and the hero is drawn at about 0.34 of his size.
		const float Z = 500.0f + d * c15;
		m_posX = 500.0f * (X * c15 - Y * s15) / Z;
		m_posY = 500.0f * (X * s15 + Y * c15) / Z;
		scale = 500.0f / Z;
	}
	GetRenderFX().SetScale(scale, scale);
	// Blinks by tenths of a second: 1.35 s left gives 13 and he is drawn, 1.25 s gives 12 and he
	// is not.
	if (m_fInvincibleTime <= 0.0f || static_cast<int>(10.0f * m_fInvincibleTime) % 2 == 1)
		CActor::Draw();
	GetRenderFX().SetScale(1.0f, 1.0f);
	// With several players the same effects are drawn once per view, so each view must place and
	// scale them anew. A single player's effects keep the place their updates gave them.
	if (level && level->GetMainPlayerCount() > 1)
	{
		const irr::core::position2d<irr::s32> c = GetActorColBox().getCenter();
		for (AnimObject2D* effect : {m_pRocketEmitter, m_pLightningShield, m_pSpaceCollide})
			if (effect && (effect != m_pSpaceCollide || m_bCollideEffect))
			{
				effect->SetPosition(m_posX + static_cast<float>(c.X) * scale, m_posY + static_cast<float>(c.Y) * scale, 0.0f);
				effect->GetRenderFX().SetScale(scale, scale);
			}
	}
	AppendRocketEmitter();
	for (AnimObject2D* effect : {m_pLightningShield, m_pSpaceCollide})
		if (effect)
		{
			if (effect->m_visible)
				effect->Draw();
			effect->GetRenderFX().SetScale(1.0f, 1.0f);
		}
	if (m_pRocketEmitter)
		m_pRocketEmitter->GetRenderFX().SetScale(1.0f, 1.0f);
	m_posX = keptX;
	m_posY = keptY;
}

// ---------------------------------------------------------------------------------------------
// The hero's states

namespace
{

std::vector<float> g_normalWindow;
std::vector<float> g_invincibleWindow;
float g_shakeTimer = 0.0f;
irr::u32 g_invincibleTime = 0;

CState* FlyToNormal(CStateMachine*)
{
	return CWormStateFlyNormal::GetSingletonPtr();
}

CState* FlyToWin(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	return hero->m_bArrived && hero->m_bWon ? CWormStateFlyWin::GetSingletonPtr() : nullptr;
}

CState* FlyToLose(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	return hero->m_bArrived && !hero->m_bWon ? CWormStateFlyLose::GetSingletonPtr() : nullptr;
}

CState* FlyToDie(CStateMachine* machine)
{
	return Hero(machine)->GetHP() <= 0 ? CWormStateFlyDie::GetSingletonPtr() : nullptr;
}

CState* FlyToInvincible(CStateMachine* machine)
{
	return Hero(machine)->CheckShake() ? CWormStateFlyInvincible::GetSingletonPtr() : nullptr;
}

// Only attackers of the rock class cause a tumble; other attacks leave the state alone.
CState* FlyToCollide(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	if (!hero->HasAttacker())
		return nullptr;
	const AttackerInfo& info = hero->GetAttackerInfo(0);
	return info.m_pAttacker && info.m_pAttacker->m_classID == CFlyWorm::ROCK_CLASS ? CWormStateFlyCollide::GetSingletonPtr()
																					  : nullptr;
}

// Waits for the one-shot tumble clip, then restores the speed that the collision had cut to a
// tenth.
CState* TumbleToNormal(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	if (!hero->HasEnded())
		return nullptr;
	hero->m_fSpeed = SpaceCfg::SPACE_WORM_NORMAL_SPEED;
	return CWormStateFlyNormal::GetSingletonPtr();
}

// The timer counts milliseconds and the configured duration is in seconds, hence the factor.
CState* ShieldToNormal(CStateMachine*)
{
	if (g_invincibleTime <= SpaceCfg::WORM_INVINCIBLE_DURATION * 1000u)
		return nullptr;
	g_invincibleTime = 0;
	return CWormStateFlyNormal::GetSingletonPtr();
}

// The entry both finish sequences share.
void EnterFinish(CFlyWorm* hero)
{
	hero->ResetEffectAndSpeed();
	if (hero->m_pRocketEmitter)
		hero->m_pRocketEmitter->m_visible = false;
	hero->m_fFinishDelay = kFinishDelay;
	hero->m_nFinishStep = 0;
	if (InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton)
		player->SwitchState(0);
}

// The view is centred on the tunnel's axis (the level's origin): a hero flying off toward the
// lower left has left it once his picture is wholly below its bottom edge.
bool FlownOutOfView(const CFlyWorm* hero)
{
	return hero->m_posY > static_cast<float>(SCREEN_HEIGHT / 2) + kOffViewMargin;
}

// A velocity of length 200 along the screen's diagonal toward the lower left. On a 4:3 screen it
// would be (-160, 120).
irr::core::vector2d<float> FlyOffVelocity()
{
	const float theta = std::atan2(static_cast<float>(SCREEN_HEIGHT), static_cast<float>(SCREEN_WIDTH));
	return irr::core::vector2d<float>(-200.0f * std::cos(theta), 200.0f * std::sin(theta));
}

// Runs when a loser's sequence is over. As long as another hero is busy, this one is parked in the
// waiting step. If some other hero won, all go on to the next level; if none did, the duel level
// follows, with the present level remembered first.
void LoseEnding(CFlyWorm* hero)
{
	if (!hero->GetAnotherFinished())
	{
		hero->m_nFinishStep = CFlyWorm::FINISH_STEP_WAITING;
		return;
	}
	if (hero->GetAnotherResult())
		EndRaceLevel(Game::GetCurLevelId() + 1);
	else
	{
		Game::m_preLevelId = Game::GetCurLevelId();
		EndRaceLevel(Game::GetLevelIdxByName(L"zazuded"), true);
	}
}

} // namespace

CWormStateFlyInit::CWormStateFlyInit()
{
	AddCheck(FlyToNormal);
}

void CWormStateFlyInit::Enter(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	hero->SetPosition(0.0f, static_cast<float>(SCREEN_HEIGHT / 2 - 110), 0.0f);
	hero->m_fAngle = kPi / 2.0f;
	hero->m_fSpeed = SpaceCfg::SPACE_WORM_NORMAL_SPEED;
	hero->m_fAccelerate = 0.0f;
	hero->m_bCollideEffect = hero->m_bSteerLocked = false;
}

void CWormStateFlyInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CWormStateFlyInit::Exit(CStateMachine*) {}

CWormStateFlyNormal::CWormStateFlyNormal()
{
	AddCheck(FlyToWin);
	AddCheck(FlyToLose);
	AddCheck(FlyToDie);
	AddCheck(FlyToInvincible);
	AddCheck(FlyToCollide);
}

void CWormStateFlyNormal::Enter(CStateMachine*)
{
	g_normalWindow.clear();
}

// The order matters: steering sets the angle, the position is worked out from it, and the finish
// test then sees this frame's distance.
void CWormStateFlyNormal::Update(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	if (!CWormBase::GetKeyboard())
		return;
	if (!hero->m_bSteerLocked)
		hero->Steer(g_normalWindow);
	hero->UpdatePosAndSpeed();
	hero->CheckFinish();
}

void CWormStateFlyNormal::Exit(CStateMachine*) {}

CWormStateFlyCollide::CWormStateFlyCollide()
{
	AddCheck(TumbleToNormal);
}

void CWormStateFlyCollide::Enter(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	hero->ResetEffectAndSpeed();
	hero->m_fAccelerate = 0.0f;
	hero->m_bCollideEffect = true;
	// Must follow ResetEffectAndSpeed, which sets the full normal speed.
	hero->m_fSpeed = SpaceCfg::SPACE_WORM_NORMAL_SPEED / 10.0f;
	if (AnimObject2D* effect = hero->m_pSpaceCollide)
	{
		effect->m_visible = true;
		effect->SetAnimation(0, 1, true);
		effect->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	}
	if (RunningLevel* level = ActorFamily::Level())
		level->ShakeScreen(true);
}

// The hero cannot steer here and drifts on at the reduced speed.
void CWormStateFlyCollide::Update(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	const float t = StepSeconds();
	hero->m_fDistance += t * hero->m_fSpeed;
	hero->SetFace2(hero->m_fAngle <= kPi / 2.0f, true);
	const float A = FlyWormCfg::WORM_FLY_ANGLE[4] * kDeg;
	// With the default 73 degrees, angles from 73 down and from 107 up take the far clip, those
	// between them the near one. Starting the clip once is essential, because its end is what
	// returns the hero to normal flight.
	const int anim = hero->m_fAngle <= A || hero->m_fAngle >= kPi - A ? ANIM_TUMBLE_FAR : ANIM_TUMBLE_NEAR;
	if (hero->m_anim != anim)
	{
		hero->SetAnimation(anim, 1, true);
		level_trace("level: player %d's rocket tumbles, %s the tunnel's bottom, at %d degrees\n", hero->m_playerIndex,
			anim == ANIM_TUMBLE_FAR ? "far from" : "near", static_cast<int>(std::lround(hero->m_fAngle / kDeg)));
	}
	CActorState::Update(machine);
	if (hero->m_pSpaceCollide && hero->m_pSpaceCollide->HasEnded())
		hero->m_pSpaceCollide->m_visible = false;
	// Ends the screen shake begun in Enter after a tenth of a second; Exit ends it too, so it
	// cannot outlast the tumble.
	g_shakeTimer += t;
	if (g_shakeTimer >= 0.1f)
	{
		g_shakeTimer = 0.0f;
		if (RunningLevel* level = ActorFamily::Level())
			level->ShakeScreen(false);
	}
}

void CWormStateFlyCollide::Exit(CStateMachine* machine)
{
	Hero(machine)->m_bCollideEffect = false;
	if (RunningLevel* level = ActorFamily::Level())
		level->ShakeScreen(false);
	g_shakeTimer = 0.0f;
}

// The time limit is the only way out: rocks, further shakes and the change to a finish state wait
// for it. An arrival is still recorded by CheckFinish and acted on after the return to normal
// flight.
CWormStateFlyInvincible::CWormStateFlyInvincible()
{
	AddCheck(ShieldToNormal);
}

void CWormStateFlyInvincible::Enter(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	g_invincibleTime = 0;
	if (AnimObject2D* aura = hero->m_pLightningShield)
	{
		aura->m_visible = true;
		aura->SetAnimation(ANIM_SHIELD, -1, true);
	}
	hero->playSound("SFX/ELECTRICBUZZ", true);
	g_invincibleWindow.clear();
}

void CWormStateFlyInvincible::Update(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	if (!CWormBase::GetKeyboard())
		return;
	hero->Steer(g_invincibleWindow);
	hero->UpdatePosAndSpeed();
	g_invincibleTime += GameClockStep();
	hero->KeepShakeReading();
	if (hero->m_pLightningShield)
		hero->m_pLightningShield->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	hero->CheckFinish();
}

void CWormStateFlyInvincible::Exit(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	if (hero->m_pLightningShield)
		hero->m_pLightningShield->m_visible = false;
	hero->stopSound("SFX/ELECTRICBUZZ");
}

CWormStateFlyDie::CWormStateFlyDie() {}

void CWormStateFlyDie::Enter(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	hero->ResetEffectAndSpeed();
	hero->SetV(0.0f, 0.0f);
	hero->SetA(0.0f, 0.0f);
	hero->SetAnimation(ANIM_DIE, 1, true);
	hero->m_bDisabled = true;
	// GetAnotherResult must not count a dead hero as a winner. His rings are hidden only once he
	// has no lives left.
	hero->m_bWon = false;
	if (hero->m_lives <= 0)
		if (CSpaceObjectManager* manager = SpaceObjectManager())
			manager->SetRingsInvisible(hero->m_playerIndex);
}

void CWormStateFlyDie::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CWormStateFlyDie::Exit(CStateMachine*) {}

CWormStateFlyWin::CWormStateFlyWin() {}

void CWormStateFlyWin::Enter(CStateMachine* machine)
{
	EnterFinish(Hero(machine));
}

// Steps: wait, swing to the winner's place, fly off to the right, cross the view from the upper
// right corner to the lower left, and wait for the others.
void CWormStateFlyWin::Update(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	const float radius = static_cast<float>(SCREEN_HEIGHT / 2 - 80);
	switch (hero->m_nFinishStep)
	{
	case 0:
		// The delay is not touched until the other heroes have arrived, so the two seconds start
		// with the last of them.
		if (hero->GetAnotherArrived() && CountDown(hero->m_fFinishDelay))
		{
			StartSequenceMusic("SFX/m_win");
			hero->m_nFinishStep = 1;
			level_trace("level: player %d's rocket swings round to the winner's place from %d degrees\n", hero->m_playerIndex,
				static_cast<int>(std::lround(hero->m_fAngle / kDeg)));
		}
		CActorState::Update(machine);
		break;
	case 1:
	{
		// Turns 3 degrees per update, whatever the frame time. From 90 degrees it takes 18 updates
		// to reach 36, the first angle within 7.5 of the goal.
		const float goal = 30.0f * kDeg, step = kPi / 60.0f;
		hero->m_fAngle += hero->m_fAngle > goal ? -step : step;
		hero->SetPosition(radius * std::cos(hero->m_fAngle), radius * std::sin(hero->m_fAngle), 0.0f);
		if (std::fabs(hero->m_fAngle - goal) <= 7.5f * kDeg)
		{
			// Half the offset to the middle of the right edge serves as velocity. Step 2 then
			// watches only x.
			hero->SetV((static_cast<float>(SCREEN_WIDTH / 2) - hero->m_posX) / 2.0f, -hero->m_posY / 2.0f);
			hero->SetA(0.0f, 0.0f);
			hero->m_nFinishStep = 2;
			hero->SetAnimationByDegree();
		}
		break;
	}
	case 2:
		if (hero->m_posX >= static_cast<float>(SCREEN_WIDTH / 2))
		{
			hero->SetV(FlyOffVelocity());
			hero->SetA(0.0f, 0.0f);
			hero->SetAnimation(ANIM_WIN_FLY, -1, true);
			// Moves him to the upper right corner, from where the diagonal velocity takes him
			// across the whole view.
			hero->SetPosition(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(-(SCREEN_HEIGHT / 2)), 0.0f);
			hero->m_nFinishStep = 3;
		}
		CActorState::Update(machine);
		break;
	case 3:
		if (FlownOutOfView(hero))
		{
			if (hero->GetAnotherFinished())
				EndRaceLevel(Game::GetCurLevelId() + 1);
			else
				hero->m_nFinishStep = CFlyWorm::FINISH_STEP_WAITING;
		}
		CActorState::Update(machine);
		break;
	default:
		if (hero->GetAnotherFinished())
			EndRaceLevel(Game::GetCurLevelId() + 1);
		CActorState::Update(machine);
		break;
	}
}

void CWormStateFlyWin::Exit(CStateMachine*) {}

CWormStateFlyLose::CWormStateFlyLose() {}

void CWormStateFlyLose::Enter(CStateMachine* machine)
{
	EnterFinish(Hero(machine));
}

void CWormStateFlyLose::Update(CStateMachine* machine)
{
	CFlyWorm* hero = Hero(machine);
	switch (hero->m_nFinishStep)
	{
	case 0:
		if (hero->GetAnotherArrived())
		{
			// True only until CountDown first lowers the delay, so the velocity toward the centre
			// is taken from the place where the wait began.
			if (hero->m_fFinishDelay == kFinishDelay)
				hero->SetV(-0.5f * hero->m_posX, -0.5f * hero->m_posY);
			if (CountDown(hero->m_fFinishDelay))
			{
				StartSequenceMusic("SFX/m_lose");
				hero->SetA(0.0f, 0.0f);
				hero->m_nFinishStep = 1;
			}
		}
		break;
	case 1:
		hero->SetAnimation(ANIM_DEFEAT, 1, true);
		hero->SetV(0.0f, 0.0f);
		hero->SetA(0.0f, 0.0f);
		hero->m_nFinishStep = 2;
		hero->SetFace2(true, true);
		break;
	case 2:
		// Starting the fly-off clip changes m_anim, so this branch runs once and the velocity is
		// not set again.
		if (hero->m_anim == ANIM_DEFEAT && hero->HasEnded())
		{
			hero->SetV(FlyOffVelocity());
			hero->SetA(0.0f, 0.0f);
			hero->SetAnimation(ANIM_DEFEAT_FLY, -1, true);
		}
		if (FlownOutOfView(hero))
		{
			hero->m_nFinishStep = 3;
			// The same delay is used a second time, now as a pause between leaving the view and
			// the ending.
			hero->m_fFinishDelay = kFinishDelay;
		}
		break;
	case 3:
		if (CountDown(hero->m_fFinishDelay))
			LoseEnding(hero);
		break;
	default:
		if (hero->GetAnotherFinished())
			LoseEnding(hero);
		break;
	}
	CActorState::Update(machine);
}

void CWormStateFlyLose::Exit(CStateMachine*) {}
