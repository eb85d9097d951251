#pragma once

// The checkpoint post of the actors file (class 90): a hero who touches it makes it the place
// every player restarts from after the death screen. Its checkpoint id is the record's ID, which
// must be set: a checkpoint without one is refused when the level loads.

#include "CActor.h"

class CCheckPoint : public CActor
{
public:
	static constexpr int CLASS_ID_CHECKPOINT = 90;
	static constexpr irr::u32 TYPE_TAG = 0x80080000u;
	//! Animations (before the language's offset): waiting, and reached.
	static constexpr int ANIM_WAITING = 0;
	static constexpr int ANIM_REACHED = 6;

	CCheckPoint();

	//! The record's values; false for a record without an id (-1 or below).
	bool Init(const short* record) override;
	using CActor::Init;
	//! The base's activation, then shown, animating, waiting in a loop.
	void Activate() override;
	//! While active: the first living platform hero who touches it stores this checkpoint for
	//! every player (a fresh one plays "SFX/OHYEAH1"); the post shows whether it is the one
	//! reached.
	void Update() override;
	using CActor::Update;
};
