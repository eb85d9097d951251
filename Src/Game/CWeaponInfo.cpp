/*
 * Keeps one player's ammunition and the damage tables shared by all instances. Shots lower the
 * gun's count through UpdateShootCount, which may start a refill; SetRefilling fixes its size and
 * pace, and Refill moves units from m_pendingRefill into m_remaining as time passes. The tables
 * are static, so one successful RefreshLua serves everybody, and until then GetDamage yields zero.
 * GetDamage chooses between the two attack tables by the target's type tag.
 */
#include "CWeaponInfo.h"

#include "CActor.h"
#include "CApplication.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "LuaScript.h"
#include "Root.h"
#include "RunningLevel.h"

#include <algorithm>

irr::u16 CWeaponInfo::m_nWormAttackTable[WORM_ATTACK_NUM][16];
irr::u16 CWeaponInfo::m_nActorAttackTable[ACTOR_ATTACK_NUM];
float CWeaponInfo::m_nDifficultyTable[4];
int CWeaponInfo::HERO_MULTIPLE;
float CWeaponInfo::ENEMY_MULTIPLE;
int CWeaponInfo::WEAPON_SHOOT_H;
int CWeaponInfo::WEAPON_SHOOT_W;

CWeaponInfo::CWeaponInfo()
	: m_bRefilling(false), m_bFastRefill(false), m_pendingRefill(0), m_refillClock(0),
	  m_refillInterval(SHOOT_REFILL_INTEVAL_NORMAL), m_bPlasmaSpent(false), m_bLashHit(false)
{
	for (auto& corner : m_shootCorners)
		corner.set(0, 0);
	Reset();
}

// Does not touch the hit list or the shot corners, so a caller who needs those emptied must do it
// separately.
void CWeaponInfo::Reset()
{
	m_remaining[WP_ATTACK_WHIP] = -1;
	m_remaining[WP_ATTACK_GUN] = 1000;
	m_remaining[WP_ATTACK_PLASMA] = 0;
	m_pendingRefill = 0;
	m_refillClock = 0;
	m_bRefilling = false;
	m_bFastRefill = false;
	m_bPlasmaSpent = false;
	m_bLashHit = false;
}

int CWeaponInfo::GetActualRemaing(WP_ATTACK_TYPE type) const
{
	// With 40 units loaded and 60 pending this gives 100, although only 40 can be taken from
	// m_remaining so far.
	if (type == WP_ATTACK_GUN && m_pendingRefill > 0)
		return m_remaining[WP_ATTACK_GUN] + m_pendingRefill;
	return m_remaining[type];
}

void CWeaponInfo::UpdateShootCount(int used)
{
	// The unclamped result is kept for the test below; only the stored count stops at 0.
	const int left = m_remaining[WP_ATTACK_GUN] - used;
	m_remaining[WP_ATTACK_GUN] = std::max(left, 0);
	// Each further shot restarts the normal refill with a fresh amount and a zeroed clock, so
	// shots closer together than the interval hold it back. A pickup refill is left running, since
	// a restart would throw away its pending units.
	if (left <= SHOOT_REFILL_NUM_NORMAL - 1 && !m_bFastRefill)
		SetRefilling(true, false);
}

void CWeaponInfo::SetRefilling(bool on, bool fromPickup)
{
	if (!on)
	{
		m_pendingRefill = 0;
		m_bRefilling = false;
		m_bFastRefill = false;
		return;
	}
	if (!fromPickup)
	{
		// Assigned, not added, because the count already reflects the last shot: 80 left gives 20
		// pending, 99 left gives 1.
		m_pendingRefill = SHOOT_REFILL_NUM_NORMAL - m_remaining[WP_ATTACK_GUN];
		m_refillInterval = SHOOT_REFILL_INTEVAL_NORMAL;
	}
	else
	{
		// A pickup replaces a running normal refill and adds to a running pickup refill.
		if (m_bRefilling && m_refillInterval == SHOOT_REFILL_INTEVAL_NORMAL)
			m_pendingRefill = SHOOT_REFILL_NUM_PICKUP;
		else
			m_pendingRefill += SHOOT_REFILL_NUM_PICKUP;
		// The interval also records which kind of refill is running, so it may change only after
		// the test above has read it.
		m_refillInterval = SHOOT_REFILL_INTEVAL_PICKUP;
	}
	// Time gathered toward a unit at the old pace must not count at the new one.
	m_refillClock = 0;
	m_bFastRefill = fromPickup;
	m_bRefilling = true;
}

void CWeaponInfo::Refill()
{
	Refill(static_cast<int>(GameClockStep()));
}

void CWeaponInfo::Refill(int ms)
{
	if (m_pendingRefill <= 0)
		return;
	m_refillClock += ms;
	// The comparison is inclusive, so a clock standing exactly on the interval waits for the next
	// step. The second test also protects the division and the remainder below from a zero
	// interval.
	if (m_refillClock <= m_refillInterval || m_refillInterval <= 0)
		return;
	// A long frame can pay out several units: at 333 ms a clock of 700 gives 2. The minimum keeps
	// the payout from exceeding what is pending.
	const int units = std::min(m_refillClock / m_refillInterval, m_pendingRefill);
	m_pendingRefill -= units;
	m_remaining[WP_ATTACK_GUN] += units;
	if (m_pendingRefill == 0)
	{
		m_bRefilling = false;
		m_bFastRefill = false;
	}
	// The remainder carries over so that no time is lost between units: 700 ms at 333 leaves 34.
	m_refillClock %= m_refillInterval;
}

// Linear search that keeps one entry per target, so the result tells a first contact from a
// repeated one. The list holds plain pointers and does not own the targets.
bool CWeaponInfo::AddToHitList(CAttackable* target, const irr::core::vector2d<float>& point)
{
	for (irr::u32 i = 0; i < m_hitList.size(); ++i)
		if (m_hitList[i].target == target)
		{
			m_hitList[i].point = point;
			return false;
		}
	m_hitList.push_back({target, point});
	return true;
}

void CWeaponInfo::DebugDraw() const
{
	if (!g_bDrawShootLine || !Game::m_Curlevel)
		return;
	Root* root = Singleton<Root>::msSingleton;
	Graphics* graphics = root ? root->GetGraphics() : nullptr;
	if (!graphics)
		return;
	const Camera& camera = Game::m_Curlevel->m_camera;
	// The camera position is the middle of the view, so half a screen is taken off to get the
	// world point at the top left. Subtracting it turns world corners into screen ones.
	const irr::core::vector2d<irr::s32> origin(static_cast<irr::s32>(camera.m_x) - SCREEN_WIDTH / 2,
		static_cast<irr::s32>(camera.m_y) - SCREEN_HEIGHT / 2);
	irr::core::position2d<irr::s32> p[4];
	for (int i = 0; i < 4; ++i)
		p[i].set(m_shootCorners[i].X - origin.X, m_shootCorners[i].Y - origin.Y);
	const irr::video::SColor color(110, 255, 255, 0);
	// The two long edges AB and CD, then their bounding rectangle.
	graphics->DrawLine(p[0], p[1], color);
	graphics->DrawLine(p[2], p[3], color);
	// Starts as a single point at the first corner, so the box grows only over the real corners
	// and never takes in the screen origin.
	irr::core::rect<irr::s32> box(p[0], p[0]);
	for (int i = 1; i < 4; ++i)
		box.addInternalPoint(p[i]);
	graphics->DrawLine(box.UpperLeftCorner, irr::core::position2d<irr::s32>(box.LowerRightCorner.X, box.UpperLeftCorner.Y), color);
	graphics->DrawLine(irr::core::position2d<irr::s32>(box.LowerRightCorner.X, box.UpperLeftCorner.Y), box.LowerRightCorner, color);
	graphics->DrawLine(box.LowerRightCorner, irr::core::position2d<irr::s32>(box.UpperLeftCorner.X, box.LowerRightCorner.Y), color);
	graphics->DrawLine(irr::core::position2d<irr::s32>(box.UpperLeftCorner.X, box.LowerRightCorner.Y), box.UpperLeftCorner, color);
}

float CWeaponInfo::GetDifficulty(int difficulty)
{
	return difficulty >= 0 && difficulty <= 3 ? m_nDifficultyTable[difficulty] : m_nDifficultyTable[0];
}

int CWeaponInfo::GetEnemyKind(irr::u32 tag)
{
	static const struct
	{
		irr::u32 offset;
		int kind;
	} kKinds[] = {{0x00, 1}, {0x01, 2}, {0x09, 3}, {0x10, 4}, {0x14, 5}, {0x18, 6}, {0x19, 7}, {0x1A, 8},
		{0x1F, 9}, {0x28, 10}, {0x30, 12}, {0x1D, 13}, {0x35, 14}, {0x33, 15}};
	// Unsigned arithmetic: a tag below MZ_TAG_ENEMY wraps to a huge offset and matches no entry.
	const irr::u32 offset = tag - MZ_TAG_ENEMY;
	for (const auto& entry : kKinds)
		if (entry.offset == offset)
			return entry.kind;
	// Column 0 holds only the weapon's general damage, so unlisted targets take that.
	return 0;
}

int CWeaponInfo::GetDamage(int type, CAttackable* target)
{
	// A null target gets tag 0 instead of being dereferenced.
	const MZ_MESSAGE_TAG tag = target ? target->GetType() : 0;
	if (tag == MZ_TAG_HERO || tag == MZ_TAG_SPACE_HERO)
	{
		GAME_ASSERT(0 <= type && type < ACTOR_ATTACK_NUM, "0 <= attackType && attackType < ACTOR_ATTACK_NUM");
		// The difficulty comes from the save file: one outside the four plays as easy rather
		// than reading past the table.
		const float damage =
			static_cast<float>(m_nActorAttackTable[type]) * GetDifficulty(Game::GetDifficulty()) * ENEMY_MULTIPLE;
		// The fraction is dropped, not rounded: a base of 5 at factor 1.5 and multiple 1 gives 7.
		return static_cast<irr::u16>(static_cast<int>(damage));
	}
	GAME_ASSERT(0 <= type && type < WORM_ATTACK_NUM, "0 <= attackType && attackType < WORM_ATTACK_NUM");
	return m_nWormAttackTable[type][GetEnemyKind(tag)];
}

namespace
{

// The order must match WP_ATTACK_TYPE, because the position here is also the row written in the
// attack table.
const char* const kWeaponRowNames[3] = {"whip", "shoot", "plasma"};

// The enemy keys each weapon row has, with their columns.
struct EnemyKey
{
	const char* key;
	int column;
	// A false entry means the script is not asked for that key and the column keeps the weapon's
	// general damage.
	bool rows[3]; // whip, shoot, plasma
};
const EnemyKey kEnemyKeys[] = {
	{"raven", 1, {true, true, true}},
	{"dog", 2, {true, true, true}},
	{"garbagetruck", 3, {false, false, true}},
	{"centipede", 4, {true, true, true}},
	{"maggot", 5, {true, true, true}},
	{"shadow", 6, {true, false, true}},
	{"queen", 7, {true, true, true}},
	{"machine", 8, {true, true, true}},
	{"snowman", 9, {true, true, true}},
	{"dvdtower", 10, {true, false, false}},
	{"officework", 11, {false, false, true}},
	{"granny", 12, {true, true, true}},
	{"organboss", 13, {true, true, true}},
	{"music_cat", 14, {true, false, false}},
	{"locust", 15, {true, true, true}},
};

// Index into the actor attack table of each "attackhero" key.
const struct
{
	// Indices without a key, such as 20 and 24, are never written and stay zero.
	int index;
	const char* key;
} kAttackHeroKeys[] = {{0, "doghop"}, {1, "ravenattack"}, {2, "general"}, {3, "ground_hurtbox"}, {4, "dogbite"},
	{5, "ravenpeck"}, {6, "chunk"}, {7, "trump"}, {8, "fish"}, {9, "hook"}, {10, "zazuded"}, {11, "officework"},
	{12, "garbage_shake"}, {13, "gate"}, {14, "convey_belt_stuff"}, {15, "fire"}, {16, "shadow"}, {17, "fire_cat"},
	{18, "hercules"}, {19, "squirrel"}, {21, "shitball"}, {22, "organboss_attack"}, {23, "organboss_acid"},
	{25, "longtongue"}, {26, "swarm"}, {27, "electric"}, {28, "machine"}, {29, "tower"}, {30, "egg"},
	{31, "chickenbomb"}, {32, "plant"}, {33, "rock_medium"}, {34, "rock_big"}, {35, "duzi"}, {36, "ufo"},
	{40, "spider"}, {41, "venom"}, {42, "electbee"}, {43, "granny"}, {44, "granny_silk"}, {45, "granny_needle"},
	{49, "locust"}, {50, "space_rock"}};

} // namespace

// Called whenever a hero body is constructed or initialised, so the usual call must end at the
// first test. A missing script table leaves the read flag unset, and the next call tries again.
void CWeaponInfo::RefreshLua()
{
	static bool read = false;
	if (read && !g_bForceRefreshLua)
		return;
	const char* name = "weapon_damage_table";
	// Without the table the tables stay as they are (zero before the first reading).
	if (!HasScriptFunction(name))
		return;

	lua_tinker::table general = getConfigValue<lua_tinker::table>("general", name);
	WEAPON_SHOOT_H = general.get<int>("shoot_h");
	// The script gives the width as a share of the screen: 0.5 means half of SCREEN_WIDTH.
	WEAPON_SHOOT_W = static_cast<int>(general.get<float>("shoot_w") * static_cast<float>(SCREEN_WIDTH));

	lua_tinker::table param = getConfigValue<lua_tinker::table>("damageparam", name);
	m_nDifficultyTable[0] = param.get<float>("easy");
	m_nDifficultyTable[1] = param.get<float>("normal");
	m_nDifficultyTable[2] = param.get<float>("hard");
	m_nDifficultyTable[3] = param.get<float>("original");
	// Must be read before the rows below, which store values already multiplied by it.
	// ENEMY_MULTIPLE is applied only at lookup, in GetDamage.
	HERO_MULTIPLE = param.get<int>("hero_multiple");
	ENEMY_MULTIPLE = param.get<float>("enemy_multiple");

	for (int row = 0; row < 3; ++row)
	{
		lua_tinker::table weapon = getConfigValue<lua_tinker::table>(kWeaponRowNames[row], name);
		const irr::u16 base = static_cast<irr::u16>(weapon.get<int>("general") * HERO_MULTIPLE);
		// Fills the whole row first so that the specific keys can overwrite it. With general 10
		// and multiple 2, the gun's column 6 stays at 20, as "shadow" has no gun key. The body row
		// is not filled and remains zero.
		for (int column = 0; column < 16; ++column)
			m_nWormAttackTable[row][column] = base;
		for (const EnemyKey& key : kEnemyKeys)
			if (key.rows[row])
				m_nWormAttackTable[row][key.column] = static_cast<irr::u16>(weapon.get<int>(key.key) * HERO_MULTIPLE);
	}

	lua_tinker::table hero = getConfigValue<lua_tinker::table>("attackhero", name);
	for (const auto& key : kAttackHeroKeys)
		m_nActorAttackTable[key.index] = static_cast<irr::u16>(hero.get<int>(key.key));
	read = true;
}
