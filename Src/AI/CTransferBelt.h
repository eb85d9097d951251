#pragma once

// The laboratory's transfer belts, drawn as a scrolling strip by a belt scene node whose outline
// gives their physics shapes. The flat belt runs for good and carries a hero standing on it (with
// a row of teeth under its strip); the inclined belt is an escalator that starts stopped, with a
// fast-slide surface, until a switch or a boss trigger starts it.

#include "CActor.h"

class CConveyBeltSceneNode;
class UniqueTimer;

class CTransferBelt : public CActor
{
public:
	enum
	{
		CLASS_ID_TRANSFER_BELT = 74,
		FORM_INCLINED = 0,
		FORM_FLAT = 1,
		STAIR_RUNNING = 0,
		STAIR_STOPPED = 1,
		DEFAULT_SPEED = 150,
		CATEGORY_CONVEYOR = 0x0100,
		CATEGORY_FAST_SLIDE = 0x0200,
		CATEGORY_GROUND = 0x0002
	};

	CTransferBelt();
	~CTransferBelt() override;

	void Draw() override;
	//! The form, speed and length from the record, then the node and the outline.
	bool Init(const short* record) override;
	void Activate() override;
	void ActivateByTrigger() override { SetStairState(STAIR_RUNNING); }
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	void CreatePhysics(b2World* world) override;
	bool Init() override;
	bool Release() override;
	bool HasCollision() override { return true; }

	irr::core::vector2d<float> GetTransferVelocity() const;
	void SetStairState(int state);

	//! The record's form, speed and length as the belt reads them: a form other than 0 or 1 is
	//! flat, speed -1 is the default, a negative length is 1.
	static int NormalForm(short value);
	static float NormalSpeed(short value);
	static int NormalLength(short value);
	//! Segments of length h covering `length` (at least one); 0 for a segment length below 1.
	static int SegmentCount(int length, int h);
	//! Teeth of segment length seg across the width; 0 for a segment length below 1.
	static int TeethCount(float width, int seg);

	UniqueTimer* m_pTimer;
	CConveyBeltSceneNode* m_pBeltNode;
	float m_fSpeed;
	bool m_bSloped;
	float m_fSlope;
	float m_rcBelt[4]; //!< left, top, right, bottom in world coordinates
	int m_nBeltType;
	int m_eStairState;
	int m_nSegmentLength; //!< the node's segment length h

private:
	irr::core::rect<irr::s32> OutlineRect() const;
	irr::video::ITexture* Image(int index) const;
};
