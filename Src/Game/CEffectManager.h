#pragma once

// The effects a level or a hero can play, at most one effect object per type, kept in push order.
// The level fills its manager while loading and the hero his own with the whip and the big shot;
// actors ask one of them for an effect with GetEffect(type) and call its Play.

#include "CEffect.h"

#include <irrlicht/irrArray.h>

class CEffectManager
{
public:
	CEffectManager() {}
	//! Release().
	~CEffectManager();
	CEffectManager(const CEffectManager&) = delete;
	CEffectManager& operator=(const CEffectManager&) = delete;

	//! True at once when the type is held already (it is not loaded twice); else creates and
	//! loads it and keeps it. False, keeping nothing, for a type without an effect kind or an
	//! effect whose sprite does not load.
	bool Push(CEffect::MZ_EFFECT_TYPE type);
	//! The effect object of a type (the table of effect kinds); null for 10, 12 and numbers
	//! without a kind.
	static CEffect* CreateEffect(CEffect::MZ_EFFECT_TYPE type);
	//! The effect of that type, or null when it was not pushed.
	CEffect* GetEffect(CEffect::MZ_EFFECT_TYPE type) const;
	//! Updates, then draws, the effects that are playing, in push order.
	void Update(float dt);
	void Draw();
	//! ClearAll on every effect.
	void Reset();
	//! Unloads and deletes every effect.
	void Release();
	int GetEffectCount() const { return static_cast<int>(m_effects.size()); }

private:
	irr::core::array<CEffect*> m_effects;
};
