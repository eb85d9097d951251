--[[
	Marrowick: the level table.

	Levels are numbered from 1 here, in play order; the game counts them from 0.
	A level whose en_name starts with "@" cannot be picked in the level select: it
	belongs to the main level before it (a boss room, a second stage, a duel round).

	The menus show the translated titles of the menu texts: the game's level n (0 for the first
	entry) takes menu text 120 + n, from n = 2 on 121 + n, so those texts follow this table's
	order and their English matches menu_title below; menu_title itself serves levels from 28 on.

	Level keys:
	  en_name, menu_title, menu_animID  name used by the game's scripts and triggers,
	                                    title for menus (lines split at "#"), level-select animation
	  ltype                             1 platform, 2 space race, 3 bungee duel, 4 falling, 5 ending
	  phy_map, trigger, actor, bg,      the level's files: physics, triggers, actors, background, bonuses
	  bonus                             (bonus "" for none; the space race has no background file)
	  far_bg, far_bg_type, far_bg_anim  far background sprite ("" for none); 1 parallax, 2 sway,
	                                    3 lightning sky, 4 thorn backdrop, other values fixed;
	                                    animation laid over it ("" for none)
	  zov_textures                      hero texture names, separated by "," or ";" ("" for the defaults)
	  camera_offset_y                   camera target height above the hero (0 keeps the camera's own)
	  worm_jump_modifier_x              added to the hero's air steering speed
	  bg_sound, sound_file              music name below "MUSIC/", sound bank of sound_config.lua
	  rightFringe, bottomFringe         right and bottom edge of the playing area, world pixels
	  pass_time_threshold               par time in ms for the level score (0 keeps the previous one)
	  settings                          per difficulty: share of hurt-ground damage taken away, percent
]]

local function Files(name)
	local dir = "data/levels/" .. name .. "/" .. name
	return dir .. "_phy.bin", dir .. "_trigger.xml", dir .. "_actor.bin", dir .. "_bg.bin", dir .. "_bonus.xml"
end

local function Level(t)
	local name = t.en_name
	if string.sub(name, 1, 1) == "@" then
		name = string.sub(name, 2)
	end
	local phy, trigger, actor, bg, bonus = Files(name)
	t.phy_map = t.phy_map or phy
	t.trigger = t.trigger or trigger
	t.actor = t.actor or actor
	t.bg = t.bg or bg
	t.bonus = t.bonus or bonus
	t.far_bg = t.far_bg or ""
	t.far_bg_type = t.far_bg_type or 0
	t.far_bg_anim = t.far_bg_anim or ""
	t.zov_textures = t.zov_textures or ""
	t.camera_offset_y = t.camera_offset_y or 0
	t.worm_jump_modifier_x = t.worm_jump_modifier_x or 0
	t.settings = t.settings or {
		easy = { hurt_box_damage_reduce_percent = 50 },
		normal = { hurt_box_damage_reduce_percent = 0 },
		hard = { hurt_box_damage_reduce_percent = 0 },
		original = { hurt_box_damage_reduce_percent = 0 },
	}
	return t
end

-- Foreground decorations, drawn over or behind the scenery and placed around the camera.
-- ground_type: 0 cloud, 1 lava, 2 lab frame, 3 lab ball, 4 static overlay, 5 floating cloud
-- layer: 2 behind the scenery (far), 1 behind the actors, 0 in front of the actors, -1 over the screen
-- animID: the only animation played, or -1 for all of the sprite's animations
-- initAnimNum: how many start when the level loads (-1: none until the level asks)
-- vx_near, vy: px/s; pos_min, pos_max, pos_v_0: shares of the view; interval_time_*: ms
local SCRAP_CLOUDS = {
	ground_type = 0, anim = "data/2d/lv_scraptown/cloud.bsprite", animID = -1, initAnimNum = 3,
	layer = 2, vx_near = -60, vy = 0, pos_min = 0.55, pos_max = 0.95, pos_v_0 = 2.0,
	interval_time_min = 3000, interval_time_max = 8000,
}

local LAVA_BUBBLES = {
	ground_type = 1, anim = "data/2d/lv03/lava_bubble.bsprite", animID = -1, initAnimNum = 4,
	layer = 0, vx_near = 30, vy = 0, pos_min = 0.0, pos_max = 0.05, pos_v_0 = 1.0,
	interval_time_min = 800, interval_time_max = 2000,
}

local LAVA_SMOKE = {
	ground_type = 5, anim = "data/2d/lv03/smoke.bsprite", animID = 0, initAnimNum = 2,
	layer = 1, vx_near = -25, vy = 0, pos_min = 0.6, pos_max = 0.9, pos_v_0 = 1.5,
	interval_time_min = 4000, interval_time_max = 9000,
}

-- Max-health factor of the level's enemies per difficulty; 0 uses the game-wide factor.
local DEFAULT_DIFFICULTY = { easy = 0, normal = 0, hard = 0, original = 0 }

local LEVELS = {
	-- the raven duel, reached by losing a space race; its progress counts toward the first main
	-- level (the game measures its first level as the one after it, scrapTown)
	Level {
		en_name = "@zazuded", menu_title = "Raven#Duel", menu_animID = 1,
		ltype = 1, far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		camera_offset_y = 120, bg_sound = "m_boss", sound_file = "SPACE",
		rightFringe = 2400, bottomFringe = 1400, pass_time_threshold = 120000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	Level {
		en_name = "scrapTown", menu_title = "Scrap#Town", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "SCRAP_TOWN",
		rightFringe = 17600, bottomFringe = 2400, pass_time_threshold = 360000,
		foreground = { SCRAP_CLOUDS },
		difficulty = DEFAULT_DIFFICULTY,
	},
	Level {
		en_name = "space_1", menu_title = "Space Race#One", menu_animID = 2,
		ltype = 2, bg = "", bg_sound = "m_space", sound_file = "SPACE",
		rightFringe = 0, bottomFringe = 0, pass_time_threshold = 150000,
		bonus = "",
		difficulty = DEFAULT_DIFFICULTY,
	},
	Level {
		en_name = "inferno_1", menu_title = "Inferno", menu_animID = 3,
		ltype = 1, far_bg = "data/2d/lv03/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_inferno", sound_file = "INFERNO",
		rightFringe = 14400, bottomFringe = 3200, pass_time_threshold = 300000,
		foreground = { LAVA_BUBBLES, LAVA_SMOKE },
		difficulty = DEFAULT_DIFFICULTY,
	},
	Level {
		en_name = "@inferno_2", menu_title = "Inferno#Depths", menu_animID = 3,
		ltype = 1, far_bg = "data/2d/lv03/bg.bsprite", far_bg_type = 1,
		worm_jump_modifier_x = 40,
		bg_sound = "m_inferno", sound_file = "INFERNO",
		rightFringe = 12800, bottomFringe = 1040, pass_time_threshold = 300000,
		foreground = { LAVA_BUBBLES },
		difficulty = DEFAULT_DIFFICULTY,
	},
	Level {
		en_name = "@fireCatBoss", menu_title = "Fire Cat's#Lair", menu_animID = 3,
		ltype = 1, far_bg = "data/2d/lv03/bg.bsprite", far_bg_type = 0,
		camera_offset_y = 100, bg_sound = "m_boss", sound_file = "INFERNO",
		rightFringe = 4400, bottomFringe = 1600, pass_time_threshold = 180000,
		foreground = { LAVA_BUBBLES },
		-- the cat's nine lives are fixed; only its arena helpers scale
		difficulty = { easy = 0.8, normal = 1.0, hard = 1.2, original = 1.4 },
	},
	-- a training ground of the hero's moves: a slide, a hanging line, a ledge, a swing, a
	-- transfer pad
	Level {
		en_name = "@heroCourse", menu_title = "Hero's#Course", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "SCRAP_TOWN",
		rightFringe = 5600, bottomFringe = 1600, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the falling level: the hero floats down, steered by the four keys
	Level {
		en_name = "@skyFall", menu_title = "Sky#Fall", menu_animID = 2,
		ltype = 4, far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		bg_sound = "m_space", sound_file = "SPACE",
		rightFringe = 2400, bottomFringe = 6000, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the thorn world: a hive, the maggot's arena with its platform chain, walls and slide
	-- platforms, and past it a green organ and a centipede
	Level {
		en_name = "thorn_01", menu_title = "Thorn#Hollow", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_thron/bg.bsprite", far_bg_type = 3,
		bg_sound = "m_boss", sound_file = "SPACE",
		rightFringe = 9600, bottomFringe = 2000, pass_time_threshold = 300000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the laboratory: eye windows, a jump brain, a levin ball, a belt, the iron cage on its line
	-- with the launcher, an iron fish, a long tongue and a fan
	Level {
		en_name = "@lab_01", menu_title = "The#Laboratory", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "LAB",
		rightFringe = 4400, bottomFringe = 1600, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the first underwater level: the sea floor, the submarine the hero jumps into and drives,
	-- a valve that refills its air, the vehicle exit (the level select's eighth card)
	Level {
		en_name = "underWater_1", menu_title = "Under#Water", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		bg_sound = "m_space", sound_file = "UNDER_WATER",
		rightFringe = 4800, bottomFringe = 2000, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- odd jobs: a refrigerator over a cow, an office worker, a bomb cat and a Hercules
	Level {
		en_name = "@oddJobs", menu_title = "Odd#Jobs", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "SCRAP_TOWN",
		rightFringe = 6000, bottomFringe = 1600, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the chunk's arena in the scrap city: a shadow and a red squirrel on the way in, then the
	-- chunk with its crane, goods box, trump and spring
	Level {
		en_name = "@chunkArena", menu_title = "Chunk's#Scrapyard", menu_animID = 1,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_boss", sound_file = "SCRAP_TOWN",
		rightFringe = 17600, bottomFringe = 2400, pass_time_threshold = 300000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the rat run: a loose armor, a balloon, a gate and its control, a pulley wheel, the blue
	-- door with its switch, and the rideable rat
	Level {
		en_name = "ratRun", menu_title = "Rat#Run", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "SCRAP_TOWN",
		rightFringe = 8400, bottomFringe = 1800, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the planet world's escort: Duzi walks to the exit door past the moving hook, a seesaw, a
	-- spring board and a walking machine
	Level {
		en_name = "@planetEscort", menu_title = "Planet#Escort", menu_animID = 0, bonus = "",
		ltype = 1, far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		bg_sound = "m_space", sound_file = "SPACE",
		rightFringe = 3600, bottomFringe = 1000, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the electric works: lightning arcs, electric bees, a laser camera, a fan, two capacitors
	-- and the gold fish tank whose breaking ends the level
	Level {
		en_name = "@electWorks", menu_title = "Electric#Works", menu_animID = 2,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "SCRAP_TOWN",
		rightFringe = 5600, bottomFringe = 1800, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the laboratory's bosses: a pump monkey at its machine, a bottle monkey on its line, the
	-- egg-laying cock's arena and the flying chicken
	Level {
		en_name = "@labBoss", menu_title = "Lab#Bosses", menu_animID = 0, bonus = "",
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_scraptown", sound_file = "LAB",
		rightFringe = 4400, bottomFringe = 1600, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the intestine: a deep level, dung balls bouncing and organ wheels rolling down its bands
	-- and slopes, a transfer pad at the bottom up to the organ boss's arena at its top left; the
	-- boss's death ends the level
	Level {
		en_name = "@intestine", menu_title = "The#Intestine", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_boss", sound_file = "SCRAP_TOWN",
		rightFringe = 3400, bottomFringe = 9300, pass_time_threshold = 300000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the electric world: the usb snake hanging over the floor, dropping its small snake
	Level {
		en_name = "@usbSnake", menu_title = "USB#Snake", menu_animID = 0,
		ltype = 1, far_bg = "data/2d/lv_scraptown/bg.bsprite", far_bg_type = 1,
		bg_sound = "m_boss", sound_file = "SCRAP_TOWN",
		rightFringe = 3600, bottomFringe = 1600, pass_time_threshold = 300000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the bungee duel: three rounds against the rival on its rope, the mouth below
	Level {
		en_name = "@bungee_01", menu_title = "Bungee#Duel", menu_animID = 1,
		ltype = 3, bg = "", bonus = "", far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		bg_sound = "m_boss", sound_file = "SPACE",
		rightFringe = 2020, bottomFringe = 10060, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the planet's surface: a flying saucer hunting the hero, a carnivorous plant on the way and a
	-- meteor shower that a trigger starts
	Level {
		en_name = "@planetHazard", menu_title = "Planet#Surface", menu_animID = 0, bonus = "",
		ltype = 1, far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		bg_sound = "m_space", sound_file = "SPACE",
		rightFringe = 4000, bottomFringe = 800, pass_time_threshold = 180000,
		difficulty = DEFAULT_DIFFICULTY,
	},
	-- the ending scene: the hero meets the girl, the cow falls, the credits roll, the rock sinks
	-- and the hero takes the crown; no player hero, nothing to steer
	Level {
		en_name = "@end", menu_title = "The#End", menu_animID = 0,
		ltype = 5, far_bg = "data/2d/lv02/bg_sky.bsprite", far_bg_type = 2,
		bonus = "", bg_sound = "m_scraptown", sound_file = "SCRAP_TOWN",
		rightFringe = 2400, bottomFringe = 1200, pass_time_threshold = 0,
		difficulty = DEFAULT_DIFFICULTY,
	},
}

function GetLevelNumber()
	return #LEVELS
end

-- n from 1; a level past the end has no table
function GetLevelInfo(n)
	return LEVELS[n]
end

function GetForegroundAnimNum(n)
	local level = LEVELS[n]
	if level == nil or level.foreground == nil then
		return 0
	end
	return #level.foreground
end

function GetForegroundProperty(n, k)
	local level = LEVELS[n]
	if level == nil or level.foreground == nil then
		return nil
	end
	return level.foreground[k]
end

function GetLevelDifficulty(n)
	local level = LEVELS[n]
	if level == nil then
		return DEFAULT_DIFFICULTY
	end
	return level.difficulty
end
