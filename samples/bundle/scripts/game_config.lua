--[[
	Marrowick: tuning tables.

	Every function below returns one table of tuning values; the game calls the
	function by name and reads the fields it needs, once per run.
	Units: distances in world pixels (the level is drawn in a 1280 x 720 virtual
	screen; the camera shows 1080 x 720 of the world at zoom 1), speeds in pixels
	per second, accelerations in pixels per second squared, times in milliseconds
	unless a comment says otherwise. Y grows downward, so upward speeds are negative.
	HUD and menu positions are in the 1280 x 720 interface screen; only x from 100
	to 1180 is visible on the 480 x 320 display.

	Plain Lua 5.1: base, table, string and math only.
]]

------------------------------------------------------------------------------
-- Level camera
------------------------------------------------------------------------------

local CAMERA = {
	SHAKE_INTERVAL = 40,              -- ms between two steps of a screen shake
	CAMERA_TARGET_OFFSET_Y = 150,     -- the camera looks this far above the hero
	CAMERA_SPEED_MAX_X = 1800,
	CAMERA_SPEED_MAX_Y = 1600,
	CAMERA_SPEED_MIN_X = 60,
	CAMERA_SPEED_MIN_Y = 60,
	CAMERA_SPEED_COEFFICIENT_X = 4.0, -- speed per pixel of distance to the target
	CAMERA_SPEED_COEFFICIENT_Y = 5.0,
	CAMERA_SPEED_FOLLOW_ACTOR_X = 700, -- constant speeds while following a scripted actor
	CAMERA_SPEED_FOLLOW_ACTOR_Y = 700,
}

function CameraCfg()
	return CAMERA
end

------------------------------------------------------------------------------
-- HUD and menu layout (interface screen, 1280 x 720)
------------------------------------------------------------------------------

local USER_INTERFACE = {
	-- HUD, platform and falling levels: player 1 on the left, player 2 mirrored on the right
	HP_1_POS_X = 130,
	HP_2_POS_X = 1010,
	HP_POS_Y = 24,
	LIFE_1_POS_X = 600,               -- clear of the music player's button
	LIFE_2_POS_X = 820,
	LIFE_POS_Y = 24,
	WEAPON_1_POS_X = 130,
	WEAPON_2_POS_X = 1010,
	WEAPON_POS_Y = 190,               -- bottom edge of the weapon icon
	HP_FLASH_LOW_BOUND = 250,         -- hit points (of 1000) below which the health blinks

	-- submarine oxygen countdown
	SUBMARINE_TIME_REMAINING_1_X = 420,
	SUBMARINE_TIME_REMAINING_2_X = 640,
	SUBMARINE_TIME_REMAINING_Y = 230,
	SUBMARINE_LOW_BOUND = 10,         -- seconds left below which the countdown blinks
	SUBMARINE_FLASH_INTERVAL = 500,

	-- loading screen
	LOADING_TITLE_X = 640,            -- centre of the level title
	LOADING_TITLE_Y = 180,            -- first line; further lines 100 below
	ZOV_POS_X = 640,
	ZOV_POS_Y = 520,

	-- bungee duel HUD
	LIFE_1_BUNGEE_OFFSET_X = 130,
	LIFE_1_BUNGEE_OFFSET_Y = 24,
	LIFE_2_BUNGEE_OFFSET_X = 1010,
	LIFE_2_BUNGEE_OFFSET_Y = 24,
	HP_1_BUNGEE_OFFSET_X = 130,
	HP_1_BUNGEE_OFFSET_Y = 120,
	HP_2_BUNGEE_OFFSET_X = 1010,
	HP_2_BUNGEE_OFFSET_Y = 120,
	HP_ZOVO_BUNGEE_OFFSET_X = 1105,   -- the rival's picture, drawn about its middle, stands at
	HP_ZOVO_BUNGEE_OFFSET_Y = 56,     -- (X - its width, Y): below the screen's top edge and left
	                                  -- of the pause button (x 1065 to 1155, y 22 to 112)

	-- menus
	SCALE_BETWEEN_CHARS = 0.85,       -- every other letter of a menu row is drawn this much smaller

	MM_MAINMENU_TITLE_X = 640,
	MM_MAINMENU_TITLE_Y = 80,
	MM_MAINMENU_ITEM_X = 791,
	MM_MAINMENU_ITEM_Y = 250,
	MM_MAINMENU_ITEM_VGAP = 88,       -- three rows (with a saved game) end above the grass along the
	                                  -- bottom and the catalogue's corner button
	MM_MAINMENU_MAX_VISIBLE = 3,

	MM_OPTION_TITLE_X = 150,          -- page titles start inside the page frame (its border: x 120 to 128)
	MM_OPTION_TITLE_Y = 54,
	MM_OPTION_ITEM_X = 791,           -- the column of the pages' labels, over the sliders and the
	                                  -- control pictures (the pause menu's pages stand 150 further left)
	MM_OPTION_ITEM_Y = 180,
	MM_OPTION_ITEM_VGAP = 100,
	MM_OPTION_MAX_VISIBLE = 5,
	MM_SETTINGS_ITEM_Y = 240,         -- the settings list's first row: its third plate ends above the grass

	MM_DIFFICULTY_TITLE_X = 150,
	MM_DIFFICULTY_TITLE_Y = 54,
	MM_DIFFICULTY_ITEM_X = 791,
	MM_DIFFICULTY_ITEM_Y = 170,       -- the fourth row's plate ends above the grass along the bottom
	MM_DIFFICULTY_ITEM_VGAP = 92,     -- four rows between the title and the grass, their 122-unit
	                                  -- plates 6 apart (a row is the font's height plus this)

	IGM_MAIN_TITLE_X = 640,
	IGM_MAIN_TITLE_Y = 80,
	IGM_MAIN_ITEM_X = 640,
	IGM_MAIN_ITEM_Y = 200,
	IGM_MAIN_ITEM_VGAP = 92,         -- four rows above the bottom edge, their plates 6 apart
	IGM_MAIN_MAX_VISIBLE = 4,
}

function user_interface()
	return USER_INTERFACE
end

------------------------------------------------------------------------------
-- The hero
------------------------------------------------------------------------------

local WORM = {
	WORM_G = 3000,
	WORM_MAX_FALL_SPEED_Y = 1500,
	WORM_MAX_HP = 100,
	WORM_MAX_HP_MULTIPLE = 10,        -- the hero has WORM_MAX_HP x this hit points
	WORM_INVINCIBLE_TIME = 2,         -- seconds of blinking after a hit
	WORM_SHOOT_INTERVAL = 30,         -- ms per gun round

	-- running, hanging, standing
	WORM_RUN_SPEED = 500,
	WORM_BARE_MOVE_SPEED = 400,       -- without the suit
	WORM_HANG_SPEED_X = 250,
	WORM_KEY_POINT_Y_OFFSET_SLOPE = 140, -- hand height above the feet when hanging
	WORM_GROUND_LAYER_RANGE = 100,
	WORM_START_IDLE_ANIM_MIN_TIME = 3000,
	WORM_START_IDLE_ANIM_MAX_TIME = 6000,
	WORM_SUBMARINE_STAND_OFFSET_X = 0,
	WORM_SUBMARINE_STAND_OFFSET_Y = -60,

	-- jumping and air steering
	WORM_JUMP_SPEED_Y = -1400,
	WORM_BARE_JUMP_SPEED_Y = -1200,
	WORM_SUPER_JUMP_SPEED_Y = -2200,
	WORM_SUPER_JUMP_SPEED_Y_NORMAL = -1600,
	WORM_SUPER_JUMP_SPEED_Y_FAST = -2200,
	WORM_RUN_JUMP_SPEED_X = 500,
	WORM_JUMP_SPEED_X = 420,
	WORM_BARE_JUMP_SPEED_X = 350,
	WORM_HELICOPTER_START_SPEED_Y = 0,  -- the helicopter opens once the hero falls
	WORM_HELICOPTER_SPEED_Y = 150,      -- slow descent under the helicopter
	WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = 500, -- caps air steering: a running jump keeps the run speed
	WORM_JUMP_CENTER_SPEED_CONSTANT = 0,
	WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START = 600,
	WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A = 200,
	WORM_JUMP_LINEAR_ADJUST_AX_SLOW = 800,
	WORM_JUMP_LINEAR_ADJUST_AX_NORMAL = 1200,
	WORM_JUMP_LINEAR_ADJUST_AX_FAST = 2400,
	WORM_JUMP_SLIDE_FAST_SPEED_X = 900,
	WORM_JUMP_SLIDE_FAST_SPEED_Y = -1200,
	WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT = 900,

	-- tyres and hurting ground
	WORM_BOUNCE_HURT_SPEED = 800,
	WORM_BOUNCE_SPEED_MOD = 1000,
	WORM_BOUNCE_SPEED_INC_X = 40,     -- per frame while steering on a bounce
	WORM_BOUNCE_SPEED_DEC_X = -20,    -- negative: slows the bounce when nothing is held
	WORM_BOUNCE_SPEED_X_MAX = 500,
	WORM_BOUNCE_SPEED_INC_Y = -300,   -- extra lift when jump is held on a tyre

	-- slides and slopes
	WORM_SLIDE_UP_MAX_SPEED = -300,   -- negative (up): the fastest climb up a slide
	WORM_SLIDE_UP_A = -1000,          -- negative (up): the pull of a climb
	WORM_SLIDE_HIT_DOWN_SPEED = 600,
	WORM_SLIDE_HIT_DOWN_TIME = 500,
	WORM_SLIDE_X_SPEED = 200,
	WORM_SLIDE_GROUND_RUN_ACCELERATE = 1500,
	WORM_SLIDE_FRICTION_COEFFICIENT_BASE = 0.3,
	WORM_SLIDE_FRICTION_COEFFICIENT_MAX = 0.8,
	WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A = 100,
	WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B = 100,
	WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX = 1.0,
	WORM_SLIDE_PAUSE_SLIDE_TIME = 300,
	WORM_SLIDE_PAUSE_MAX_SPEED_Y = 100,
	WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT = 600,
	WORM_SLIDE_FAST_DEFAULT_ACCELERATE = 1500,
	WORM_SLIDE_FAST_OFFSET_LIMIT_A = 300,
	WORM_SLIDE_FAST_RUN_A = 600,
	WORM_BARE_SLIDE_FAST_RUN_A = 400,

	-- swings and punches
	WORM_SWING_LEAVING_SPEED_X = 700,
	WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT = 900,
	WORM_SWING_LEAVING_SPEED_Y_NORMAL = -900,
	WORM_SWING_LEAVING_SPEED_Y_FAST = -1300,
	WORM_HERCULES_PUNCH_OUT_SPEED_X = 1200,
	WORM_HERCULES_PUNCH_OUT_SPEED_Y = -800,
	WORM_HERCULES_PUNCH_OUT_ACCE_X = -1200, -- brakes the throw
	WORM_HERCULES_PUNCH_OUT_ACCE_Y = 3000,

	-- kept for older level data
	WORM_VALVE_SPEED_Y = -300,
	WORM_HELICOPTER_START_CHECK_KEY_TIME = 200,
	WORM_SLIDE_START_FALL_SPEED = 300,

	-- space race: tilt steps (degrees) and the rocket flame's turn per step
	WORM_FLY_ANGLE_0 = 37.7,
	WORM_FLY_ANGLE_1 = 48.6,
	WORM_FLY_ANGLE_2 = 56,
	WORM_FLY_ANGLE_3 = 66.5,
	WORM_FLY_ANGLE_4 = 73,
	WORM_FLY_ANGLE_5 = 82,
	WORM_FLY_ANGLE_6 = 90,
	WORM_ROCKET_ROTATION_0 = 100,
	WORM_ROCKET_ROTATION_1 = 82,
	WORM_ROCKET_ROTATION_2 = 70,
	WORM_ROCKET_ROTATION_3 = 65,
	WORM_ROCKET_ROTATION_4 = 40,
	WORM_ROCKET_ROTATION_5 = 25,
	WORM_ROCKET_ROTATION_6 = 15,
}

function wormcfg01()
	return WORM
end

------------------------------------------------------------------------------
-- Damage: the hero's weapons on enemies, enemies' attacks on the hero
------------------------------------------------------------------------------

local WEAPON_DAMAGE = {
	general = {
		shoot_h = 12,                 -- half height of a gun round's path
		shoot_w = 0.6,                -- gun range as a share of the screen width
	},
	damageparam = {
		easy = 0.5,                   -- attacks on the hero, by difficulty
		normal = 1.0,
		hard = 1.5,
		original = 2.0,
		hero_multiple = 1,
		enemy_multiple = 10,          -- attacks below are in tenths of the hero's health bar
	},
	-- hero weapons; "general" is every enemy without its own entry
	whip = {
		general = 10,
		raven = 10, dog = 10, centipede = 10, maggot = 8, shadow = 10, queen = 8,
		machine = 8, snowman = 5, dvdtower = 10, granny = 8, organboss = 8,
		music_cat = 10, locust = 10,
	},
	shoot = {
		general = 2,
		raven = 2, dog = 2, centipede = 2, maggot = 1, queen = 1, machine = 1,
		snowman = 1, granny = 1, organboss = 1, locust = 2,
	},
	plasma = {
		general = 40,
		raven = 40, dog = 40, garbagetruck = 20, centipede = 40, maggot = 30,
		shadow = 40, queen = 30, machine = 30, snowman = 10, officework = 40,
		granny = 30, organboss = 30, locust = 40,
	},
	-- enemy attacks on the hero
	attackhero = {
		doghop = 8, ravenattack = 5, general = 10, ground_hurtbox = 10, dogbite = 4,
		ravenpeck = 2, chunk = 15, trump = 10, fish = 8, hook = 10, zazuded = 12,
		officework = 8, garbage_shake = 10, gate = 20, convey_belt_stuff = 8,
		fire = 10, shadow = 8, fire_cat = 15, hercules = 12, squirrel = 10,
		shitball = 12, organboss_attack = 15, organboss_acid = 10, longtongue = 10,
		swarm = 4, electric = 12, machine = 15, tower = 10, egg = 8, chickenbomb = 15,
		plant = 10, rock_medium = 10, rock_big = 20, duzi = 10, ufo = 10,
		spider = 10, venom = 6, electbee = 8, granny = 12, granny_silk = 6,
		granny_needle = 8, locust = 6, space_rock = 10,
	},
}

function weapon_damage_table()
	return WEAPON_DAMAGE
end

------------------------------------------------------------------------------
-- Enemy health, and the health factor of each difficulty
------------------------------------------------------------------------------

local ACTOR_MAXHP = {
	DOG = 30,
	RAVEN = 20,
	SHADOW = 40,
	GARBAGE_TRUCK = 100,
	CHUNK = 100,
	PILLAR = 40,
	SNOWMAN = 30,
	OFFICEWORK = 1,
	BALLOON = 1,
	HONEYCOMB = 30,
	SWARM = 4,
	EXUDANT = 1,
	MAGGOT = 200,
	CENTIPEDE = 40,
	ATTACHWORM = 10,      -- the green organ's small worms (no difficulty factor)
	BIT_BLOOD = 10,       -- laboratory eyeballs, jump brains and launcher balls
	IRONFISH = 20,
	QUEEN = 300,
	VULNUS = 40,
	SPIDER = 30,
	VENOM = 1,
	MACHINE = 60,
	EGG_COCK = 200,
	FLYCHICKEN = 120,
	BOTTELE_MONKEY = 50,
	ORGAN_BOSS_MAX_HP = 300,
	ELECT_BEE = 20,
	USB_SNAKE_MAX_HP = 150,
	DVD_TOWER = 40,
	ZOVO = 100,
}

function actor_maxhp()
	return ACTOR_MAXHP
end

local MAXHP_FACTOR = {
	easy = 0.7,
	normal = 1.0,
	hard = 1.3,
	original = 1.5,
}

function maxhp_reduce_percent()
	return MAXHP_FACTOR
end

------------------------------------------------------------------------------
-- Scrap town
------------------------------------------------------------------------------

-- the scrap dog: chase and hop ranges
function dog_params()
	return {
		DOG_RUN_SPEED_X = 500,
		DOG_RUN_SPEED_Y = 0,
		DOG_RUN_ACCELERATE_X = 200,
		DOG_RUN_ACCELERATE_Y = 0,
		DOG_DISTANCE_START_TO_HOP = 50,
		DOG_DISTANCE_START_TO_BITE_X = 20,
		DOG_DISTANCE_START_TO_BITE_Y = 20,
		DOG_DISTANCE_START_TO_RUN_X = 500,
		DOG_DISTANCE_START_TO_RUN_Y = 500,
	}
end

-- the raven: hovering over the hero, dives, pecks and feathers
function raven_property()
	return {
		RAVEN_TARGET_OFFSET_X = 0,
		RAVEN_TARGET_OFFSET_Y = 100,
		RAVEN_FLY_SPEED_X = 300,
		RAVEN_FLY_SPEED_Y = 300,
		RAVEN_FLY_UP_Y_DISTANCE = 70,
		RAVEN_TURN_DISTANCE = 35,
		RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE = 50,
		RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE = 240,
		RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE = 50,
		RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE = 15,
		RAVEN_PREPARE_SWOOP_DOWN_SPEED_X = 300,
		RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y = 300,
		RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X = 1000,
		RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y = 1000,
		RAVEN_SWOOP_DOWN_SPEED_X = 200,
		RAVEN_SWOOP_DOWN_SPEED_Y = 200,
		RAVEN_SWOOP_DOWN_ACCELERATE_X = 250,
		RAVEN_SWOOP_DOWN_ACCELERATE_Y = 250,
		RAVEN_STOP_SWOOP_DOWN_MIN_TIME = 200,
		RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE = 25,
		RAVEN_PECK_RANGE = 40,
		RAVEN_PECK_OFFSET_X = 0,
		RAVEN_PECK_OFFSET_Y = 70,
		RAVEN_FLY_AWAY_SPEED_X = 300,
		RAVEN_FLY_AWAY_SPEED_Y = 300,
		RAVEN_HURT_SPEED = 100,
		RAVEN_HURT_TIME = 700,
		RAVEN_PECK_TIME = 3001,
		RAVEN_PECK_INTERVAL = 300,
		FEATHER_REDIRECTION_TIME_1 = 100,
		FEATHER_REDIRECTION_TIME_2 = 500,
		FEATHER_FLY_SPEED_1 = 0.8,    -- px per ms
		FEATHER_FLY_SPEED_2 = 0.3,
		FEATHER_NUM = 20,             -- feathers in the pool; keep FEATHER_HURT_NUM below it
		FEATHER_HURT_NUM = 5,
	}
end

-- garbage truck boss; the three *_HP thresholds are scaled by the difficulty factor
function garbageboss_property()
	return {
		JUMP_SPEED_Y = -500,
		POSITION_ADJUST_Y = 10,
		STITHY_INIT_SPEED_X = 700,
		STITHY_INIT_SPEED_Y = -300,
		STITHY_INIT_POS_ADJUST_Y = -30,
		STITHY_BROKEN_SPEED_X = 0,
		STITHY_BROKEN_SPEED_Y = -200,
		TRUMP_BROKEN_SPEED_X = 500,
		TRUMP_BROKEN_SPEED_Y = -500,
		TRUCK_RUN_SPEED = 50,
		BOSS_STAMP_HP = 80,
		BOSS_JUMP_HP = 60,
		BOSS_RUN_HP = 30,
	}
end

-- chunk boss with its crane, goods boxes, junk and spring (arena positions in world pixels)
function chunk_params()
	return {
		CHUNK_INIT_POS_X = 16500,
		CHUNK_INIT_POS_Y = 1200,
		CHUNK_MOVE_SPEED_X = 100,
		CHUNK_MOVE_SPEED_Y = 0,
		CHUNK_MOVE_RIGHT_X = 16500,
		CHUNK_MOVE_LEFT_X = 16100,
		CHUNK_MOVE_HIT_NUMBER = 3,
		CHUNK_SHOOT_HIT_NUMBER = 5,
		CHUNK_DEAD_HIT_NUMBER = 6,
		CHUNK_TIME_BETWEEN_SHOOT = 500,
		FISH_MOVE_SPEED_X = -1000,
		FISH_MOVE_SPEED_Y = -200,
		FISH_ACCE_SPEED_X = 5000,
		FISH_ACCE_SPEED_Y = 1500,
		GOODS_INIT_POS_X = 16800,
		GOODS_INIT_POS_Y = 1200,
		MAGNET_INIT_POS_X = 16800,
		MAGNET_INIT_POS_Y = 1125,
		SPRING_INIT_POS_X = 16550,
		SPRING_INIT_POS_Y = 1760,
		GOODS_MOVE_SPEED_X = 300,
		GOODS_MOVE_SPEED_Y = 0,
		GOODS_DOWN_SPEED_X = 0,
		GOODS_GRAVITY_Y = 2000,
		BOX_MOVE_LEFT_X = 16000,
		BOX_MOVE_DOWN_Y = 1950,
		BOX_ROLL_SPEED_X = 500,
		BOX_ROLL_SLOW_DOWN_X = 800,
		BOX_SPRING_SPEED_Y = 1500,
		TRUMP_MOVE_SPEED_X = 800,
		TRUMP_MOVE_SPEED_Y = -400,
	}
end

-- conveyor belt: the belt mesh and the scrap it drops. The belt comes down toward the view from
-- the distance: its band runs along y from POSITION_Y + 2 x CYLINDER_RADIO down
-- SLICE_NUM x SLICE_HEIGHT, and along x from POSITION_X across BELT_WIDTH at its near (bottom)
-- end, narrowing by 2 x INCLINE_RATE per unit of length toward its far (top) end, where the scrap
-- pops up. In scrapTown it hangs over the way between the checkpoint post and the spikes, its near
-- end above the sign board and clear of the girders and the towers, and drops its scrap on the way.
function conveybelt_property()
	return {
		SLICE_NUM = 8,
		CYLINDER_SLICE = 10,
		INCLINE_RATE = 0.15,
		CYLINDER_RADIO = 20,
		BELT_WIDTH = 512,
		SLICE_HEIGHT = 32,
		POSITION_X = 12040,
		POSITION_Y = 1344,
		ROLL_SPEED = 150,
		STUFF_INIT_VELOCITY_Y = -800,
		STUFF_BROKEN_VELOCITY_X = 500,
		STUFF_BROKEN_VELOCITY_Y = -200,
		STUFF_INTERVAL_SLICE_NUM = 10,
		STUFF_INACTIVE_POS_Y = 1800,
	}
end

------------------------------------------------------------------------------
-- Inferno
------------------------------------------------------------------------------

-- the fire cat boss: its rolling fires and the two fires of its last stand
function fire_cat_params()
	return {
		SMALL_ROCK_FLY_V_X = 300,
		SMALL_ROCK_FLY_V_Y = -800,
		BIG_ROCK_FLY_V_X = 200,
		BIG_ROCK_FLY_V_Y = -600,
		ROCK_RESTITUTION = 0.3,
		ROLL_FIRE_SPEED = 400,        -- along the ground line; sign gives the direction
		FINAL_FIRE_LEFT_OFFSET = 100, -- from the view's left edge
		FINAL_FIRE_RIGHT_OFFSET = -100, -- from the view's right edge
		FINAL_FIRE_POS_Y = 840,       -- world y: just above the view over the lair (880 to 1600)
	}
end

-- placed fires: rolling, line, spout and random fires
function fire_params()
	return {
		ROLL_FIRE_ACTIVATE_RANGE = 50,
		LINE_FIRE_INTERVAL_TIME = 450,
		SPOUT_FIRE_INTERVAL_TIME = 1000,
		RANDOM_FIRE_INTERVAL_TIME_RANGE = 10000,
	}
end

-- the bomb cat: its bombs and the sinkers that drop in a row
function bomb_cat_params()
	return {
		FALL_SINKER_NUMBER = 10,
		SINKER_INTERVAL_TIME = 200,
		SINKER_OFFSET = 100,
		CAT_THROW_INTERVAL_TIME = 15000,
		BOMB_INIT_OFFSET_X = 80,
		BOMB_INIT_OFFSET_Y = -50,
		BOMB_INIT_VELOCITY_X = 100,
		BOMB_INIT_VELOCITY_Y = -1000,
	}
end

-- the snowman boss: fire-ball volleys and where he rises
function snowman_params()
	return {
		SNOWMAN_FIRE_TIME = 100,
		FIRE_INTERVAL_TIME = 100,
		FIREBALL_VELOCITY_X = 500,
		FIREBALL_VELOCITY_Y = 0,
		FIRST_FIREBALL_OFFSET = 0,
		SECOND_FIREBALL_OFFSET = -30,
		THIRD_FIREBALL_OFFSET = 20,
		SNOWMAN_WAIT_TIME_ONE = 1000,
		SNOWMAN_WAIT_TIME_TWO = 500,
		SNOWMAN_WAIT_TIME_THREE = 0,
		SNOWMAN_RANDOM_POS_MIN = 280,
		SNOWMAN_RANDOM_POS_MAX = 1400,
		SNOWMAN_RANDOM_POS_Y = 400,
	}
end

-- the office worker and the money he throws
function officework_params()
	return {
		OFFICEWORK_SPEED_X = 300,
		OFFICEWORK_MONEY_MOVE_SPEED_X = 1000,
		OFFICEWORK_GRAVITY_Y = 2000,
		OFFICEWORK_SHOOT_X = 300,
		OFFICEWORK_BACK_X = 300,
		OFFICEWORK_SHOOT_INTERVAL = 3000,
		OFFICEWORK_FLY_MONEY_INTERVAL = 300,
		OFFICEWORK_FLY_DISPERSE_DISTANCE = 300,
		OFFICEWORK_MONEY_DISPERSE_SPEED_X = 80,
		OFFICEWORK_MONEY_DISPERSE_SPEED_Y = 80,
		OFFICEWORK_MONEY_RESISTANCE_X = 800,
		OFFICEWORK_MONEY_RESISTANCE_Y = 500,
	}
end

-- gates that open from a gate control
function gate_params()
	return {
		GATE_MOVE_UP_SPEED = 300,
		GATE_MOVE_ACCELERATION = 300,
		GATE_MOVE_DOWN_SPEED = 1000,
		GATE_MOVE_HEIGHT = 400,
	}
end

-- gem lifts, rising gems and transfer pads
function gem_transfer_params()
	return {
		GEM_TRANSFER_UP_SPEED = -100,
		GEM_TRANSFER_DOWN_SPEED = 150,
		GEM_ROLL_UP_SPEED = -100,
		GEM_ROLL_DOWN_SPEED = 20,
		GEM_ROLL_TRIGGER_TIME = 800,
		GEM_TRANSFER_TRIGGER_TIME = 500,
		GEM_ROLL_DELAY_TIME = 200,
		GEM_ROLL_MOVE_INIT_V_RATE = 0.3,
		GEM_TRANSFER_INIT_V_RATE = 0.7,
		GEM_ROLL_SPEED = 480,
	}
end

-- floating pink balloons
function pink_organ_params()
	return {
		BALLOON_ROTATE_SPEED = 90,    -- degrees per second
		BALLOON_RADIUS = 45,
		BALLOON_FALLING_SPEED = 500,
		BALLOON_ACCELERATION = 1000,
	}
end

------------------------------------------------------------------------------
-- Under water
------------------------------------------------------------------------------

-- the muscle cat: patrol speed by difficulty, guard and punch
function hercules_params()
	return {
		HERCULES_PATROL_SPEED = 250,  -- on "original"
		HERCULES_PATROL_SPEED_EASY = 120,
		HERCULES_PATROL_SPEED_NORMAL = 170,
		HERCULES_PATROL_SPEED_HARD = 210,
		HERCULES_PATROL_RANGE = 300,
		HERCULES_DEFENCE_TIME = 1500,
		HERCULES_G = 3000,
		HERCULES_PUNCH_OFFSET_X = 80,
		HERCULES_PUNCH_OFFSET_Y = -60,
	}
end

-- the red monster that catches and throws the hero
function squirrel()
	return {
		SQUIRREL_THROW_WORM_V = 800,
	}
end

-- the submarine: engines, water drag, oxygen and hull damage
function submarine_params()
	return {
		SUBMARINE_ENGINE_LEFT_X_OFFSET = -90,
		SUBMARINE_ENGINE_RIGHT_X_OFFSET = 90,
		SUBMARINE_ENGINE_ACC = 600,
		SUBMARINE_WATER_ACC = 200,
		SUBMARINE_ENGINE_ANGLE_INC = 180,  -- degrees per second
		SUBMARINE_SPEED_MAX = 400,
		SUBMARINE_START_TICKER = 30000,    -- oxygen at the start
		SUBMARINE_MAX_TICKER = 60000,
		SUBMARINE_CHARGE_MULTIPLIER = 10,  -- oxygen gained per ms docked at a valve
		SUBMARINE_CHARGE_END_SPEED_X = 200,
		SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = 250,
		SUBMARINE_COLLISION_DAMAGE = 10,   -- of the hull's 100
		SUBMARINE_WORM_BUBBLE_OFFSET_X = 0,
		SUBMARINE_WORM_BUBBLE_OFFSET_Y = -80,
		SUBMARINE_CHECK_IN_X1 = -120,
		SUBMARINE_CHECK_IN_Y1 = -100,
		SUBMARINE_CHECK_IN_X2 = 120,
		SUBMARINE_CHECK_IN_Y2 = 40,
	}
end

-- the rideable rat
function big_mouse()
	return {
		BIGMOUSE_MOVE_SPEED = 480,
		BIGMOUSE_LEAVING_SPEED = 600,
		BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME = 1000,
	}
end

-- pulley wheels on hanging lines
function wheel_params()
	return {
		WHEEL_CHECK_HAND_X1 = -40,
		WHEEL_CHECK_HAND_X2 = 40,
		WHEEL_CHECK_HAND_Y1 = -20,
		WHEEL_CHECK_HAND_Y2 = 40,
		WHEEL_CHECK_HAND_COEFFICIENT_V = 0.05, -- seconds
		WHEEL_AUTO_ACCELERATE = 300,
		WHEEL_AUTO_DECELERATE = -200,
		WHEEL_AUTO_SPEED_MIN = 60, -- a hero hanging on sets the wheel going at once
		WHEEL_AUTO_SPEED_MAX = 400,
		WHEEL_SPEED_X = 300,
		WHEEL_SLOW_SPEED_X = 150,
		WHEEL_ACCELERATE = 600,
		WHEEL_G = 3000,
		WHEEL_KEY_POINT_Y_OFFSET_SLOPE = 100,
	}
end

------------------------------------------------------------------------------
-- Thorn world
------------------------------------------------------------------------------

-- hives that hatch swarms
function honeycomb_params()
	return {
		HONEYCOMB_INTERVAL = 3000,
		HONEYCOMB_ATTACK_RANGE = 500,
		HONEYCOMB_MAX_SWARM = 3,
		HONEYCOMB_HURT_TIME = 500,
		HONEYCOMB_DROP_SPEED = 600,
	}
end

-- swarms of insects flying at the hero
function swarm_params()
	return {
		SWARM_SPEED_X = 300,
		SWARM_SPEED_Y = 200,
		SWARM_ACCELERATE_X = 600,
		SWARM_ACCELERATE_Y = 400,
		SWARM_FLY_MID_RANGE = 100,
		SWARM_FLY_RANGE = 800,
		SWARM_FLY_TURN_INTERVAL = 1500,
	}
end

-- venom drops and eggs spat by the maggot, the hatchers and the queen
function exudant_params()
	return {
		EXUDANT_VENOM_SPEED_X = 250,
		EXUDANT_VENOM_SPEED_X1 = 150,
		EXUDANT_VENOM_SPEED_X2 = 400,
		EXUDANT_EGG_SPEED_X = 200,
		EXUDANT_EGG_SPEED_X1 = 100,
		EXUDANT_EGG_SPEED_X2 = 300,
		EXUDANT_ACCELERATE_Y = 1500,
		EXUDANT_ACCELERATE_Y_QUEEN = 1200,
		EXUDANT_VENOM_SPPED_X_QUEEN = 400,
		EXUDANT_VENOM_SPPED_Y1_QUEEN = -900,
		EXUDANT_VENOM_SPPED_Y2_QUEEN = -500,
	}
end

-- the maggot boss
function maggot_params()
	return {
		MAGGOT_HURT_TIME = 500,
		MAGGOT_ATTACK_RANGE = 200,
	}
end

-- the endless chain of maggot platforms: three stages of speed and thorn pattern
function maggot_platform_params()
	return {
		MAGGOT_PLATFORM_LOW_INTERVAL = 20000,
		MAGGOT_PLATFORM_LOW_SPEED = 100,
		MAGGOT_PLATFORM_LOW_NORMAL = 4,
		MAGGOT_PLATFORM_LOW_THORN = 1,
		MAGGOT_PLATFORM_MID_INTERVAL = 40000,
		MAGGOT_PLATFORM_MID_SPEED = 150,
		MAGGOT_PLATFORM_MID_NORMAL = 3,
		MAGGOT_PLATFORM_MID_THORN = 2,
		MAGGOT_PLATFORM_HIGH_INTERVAL = 60000,
		MAGGOT_PLATFORM_HIGH_SPEED = 200,
		MAGGOT_PLATFORM_HIGH_NORMAL = 2,
		MAGGOT_PLATFORM_HIGH_THORN = 2,
		MAGGOT_PLATFORM_DISTANCE_X = 200,
		MAGGOT_PLATFORM_MAX_DISTANCE_Y = 60,
		MAGGOT_PLATFORM_ACCELERATE_Y = 200,
		MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = 2000,
	}
end

-- the centipede lurking in the ground
function centipede_params()
	return {
		CENTIPEDE_ATTACK_RANGE_X = 250,
		CENTIPEDE_ATTACK_RANGE_Y = 150,
		CENTIPEDE_ACTIVATE_RANGE_X = 900,
		CENTIPEDE_ACTIVATE_RANGE_Y = 600,
	}
end

-- the long tongue of the thorn world and how far it bounces the hero
function longtongue_params()
	return {
		LONGTONGUE_INOUT_GROUND = 500,
		LONGTONGUE_ATTACK_RANGE = 200,
		LONGTONGUE_HURT_DELAY = 2000,
		LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y = 800,  -- upward
		LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X = 500,
		LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE = -1.5, -- brakes the bounce
	}
end

-- the thorn queen: hatching and prepare times
function queen_params()
	return {
		QUEEN_INTERVAL = 4000,
		QUEEN_MAX_SWARM = 4,
		QUEEN_HURT_TIME = 800,
		QUEEN_PREPARE_MIN = 1000,
		QUEEN_PREPARE_MAX = 2000,
	}
end

-- the wound hatchers beside the queen
function vulnus_params()
	return {
		VULNUS_INTERVAL = 3000,
		VULNUS_MAX_SWARM = 3,
	}
end

------------------------------------------------------------------------------
-- Laboratory
------------------------------------------------------------------------------

-- laboratory enemies and machines
function lab_params()
	return {
		-- green organ and its small worms
		GREEN_ORGAN_WAITTIME = 2000,
		GREEN_ORGAN_WORM_JUMP_V_X_MIN = 400,
		GREEN_ORGAN_WORM_JUMP_V_X_MAX = 800,
		GREEN_ORGAN_WORM_JUMP_V_Y = -600,
		GREEN_ORGAN_WORM_MOVE_V_X = 400,
		GREEN_ORGAN_ATTACK_VX = 300,
		GREEN_ORGAN_ATTACK_VY = 50,
		-- flying eyeballs
		EYEBALL_V_X = 100,
		EYEBALL_V_Y = 173,
		EYEBALL_WAIT_TIME = 100,
		EYEBALL_FLY_TIME = 300,
		-- jump brain
		JUMP_BRAIN_INIT_V_X = 300,
		JUMP_BRAIN_INIT_V_Y = -1000,
		-- iron cage
		IRON_CAGE_PAUSE_TIME = 1000,
		IRON_CAGE_EVENT_TIME = 15000,
		IRON_CAGE_MOVE_SPEED = 80,
		-- ball launcher
		SEND_INTERVAL_TIME = 1000,
		LAUNCHER_BALL_SPEED = 1200,
		-- levin ball
		LEVIN_BALL_TRIGGER_DELAY_TIME = 1000,
		-- bottle monkey
		ATTACK_DISTANCE = 150,
		PURSUE_DISTANCE = 400,
		PURSUE_VELOCITY = 600,
		HURT_BACK_VELOCITY = 400,
		RUNAWAY_VELOCITY_X = 600,
		RUNAWAY_VELOCITY_Y = -1500,
		THROW_INTERVAL_TIME = 500,
	}
end

------------------------------------------------------------------------------
-- Planet world: Duzi and his way home
------------------------------------------------------------------------------

-- Duzi, the companion escorted home, and his monster form
function duzi_params()
	return {
		DUZI_MOVE_SPEED_X = 100,
		DUZI_JUMP_SPEED_X = 200,
		DUZI_JUMP_SPEED_Y = 1300,
		DUZI_SPRING_SPEED_Y = 1500,
		DUZI_SEESAW_SPEED_X = 150,
		DUZI_SEESAW_SPEED_Y = 1500,
		DUZI_CHANGE_UP_SPEED_Y = 800,
		DUZI_CHANGE_MOVE_SPEED_X = 800,
		DUZI_CHANGE_MOVE_SPEED_Y = 400,
		DUZI_SPIT_MOVE_SPEED_Y = 200,
		DUZI_CHANGE_RANGE_Y = 150,
		DUZI_MOVE_RANGE_UP = 40,
		DUZI_MOVE_RANGE_DOWN = 5,
		DUZI_GRAB_RANGE_UP = 200,
		DUZI_BYE_POS_X = 0,
		DUZI_BYE_POS_Y = -100,
		DUZI_FALL_DOWN_TIME = 2000,
		-- where the monster carries a fallen hero back to, in level order; the list ends at the first missing entry
		DUZI_GRAB_BACK_X_1 = 800,
		DUZI_GRAB_BACK_X_2 = 4200,
		DUZI_GRAB_BACK_X_3 = 9000,
	}
end

-- seesaws that throw Duzi
function seesaw_params()
	return {
		SEESAW_SWAY_SPEED_ANGLE = 360, -- degrees per second
		SEESAW_SWAY_FLITTER_ANGLE = 5,
		SEESAW_PHYSICS_RECTIFICATION = 50,
	}
end

-- hooks that carry Duzi over obstacles
function movehook_params()
	return {
		MOVEHOOK_MOVE_SPEED = 150,
		MOVEHOOK_MOVE_RANGE_UP = 300,
	}
end

-- meteor showers: duration, pace and stone sizes over time
function meteor_params()
	return {
		METEOR_STONE_TIME = 9000,
		METEOR_STONE_INTERVAL = 500,
		METEOR_STONE_INTERVAL_DAMPING = 50,
		METEOR_STONE_MIN_INTERVAL = 50,
		METEOR_MIDDLE_STONE_START = 1000,
		METEOR_BIG_STONE_START = 3000,
		METEOR_MIDDLE_STONE_SECOND_START = 6000,
		METEOR_LITTLE_STONE_SECOND_START = 7000,
		METEOR_STONE_SIN_PARAM_LITTLE = 4000,
		METEOR_STONE_SIN_PARAM_MIDDLE = 5000,
		METEOR_STONE_SIN_PARAM_BIG = 5000,
		METEOR_STONE_SIN_SCONED_MIDDLE = 2000,
		METEOR_STONE_SIN_SCONED_LITTLE = 2000,
		METEOR_STONE_SPEED = 1500,
	}
end

-- biting plants
function plant_params()
	return {
		PLANT_HURT_TIME = 2000,
	}
end

-- flying saucers that pick up the hero
function ufo_params()
	return {
		UFO_PURSUE_OFFSET_Y = -150,
		UFO_PURSUE_SPEED = 200,
		UFO_PURSUE_ACCE_SPEED = 300,
		UFO_RISE_SPEED = 80,
		UFO_FALLDOWN_SPEED = 700,
		UFO_RISE_HEIGHT = 300,
	}
end

------------------------------------------------------------------------------
-- Electric world
------------------------------------------------------------------------------

-- spider venom and the DVD tower stacks
function elect_elements_params()
	return {
		VENOM_G = 1500,
		DISK_FLY_V_X = 400,
		JUMP_VELOCITY_PARAM = 1.0,
		JUMP_HEIGHT = 150,
		JUMP_INTERVAL_TIME = 500,
		SHOOT_TIMES_BEFORE_JUMP = 3,
		JUMP_WAIT_STATE_TIME = 1000,
		SHOOT_WAIT_STATE_TIME = 1500,
		DVDTOWER_ACTIVE_RANGE_X = 800,
		DVDTOWER_ACTIVE_RANGE_Y = 500,
	}
end

-- electric spiders
function spider_params()
	return {
		SPIDER_HURT_TIME = 500,
		SPIDER_FALL_G = 2000,
		SPIDER_VENOM_NUM = 3,
	}
end

-- rollers and their physics box
function roller_params()
	return {
		ROLLER_FALL_SPEED = 400,
		ROLLER_PHYSICS_TOP = 34,
		ROLLER_PHYSICS_HEIGHT = 200,
	}
end

-- electric bees: chase, fly-up and wait
function electbee_params()
	return {
		ELECTBEE_TARGET_OFFSET_X = 80,
		ELECTBEE_TARGET_OFFSET_Y = -150,
		ELECTBEE_CHASE_SPEED = 600,
		ELECTBEE_CHASE_ACC = 50,
		ELECTBEE_FLYUP_SPEED_X = 400,
		ELECTBEE_FLYUP_SPEED_Y = 400,
		ELECTBEE_FLYUP_DISTANCE = 300,
		ELECTBEE_ATTACK_SPEED = 800,
		ELECTBEE_ATTACK_ACC = 1000,
		ELECTBEE_READY_SPEED = 300,
		ELECTBEE_READY_ACC = 100,
		ELECTBEE_READY_DISTANCE = 300,
		ELECTBEE_RANGE_X = 500,
		ELECTBEE_RANGE_Y = 1000,
		ELECTBEE_WAIT_TIME = 200,
		ELECTBEE_HURT_TIME = 200,
	}
end

-- the USB snake boss
function usbsnake_params()
	return {
		time_from_awake_to_fall = 2000,
	}
end

------------------------------------------------------------------------------
-- Space race (depths in the race's own units; HUD in interface pixels)
------------------------------------------------------------------------------

local SPACE = {
	HUD_WHOLE_DISTANCE = -37000,
	SPACE_CAMERA_MAX_DISTANCE = 20000,
	WORM_INVINCIBLE_DURATION = 3,     -- seconds
	WORM_INSANE_SPEED_DURATION = 3,   -- seconds
	SPACE_WORM_NORMAL_SPEED = -3000,
	SPACE_WORM_NORMAL_ACCELERATE = -1400,
	SPACE_WORM_ACCEBALL_DECELERATE = -2800,
	SPACE_WORM_MAX_SPEED = -8000,
	SPACE_WORM_INSANE_SPEED = -12000,
	SPACE_ZAZUDED_NORMAL_SPEED = -6000,
	SPACE_ZAZUDED_NORMAL_ACCELERATE = 0,
	SPACE_ZAZUDED_MAX_SPEED = -6000,
	SPACE_ZAZUDED_SPEED_PERCENT_EASY = 0.6,
	SPACE_ZAZUDED_SPEED_PERCENT_NORMAL = 0.75,
	SPACE_ZAZUDED_SPEED_PERCENT_HARD = 0.9,
	SPACE_ROCK_AVOID_DISTANCE = 1000,
	SPACE_BALL_AVOID_DISTANCE = 2000,
	SPACE_BALL_COLLIDE_DISTANCE = 500,
	SPACE_RINGS_LAST_DIS = -2000,
	HUD_RAVEN_DISTANCE_TO_LEFT_EDGE = 116,
	HUD_BONUS_DISTANCE_TO_TOP_EDGE = 104,
	HUD_RULER_TOP = 74,
	HUD_BONUS_LEFT = 329,
	HUD_SHEILD_RIGHT = 1134,
}

function SpaceObjectCfg()
	return SPACE
end

------------------------------------------------------------------------------
-- The ending scene
------------------------------------------------------------------------------

-- the ending: hero, girl, cow and crown
function level_final_params()
	return {
		ZOV_FINAL_RUN_SPEED_X = 600,
		ZOV_FINAL_WALK_SPEED_X = -300,
		ZOV_FINAL_BEAUTY_DISTANCE = 400,
		ZOV_FINAL_STAND_OFFSET_X = 75,
		COW_INIT_OFFSET_X = -60,
		COW_INIT_OFFSET_Y = -700,
		COW_FALL_OFFSET_Y = -500,
		COW_FALL_ACC_Y = 2000,
		COW_MOO_INTERVAl_TIME = 30000,
		CROWN_INIT_OFFSET_Y = -150,
		CROWN_FALL_SPEED_X = -500,
		CROWN_FALL_SPEED_Y = -500,
		CROWN_FALL_ACC_Y = 2000,
		BEAUTY_FALL_DOWN_SPEED_Y = 600,
		BEAUTY_FALL_DOWN_ACC_Y = 200,
	}
end
