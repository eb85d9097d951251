#pragma once

// The ending scene's props: the rock over the water, whose fall once the credits have run is the
// cue for the girl to sink and for the hero to come back, and two decorations that only play
// their sprite animation, the lava and the arrow sign. Also the scene's way of finding its
// actors: the first of the running level's actors with a type tag.

#include "ActorStateDecl.h"
#include "CActor.h"

namespace EndingScene
{

//! The first actor of the running level's list whose type tag equals `tag`; null without a level
//! or without such an actor. Later actors of the same tag are never considered.
CActor* FirstActorWithTag(MZ_MESSAGE_TAG tag);

} // namespace EndingScene

class CRock : public CActor
{
public:
	enum
	{
		TAG = 0x80800000,
		CLASS_ID_ROCK = 147,
		ANIM_FALL_START = 0,
		ANIM_CRACK = 1,
		ANIM_SHAKE = 2,
		ANIM_WAIT = 3,
		ANIM_SINK = 4
	};

	CRock();
	~CRock() override;

	using CActor::Init;
	//! The tuning (the rock has no keys of its own).
	bool Init() override;
	bool Release() override { return true; }
	void RefreshLua() override;
	//! The base activation, then the wait state.
	void Activate() override;
	//! Drawn with the rock's own texture set-up (clamped edges, no smoothing).
	void Draw() override;

	//! Shows the shaking animation (its whole length).
	bool IsShaking() const;
	//! The shaking animation has ended (until the next update starts the sinking).
	bool IsFalling() const;
	//! The sinking animation has ended.
	bool IsInWater() const;
	//! The credits page the ending level's HUD shows has scrolled to its end; false without one.
	static bool HaveCreditsFinished();

	static CRock* CastPointer(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CRockStateWait)
MW_DECLARE_ACTOR_STATE(CRockStateFall)

//! A lava decoration: its record's animation, never aimed at.
class CLava : public CActor
{
public:
	enum
	{
		CLASS_ID_LAVA = 145
	};
	CLava();
	using CActor::Init;
	bool Init() override;
	bool Release() override { return true; }
};

//! An arrow sign: its record's animation, mirrored as its record's flags say after every
//! activation, never aimed at.
class CArrowRoad : public CActor
{
public:
	enum
	{
		CLASS_ID_ARROW_ROAD = 146
	};
	CArrowRoad();
	bool Init(const short* record) override;
	bool Init() override;
	bool Release() override { return true; }
	void Activate() override;
	//! The record's flags as the sprite's draw flags, the whole value sign-extended.
	int RecordFlips() const;
};
