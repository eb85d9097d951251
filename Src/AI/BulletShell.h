#pragma once

// The hero's spent cartridges: seven small spinning sprites from the attach-actor pool that the
// gun throws out behind him now and then. A shell in flight bounces once on solid ground, falls
// through everything after that and is free again once it is 200 pixels below the view.

#include "CState.h"

#include <irrlicht/vector2d.h>

class CAttachActor;

//! The motion of a shell in flight: the actor state's standard step by velocity and
//! acceleration, which also hands the velocity to the shell's body.
class ShellFlightState : public CActorState, public NoParamSingleton<ShellFlightState>
{
};

class BulletShell
{
public:
	enum
	{
		SHELL_COUNT = 7
	};

	BulletShell();
	~BulletShell();
	BulletShell(const BulletShell&) = delete;
	BulletShell& operator=(const BulletShell&) = delete;

	//! Takes the seven shells from the pool, loads their sprite and puts them into the physics
	//! world, free and hidden; false at the first sprite that does not load.
	bool Init();
	//! Every shell leaves the physics world and goes back to the pool.
	bool Release();
	//! Every shell free and hidden, without spin.
	void Reset();
	//! About one call in ten throws the first free shell from (x, y, z), against the shot's
	//! direction, spinning against it.
	void Play(float x, float y, float z, irr::core::vector2d<float> direction);
	//! Moves and spins the shells in flight; frees the ones that fell out of view.
	void Update(float dt);
	void Draw();

	//! Shells in flight.
	int GetFlyingCount() const;

	CAttachActor* m_shells[SHELL_COUNT];
	float m_spins[SHELL_COUNT]; //!< radians; the sign is the spin direction
};
