#pragma once

// What the hero's states ask of the actors that dress, bite, push, blow, carry, catch or swing
// him: the armour that puts his suit back on, the fire cat that bites once it has caught him, the
// plant that pushes him away, the fans, the wheel he hangs from, the carriers he rides and the
// enemies that catch him. Those actor classes answer through this interface; a sender that does
// not implement it gives the answers of the base. The messages they exchange with the hero are
// addressed by the type tags below (the kinds are named where the hero reads them).

#include <irrlicht/vector2d.h>

class CActor;

//! Type tags of the actors the hero deals with by message.
enum HeroActorTag : unsigned
{
	HERO_TAG_LEVEL = 1u,                //!< the level itself (its end message)
	HERO_TAG_WHEEL = 0x80000010u,       //!< offers a hang (kind 1), ends it (kind 2)
	HERO_TAG_SUBMARINE = 0x80000100u,   //!< carrier
	HERO_TAG_BIG_MOUTH = 0x80000200u,   //!< carrier
	HERO_TAG_ARMOR = 0x80000800u,
	HERO_TAG_IRON_CAGE = 0x80001000u,   //!< carrier in which the hero still fights
	HERO_TAG_DUZI = 0x80010000u,        //!< carrier that catches and throws
	HERO_TAG_CARRIERS = 0x80011300u,    //!< any of the four carriers (they match by a common bit)
	HERO_TAG_FAN = 0x80100000u,         //!< spins the hero
	HERO_TAG_ELECT_FAN = 0x82000000u,   //!< air stream
	HERO_TAG_HERCULES = 0x40000007u,    //!< catches (1024), punches out (2048), lets go (4096)
	HERO_TAG_SQUIRREL = 0x4000000Fu,    //!< catches (any kind), hits (4096), throws (2048)
	HERO_TAG_UFO = 0x4000001Cu,         //!< catches (1024), releases (2048) or dies
	HERO_TAG_USB_SNAKE = 0x4000002Cu,   //!< catches (0x8000), releases (0x10000)
	HERO_TAG_GRANNY = 0x40000030u       //!< catches (0x1000), hurts (8192), releases (0x4000)
};

class IHeroPartner
{
public:
	virtual ~IHeroPartner() {}
	//! The armour: whether it lets the hero put his suit on now (it then goes away).
	virtual bool PutOnArmor() { return true; }
	//! The fire cat: the hero it caught is hurt now, so it starts biting.
	virtual void StartBite() {}
	//! The plant: the horizontal speed (px/s) it gives the hero it hurts.
	virtual float GetPushSpeed() const { return 0.0f; }
	//! The electric fan: the direction of its air stream, radians (0 blows right, pi/2 down).
	virtual float GetStreamAngle() const { return 0.0f; }
	//! A carrier (submarine, big mouth): it has room for the hero now.
	virtual bool IsAvaliable() const { return true; }
	//! The wheel: it holds no hero and none is about to grab it.
	virtual bool IsCanHang() const { return true; }
	//! The UFO: its attack runs (it cannot catch then).
	virtual bool IsAttacking() const { return false; }
	//! The squirrel: it holds a hero (its hold byte).
	virtual bool IsHoldingHero() const { return false; }
	//! Where a captor holds the hero (the Hercules' punch point, the granny's bundle point);
	//! false lets the hero stay at the captor's position.
	virtual bool GetHoldPoint(irr::core::vector2d<float>& point) const { return false; }
	//! A carrier that moves the hero by its own amount this frame (the gem transfer); false lets
	//! the hero move by the carrier's speed.
	virtual bool GetCarry(irr::core::vector2d<float>& move) const { return false; }
};

//! The partner interface of an actor, null when the actor has none.
IHeroPartner* AsHeroPartner(CActor* actor);
