/*
 * Runs what the heroes meet in the space race: rocks, bubbles, speed balls, shields and guide
 * rings. The manager keeps the level's objects as records sorted from near to far and deals them
 * to a small pool of actors, split evenly between the players. A dealt actor is activated in
 * range, flies towards the camera, may hit a hero or the rival, and on deactivation sets
 * m_bPassed, which frees it for the next record. Forward is negative throughout, so a farther
 * object has a smaller depth. When a player's records run out, the rings are dealt again, closer
 * together, for the final stretch.
 */
#include "CSpaceObject.h"

#include "ActorFamily.h"
#include "CFlyWorm.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CSpaceHUDObject.h"
#include "CSpaceZazUded.h"
#include "CWeaponInfo.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "IPhonePad.h"
#include "LuaScript.h"
#include "Math.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <cmath>
#include <cstdio>

namespace SpaceCfg
{
// Counted in record depths, a tenth of the depths objects fly at. AddSpaceObject overwrites it as
// objects are added, so TABLE_WHOLE_DISTANCE keeps the tuned value for the next race.
float HUD_WHOLE_DISTANCE = -37000.0f;
float SPACE_CAMERA_MAX_DISTANCE = 20000.0f;
unsigned WORM_INVINCIBLE_DURATION = 3;
unsigned WORM_INSANE_SPEED_DURATION = 3;
// Speeds are negative because heroes fly towards smaller depths; a positive value would send them
// backwards.
float SPACE_WORM_NORMAL_SPEED = -3000.0f;
float SPACE_WORM_NORMAL_ACCELERATE = -1400.0f;
float SPACE_WORM_ACCEBALL_DECELERATE = -2800.0f;
float SPACE_WORM_MAX_SPEED = -8000.0f;
float SPACE_WORM_INSANE_SPEED = -12000.0f;
float SPACE_ZAZUDED_NORMAL_SPEED = -6000.0f;
float SPACE_ZAZUDED_NORMAL_ACCELERATE = 0.0f;
float SPACE_ZAZUDED_MAX_SPEED = -6000.0f;
float SPACE_ZAZUDED_SPEED_PERCENT_EASY = 0.6f;
float SPACE_ZAZUDED_SPEED_PERCENT_NORMAL = 0.75f;
float SPACE_ZAZUDED_SPEED_PERCENT_HARD = 0.9f;
float SPACE_ROCK_AVOID_DISTANCE = 1000.0f;
float SPACE_BALL_AVOID_DISTANCE = 2000.0f;
float SPACE_BALL_COLLIDE_DISTANCE = 500.0f;
float SPACE_RINGS_LAST_DIS = -2000.0f;
int HUD_RAVEN_DISTANCE_TO_LEFT_EDGE = 116;
int HUD_BONUS_DISTANCE_TO_TOP_EDGE = 104;
int HUD_RULER_TOP = 74;
int HUD_BONUS_LEFT = 1280 / 6 + 116;
int HUD_SHEILD_RIGHT = 1280 - 146;
float TABLE_WHOLE_DISTANCE = -37000.0f;
} // namespace SpaceCfg

namespace
{

const float kPi = 3.14159265358979f;
const char* const kSpaceSprite = "data/2d/lv02/space.bsprite";
// Nearest distance from the camera at which an object is still projected. As the camera is 500
// behind the hero, an object reaches it 375 behind the hero.
const float kNearCamera = 125.0f;
const float kCameraBehindHero = 500.0f;

// The fly animation of each object kind (classes 16 to 19).
int FlyAnimation(int classId)
{
	switch (classId)
	{
	case CSpaceObject::CLASS_ROCK:
		return 10;
	case CSpaceObject::CLASS_BUBBLE:
		return 11;
	case CSpaceObject::CLASS_SPEED_BALL:
		return 13;
	case CSpaceObject::CLASS_SHIELD:
		return 12;
	default:
		return -1;
	}
}

bool IsDrawingPlayer(int player)
{
	RunningLevel* level = ActorFamily::Level();
	return level && level->m_viewportPlayer == player;
}

bool HeroArrived(int player)
{
	CFlyWorm* hero = SpaceHero(player);
	return hero && hero->m_bArrived;
}

CSpaceHUDObject* RaceHud()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->GetSpaceHUDObject(0) : nullptr;
}

// A tuning value: the table's, unless the table has none (it reads 0), when the compiled-in
// value stands. A zero speed or distance would stall the race or divide by zero.
float ReadNonZero(const char* key, const char* table, float fallback)
{
	const float v = getConfigValue<float>(key, table);
	return v != 0.0f ? v : fallback;
}

int ReadNonZeroInt(const char* key, const char* table, int fallback)
{
	const int v = getConfigValue<int>(key, table);
	return v != 0 ? v : fallback;
}

} // namespace

// Gives null for an index without a main player and for a main player that is not a CFlyWorm, so
// callers have to test the result.
CFlyWorm* SpaceHero(int player)
{
	if (player < 0 || player >= ActorFamily::MainPlayerCount())
		return nullptr;
	return dynamic_cast<CFlyWorm*>(ActorFamily::MainPlayer(player));
}

// Searches the level's actors on every call and gives the first match, or null when the race has
// no rival.
CSpaceZazUded* SpaceRival()
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return nullptr;
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		if (level->m_actors[i] && level->m_actors[i]->m_classID == CSpaceZazUded::CLASS_NUMBER)
			if (CSpaceZazUded* rival = dynamic_cast<CSpaceZazUded*>(level->m_actors[i]))
				return rival;
	return nullptr;
}

CSpaceObjectManager* SpaceObjectManager()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? dynamic_cast<CSpaceObjectManager*>(level->GetSpaceObjectManager()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tunnel objects

CSpaceObject::CSpaceObject()
	: m_fAngle(0.0f), m_fDepth(0.0f), m_fSpin(0.0f), m_fScale(0.0f), m_bCollided(false), m_bPassed(true),
	  m_nPlayer(0), m_fDebrisScale(1.0f), m_bTaken(false)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
	CSpaceObject::Init();
}

CSpaceObject::~CSpaceObject()
{
	CSpaceObject::Release();
}

bool CSpaceObject::Init()
{
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_update = true;
	m_fAngle = m_fDepth = m_fScale = 0.0f;
	m_bCollided = false;
	// A fresh object counts as passed, which is what makes it available to the manager. Code that
	// puts an object to use must clear the flag after calling Init.
	m_bPassed = true;
	m_bTaken = false;
	for (irr::u32 i = 0; i < m_aEffects.size(); ++i)
	{
		m_aEffects[i]->m_update = true;
		m_aEffects[i]->m_visible = false;
	}
	return true;
}

bool CSpaceObject::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	// Rocks and speed balls carry a message tag; the other kinds keep 0.
	if (m_classID == CLASS_ROCK || m_classID == CLASS_SPEED_BALL)
		SetTagByClassId(m_classID);
	// Effects, velocities and accelerations are parallel arrays: index i is the same debris piece
	// in all three, so they must grow and be cleared together.
	for (int i = 0; i < EFFECTS; ++i)
	{
		AnimObject2D* effect = new AnimObject2D();
		if (!effect->Load(kSpaceSprite, true))
		{
			delete effect;
			return false;
		}
		effect->m_update = true;
		effect->m_visible = false;
		m_aEffects.push_back(effect);
		m_aDebrisVelocity.push_back(irr::core::vector2d<float>(0.0f, 0.0f));
		m_aDebrisAccel.push_back(irr::core::vector2d<float>(0.0f, 0.0f));
	}
	return true;
}

// The effect sprites belong to this object and are deleted here; clearing the array makes a second
// call harmless.
bool CSpaceObject::Release()
{
	for (irr::u32 i = 0; i < m_aEffects.size(); ++i)
		delete m_aEffects[i];
	m_aEffects.clear();
	m_aDebrisVelocity.clear();
	m_aDebrisAccel.clear();
	return true;
}

void CSpaceObject::Reset()
{
	CActor::Reset();
	m_bPassed = true;
}

void CSpaceObject::SetTagByClassId(int classId)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(classId == CLASS_ROCK ? TAG_ROCK : (classId == CLASS_SPEED_BALL ? TAG_SPEED_BALL : 0));
}

// Puts a free pool object to use for the next record. False means it is still in use, which tells
// the manager to stop dealing for this frame.
bool CSpaceObject::ResetIfPassed(int classId, float angle, float depth, int player)
{
	if (!m_bPassed)
		return false;
	Init();
	m_classID = classId;
	SetTagByClassId(classId);
	m_fAngle = angle;
	m_fDepth = depth;
	m_nPlayer = player;
	// Has to follow Init, which sets the flag back to true.
	m_bPassed = false;
	m_bTaken = false;
	return true;
}

// Adding 500 puts the camera behind the hero, since forward is negative: a hero at -10000 has the
// camera at -9500.
float CSpaceObject::GetCameraPos(int player)
{
	CFlyWorm* hero = SpaceHero(player);
	return (hero ? hero->m_fDistance : 0.0f) + kCameraBehindHero;
}

bool CSpaceObject::CheckActivate(float, float)
{
	if (m_bPassed)
		return false;
	// With the camera at -9500 and the default range of 20000, an object becomes active once its
	// depth is above -29500.
	return m_fDepth > GetCameraPos(m_nPlayer) - SpaceCfg::SPACE_CAMERA_MAX_DISTANCE;
}

bool CSpaceObject::CheckInActivate(float, float)
{
	if (m_bPassed)
		return false;
	// Visible effects hold the object active, so a burst rock is not handed out again while its
	// pieces still fly. A speed ball's overlay is hidden by Update at the same near limit, so it
	// does not block this.
	for (irr::u32 i = 0; i < m_aEffects.size(); ++i)
		if (m_aEffects[i]->m_visible)
			return false;
	return m_fDepth > GetCameraPos(m_nPlayer) - kNearCamera;
}

void CSpaceObject::Activate()
{
	CActor::Activate();
	// A speed ball uses effect 1 as a spinning overlay, the same sprite that serves as a debris
	// piece when the pool object is a rock.
	if (m_classID == CLASS_SPEED_BALL && m_aEffects.size() > 1)
	{
		m_aEffects[1]->SetAnimation(14, 1, true);
		m_aEffects[1]->m_visible = true;
		m_fSpin = 0.0f;
	}
	ChangeState(CSpaceObjectStateInit::GetSingletonPtr());
}

void CSpaceObject::InActivate()
{
	CActor::InActivate();
	// Returns the object to the pool; the manager can give it another record from now on.
	m_bPassed = true;
	// A bubble that leaves untaken is reported once: m_bTaken is set so a repeated call stays
	// silent.
	if (m_classID == CLASS_BUBBLE && !m_bTaken)
	{
		if (CSpaceHUDObject* hud = RaceHud())
			hud->ComboBreak(m_nPlayer);
		m_bTaken = true;
	}
}

void CSpaceObject::StartAnimation()
{
	const int anim = FlyAnimation(m_classID);
	if (anim >= 0)
		SetAnimation(anim, -1, true);
}

void CSpaceObject::Update()
{
	CActor::Update();
	if (m_classID != CLASS_SPEED_BALL || m_aEffects.size() < 2 || !m_aEffects[1]->m_visible)
		return;
	AnimObject2D* overlay = m_aEffects[1];
	if (m_fDepth > GetCameraPos(m_nPlayer) - kNearCamera)
	{
		overlay->m_visible = false;
		return;
	}
	const float dt = static_cast<float>(GameClockStep());
	// 480 degrees a second, so a 16 ms step turns the overlay by 7.68 degrees and a full turn
	// takes 750 ms.
	m_fSpin += dt * 8.0f * 60.0f / 1000.0f;
	if (m_fSpin >= 360.0f)
		m_fSpin = 0.0f;
	irr::core::quaternion q;
	q.fromAngleAxis(m_fSpin * kPi / 180.0f, irr::core::vector3df(0.0f, 0.0f, -1.0f));
	overlay->GetRenderFX().SetRotate(q);
	overlay->GetRenderFX().m_pivotX = m_posX;
	overlay->GetRenderFX().m_pivotY = m_posY;
	overlay->SetPosition(m_posX, m_posY, 0.0f);
	overlay->Update(dt);
}

// Projects a point on a tunnel of radius 320 onto the screen and returns its scale. The point
// slides along a 15 degree slope with distance, is divided by its depth Z, and the picture is
// rolled by 15 degrees. At angle pi/2 and d = 500, level with the hero, it lands at (0, 320) with
// scale 1.
float CSpaceObject::ProjectTunnel(float angle, float d, float& x, float& y)
{
	static const float s = std::sin(kPi / 12.0f), c = std::cos(kPi / 12.0f);
	// Below the near limit x and y stay untouched and 0 tells the caller there is no position. The
	// limit also keeps Z positive, about 138 at d = 125, so the divisions hold.
	if (d < kNearCamera)
		return 0.0f;
	const float a = angle - kPi / 12.0f;
	const float X = 320.0f * std::cos(a), Y = 320.0f * std::sin(a);
	const float e = d - kCameraBehindHero;
	const float Y2 = Y - e * s;
	const float Z = kCameraBehindHero + e * c;
	x = 500.0f * (X * c - Y2 * s) / Z;
	y = 500.0f * (X * s + Y2 * c) / Z;
	return 500.0f / Z;
}

void CSpaceObject::CalculatePosAndScale()
{
	// Starting from the current position gives ProjectTunnel defined values even when it writes
	// none; a scale of 0 then leaves the object where it was.
	float x = m_posX, y = m_posY;
	m_fScale = ProjectTunnel(m_fAngle, GetCameraPos(m_nPlayer) - m_fDepth, x, y);
	if (m_fScale > 0.0f)
		SetPosition(x, y, m_fDepth);
}

void CSpaceObject::Draw()
{
	if (!m_bActive || !IsDrawingPlayer(m_nPlayer) || Game::m_curLevelType != LEVEL_TYPE_SPACE_RACE ||
		HeroArrived(m_nPlayer))
		return;
	RenderFX& fx = GetRenderFX();
	// A collided object is no longer drawn itself. A rock shows its debris instead; the other
	// kinds simply vanish, though they stay active until they pass the camera.
	if (!m_bCollided)
	{
		fx.SetScale(m_fScale, m_fScale);
		CActor::Draw();
		if (m_classID == CLASS_SPEED_BALL && m_aEffects.size() > 1 && m_aEffects[1]->m_visible)
		{
			m_aEffects[1]->GetRenderFX().SetScale(m_fScale, m_fScale);
			m_aEffects[1]->Draw();
			m_aEffects[1]->GetRenderFX().SetScale(1.0f, 1.0f);
		}
	}
	else if (m_classID == CLASS_ROCK)
	{
		for (irr::u32 i = 0; i < m_aEffects.size(); ++i)
		{
			m_aEffects[i]->GetRenderFX().SetScale(0.2f * m_fDebrisScale, 0.2f * m_fDebrisScale);
			if (m_aEffects[i]->m_visible)
				m_aEffects[i]->Draw();
			m_aEffects[i]->GetRenderFX().SetScale(1.0f, 1.0f);
		}
	}
	fx.SetScale(1.0f, 1.0f);
}

// Hits when the hero is within 22.5 degrees and the object lies from level with the hero to 500
// ahead. For a hero at -10000, an object at -10300 gives dz = -300 and is in reach. The collided
// flag limits each object to one hit.
bool CSpaceObject::IsCollideWithHero()
{
	CFlyWorm* hero = SpaceHero(m_nPlayer);
	if (!hero || m_bCollided)
		return false;
	const float dz = m_fDepth - hero->m_fDistance;
	return std::fabs(hero->m_fAngle - m_fAngle) < kPi / 8.0f && dz >= -500.0f && dz <= 0.0f;
}

// Tells the rival's relation to this object: contact within 200 units and about 2.8 degrees,
// something ahead worth reacting to, or 0. Contact is tested first, so it wins where both could
// apply.
int CSpaceObject::IsCollideWithRaven()
{
	CSpaceZazUded* r = SpaceRival();
	if (!r || m_bCollided)
		return 0;
	const float dz = m_fDepth - r->m_fDepth;
	// A rival standing still has no predicted course: its angle stays where it is.
	const float drift = r->m_bDriftDown ? -kPi / 320.0f : kPi / 320.0f;
	// Predicts the rival's angle when it is 200 short of the object. With dz = -800 and speed
	// -6000 that is 0.1 s away, and a drift of pi/320 thirty times a second adds about 1.7
	// degrees.
	const float p = r->m_fSpeed != 0.0f ? r->m_fAngle + (dz + 200.0f) / r->m_fSpeed * drift * 30.0f : r->m_fAngle;
	const float dp = std::fabs(p - m_fAngle);
	const float dc = std::fabs(r->m_fAngle - m_fAngle);
	const bool contact = dc < kPi / 64.0f && dz >= -200.0f && dz <= 0.0f;
	switch (m_classID)
	{
	case CLASS_ROCK:
		if (contact)
			return RIVAL_ROCK_HIT;
		return dp < kPi / 16.0f && dz >= -SpaceCfg::SPACE_ROCK_AVOID_DISTANCE && dz <= -200.0f ? RIVAL_ROCK_AHEAD : 0;
	case CLASS_BUBBLE:
	case CLASS_SPEED_BALL:
	case CLASS_SHIELD:
		if (contact)
			return RIVAL_BALL_REACHED;
		return dp < kPi / 16.0f && dz >= -SpaceCfg::SPACE_BALL_AVOID_DISTANCE &&
					   dz <= -SpaceCfg::SPACE_BALL_COLLIDE_DISTANCE
				   ? RIVAL_BALL_AHEAD
				   : 0;
	default:
		return 0;
	}
}

// Applies the object's effect on its hero and the race, then marks it used in the manager as well.
// A rock has no case here because ToCollide deals its damage.
void CSpaceObject::Response()
{
	CFlyWorm* hero = SpaceHero(m_nPlayer);
	CSpaceHUDObject* hud = RaceHud();
	// An index outside the HUD's arrays is credited to player 0.
	const int player = m_nPlayer >= 0 && m_nPlayer < CSpaceHUDObject::PLAYERS ? m_nPlayer : 0;
	switch (m_classID)
	{
	case CLASS_SPEED_BALL:
		if (hero)
		{
			hero->m_fSpeed = SpaceCfg::SPACE_WORM_INSANE_SPEED;
			hero->m_fAccelerate = 0.0f;
			// Restarting the timer means a second ball taken during the rush begins it anew.
			hero->m_fInsaneTime = 0.0f;
			hero->m_bInsane = true;
			hero->SetInvincible(static_cast<float>(SpaceCfg::WORM_INSANE_SPEED_DURATION));
			hero->playSound("SFX/WOAHNELI", true, true, true);
		}
		if (m_aEffects.size() > 1)
			m_aEffects[1]->m_visible = false;
		break;
	case CLASS_SHIELD:
		if (hud)
			hud->AddShield(player);
		if (RunningLevel* level = ActorFamily::Level())
			if (level->m_pPad)
				level->m_pPad->SetButtonMode(BUTTON_MODE_SPACE_RACE);
		ActorFamily::PlayOneShot("SFX/GROOVY1");
		break;
	case CLASS_BUBBLE:
	{
		if (hud)
			hud->AddBubble(player);
		Game::AddBubblesCounter(1);
		char name[32];
		std::snprintf(name, sizeof(name), "SFX/DRIP%d", Math::Rand() % 4 + 1);
		ActorFamily::PlayOneShot(name);
		m_bTaken = true;
		break;
	}
	default:
		break;
	}
	// Set before the manager is told, so that its search skips this object and reaches the other
	// player's copy of the same record.
	m_bCollided = true;
	SetCollidedInManager();
}

void CSpaceObject::SetCollidedInManager()
{
	if (CSpaceObjectManager* manager = SpaceObjectManager())
		manager->SetSpaceObjCollided(m_fDepth, m_fAngle);
}

// Answers whether this object is the other copy of a record that was just hit. Exact float
// comparison works because both copies took depth and angle from the same record. True ends the
// manager's search.
bool CSpaceObject::IsNeedSetCollided(float depth, float angle)
{
	if (m_bCollided || m_fDepth != depth || m_fAngle != angle)
		return false;
	// A matching object that has already passed needs no change, but the search can still stop
	// here.
	if (m_bPassed)
		return true;
	m_bCollided = true;
	if (m_classID == CLASS_ROCK && m_bActive)
	{
		static const float c = std::cos(kPi / 12.0f);
		const float d = GetCameraPos(m_nPlayer) - m_fDepth;
		// The same scale ProjectTunnel gives, so the pieces fit the rock's size in this player's
		// view: 1 at d = 500 and smaller farther off.
		m_fDebrisScale = d < kNearCamera ? 0.0f : 500.0f / (500.0f + (d - 500.0f) * c);
		ChangeState(CSpaceObjectStateCollide::GetSingletonPtr());
	}
	return true;
}

// ---------------------------------------------------------------------------------------------
// The objects' states

namespace
{

CSpaceObject* Object(CStateMachine* machine)
{
	CSpaceObject* object = dynamic_cast<CSpaceObject*>(machine);
	GAME_ASSERT(object, "space object");
	return object;
}

// The init state hands over to flying at its first check, without a condition.
CState* ToFly(CStateMachine*)
{
	return CSpaceObjectStateFly::GetSingletonPtr();
}

// Keeps the collide state until the last visible piece has left the view, then sends the object
// through init back to flying. Its collided flag still stands, so it cannot hit again.
CState* ToInitAfterDebris(CStateMachine* machine)
{
	CSpaceObject* object = Object(machine);
	for (irr::u32 i = 0; i < object->m_aEffects.size(); ++i)
		if (object->m_aEffects[i]->m_visible)
			return nullptr;
	return CSpaceObjectStateInit::GetSingletonPtr();
}

// Decides what touching a hero does. A rock goes on to the debris state; the other kinds return to
// init and fly on unseen.
CState* ToCollide(CStateMachine* machine)
{
	CSpaceObject* object = Object(machine);
	if (!object->IsCollideWithHero())
		return nullptr;
	CFlyWorm* hero = SpaceHero(object->m_nPlayer);
	if (object->m_classID == CSpaceObject::CLASS_ROCK)
	{
		// Either the invincible flying state or time left on the invincibility timer protects the
		// hero. The rock bursts in both cases, but only an unprotected hero is given its damage.
		const bool shielded = hero && (hero->GetCurrentState() == CWormStateFlyInvincible::GetSingletonPtr() ||
										  hero->m_fInvincibleTime > 0.0f);
		if (hero && !shielded)
			hero->AddAttacker(object, CWeaponInfo::GetDamage(CSpaceObject::ATTACK_ROCK, hero), CSpaceObject::ATTACK_ROCK);
		ActorFamily::PlayOneShot(shielded ? "SFX/EXPLOSION" : "SFX/BONK8");
		object->Response();
		object->m_fDebrisScale = 1.0f;
		return CSpaceObjectStateCollide::GetSingletonPtr();
	}
	// No damage: the zero-strength entry just registers the ball with the hero.
	if (object->m_classID == CSpaceObject::CLASS_SPEED_BALL && hero)
		hero->AddAttacker(object, 0, 0);
	object->Response();
	object->m_fDebrisScale = 1.0f;
	return CSpaceObjectStateInit::GetSingletonPtr();
}

} // namespace

CSpaceObjectStateInit::CSpaceObjectStateInit()
{
	AddCheck(ToFly);
}

void CSpaceObjectStateInit::Enter(CStateMachine*) {}
void CSpaceObjectStateInit::Update(CStateMachine*) {}
void CSpaceObjectStateInit::Exit(CStateMachine*) {}

CSpaceObjectStateFly::CSpaceObjectStateFly()
{
	AddCheck(ToCollide);
}

void CSpaceObjectStateFly::Enter(CStateMachine* machine)
{
	// Chosen on each entry because a pool object can come back as a different class.
	Object(machine)->StartAnimation();
}

void CSpaceObjectStateFly::Update(CStateMachine* machine)
{
	CSpaceObject* object = Object(machine);
	// Asked every frame, so the rival hears of an object ahead for as long as it stays in the
	// warning range.
	const int f = object->IsCollideWithRaven();
	bool tell = f != 0;
	// The rival has taken the object, so it is used up for the heroes too. Of the collectable
	// kinds, only the speed ball is reported to the rival as reached.
	if (f == CSpaceObject::RIVAL_BALL_REACHED)
	{
		object->m_bCollided = true;
		object->SetCollidedInManager();
		tell = object->m_classID == CSpaceObject::CLASS_SPEED_BALL;
	}
	if (tell)
		if (CSpaceZazUded* rival = SpaceRival())
		{
			// All kinds go out under the rock tag; the value f tells the rival what happened.
			MZ_MESSAGE_PACK pack(CSpaceObject::TAG_ROCK, f, 0, 0, object);
			rival->ReceiveMsg(pack);
		}
	object->CalculatePosAndScale();
}

void CSpaceObjectStateFly::Exit(CStateMachine*) {}

CSpaceObjectStateCollide::CSpaceObjectStateCollide()
{
	AddCheck(ToInitAfterDebris);
}

void CSpaceObjectStateCollide::Enter(CStateMachine* machine)
{
	CSpaceObject* object = Object(machine);
	object->m_visible = false;
	for (irr::u32 i = 0; i < object->m_aEffects.size(); ++i)
	{
		// Each piece flies off in a random direction, -180 to 179 degrees, at 800 units a second,
		// with an acceleration of 100 along y.
		const float phi = static_cast<float>(Math::Rand(360) - 180) * kPi / 180.0f;
		object->m_aDebrisVelocity[i].set(800.0f * std::cos(phi), 800.0f * std::sin(phi));
		object->m_aDebrisAccel[i].set(0.0f, 100.0f);
		AnimObject2D* piece = object->m_aEffects[i];
		piece->SetAnimation(10, -1, true);
		piece->SetPosition(object->m_posX, object->m_posY, 0.0f);
		piece->m_visible = true;
	}
}

void CSpaceObjectStateCollide::Update(CStateMachine* machine)
{
	CSpaceObject* object = Object(machine);
	const float t = static_cast<float>(GameClockStep()) / 1000.0f;
	const float w = static_cast<float>(SCREEN_WIDTH / 3), h = static_cast<float>(SCREEN_HEIGHT / 3);
	for (irr::u32 i = 0; i < object->m_aEffects.size(); ++i)
	{
		AnimObject2D* piece = object->m_aEffects[i];
		irr::core::vector2d<float>& v = object->m_aDebrisVelocity[i];
		const irr::core::vector2d<float> v2 = v + object->m_aDebrisAccel[i] * t;
		// Moves by the mean of the old and new velocity, which is exact for constant acceleration:
		// from rest at 100, a 0.1 s step ends at speed 10 and moves 0.5.
		const float y = piece->m_posY + (v.Y + v2.Y) / 2.0f * t;
		const float x = piece->m_posX + (v.X + v2.X) / 2.0f * t;
		// A piece is hidden a third of the screen size from the origin on either axis and is not
		// shown again by this state. ToInitAfterDebris waits for exactly this.
		if (y >= h || x >= w || y <= -h || x <= -w)
			piece->m_visible = false;
		else
			piece->SetPosition(x, y, 0.0f);
		v = v2;
	}
}

void CSpaceObjectStateCollide::Exit(CStateMachine*) {}

// ---------------------------------------------------------------------------------------------
// Guide rings

CSpaceRing::CSpaceRing() : m_nRingPlayer(0), m_bFinalStretch(false), m_nAlpha(255)
{
}

bool CSpaceRing::Init()
{
	m_bFinalStretch = false;
	return true;
}

// Like the base version, but the owner goes into m_nRingPlayer, which the ring's own checks and
// drawing use. Both Init calls are needed: the base one clears the flight data, the ring's clears
// the final stretch mark.
bool CSpaceRing::ResetIfPassed(int classId, float angle, float depth, int player)
{
	if (!m_bPassed)
		return false;
	CSpaceObject::Init();
	Init();
	m_classID = classId;
	m_fAngle = angle;
	m_fDepth = depth;
	m_nRingPlayer = player;
	m_bPassed = false;
	return true;
}

bool CSpaceRing::CheckActivate(float, float)
{
	if (m_bPassed)
		return false;
	// Rings have no range limit: a dealt ring can activate at any distance, as long as its hero
	// has not reached the finish.
	CFlyWorm* hero = SpaceHero(m_nRingPlayer);
	return !hero || hero->m_fDistance > SpaceCfg::FinishDepth();
}

bool CSpaceRing::CheckInActivate(float, float)
{
	if (m_bPassed)
		return false;
	return m_fDepth > GetCameraPos(m_nRingPlayer) - kNearCamera;
}

void CSpaceRing::Activate()
{
	// Calls CActor directly, which leaves out the speed ball's overlay.
	CActor::Activate();
	ChangeState(CSpaceObjectStateInit::GetSingletonPtr());
}

void CSpaceRing::InActivate()
{
	CActor::InActivate();
	m_bPassed = true;
}

void CSpaceRing::StartAnimation()
{
	// m_bFinalStretch has to be set before the ring enters the fly state, which is where this is
	// called.
	SetAnimation(m_bFinalStretch ? 6 : 5, -1, true);
}

// Places the ring on a bend of radius 30000, with t as the angle travelled along it. At d = 500 t
// is 0, so the ring is centred at (0, 0) with scale 2; at d = 15500 t is 0.5 and the scale is
// about 0.07.
void CSpaceRing::CalculatePosAndScale()
{
	static const float s = std::sin(kPi / 12.0f), c = std::cos(kPi / 12.0f);
	const float d = GetCameraPos(m_nRingPlayer) - m_fDepth;
	if (d < kNearCamera)
	{
		m_fScale = 0.0f;
		return;
	}
	const float t = (d - 500.0f) / 30000.0f;
	const float st = std::sin(t);
	// Worked out in double because 1 - cos(t) loses most of its digits in float when t is small.
	const float X = static_cast<float>(-30000.0 * (1.0 - std::cos(static_cast<double>(t))));
	const float A = 30000.0f * st * -s;
	const float Z = 500.0f + 30000.0f * st * c;
	m_fScale = 1000.0f / Z;
	// For a ring m_fAngle holds the turn along the bend, which Draw uses to face it; it is not a
	// place on the tunnel wall.
	m_fAngle = t;
	SetPosition(500.0f * (X * c - A * s) / Z, 500.0f * (X * s + A * c) / Z, m_fDepth - 30000.0f);
	// Rings fade as they near the camera: alpha is 255 at d = 11125, 135 at 5125 and 35 at the
	// near limit, so it stays within a byte.
	m_nAlpha = d <= 11125.0f ? static_cast<int>((d - kNearCamera) / 50.0f + 35.0f) : 255;
	const irr::u32 colour = (static_cast<irr::u32>(m_nAlpha) << 24) | 0xFFFFFFu;
	GetRenderFX().SetColors(colour, colour, colour, colour);
}

void CSpaceRing::Draw()
{
	if (!m_bActive || !IsDrawingPlayer(m_nRingPlayer) || HeroArrived(m_nRingPlayer))
		return;
	// Turns the ring with the bend, then adds the same 15 degree roll that the tunnel projection
	// uses.
	irr::core::quaternion turn, roll;
	turn.fromAngleAxis(m_fAngle, irr::core::vector3df(0.0f, 1.0f, 0.0f));
	roll.fromAngleAxis(kPi / 12.0f, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	turn *= roll;
	RenderFX& fx = GetRenderFX();
	fx.SetRotate(turn);
	fx.m_pivotX = m_posX;
	fx.m_pivotY = m_posY;
	fx.SetScale(m_fScale, m_fScale);
	CActor::Draw();
	fx.SetScale(1.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The manager

CSpaceObjectManager::CSpaceObjectManager()
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
	CSpaceObjectManager::Init();
}

CSpaceObjectManager::~CSpaceObjectManager()
{
	CSpaceObjectManager::Release();
}

// Empties the tables without deleting actors; the manager holds plain pointers to them, and its
// Release clears just the records.
bool CSpaceObjectManager::Init()
{
	for (int i = 0; i < POOL_SIZE; ++i)
		m_apPool[i] = nullptr;
	for (int p = 0; p < PLAYERS; ++p)
	{
		for (int i = 0; i < RINGS_PER_PLAYER; ++i)
			m_apRings[i][p] = nullptr;
		m_anPoolCursor[p] = m_anRingCursor[p] = m_anRingCount[p] = m_anRecordCursor[p] = 0;
		m_afRingDepth[p] = 0.0f;
		m_afRingStep[p] = -1000.0f;
		m_abFinalStretch[p] = false;
	}
	m_nPoolCount = 0;
	m_fFarthestDepth = 0.0f;
	// Must come before the next step, as it may load a new TABLE_WHOLE_DISTANCE.
	RefreshLua();
	// Each race starts from the table's length; the last race's computed one must not stay.
	SpaceCfg::HUD_WHOLE_DISTANCE = SpaceCfg::TABLE_WHOLE_DISTANCE;
	m_aRecords.clear();
	return true;
}

bool CSpaceObjectManager::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	for (int p = 0; p < PLAYERS; ++p)
		m_afRingDepth[p] = static_cast<float>(m_params[POSY]) * 10.0f;
	return true;
}

// Rewinds every player to the first record and makes used records available again.
void CSpaceObjectManager::Reset()
{
	for (int p = 0; p < PLAYERS; ++p)
	{
		m_anRecordCursor[p] = 0;
		m_afRingDepth[p] = static_cast<float>(m_params[POSY]) * 10.0f;
		m_afRingStep[p] = -1000.0f;
	}
	for (irr::u32 i = 0; i < m_aRecords.size(); ++i)
		m_aRecords[i].m_bCollided = false;
}

bool CSpaceObjectManager::Release()
{
	m_aRecords.clear();
	return true;
}

// Each fallback is the current value, so a missing key leaves the setting as it stands.
void CSpaceObjectManager::RefreshLua()
{
	static bool loaded = false;
	const char* table = "SpaceObjectCfg";
	if (!ActorFamily::ReadTuningNow(loaded, table))
		return;
	using namespace SpaceCfg;
	TABLE_WHOLE_DISTANCE = ReadNonZero("HUD_WHOLE_DISTANCE", table, TABLE_WHOLE_DISTANCE);
	SPACE_CAMERA_MAX_DISTANCE = ReadNonZero("SPACE_CAMERA_MAX_DISTANCE", table, SPACE_CAMERA_MAX_DISTANCE);
	// The value passes through float and is cut to a whole number, so 2.5 becomes 2.
	WORM_INVINCIBLE_DURATION = static_cast<unsigned>(
		ReadNonZero("WORM_INVINCIBLE_DURATION", table, static_cast<float>(WORM_INVINCIBLE_DURATION)));
	WORM_INSANE_SPEED_DURATION = static_cast<unsigned>(
		ReadNonZero("WORM_INSANE_SPEED_DURATION", table, static_cast<float>(WORM_INSANE_SPEED_DURATION)));
	SPACE_WORM_NORMAL_SPEED = ReadNonZero("SPACE_WORM_NORMAL_SPEED", table, SPACE_WORM_NORMAL_SPEED);
	// Read without a fallback, since an acceleration of 0 is a valid setting; a missing key
	// therefore gives 0.
	SPACE_WORM_NORMAL_ACCELERATE = getConfigValue<float>("SPACE_WORM_NORMAL_ACCELERATE", table);
	SPACE_WORM_ACCEBALL_DECELERATE = ReadNonZero("SPACE_WORM_ACCEBALL_DECELERATE", table, SPACE_WORM_ACCEBALL_DECELERATE);
	SPACE_WORM_MAX_SPEED = ReadNonZero("SPACE_WORM_MAX_SPEED", table, SPACE_WORM_MAX_SPEED);
	SPACE_WORM_INSANE_SPEED = ReadNonZero("SPACE_WORM_INSANE_SPEED", table, SPACE_WORM_INSANE_SPEED);
	SPACE_ZAZUDED_NORMAL_SPEED = ReadNonZero("SPACE_ZAZUDED_NORMAL_SPEED", table, SPACE_ZAZUDED_NORMAL_SPEED);
	SPACE_ZAZUDED_NORMAL_ACCELERATE = getConfigValue<float>("SPACE_ZAZUDED_NORMAL_ACCELERATE", table);
	SPACE_ZAZUDED_MAX_SPEED = ReadNonZero("SPACE_ZAZUDED_MAX_SPEED", table, SPACE_ZAZUDED_MAX_SPEED);
	SPACE_ZAZUDED_SPEED_PERCENT_EASY = ReadNonZero("SPACE_ZAZUDED_SPEED_PERCENT_EASY", table, SPACE_ZAZUDED_SPEED_PERCENT_EASY);
	SPACE_ZAZUDED_SPEED_PERCENT_NORMAL =
		ReadNonZero("SPACE_ZAZUDED_SPEED_PERCENT_NORMAL", table, SPACE_ZAZUDED_SPEED_PERCENT_NORMAL);
	SPACE_ZAZUDED_SPEED_PERCENT_HARD = ReadNonZero("SPACE_ZAZUDED_SPEED_PERCENT_HARD", table, SPACE_ZAZUDED_SPEED_PERCENT_HARD);
	SPACE_ROCK_AVOID_DISTANCE = ReadNonZero("SPACE_ROCK_AVOID_DISTANCE", table, SPACE_ROCK_AVOID_DISTANCE);
	SPACE_BALL_AVOID_DISTANCE = ReadNonZero("SPACE_BALL_AVOID_DISTANCE", table, SPACE_BALL_AVOID_DISTANCE);
	SPACE_BALL_COLLIDE_DISTANCE = ReadNonZero("SPACE_BALL_COLLIDE_DISTANCE", table, SPACE_BALL_COLLIDE_DISTANCE);
	SPACE_RINGS_LAST_DIS = ReadNonZero("SPACE_RINGS_LAST_DIS", table, SPACE_RINGS_LAST_DIS);
	HUD_RAVEN_DISTANCE_TO_LEFT_EDGE = ReadNonZeroInt("HUD_RAVEN_DISTANCE_TO_LEFT_EDGE", table, HUD_RAVEN_DISTANCE_TO_LEFT_EDGE);
	HUD_BONUS_DISTANCE_TO_TOP_EDGE = ReadNonZeroInt("HUD_BONUS_DISTANCE_TO_TOP_EDGE", table, HUD_BONUS_DISTANCE_TO_TOP_EDGE);
	HUD_RULER_TOP = ReadNonZeroInt("HUD_RULER_TOP", table, HUD_RULER_TOP);
	HUD_BONUS_LEFT = ReadNonZeroInt("HUD_BONUS_LEFT", table, HUD_BONUS_LEFT);
	HUD_SHEILD_RIGHT = ReadNonZeroInt("HUD_SHEILD_RIGHT", table, HUD_SHEILD_RIGHT);
}

// Between 1 and PLAYERS, so it can divide the pool and index the per-player arrays.
int CSpaceObjectManager::PoolPlayers() const
{
	const int n = ActorFamily::MainPlayerCount();
	return n < 1 ? 1 : (n > PLAYERS ? PLAYERS : n);
}

// Stores one level record and, while there is room, creates a pool actor for it. The actor is not
// tied to this record; the manager deals it whichever comes next.
CActor* CSpaceObjectManager::AddSpaceObject(short* record)
{
	const int classId = record[CLASS_ID];
	const float recordDepth = static_cast<float>(record[POSY]) * 4.0f;
	// The farthest object sets the length of the race. A POSY of -9000 gives a record depth of
	// -36000, a whole distance of -38000 with the default last-ring distance, and an object depth
	// of -360000.
	if (m_fFarthestDepth > recordDepth)
	{
		m_fFarthestDepth = recordDepth;
		SpaceCfg::HUD_WHOLE_DISTANCE = recordDepth + SpaceCfg::SPACE_RINGS_LAST_DIS;
	}
	// Maps the x offset from the manager to a half circle: 0 gives pi/2, half a screen to the
	// right 0, half a screen to the left pi. Anything wider is clamped.
	float angle = static_cast<float>(record[POSX] - m_params[POSX]) * -kPi / static_cast<float>(SCREEN_WIDTH) + kPi / 2.0f;
	if (angle < 0.0f)
		angle = 0.0f;
	else if (angle > kPi)
		angle = kPi;
	const SpaceObjProperty property = {classId, angle, recordDepth * 10.0f, false};
	// Keeps the records in falling depth, nearest first, which dealing by a simple cursor depends
	// on. Records of equal depth stay in the order they came.
	irr::u32 at = 0;
	while (at < m_aRecords.size() && m_aRecords[at].m_fDepth >= property.m_fDepth)
		++at;
	m_aRecords.insert(property, at);
	// The record is already stored, so with a full pool the object still appears later through a
	// reused actor.
	if (m_nPoolCount >= POOL_SIZE)
		return nullptr;
	CSpaceObject* object = new CSpaceObject();
	m_apPool[m_nPoolCount++] = object;
	return object;
}

CActor* CSpaceObjectManager::AddSpaceRing(short*)
{
	// Fills player 0's set before player 1's; null once every set is full.
	for (int p = 0; p < PoolPlayers(); ++p)
		if (m_anRingCount[p] < RINGS_PER_PLAYER)
		{
			CSpaceRing* ring = new CSpaceRing();
			m_apRings[m_anRingCount[p]++][p] = ring;
			return ring;
		}
	return nullptr;
}

// Drops a pointer to an actor that is going away. The entries behind it move up so the arrays stay
// without gaps, as the loops use them up to the count without testing for null.
void CSpaceObjectManager::ForgetActor(CActor* actor)
{
	for (int i = 0; i < m_nPoolCount; ++i)
		if (m_apPool[i] == actor)
		{
			for (int j = i; j + 1 < m_nPoolCount; ++j)
				m_apPool[j] = m_apPool[j + 1];
			m_apPool[--m_nPoolCount] = nullptr;
			return;
		}
	for (int p = 0; p < PLAYERS; ++p)
		for (int i = 0; i < m_anRingCount[p]; ++i)
			if (m_apRings[i][p] == actor)
			{
				for (int j = i; j + 1 < m_anRingCount[p]; ++j)
					m_apRings[j][p] = m_apRings[j + 1][p];
				m_apRings[--m_anRingCount[p]][p] = nullptr;
				return;
			}
}

void CSpaceObjectManager::Update()
{
	if (!m_bActive)
		return;
	ManageSpaceObjects();
	ManageSpaceRings();
}

// Deals each player's next records to that player's part of the pool. With 21 actors and two
// players, each part has 10, starting at 0 and 10, and the last actor stays idle. Every player
// walks the whole record list with a cursor of their own.
void CSpaceObjectManager::ManageSpaceObjects()
{
	if (m_nPoolCount == 0)
		return;
	const int n = PoolPlayers();
	const int per = m_nPoolCount / n;
	// A part of size zero (fewer objects than players) has nothing to hand out.
	if (per == 0)
		return;
	const int records = static_cast<int>(m_aRecords.size());
	for (int p = 0; p < n; ++p)
	{
		if (m_abFinalStretch[p])
			continue;
		const int base = p * per;
		if (m_anRecordCursor[p] < records)
		{
			// The modulo keeps the cursor inside the part even if the pool has shrunk since.
			const int start = m_anPoolCursor[p] % per;
			int i = start;
			do
			{
				// Skips objects already used up in the other player's view.
				while (m_anRecordCursor[p] < records && m_aRecords[m_anRecordCursor[p]].m_bCollided)
					++m_anRecordCursor[p];
				if (m_anRecordCursor[p] >= records)
					break;
				const SpaceObjProperty& r = m_aRecords[m_anRecordCursor[p]];
				// Actors are dealt in turn, so the one at the cursor has been out longest. If it
				// is still flying, dealing stops and tries the same actor and record next frame.
				if (!m_apPool[base + i]->ResetIfPassed(r.m_nClassId, r.m_fAngle, r.m_fDepth, p))
					break;
				++m_anRecordCursor[p];
				i = (i + 1) % per;
			} while (i != start && m_anRecordCursor[p] < records);
			m_anPoolCursor[p] = i;
			continue;
		}
		// All records are dealt, but the final stretch waits until the last object of this player
		// has passed.
		for (int i = 0; i < per; ++i)
			if (!m_apPool[base + i]->CheckifPassed())
				goto next_player;
		// Rings now start at the farthest object and stand 200 apart instead of 1000. Marking them
		// all as passed frees even those in flight, so ManageSpaceRings can deal the whole set
		// again.
		m_anRingCursor[p] = 0;
		m_afRingDepth[p] = m_fFarthestDepth * 10.0f;
		m_afRingStep[p] = -200.0f;
		for (int i = 0; i < m_anRingCount[p]; ++i)
			m_apRings[i][p]->m_bPassed = true;
		m_abFinalStretch[p] = true;
	next_player:;
	}
}

// Lays rings at even steps ahead of each player, reusing them in turn. From depth 0 the first ones
// stand at 0, -1000 and -2000; the first ring still in use ends the round.
void CSpaceObjectManager::ManageSpaceRings()
{
	for (int p = 0; p < PoolPlayers(); ++p)
	{
		const int count = m_anRingCount[p];
		if (count == 0)
			return;
		const int start = m_anRingCursor[p] % count;
		int j = start;
		do
		{
			CSpaceRing* ring = m_apRings[j][p];
			if (!ring->ResetIfPassed(CSpaceObject::CLASS_RING, 0.0f, m_afRingDepth[p], p))
				break;
			// Set after ResetIfPassed, which clears it.
			if (m_abFinalStretch[p])
				ring->m_bFinalStretch = true;
			m_afRingDepth[p] += m_afRingStep[p];
			j = (j + 1) % count;
		} while (j != start);
		m_anRingCursor[p] = j;
	}
}

// Removes an object from both players' races once someone has taken or hit it. With a single
// player there is no second copy, so nothing is done.
void CSpaceObjectManager::SetSpaceObjCollided(float depth, float angle)
{
	if (ActorFamily::MainPlayerCount() < 2)
		return;
	bool found = false;
	for (irr::u32 i = 0; i < m_aRecords.size() && !found; ++i)
		if (m_aRecords[i].m_fDepth == depth)
		{
			// Marking the record covers a player who has not been dealt it yet; the pool search
			// below covers one who already has it in flight.
			m_aRecords[i].m_bCollided = true;
			found = true;
		}
	if (!found)
		return;
	for (int i = 0; i < m_nPoolCount; ++i)
		if (m_apPool[i]->IsNeedSetCollided(depth, angle))
			return;
}

// Hides the rings without freeing them: m_bPassed is left alone, so this call does not cause them
// to be dealt again.
void CSpaceObjectManager::SetRingsInvisible(int player)
{
	GAME_ASSERT(player >= 0 && player < PLAYERS, "player");
	if (player < 0 || player >= PLAYERS)
		return;
	for (int i = 0; i < m_anRingCount[player]; ++i)
		m_apRings[i][player]->m_visible = false;
}
