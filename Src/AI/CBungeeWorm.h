#pragma once

// The bungee duel's hero: the worm on an elastic rope over a deep shaft. The rope swings him down
// and up for the whole level; the player shifts him up and down within the view, moves him left
// and right and kicks. Hits against the side walls wear his rope; a rope that gives way, or one
// the biting mouth bites half through, drops him into the mouth and ends the try.

#include "AnimObject2D.h"
#include "ActorStateDecl.h"
#include "CWormBase.h"

#include <irrlicht/vector2d.h>

class CMessagePool;
class UniqueTimer;

//! What the bungee actors share: the hero's and the rival's throw directions, the shaft's walls
//! and the rope's marks.
namespace Bungee
{
const irr::core::vector2d<float> BUNGEE_WORM_BOUNCE_DIR(0.7071f, 0.7071f);
const irr::core::vector2d<float> BUNGEE_ZOVO_FALL_A_BUMP_DIR(0.866f, 0.5f);
const int WORM_INDICATOR_ARROW_ANIM_ID[4] = {0, 2, 2, 2};
const int WORM_INDICATOR_RING_ANIM_ID[4] = {1, 3, 3, 3};
constexpr float WALL_LEFT = 400.0f;
constexpr float WALL_RIGHT = 1620.0f;
constexpr int MAX_ROPE_DAMAGE = 9;
constexpr irr::u32 RIVAL_TAG = 0x40000034u;
constexpr irr::u32 HERO_TAG = 0x80004000u;

//! The frame step in ms.
int StepMs();
//! Whether the world collision boxes of the two actors overlap.
bool BoxesTouch(CActor* a, CActor* b);
//! The running level's round number (0, 1, 2); 0 without a level.
int Round();
//! Plays one of the four ouch sounds by r % 4.
void PlayOuch(int r);
} // namespace Bungee

class CBungeeWorm : public CWormBase
{
public:
	enum
	{
		CLASS_NUMBER = 48,
		SLOT_PLAYER_ID = 8
	};
	enum Phase
	{
		PHASE_OUT = -1,
		PHASE_DROP = 0,
		PHASE_FALL = 1,
		PHASE_STRETCH = 2,
		PHASE_RISE = 4,
		PHASE_SLOW = 5,
		PHASE_TOP = 6,
		PHASE_BOTTOM = 7,
		PHASE_SNAPPED = 8
	};
	enum
	{
		ANIM_FALL = 0,
		ANIM_RISE = 1,
		ANIM_BOTTOM = 2,
		ANIM_TURN = 3,
		ANIM_THROWN = 4,
		ANIM_THROWN_UP = 5,
		ANIM_RECOIL = 7,
		ANIM_KICK = 8,
		ANIM_HIT = 9,
		ANIM_HALF_CUT = 10,
		ANIM_FLY = 11,
		ANIM_INTO_MOUTH = 12,
		ANIM_SNAPPED = 23
	};
	static const char* const FLY_SPRITE;
	static const char* const INDICATOR_SPRITE;

	CBungeeWorm();
	~CBungeeWorm() override;

	bool Init() override;
	bool Init(const short* record) override;
	bool Release() override;
	void Activate() override;
	void Reset() override;
	void Rebirth() override { Reset(); }
	void Update() override;
	void Draw() override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	bool HasCollision() override { return true; }
	int GetRopeDamageCount() const override { return m_nRopeDamage; }
	void FillCameraInfo(SCameraPlayer& info) const override;

	bool IsHitWall();
	bool IsRopeDamaged();
	void SetHalfCut();
	void UpdateIndicator(float dt);
	void DrawIndicator();
	void ResetToInitPos();

	bool m_bFaceRightKey = false; //!< direction of the last left/right key: the kick's direction
	bool m_bKicking = false;
	bool m_bKickEndedAtTop = false;
	bool m_bBouncing = false;
	bool m_bUpHeld = false, m_bDownHeld = false;
	bool m_bLeftHeld = false, m_bRightHeld = false;
	bool m_bInputEnabled = true;
	int m_nBounceTime = 0;
	int m_nDeathTime = 0;
	int m_nPhaseTime = 0;
	irr::core::vector2d<float> m_vBounceDir;
	float m_fScreenOffset = 50.0f;
	float m_fBounceSpeed = 0.0f;
	int m_nPhase = PHASE_DROP;
	AnimObject2D m_FlyAnim;
	irr::core::vector2d<float> m_vFlyV, m_vFlyA;
	bool m_bHalfCut = false;
	int m_nPendingRopeHits = 0;
	int m_nRopeDamage = 0;
	int m_nRopeHitTime = -1;
	AnimObject2D* m_pIndicator = nullptr; //!< owned
	CMessagePool* m_pMsgPool = nullptr;   //!< owned
	bool m_bRivalDown = false;
	//! The end of a try has darkened the screen once (a try fades out only once).
	bool m_bTryFaded = false;
};

//! The hero's one state: the rope's phases, the input, the kicks, the wall hits and, with two
//! players, the second hero's catch-up with the first.
class CWormStateBungee : public CActorState, public NoParamSingleton<CWormStateBungee>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	virtual void MoveWormAndCamera(CStateMachine* machine, int dt);
	void ChaseCamera(CStateMachine* machine);

private:
	void PhaseStep(CBungeeWorm* hero, int dt);
	void BottomStep(CBungeeWorm* hero, int dt);
	void EndOfTry(CBungeeWorm* hero, int dt);
};
