#pragma once

// What the laboratory's families share beyond the families' common helpers.

#include "CActor.h"

namespace LabFamily
{

//! Every main player whose collision box overlaps `box` (world coordinates) is attacked by
//! `attacker` with an enemy attack of `type`, valued by his own damage table.
void AttackTouchingHeroes(CActor* attacker, const irr::core::rect<irr::s32>& box, int type);

} // namespace LabFamily
