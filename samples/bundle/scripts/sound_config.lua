--[[
	Marrowick: sound banks.

	A sound is named by its path below "data/sounds/" without ".wav", for example
	"SFX/BROWSE" is "data/sounds/SFX/BROWSE.wav". A bank is a list of sounds the game
	preloads together: "ALL_LEVEL" is loaded by the menus and by every level; each
	level also loads the bank named by its sound_file in level_config.lua. A sound
	may sit in several banks; it is loaded once.

	Music is not preloaded: it streams from "MUSIC/" plus the level's bg_sound, or
	from the fixed tracks listed in MUSIC at the end of this file.
]]

local BANKS = {
	-- menus, HUD, bonuses, the hero and what every level shares
	ALL_LEVEL = {
		-- menus and screens
		"SFX/BROWSE", "SFX/BROWSELEVEL", "SFX/MENUBAR", "SFX/MENUOK", "SFX/WORMHOP2",
		"SFX/GROOVY1", "SFX/OHYEAH1", "SFX/DEVILPOP", "SFX/DOGGIE",
		-- bonuses, checkpoints, boss warnings
		"SFX/ATOM", "SFX/YIPPEE2", "SFX/PLASMA1", "SFX/WARNING",
		-- the hero
		"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5", "SFX/SCREAM4X", "SFX/BOINK",
		"SFX/WHIP2", "SFX/GUN1", "SFX/PLASMAGUN", "SFX/HELICOPTER", "SFX/HONKHIT",
		"SFX/TUBE", "SFX/FAN", "SFX/ROCKET", "SFX/TELEPORT1", "SFX/TELEPORT2",
		"SFX/YEEHAW1", "SFX/WOAHNELI", "SFX/DRIP1", "SFX/DRIP5",
		-- landings, crashes and splats heard everywhere
		"SFX/RUBRSNP2", "SFX/BONK8", "SFX/CRASH2", "SFX/SPLOCH", "SFX/PYOONG",
		"SFX/FART4", "SFX/WORMHOP",
	},

	SCRAP_TOWN = {
		"SFX/BENJI", "SFX/BONEBITE", "SFX/DOGGYCRY", "SFX/LASSIE", "SFX/RINTINTN",
		"SFX/BUZZARD2", "SFX/METALHIT", "SFX/METALHIT2", "SFX/METALHIT3", "SFX/TRASH",
		"SFX/SCOOTER2", "SFX/FAT1", "SFX/PUKE5", "SFX/CRASH1", "SFX/MOO3", "SFX/MOOX",
	},

	-- the space races and the raven duel
	SPACE = {
		"SFX/BUZZARD2", "SFX/SCOOTER2", "SFX/DRIP", "SFX/EXPLOSION", "SFX/ELECTRICBUZZ",
	},

	INFERNO = {
		"SFX/CAT", "SFX/FIRE", "SFX/BUBBLES1", "SFX/BUBBLES2", "SFX/CACKLE2",
		"SFX/BLACKMONSTER", "SFX/BIGMON2", "SFX/BONEBITE", "SFX/LAUGH3", "SFX/PAPER",
	},

	UNDER_WATER = {
		"SFX/CACKLE2", "SFX/CRASH1", "SFX/BIGMON2", "SFX/BONEBITE", "SFX/GLASS1",
		"SFX/GLASS2", "SFX/SONAR",
	},

	BUNGEE = {
		"SFX/GRUNT2", "SFX/DIZZY", "SFX/SCREAMLOW", "SFX/FAT1", "SFX/BONEBITE",
	},

	LAB = {
		"SFX/CAGE", "SFX/ELECTRICBUZZ", "SFX/CHICKEN", "SFX/CHICKEN1", "SFX/CHICKEN2",
		"SFX/CRASH1", "SFX/CRASH3", "SFX/EXPLOSION", "SFX/GLASS3", "SFX/LAUGH3",
		"SFX/METALHIT",
	},

	-- Duzi's planet
	PLANET = {
		"SFX/BIGMON2", "SFX/BUBBLES2", "SFX/BUBBLES4", "SFX/FALL", "SFX/FIDO",
		"SFX/YIPP", "SFX/CLOSE2", "SFX/SCOOTER2", "SFX/CAGE", "SFX/METALHIT",
		"SFX/SLIP", "SFX/SONAR",
	},

	ORGAN = {
		"SFX/PUKE5",
	},

	THORN = {
		"SFX/BLACKMONSTER", "SFX/BUBBLES2", "SFX/BUBBLES3", "SFX/BUBBLES4",
		"SFX/BUZZ1", "SFX/BUZZ2", "SFX/GREENAPPEARS", "SFX/DEMON", "SFX/HEART",
	},

	ELECT = {
		"SFX/ELECTRICBUZZ", "SFX/EXPLOSION", "SFX/GLASS3",
	},

	ENDING = {
		"SFX/CAGE", "SFX/DRIP2", "SFX/DRIP3", "SFX/GIGGLE", "SFX/HEART2",
		"SFX/KISS1", "SFX/LASSIE", "SFX/MOO3", "SFX/SHINE",
	},
}

-- Number of sounds in a bank; 0 for a bank this file does not know.
function GetSFXCount(bank)
	local list = BANKS[bank]
	if list == nil then
		return 0
	end
	return #list
end

-- The i-th sound of a bank, i from 1.
function GetSFXFileNames(bank, i)
	local list = BANKS[bank]
	if list == nil then
		return nil
	end
	return list[i]
end

-- Music tracks, streamed rather than preloaded. The menus, the ending and the
-- space race play the fixed ones; levels play "MUSIC/" plus their bg_sound.
local MUSIC = {
	"MUSIC/m_menu", "MUSIC/m_ending", "SFX/m_win", "SFX/m_lose",
	"MUSIC/m_scraptown", "MUSIC/m_space", "MUSIC/m_inferno", "MUSIC/m_boss",
}

function GetMusicCount()
	return #MUSIC
end

function GetMusicFileNames(i)
	return MUSIC[i]
end
