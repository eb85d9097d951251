#pragma once

// What the mechanisms and rideable animals of the first worlds share: landing on level ground
// from the contact step, overlapping world boxes, and a message sent to an actor.

#include "CActor.h"
#include "CMessagePool.h"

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

//! The camera-area tests of the base actor with margins of the family's own (left, top, right,
//! bottom added to the view's edges): whether the actor's box at its starting place meets the
//! grown view (the reappear latch as in CActor::CheckActivate), and whether its box where it is
//! now meets it.
bool CheckActivateArea(CActor* actor, float camX, float camY, int left, int top, int right, int bottom);
bool IsInArea(CActor* actor, float camX, float camY, int left, int top, int right, int bottom);

} // namespace MechFamily
