#include "LabFamily.h"

#include "ActorFamily.h"
#include "CWormBase.h"

namespace LabFamily
{

void AttackTouchingHeroes(CActor* attacker, const irr::core::rect<irr::s32>& box, int type)
{
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (hero && hero->GetActorColBoxInWorld().isRectCollided(box))
			ActorFamily::AttackHero(hero, attacker, type);
	}
}

} // namespace LabFamily
