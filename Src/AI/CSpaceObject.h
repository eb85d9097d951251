#pragma once

// The space race's tunnel: the pooled objects on the tunnel wall (rocks, bubbles, speed balls,
// shields), the guide rings and the manager that lends the level's object records to the pool
// in depth order and owns the race's tuning table "SpaceObjectCfg".
//
// Depths: a record's depth is POSY * 4 (record units); everything that moves in the race uses
// world depth = record depth * 10, decreasing in the direction of flight.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "ISpaceObjectManager.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/vector2d.h>

class CFlyWorm;
class CSpaceZazUded;

//! The race's tuning, table "SpaceObjectCfg" (read by the manager once per run).
namespace SpaceCfg
{
extern float HUD_WHOLE_DISTANCE;        //!< record units; the finish line is 10 times this
extern float SPACE_CAMERA_MAX_DISTANCE; //!< world depth ahead of the camera where objects wake
extern unsigned WORM_INVINCIBLE_DURATION;
extern unsigned WORM_INSANE_SPEED_DURATION;
extern float SPACE_WORM_NORMAL_SPEED;
extern float SPACE_WORM_NORMAL_ACCELERATE;
extern float SPACE_WORM_ACCEBALL_DECELERATE;
extern float SPACE_WORM_MAX_SPEED;
extern float SPACE_WORM_INSANE_SPEED;
extern float SPACE_ZAZUDED_NORMAL_SPEED;
extern float SPACE_ZAZUDED_NORMAL_ACCELERATE;
extern float SPACE_ZAZUDED_MAX_SPEED;
extern float SPACE_ZAZUDED_SPEED_PERCENT_EASY;
extern float SPACE_ZAZUDED_SPEED_PERCENT_NORMAL;
extern float SPACE_ZAZUDED_SPEED_PERCENT_HARD;
extern float SPACE_ROCK_AVOID_DISTANCE;
extern float SPACE_BALL_AVOID_DISTANCE;
extern float SPACE_BALL_COLLIDE_DISTANCE;
extern float SPACE_RINGS_LAST_DIS;
extern int HUD_RAVEN_DISTANCE_TO_LEFT_EDGE;
extern int HUD_BONUS_DISTANCE_TO_TOP_EDGE;
extern int HUD_RULER_TOP;
extern int HUD_BONUS_LEFT;
extern int HUD_SHEILD_RIGHT;
//! The race length the table gives (the manager recomputes HUD_WHOLE_DISTANCE from it per level).
extern float TABLE_WHOLE_DISTANCE;
//! The finish line in world depth.
inline float FinishDepth() { return HUD_WHOLE_DISTANCE * 10.0f; }
} // namespace SpaceCfg

//! The race hero of a player (null when there is none).
CFlyWorm* SpaceHero(int player);
//! The level's rival (null when the level has none).
CSpaceZazUded* SpaceRival();

class CSpaceObject : public CActor
{
public:
	enum
	{
		CLASS_ROCK = 16,
		CLASS_BUBBLE = 17,
		CLASS_SPEED_BALL = 18,
		CLASS_SHIELD = 19,
		CLASS_RING = 23,
		TAG_ROCK = 0x40000002,
		TAG_SPEED_BALL = 0x40000003,
		ATTACK_ROCK = 50,
		EFFECTS = 3
	};
	//! Flags of the rival test, sent to the rival as message kinds.
	enum
	{
		RIVAL_ROCK_AHEAD = 1,
		RIVAL_BALL_AHEAD = 2,
		RIVAL_ROCK_HIT = 4,
		RIVAL_BALL_REACHED = 8
	};

	CSpaceObject();
	~CSpaceObject() override;

	void Draw() override;
	using CActor::Init;
	bool Init(const short* record) override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void Activate() override;
	void InActivate() override;
	bool CheckActivate(float, float) override;
	bool CheckInActivate(float, float) override;
	bool Init() override;
	bool Release() override;

	virtual bool IsCollideWithHero();
	virtual int IsCollideWithRaven();
	virtual void Response();
	virtual bool ResetIfPassed(int classId, float angle, float depth, int player);
	virtual bool CheckifPassed() { return m_bPassed; }
	virtual void CalculatePosAndScale();
	virtual void StartAnimation();

	void SetTagByClassId(int classId);
	static float GetCameraPos(int player);
	void SetCollidedInManager();
	bool IsNeedSetCollided(float depth, float angle);
	//! Projects a point on the tunnel wall (angle, distance d in front of the camera) to the
	//! screen; the scale is 0 (and the position untouched) within 125 of the camera.
	static float ProjectTunnel(float angle, float d, float& x, float& y);

	irr::core::array<AnimObject2D*> m_aEffects; //!< owned
	irr::core::array<irr::core::vector2d<float>> m_aDebrisVelocity;
	irr::core::array<irr::core::vector2d<float>> m_aDebrisAccel;
	float m_fAngle;
	float m_fDepth;
	float m_fSpin;
	float m_fScale;
	bool m_bCollided;
	bool m_bPassed;
	int m_nPlayer;
	float m_fDebrisScale;
	bool m_bTaken;
};

class CSpaceRing : public CSpaceObject
{
public:
	CSpaceRing();

	void Draw() override;
	using CSpaceObject::Update;
	void Update() override { CActor::Update(); }
	void Activate() override;
	void InActivate() override;
	bool CheckActivate(float, float) override;
	bool CheckInActivate(float, float) override;
	using CSpaceObject::Init;
	bool Init() override;
	bool Release() override { return true; }
	bool IsCollideWithHero() override { return false; }
	void Response() override {}
	bool ResetIfPassed(int classId, float angle, float depth, int player) override;
	void CalculatePosAndScale() override;
	void StartAnimation() override;

	int m_nRingPlayer;
	bool m_bFinalStretch;
	int m_nAlpha; //!< the corner alpha of the last projection
};

class CSpaceObjectManager : public CActor, public ISpaceObjectManager
{
public:
	enum
	{
		CLASS_NUMBER = 34,
		POOL_SIZE = 60,
		RINGS_PER_PLAYER = 40,
		PLAYERS = 2
	};
	struct SpaceObjProperty
	{
		int m_nClassId;
		float m_fAngle;
		float m_fDepth;
		bool m_bCollided;
	};

	CSpaceObjectManager();
	~CSpaceObjectManager() override;

	void Draw() override {}
	using CActor::Init;
	bool Init(const short* record) override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	bool CheckActivate(float, float) override { return true; }
	bool CheckInActivate(float, float) override { return false; }
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	CActor* AddSpaceObject(short* record) override;
	CActor* AddSpaceRing(short* record) override;
	void ForgetActor(CActor* actor) override;
	void ManageSpaceObjects();
	void ManageSpaceRings();
	void SetSpaceObjCollided(float depth, float angle);
	void SetRingsInvisible(int player);
	//! Number of players the pool is split between (1 or 2; 1 also without any hero).
	int PoolPlayers() const;

	CSpaceObject* m_apPool[POOL_SIZE];
	int m_anPoolCursor[PLAYERS];
	int m_nPoolCount;
	CSpaceRing* m_apRings[RINGS_PER_PLAYER][PLAYERS];
	int m_anRingCursor[PLAYERS];
	int m_anRingCount[PLAYERS];
	irr::core::array<SpaceObjProperty> m_aRecords;
	int m_anRecordCursor[PLAYERS];
	float m_afRingDepth[PLAYERS];
	float m_afRingStep[PLAYERS];
	bool m_abFinalStretch[PLAYERS];
	float m_fFarthestDepth;
};

//! The level's space-object manager, null when it has none.
CSpaceObjectManager* SpaceObjectManager();

MW_DECLARE_ACTOR_STATE(CSpaceObjectStateInit)
MW_DECLARE_ACTOR_STATE(CSpaceObjectStateFly)
MW_DECLARE_ACTOR_STATE(CSpaceObjectStateCollide)
