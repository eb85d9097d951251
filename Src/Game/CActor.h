#pragma once

// The base of every object a level creates from its actors file: hero bodies, enemies, bosses,
// mechanisms, props and bonus actors. An actor is at once an animated sprite, a state machine and
// an attack target. The base moves it by velocity and acceleration within limits, wakes it when
// its starting place comes near the view and puts it to sleep when it leaves, keeps its hit points
// and the strongest attack of the frame, gives it boxes from its sprite's frame rectangles and an
// optional contact body in the physics world, links it to triggers and keeps its own sound list.

#include "AnimObject2D.h"
#include "ActorRecord.h"
#include "CState.h"
#include "LineType.h"
#include "ShapeProperties.h"

#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>
#include <irrlicht/vector2d.h>

#include <memory>
#include <vector>

class CActor;
class CMySoundManager;
class CTrigger;
class CWormBase;
class b2Body;
class b2World;
struct MZ_MESSAGE_PACK;

//! The attack an actor received in the current frame.
struct AttackerInfo
{
	CActor* m_pAttacker = nullptr; //!< null when none
	int m_damage = 0;
	int m_kind = -1;               //!< the weapon or enemy attack kind; -1 when none
};

//! Class-defined flag bits; the base only stores and tests them.
typedef irr::u32 ACTOR_FLAG;

//! The body shape an actor adds to the physics world (InitActorColBox fills it): a circle, or a
//! convex polygon of 3 to 8 points when m_vertexCount is set. Fixtures are never sensors: the
//! world's contact listener disables every contact after reading it.
struct ActorShapeDef
{
	float m_radius = 20.0f;
	irr::core::vector2d<float> m_center{0.0f, -12.0f}; //!< relative to the body
	int m_vertexCount = 0;                             //!< 0: a circle
	irr::core::vector2d<float> m_vertices[8];
	float m_density = 1.0f;
	float m_friction = 0.2f;
	float m_restitution = 0.0f;
	irr::u16 m_categoryBits = 1;
	irr::u16 m_maskBits = 0xFFFF;
	irr::s16 m_groupIndex = 0;
};

//! How weapons and enemies hit an actor.
class CAttackable : public virtual Typeable
{
public:
	virtual irr::core::rect<irr::s32> GetActorColBoxInWorld() = 0;
	virtual irr::core::position2d<float> GetWorldPos() = 0;
	virtual void AddAttacker(const AttackerInfo& info) = 0;
	virtual void AddAttacker(CActor* attacker, int damage, int kind) = 0;
	virtual ~CAttackable() {}
};

//! Maximum hit points of an actor class from the tuning tables: "actor_maxhp".name times the
//! level's difficulty factor, or when that is 0 the field of "maxhp_reduce_percent" named after
//! the game's difficulty. The int form truncates the product toward zero.
template <typename T>
T GetMaxHPFromLua(const char* name);

class CActor : public AnimObject2D, public CStateMachine, public CAttackable
{
public:
	//! The view margins of the activation tests: the camera rectangle grown by 100 pixels on every
	//! side wakes an actor, one grown by 200 keeps it awake.
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT = -100;
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP = -100;
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT = 100;
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM = 100;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT = -200;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP = -200;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT = 200;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM = 200;
	//! The boxes around the camera centre that actor families use for their own tests.
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_LEFT = -740;
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_RIGHT = 740;
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_TOP = -460;
	static constexpr int ACTOR_DEFAULT_ACTIVATE_BOX_BOTTOM = 460;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_LEFT = -820;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT = 820;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_TOP = -540;
	static constexpr int ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM = 540;
	static constexpr float VELOCITY_LIMIT = 50000.0f;

	//! Inactive, may appear, 500 maximum hit points, all auto-aim bits, a fresh sound list.
	CActor();
	CActor(const CActor& other);
	CActor& operator=(const CActor& other);
	//! Release(), then the lists and bases.
	~CActor() override;

	// The sprite (AnimObject2D) and the machine both name Update and Init; an actor has all of
	// them.
	using AnimObject2D::Update;
	using AnimObject2D::SetPosition;

	//! Advances the sprite animation.
	void Update(float dt) override;
	//! When active: the sprite's Draw, then PostUpdate().
	void Draw() override;
	//! ReadParams, then LoadRes; whether the sprite loaded.
	virtual bool Init(const short* record);
	//! Loads the sprite of the class (GetActorSpriteFile); whether it loaded.
	virtual bool LoadRes();
	//! Hit points to the maximum, motion and flags cleared, may appear again; the activation is
	//! left as it is.
	virtual void Reset();
	//! One frame while active: the state machine, then the attack record is forgotten, the sprite
	//! advances by the frame step and finished sounds are dropped.
	void Update() override;
	virtual void PostUpdate() {}
	//! A contact found by the physics step; shape is the other shape. The base ignores it.
	virtual void CheckCollision(b2Fixture* shape, const ContactPoint* contact) {}
	irr::core::position2d<float> GetWorldPos() override;
	virtual void SetPosition(float x, float y, float z);
	virtual bool IsDead() { return m_HP < 1; }
	//! The strongest attack between two updates stays (of equal ones the later). The second form
	//! builds the record and calls the first.
	void AddAttacker(const AttackerInfo& info) override;
	void AddAttacker(CActor* attacker, int damage, int kind) override;
	virtual const AttackerInfo& GetAttackerInfo(int) { return m_attacker; }
	virtual void CleanAttackerInfo();
	virtual bool HasAttacker() { return m_attacker.m_pAttacker != nullptr; }
	virtual bool IsAutoAimingTarget(int n);
	virtual int GetHP() { return m_HP; }
	//! Capped at the maximum; 0 or less stores 0. Then CalculateScores().
	virtual void SetHP(int hp);
	virtual void AddHP(int hpIncrease);
	virtual void DecreaseHP(int hpDecrease);
	virtual int GetMaxHP() { return m_maxHP; }
	//! Whether the actor has a body in the physics world; the base has none.
	virtual bool HasCollision() { return false; }
	virtual void Activate();
	virtual void InActivate();
	virtual void ActivateByTrigger() {}
	//! Whether to wake: the starting place near the view (camera centre camX, camY) and the
	//! reappear latch set; a place outside the view sets the latch again.
	virtual bool CheckActivate(float camX, float camY);
	//! Whether to sleep: disabled, or the world collision box far from the view.
	virtual bool CheckInActivate(float camX, float camY);
	//! The two view tests without the disabled flag: the starting place near the view with the
	//! reappear latch set (a place outside the view sets the latch again), and the world
	//! collision box far from the view.
	bool CheckStartInView(float camX, float camY);
	bool CheckOutOfView(float camX, float camY)
	{
		return CheckInActivateArea(camX, camY, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP,
			ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM);
	}
	//! Whether the world collision box lies wholly outside the view around (camX, camY) grown by
	//! the margins (left and top negative).
	bool CheckInActivateArea(float camX, float camY, int left, int top, int right, int bottom);
	//! Adds the body (made once) and a fixture from m_pShapeDef, linked back to the actor.
	virtual void CreatePhysics(b2World* world);
	//! The actor's body (made once): fixed rotation, a bullet, at its position, naming the actor.
	void CreateBody(b2World* world);
	virtual void DestroyPhysics(b2World* world);
	//! A circle of radius 20 at (0, -12); classes with other shapes override it.
	virtual void InitActorColBox();
	irr::core::rect<irr::s32> GetActorColBoxInWorld() override;
	//! The point the walkable lines follow for a line type; the base: the position.
	virtual irr::core::position2d<float> GetKeyPoint(LINE_TYPE type);
	//! A point on a line turned back into an actor position; the base keeps it.
	virtual irr::core::position2d<float> ConvertKeyPoint2ActorPoint(LINE_TYPE type, irr::core::position2d<float> point);
	//! A message; the base has no queue and ignores it.
	virtual void ReceiveMsg(MZ_MESSAGE_PACK& pack) {}
	virtual void RefreshLua() {}
	//! The maximum hit points from "actor_maxhp" under key (the int form), or without those tables
	//! (tools, tests) the maximum the record gave; the hit points refilled to it.
	void RefreshMaxHP(const char* key);
	virtual void* GenerateNetPack() { return nullptr; }
	virtual void ProcessNetPack(void*) {}
	virtual irr::core::position2d<float> GetPhysicsPos() { return GetWorldPos(); }
	//! The machine's Init: no shape, the velocity limits, a sound list.
	bool Init() override;
	//! The machine's Release: frees the shape definition and the sound list.
	bool Release() override;
	//! The hero body behind this actor, null for every other actor. Lets the level treat its main
	//! players as hero bodies without knowing their class.
	virtual CWormBase* AsHero() { return nullptr; }

	void SetV(irr::core::vector2d<float> v) { m_vel = v; }
	void SetV(float x, float y) { m_vel.set(x, y); }
	irr::core::vector2d<float>& GetV() { return m_vel; }
	void SetA(irr::core::vector2d<float> a) { m_acc = a; }
	void SetA(float x, float y) { m_acc.set(x, y); }
	irr::core::vector2d<float>& GetA() { return m_acc; }
	void ResetVX() { m_vel.X = 0.0f; }
	void ResetVY() { m_vel.Y = 0.0f; }
	void ResetVLimit();
	bool IsFace2Right() const { return m_bFaceRight; }
	//! Faces right or left; the sprite is mirrored when facing left.
	void SetFace2(bool right, bool = false);
	void SetFlag(int flag) { m_flags |= static_cast<ACTOR_FLAG>(flag); }
	void CleanFlag(ACTOR_FLAG flag) { m_flags &= ~flag; }
	bool IsFlagSet(ACTOR_FLAG flag) const { return (m_flags & flag) != 0; }
	void CleanAllFlag() { m_flags = 0; }
	//! Slot EX_FLAGS (the player-count and difficulty filter) as unsigned.
	irr::u16 GetActorSysFlag() const { return static_cast<irr::u16>(m_params[EX_FLAGS]); }
	static irr::u16 GetActorSysFlag(const short* record) { return static_cast<irr::u16>(record[EX_FLAGS]); }
	//! Copies the record and takes the class, id, kill score, start place, facing, frame, depth,
	//! bound trigger ids and (when the class set none) the maximum hit points from it.
	void ReadParams(const short* record);
	//! Moves by velocity and acceleration over ms milliseconds, each axis within its limits.
	void UpdatePosition(float ms);
	//! Rectangle 0 of the current frame, else its bounding box; empty without a frame. Local to
	//! the position, honouring the draw flags.
	irr::core::rect<irr::s32> GetActorColBox() const;
	irr::core::rect<irr::s32> GetAttackBox() const;
	irr::core::rect<irr::s32> GetAttackBoxInWorld() const;
	bool HasAttackBox() const;
	void BandTriggerID(int id);
	void UnBandTriggerID(int id);
	//! Links a trigger of the level (found by the id the record names) unless one of that id is
	//! linked already.
	void BandTrigger(CTrigger* trigger, int triggerId);
	//! Credits the kill score to the platform hero that brought the hit points to 0.
	void CalculateScores();
	int playSound(const char* name, bool unique = false, bool mark = false, bool stopMarked = false, int value = 0);
	void stopSound(const char* name);

	//! The view rectangle for the activation tests: the level camera's size around (camX, camY),
	//! grown by the margins.
	static irr::core::rect<float> GetGrownView(float camX, float camY, int left, int top, int right, int bottom);

	struct VelocityLimit
	{
		float minX, minY, maxX, maxY;
	};
	struct BoundTrigger
	{
		int id;
		CTrigger* trigger;
	};

	irr::s16 m_params[ACTOR_RECORD_SIZE];
	irr::core::vector2d<float> m_vel;
	irr::core::vector2d<float> m_acc;
	VelocityLimit m_velLimit;
	CActor* m_pBoundActor;
	bool m_bLinePhysics;
	bool m_bFaceRight;
	int m_HP;
	int m_reserved;
	irr::u32 m_autoAimMask;
	bool m_bActive;
	bool m_bReappear;
	bool m_bDisabled;
	AttackerInfo m_attacker;
	irr::core::position2d<float> m_initPos;
	bool m_bInitFaceRight;
	int m_maxHP;
	int m_initAnim;
	int m_initFrame;
	int m_classID;
	int m_ID;
	b2Body* m_pBody;
	ActorShapeDef* m_pShapeDef; //!< owned
	b2Fixture* m_pShape;
	ShapeProperties m_shapeProps;
	std::vector<CActor*> m_children; //!< sub-actors of classes that manage some (not owned)
	CMySoundManager* m_pSounds;       //!< owned
	ACTOR_FLAG m_flags;
	std::vector<int> m_bandTriggerIDs;
	std::vector<BoundTrigger> m_bandTriggers; //!< not owned
	float m_depth;
	float m_angle;
	int m_killScore;

private:
	void CopyFrom(const CActor& other);
	bool IsFrameValid() const;
	//! Rectangle rectIndex of the current frame, else the frame's bounding box.
	irr::core::rect<irr::s32> GetFrameBox(int rectIndex) const;
};
