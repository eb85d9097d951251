#pragma once

// What every actor family of the levels shares: the once-per-run tuning guard, the main players
// of the running level, an attack on a hero through his own damage table, the push out of level
// geometry, the level's effects and one-shot sounds, and the checked cast from a state machine
// to its actor.

#include "CActor.h"
#include "CEffect.h"
#include "GameAssert.h"

class CWormBase;
class RunningLevel;

namespace ActorFamily
{

//! The families' gravity, px/s²: 2200 until the garbage truck reads the hero's "WORM_G".
extern float G_ACCELERATE;

//! True when a family's tuning table is to be read now: the first time in the run, and again on
//! every call while g_bForceRefreshLua is set; `loaded` is the family's own flag. Without the
//! table's function in the scripts the compiled values stand and nothing is read.
bool ReadTuningNow(bool& loaded, const char* table);

//! The running level, null without one.
RunningLevel* Level();
int MainPlayerCount();
//! Main player i; null out of range.
CWormBase* MainPlayer(int i);
//! Whether the actor is one of the two hero kinds (by type tag).
bool IsHero(const CActor* actor);

//! The hero's damage for an enemy attack of `type` from his own table, handed to him as an
//! attack of `attacker`.
void AttackHero(CWormBase* hero, CActor* attacker, int type);

//! The contact normal turned to point from the other shape toward this actor.
irr::core::vector2d<float> NormalTowardActor(b2Fixture* other, const ContactPoint* contact);
//! Whether the other shape belongs to an actor.
bool IsActorShape(b2Fixture* other);
//! The kinds of level ground a prop or the fire cat stands on: every category but an actor's own
//! default shape (0x0001) and 0x0080.
constexpr irr::u16 GROUND_CATEGORIES = 0x1f7e;
//! The standard push out of level geometry: zero separations, shapes of other categories than
//! `categories` and (with `ignoreActorShapes`) shapes of actors are ignored; a normal (turned
//! toward the actor) with y below -0.5 is a floor (pushed up, vertical speed cleared), anything
//! else a wall or ceiling (pushed out along the normal, both speeds cleared). Answers whether the
//! actor was pushed.
bool PushOutOfGeometry(CActor* actor, b2Fixture* other, const ContactPoint* contact, bool ignoreActorShapes = true,
	irr::u16 categories = 0xffff);

//! A pooled member an owner runs itself (drops, venom): woken with its shape and added to the
//! physics world, or put to sleep and taken out of it.
void WakeMember(CActor* member);
void SleepMember(CActor* member);
//! The landing of an actor on level ground (shapes of category bit 2): zero separations and
//! actors' shapes are ignored; otherwise `landed` tells whether the ground lies below (the speed is
//! then cleared) and the actor is moved out of it. Answers whether the contact was ground.
bool LandOnGround(CActor* actor, b2Fixture* other, const ContactPoint* contact, bool& landed);

//! The level's effect of a type; null when the level has none.
CEffect* LevelEffect(CEffect::MZ_EFFECT_TYPE type);
//! A one-shot sound: a new instance every time.
void PlayOneShot(const char* name);

//! The actor owning a machine, checked against its type tag: a null machine or another tag is a
//! programming error.
template <class T>
T* CastByTag(CStateMachine* machine, MZ_MESSAGE_TAG tag)
{
	T* actor = machine ? dynamic_cast<T*>(machine) : nullptr;
	GAME_ASSERT(actor && actor->GetType() == tag, "false");
	return actor;
}

} // namespace ActorFamily
