#pragma once

// A fan of the electric world. While it runs it tells every hero whose box centre lies in its wind
// zone (a rectangle above it, 50 px of margin on every side, turned with the fan's angle) that he
// is in its stream, and shows 30 wind particles flowing along the zone. A trigger switches it once.
// A capacitor's blast destroys it for the rest of the level run. The hero's own blown handling turns
// the stream into motion from the fan's wind angle and strength.

#include "AnimObject2D.h"
#include "CActor.h"
#include "HeroPartner.h"

class CElectFan : public CActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x82000000u,
		CLASS_ID_ELECT_FAN = 120
	};
	//! The wind particles of the stream.
	static constexpr int PARTICLES = 30;
	enum Anim
	{
		ANIM_LARGE_STILL = 0,
		ANIM_LARGE_RUN = 1,
		ANIM_LARGE_DESTROYED = 2,
		ANIM_SMALL_STILL = 3,
		ANIM_SMALL_RUN = 4,
		ANIM_SMALL_DESTROYED = 5,
		ANIM_PARTICLE = 1
	};
	//! How far beyond its rectangle the zone still catches a hero, px.
	static constexpr int ZONE_MARGIN = 50;
	//! The particles' speed along the stream, px per ms.
	static constexpr float PARTICLE_SPEED = 0.3f;

	CElectFan();
	~CElectFan() override;

	void Draw() override;
	bool Init(const short* record) override;
	bool LoadRes() override;
	//! The default reset, but the hit points, flags and disabled flag stay: a wreck stays a wreck.
	void Reset() override;
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void ActivateByTrigger() override;
	//! A running fan always counts as in view; a still one by the view alone, destroyed or not.
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	void InitActorColBox() override;
	bool Init() override;
	bool Release() override;

	// IHeroPartner
	float GetStreamAngle() const override { return m_fWindAngle; }

	void RunFan();
	void StopFan();
	//! The wind zone in the fan's own (unturned) frame, relative to its position, margins included.
	irr::core::rect<float> WindZone() const;
	//! Whether a level point lies in the zone (edges included).
	bool IsInWind(float x, float y) const;

	bool m_bSmall = false;
	bool m_bRunning = false;
	bool m_bTriggered = false;
	float m_fWindAngle = 0.0f; //!< radians, 0 blows straight up, clockwise positive
	float m_fWindSpeed = 0.0f;
	float m_fWindRange = 0.0f;
	AnimObject2D* m_aWindParticles[PARTICLES] = {};
	float m_afParticleDist[PARTICLES] = {};
	irr::core::vector2d<float> m_vParticleOrigin;

private:
	//! The zone's corners in the fan's frame: left, top (Z), right, bottom (the box's top).
	int m_zoneL = 0, m_zoneZ = 0, m_zoneR = 0, m_zoneTop = 0;
};
