#pragma once

// Which sprite file each actor class shows: MapClassSprite gives, by class id (0 to 149), an index
// into SPRITES_NAMES, the table of the game's sprite files (-1: no sprite). Effects and pooled
// actors use the same table.

enum
{
	ACTOR_SPRITE_CLASS_COUNT = 150,
	ACTOR_SPRITE_FILE_COUNT = 238
};

extern const int MapClassSprite[ACTOR_SPRITE_CLASS_COUNT];
//! Paths below the application folder ("data/2d/....bsprite"); entry 236 is reserved (null).
extern const char* const SPRITES_NAMES[ACTOR_SPRITE_FILE_COUNT];

//! The MapClassSprite entry; -1 outside 0 to 149.
int GetActorSpriteID(int classId);
//! The sprite file of a class; null when it has none.
const char* GetActorSpriteFile(int classId);
