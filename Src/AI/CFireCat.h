#pragma once

// The fire world's boss. One class plays two encounters, and the arena decides which at every
// activation. With a living pillar in the level the cat stands on its platform, cannot be hurt,
// aims, taunts and shoots fire balls that roll along the ground and burn the pillar; when the
// pillar falls the platform drops and the cat runs off. Without one the cat is fought: it sneaks
// hidden above a hero, throws itself at him, lands, leaps away out of the view and sneaks again; a
// hit while it throws itself or leaps takes one of its nine lives (seven in Spanish) and sends two
// fire balls rolling from the view's edges. After the last life it rises out of the view and the
// level records achievement 5 and moves on.
//
// The cat owns five fire balls, which it launches, updates, draws and puts to sleep itself.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "HeroPartner.h"

#include <vector>

class CFireActor;
class CFireCatPillar;
class CFireCatPlatform;

class CFireCat : public CActor, public IHeroPartner
{
public:
	enum e_FIRECAT_WEAPON_TYPE
	{
		FIRECAT_WEAPON_FIRE_BALL = 0,
	};
	static constexpr int FIRE_POOL_SIZE = 5;
	static constexpr int ATTACK_KIND = 17; //!< "fire_cat" of the hero's damage table
	static constexpr int ACHIEVEMENT = 5;
	static constexpr float GRAVITY = 2200.0f;
	static constexpr float THROW_SPEED = 700.0f;
	static constexpr float THROW_REACH = 500.0f;
	static constexpr float LEAP_SPEED = 250.0f;
	static constexpr float SNEAK_SPEED = 150.0f;
	static constexpr float SNEAK_DISTANCE = 400.0f;
	static constexpr float ESCAPE_SPEED = 1000.0f;
	static constexpr float HEAVEN_SPEED = 100.0f;

	// Tuning, "fire_cat_params" (0 until read; a missing key reads as 0).
	static float SMALL_ROCK_FLY_V_X, SMALL_ROCK_FLY_V_Y, BIG_ROCK_FLY_V_X, BIG_ROCK_FLY_V_Y, ROCK_RESTITUTION;
	static float ROLL_FIRE_SPEED, FINAL_FIRE_LEFT_OFFSET, FINAL_FIRE_RIGHT_OFFSET, FINAL_FIRE_POS_Y;

	CFireCat();
	~CFireCat() override;

	//! The launched fires, then the cat.
	void Draw() override;
	//! The cat's sprite, then its five fire balls (made once).
	bool LoadRes() override;
	//! All lives back; every launched fire goes back to sleep and to the pool.
	void Reset() override;
	//! The launched fires, then the cat; the landing of the frame is forgotten.
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	//! Perched on a living pillar's arena, or fought.
	void Activate() override;
	//! The launched fires go to sleep with the cat.
	void InActivate() override;
	//! Only the perched cat wakes by the view.
	bool CheckActivate(float camX, float camY) override;
	//! Puts launched fires far from the view to sleep; the cat itself never sleeps by the view.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;
	using CActor::Init;
	virtual void ResetActorState();
	//! The hero the thrown or leaping cat caught is hurt now: the cat bites him (once a throw).
	void StartBite() override { m_bBiteRequest = true; }

	CFireCatPillar* GetPillar();
	CFireCatPlatform* GetPlatform();
	//! The first pool fire that is asleep or burnt out, taken back from play; null when all five
	//! are busy.
	CFireActor* GetFire();
	//! Launches a fire ball (type 0) at (x, y); nothing when the pool is empty.
	void Fire(e_FIRECAT_WEAPON_TYPE type, float x, float y, float speed, int delay, bool falling);
	//! Attacks the first alive main player whose box meets the cat's.
	void HitHeroTest();
	//! The visible level rectangle.
	static irr::core::rect<float> ViewRect();

	irr::u32 m_uAimTimer;
	int m_nAimCount;
	int m_nAimMode;
	CFireActor* m_aFirePool[FIRE_POOL_SIZE]; //!< owned
	int m_nFirePoolCount;
	std::vector<CFireActor*> m_aLaunchedFires;
	CFireCatPillar* m_pPillar;
	CFireCatPlatform* m_pPlatform;
	CActor* m_pTargetHero;
	bool m_bLanded;
	bool m_bShootRequest;
	irr::core::vector2d<float> m_vSneakTarget;
	bool m_bArrived;
	bool m_bThrowFromRight;
	bool m_bBiteRequest;     //!< a bite asked for by the hurt hero (StartBite)
	bool m_bAchievementSaved; //!< the last life's achievement was recorded once
};

//! Perched: aiming, shooting, escaping.
MW_DECLARE_ACTOR_STATE(CFireCatAiming)
MW_DECLARE_ACTOR_STATE(CFireCatShooting)
MW_DECLARE_ACTOR_STATE(CFireCatEscape)
//! Fought: sneaking hidden and leaping away pass through everything, and so does the cat going
//! to heaven; throwing itself and biting meet the level.
MW_DECLARE_ACTOR_STATE_OF(CFireCatSneaking, CPassThroughActorState)
MW_DECLARE_ACTOR_STATE(CFireCatThrowItself)
MW_DECLARE_ACTOR_STATE_OF(CFireCatBounce, CPassThroughActorState)
MW_DECLARE_ACTOR_STATE(CFireCatBite)
MW_DECLARE_ACTOR_STATE_OF(CFireCatGotoHeaven, CPassThroughActorState)
