/*
 * Gives actor code null-tolerant access to the running level and its players, and resolves
 * contacts with level ground. The level queries all go through Level(), so without a level they
 * answer zero or null. The contact helpers turn the normal toward the actor and subtract normal
 * times separation from its position. Apart from the shared gravity value nothing is kept here;
 * flags such as `loaded` belong to the caller.
 */
#include "ActorFamily.h"

#include "CEffectManager.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"
#include "ShapeProperties.h"

namespace ActorFamily
{

float G_ACCELERATE = 2200.0f;

bool ReadTuningNow(bool& loaded, const char* table)
{
	if (loaded && !g_bForceRefreshLua)
		return false;
	if (!HasScriptFunction(table))
		return false;
	// Set only once the table is found, so a call made before the scripts provide it does not use
	// up the one read.
	loaded = true;
	return true;
}

RunningLevel* Level()
{
	return Game::m_Curlevel;
}

int MainPlayerCount()
{
	return Level() ? Level()->GetMainPlayerCount() : 0;
}

CWormBase* MainPlayer(int i)
{
	// Without a level the count is 0, so the range test fails before Level() is dereferenced.
	return i >= 0 && i < MainPlayerCount() ? Level()->GetMainPlayer(i) : nullptr;
}

bool IsHero(const CActor* actor)
{
	return actor && (actor->GetType() == MZ_TAG_HERO || actor->GetType() == MZ_TAG_SPACE_HERO);
}

void AttackHero(CWormBase* hero, CActor* attacker, int type)
{
	if (!hero)
		return;
	const int damage = CWeaponInfo::GetDamage(type, hero);
	hero->AddAttacker(attacker, damage, type);
}

irr::core::vector2d<float> NormalTowardActor(b2Fixture* other, const ContactPoint* contact)
{
	// The contact's normal points from its first shape to its second.
	return contact->shape1 == other ? contact->normal : -contact->normal;
}

bool IsActorShape(b2Fixture* other)
{
	const ShapeProperties* props = GetShapeProperties(other);
	return props && props->m_pActor;
}

bool PushOutOfGeometry(CActor* actor, b2Fixture* other, const ContactPoint* contact, bool ignoreActorShapes,
	irr::u16 categories)
{
	if (!contact || contact->separation == 0.0f || (GetShapeCategory(other) & categories) == 0 ||
		(ignoreActorShapes && IsActorShape(other)))
		return false;
	const irr::core::vector2d<float> n = NormalTowardActor(other, contact);
	const float s = contact->separation;
	// On a floor only y is corrected, so a slope does not shift the actor sideways: normal (0.6,
	// -0.8) with separation -5 lifts it by 4 and leaves out the 3 along x. The horizontal speed
	// survives as well.
	if (n.Y >= -0.5f)
	{
		actor->SetPosition(actor->m_posX - n.X * s, actor->m_posY - n.Y * s, 0.0f);
		actor->SetV(0.0f, 0.0f);
	}
	else
	{
		actor->SetPosition(actor->m_posX, actor->m_posY - n.Y * s, 0.0f);
		actor->ResetVY();
	}
	return true;
}

CEffect* LevelEffect(CEffect::MZ_EFFECT_TYPE type)
{
	RunningLevel* level = Level();
	return level && level->m_pEffectManager ? level->m_pEffectManager->GetEffect(type) : nullptr;
}

void PlayOneShot(const char* name)
{
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->PlaySound(name, 0, true);
}

void WakeMember(CActor* member)
{
	member->InitActorColBox();
	member->Activate();
	if (Physics* physics = Singleton<Physics>::GetSingletonPtr())
		physics->AddActor(member);
}

void SleepMember(CActor* member)
{
	member->InActivate();
	if (Physics* physics = Singleton<Physics>::GetSingletonPtr())
		physics->RemoveActor(member);
}

bool LandOnGround(CActor* actor, b2Fixture* other, const ContactPoint* contact, bool& landed)
{
	// The contact must not be null here, unlike in PushOutOfGeometry. `landed` keeps its old value
	// when the answer is false.
	if (IsActorShape(other) || contact->separation == 0.0f || !other || (GetShapeCategory(other) & 2) == 0)
		return false;
	const irr::core::vector2d<float> n = NormalTowardActor(other, contact);
	const float s = contact->separation;
	// The normal points from the ground to the actor: ground below has a negative y.
	landed = n.Y < 0.0f;
	// Any upward tilt counts as landing, without the -0.5 limit of PushOutOfGeometry. Against a
	// wall or ceiling the actor is moved out but keeps its speed.
	if (landed)
		actor->SetV(0.0f, 0.0f);
	actor->SetPosition(actor->m_posX - n.X * s, actor->m_posY - n.Y * s, 0.0f);
	return true;
}

} // namespace ActorFamily
