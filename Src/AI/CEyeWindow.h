#pragma once

// The laboratory's eye window: it keeps opening and, at the end of every opening, sends out a
// flying eyeball if one of the level's five is free. An eyeball flies diagonally at the nearest
// hero for a moment, stops, aims again, and hurts any hero it touches until it is shot down or
// leaves the view. One form of the window dies to the whip; the other cannot be hurt.

#include "CActor.h"
#include "CState.h"

class CAttachActor;

class CEyeWindow : public CActor
{
public:
	enum
	{
		TAG = 0x7fffffff,
		CLASS_ID_EYE_WINDOW = 77,
		FLY_EYE_COUNT = 5,
		FORM_DESTRUCTIBLE = 0,
		FORM_INDESTRUCTIBLE = 1,
		EYE_ATTACK_KIND = 1
	};
	enum Anim
	{
		ANIM_EYE_FLY = 0,
		ANIM_OPEN = 1,
		ANIM_CLOSE = 2,
		ANIM_DEATH = 3
	};

	// Tuning ("lab_params").
	static float EYEBALL_V_X;
	static float EYEBALL_V_Y;
	static float EYEBALL_WAIT_TIME;
	static float EYEBALL_FLY_TIME;

	CEyeWindow();

	void Draw() override;
	//! The form, then the first free entries of the shared eyeball pool are filled.
	bool Init(const short* record) override;
	void Reset() override;
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	void InActivate() override;
	//! Frees this window's eyeballs that left the view; the window stays while any is out.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override { return true; }

	//! A free eyeball of the level's pool; null when all five are out.
	static CAttachActor* GetFlyEye();
	//! Forgets the pooled eyeballs (the attach-actor pool owns them); run when a level's resources
	//! are released.
	static void ResetFlyEyePool();
	//! The flight clock of an eyeball of the pool, ms.
	static irr::u32& EyeTimer(CAttachActor* eye);

	static CAttachActor* m_flyEyes[FLY_EYE_COUNT];
	static irr::u32 m_flyEyeTimers[FLY_EYE_COUNT];

	int m_nWindowType;
};

//! An eyeball's flight: straight diagonal legs at the nearest hero, a stop between them.
class CFlyEyeState : public CActorState, public NoParamSingleton<CFlyEyeState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	//! Speeds toward the nearest active hero from where the eyeball is; a hero level with it on an
	//! axis gives the negative component.
	static void Aim(CAttachActor* eye);
};
