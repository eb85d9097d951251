#pragma once

// What the mechanisms and rideable animals of the first worlds share: landing on level ground
// from the contact step, overlapping world boxes, and a message sent to an actor.

#include "CActor.h"
#include "CMessagePool.h"

//! An actor with a message queue of its own: it keeps what it receives until the end of its
//! next update.
class CQueuedActor : public CActor
{
public:
	CQueuedActor() : m_pMsgPool(new CMessagePool()) {}
	~CQueuedActor() override;
	//! The actor's update, then the queue is emptied.
	using CActor::Update;
	void Update() override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	//! Frees the queue; the actor then ignores messages.
	bool Release() override;

	CMessagePool* m_pMsgPool;
};

namespace MechFamily
{

//! The landing response of an actor that only stands on level ground: shapes of actors and
//! zero separations are ignored; otherwise `onGround` records whether the normal (turned toward
//! the actor) points up, and a floor (normal y at most -0.5) stops the fall and lifts the actor
//! out. Answers whether the contact was with level geometry.
bool LandOnGround(CActor* actor, b2Fixture* other, const ContactPoint* contact, bool& onGround);

//! Whether two actors' world collision boxes overlap; false when either is null.
bool BoxesOverlap(CActor* a, CActor* b);

//! Hands `to` a message of `tag` and `kind` naming `sender`; nothing when `to` is null.
void Send(CActor* to, MZ_MESSAGE_TAG tag, int kind, CActor* sender);

//! Adds a convex polygon of four corners (relative to the body) to an actor's body: density 1,
//! the category bits and the shape properties given. The fixture, null without a body.
b2Fixture* AddPolygon(CActor* actor, const irr::core::vector2d<float> (&corners)[4], irr::u16 category,
	ShapeProperties* props);

//! The camera-area tests of the base actor with margins of the family's own (left, top, right,
//! bottom added to the view's edges): whether the actor's box at its starting place meets the
//! grown view (the reappear latch as in CActor::CheckActivate), and whether its box where it is
//! now meets it.
bool CheckActivateArea(CActor* actor, float camX, float camY, int left, int top, int right, int bottom);
bool IsInArea(CActor* actor, float camX, float camY, int left, int top, int right, int bottom);

} // namespace MechFamily
