#pragma once

//! The kind of a level, the "ltype" field of the level table. The level state, the HUD and the
//! hero branch on it. Values outside the list are ordinary levels, so the type keeps every int.
enum LEVEL_TYPE : int
{
	LEVEL_TYPE_NONE = 0,       // no level running
	LEVEL_TYPE_PLATFORM = 1,   // platform level
	LEVEL_TYPE_SPACE_RACE = 2, // pseudo-3D race against the rival
	LEVEL_TYPE_BUNGEE = 3,     // bungee duel
	LEVEL_TYPE_FALLING = 4,    // the hero floats down through the level
	LEVEL_TYPE_ENDING = 5      // ending scene: one HUD, no pause menu
};
