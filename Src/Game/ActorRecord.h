#pragma once

// The actor record: 128 signed 16-bit values from which the factory creates every object a level
// places. A value of -1 means the file did not give it. Slots 0 to 67 are named (ActorParamName);
// slots 68 to 125 hold the ids of the triggers the actor is bound to (their count is slot
// BANDED_TRIGGERS); slot 126 is the XML form's trigger position and slot 127 the number of
// values the file gave.

#include <irrlicht/irrTypes.h>

enum ActorParamName
{
	CLASS_ID = 0,
	ID,
	POSX,
	POSY,
	FLAGS,
	EX_FLAGS,
	FRAME_ID,
	HP_ID,
	WORM_PLAYER_ID,
	LEVEL,
	LEFT_END,
	RIGHT_END,
	RAVEN_PECK,
	GEM_TRANSFER_TYPE,
	GEM_TRANSFER_RANGE,
	POSZ,
	KILLSCORE,
	FIRE_TYPE,
	FIRELINE_RANGE,
	FIRELINE_OFFSET,
	FIREROLL_SPEED,
	LONG_TONGUE_TYPE,
	WORM_NAKED,
	TRANSFER_BELT_TYPE,
	TRANSFER_BELT_LENGTH,
	TRANSFER_BELT_SPEED,
	MAGGOT_PLATFORM_PREVIOUS,
	MAGGOT_PLATFORM_BACK,
	LUCENCYWALL_WIDTH,
	LUCENCYWALL_HEIGHT,
	QUEEN_PLATFORM_CENTER_X,
	QUEEN_PLATFORM_CENTER_Y,
	QUEEN_PLATFORM_VELOCITY,
	QUEEN_PLATFORM_ACCELERATION,
	QUEEN_PLATFORM_CLOCKWISE,
	ATTACH_ACTOR_ID,
	DOOR_DIRECTION,
	EYE_WINDOW_TYPE,
	SEESAW_ANGLE,
	SPIDER_GOSSAMER_MIN,
	SPIDER_GOSSAMER_MAX,
	SPIDER_GOSSAMER_ANGLE,
	SPIDER_FALL_VELOCITY,
	SPIDER_VELOCITY,
	SPIDER_ATTACK_NUM,
	SLIDE_PLATFORM_ACTIVATE,
	VALVE_MAX_CHARGE_COUNT,
	IDLE_TIME,
	MAX_ANGEL,
	MIN_ANGEL,
	SCAN_TIME,
	LEFT_RANGE,
	RIGHT_RANGE,
	IS_INTERMIT,
	SCAN_ORIENTATION,
	SHOOT_INTERVAL_TIME,
	TARGET_POS_OFFSET,
	ELECT_FAN_ANGLE,
	ELECT_FAN_SPEED,
	ELECT_FAN_RANGE,
	ELECT_FAN_RUN,
	ELECT_FAN_SMALL,
	ELECT_LIGHTENING_ANGLE,
	FAN_BUTTON_OPEN,
	WARNING_RANGE,
	DAMAGE_RANGE,
	MUSIC_CAT_LEVEL,
	BANDED_TRIGGERS,
	ACTOR_PARAM_NAME_COUNT //!< 68 named slots
};

enum
{
	ACTOR_RECORD_SIZE = 128,
	//! The first slot of the bound trigger ids and the room they have (slots 68 to 125).
	ACTOR_TRIGGER_ID_FIRST = BANDED_TRIGGERS + 1,
	ACTOR_TRIGGER_ID_MAX = 58,
	//! XML form only: the position of the BANDED_TRIGGERS element among the parameters.
	ACTOR_SLOT_TRIGGER_POSITION = 126,
	//! The number of values the file gave.
	ACTOR_SLOT_VALUE_COUNT = 127,
	//! The most values a binary record may give (the last slot is the reader's).
	ACTOR_BINARY_MAX_VALUES = 127
};

//! The slot names as the XML form spells them, index = slot.
extern const wchar_t* const ActorParamNames[ACTOR_PARAM_NAME_COUNT];

//! The slot named `name` among slots 0 to 66, or -1 (BANDED_TRIGGERS is handled by the reader).
int FindActorParamSlot(const wchar_t* name);

//! A record with every slot -1.
void ClearActorRecord(irr::s16 record[ACTOR_RECORD_SIZE]);
