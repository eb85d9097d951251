#pragma once

// Treasure boxes: trigger rectangles of the trigger file that the hero opens with his whip. Each
// strike throws out one random bonus as a bonus actor, which falls, lies on the ground or rides a
// conveyor, can be picked up like any bonus and vanishes after five seconds; a box that has given
// all its treasure (five per player) lets out an enemy instead, at every further strike.

#include "CActor.h"
#include "CState.h"
#include "CTrigger.h"

#include <vector>

struct stBonus;

//! A bonus thrown out of a treasure box. Its record in the bonus manager's dynamic list carries
//! the bonus (pick-up, drawing and effect are the manager's); the actor moves the record and ends
//! it.
class CBonusActor : public CActor
{
public:
	static constexpr const char* SPRITE_FILE = "data/2d/lv_common/bonus.bsprite";
	//! How long a treasure lies before it vanishes, ms.
	static constexpr float LIFE_TIME_MS = 4999.0f;

	//! Tag 0, the kind kept, then Init().
	explicit CBonusActor(int kind);
	//! Its record is hidden (the level's bonuses and other holders' indices stay as they are).
	~CBonusActor() override;

	//! The base's, the animation playing, and a hidden record of its kind at its place in the
	//! dynamic list.
	bool Init() override;
	using CActor::Init;
	//! The bonus sprite on its kind's animation (one play, frame 0); the box of its first frame.
	bool LoadRes() override;
	//! The base's activation; the record is shown; the first actor state.
	void Activate() override;
	void InActivate() override { CActor::InActivate(); }
	//! The record follows: (x - left of the box, y - top of the box).
	void SetPosition(float x, float y, float z) override;
	//! Its lifetime grows; past LIFE_TIME_MS the record is hidden and the actor disabled.
	void Update() override;
	//! The base's circle, fitted into its box: the sprite is drawn from the box's corner, so a
	//! circle round the position (the base's) would rest with the picture in the ground, out of
	//! the hero's reach.
	void InitActorColBox() override;
	//! Conveyors carry it; solid ground holds it.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	//! Hides its record.
	bool Release() override;

	//! Its record (a detached one without a level).
	stBonus& Record() const;

	int m_kind;
	int m_bonusIndex;   //!< in the bonus manager's dynamic list; -1 none
	float m_lifeTime;   //!< ms since it appeared
	irr::core::rect<irr::s32> m_box;
};

class CTreasureBox : public CTrigger
{
public:
	//! Treasures per main player before the box lets out enemies.
	static constexpr int TREASURES_PER_PLAYER = 5;
	//! The enemy a spent box lets out, and where (from the box's centre).
	static constexpr int ENEMY_CLASS = 60;
	static constexpr int ENEMY_OFFSET_X = -150;
	static constexpr int ENEMY_OFFSET_Y = 100;

	//! A trigger on the rectangle; nothing given, the latch clear, no treasures.
	explicit CTreasureBox(const irr::core::rect<irr::s32>& rect);
	//! Its treasures leave the physics world and are deleted, last first.
	~CTreasureBox() override;
	CTreasureBox(const CTreasureBox&) = delete;
	CTreasureBox& operator=(const CTreasureBox&) = delete;

	//! While active the strike test; then every treasure it made runs its update.
	void Update() override;
	//! A box never deactivates.
	bool CheckInActivate(float, float) override { return false; }

	//! One strike: a treasure while the box has some (counted even when it failed to load), else
	//! an enemy. True.
	bool PutOutTreasure();
	//! A bonus actor of a random kind 0 to 5, loaded; null when it cannot be loaded.
	CBonusActor* GetBonusTreasure();
	//! Lets out the enemy below the box.
	void AddShadow();

	int m_given;
	bool m_bStruck;
	std::vector<CBonusActor*> m_treasures; //!< owned
};
