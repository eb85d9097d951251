#pragma once

// The fire world's bomb cat: it shows itself only to throw. Woken by a hero close to its spot, it
// plays its throw once, lobbing a bomb up and forward, and hides. When the bomb has landed and
// finished its animation a shower of sinkers drops from the top of the view: rows of N sweeping
// across it from alternate sides, six rows a shower. Falling sinkers hurt the heroes they touch,
// landed ones sink through the ground and shake the camera. Some time after hiding the cat comes
// out and throws again; hits do nothing to it.

#include "ActorStateDecl.h"
#include "CActor.h"

#include <vector>

class CAttachActor;

class CBombCat : public CActor
{
public:
	enum
	{
		TAG = 0x7fffffffu,
		CLASS_ID_BOMB_CAT = 51,
		RELEASE_FRAME = 8,
		ROWS = 6,
		ATTACH_KIND = 6
	};
	enum Anim
	{
		ANIM_THROW = 0,
		ANIM_SINKER = 1,
		ANIM_BOMB = 2
	};
	//! A hero farther than this from the cat's spot never wakes it, px.
	static constexpr float WAKE_DISTANCE = 200.0f;
	//! The bomb's and the sinkers' gravity, px/s².
	static constexpr float FALL_G = 2200.0f;

	// Tuning ("bomb_cat_params"); a key the table lacks reads 0.
	static int FALL_SINKER_NUMBER, SINKER_INTERVAL_TIME, CAT_THROW_INTERVAL_TIME;
	static float SINKER_OFFSET, BOMB_INIT_OFFSET_X, BOMB_INIT_OFFSET_Y, BOMB_INIT_VELOCITY_X, BOMB_INIT_VELOCITY_Y;

	CBombCat();
	~CBombCat() override;

	//! The bomb, the sinkers, then the cat.
	void Draw() override;
	//! The cat's record, then the bomb's and FALL_SINKER_NUMBER sinkers' (false when one fails).
	bool Init(const short* record) override;
	using CActor::Update;
	void Update() override;
	bool HasCollision() override { return true; }
	//! Shows itself and throws at once.
	void Activate() override;
	void InActivate() override;
	//! The base test, and a main player 0 within WAKE_DISTANCE of the spot.
	bool CheckActivate(float camX, float camY) override;
	//! The base test, and only once the shower has dropped all its sinkers.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	//! The bomb has landed: a shower starts at the right edge of the view.
	void SetBombed();
	int SinkerCount() const { return static_cast<int>(m_aSinkers.size()); }
	static CBombCat* CastPointer(CStateMachine* machine);

	irr::u32 m_uThrowTimer;
	bool m_bBombed;
	irr::u32 m_uSinkerTimer;
	irr::u32 m_uPassBaseX;
	int m_nSinkerCount;
	int m_nPassDir;
	CAttachActor* m_pBomb;
	std::vector<CAttachActor*> m_aSinkers;

private:
	//! One sinker dropped at the next place of the current row.
	void DropSinker();
	//! A view edge as an unsigned x: edges left of 0 give 0.
	static irr::u32 EdgeX(float x);
};

MW_DECLARE_ACTOR_STATE(CBombInitState)
MW_DECLARE_ACTOR_STATE(CSinkerInitState)
