#pragma once

// What the laboratory's families share beyond the families' common helpers.

#include "CActor.h"

#include <vector>

class CAttachActor;
class CAttachActorManager;
class CLinePhysics;
class Physics;

namespace LabFamily
{

//! Every main player whose collision box overlaps `box` (world coordinates) is attacked by
//! `attacker` with an enemy attack of `type`, valued by his own damage table.
void AttackTouchingHeroes(CActor* attacker, const irr::core::rect<irr::s32>& box, int type);

//! The attach-actor pool, made on first use.
CAttachActorManager* AttachPool();
//! The running level's physics world and walkable lines; null without them.
::Physics* LevelPhysics();
CLinePhysics* LevelLines();

//! The actor's body as a box of its current frame's collision box with the left and right cut in
//! by the given fractions of its width (integer pixels) and the top by a sixth of its height;
//! the default circle stays when the box is flat.
void SetBodyBox(CActor* actor, int leftCutDivisor, int rightCutDivisor, irr::u16 category);

//! An owner's launched attach actors: each that its own test sends out of play is deactivated,
//! and every inactive one goes back to the pool (its body out of the world) and off the list.
void CullLaunched(std::vector<CAttachActor*>& launched, float camX, float camY);
//! All of them out of play and back to the pool.
void DropAllLaunched(std::vector<CAttachActor*>& launched);

} // namespace LabFamily
