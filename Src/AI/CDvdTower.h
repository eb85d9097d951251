#pragma once

// The disk-drive towers of the electric world and the invisible manager that stacks them. The
// manager gathers the towers whose record names its id, piles them up at its own place, turns
// them toward the nearest hero and runs its cycle: a round of shots (bottom tower first, each
// as soon as the one before has finished), a wait, and when a hero has come close the move, the
// towers jumping one at a time, top first, to the other site where they pile up again.
// A tower carries out its own shot (a disk flying straight ahead until it strikes a hero or has
// flown its range) and its own jump, and tells the manager through its two flags.

#include "CActor.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/vector2d.h>

class CAttachActor;
class CDvdTowerManager;

class CDvdTower : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000028u,
		CLASS_ID_DVD_TOWER = 117,
		//! What a flying disk does to a hero: an electric attack.
		DISK_ATTACK_KIND = 27,
		HURT_CATEGORY = 0x40,
		HURT_DAMAGE = 4
	};
	enum Anim
	{
		ANIM_JUMP = 0,
		ANIM_SHOOT = 1,
		ANIM_IDLE = 2,
		ANIM_DISK = 3 //!< the disk's own loop (the attach actor shows it)
	};
	//! How far a disk flies before it is spent, px.
	static constexpr float DISK_RANGE = 640.0f;

	// Class-wide jump tuning ("elect_elements_params").
	static float DISK_FLY_V_X;
	static float JUMP_VELOCITY_PARAM;
	static float JUMP_ABOVE_OFFSET;

	CDvdTower();
	~CDvdTower() override;

	void Draw() override;
	bool Init(const short* record) override;
	//! The flight, the shot and the hits taken; then the base frame.
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Only the manager wakes a tower.
	bool CheckActivate(float, float) override { return false; }
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	//! A sensor box of 80 x 60 ahead of the collision box's corner, made twice: the tower's own
	//! shape (category 2) and the hurting one (category 0x40, every direction, damage 4).
	void CreatePhysics(b2World* world) override;
	void RefreshLua() override;
	bool Init() override;
	//! Gives the disk back to the pool.
	bool Release() override;

	//! Prepares and starts a jump that rises JUMP_ABOVE_OFFSET above the higher end and lands on
	//! the target after m_fFlightTime seconds. A flight of no length lands at once.
	void Jump(const irr::core::vector2d<float>& target);
	//! The disk is in the air.
	bool IsDiskFlying() const { return m_bDiskFlying; }

	CAttachActor* m_pDisk = nullptr;
	int m_nManagerId = -1;
	ShapeProperties m_HurtShapeProps;
	CDvdTowerManager* m_pManager = nullptr;
	bool m_bShotPending = false;
	bool m_bInAir = false;
	float m_fFlightTime = 0.0f; //!< s
	irr::core::vector2d<float> m_vJumpTarget{0.0f, 0.0f};

private:
	void UpdateFlight(float ms);
	void UpdateShot(float ms);
	void TakeHits();
	void EndShot();

	irr::core::vector2d<float> m_vJumpStart{0.0f, 0.0f};
	irr::core::vector2d<float> m_vJumpV{0.0f, 0.0f}; //!< px/s at the launch
	float m_fJumpG = 0.0f;                           //!< px/s²
	float m_fFlightElapsed = 0.0f; //!< s
	bool m_bDiskFlying = false;
	float m_fDiskFlown = 0.0f; //!< px
	float m_fDiskDir = 1.0f;
};

class CDvdTowerManager : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000017u,
		CLASS_ID_DVD_MANAGER = 121
	};
	enum State
	{
		STATE_SHOOT = 0,
		STATE_MOVE = 1,
		STATE_WAIT = 2
	};
	//! A hero at most this far away horizontally makes a stack that last shot move, px.
	static constexpr float DVDTOWER_WARNING_RANGE = 300.0f;

	// Class-wide tuning ("elect_elements_params").
	static int JUMP_INTERVAL_TIME;
	static int SHOOT_TIMES_BEFORE_JUMP;
	static int JUMP_WAIT_STATE_TIME;
	static int SHOOT_WAIT_STATE_TIME;
	static float DVDTOWER_ACTIVE_RANGE_X;
	static float DVDTOWER_ACTIVE_RANGE_Y;

	CDvdTowerManager();
	//! Frees the list only: the towers belong to the level.
	~CDvdTowerManager() override = default;

	bool Init(const short* record) override;
	void Update() override;
	bool HasCollision() override { return true; }
	//! Gathers its towers and stacks them at its place.
	void Activate() override;
	//! Puts its towers to sleep and forgets them.
	void InActivate() override;
	bool CheckInActivate(float, float) override { return m_Towers.empty(); }
	void RefreshLua() override;
	bool Init() override;
	bool Release() override { return true; }

	//! The towers from the one that is to move up to the top turn round by one place, taking
	//! each other's positions and hit points, so that the top object makes the next jump.
	void SwapDvd();
	void UpdateStateTime();
	void UpdateFaceTo();

	irr::core::array<CDvdTower*> m_Towers; //!< index 0 at the bottom
	int m_nJumpIndex = -1;
	float m_fShootInterval = 0.0f; //!< ms
	float m_fTargetOffset = 0.0f;  //!< px
	int m_nShootRounds = 0;
	int m_nStateTime = 0; //!< ms
	int m_nShotIndex = 0;
	int m_nState = STATE_WAIT;
	bool m_bJumpedLast = true;
	float m_fSpacing = 0.0f; //!< px

private:
	void UpdateMove(int n);
	void UpdateWait();
	void UpdateShoot(int n);
};
