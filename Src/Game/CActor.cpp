/*
 * Runs the life of a level actor: a record fills its fields, a view test wakes it at its starting
 * place, frame updates run its states and animation, and another view test tells when it may
 * sleep. Hits are only recorded when they arrive; they stay readable through the actor's next
 * state update and are then forgotten. Hit points change through SetHP, which also decides the
 * kill score, so the attacker has to be recorded before the points are taken. The collision and
 * attack boxes come from the current sprite frame, while the physics body has its own shape and is
 * made and destroyed separately.
 */
#include "CActor.h"

#include "ActorSprites.h"
#include "ASprite.h"
#include "CMySoundManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>

// Without a script state the result is 0. A level factor of 0 means "not set" and falls back to
// the game's difficulty, where numbers outside 1 to 3 use "easy". With T = int, a table value of
// 25 and a factor of 0.5 give 12.5, returned as 12.
template <typename T>
T GetMaxHPFromLua(const char* name)
{
	if (!L)
		return T(0);
	float factor = Game::GetCurLevelDifficulty();
	if (factor == 0.0f)
	{
		static const char* const kDifficultyKeys[] = {"easy", "normal", "hard", "original"};
		const int difficulty = Game::GetDifficulty();
		const char* key = difficulty >= 1 && difficulty <= 3 ? kDifficultyKeys[difficulty] : kDifficultyKeys[0];
		factor = getConfigValue<float>(key, "maxhp_reduce_percent");
	}
	return static_cast<T>(getConfigValue<T>(name, "actor_maxhp") * factor);
}

// The template's body is visible only here, so other sources can link against just these two
// forms.
template int GetMaxHPFromLua<int>(const char* name);
template float GetMaxHPFromLua<float>(const char* name);

// Both owned pointers start null because Init() creates a sound list only when it finds none. The
// 500 maximum hit points also keep ReadParams from using the record's value, which it takes only
// when the maximum is 0.
CActor::CActor()
	: m_vel(0.0f, 0.0f), m_acc(0.0f, 0.0f), m_velLimit{}, m_pBoundActor(nullptr), m_bLinePhysics(false),
	  m_bFaceRight(false), m_HP(0), m_reserved(0), m_autoAimMask(0xFFFFFFFFu), m_bActive(false), m_bReappear(true),
	  m_bDisabled(false), m_initPos(0.0f, 0.0f), m_bInitFaceRight(false), m_maxHP(500), m_initAnim(0), m_initFrame(0),
	  m_classID(0), m_ID(0), m_pBody(nullptr), m_pShapeDef(nullptr), m_pShape(nullptr), m_pSounds(nullptr),
	  m_flags(0), m_depth(0.0f), m_angle(0.0f), m_killScore(0)
{
	std::memset(m_params, 0, sizeof m_params);
	CActor::Init();
}

// The owned pointers are cleared before anything else can read them. The copy starts with an empty
// shape, which CreatePhysics fills on demand, and a sound list of its own, so the two destructors
// never free the same object.
CActor::CActor(const CActor& other) : Typeable(other), AnimObject2D(other), CStateMachine(other), CAttackable(other)
{
	m_pShapeDef = nullptr;
	m_pSounds = nullptr;
	CopyFrom(other);
	m_pSounds = new CMySoundManager();
}

CActor& CActor::operator=(const CActor& other)
{
	if (this != &other)
	{
		AnimObject2D::operator=(other);
		CStateMachine::operator=(other);
		m_type = other.m_type;
		CopyFrom(other);
	}
	return *this;
}

// Every member but the owned shape definition and sound list, which stay the copy's own, and the
// physics body, which belongs to the original: a copy gets its own when it is activated.
void CActor::CopyFrom(const CActor& other)
{
	std::memcpy(m_params, other.m_params, sizeof m_params);
	m_vel = other.m_vel;
	m_acc = other.m_acc;
	m_velLimit = other.m_velLimit;
	m_pBoundActor = other.m_pBoundActor;
	m_bLinePhysics = other.m_bLinePhysics;
	m_bFaceRight = other.m_bFaceRight;
	m_HP = other.m_HP;
	m_reserved = other.m_reserved;
	m_autoAimMask = other.m_autoAimMask;
	m_bActive = other.m_bActive;
	m_bReappear = other.m_bReappear;
	m_bDisabled = other.m_bDisabled;
	m_attacker = other.m_attacker;
	m_initPos = other.m_initPos;
	m_bInitFaceRight = other.m_bInitFaceRight;
	m_maxHP = other.m_maxHP;
	m_initAnim = other.m_initAnim;
	m_initFrame = other.m_initFrame;
	m_classID = other.m_classID;
	m_ID = other.m_ID;
	m_pBody = nullptr;
	m_pShape = nullptr;
	// These properties point back at their actor. Copied, they would name the original, so they
	// start blank and CreatePhysics fills them in.
	m_shapeProps = ShapeProperties();
	// Children and triggers are not owned: the copy refers to the same objects as the original.
	m_children = other.m_children;
	m_flags = other.m_flags;
	m_bandTriggerIDs = other.m_bandTriggerIDs;
	m_bandTriggers = other.m_bandTriggers;
	m_depth = other.m_depth;
	m_angle = other.m_angle;
	m_killScore = other.m_killScore;
}

CActor::~CActor()
{
	// A world must not keep a body that points at an actor that is gone.
	if (m_pBody && !m_pBody->GetWorld()->IsLocked())
		m_pBody->GetWorld()->DestroyBody(m_pBody);
	CActor::Release();
}

// May run again after construction: an existing sound list is kept, not replaced and leaked.
bool CActor::Init()
{
	m_pShape = nullptr;
	ResetVLimit();
	if (!m_pSounds)
		m_pSounds = new CMySoundManager();
	return true;
}

// The maximum has to be set first, because SetHP caps the hit points at it.
void CActor::RefreshMaxHP(const char* key)
{
	if (HasScriptFunction("actor_maxhp"))
		m_maxHP = GetMaxHPFromLua<int>(key);
	SetHP(m_maxHP);
}

// Clearing the pointers makes a second call harmless, which matters because the destructor calls
// this again after an explicit release. Sound calls made in between do nothing.
bool CActor::Release()
{
	delete m_pShapeDef;
	m_pShapeDef = nullptr;
	delete m_pSounds;
	m_pSounds = nullptr;
	return true;
}

void CActor::Update(float dt)
{
	AnimObject2D::Update(dt);
}

// A non-negative m_anim means an animation is playing and m_aframe counts within it; a negative
// one means the fixed frame m_frameId is shown. The boxes and Draw ask this first so that the
// sprite is not indexed out of range.
bool CActor::IsFrameValid() const
{
	if (!m_sprite)
		return false;
	if (m_anim >= 0)
		return m_anim < m_sprite->GetNumberOfAnims() && m_aframe >= 0 && m_aframe < m_sprite->GetNumberOfAFrames(m_anim);
	return m_frameId >= 0 && m_frameId < m_sprite->GetNumberOfFrames();
}

void CActor::Draw()
{
	if (!m_bActive)
		return;
	// A fixed frame the sprite lacks (a record's FRAME_ID out of range) shows nothing.
	if (IsFrameValid())
		AnimObject2D::Draw();
	// Runs even when no valid frame was drawn, but only for an active actor and only when Draw is
	// called.
	PostUpdate();
}

// The record has to be read first: LoadRes picks the sprite by the class id it stores.
bool CActor::Init(const short* record)
{
	ReadParams(record);
	return LoadRes();
}

bool CActor::LoadRes()
{
	const char* file = GetActorSpriteFile(m_classID);
	return file && Load(file, true);
}

void CActor::Reset()
{
	SetHP(m_maxHP);
	m_reserved = 0;
	m_flags = 0;
	m_bReappear = true;
	m_bLinePhysics = false;
	m_bFaceRight = false;
	m_bDisabled = false;
	m_pBoundActor = nullptr;
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
}

// The states run before the attack record is cleared, so they can still read the hits that arrived
// since the last update. A hit this actor receives while its own states run is cleared in the same
// call.
void CActor::Update()
{
	if (!m_bActive)
		return;
	CStateMachine::Update();
	CleanAttackerInfo();
	Update(static_cast<float>(GameClockStep()));
	if (m_pSounds)
		m_pSounds->MySoundUpdate();
}

irr::core::position2d<float> CActor::GetWorldPos()
{
	return irr::core::position2d<float>(m_posX, m_posY);
}

void CActor::SetPosition(float x, float y, float z)
{
	m_posX = x;
	m_posY = y;
	m_posZ = z;
}

// Hits of 10, 30 and 20 between two updates leave the 30. No hit points are taken here; that is
// left to whoever reads the record.
void CActor::AddAttacker(const AttackerInfo& info)
{
	if (m_attacker.m_pAttacker && info.m_damage < m_attacker.m_damage)
	{
		// Of the hits taken between two updates only the strongest counts.
		level_trace("level: actor %d keeps a hit of kind %d (%d hit points) over a weaker one of kind %d (%d) before its update\n",
			m_ID, m_attacker.m_kind, m_attacker.m_damage, info.m_kind, info.m_damage);
		return;
	}
	m_attacker = info;
}

void CActor::AddAttacker(CActor* attacker, int damage, int kind)
{
	AttackerInfo info;
	info.m_pAttacker = attacker;
	info.m_damage = damage;
	info.m_kind = kind;
	AddAttacker(info);
}

void CActor::CleanAttackerInfo()
{
	m_attacker = AttackerInfo();
}

// The range test comes before the shift, since shifting a 32-bit value by 32 or more is undefined.
bool CActor::IsAutoAimingTarget(int n)
{
	return n >= 0 && n < 32 && (m_autoAimMask & (1u << n)) != 0;
}

// With a maximum of 500, 480 + 50 is stored as 500, and 30 - 50 as 0. Scoring is checked after the
// new value is stored because it depends on it.
void CActor::SetHP(int hp)
{
	m_HP = hp > 0 ? std::min(hp, m_maxHP) : 0;
	CalculateScores();
}

void CActor::AddHP(int hpIncrease)
{
	GAME_ASSERT(hpIncrease >= 0, "AddHP: hpIncrease >= 0");
	SetHP(m_HP + hpIncrease);
}

void CActor::DecreaseHP(int hpDecrease)
{
	GAME_ASSERT(hpDecrease >= 0, "DecreaseHP: hpDecrease >= 0");
	SetHP(m_HP - hpDecrease);
}

// Pays only when the points are at 0, the actor is not disabled and the recorded attacker is a
// hero. An actor with a kill score of 0 is left out of the kill statistics as well.
void CActor::CalculateScores()
{
	if (m_bDisabled || m_HP > 0 || !m_attacker.m_pAttacker || m_attacker.m_pAttacker->GetType() != MZ_TAG_HERO)
		return;
	CWormBase* hero = m_attacker.m_pAttacker->AsHero();
	if (!hero)
		return;
	const int slot = hero->GetAchievementPlayer();
	Game::AddScore_Achievement(m_killScore, slot);
	if (m_killScore != 0)
		Game::SetKillEnemyStats_Achievement(slot, m_classID, 1);
}

// A woken actor starts afresh at its starting place, not where it fell asleep, with full hit
// points and no hit left over from before.
void CActor::Activate()
{
	m_bActive = true;
	SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
	m_bFaceRight = m_bInitFaceRight;
	m_drawFlags = m_bFaceRight ? 0 : ASprite::FLAG_FLIP_X;
	SetCurrentFrameID(m_initFrame);
	SetAnimation(m_initAnim, -1, true);
	SetHP(m_maxHP);
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	m_update = true;
	m_visible = true;
	CleanAttackerInfo();
}

// Clearing m_bReappear keeps the actor from waking at once while its starting place is still in
// view; CheckStartInView sets it again once that place has been out of view.
void CActor::InActivate()
{
	ChangeState(nullptr);
	m_bActive = false;
	m_bReappear = false;
	SetCurrentFrameID(m_initFrame);
	SetAnimation(m_initAnim, -1, false);
	m_update = true;
	m_visible = true;
}

// A camera of 800 by 480 at (1000, 600) with margins -100, -100, 100, 100 gives the rectangle from
// (500, 260) to (1500, 940). Without a running level the default camera size is used.
irr::core::rect<float> CActor::GetGrownView(float camX, float camY, int left, int top, int right, int bottom)
{
	float w = static_cast<float>(CAMERA_WIDTH);
	float h = static_cast<float>(CAMERA_HEIGHT);
	if (Game::m_Curlevel)
	{
		w = static_cast<float>(Game::m_Curlevel->m_camera.GetCameraWidth());
		h = static_cast<float>(Game::m_Curlevel->m_camera.GetCameraHeight());
	}
	return irr::core::rect<float>(camX - w / 2 + left, camY - h / 2 + top, camX + w / 2 + right, camY + h / 2 + bottom);
}

namespace
{

bool Overlaps(const irr::core::rect<irr::s32>& box, const irr::core::rect<float>& view)
{
	const irr::core::rect<float> b(static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.UpperLeftCorner.Y),
		static_cast<float>(box.LowerRightCorner.X), static_cast<float>(box.LowerRightCorner.Y));
	return b.isRectCollided(view);
}

} // namespace

// An active or disabled actor returns before the view test, so its reappear latch is not touched.
bool CActor::CheckActivate(float camX, float camY)
{
	if (m_bActive || m_bDisabled)
		return false;
	return CheckStartInView(camX, camY);
}

// Tests the box of the current frame placed at the starting place, wherever the actor is now.
// After InActivate the answer stays false while that place is in view; one call with it out of
// view sets the latch, and the next call with it in view answers true.
bool CActor::CheckStartInView(float camX, float camY)
{
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_initPos.X), static_cast<irr::s32>(m_initPos.Y));
	const irr::core::rect<float> view = GetGrownView(camX, camY, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
	if (Overlaps(box, view))
		return m_bReappear;
	// The starting place has left the view once: the actor may come back next time.
	m_bReappear = true;
	return false;
}

bool CActor::CheckInActivate(float camX, float camY)
{
	return m_bDisabled || CheckOutOfView(camX, camY);
}

// Measures the actor where it is now, unlike the waking test. As sleeping uses a wider margin
// (200) than waking (100), an actor in the band between them does not flicker on and off.
bool CActor::CheckInActivateArea(float camX, float camY, int left, int top, int right, int bottom)
{
	return !Overlaps(GetActorColBoxInWorld(), GetGrownView(camX, camY, left, top, right, bottom));
}

void CActor::InitActorColBox()
{
	if (!m_pShapeDef)
		m_pShapeDef = new ActorShapeDef();
	*m_pShapeDef = ActorShapeDef();
}

void CActor::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	if (!m_pShapeDef)
		InitActorColBox();
	CreateBody(world);

	const ActorShapeDef& def = *m_pShapeDef;
	// The shapes may be locals because Box2D copies the shape when the fixture is created.
	b2CircleShape circle;
	b2PolygonShape polygon;
	b2FixtureDef fixture;
	// A vertex count outside 3 to the Box2D maximum falls back to the circle, which also keeps the
	// loop within the points array.
	if (def.m_vertexCount >= 3 && def.m_vertexCount <= b2_maxPolygonVertices)
	{
		b2Vec2 points[b2_maxPolygonVertices];
		for (int i = 0; i < def.m_vertexCount; ++i)
			points[i].Set(def.m_vertices[i].X, def.m_vertices[i].Y);
		polygon.Set(points, def.m_vertexCount);
		fixture.shape = &polygon;
	}
	else
	{
		circle.m_radius = def.m_radius;
		circle.m_p.Set(def.m_center.X, def.m_center.Y);
		fixture.shape = &circle;
	}
	fixture.density = def.m_density;
	fixture.friction = def.m_friction;
	fixture.restitution = def.m_restitution;
	fixture.filter.categoryBits = def.m_categoryBits;
	fixture.filter.maskBits = def.m_maskBits;
	fixture.filter.groupIndex = def.m_groupIndex;
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	// The fixture keeps the bare address of a member of this actor, and the body that of the actor
	// itself, so the actor must not move in memory while they exist.
	fixture.userData.pointer = reinterpret_cast<uintptr_t>(&m_shapeProps);
	m_pShape = m_pBody->CreateFixture(&fixture);
	m_pBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

// Does nothing when a body exists. Fixed rotation keeps contacts from turning the actor, and the
// bullet flag makes Box2D sweep its motion against other moving bodies too, so fast actors do not
// pass through them.
void CActor::CreateBody(b2World* world)
{
	if (m_pBody || !world)
		return;
	b2BodyDef bodyDef;
	bodyDef.type = b2_dynamicBody;
	bodyDef.fixedRotation = true;
	bodyDef.bullet = true;
	bodyDef.linearDamping = 0.0f;
	bodyDef.position.Set(m_posX, m_posY);
	bodyDef.angle = 0.0f;
	m_pBody = world->CreateBody(&bodyDef);
	m_pBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

// Destroying a body destroys its fixtures, so m_pShape only has to be forgotten. With a null world
// both pointers are just dropped.
void CActor::DestroyPhysics(b2World* world)
{
	if (m_pBody && world)
		world->DestroyBody(m_pBody);
	m_pBody = nullptr;
	m_pShape = nullptr;
}

// The draw flags are passed on so that the boxes are mirrored together with the sprite.
irr::core::rect<irr::s32> CActor::GetFrameBox(int rectIndex) const
{
	irr::core::rect<irr::s32> box(0, 0, 0, 0);
	if (!IsFrameValid())
		return box;
	if (m_anim >= 0)
	{
		if (!m_sprite->GetAnimFrameRect(box, m_anim, m_aframe, rectIndex, m_drawFlags))
			m_sprite->GetAnimFrameBoundingRect(box, m_anim, m_aframe, m_drawFlags);
	}
	else if (!m_sprite->GetFrameRect(box, m_frameId, rectIndex, m_drawFlags))
		m_sprite->GetFrameBoundingRect(box, m_frameId, m_drawFlags);
	return box;
}

irr::core::rect<irr::s32> CActor::GetActorColBox() const
{
	return GetFrameBox(0);
}

irr::core::rect<irr::s32> CActor::GetAttackBox() const
{
	return GetFrameBox(1);
}

// The position is cut to whole pixels toward zero: a box from (-20, -60) to (20, 0) at (100.9,
// 300.2) becomes (80, 240) to (120, 300).
irr::core::rect<irr::s32> CActor::GetAttackBoxInWorld() const
{
	irr::core::rect<irr::s32> box = GetAttackBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_posX), static_cast<irr::s32>(m_posY));
	return box;
}

// GetAttackBox falls back to the whole frame when rectangle 1 is missing, so this is how to tell a
// real attack box from that fallback.
bool CActor::HasAttackBox() const
{
	if (!IsFrameValid())
		return false;
	const int count = m_anim >= 0 ? m_sprite->GetAnimFrameRectCount(m_anim, m_aframe) : m_sprite->GetFrameRectCount(m_frameId);
	return count > 1;
}

irr::core::rect<irr::s32> CActor::GetActorColBoxInWorld()
{
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_posX), static_cast<irr::s32>(m_posY));
	return box;
}

irr::core::position2d<float> CActor::GetKeyPoint(LINE_TYPE)
{
	return irr::core::position2d<float>(m_posX, m_posY);
}

irr::core::position2d<float> CActor::ConvertKeyPoint2ActorPoint(LINE_TYPE, irr::core::position2d<float> point)
{
	return point;
}

void CActor::ResetVLimit()
{
	m_velLimit = {-VELOCITY_LIMIT, -VELOCITY_LIMIT, VELOCITY_LIMIT, VELOCITY_LIMIT};
}

// Replaces all draw flags, not just the mirror bit, and thereby also turns the collision and
// attack boxes round.
void CActor::SetFace2(bool right, bool)
{
	m_bFaceRight = right;
	m_drawFlags = right ? 0 : ASprite::FLAG_FLIP_X;
}

// The record must hold ACTOR_RECORD_SIZE values, as all are copied. A stored x of -25536 is read
// as 40000. Current hit points are not set here.
void CActor::ReadParams(const short* record)
{
	std::memcpy(m_params, record, sizeof m_params);
	m_classID = m_params[CLASS_ID];
	m_ID = m_params[ID];
	m_killScore = m_params[KILLSCORE] < 0 ? 0 : m_params[KILLSCORE];
	// Start positions are unsigned: values written as negative numbers stand for x or y above
	// 32767.
	m_initPos.set(static_cast<float>(static_cast<irr::u16>(m_params[POSX])),
		static_cast<float>(static_cast<irr::u16>(m_params[POSY])));
	SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
	m_bInitFaceRight = true;
	m_initAnim = m_initFrame = m_params[FRAME_ID];
	m_depth = static_cast<float>(m_params[POSZ]);
	m_angle = 0.0f;
	// The count is data: it never reaches past the slots that hold the ids.
	const int count = std::min<int>(m_params[BANDED_TRIGGERS], ACTOR_TRIGGER_ID_MAX);
	// A negative count binds nothing, and an id listed twice is bound once.
	for (int j = 0; j < count; ++j)
		BandTriggerID(m_params[ACTOR_TRIGGER_ID_FIRST + j]);
	if (m_maxHP == 0)
		m_maxHP = m_params[HP_ID];
}

namespace
{

// One axis of UpdatePosition: the new velocity component, and the position moved.
float MoveAxis(float& p, float v, float a, float lo, float hi, float t)
{
	// The start velocity is brought within the limits first, so the rest of the step can leave
	// them on one side only, the side the acceleration pushes toward.
	const float vStart = std::min(std::max(v, lo), hi);
	const float vEnd = vStart + a * t;
	if (vEnd < lo || vEnd > hi)
	{
		const float limit = vEnd < lo ? lo : hi;
		if (vStart == limit || a == 0.0f)
			p = static_cast<float>(p + static_cast<double>(limit) * t);
		else
		{
			// The step splits where the limit is reached. From velocity 90 with acceleration 20,
			// limit 100 and 1 second, that is after 0.5 s: 95 * 0.5 + 100 * 0.5 moves it 97.5, and
			// 100 is returned.
			double tl = (static_cast<double>(limit) - vStart) / a;
			tl = std::min(std::max(tl, 0.0), static_cast<double>(t));
			p = static_cast<float>(p + (static_cast<double>(vStart) + limit) / 2.0 * tl + static_cast<double>(limit) * (t - tl));
		}
		return limit;
	}
	// The mean of start and end velocity is exact under constant acceleration: from 10 to 30 in 1
	// second moves 20.
	p = static_cast<float>(p + (static_cast<double>(vStart) + vEnd) / 2.0 * t);
	return vEnd;
}

} // namespace

// Velocities are per second, so 16 ms counts as 0.016. The depth coordinate is set to 0, and the
// physics body is not moved.
void CActor::UpdatePosition(float ms)
{
	const float t = ms / 1000.0f;
	float x = m_posX;
	float y = m_posY;
	m_vel.X = MoveAxis(x, m_vel.X, m_acc.X, m_velLimit.minX, m_velLimit.maxX, t);
	m_vel.Y = MoveAxis(y, m_vel.Y, m_acc.Y, m_velLimit.minY, m_velLimit.maxY, t);
	SetPosition(x, y, 0.0f);
}

void CActor::BandTriggerID(int id)
{
	if (std::find(m_bandTriggerIDs.begin(), m_bandTriggerIDs.end(), id) == m_bandTriggerIDs.end())
		m_bandTriggerIDs.push_back(id);
}

void CActor::UnBandTriggerID(int id)
{
	auto it = std::find(m_bandTriggerIDs.begin(), m_bandTriggerIDs.end(), id);
	if (it != m_bandTriggerIDs.end())
		m_bandTriggerIDs.erase(it);
}

// The first link for an id wins; a later trigger with the same id is ignored.
void CActor::BandTrigger(CTrigger* trigger, int triggerId)
{
	for (const BoundTrigger& bound : m_bandTriggers)
		if (bound.id == triggerId)
			return;
	m_bandTriggers.push_back({triggerId, trigger});
}

int CActor::playSound(const char* name, bool unique, bool mark, bool stopMarked, int value)
{
	return m_pSounds ? m_pSounds->MyPlaySound(name, unique, mark, stopMarked, value) : SOUND_HANDLE_NONE;
}

void CActor::stopSound(const char* name)
{
	if (m_pSounds)
		m_pSounds->MyStopSound(name);
}
