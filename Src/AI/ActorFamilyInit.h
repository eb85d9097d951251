#pragma once

// The start and reset most families of the levels share: the record read with the facing its
// flags give, and a still actor with its tuning re-read.

#include "CActor.h"

namespace ActorFamily
{

//! Reads the record into the actor and faces it the way bit 0 of the record's flags says, also
//! for every later reset. Answers the record load's result.
inline bool LoadRecordFacing(CActor* actor, const short* record)
{
	const bool loaded = actor->CActor::Init(record);
	actor->m_bFaceRight = (actor->m_params[FLAGS] & 1) != 0;
	actor->m_bInitFaceRight = actor->m_bFaceRight;
	return loaded;
}

//! The base reset, then at rest: no speed, no acceleration, the tuning re-read and an update
//! every frame.
inline void ResetStill(CActor* actor)
{
	actor->CActor::Init();
	actor->SetV(0.0f, 0.0f);
	actor->SetA(0.0f, 0.0f);
	actor->RefreshLua();
	actor->m_update = true;
}

//! The framework's reset that keeps the hit points and the dead mark (pooled members, sleepers).
inline void ResetKeepingLife(CActor* actor)
{
	const int hp = actor->m_HP;
	const bool disabled = actor->m_bDisabled;
	actor->CActor::Reset();
	actor->m_HP = hp;
	actor->m_bDisabled = disabled;
}

} // namespace ActorFamily
