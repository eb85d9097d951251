/*
 * Lets actors hurt the main players they touch, shapes their bodies and clears away what they
 * launch. Culling and dropping change the owner's list in place, and both end in one helper that
 * takes an actor out of the physics world before the shared pool gets it back. The body box only
 * fills the shape definition.
 */
#include "LabFamily.h"

#include "ActorFamily.h"
#include "CAttachActorManager.h"
#include "CLinePhysics.h"
#include "CWormBase.h"
#include "Physics.h"
#include "RunningLevel.h"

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

CAttachActorManager* AttachPool()
{
	return Singleton<CAttachActorManager>::GetSingletonPtr();
}

::Physics* LevelPhysics()
{
	// Reads the stored pointer directly, so asking never makes a world.
	return Singleton<::Physics>::msSingleton;
}

CLinePhysics* LevelLines()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->m_pLinePhysics : nullptr;
}

void SetBodyBox(CActor* actor, int leftCutDivisor, int rightCutDivisor, irr::u16 category)
{
	const irr::core::rect<irr::s32> box = actor->GetActorColBox();
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
	const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	const int w = r - l;
	// A divisor of 0 leaves its side uncut: for l = -30, r = 30 and divisors 4 and 0, x runs from
	// -15 to 30.
	const float x0 = static_cast<float>(l + (leftCutDivisor ? w / leftCutDivisor : 0));
	const float x1 = static_cast<float>(r - (rightCutDivisor ? w / rightCutDivisor : 0));
	const float y0 = static_cast<float>(t + (b - t) / 6), y1 = static_cast<float>(b);
	ActorShapeDef* def = actor->m_pShapeDef;
	// Set before the flat test, so the default circle gets the category too.
	def->m_categoryBits = category;
	// The physics library refuses flat polygons.
	if (x1 - x0 < 1.0f || y1 - y0 < 1.0f)
		return;
	def->m_vertexCount = 4;
	def->m_vertices[0].set(x0, y0);
	def->m_vertices[1].set(x1, y0);
	def->m_vertices[2].set(x1, y1);
	def->m_vertices[3].set(x0, y1);
}

namespace
{

void DropLaunched(std::vector<CAttachActor*>& launched, size_t i)
{
	CAttachActor* actor = launched[i];
	if (::Physics* physics = LevelPhysics())
		physics->RemoveActor(actor);
	actor->m_bActive = false;
	AttachPool()->ReleaseAttachActor(actor);
	launched.erase(launched.begin() + static_cast<long>(i));
}

} // namespace

void CullLaunched(std::vector<CAttachActor*>& launched, float camX, float camY)
{
	// Runs backwards because dropping erases entry i and shifts the later ones down.
	for (size_t i = launched.size(); i-- > 0;)
	{
		CAttachActor* actor = launched[i];
		if (actor->m_bActive && actor->CheckInActivate(camX, camY))
			actor->InActivate();
		// Tested again, so actors that went inactive elsewhere are collected too.
		if (!actor->m_bActive)
			DropLaunched(launched, i);
	}
}

void DropAllLaunched(std::vector<CAttachActor*>& launched)
{
	for (size_t i = launched.size(); i-- > 0;)
	{
		launched[i]->InActivate();
		DropLaunched(launched, i);
	}
}

} // namespace LabFamily
