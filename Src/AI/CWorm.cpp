/*
 * Runs a player's hero: tuning, resources, physics body, frame update and drawing, plus the
 * helpers for aiming, shooting, hanging and taking damage. Other code reaches him by queuing
 * messages through ReceiveMsg and AddAttacker; Update reads them, passes control to
 * CActor::Update, then empties the pool and clears the ground contact fields, so both must be
 * supplied afresh for the next frame. A hit becomes pending damage that is drained over several
 * frames rather than taken at once. Init() creates the pool, effects, shells and sprites and has
 * to run before LoadRes, which loads into them; Activate then resets the per-life fields and
 * enters the initial state. The tuning values and the initial and exit states are static, so all
 * heroes share them.
 */
#include "CWorm.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "BulletShell.h"
#include "CApplication.h"
#include "CAttachActor.h"
#include "CEffectManager.h"
#include "CLinePhysics.h"
#include "CMessagePool.h"
#include "CTrigger.h"
#include "CWormState.h"
#include "CWormStates.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "IPhonePad.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>
#include <irrlicht/quaternion.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Compiled defaults, which ReadTuning overwrites when the script table exists. Y grows downwards,
// so negative vertical speeds lead up.
int CWorm::WORM_SHOOT_INTERVAL = 30;
int CWorm::WORM_MAX_HP = 100;
int CWorm::WORM_MAX_HP_MULTIPLE = 10;
int CWorm::WORM_G = 3000;
int CWorm::WORM_RUN_SPEED = 500;
int CWorm::WORM_BARE_MOVE_SPEED = 400;
int CWorm::WORM_HANG_SPEED_X = 250;
int CWorm::WORM_KEY_POINT_Y_OFFSET_SLOPE = 140;
// In seconds, unlike the tuning times compared with millisecond counters: Update subtracts dt /
// 1000 from m_invincible.
int CWorm::WORM_INVINCIBLE_TIME = 2;
int CWorm::WORM_MAX_FALL_SPEED_Y = 1500;
int CWorm::WORM_GROUND_LAYER_RANGE = 100;
float CWorm::WORM_SUBMARINE_STAND_OFFSET_X = 0.0f;
float CWorm::WORM_SUBMARINE_STAND_OFFSET_Y = -60.0f;
float CWorm::WORM_HERCULES_PUNCH_OUT_SPEED_X = 1200.0f;
float CWorm::WORM_HERCULES_PUNCH_OUT_SPEED_Y = -800.0f;
float CWorm::WORM_HERCULES_PUNCH_OUT_ACCE_X = -1200.0f;
float CWorm::WORM_HERCULES_PUNCH_OUT_ACCE_Y = 3000.0f;
int CWorm::WORM_START_IDLE_ANIM_MIN_TIME = 3000;
int CWorm::WORM_START_IDLE_ANIM_MAX_TIME = 6000;
int CWorm::WORM_BOUNCE_HURT_SPEED = 800;
int CWorm::WORM_BOUNCE_SPEED_MOD = 1000;
int CWorm::WORM_BOUNCE_SPEED_INC_X = 40;
int CWorm::WORM_BOUNCE_SPEED_DEC_X = -20;
int CWorm::WORM_BOUNCE_SPEED_X_MAX = 500;
int CWorm::WORM_BOUNCE_SPEED_INC_Y = -300;
// With constant gravity the peak of a jump is v * v / (2 * g): 1400 * 1400 / 6000 is about 327
// units for the normal hero, and 1200 * 1200 / 6000 = 240 for the bare one. Changing WORM_G
// therefore changes the height of both jumps.
int CWorm::WORM_JUMP_SPEED_Y = -1400;
int CWorm::WORM_BARE_JUMP_SPEED_Y = -1200;
int CWorm::WORM_SUPER_JUMP_SPEED_Y = -2200;
int CWorm::WORM_SUPER_JUMP_SPEED_Y_NORMAL = -1600;
int CWorm::WORM_SUPER_JUMP_SPEED_Y_FAST = -2200;
int CWorm::WORM_RUN_JUMP_SPEED_X = 500;
int CWorm::WORM_JUMP_SPEED_X = 420;
int CWorm::WORM_BARE_JUMP_SPEED_X = 350;
float CWorm::WORM_HELICOPTER_START_SPEED_Y = 0.0f;
float CWorm::WORM_HELICOPTER_SPEED_Y = 150.0f;
float CWorm::WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = 500.0f;
float CWorm::WORM_JUMP_CENTER_SPEED_CONSTANT = 0.0f;
float CWorm::WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START = 600.0f;
float CWorm::WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A = 200.0f;
float CWorm::WORM_JUMP_LINEAR_ADJUST_AX_SLOW = 800.0f;
float CWorm::WORM_JUMP_LINEAR_ADJUST_AX_NORMAL = 1200.0f;
float CWorm::WORM_JUMP_LINEAR_ADJUST_AX_FAST = 2400.0f;
float CWorm::WORM_JUMP_SLIDE_FAST_SPEED_X = 900.0f;
float CWorm::WORM_JUMP_SLIDE_FAST_SPEED_Y = -1200.0f;
float CWorm::WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT = 900.0f;
int CWorm::WORM_SLIDE_UP_MAX_SPEED = -300;
int CWorm::WORM_SLIDE_UP_A = -1000;
int CWorm::WORM_SLIDE_HIT_DOWN_SPEED = 600;
int CWorm::WORM_SLIDE_HIT_DOWN_TIME = 500;
int CWorm::WORM_SLIDE_X_SPEED = 200;
float CWorm::WORM_SLIDE_GROUND_RUN_ACCELERATE = 1500.0f;
float CWorm::WORM_SLIDE_FRICTION_COEFFICIENT_BASE = 0.3f;
float CWorm::WORM_SLIDE_FRICTION_COEFFICIENT_MAX = 0.8f;
float CWorm::WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A = 100.0f;
float CWorm::WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B = 100.0f;
float CWorm::WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX = 1.0f;
float CWorm::WORM_SLIDE_PAUSE_SLIDE_TIME = 300.0f;
float CWorm::WORM_SLIDE_PAUSE_MAX_SPEED_Y = 100.0f;
float CWorm::WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT = 600.0f;
int CWorm::WORM_SLIDE_FAST_DEFAULT_ACCELERATE = 1500;
float CWorm::WORM_SLIDE_FAST_OFFSET_LIMIT_A = 300.0f;
float CWorm::WORM_SLIDE_FAST_RUN_A = 600.0f;
float CWorm::WORM_BARE_SLIDE_FAST_RUN_A = 400.0f;
float CWorm::WORM_SWING_LEAVING_SPEED_X = 700.0f;
float CWorm::WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT = 900.0f;
float CWorm::WORM_SWING_LEAVING_SPEED_Y_NORMAL = -900.0f;
float CWorm::WORM_SWING_LEAVING_SPEED_Y_FAST = -1300.0f;
int CWorm::WORM_VALVE_SPEED_Y = -300;
float CWorm::WORM_HELICOPTER_START_CHECK_KEY_TIME = 200.0f;
int CWorm::WORM_SLIDE_START_FALL_SPEED = 300;

int CWorm::gun1CoolDown = 0;
// The five-entry tables share one index, the orientation AutoAiming returns: 0 is straight up, 1
// diagonally up, 2 level, 3 diagonally down, 4 straight down. X is given for a hero facing right
// and is negated when he faces left. Reordering one table means reordering the rest.
const int CWorm::WORM_SHOOT_ORIENT_X[5] = {0, 1, 1, 1, 0};
const int CWorm::WORM_SHOOT_ORIENT_Y[5] = {-1, -1, 0, 1, 1};
const int CWorm::WORM_SHOOT_STAND_ANIM_ID[5] = {27, 29, 35, 31, 33};
const int CWorm::WORM_SHOOT_BIG_STAND_ANIM_ID[5] = {37, 38, 41, 39, 40};
const int CWorm::WORM_SHOOT_HANG_ANIM_ID[5] = {52, 50, 48, 46, 44};
const int CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID[5] = {60, 59, 58, 57, 56};
const int CWorm::WORM_SHOOT_FIRE_STAND_ANIM_ID[5] = {0, 1, 4, 2, 3};
const int CWorm::WORM_SHOOT_FIRE_HANG_ANIM_ID[5] = {6, 7, 10, 8, 9};
const int CWorm::WORM_WHIP_STAND_ANIM_ID[5] = {20, 22, 19, 21, 21};
// Indexed by the player number, which the callers clamp to 0..3.
const int CWorm::WORM_INDICATOR_ARROW_ANIM_ID[4] = {0, 2, 2, 2};
const int CWorm::WORM_INDICATOR_RING_ANIM_ID[4] = {1, 3, 3, 3};

// Filled by the first Init that finds them null, so a state put here earlier is kept.
CState* CWorm::ms_pInitState = nullptr;
CState* CWorm::ms_pExitState = nullptr;

namespace
{

// Type tags compared with GetType() or used to look up messages. TAG_WHEEL has to equal
// CWheel::TAG, or StartHand would not find the wheel's notice and StopHand would not tell the
// wheel that the hero let go.
enum : MZ_MESSAGE_TAG
{
	TAG_NO_ACTOR_ATTACKER = 0x4000000Du,
	TAG_SNOWMAN = 0x4000001Fu,
	TAG_OFFICE_WORK = 0x40000008u,
	TAG_GREEN_ORGAN_WORM = 0x40000024u,
	TAG_VULNUS = 0x40000029u,
	TAG_WHEEL = 0x80000010u,
	TAG_SUBMARINE = 0x80000100u
};

constexpr int ATTACK_KIND_INSTANT = 38; // hurts at once even on the ground

irr::u32 Now()
{
	return GameClockTime();
}

} // namespace

// Init() at the end allocates the helper objects, so a constructed hero already has his message
// pool, though no sprite is loaded yet.
CWorm::CWorm()
	: m_achievementSlot(0), m_bWhipPressed(false), m_bHurtFlag(false), m_bSpareFlag1(false), m_bSpareFlag2(false),
	  m_airCounter(0), m_spareWord(0), m_pMsgPool(nullptr), m_bSkip(false), m_bBareFromRecord(false), m_bBare(false),
	  m_bHurtable(false), m_bContactEnabled(false), m_stateTimer(0.0f), m_slideTime(0.0f), m_caughtTime(0.0f),
	  m_lastAimTime(0.0f), m_outOfViewTime(0.0f), m_shootTimer(0), m_pendingDamage(0), m_pendingHeal(0),
	  m_invincible(0.0f), m_bCanStand(true), m_groundCategories(GROUND_PLAIN), m_hangLineType(0),
	  m_bPreCanStand(false), m_preCategories(0), m_curLayer(0), m_prevLayer(0), m_layerHoldTime(0),
	  m_shootDir(0.0f, 0.0f), m_speedOffset(0.0f), m_offsetLimit(0.0f), m_slopeX(0.0f), m_slopeY(1.0f),
	  m_bOnSlideGround(false), m_bFastSlide(false), m_fastSlideAcc(0.0f), m_fastSlideDirX(0.0f),
	  m_fastSlideDirY(0.0f), m_storedOffset(0.0f), m_storedLimit(0.0f), m_bJumpCutAllowed(false),
	  m_prevVel(0.0f, 0.0f), m_fallTime(0.0f), m_frameStartPos(0.0f, 0.0f), m_pClimbTrigger(nullptr), m_pSubMachine(nullptr), m_pFootSensor(nullptr),
	  m_bHanging(false), m_bRelockLine(false), m_bHurtStateByte(false), m_bSafeToStand(false), m_introValue(-1),
	  m_slideSlope(0.0f), m_slideFlatMarker(0.0f), m_pEffects(nullptr), m_bCarried(false),
	  m_bCarriedLastFrame(false), m_pShells(nullptr), m_pIndicator(nullptr), m_pShootFlash(nullptr),
	  m_pCutHalves{nullptr, nullptr}, m_bCutActive(false), m_bCutPending(false), m_cutSpeedX(0.0f), m_cutSpeedY(0.0f),
	  m_vehicleWord(0), m_bInTube(false), m_healCarry(0.0f), m_damageCarry(0.0f)
{
	// The foot fixture hands out a pointer to this member, so the hero must stay at the same
	// address while his physics body exists.
	m_ownShapeProps.m_pActor = this;
	m_ownShapeProps.m_dirMask = 0;
	m_ownShapeProps.m_damage = 0;
	m_type = MZ_TAG_WORM;
	Init();
}

CWorm::~CWorm()
{
	// The qualified call makes plain that no override in a derived class runs here; Release
	// tolerates having been called before.
	CWorm::Release();
}

// ---------------------------------------------------------------------------------------------
// Tuning

void CWorm::RefreshLua()
{
	ReadTuning();
}

void CWorm::ReadTuning()
{
	// One flag for all heroes: the table is read once unless a refresh is forced. It is set only
	// at the end of a full read, so a missing table is looked for again on the next call.
	static bool read = false;
	if (read && !g_bForceRefreshLua)
		return;
	const char* t = "wormcfg01";
	// Without the table the compiled values stand.
	if (!HasScriptFunction(t))
		return;
	// Integer settings are read as float and truncated toward zero, so a table value of 2.9 gives
	// 2.
	auto i = [t](const char* key) { return static_cast<int>(getConfigValue<float>(key, t)); };
	auto f = [t](const char* key) { return getConfigValue<float>(key, t); };
	WORM_G = i("WORM_G");
	WORM_RUN_SPEED = i("WORM_RUN_SPEED");
	WORM_BARE_MOVE_SPEED = i("WORM_BARE_MOVE_SPEED");
	WORM_HANG_SPEED_X = i("WORM_HANG_SPEED_X");
	WORM_KEY_POINT_Y_OFFSET_SLOPE = i("WORM_KEY_POINT_Y_OFFSET_SLOPE");
	WORM_INVINCIBLE_TIME = i("WORM_INVINCIBLE_TIME");
	WORM_MAX_FALL_SPEED_Y = i("WORM_MAX_FALL_SPEED_Y");
	WORM_GROUND_LAYER_RANGE = i("WORM_GROUND_LAYER_RANGE");
	WORM_SUBMARINE_STAND_OFFSET_X = f("WORM_SUBMARINE_STAND_OFFSET_X");
	WORM_SUBMARINE_STAND_OFFSET_Y = f("WORM_SUBMARINE_STAND_OFFSET_Y");
	WORM_HERCULES_PUNCH_OUT_SPEED_X = f("WORM_HERCULES_PUNCH_OUT_SPEED_X");
	WORM_HERCULES_PUNCH_OUT_SPEED_Y = f("WORM_HERCULES_PUNCH_OUT_SPEED_Y");
	WORM_HERCULES_PUNCH_OUT_ACCE_X = f("WORM_HERCULES_PUNCH_OUT_ACCE_X");
	WORM_HERCULES_PUNCH_OUT_ACCE_Y = f("WORM_HERCULES_PUNCH_OUT_ACCE_Y");
	WORM_START_IDLE_ANIM_MIN_TIME = i("WORM_START_IDLE_ANIM_MIN_TIME");
	WORM_START_IDLE_ANIM_MAX_TIME = i("WORM_START_IDLE_ANIM_MAX_TIME");
	WORM_BOUNCE_HURT_SPEED = i("WORM_BOUNCE_HURT_SPEED");
	WORM_BOUNCE_SPEED_MOD = i("WORM_BOUNCE_SPEED_MOD");
	WORM_BOUNCE_SPEED_INC_X = i("WORM_BOUNCE_SPEED_INC_X");
	WORM_BOUNCE_SPEED_DEC_X = i("WORM_BOUNCE_SPEED_DEC_X");
	WORM_BOUNCE_SPEED_X_MAX = i("WORM_BOUNCE_SPEED_X_MAX");
	WORM_BOUNCE_SPEED_INC_Y = i("WORM_BOUNCE_SPEED_INC_Y");
	WORM_JUMP_SPEED_Y = i("WORM_JUMP_SPEED_Y");
	WORM_BARE_JUMP_SPEED_Y = i("WORM_BARE_JUMP_SPEED_Y");
	WORM_SUPER_JUMP_SPEED_Y = i("WORM_SUPER_JUMP_SPEED_Y");
	WORM_SUPER_JUMP_SPEED_Y_NORMAL = i("WORM_SUPER_JUMP_SPEED_Y_NORMAL");
	WORM_SUPER_JUMP_SPEED_Y_FAST = i("WORM_SUPER_JUMP_SPEED_Y_FAST");
	WORM_RUN_JUMP_SPEED_X = i("WORM_RUN_JUMP_SPEED_X");
	WORM_JUMP_SPEED_X = i("WORM_JUMP_SPEED_X");
	WORM_BARE_JUMP_SPEED_X = i("WORM_BARE_JUMP_SPEED_X");
	WORM_HELICOPTER_START_SPEED_Y = f("WORM_HELICOPTER_START_SPEED_Y");
	WORM_HELICOPTER_SPEED_Y = f("WORM_HELICOPTER_SPEED_Y");
	WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = f("WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT");
	WORM_JUMP_CENTER_SPEED_CONSTANT = f("WORM_JUMP_CENTER_SPEED_CONSTANT");
	WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START = f("WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START");
	WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A = f("WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A");
	WORM_JUMP_LINEAR_ADJUST_AX_SLOW = f("WORM_JUMP_LINEAR_ADJUST_AX_SLOW");
	WORM_JUMP_LINEAR_ADJUST_AX_NORMAL = f("WORM_JUMP_LINEAR_ADJUST_AX_NORMAL");
	WORM_JUMP_LINEAR_ADJUST_AX_FAST = f("WORM_JUMP_LINEAR_ADJUST_AX_FAST");
	WORM_JUMP_SLIDE_FAST_SPEED_X = f("WORM_JUMP_SLIDE_FAST_SPEED_X");
	WORM_JUMP_SLIDE_FAST_SPEED_Y = f("WORM_JUMP_SLIDE_FAST_SPEED_Y");
	WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT = f("WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT");
	WORM_SLIDE_UP_MAX_SPEED = i("WORM_SLIDE_UP_MAX_SPEED");
	WORM_SLIDE_UP_A = i("WORM_SLIDE_UP_A");
	WORM_SLIDE_HIT_DOWN_SPEED = i("WORM_SLIDE_HIT_DOWN_SPEED");
	WORM_SLIDE_HIT_DOWN_TIME = i("WORM_SLIDE_HIT_DOWN_TIME");
	WORM_SLIDE_X_SPEED = i("WORM_SLIDE_X_SPEED");
	WORM_SLIDE_GROUND_RUN_ACCELERATE = f("WORM_SLIDE_GROUND_RUN_ACCELERATE");
	WORM_SLIDE_FRICTION_COEFFICIENT_BASE = f("WORM_SLIDE_FRICTION_COEFFICIENT_BASE");
	WORM_SLIDE_FRICTION_COEFFICIENT_MAX = f("WORM_SLIDE_FRICTION_COEFFICIENT_MAX");
	WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A = f("WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A");
	WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B = f("WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B");
	WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX = f("WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX");
	WORM_SLIDE_PAUSE_SLIDE_TIME = f("WORM_SLIDE_PAUSE_SLIDE_TIME");
	WORM_SLIDE_PAUSE_MAX_SPEED_Y = f("WORM_SLIDE_PAUSE_MAX_SPEED_Y");
	WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT = f("WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT");
	WORM_SLIDE_FAST_DEFAULT_ACCELERATE = i("WORM_SLIDE_FAST_DEFAULT_ACCELERATE");
	WORM_SLIDE_FAST_OFFSET_LIMIT_A = f("WORM_SLIDE_FAST_OFFSET_LIMIT_A");
	WORM_SLIDE_FAST_RUN_A = f("WORM_SLIDE_FAST_RUN_A");
	WORM_BARE_SLIDE_FAST_RUN_A = f("WORM_BARE_SLIDE_FAST_RUN_A");
	WORM_SWING_LEAVING_SPEED_X = f("WORM_SWING_LEAVING_SPEED_X");
	WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT = f("WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT");
	WORM_SWING_LEAVING_SPEED_Y_NORMAL = f("WORM_SWING_LEAVING_SPEED_Y_NORMAL");
	WORM_SWING_LEAVING_SPEED_Y_FAST = f("WORM_SWING_LEAVING_SPEED_Y_FAST");
	WORM_SHOOT_INTERVAL = i("WORM_SHOOT_INTERVAL");
	WORM_MAX_HP = i("WORM_MAX_HP");
	WORM_MAX_HP_MULTIPLE = i("WORM_MAX_HP_MULTIPLE");
	WORM_VALVE_SPEED_Y = i("WORM_VALVE_SPEED_Y");
	WORM_HELICOPTER_START_CHECK_KEY_TIME = f("WORM_HELICOPTER_START_CHECK_KEY_TIME");
	WORM_SLIDE_START_FALL_SPEED = i("WORM_SLIDE_START_FALL_SPEED");
	// The product is stored back into WORM_MAX_HP, yet a forced refresh doesn't compound it,
	// because the plain value was read again just above: 100 with a multiple of 10 gives 1000 on
	// each read. Moving this line ahead of those reads would lose the scaling.
	WORM_MAX_HP *= WORM_MAX_HP_MULTIPLE;
	read = true;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

bool CWorm::Init()
{
	// Can be called again on a live hero: the helper objects are created only where the pointer is
	// null. The tuning must be read before m_maxHP and the fall speed limit are copied from it; a
	// later refresh of the table doesn't reach those copies by itself.
	CWormBase::Init();
	RefreshLua();
	m_maxHP = WORM_MAX_HP;
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	// The effects load with the hero's resources (LoadRes), where a missing sprite is reported.
	if (!m_pEffects)
		m_pEffects = new CEffectManager();
	if (!m_pShells)
		m_pShells = new BulletShell();
	if (!m_pIndicator)
		m_pIndicator = new AnimObject2D();
	m_pIndicator->m_update = true;
	m_pIndicator->m_visible = true;
	if (!m_pShootFlash)
		m_pShootFlash = new AnimObject2D();
	// The muzzle flash stays hidden and frozen until StartShootFire turns it on.
	m_pShootFlash->m_update = false;
	m_pShootFlash->m_visible = false;
	m_pFootSensor = nullptr;
	m_vehicleWord = 0;
	m_introValue = -1;
	m_velLimit.maxY = static_cast<float>(WORM_MAX_FALL_SPEED_Y);
	if (!ms_pInitState)
		ms_pInitState = CWormStateInit::GetSingletonPtr();
	if (!ms_pExitState)
		ms_pExitState = CWormStateExit::GetSingletonPtr();
	return true;
}

bool CWorm::Init(const short* record)
{
	// Sets the hero up from his level record. The parameters must be read first, since the slot,
	// player number and bare state all come from them.
	ReadParams(record);
	// The slot is the low four bits of the flags, so 0x23 gives slot 3.
	m_achievementSlot = m_params[EX_FLAGS] & 0xF;
	m_achievementPlayer = m_achievementSlot;
	irr::core::position2d<float> start;
	// A start position held by the game takes precedence over the place in the record, and becomes
	// the initial position as well.
	if (Game::GetStartPosition(start))
	{
		m_initPos = start;
		SetPosition(start.X, start.Y, 0.0f);
		SetFlag(64);
	}
	// A record value of -1 means no player was given and counts as player 0. Activate replaces
	// this number when it finds the hero in the level's list of main players.
	m_playerIndex = m_params[WORM_PLAYER_ID] == -1 ? 0 : m_params[WORM_PLAYER_ID];
	m_bBareFromRecord = m_params[WORM_NAKED] > 0;
	SetBareState(m_bBareFromRecord);
	m_bInTube = false;
	return true;
}

bool CWorm::LoadRes()
{
	// Stops at the first resource that fails and returns false, leaving the earlier ones loaded.
	// The body sprite comes first because the level's own textures are then loaded into it.
	if (!Load("data/2d/zov_all.bsprite", true))
		return false;
	if (Game::m_curLevelZovTexturesNames.size() > 0 &&
		!Singleton<ASpriteManager>::GetSingletonPtr()->LoadSpriteImage(m_sprite, Game::m_curLevelZovTexturesNames))
		return false;
	if (!m_pEffects->Push(CEffect::EFFECT_BIG_SHOOT) || !m_pEffects->Push(CEffect::EFFECT_WHIP))
		return false;
	if (!m_pShells->Init())
		return false;
	if (!m_pIndicator->Load("data/2d/indicator.bsprite", true))
		return false;
	return m_pShootFlash->Load("data/2d/zov_shoot_effect.bsprite", true);
}

void CWorm::Activate()
{
	// Clears what the previous life left behind, registers with the level's line physics and
	// enters the initial state. The state change comes last, so the state starts on fresh fields
	// and an empty message pool.
	CActor::Activate();
	m_weaponInfo.Reset();
	if (m_pShells)
		m_pShells->Reset();
	if (m_pEffects)
		m_pEffects->Reset();
	// The hero's place in the level's list decides his player number; if he isn't in it, the
	// number from the record stays.
	if (RunningLevel* level = Game::m_Curlevel)
		for (int i = 0; i < level->GetMainPlayerCount(); ++i)
			if (level->GetMainPlayer(i) == this)
				m_playerIndex = i;
	m_bHurtable = true;
	m_bContactEnabled = true;
	m_spareWord = 0;
	m_stateTimer = 0.0f;
	m_outOfViewTime = 0.0f;
	m_pendingDamage = 0;
	m_invincible = 0.0f;
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
	m_update = true;
	m_speedOffset = 0.0f;
	m_offsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
	m_bOnSlideGround = false;
	m_slopeX = 0.0f;
	m_slopeY = 1.0f;
	m_bFastSlide = false;
	m_fastSlideAcc = m_fastSlideDirX = m_fastSlideDirY = 0.0f;
	m_curLayer = m_prevLayer = 0;
	m_layerHoldTime = 0;
	m_bJumpCutAllowed = false;
	m_bHanging = false;
	m_bRelockLine = true;
	m_bSafeToStand = false;
	m_lastAimTime = 0.0f;
	m_prevVel.set(0.0f, 0.0f);
	m_fallTime = 0.0f;
	m_frameStartPos.set(m_posX, m_posY);
	// Paired with RemoveActor in InActivate. Without that removal the line system would keep a
	// pointer to an inactive hero.
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->AddActor(this, true, true);
	ChangeState(ms_pInitState);
}

void CWorm::InActivate()
{
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->RemoveActor(this);
	CActor::InActivate();
}

void CWorm::Reset()
{
	// Returns the hero to the bare or normal state his record gave him. Rebirth leaves the current
	// one alone, and the two also differ in the m_introValue they set before the common reset.
	SetBareState(m_bBareFromRecord);
	m_introValue = -1;
	CActor::Reset();
}

void CWorm::Rebirth()
{
	m_introValue = 9;
	CActor::Reset();
}

bool CWorm::Release()
{
	// Safe to repeat: each pointer is set to null after its delete, which matters because the
	// destructor calls this too. The current state leaves first, while the pool, effects and
	// shells it may use still exist.
	if (GetCurrentState())
	{
		// The partner may already be gone with the level's other actors: the state leaves
		// without it.
		m_pBoundActor = nullptr;
		m_pNextState = nullptr;
		GetCurrentState()->Exit(this);
		m_pCurrentState = nullptr;
	}
	delete m_pSubMachine;
	m_pSubMachine = nullptr;
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	delete m_pEffects;
	m_pEffects = nullptr;
	delete m_pShells;
	m_pShells = nullptr;
	delete m_pIndicator;
	m_pIndicator = nullptr;
	delete m_pShootFlash;
	m_pShootFlash = nullptr;
	for (AnimObject2D*& half : m_pCutHalves)
	{
		delete half;
		half = nullptr;
	}
	return true;
}

bool CWorm::IsDead()
{
	// Besides the base rule, a hero is dead once the top edge of his collision box is below the
	// level's bottom edge, that is, when he has dropped out completely. Without a running level
	// that second test doesn't apply.
	if (CActor::IsDead())
		return true;
	if (!Game::m_Curlevel)
		return false;
	const irr::core::rect<float> area = Game::m_Curlevel->GetLevelArea();
	return static_cast<float>(GetActorColBoxInWorld().UpperLeftCorner.Y) > area.LowerRightCorner.Y;
}

void CWorm::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	// An existing body is kept, and the shape definition is reset to its defaults before the
	// hero's own values go in.
	if (!m_pBody)
	{
		b2BodyDef bodyDef;
		bodyDef.type = b2_dynamicBody;
		// Fixed rotation keeps contacts from tipping the hero over. The bullet flag asks Box2D for
		// continuous collision against other dynamic bodies too, so that a fast fall doesn't carry
		// him through a moving one.
		bodyDef.fixedRotation = true;
		bodyDef.bullet = true;
		bodyDef.position.Set(m_posX, m_posY);
		bodyDef.angle = 0.0f;
		m_pBody = world->CreateBody(&bodyDef);
	}
	if (!m_pShapeDef)
		m_pShapeDef = new ActorShapeDef();
	*m_pShapeDef = ActorShapeDef();
	// Around the actor's origin the circle reaches from y = -40 to y = 16 (-12 minus and plus 28).
	// The foot box below starts at 12, so the two overlap by 4 units and leave no gap; a change to
	// one has to take the other into account.
	m_pShapeDef->m_radius = 28.0f;
	m_pShapeDef->m_center.set(0.0f, -12.0f);

	b2CircleShape circle;
	circle.m_radius = m_pShapeDef->m_radius;
	circle.m_p.Set(m_pShapeDef->m_center.X, m_pShapeDef->m_center.Y);
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	b2FixtureDef body;
	body.shape = &circle;
	body.density = m_pShapeDef->m_density;
	body.friction = m_pShapeDef->m_friction;
	body.filter.categoryBits = m_pShapeDef->m_categoryBits;
	body.filter.maskBits = m_pShapeDef->m_maskBits;
	// Body and foot carry different property records, each naming this hero, so a contact can be
	// traced to the fixture it belongs to.
	body.userData.pointer = reinterpret_cast<uintptr_t>(&m_shapeProps);
	m_pShape = m_pBody->CreateFixture(&body);

	// The foot sensor: a box under the body that finds ground while the hero falls.
	b2PolygonShape box;
	const b2Vec2 corners[4] = {b2Vec2(-25.0f, 12.0f), b2Vec2(25.0f, 12.0f), b2Vec2(25.0f, 62.0f), b2Vec2(-25.0f, 62.0f)};
	box.Set(corners, 4);
	m_ownShapeProps.m_pActor = this;
	m_ownShapeProps.m_dirMask = 0;
	m_ownShapeProps.m_damage = 0;
	b2FixtureDef foot;
	foot.shape = &box;
	foot.density = 1.0f;
	foot.userData.pointer = reinterpret_cast<uintptr_t>(&m_ownShapeProps);
	m_pFootSensor = m_pBody->CreateFixture(&foot);
	m_pBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void CWorm::DestroyPhysics(b2World* world)
{
	CActor::DestroyPhysics(world);
	// A Box2D fixture is destroyed along with its body, so this pointer must not outlive it.
	m_pFootSensor = nullptr;
}

irr::core::position2d<float> CWorm::GetKeyPoint(LINE_TYPE type)
{
	// On line types 4, 8 and 16 the hero hangs, so the point that follows the line is his hand,
	// above his origin; on other types it is the origin itself. ConvertKeyPoint2ActorPoint is the
	// exact inverse and must list the same types: with an offset of 140, a hero at y = 500 has his
	// key point at 360, and 360 converts back to 500.
	const int t = static_cast<int>(type);
	if (t == 4 || t == 8 || t == 16)
		return irr::core::position2d<float>(m_posX, m_posY - static_cast<float>(WORM_KEY_POINT_Y_OFFSET_SLOPE));
	return irr::core::position2d<float>(m_posX, m_posY);
}

irr::core::position2d<float> CWorm::ConvertKeyPoint2ActorPoint(LINE_TYPE type, irr::core::position2d<float> point)
{
	const int t = static_cast<int>(type);
	if (t == 4 || t == 8 || t == 16)
		point.Y += static_cast<float>(WORM_KEY_POINT_Y_OFFSET_SLOPE);
	return point;
}

void CWorm::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	// Messages sent to an inactive hero are dropped, not kept for his next activation.
	if (m_bActive && m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

// ---------------------------------------------------------------------------------------------
// Frame

void CWorm::Update()
{
	if (!m_bActive)
		return;
	if (gun1CoolDown > 0)
		--gun1CoolDown;
	// The shared gun cooldown above still runs down here, but nothing else does: the message pool
	// isn't emptied and no damage is handed out. Draw is held back by the same test.
	if (m_bSkip || static_cast<int>(Game::m_curLevelType) == 5)
		return;
	const float dt = static_cast<float>(GameClockStep());

	// Good for one frame: it has to be set again during the update for CreateRebirthPointData to
	// accept the place as ground to stand on.
	m_bSafeToStand = false;
	m_weaponInfo.Refill();

	// Healing and damage are handed out at half a point per millisecond of game time. The part of
	// a point a frame leaves over is carried to the next frame, so the frame rate changes only
	// the size of the steps, never the total over a stretch of game time.
	if (m_pendingHeal > 0)
		SetHP(GetHP() + TakeHPStep(m_pendingHeal, m_healCarry, dt));
	else
		m_healCarry = 0.0f;
	// Draining takes time: 100 points of damage last about 200 ms. While some are left, the hit
	// tests below refuse new hits.
	if (m_pendingDamage > 0)
		SetHP(GetHP() - TakeHPStep(m_pendingDamage, m_damageCarry, dt));
	else
		m_damageCarry = 0.0f;

	// Debug switches; they act on each frame for as long as they are set.
	if (g_bAddLife)
		AddLife(1);
	if (g_bDie)
		SetHP(0);

	// In the falling levels the falling states take the hits themselves (once each).
	if (m_bHurtable && Game::m_curLevelType != LEVEL_TYPE_FALLING)
	{
		// The countdown sits inside this block, so it doesn't run while the hero can't be hurt or
		// in a falling level. The frame in which it reaches zero already lets a hit through.
		bool stillInvincible = false;
		if (m_invincible > 0.0f)
		{
			m_invincible -= dt / 1000.0f;
			stillInvincible = m_invincible > 0.0f;
		}
		if (!stillInvincible && HasAttacker())
		{
			// Copied by value because GetAttackerInfo returns a reference to a record that its
			// next call overwrites. Just the first queued attacker is looked at in a frame.
			const AttackerInfo attacker = GetAttackerInfo(0);
			// Two ways to be hurt. The instant kind hits wherever the hero is. Kinds up to 2 hit
			// here only while he can't stand, with no vehicle word set. Both wait until earlier
			// damage is used up, and both start the invincible time.
			if (attacker.m_kind == ATTACK_KIND_INSTANT && m_pendingDamage <= 0)
			{
				SetHurt(attacker.m_damage, "randomHurtSnd");
				m_invincible = static_cast<float>(WORM_INVINCIBLE_TIME);
			}
			else if (!IsCanStand() && !(m_invincible > 0.0f) && attacker.m_kind <= 2 && m_vehicleWord == 0 &&
				m_pendingDamage <= 0)
			{
				SetHurt(attacker.m_damage, "randomHurtSnd");
				TellThrowerOfHit(attacker.m_pAttacker, this);
				m_invincible = static_cast<float>(WORM_INVINCIBLE_TIME);
			}
		}
	}

	// Taken before CActor::Update, so code running later in the frame can compare the new position
	// with the old one.
	m_frameStartPos.set(m_posX, m_posY);
	// Starts on real contact with a downward slide and then holds as long as at least the
	// pre-contact still reports one. This bridges frames in which the hero loses touch with the
	// slope for a moment.
	m_bOnSlideGround = (m_groundCategories & GROUND_SLIDE_DOWN) != 0 ||
		(m_bOnSlideGround && (m_preCategories & GROUND_SLIDE_DOWN) != 0);
	if (!((m_groundCategories | m_preCategories) & GROUND_SLIDE_DOWN))
		m_slideTime = 0.0f;
	if (m_bCutActive)
		UpdateCutByCentipede(dt);
	if (m_pShootFlash)
		m_pShootFlash->Update(dt);

	// The contact fields, messages and slide flags prepared above are read from here on, so
	// whatever clears them has to stay below this call.
	CActor::Update();

	// A carrier must set m_bCarried again in each frame; the copy tells the next frame whether it
	// did.
	m_bCarriedLastFrame = m_bCarried;
	m_bCarried = false;
	AdjustInCamera(dt);
	// A message is therefore seen by one update at most. Code that needs one, such as StartHand,
	// has to run before this point.
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();

	// Contacts have to fill these in again before the next update, or IsCanStand will be false
	// there.
	m_groundCategories = 0;
	m_preCategories = 0;
	m_slopeX = 0.0f;
	m_slopeY = 1.0f;
	if (!m_bFastSlide)
	{
		m_fastSlideAcc = 0.0f;
		m_fastSlideDirX = m_fastSlideDirY = 0.0f;
	}
	// Keeps the standing flags for a few updates without ground. If nothing resets the counter it
	// goes 0, 1, 2, 3, 4, and the fifth update clears the flags and starts again from 0.
	if (m_airCounter > 3)
	{
		m_bCanStand = false;
		m_bPreCanStand = false;
		m_airCounter = 0;
	}
	else
		++m_airCounter;
	if (m_layerHoldTime > 0)
	{
		// Clamped at zero, so a long frame can't turn the remaining time negative.
		const int left = m_layerHoldTime - static_cast<int>(GameClockStep());
		m_layerHoldTime = static_cast<irr::s8>(std::max(left, 0));
	}
	m_prevVel = m_vel;
	// Counts the milliseconds spent at full falling speed without a break; one slower frame starts
	// it over.
	if (m_vel.Y >= static_cast<float>(WORM_MAX_FALL_SPEED_Y))
		m_fallTime += dt;
	else
		m_fallTime = 0.0f;
	if (m_pEffects)
		m_pEffects->Update(dt);
	if (m_pShells)
		m_pShells->Update(dt);
	UpdateIndicator(dt);
}

int CWorm::TakeHPStep(int& pending, float& carry, float dt)
{
	// Returns the whole points for this frame and keeps the fraction. With dt = 33 and no carry
	// the total is 16.5: 16 points now, 0.5 carried. The next frame totals 17.0 and gives 17, so
	// 66 ms yield exactly 33 points.
	const float total = 0.5f * dt + carry;
	int step = static_cast<int>(total);
	carry = total - static_cast<float>(step);
	if (step >= pending)
	{
		// The step is capped at what is left, so pending never goes below zero here, and the
		// fraction is dropped so that it can't leak into the next hit or healing.
		step = pending;
		carry = 0.0f;
	}
	pending -= step;
	return step;
}

void CWorm::AdjustInCamera(float dt)
{
	RunningLevel* level = Game::m_Curlevel;
	if (!level)
		return;
	const Camera& camera = level->m_camera;
	// While the camera zooms or moves freely its rectangle is no limit for the hero.
	if (camera.m_zoomChanged || camera.m_mode == Camera::MODE_FREE)
		return;
	const irr::core::rect<float> view = camera.GetCameraRect();
	// Sideways the hero is held inside the view at once. Vertically he may leave it, and only the
	// time he spends outside is measured.
	const float x = std::min(std::max(m_posX, view.UpperLeftCorner.X), view.LowerRightCorner.X);
	const bool clamped = x != m_posX;
	const float y = m_posY;
	if (y >= view.UpperLeftCorner.Y && y <= view.LowerRightCorner.Y)
	{
		m_outOfViewTime = 0.0f;
		if (clamped)
			Drag(x, y);
		return;
	}
	// His origin is above or below the view but the camera still counts him as inside: he is held
	// sideways, and the timer neither grows nor restarts.
	if (camera.IsInCamera(this))
	{
		Drag(x, y);
		return;
	}
	m_outOfViewTime += dt;
	if (m_outOfViewTime < 3000.0f)
	{
		if (clamped)
			Drag(x, y);
		return;
	}
	// Long out of view: back to a rebirth point made in the last 300 ms, if there is one.
	const unsigned int stamp = Game::GetRebirthPointTime(m_playerIndex);
	const unsigned int now = Now();
	// The test stamp <= now comes before the subtraction because both are unsigned: a stamp in the
	// future would wrap to a huge difference. Zero means that no point exists. The timer isn't
	// cleared here, so the search repeats each frame until he is back in view.
	if (stamp != 0 && stamp <= now && now - stamp < 300)
	{
		const irr::core::position2d<float> point = Game::GetRebirthPoint(m_playerIndex);
		Drag(point.X, point.Y);
	}
	else
		Drag(x, y);
}

void CWorm::UpdateIndicator(float dt)
{
	RunningLevel* level = Game::m_Curlevel;
	if (!m_pIndicator || !level)
		return;
	// Keeps the index inside the four-entry tables even for an unset or larger player number.
	const int player = std::min(std::max(m_playerIndex, 0), 3);
	RenderFX& fx = m_pIndicator->GetRenderFX();
	int anim;
	if (level->m_camera.IsInCamera(this))
	{
		m_pIndicator->SetPosition(m_posX, m_posY, 0.0f);
		fx.Reset();
		anim = WORM_INDICATOR_RING_ANIM_ID[player];
	}
	else
	{
		// The hero is out of view, so the arrow goes where the line from the view's centre to him
		// crosses the view's edge. Corners and hero are taken relative to the centre, and
		// comparing their angles tells which edge is crossed.
		const irr::core::rect<float> view = level->m_camera.GetCameraRect();
		const irr::core::vector2d<float> c = view.getCenter();
		const float w = view.getWidth(), hgt = view.getHeight();
		const irr::core::vector2d<float> tl(view.UpperLeftCorner.X - c.X, view.UpperLeftCorner.Y - c.Y);
		const irr::core::vector2d<float> tr(view.LowerRightCorner.X - c.X, view.UpperLeftCorner.Y - c.Y);
		const irr::core::vector2d<float> bl(view.UpperLeftCorner.X - c.X, view.LowerRightCorner.Y - c.Y);
		const irr::core::vector2d<float> br(view.LowerRightCorner.X - c.X, view.LowerRightCorner.Y - c.Y);
		const irr::core::vector2d<float> h(m_posX - c.X, m_posY - c.Y);
		// Irrlicht's getAngle gives 0 to 360 degrees; with Y pointing down, right is 0, up 90,
		// left 180 and down 270. The corners thus follow in the order top right, top left, bottom
		// left, bottom right.
		const float a = static_cast<float>(h.getAngle());
		float px, py;
		if (static_cast<float>(tr.getAngle()) < a && a <= static_cast<float>(tl.getAngle()))
		{
			// Similar triangles: the sideways offset is scaled by half the view height over the
			// hero's height above the centre. In a view 1000 by 600 with the hero 200 right of and
			// 600 above the centre, the arrow stands 200 * 300 / 600 = 100 right of the centre on
			// the top edge. The other edges work the same way.
			px = c.X + h.X * (hgt / 2) / (c.Y - m_posY);
			py = view.UpperLeftCorner.Y;
		}
		else if (static_cast<float>(tl.getAngle()) < a && a <= static_cast<float>(bl.getAngle()))
		{
			px = view.UpperLeftCorner.X;
			py = c.Y + h.Y * (w / 2) / (c.X - m_posX);
		}
		else if (static_cast<float>(bl.getAngle()) < a && a <= static_cast<float>(br.getAngle()))
		{
			px = c.X + h.X * (hgt / 2) / (m_posY - c.Y);
			py = view.LowerRightCorner.Y;
		}
		else
		{
			// The right edge is the remaining case because its range of angles runs through 0,
			// where a plain comparison between two corners would fail.
			px = view.LowerRightCorner.X;
			py = c.Y + h.Y * (w / 2) / (m_posX - c.X);
		}
		m_pIndicator->SetPosition(px, py, 0.0f);
		irr::core::quaternion q;
		// An angle of 90, straight up, gives no rotation, so the arrow picture is expected to
		// point up. The pivot is set to the arrow's own place so that it turns there and not
		// around the origin.
		q.fromAngleAxis((a - 90.0f) * irr::core::DEGTORAD, irr::core::vector3df(0.0f, 0.0f, -1.0f));
		fx.SetRotate(q);
		fx.m_pivotX = px;
		fx.m_pivotY = py;
		anim = WORM_INDICATOR_ARROW_ANIM_ID[player];
	}
	m_pIndicator->SetAnimation(anim, -1, true);
	m_pIndicator->Update(dt);
}

void CWorm::DrawIndicator()
{
	RunningLevel* level = Game::m_Curlevel;
	if (!m_pIndicator || !m_pIndicator->m_sprite || !level)
		return;
	const int player = std::min(std::max(m_playerIndex, 0), 3);
	// With a single player the ring under him is left out and just the arrow is drawn.
	// UpdateIndicator sets the animation this test depends on.
	if (level->GetMainPlayerCount() == 1 && m_pIndicator->m_anim != WORM_INDICATOR_ARROW_ANIM_ID[player])
		return;
	m_pIndicator->Draw();
}

void CWorm::Draw()
{
	if (!m_bActive || m_bSkip || static_cast<int>(Game::m_curLevelType) == 5)
		return;
	m_weaponInfo.DebugDraw();
	DrawIndicator();
	if (m_pShootFlash && m_pShootFlash->m_visible && m_pShootFlash->m_sprite)
		m_pShootFlash->Draw();
	if (m_pShells)
		m_pShells->Draw();
	// Blinks in steps of a tenth of a second: with 1.95 s left the value is 19, odd, and the hero
	// is drawn; with 1.85 s it is 18 and he is hidden. The flash, shells and effects don't blink.
	const bool blinkHidden = m_invincible > 0.0f && m_bHurtable && static_cast<int>(m_invincible * 10.0f) % 2 == 0;
	if (!blinkHidden)
		CActor::Draw();
	if (m_pEffects)
		m_pEffects->Draw();
	if (m_bCutActive)
		for (AnimObject2D* half : m_pCutHalves)
			if (half && half->m_sprite)
				half->Draw();
}

// ---------------------------------------------------------------------------------------------
// Health, attackers and triggers

void CWorm::SetHurt(int damage, const char* sound)
{
	// Replaces whatever damage was pending instead of adding to it; Update calls this only when
	// nothing is pending. A null sound hurts silently, and the name "randomHurtSnd" stands for one
	// of the four cries.
	m_pendingDamage = damage;
	if (!sound)
		return;
	static const char* const kHurtCries[4] = {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5"};
	if (std::strcmp(sound, "randomHurtSnd") == 0)
		sound = kHurtCries[Math::Rand() % 4];
	playSound(sound);
}

void CWorm::AddAttacker(const AttackerInfo& info)
{
	if (!m_bActive)
		return;
	// Turns the attack into a message: the tag is the attacker's type, param1 the kind, param2 the
	// damage and the object the attacker. HasAttacker and GetAttackerInfo read it back by that
	// layout, so the three must change together. An attack without an actor gets a tag of its own.
	const MZ_MESSAGE_TAG tag = info.m_pAttacker ? info.m_pAttacker->GetType() : TAG_NO_ACTOR_ATTACKER;
	MZ_MESSAGE_PACK pack(tag, 1, info.m_kind, info.m_damage, info.m_pAttacker);
	ReceiveMsg(pack);
}

bool CWorm::HasAttacker()
{
	return m_pMsgPool && m_pMsgPool->GetMsg(0, MZ_TAG_ANY_ENEMY, 1) != nullptr;
}

const AttackerInfo& CWorm::GetAttackerInfo(int n)
{
	MZ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(n, MZ_TAG_ANY_ENEMY, 1) : nullptr;
	if (pack)
	{
		m_attackerRecord.m_pAttacker = static_cast<CActor*>(pack->m_object);
		m_attackerRecord.m_damage = pack->m_param2;
		m_attackerRecord.m_kind = pack->m_param1;
	}
	else
		m_attackerRecord = AttackerInfo();
	// With no such message both copies hold an empty record, so a previous attacker doesn't
	// linger. The returned reference is valid until the next call changes it.
	m_attacker = m_attackerRecord;
	return m_attackerRecord;
}

void CWorm::AddTrigger(CTrigger* trigger)
{
	CWormBase::AddTrigger(trigger);
}

bool CWorm::HasTrigger(MZ_MESSAGE_TAG tag)
{
	return m_pMsgPool && m_pMsgPool->GetMsgCount(tag) > 0;
}

CTrigger* CWorm::GetTrigger(int n, MZ_MESSAGE_TAG tag)
{
	MZ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(n, tag, -1) : nullptr;
	return pack ? static_cast<CTrigger*>(pack->m_object) : nullptr;
}

void CWorm::TellThrowerOfHit(CActor* attacker, CActor* hero)
{
	// Passes the news on to whoever threw the object, and only when the attacker is an attached
	// actor whose owner is one of the two types that react to it. Other attackers are left alone.
	if (!attacker || !hero || attacker->GetType() != MZ_TAG_ATTACH_ACTOR)
		return;
	CActor* owner = static_cast<CAttachActor*>(attacker)->m_pOwner;
	if (owner && (owner->GetType() == TAG_SNOWMAN || owner->GetType() == TAG_OFFICE_WORK))
	{
		MZ_MESSAGE_PACK pack(hero->GetType(), -1, 0, 0, hero);
		owner->ReceiveMsg(pack);
	}
}

bool CWorm::IsHurting() const
{
	return GetCurrentState() == CWormStateHurt::GetSingletonPtr();
}

bool CWorm::IsInHangState() const
{
	return GetCurrentState() == CWormStateHang::GetSingletonPtr();
}

void CWorm::AdjustPositionByActor(CActor* actor)
{
	if (!actor || actor->GetType() != TAG_SUBMARINE)
		return;
	// With the compiled offsets the hero is put 60 units above the submarine's own position.
	SetPosition(actor->m_posX + WORM_SUBMARINE_STAND_OFFSET_X, actor->m_posY + WORM_SUBMARINE_STAND_OFFSET_Y, 0.0f);
}

bool CWorm::IsFlyAway()
{
	return ms_pExitState && GetCurrentState() == ms_pExitState && HasEnded() && !m_visible;
}

int CWorm::GetStateId() const
{
	// Returns -1 when there is no state or when it isn't an actor state, so callers can compare
	// the result without a null check.
	const CActorState* state = dynamic_cast<const CActorState*>(GetCurrentState());
	return state ? state->m_stateId : -1;
}

MAINPLAYER_REBIRTH_POINT* CWorm::CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool allowed)
{
	// Fills in the point and returns it, or returns null when this is no place to come back to.
	// With `allowed` set the state isn't asked and just the activity test remains.
	if (!point || !m_bActive)
		return nullptr;
	float offset = 1.0f;
	if (!allowed)
	{
		CWormState* state = dynamic_cast<CWormState*>(GetCurrentState());
		if (!state || !state->CanCreateCheckPoint(this))
			return nullptr;
		if (m_bSafeToStand)
			offset = 1.0f;
		else if (m_bHanging)
		{
			// A wheel moves on, and a hero sliding up or down has no steady place, so neither
			// gives a point. On a line at rest the point lies 20 units higher instead of 1.
			if ((m_pBoundActor && m_pBoundActor->GetType() == TAG_WHEEL) || std::fabs(m_vel.Y) >= 0.01f)
				return nullptr;
			offset = 20.0f;
		}
		else if (GetStateId() != STATE_ID_STAND_ON_VEHICLE)
			return nullptr;
	}
	point->m_time = Now();
	point->m_x = m_posX;
	point->m_y = m_posY - offset;
	return point;
}

bool CWorm::IsCanStand() const
{
	// Needs both the lingering flag and a standing category reported since the last update: the
	// flag alone may outlive the ground by several frames.
	return m_bCanStand && (m_groundCategories & WORM_STAND_CATEGORIES) != 0;
}

bool CWorm::IsWaitRunOrSquat() const
{
	const int id = GetStateId();
	return id == STATE_ID_WAIT || id == STATE_ID_RUN || id == STATE_ID_SQUAT;
}

// ---------------------------------------------------------------------------------------------
// Weapons

bool CWorm::CanAttackActor(CActor* target, int attackType)
{
	// The bounds on attackType keep the shift below defined; a 32-bit mask has no bit 32. A target
	// with the hero's own type is refused, so heroes don't hit each other.
	if (!target || !target->m_visible || attackType < 0 || attackType > 31)
		return false;
	if ((target->m_autoAimMask & (1u << attackType)) == 0 || target->GetType() == GetType())
		return false;
	// A wound is a target only while it lives.
	if (target->GetType() == TAG_VULNUS && target->IsDead())
		return false;
	return true;
}

bool CWorm::IsCanAttackByBody() const
{
	return std::fabs(m_speedOffset) > 0.001f;
}

int CWorm::TakeGunShots(float ms)
{
	// Turns elapsed time into shots. m_shootTimer is a count of shots already fired, not a time.
	// With an interval of 30 and the timer at 100, three shots have come due in all; if one was
	// fired, two are left.
	m_stateTimer += ms;
	if (WORM_SHOOT_INTERVAL <= 0)
		return 0;
	const int due = static_cast<int>(m_stateTimer / static_cast<float>(WORM_SHOOT_INTERVAL)) - m_shootTimer;
	// Capped by the rounds remaining. Shots that couldn't be fired aren't added to the count, so
	// they stay due and go out once there are rounds again.
	const int shots = std::min(due, m_weaponInfo.m_remaining[WP_ATTACK_GUN]);
	if (shots <= 0)
		return 0;
	m_shootTimer += shots;
	m_weaponInfo.UpdateShootCount(shots);
	return shots;
}

void CWorm::AttackByBody()
{
	RunningLevel* level = Game::m_Curlevel;
	if (!level)
		return;
	// Goes through the level's whole actor list, not just the active ones, but hurts a single type
	// of actor. The damage is scaled by ENEMY_MULTIPLE and truncated to an integer.
	const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
	{
		CActor* actor = level->m_actors[i];
		if (actor->GetType() == TAG_GREEN_ORGAN_WORM && actor->GetActorColBoxInWorld().isRectCollided(box))
			actor->AddAttacker(this, static_cast<int>(5.0f * CWeaponInfo::ENEMY_MULTIPLE), 3);
	}
}

void CWorm::AttackTravel(CWormState* state, int param, int attackType)
{
	RunningLevel* level = Game::m_Curlevel;
	if (!state || !level)
		return;
	// Level actors and attached actors are kept in separate lists, so both are walked. The state
	// decides in CheckAttacked whether a target is hit; for the gun, the hits are then taken from
	// the weapon's hit list.
	const irr::core::array<CActor*>& actors = level->GetActiveActorList();
	for (irr::u32 i = 0; i < actors.size(); ++i)
		if (CanAttackActor(actors[i], attackType))
			state->CheckAttacked(this, actors[i], param, attackType);
	for (CAttachActor* attach : Singleton<CAttachActorManager>::GetSingletonPtr()->GetActiveAttachActorList())
		if (CanAttackActor(attach, attackType))
			state->CheckAttacked(this, attach, param, attackType);
	if (attackType != WP_ATTACK_GUN)
		return;
	// A gun round stops at the first body it meets: only the hit nearest to the hero is hurt.
	const irr::core::array<HitInfo_st>& hits = m_weaponInfo.GetHitList();
	int nearest = -1;
	float best = 0.0f;
	// Squared distances are enough to find the smallest one. Of two equally near hits the first in
	// the list is kept.
	for (irr::u32 i = 0; i < hits.size(); ++i)
	{
		const float d = hits[i].point.getDistanceFromSQ(irr::core::vector2d<float>(m_posX, m_posY));
		if (nearest < 0 || d < best)
		{
			nearest = static_cast<int>(i);
			best = d;
		}
	}
	if (nearest >= 0)
		state->DoAttacked(this, hits[static_cast<irr::u32>(nearest)].target, param, attackType);
	// The list must be emptied even when nothing was hurt, or old hits would compete in the next
	// sweep.
	m_weaponInfo.ClearHitList();
}

bool CWorm::GetMuzzle(int anim, int fmodule, bool mirrored, irr::core::vector2d<float>& out) const
{
	const ASprite* sprite = m_sprite.get();
	// The checks run from sprite to animation to frame to module because each index is only
	// meaningful once the one before it is known to exist. On false, `out` keeps its old value.
	if (!sprite || anim < 0 || anim >= sprite->GetNumberOfAnims() || sprite->GetNumberOfAFrames(anim) < 1)
		return false;
	const int frame = sprite->GetFrameFromAFrame(anim, 0);
	if (frame < 0 || frame >= sprite->GetNumberOfFrames() || sprite->GetFrame(frame).numFModules <= fmodule)
		return false;
	int x = 0, y = 0;
	sprite->GetModulePosInAFrame(x, y, anim, 0, fmodule, static_cast<int>(m_posX), static_cast<int>(m_posY),
		mirrored ? ASprite::FLAG_FLIP_X : 0);
	out.set(static_cast<float>(x), static_cast<float>(y));
	return true;
}

bool CWorm::AutoAiming(const int* animTable, float range, int attackType, int& orientation, bool& faceRight,
	irr::core::vector2d<float>& direction)
{
	// Looks for the nearest target and turns its direction into one of five poses, a facing and a
	// shot direction. Returns whether a target was found; the three outputs are set either way, so
	// a caller can shoot without one.
	const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	float aimY;
	irr::core::vector2d<float> muzzle;
	if ((attackType == WP_ATTACK_GUN || attackType == WP_ATTACK_PLASMA) && GetMuzzle(animTable[2], 0, false, muzzle))
		aimY = muzzle.Y;
	else if (attackType == WP_ATTACK_WHIP)
	{
		// The whip's box depends on its animation, so the level pose is set before measuring; this
		// changes what the hero shows. The aim height is a third of the way down: top 100 and
		// bottom 160 give 120.
		SetAnimation(animTable[2], 1, true);
		const irr::core::rect<irr::s32> whipBox = GetActorColBoxInWorld();
		aimY = (2.0f * whipBox.UpperLeftCorner.Y + whipBox.LowerRightCorner.Y) / 3.0f;
	}
	else
		aimY = (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2.0f;
	const irr::core::vector2d<float> from(m_posX, aimY);

	// The nearest target in range; a later one at the same distance wins.
	CActor* target = nullptr;
	// Starting from the squared range makes it the limit too: a target at exactly that distance
	// still counts.
	float best = range * range;
	irr::core::vector2d<float> targetCentre;
	auto consider = [&](CActor* candidate) {
		if (!CanAttackActor(candidate, attackType) || !candidate->IsAutoAimingTarget(attackType))
			return;
		const irr::core::rect<irr::s32> b = candidate->GetActorColBoxInWorld();
		const irr::core::vector2d<float> centre((b.UpperLeftCorner.X + b.LowerRightCorner.X) / 2.0f,
			(b.UpperLeftCorner.Y + b.LowerRightCorner.Y) / 2.0f);
		const float d = centre.getDistanceFromSQ(from);
		if (d <= best)
		{
			best = d;
			target = candidate;
			targetCentre = centre;
		}
	};
	if (RunningLevel* level = Game::m_Curlevel)
	{
		const irr::core::array<CActor*>& actors = level->GetActiveActorList();
		for (irr::u32 i = 0; i < actors.size(); ++i)
			consider(actors[i]);
	}
	for (CAttachActor* attach : Singleton<CAttachActorManager>::GetSingletonPtr()->GetActiveAttachActorList())
		consider(attach);

	bool right = m_bFaceRight;
	const float sign = right ? 1.0f : -1.0f;
	int orient = 2;
	irr::core::vector2d<float> dir(sign, 0.0f);
	const float now = static_cast<float>(Now());
	if (target)
	{
		// A target straight above or below leaves the facing as it was.
		if (targetCentre.X > m_posX)
			right = true;
		else if (targetCentre.X < m_posX)
			right = false;
		const float s = right ? 1.0f : -1.0f;
		dir.set(s, 0.0f);
		const float dx = targetCentre.X - from.X, dy = targetCentre.Y - from.Y;
		if (dx * dx + dy * dy > 0.1f)
		{
			// The factors are the squared tangents of 22.5 and 67.5 degrees, so the slope is
			// sorted into steps of 22.5 degrees without computing an angle. Sectors 0 to 3 lie
			// below the level line and 15 to 12 mirror them above. For dx = 100 and dy = -100,
			// 10000 is not below 10000 but is below 58284: sector 2, mirrored to 13, diagonally
			// up.
			int sector = dy * dy < 0.17157f * dx * dx ? 0 : dy * dy < dx * dx ? 1 : dy * dy < 5.82843f * dx * dx ? 2 : 3;
			if (dy < 0.0f)
				sector = 15 - sector;
			switch (sector)
			{
			case 1:
			case 2:
				orient = 3;
				dir.set(s, 1.0f);
				break;
			case 3:
				orient = 4;
				dir.set(0.0f, 1.0f);
				break;
			case 13:
			case 14:
				orient = 1;
				dir.set(s, -1.0f);
				break;
			case 12:
				orient = 0;
				dir.set(0.0f, -1.0f);
				break;
			default:
				orient = 2;
				dir.set(s, 0.0f);
				break;
			}
			irr::core::vector2d<float> aimMuzzle;
			if ((attackType == WP_ATTACK_GUN || attackType == WP_ATTACK_PLASMA) &&
				GetMuzzle(animTable[orient], 0, !right, aimMuzzle))
			{
				// The pose is one of five, but a gun or plasma shot flies exactly at the target
				// from that pose's muzzle. A target so close that it lies behind the muzzle keeps
				// the pose's direction. Just this refined direction has length 1; a plain diagonal
				// such as (1, 1) is longer.
				const irr::core::vector2d<float> toTarget = targetCentre - aimMuzzle;
				if (toTarget.getLengthSQ() > 0.1f && toTarget.dotProduct(dir) > 0.0f)
					dir = irr::core::vector2d<float>(toTarget).normalize();
			}
		}
		m_lastAimTime = now;
	}
	else
	{
		int kept = -1;
		// For half a second after the last target the hero keeps his pose, so his arm doesn't snap
		// back between two targets. The pose is recognised by the current animation, and the time
		// isn't renewed while it is kept, so it does run out. The first comparison rejects a clock
		// that reads less than the stored time.
		if (now - m_lastAimTime >= 0.0f && now - m_lastAimTime <= 500.0f)
			for (int i = 0; i < 5 && kept < 0; ++i)
				if (m_anim == animTable[i])
					kept = i;
		if (kept >= 0)
		{
			orient = kept;
			dir.set(static_cast<float>(right ? WORM_SHOOT_ORIENT_X[kept] : -WORM_SHOOT_ORIENT_X[kept]),
				static_cast<float>(WORM_SHOOT_ORIENT_Y[kept]));
		}
		else
			m_lastAimTime = now;
	}
	orientation = orient;
	faceRight = right;
	direction = dir;
	return target != nullptr;
}

void CWorm::SetBareState(bool bare)
{
	// Also switches the pad's buttons to match. Without a level or pad only the flag changes.
	m_bBare = bare;
	if (Game::m_Curlevel && Game::m_Curlevel->m_pPad)
		Game::m_Curlevel->m_pPad->SetButtonMode(bare ? BUTTON_MODE_BARE : BUTTON_MODE_NORMAL);
}

void CWorm::StartShootFire()
{
	if (m_pShootFlash)
	{
		m_pShootFlash->m_visible = true;
		m_pShootFlash->m_update = true;
	}
}

void CWorm::EndShootFire()
{
	if (!m_pShootFlash)
		return;
	m_pShootFlash->m_visible = false;
	m_pShootFlash->SetAnimation(5, 1, true);
}

void CWorm::LoadZovBodyAnim()
{
	// The speeds are set on each call, but the two halves are created and loaded once; later calls
	// reuse them.
	m_cutSpeedX = 500.0f;
	m_cutSpeedY = -500.0f;
	if (m_pCutHalves[0])
		return;
	m_bCutPending = true;
	for (int i = 0; i < 2; ++i)
	{
		m_pCutHalves[i] = new AnimObject2D();
		if (m_pCutHalves[i]->Load("data/2d/zov_hurt_05.bsprite", true))
			m_pCutHalves[i]->SetAnimation(i == 0 ? 0 : 2, 1, true);
	}
}

void CWorm::UpdateCutByCentipede(float ms)
{
	const float t = ms / 1000.0f;
	// One half flies left and the other right at the same speed, while both rise and then fall.
	// The positions use the speeds from before this frame's change.
	if (m_pCutHalves[0])
		m_pCutHalves[0]->SetPosition(m_pCutHalves[0]->m_posX - m_cutSpeedX * t, m_pCutHalves[0]->m_posY + m_cutSpeedY * t, 0.0f);
	if (m_pCutHalves[1])
		m_pCutHalves[1]->SetPosition(m_pCutHalves[1]->m_posX + m_cutSpeedX * t, m_pCutHalves[1]->m_posY + m_cutSpeedY * t, 0.0f);
	for (AnimObject2D* half : m_pCutHalves)
		if (half)
			half->Update(ms);
	const float bottom = Game::m_Curlevel ? Game::m_Curlevel->m_camera.GetCameraRect().LowerRightCorner.Y : 0.0f;
	// Finished once the first half is 600 units below the view: the halves are no longer drawn,
	// and the hero is disabled.
	if (m_pCutHalves[0] && m_pCutHalves[0]->m_posY > bottom + 600.0f)
	{
		m_bCutActive = false;
		m_bDisabled = true;
		m_bCutPending = true;
	}
	// The sideways speed drops by 600 per second and stops at zero: from 500 that takes about 0.83
	// s, and without the limit the halves would turn back. The vertical speed grows by the hero's
	// own acceleration.
	m_cutSpeedX = std::max(m_cutSpeedX - 600.0f * t, 0.0f);
	m_cutSpeedY += m_acc.Y * t;
}

// ---------------------------------------------------------------------------------------------
// Hanging and lines

void CWorm::StartHand()
{
	// Gravity and motion stop while he hangs; StopHand puts gravity back, so each start needs its
	// stop. This must run while the frame's line and wheel messages are still in the pool.
	m_acc.set(0.0f, 0.0f);
	m_vel.set(0.0f, 0.0f);
	m_bHanging = true;
	if (MZ_MESSAGE_PACK* line = m_pMsgPool ? m_pMsgPool->GetMsg(0, MZ_TAG_LINE_SYSTEM, -1) : nullptr)
	{
		m_hangLineType = line->m_kind;
		// On a line of type 4 the message carries the remaining vertical distance, and the hero is
		// moved by it so that he hangs right on the line.
		if (line->m_kind == 4)
			SetPosition(m_posX, m_posY + static_cast<float>(line->m_param1), 0.0f);
	}
	if (MZ_MESSAGE_PACK* wheel = m_pMsgPool ? m_pMsgPool->GetMsg(0, TAG_WHEEL, 1) : nullptr)
	{
		m_pBoundActor = static_cast<CActor*>(wheel->m_object);
		if (m_pBoundActor)
		{
			// Answers the wheel's notice with message 1, CWheel::MSG_HANG, which tells it that he
			// hangs now. The bound actor isn't owned here.
			MZ_MESSAGE_PACK answer(GetType(), 1, 0, 0, this);
			m_pBoundActor->ReceiveMsg(answer);
		}
	}
}

void CWorm::StopHand()
{
	// A wheel is told with message 2, CWheel::MSG_LET_GO, and forgotten. After letting go of a
	// plain line m_bRelockLine is cleared instead; EnableLockToLineAfterLeaveLine sets it again
	// once he is away from it.
	if (m_pBoundActor && m_pBoundActor->GetType() == TAG_WHEEL)
	{
		MZ_MESSAGE_PACK answer(GetType(), 2, 0, 0, this);
		m_pBoundActor->ReceiveMsg(answer);
		m_pBoundActor = nullptr;
	}
	else
		m_bRelockLine = false;
	m_bHanging = false;
	m_acc.Y = static_cast<float>(WORM_G);
}

void CWorm::HandInPosition(float x, float y)
{
	// Takes the place of the hand and puts the origin below it, the same offset GetKeyPoint
	// subtracts for a hanging line.
	SetPosition(x, y + static_cast<float>(WORM_KEY_POINT_Y_OFFSET_SLOPE), 0.0f);
}

void CWorm::EnableLockToLineAfterLeaveLine()
{
	MZ_MESSAGE_PACK* line = m_pMsgPool ? m_pMsgPool->GetMsg(0, MZ_TAG_LINE_SYSTEM, -1) : nullptr;
	// No line message, or one of kind 2, means that he is clear of the line he left and may be
	// locked to a line again.
	if (!line || line->m_kind == 2)
	{
		m_bRelockLine = true;
		return;
	}
	// A line of kind 4 is left as it is unless param2 is 1; then the lock is released, but
	// m_bRelockLine isn't set, as it is for the remaining kinds.
	if (line->m_kind == 4 && line->m_param2 != 1)
		return;
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->UnlockActorToLine(this);
	if (line->m_kind != 4)
	{
		level_trace("level: player %d lets go of a line of kind %d in the air at (%.0f, %.0f)\n", m_playerIndex, line->m_kind, m_posX, m_posY);
		m_bRelockLine = true;
	}
}

CWorm* CWorm::CastPointer(CStateMachine* machine)
{
	CActor* actor = machine ? CActorState::GetActor(machine) : nullptr;
	// The cast below is unchecked, so the tag is what guarantees the type: a state of this family
	// must run on a hero's own machine.
	GAME_ASSERT(actor && actor->GetType() == MZ_TAG_WORM, "false");
	return static_cast<CWorm*>(actor);
}
