#pragma once

// What the hero's states ask of the actors that dress, bite, push or blow him: the armour that
// puts his suit back on, the fire cat that bites once it has caught him, the plant that pushes
// him away and the electric fan whose air stream holds a runner back. Those actor classes answer
// through this interface; a sender that does not implement it gives the answers of the base.

class CActor;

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
};

//! The partner interface of an actor, null when the actor has none.
IHeroPartner* AsHeroPartner(CActor* actor);
