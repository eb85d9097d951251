#pragma once

// The scrap city's conveyor belt: a big textured belt whose surface scrolls and which keeps
// dispensing pieces of scrap. A piece pops up from the top of the belt, rides the band at the
// belt's speed hurting any hero it touches, drops off the end, can be knocked away by the hero
// there, and is recycled once it has fallen out of sight. The belt itself has no body and no
// health.

#include "CActor.h"
#include "CState.h"
#include "CConveyBeltSceneNode.h"

#include <list>
#include <vector>

class CAttachActor;

class CConveyBelt : public CActor
{
public:
	enum
	{
		CLASS_ID_CONVEY_BELT = 27,
		ATTACK_ON_BAND = 14 //!< a conveyor scrap piece in the hero's damage table
	};

	// Tuning read once per run ("conveybelt_property").
	static float STUFF_INIT_VELOCITY_Y, STUFF_BROKEN_VELOCITY_X, STUFF_BROKEN_VELOCITY_Y, STUFF_INTERVAL_SLICE_NUM,
		STUFF_INACTIVE_POS_Y;

	CConveyBelt();
	~CConveyBelt() override;

	//! The belt node, then the pieces in play; the belt's sprite itself is never drawn.
	void Draw() override;
	using CActor::Init;
	bool Init(const short* record) override;
	using CActor::Update;
	void Update() override;
	bool HasCollision() override { return false; }
	bool CheckActivate(float camX, float camY) override { return !CheckInActivate(camX, camY); }
	bool CheckInActivate(float camX, float camY) override;
	bool Init() override;
	bool Release() override;

	//! Reads the table into a belt record, the node's place and the roll speed; the STUFF_ keys
	//! once per run.
	void RefreshLua(BeltProperty_t& property);
	//! The band in world coordinates: left, top, right, bottom.
	irr::core::rect<float> GetAABBBox() const { return m_BeltBox; }
	float GetBeltCylinderRadio() const { return m_property.cylinderRadius; }
	//! Where new pieces pop up: from the belt's top-left corner to its top-right one.
	void GetRange(float& left, float& right) const;
	//! A free piece, or a new copy of the template.
	CAttachActor* GetAttachActor();
	//! Takes a piece out of play (null is ignored).
	void PutAttachActorToPool(CAttachActor* piece);
	//! The pieces taken out this frame leave the physics world and the active list.
	void UpdateActiveActorList();
	//! The time between two pieces, ms: the time the belt needs to advance the spacing's slices.
	irr::u32 SpawnInterval() const;
	//! Places a piece at a random spot of the range on top of the band, popping up.
	void ResetStuff(CAttachActor* piece);
	static CConveyBelt* OwnerOf(CActor* piece);

	CAttachActor* m_pStuffTemplate;
	std::vector<CAttachActor*> m_StuffToRemove;
	std::list<CAttachActor*> m_ActiveStuff;
	std::vector<CAttachActor*> m_FreeStuff;
	std::vector<CConveyBeltSceneNode*> m_BeltNodes;
	irr::u32 m_nSpawnTimer;
	float m_fRollSpeed;
	irr::core::rect<float> m_BeltBox;
	irr::core::vector3df m_vBeltPos;
	BeltProperty_t m_property;

private:
	void TakeBandFromNode();
};

//! A scrap piece: pops up, rides the band, falls off the end and can be knocked away there.
class CConveyStuffInitState : public CActorState, public NoParamSingleton<CConveyStuffInitState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};
