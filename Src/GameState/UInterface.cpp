// The heads-up display: hit points, lives and ammunition of the platform levels, the bungee duel's
// rope and rival pictures, the space race's own displays, the submarines' air countdown and the
// boss hint button; and the shared screens: loading, the hero's death, the ending's picture and
// credits.
#include "UInterface.h"

#include "AnimObject2D.h"
#include "ASprite.h"
#include "CActor.h"
#include "CSoundManager.h"
#include "CSpaceHUDObject.h"
#include "CSubmarine.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "FadeInOut.h"
#include "Font.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "LevelTypes.h"
#include "LuaScript.h"
#include "MSInfoPages.h"
#include "Math.h"
#include "Mouse.h"
#include "Root.h"
#include "SafeDelete.h"
#include "Typeable.h"

#include "IVideoDriver.h"

#include <cmath>
#include <cwchar>
#include <string>

// Layout of the displays, 0 until RefreshLua has read the script table. In the paired names, 1
// belongs to the HUD with id 0 and 2 to the other player's.
int LIFE_1_POS_X, LIFE_2_POS_X, LIFE_POS_Y;
int HP_1_POS_X, HP_2_POS_X, HP_POS_Y;
int WEAPON_1_POS_X, WEAPON_2_POS_X, WEAPON_POS_Y;
int HP_FLASH_LOW_BOUND;
int SUBMARINE_TIME_REMAINING_1_X, SUBMARINE_TIME_REMAINING_2_X, SUBMARINE_TIME_REMAINING_Y;
int SUBMARINE_LOW_BOUND;
int SUBMARINE_FLASH_INTERVAL;
int LOADING_TITLE_X, LOADING_TITLE_Y;
int ZOV_POS_X, ZOV_POS_Y;
int LIFE_1_BUNGEE_OFFSET_X, LIFE_2_BUNGEE_OFFSET_X, LIFE_1_BUNGEE_OFFSET_Y, LIFE_2_BUNGEE_OFFSET_Y;
int HP_1_BUNGEE_OFFSET_X, HP_2_BUNGEE_OFFSET_X, HP_1_BUNGEE_OFFSET_Y, HP_2_BUNGEE_OFFSET_Y;
int HP_ZOVO_BUNGEE_OFFSET_X, HP_ZOVO_BUNGEE_OFFSET_Y;

// ARGB colours of the wave text. InitLoading picks its indexes modulo 7 and modulo 6, so the
// loading title doesn't reach the last two.
const irr::u32 UInterface::colors[9] = {0xFFFDEE41, 0xFFFDF7BA, 0xFFFF7902, 0xFF42C502, 0xFF41E5FD, 0xFFD341FD,
	0xFFFD5341, 0xFFD2DAE0, 0xFFF8FCF8};

// One set of these objects serves all HUDs. Release deletes them whichever HUD it is called on, so
// code that uses them has to test for null first.
FadeInOut* UInterface::m_inOutFader = nullptr;
AnimObject2D* UInterface::ms_animZov = nullptr;
AnimObject2D* UInterface::ms_animBlueCircle = nullptr;
AnimObject2D* UInterface::ms_animComplete = nullptr;
AnimObject2D* UInterface::m_animZovDie = nullptr;
MSCreditsMenu* UInterface::ms_credits = nullptr;
bool UInterface::m_showCredits = false;
AnimObject2D* UInterface::msBossHint = nullptr;
AnimObject2D* UInterface::msBackButton = nullptr;
int UInterface::ms_hintTextId = -1;
// Time gathered towards the next step of the wave, and the time one step takes, in units of the
// game clock's step.
int UInterface::ms_nTextTimer = 0;
int UInterface::ms_nTextTimerLimit = 60;
// Phase of the wave text's first character in radians, moved on by UpdateLoading and kept within
// one turn.
float UInterface::ms_fAlpha = 0.0f;
// Colour index per character position; DrawWaveText starts again at entry 0 after 64 characters.
int UInterface::ms_nTextColorIndexArray[64];
bool UInterface::ms_bDrawLoadingOver = false;

namespace
{

constexpr float kPi = 3.14159265358979f;

const char* const kBonusSprite = "data/2d/lv_common/bonus.bsprite";
const char* const kBungeeHeroSprite = "data/2d/lv_bungee/zov_fly.bsprite";
const char* const kRivalSprite = "data/2d/lv_bungee/suspension_monster.bsprite";
const char* const kSpaceHudSprite = "data/2d/lv02/space.bsprite";
const char* const kHintButtonSprite = "data/2d/stick_buttons.bsprite";
const char* const kBackButtonSprite = "data/2d/menu_resource.bsprite";
const char* const kCompleteSprite = "data/2d/complete.bsprite";
const char* const kLoadingHeroSprite = "data/2d/loading_screen.bsprite";
const char* const kLoadingSpinnerSprite = "data/2d/new_loading_b.bsprite";
const char* const kDeathSprite = "data/2d/die.bsprite";

// Animations of the bonus sprite the platform HUD shows.
constexpr int kAnimLife = 8, kAnimHitPoints = 1, kAnimGun = 9, kAnimPlasma = 4;
// The bungee duel: rope pictures 13 (whole) to 22, the rope hit, the rival 16 (healthy) to 25.
constexpr int kAnimRopeFirst = 13, kAnimRopeHitLimit = 21, kAnimRopeHit = 24;
constexpr int kAnimRivalHealthy = 16, kAnimRivalBeaten = 25;
// Class id by which UpdateBungee finds the rival among the level's actors.
constexpr int kRivalClassId = 44;
// Frames of the hint button.
constexpr int kFrameHintButton = 48, kFrameHintButtonPressed = 49;
constexpr int kTextHint = 211;

// Blinking of the HP and gun displays: hidden for the second half of every refill interval.
constexpr int kBlinkPeriod = CWeaponInfo::SHOOT_REFILL_INTEVAL_NORMAL;
constexpr int kBlinkHalf = kBlinkPeriod / 2;

// The debug chord of the ammunition (never produced by the pad or the desktop keys).
constexpr int kKeyDebugHold = 0x100000;
constexpr int kKeyDebugGun = 0x80;
constexpr int kKeyDebugPlasma = 8;

constexpr float kSpinnerX = 420.0f, kSpinnerY = 170.0f, kSpinnerScale = 1.6f;
constexpr float kCreditsSpeed = 100.0f;
constexpr unsigned kDeathFlashMs = 1000;

// Ties a key of the script table to the variable that RefreshLua fills from it.
struct LayoutKey
{
	const char* name;
	int* value;
};

// A layout variable without an entry here is never read from the scripts and stays 0.
const LayoutKey kLayoutKeys[] = {
	{"LIFE_1_POS_X", &LIFE_1_POS_X}, {"LIFE_2_POS_X", &LIFE_2_POS_X}, {"LIFE_POS_Y", &LIFE_POS_Y},
	{"HP_1_POS_X", &HP_1_POS_X}, {"HP_2_POS_X", &HP_2_POS_X}, {"HP_POS_Y", &HP_POS_Y},
	{"WEAPON_1_POS_X", &WEAPON_1_POS_X}, {"WEAPON_2_POS_X", &WEAPON_2_POS_X}, {"WEAPON_POS_Y", &WEAPON_POS_Y},
	{"HP_FLASH_LOW_BOUND", &HP_FLASH_LOW_BOUND},
	{"SUBMARINE_TIME_REMAINING_1_X", &SUBMARINE_TIME_REMAINING_1_X},
	{"SUBMARINE_TIME_REMAINING_2_X", &SUBMARINE_TIME_REMAINING_2_X},
	{"SUBMARINE_TIME_REMAINING_Y", &SUBMARINE_TIME_REMAINING_Y}, {"SUBMARINE_LOW_BOUND", &SUBMARINE_LOW_BOUND},
	{"SUBMARINE_FLASH_INTERVAL", &SUBMARINE_FLASH_INTERVAL}, {"LOADING_TITLE_X", &LOADING_TITLE_X},
	{"LOADING_TITLE_Y", &LOADING_TITLE_Y}, {"ZOV_POS_X", &ZOV_POS_X}, {"ZOV_POS_Y", &ZOV_POS_Y},
	{"LIFE_1_BUNGEE_OFFSET_X", &LIFE_1_BUNGEE_OFFSET_X}, {"LIFE_2_BUNGEE_OFFSET_X", &LIFE_2_BUNGEE_OFFSET_X},
	{"LIFE_1_BUNGEE_OFFSET_Y", &LIFE_1_BUNGEE_OFFSET_Y}, {"LIFE_2_BUNGEE_OFFSET_Y", &LIFE_2_BUNGEE_OFFSET_Y},
	{"HP_1_BUNGEE_OFFSET_X", &HP_1_BUNGEE_OFFSET_X}, {"HP_2_BUNGEE_OFFSET_X", &HP_2_BUNGEE_OFFSET_X},
	{"HP_1_BUNGEE_OFFSET_Y", &HP_1_BUNGEE_OFFSET_Y}, {"HP_2_BUNGEE_OFFSET_Y", &HP_2_BUNGEE_OFFSET_Y},
	{"HP_ZOVO_BUNGEE_OFFSET_X", &HP_ZOVO_BUNGEE_OFFSET_X}, {"HP_ZOVO_BUNGEE_OFFSET_Y", &HP_ZOVO_BUNGEE_OFFSET_Y},
};

Font* GetFont(FontManager::FontType type)
{
	return FontManager::GetSingletonPtr()->GetFont(type);
}

// Null while no player exists; callers test it before switching the music.
InGameMediaPlayer* MusicPlayer()
{
	return Singleton<InGameMediaPlayer>::msSingleton;
}

void PlaySfx(const char* name)
{
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->PlaySound(name, 0, true);
}

// A sprite object on the file, playing `anim` with `loops` plays; null when it cannot be loaded.
AnimObject2D* LoadObject(const char* file, int anim, int loops)
{
	// The caller owns the result. The hint button, which is painted by frame number, is loaded
	// with anim -1.
	AnimObject2D* object = new AnimObject2D();
	if (!object->Load(file, true))
	{
		delete object;
		return nullptr;
	}
	object->SetAnimation(anim, loops, true);
	object->m_update = true;
	object->m_visible = true;
	return object;
}

// Size of the frame the animation's first animation frame shows.
int AnimFrameWidth(const AnimObject2D* object, int anim)
{
	const ASpritePtr& sprite = object->m_sprite;
	// 0 when there is no sprite or the animation number is past its last one. Only the first frame
	// is measured, so text placed by this width doesn't shift while the icon animates.
	return sprite && anim < sprite->GetNumberOfAnims() ? object->GetFrameWidth(sprite->GetFrameFromAFrame(anim, 0)) : 0;
}

int AnimFrameHeight(const AnimObject2D* object, int anim)
{
	const ASpritePtr& sprite = object->m_sprite;
	return sprite && anim < sprite->GetNumberOfAnims() ? object->GetFrameHeight(sprite->GetFrameFromAFrame(anim, 0)) : 0;
}

// The weapon display shows the plasma gun while it has a shot, and its empty count after the
// last one until the shoot key is pressed again; otherwise the gun.
bool ShowsPlasma(const CWeaponInfo& weapons)
{
	return weapons.GetActualRemaing(WP_ATTACK_PLASMA) > 0 || weapons.m_bPlasmaSpent;
}

void DrawObject(AnimObject2D* object)
{
	if (object && object->m_visible)
		object->Draw();
}

void AdvanceObject(AnimObject2D* object, float dt)
{
	if (object)
		object->Update(dt);
}

// Deletes the object after taking its pictures out of the driver (the sprite keeps its own
// references until it goes).
void DeleteWithTextures(AnimObject2D*& object, const AnimObject2D* sharing)
{
	if (!object)
		return;
	// The textures must be taken out while the sprite is still loaded, because GetTex is the only
	// way to reach them here.
	Root* root = Singleton<Root>::msSingleton;
	irr::video::IVideoDriver* driver = root ? root->m_driver : nullptr;
	const ASpritePtr& sprite = object->m_sprite;
	if (driver && sprite)
	{
		for (int i = 0; i < sprite->GetNumberOfImages(); ++i)
		{
			irr::video::ITexture* texture = sprite->GetTex(i);
			if (!texture)
				continue;
			// A texture that the other object's sprite also uses stays in the driver, or that
			// object would lose its picture. With null for sharing, every texture goes.
			bool shared = false;
			if (sharing && sharing->m_sprite)
				for (int j = 0; j < sharing->m_sprite->GetNumberOfImages(); ++j)
					shared = shared || sharing->m_sprite->GetTex(j) == texture;
			if (!shared)
				driver->removeTexture(texture);
		}
	}
	object->Unload();
	SAFE_DELETE(object);
}

// "%d" of a number into a wide buffer.
template <size_t N>
void FormatInt(wchar_t (&buffer)[N], const wchar_t* format, int value)
{
	// N is deduced from the array, so the limit always matches the buffer; a plain pointer doesn't
	// compile here.
	std::swprintf(buffer, N, format, value);
}

} // namespace

// -----------------------------------------------------------------------------------------------
// Life of a HUD

UInterface::UInterface(int id) : m_id(id)
{
	// Only resets the state. The pictures come with Load, which needs the current level type and,
	// on platform levels, the hero to exist.
	Init();
}

UInterface::~UInterface()
{
	Release();
}

void UInterface::Init()
{
	m_hpFlashTimer = m_ammoFlashTimer = 0;
	m_bHpFlash = m_bAmmoFlash = false;
	// HitPointPercent doesn't go below 0, so a tenth of -1 matches nothing and the first update
	// always writes a trace.
	m_tracedHpTenth = m_tracedLives = m_tracedAmmo = -1;
	m_lifeIconHeight = m_lifeIconWidth = m_hpIconWidth = m_gunIconWidth = m_plasmaIconWidth = 0;
	// The list holds plain pointers to submarines the HUD doesn't own; clearing it deletes none of
	// them.
	m_submarines.clear();
	m_submarineFlashTimer = 0;
	for (bool& flag : m_submarineFlash)
		flag = false;
	// The hint button's two sprites are shared by every HUD: one made after another has loaded
	// them keeps them (forgetting them would leak them); Release deletes them.
	ms_fAlpha = 0.0f;
	ms_nTextTimer = 0;
	ms_nTextTimerLimit = 60;
	ms_hintTextId = -1;
	// Made by the first HUD and kept by the next ones; UpdateZovDie makes a new one if a Release
	// has taken it since.
	if (!m_inOutFader)
		m_inOutFader = new FadeInOut();
}

void UInterface::RefreshLua()
{
	// One flag for all HUDs, since the layout variables are global: the first successful read
	// serves everyone until g_bForceRefreshLua asks for another.
	static bool loaded = false;
	if (loaded && !g_bForceRefreshLua)
		return;
	const char* table = "user_interface";
	// Without the table the flag stays false, so a later call tries again once the script is
	// there.
	if (!HasScriptFunction(table))
		return;
	for (const LayoutKey& key : kLayoutKeys)
		*key.value = getConfigValue<int>(key.name, table);
	loaded = true;
}

bool UInterface::Load()
{
	bool ok = true;
	// Level types not listed, the ending among them, need no pictures of their own and go straight
	// to the shared buttons.
	switch (Game::m_curLevelType)
	{
	case LEVEL_TYPE_PLATFORM:
	case LEVEL_TYPE_FALLING:
		ok = LoadPlatform();
		break;
	case LEVEL_TYPE_SPACE_RACE:
		// Each HUD gets its own object, though Draw shows only that of player 0.
		m_spaceHud = std::make_unique<CSpaceHUDObject>();
		ok = m_spaceHud->Load(kSpaceHudSprite, true) && m_spaceHud->Init();
		break;
	case LEVEL_TYPE_BUNGEE:
		ok = LoadBungee();
		break;
	default:
		break;
	}
	// Whatever was loaded before the failure stays in the members until Release.
	if (!ok)
		return false;
	// Static, so a second HUD finds the sprites loaded and keeps them; loading again would lose
	// the first pointers.
	if (!msBossHint)
		msBossHint = LoadObject(kHintButtonSprite, -1, 1);
	if (!msBackButton)
		msBackButton = LoadObject(kBackButtonSprite, -1, 1);
	return msBossHint && msBackButton;
}

bool UInterface::LoadPlatform()
{
	// The platform HUD reads the platform hero of its player: without one the level cannot be
	// shown (the level refuses such an actors file at its step 5 already).
	CWormBase* hero = Hero();
	if (!hero || hero->GetType() != MZ_TAG_HERO)
	{
		debug_printf("HUD %d: the level has no platform hero for this player.\n", m_id);
		return false;
	}
	// Player 1's life and hit-point icons are flipped to face the other way; the weapon icons are
	// not.
	const bool mirrored = m_id == 1;
	const int weaponX = m_id == 0 ? WEAPON_1_POS_X : WEAPON_2_POS_X;
	m_lifeIcon.reset(LoadObject(kBonusSprite, kAnimLife, -1));
	if (!m_lifeIcon)
		return false;
	m_lifeIcon->SetPosition(static_cast<float>(m_id == 0 ? LIFE_1_POS_X : LIFE_2_POS_X), static_cast<float>(LIFE_POS_Y));
	m_lifeIconHeight = AnimFrameHeight(m_lifeIcon.get(), kAnimLife);
	m_lifeIconWidth = AnimFrameWidth(m_lifeIcon.get(), kAnimLife);
	m_hpIcon.reset(LoadObject(kBonusSprite, kAnimHitPoints, -1));
	if (!m_hpIcon)
		return false;
	// Only the width is taken here. DrawPlatform places this icon every frame, because its
	// position depends on an offset inside the sprite.
	m_hpIconWidth = AnimFrameWidth(m_hpIcon.get(), kAnimHitPoints);
	m_gunIcon.reset(LoadObject(kBonusSprite, kAnimGun, -1));
	if (!m_gunIcon)
		return false;
	// WEAPON_POS_Y is the line the icon stands on: with 600 and an icon 48 high, y becomes 552.
	// DrawPlatform lifts the count by its own digit height from the same line, so icon and number
	// end level.
	m_gunIcon->SetPosition(static_cast<float>(weaponX), static_cast<float>(WEAPON_POS_Y - AnimFrameHeight(m_gunIcon.get(), kAnimGun)));
	m_gunIconWidth = AnimFrameWidth(m_gunIcon.get(), kAnimGun);
	m_plasmaIcon.reset(LoadObject(kBonusSprite, kAnimPlasma, -1));
	if (!m_plasmaIcon)
		return false;
	m_plasmaIcon->SetPosition(static_cast<float>(weaponX), static_cast<float>(WEAPON_POS_Y - AnimFrameHeight(m_plasmaIcon.get(), kAnimPlasma)));
	m_plasmaIconWidth = AnimFrameWidth(m_plasmaIcon.get(), kAnimPlasma);
	if (mirrored)
		m_lifeIcon->m_drawFlags = m_hpIcon->m_drawFlags = ASprite::FLAG_FLIP_X;
	return true;
}

bool UInterface::LoadBungee()
{
	const bool first = m_id == 0;
	m_lifeIcon.reset(LoadObject(kBonusSprite, kAnimLife, -1));
	if (!m_lifeIcon)
		return false;
	m_lifeIcon->SetPosition(static_cast<float>(first ? LIFE_1_BUNGEE_OFFSET_X : LIFE_2_BUNGEE_OFFSET_X),
		static_cast<float>(first ? LIFE_1_BUNGEE_OFFSET_Y : LIFE_2_BUNGEE_OFFSET_Y));
	m_lifeIconHeight = AnimFrameHeight(m_lifeIcon.get(), kAnimLife);
	m_lifeIconWidth = AnimFrameWidth(m_lifeIcon.get(), kAnimLife);
	const float ropeX = static_cast<float>(first ? HP_1_BUNGEE_OFFSET_X : HP_2_BUNGEE_OFFSET_X);
	const float ropeY = static_cast<float>(first ? HP_1_BUNGEE_OFFSET_Y : HP_2_BUNGEE_OFFSET_Y);
	// The whole rope to begin with; UpdateBungee picks the picture for the damage from then on.
	m_hpIcon.reset(LoadObject(kBungeeHeroSprite, kAnimRopeFirst, 1));
	if (!m_hpIcon)
		return false;
	m_hpIcon->SetPosition(ropeX, ropeY);
	m_ropeHitAnim.reset(LoadObject(kBungeeHeroSprite, kAnimRopeHit, 1));
	if (!m_ropeHitAnim)
		return false;
	// Same place as the rope, because DrawBungee paints the hit over it.
	m_ropeHitAnim->SetPosition(ropeX, ropeY);
	// There is one rival for both players, so only player 0's HUD loads, updates and draws him.
	if (first)
	{
		m_rivalIcon.reset(LoadObject(kRivalSprite, kAnimRivalHealthy, 1));
		if (!m_rivalIcon)
			return false;
		// The script value is the picture's right edge: 900 with a picture 120 wide gives x 780.
		m_rivalIcon->SetPosition(static_cast<float>(HP_ZOVO_BUNGEE_OFFSET_X - AnimFrameWidth(m_rivalIcon.get(), kAnimRivalHealthy)),
			static_cast<float>(HP_ZOVO_BUNGEE_OFFSET_Y));
	}
	return true;
}

void UInterface::Release()
{
	m_lifeIcon.reset();
	m_hpIcon.reset();
	m_gunIcon.reset();
	m_plasmaIcon.reset();
	if (m_spaceHud)
	{
		// The space display has its own Release, which has to run before the object is deleted.
		m_spaceHud->Release();
		m_spaceHud.reset();
	}
	m_rivalIcon.reset();
	m_ropeHitAnim.reset();
	// From here on the objects are those of all HUDs, not just this one. SAFE_DELETE leaves null
	// behind, so a second Release, such as the destructor's after an explicit call, finds nothing
	// to delete.
	SAFE_DELETE(ms_animZov);
	SAFE_DELETE(m_animZovDie);
	SAFE_DELETE(ms_animBlueCircle);
	SAFE_DELETE(ms_animComplete);
	SAFE_DELETE(ms_credits);
	SAFE_DELETE(m_inOutFader);
	SAFE_DELETE(msBossHint);
	SAFE_DELETE(msBackButton);
	m_submarines.clear();
}

CWormBase* UInterface::Hero() const
{
	// Looked up on every call rather than kept, so a HUD holds no pointer to a hero of a level
	// that has gone. Null without a level or when the id is not below the player count; callers
	// must test it.
	GSLevel* level = GSLevel::Current();
	if (!level || m_id < 0 || m_id >= level->GetMainPlayerCount())
		return nullptr;
	return level->GetMainPlayer(m_id);
}

bool UInterface::StartSubmaringTickDisplay(CSubmarine* submarine)
{
	if (!submarine)
		return false;
	// A submarine already listed counts as success and is not added twice; EndSubmarineTickDisplay
	// relies on this when it stops at the first match.
	for (irr::u32 i = 0; i < m_submarines.size(); ++i)
		if (m_submarines[i] == submarine)
			return true;
	// The blink flags have room for MAX_SUBMARINES: a further one is not shown.
	if (m_submarines.size() >= static_cast<irr::u32>(MAX_SUBMARINES))
	{
		debug_printf("HUD %d: no room to show the air of another submarine.\n", m_id);
		return false;
	}
	// The pointer is used every frame from now on, so EndSubmarineTickDisplay must be called
	// before the submarine is deleted.
	m_submarines.push_back(submarine);
	// The timer is common to all listed submarines, so a new one restarts the blink of the others
	// too.
	m_submarineFlashTimer = 0;
	return true;
}

void UInterface::EndSubmarineTickDisplay(CSubmarine* submarine)
{
	// A submarine that is not listed, for instance one refused for lack of room, is passed over
	// without effect.
	for (irr::u32 i = 0; i < m_submarines.size(); ++i)
		if (m_submarines[i] == submarine)
		{
			// The entries behind it move down by one, so slot i now holds the submarine that was
			// in slot i + 1, and its flag has to follow.
			m_submarines.erase(i);
			// The flags move with their submarines.
			for (irr::u32 j = i; j + 1 < static_cast<irr::u32>(MAX_SUBMARINES); ++j)
				m_submarineFlash[j] = m_submarineFlash[j + 1];
			// Nothing moves into the last slot; cleared, it lets the next submarine there start
			// visible.
			m_submarineFlash[MAX_SUBMARINES - 1] = false;
			return;
		}
}

int UInterface::HitPointPercent(int hp, int maxHp)
{
	// A maximum of 0 (a tuning mistake) shows 0 instead of dividing by it.
	if (maxHp <= 0 || hp <= 0)
		return 0;
	// Rounds up, so a hero who still has hit points never shows 0%: 1 of 300 gives (100 + 299) /
	// 300 = 1. The product is taken in long long because hp * 100 could overflow an int. Hit
	// points over the maximum show more than 100.
	const long long percent = (static_cast<long long>(hp) * 100 + maxHp - 1) / maxHp;
	return static_cast<int>(percent);
}

// -----------------------------------------------------------------------------------------------
// One frame

void UInterface::Update(float dt)
{
	switch (Game::m_curLevelType)
	{
	case LEVEL_TYPE_PLATFORM:
	case LEVEL_TYPE_FALLING:
	{
		// The platform displays count blink time in whole steps of the game clock and don't use
		// dt, unlike the other level types.
		CWormBase* hero = Hero();
		// A HUD without its platform hero shows nothing (the level refuses such data at load).
		if (hero && hero->GetType() == MZ_TAG_HERO)
			UpdatePlatform(hero, static_cast<int>(GameClockStep()));
		break;
	}
	case LEVEL_TYPE_SPACE_RACE:
		if (m_spaceHud)
			m_spaceHud->Update(dt);
		break;
	case LEVEL_TYPE_BUNGEE:
		if (CWormBase* hero = Hero())
			UpdateBungee(hero, dt);
		break;
	case LEVEL_TYPE_ENDING:
		if (m_showCredits && ms_credits)
		{
			// The credits scroll only while they are shown; when they report their end, the flag
			// goes down and Draw shows nothing more.
			ms_credits->UpdateTextPos();
			if (ms_credits->m_bFinished)
				m_showCredits = false;
		}
		break;
	default:
		break;
	}
}

void UInterface::UpdatePlatform(CWormBase* hero, int dt)
{
	// The bound is compared with the raw hit points, not with the percentage on the screen.
	if (hero->GetHP() < HP_FLASH_LOW_BOUND)
	{
		m_hpFlashTimer += dt;
		// The flag is taken before the timer wraps. With a period of 1000, say, a timer of 600
		// hides the display; one of 1010 still hides it for this frame, wraps to 10, and the next
		// frame shows it again.
		m_bHpFlash = m_hpFlashTimer > kBlinkHalf;
		m_hpFlashTimer %= kBlinkPeriod;
	}
	else
	{
		// Starting from 0 makes the next blink begin with its visible half.
		m_hpFlashTimer = 0;
		m_bHpFlash = false;
	}

	CWeaponInfo& weapons = hero->m_weaponInfo;
	// The gun blinks only while it is below the refill amount and there is no plasma shot left, as
	// the gun is not on display otherwise.
	if (weapons.GetActualRemaing(WP_ATTACK_GUN) < CWeaponInfo::SHOOT_REFILL_NUM_NORMAL && weapons.GetActualRemaing(WP_ATTACK_PLASMA) < 1)
	{
		m_ammoFlashTimer += dt;
		m_bAmmoFlash = m_ammoFlashTimer > kBlinkHalf;
		m_ammoFlashTimer %= kBlinkPeriod;
	}
	else
		m_bAmmoFlash = false;

	if (!m_submarines.empty())
	{
		// One timer for all, so submarines low on air blink in step. Each flag also asks for its
		// own submarine's remaining time, so one with enough air stays visible.
		m_submarineFlashTimer += dt;
		for (irr::u32 i = 0; i < m_submarines.size() && i < static_cast<irr::u32>(MAX_SUBMARINES); ++i)
			m_submarineFlash[i] = m_submarines[i]->GetRemainingTimeInt() < SUBMARINE_LOW_BOUND &&
				m_submarineFlashTimer > SUBMARINE_FLASH_INTERVAL / 2;
		// A blink period of 0 from the scripts means no blinking rather than a division by 0.
		if (SUBMARINE_FLASH_INTERVAL > 0)
			m_submarineFlashTimer %= SUBMARINE_FLASH_INTERVAL;
		else
			m_submarineFlashTimer = 0;
	}

	// Comes after the blink flags but doesn't look at them: the trace gives the values even in a
	// hidden half.
	TraceShownValues(hero);

	const float step = static_cast<float>(dt);
	AdvanceObject(m_lifeIcon.get(), step);
	AdvanceObject(m_hpIcon.get(), step);
	AdvanceObject(m_gunIcon.get(), step);
	AdvanceObject(m_plasmaIcon.get(), step);

	if (Keyboard* keys = CWormBase::GetKeyboard())
	{
		// The hold key must be down and the second key newly pressed, so one press sets the count
		// once instead of every frame.
		if (keys->IsKeyDown(kKeyDebugHold) && keys->WasKeyPressed(kKeyDebugGun))
		{
			weapons.m_remaining[WP_ATTACK_GUN] = 1000;
			weapons.SetRefilling(false, false);
		}
		if (keys->IsKeyDown(kKeyDebugHold) && keys->WasKeyPressed(kKeyDebugPlasma))
			weapons.m_remaining[WP_ATTACK_PLASMA] = 10;
	}
}

void UInterface::TraceShownValues(CWormBase* hero)
{
	const CWeaponInfo& weapons = hero->m_weaponInfo;
	const int percent = HitPointPercent(hero->GetHP(), hero->GetMaxHP());
	const int plasma = weapons.GetActualRemaing(WP_ATTACK_PLASMA);
	const bool plasmaShown = ShowsPlasma(weapons);
	const int ammo = plasmaShown ? plasma : weapons.GetActualRemaing(WP_ATTACK_GUN);
	// Hit points are compared by tens of percent to keep the trace short: a drop from 58 to 52 is
	// not written, one from 52 to 49 is. Any change of lives or ammunition is.
	if (percent / 10 == m_tracedHpTenth && hero->m_lives == m_tracedLives && ammo == m_tracedAmmo)
		return;
	m_tracedHpTenth = percent / 10;
	m_tracedLives = hero->m_lives;
	m_tracedAmmo = ammo;
	level_trace("level: HUD %d shows %d%% hit points, %d lives, %d %s\n", m_id, percent, hero->m_lives, ammo,
		plasmaShown ? "plasma shots" : "rounds");
}

void UInterface::UpdateBungee(CWormBase* hero, float dt)
{
	int damage = hero->GetRopeDamageCount();
	// There are ten rope pictures, so the damage is held to 0 to 9: 3 gives picture 16, and 9 or
	// more gives 22.
	damage = damage < 0 ? 0 : (damage > 9 ? 9 : damage);
	const int rope = kAnimRopeFirst + damage;
	// On bungee levels this flag means that the rope hit is playing, not that a display is hidden.
	if (m_bHpFlash)
	{
		if (!m_ropeHitAnim || m_ropeHitAnim->HasEnded())
			m_bHpFlash = false;
		else
			m_ropeHitAnim->Update(dt);
	}
	else if (m_hpIcon && m_ropeHitAnim && rope > m_hpIcon->m_anim && rope <= kAnimRopeHitLimit)
	{
		// Started only when the new picture is worse than the one still shown, so the comparison
		// has to come before the rope is updated below. The last picture, 22, is over the limit
		// and starts no hit.
		m_bHpFlash = true;
		m_ropeHitAnim->SetAnimation(kAnimRopeHit, 2, true);
	}
	// Also done while a hit plays: further damage shows at once but doesn't start the hit over.
	if (m_hpIcon)
		m_hpIcon->SetAnimation(rope, 1, true);
	AdvanceObject(m_lifeIcon.get(), dt);
	AdvanceObject(m_hpIcon.get(), dt);

	if (m_id != 0 || !m_rivalIcon)
		return;
	// The rival is searched for anew every frame, so no pointer to him outlives his actor. If he
	// is not in the list, his last picture stays.
	GSLevel* level = GSLevel::Current();
	CActor* rival = nullptr;
	for (irr::u32 i = 0; level && i < level->m_actors.size(); ++i)
		if (level->m_actors[i]->m_classID == kRivalClassId)
			rival = level->m_actors[i];
	if (rival)
	{
		const int maxHp = rival->GetMaxHP();
		// A maximum of 0 counts as no health and shows the beaten picture instead of dividing by
		// 0.
		const float health = maxHp > 0 ? static_cast<float>(rival->GetHP()) / static_cast<float>(maxHp) : 0.0f;
		// Spreads the lost health over pictures 16 to 25: full health gives 16, half gives 0.5 * 9
		// + 16 = 20.5, cut to 20, and none gives 25.
		int picture = static_cast<int>((1.0f - health) * 9.0f + static_cast<float>(kAnimRivalHealthy));
		// Health below 0 or above the maximum would lead to a picture outside the rival's range.
		picture = picture < kAnimRivalHealthy ? kAnimRivalHealthy : (picture > kAnimRivalBeaten ? kAnimRivalBeaten : picture);
		// Set only on a change, so a picture's animation isn't started over each frame.
		if (m_rivalIcon->m_anim != picture)
			m_rivalIcon->SetAnimation(picture, 1, true);
	}
	m_rivalIcon->Update(dt);
}

void UInterface::Draw()
{
	switch (Game::m_curLevelType)
	{
	case LEVEL_TYPE_PLATFORM:
	case LEVEL_TYPE_FALLING:
	{
		CWormBase* hero = Hero();
		if (hero && hero->GetType() == MZ_TAG_HERO)
			DrawPlatform(hero);
		break;
	}
	case LEVEL_TYPE_SPACE_RACE:
		// Player 0's display holds and shows every player's counts and markers.
		if (m_spaceHud && m_id == 0)
			m_spaceHud->Draw();
		break;
	case LEVEL_TYPE_BUNGEE:
		if (CWormBase* hero = Hero())
			DrawBungee(hero);
		break;
	case LEVEL_TYPE_ENDING:
		if (m_showCredits && ms_credits)
			ms_credits->Draw(nullptr);
		return;
	default:
		break;
	}
	// Player 0 alone draws the hint, so that it isn't painted once per HUD. Init sets the id to
	// -1, which means no hint; the ending returned above and never gets here.
	if (m_id == 0 && ms_hintTextId > 0)
		DrawHintText(LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, ms_hintTextId));
}

void UInterface::DrawPlatform(CWormBase* hero)
{
	Font* font = GetFont(FontManager::FONT_SPACE_NUMBERS);
	if (!font)
		return;
	// The font object belongs to the font manager and keeps the scale its last user set, so it is
	// set here before anything is measured or drawn.
	font->SetScale(1.0f);
	// The digit's height lifts the weapon counts so that they stand on WEAPON_POS_Y.
	const int h8 = font->GetCharHeight(L'8');
	const int hpX = m_id == 0 ? HP_1_POS_X : HP_2_POS_X;
	const int weaponX = m_id == 0 ? WEAPON_1_POS_X : WEAPON_2_POS_X;
	wchar_t text[64];

	// Icon and percentage share the flag and vanish together in the hidden half of the blink.
	if (!m_bHpFlash && m_hpIcon)
	{
		int mx = 0, my = 0;
		if (m_hpIcon->m_sprite && m_hpIcon->m_anim >= 0)
			m_hpIcon->m_sprite->GetModulePosInAFrame(mx, my, m_hpIcon->m_anim, 0, 0, 0, 0, 0);
		// Takes the module's offset inside the frame away again, so the picture itself lands on
		// the layout position: an offset of 12 puts the icon at hpX - 12.
		m_hpIcon->SetPosition(static_cast<float>(hpX - mx), static_cast<float>(HP_POS_Y - my));
		m_hpIcon->Draw();
		FormatInt(text, L"%d%%", HitPointPercent(hero->GetHP(), hero->GetMaxHP()));
		font->DrawText(text, static_cast<float>(hpX + m_hpIconWidth), static_cast<float>(HP_POS_Y + 15), Font::ALIGN_LEFT);
	}

	const CWeaponInfo& weapons = hero->m_weaponInfo;
	// The plasma count never blinks; the ammunition flag matters only for the gun.
	if (ShowsPlasma(weapons))
	{
		const int plasma = weapons.GetActualRemaing(WP_ATTACK_PLASMA);
		DrawObject(m_plasmaIcon.get());
		FormatInt(text, L"x%d", plasma);
		// The count begins at three quarters of the icon's width, 60 units in for an icon 80 wide,
		// and so overlaps its last quarter.
		font->DrawText(text, static_cast<float>(weaponX + m_plasmaIconWidth * 3 / 4), static_cast<float>(WEAPON_POS_Y - h8),
			Font::ALIGN_LEFT);
	}
	else if (!m_bAmmoFlash)
	{
		DrawObject(m_gunIcon.get());
		// "x" and the count with its digit groups, in place: the HUD draws it every frame.
		wchar_t shown[33] = L"x";
		// Of the 33 characters the x takes one, which leaves 32 for the number and its terminator.
		std::swprintf(shown + 1, 32, L"%d", weapons.GetActualRemaing(WP_ATTACK_GUN));
		LangMgr::GetLocalizedNumberString(shown + 1, 31);
		font->DrawText(shown, static_cast<float>(weaponX + m_gunIconWidth * 3 / 4), static_cast<float>(WEAPON_POS_Y - h8),
			Font::ALIGN_LEFT);
	}

	if (!m_submarines.empty())
	{
		if (Font* big = GetFont(FontManager::FONT_T))
		{
			// A player alone has the time at position 2, the same as player 1 in a game for two;
			// only player 0 of two uses position 1.
			const int x = (Game::GetMaxLocalLoadPlayers() == 1 || m_id == 1) ? SUBMARINE_TIME_REMAINING_2_X : SUBMARINE_TIME_REMAINING_1_X;
			big->SetScale(2.0f);
			for (irr::u32 i = 0; i < m_submarines.size() && i < static_cast<irr::u32>(MAX_SUBMARINES); ++i)
			{
				if (m_submarineFlash[i])
					continue;
				FormatInt(text, L"%d", m_submarines[i]->GetRemainingTimeInt());
				big->DrawText(text, static_cast<float>(x), static_cast<float>(SUBMARINE_TIME_REMAINING_Y), Font::ALIGN_LEFT);
			}
			// Put back to 1, since other texts draw with the same font object.
			big->SetScale(1.0f);
		}
	}

	if (GSLevel::Current() && GSLevel::Current()->IsHintDialogReady())
		DrawHintText(LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextHint));

	DrawObject(m_lifeIcon.get());
	FormatInt(text, L"x%d", hero->m_lives);
	// The count stands right of player 0's icon and left of player 1's. For an icon 60 wide,
	// position 100 gives 100 + 30 + 20 = 150, and position 1000 gives 1000 - 30 - 48 + 20 = 942.
	const int livesX = m_id == 0 ? LIFE_1_POS_X + m_lifeIconWidth / 2 + 20 : LIFE_2_POS_X - m_lifeIconWidth / 2 - 48 + 20;
	font->DrawText(text, static_cast<float>(livesX), static_cast<float>(LIFE_POS_Y + 15), Font::ALIGN_LEFT);
}

void UInterface::DrawBungee(CWormBase* hero)
{
	DrawObject(m_lifeIcon.get());
	DrawObject(m_hpIcon.get());
	// After the rope, so that the hit covers it.
	if (m_bHpFlash)
		DrawObject(m_ropeHitAnim.get());
	if (m_id == 0)
		DrawObject(m_rivalIcon.get());
	if (Font* font = GetFont(FontManager::FONT_SPACE_NUMBERS))
	{
		font->SetScale(1.0f);
		const int h8 = font->GetCharHeight(L'8');
		const bool first = m_id == 0;
		wchar_t text[32];
		FormatInt(text, L"x%d", hero->m_lives);
		const int x = (first ? LIFE_1_BUNGEE_OFFSET_X : LIFE_2_BUNGEE_OFFSET_X) + m_lifeIconWidth / 2;
		// Counts down from the icon's lower end: an icon 60 high at offset 10 with digits 30 high
		// gives 60 + 10 - 30 + 20 = 60.
		const int y = m_lifeIconHeight + (first ? LIFE_1_BUNGEE_OFFSET_Y : LIFE_2_BUNGEE_OFFSET_Y) - h8 + 2 * h8 / 3;
		font->DrawText(text, static_cast<float>(x), static_cast<float>(y), Font::ALIGN_LEFT);
	}
	if (GSLevel::Current() && GSLevel::Current()->IsHintDialogReady())
		DrawHintText(LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextHint));
}

// -----------------------------------------------------------------------------------------------
// Drawing helpers

void UInterface::DrawHintText(const wchar_t*)
{
	GSLevel* level = GSLevel::Current();
	// Once the level has marked its hint as shown, the button is no longer drawn.
	if (!msBossHint || !msBackButton || !level || level->m_bHintShown)
		return;
	Root* root = Singleton<Root>::msSingleton;
	Mouse* mouse = root ? root->GetMouse() : nullptr;
	bool pressed = false;
	if (mouse && mouse->IsButtonDown(MOUSE_BUTTON_LEFT))
	{
		const float x = mouse->GetLogicCursorX(), y = mouse->GetLogicCursorY();
		// Decides only which picture is painted; touching the button has no other effect in this
		// method. The edges count as inside.
		pressed = x >= HINT_BUTTON_LEFT && x <= HINT_BUTTON_RIGHT && y >= HINT_BUTTON_TOP && y <= HINT_BUTTON_BOTTOM;
	}
	msBossHint->PaintFrame(pressed ? kFrameHintButtonPressed : kFrameHintButton, 100.0f, 0.0f, 0);
}

void UInterface::DrawComplete()
{
	// The fill is opaque, so it has to go before the picture.
	if (Graphics* g = Graphics::Current())
		g->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(255, 224, 224, 224), 0.0f, false);
	DrawObject(ms_animComplete);
}

// Every other character is drawn smaller, starting over after a space.
static float WaveCharScale(const wchar_t* text, int k, float scale)
{
	// Counts the characters between k and the space before it. In "AB CD" A and C have 0 and keep
	// full size, B and D have 1 and shrink to 0.8. Drawing and measuring both use this function,
	// which keeps centred lines centred.
	int sinceSpace = 0;
	for (int i = k - 1; i >= 0 && text[i] != L' '; --i)
		++sinceSpace;
	return (text[k] == L' ' || sinceSpace % 2 == 0) ? scale : scale * 0.8f;
}

static Font* WaveFont(FontManager::FontType type)
{
	// In Japanese the requested type is ignored and FONT_M of GetFontEn is used. The width and the
	// drawing must both take their font from here, or they would not agree.
	if (LangMgr::IsJapanese())
		return FontManager::GetSingletonPtr()->GetFontEn(FontManager::FONT_M);
	return GetFont(type);
}

void UInterface::DrawWaveText(const wchar_t* text, int x, int y, int align, FontManager::FontType type, bool wave,
	bool colourful, int count)
{
	Font* font = WaveFont(type);
	if (!font || !text)
		return;
	const int length = static_cast<int>(std::wcslen(text));
	// A negative count, or one beyond the end, means the whole text. A smaller one lets
	// DrawLoading draw a single line out of a longer string without copying it.
	const int n = count < 0 || count > length ? length : count;
	// Scale and colour are changed per character below, so the values found here are kept and put
	// back at the end.
	const float scale = font->GetScale();
	const irr::u32 colour = font->GetFontColor();
	float px = static_cast<float>(x);
	// Each character is a quarter turn ahead of the one before it: from phase 0 the offsets run 0,
	// 10, 0, -10. UpdateLoading moves the starting phase, which makes the wave travel along the
	// text.
	float phase = ms_fAlpha;
	for (int k = 0; k < n; ++k)
	{
		const wchar_t c = text[k];
		font->SetScale(WaveCharScale(text, k, scale));
		if (colourful && c != L' ')
			font->SetFontColor(colors[ms_nTextColorIndexArray[k % 64]]);
		// The cast cuts the offset to whole units, between -10 and 10.
		const float py = static_cast<float>(y + (wave ? static_cast<int>(std::sin(phase) * 10.0f) : 0));
		int width = 0;
		font->DrawChar(c, px, py, static_cast<Font::FontAlign>(align), width);
		// DrawChar reports the width at the current scale, so smaller characters also take less
		// room.
		px += static_cast<float>(width + font->GetGap());
		phase += kPi / 2.0f;
	}
	font->SetScale(scale);
	font->SetFontColor(colour);
}

int UInterface::GetWaveTextWidth(const wchar_t* text, FontManager::FontType type, int count)
{
	Font* font = WaveFont(type);
	if (!font || !text)
		return 0;
	const int length = static_cast<int>(std::wcslen(text));
	const int n = count < 0 || count > length ? length : count;
	const float scale = font->GetScale();
	int width = 0;
	for (int k = 0; k < n; ++k)
	{
		font->SetScale(WaveCharScale(text, k, scale));
		// The line break and the bar add no width.
		if (text[k] != L'#' && text[k] != L'|')
			width += font->GetCharWidth(text[k]) + font->GetGap();
	}
	font->SetScale(scale);
	return width;
}

// -----------------------------------------------------------------------------------------------
// The loading screen

bool UInterface::InitLoading()
{
	m_showCredits = false;
	// Cleared for each loading screen; UpdateLoading raises it again when the hero's animation has
	// ended.
	ms_bDrawLoadingOver = false;
	// Made once and kept over later loading screens, until a Release deletes it.
	if (!ms_credits)
	{
		ms_credits = new MSCreditsMenu();
		ms_credits->m_textX = static_cast<float>(SCREEN_WIDTH / 2);
		ms_credits->m_speed = kCreditsSpeed;
	}
	// Sprites left from an earlier loading screen go first, or their pointers would be overwritten
	// and lost.
	SAFE_DELETE(ms_animComplete);
	SAFE_DELETE(ms_animZov);
	SAFE_DELETE(ms_animBlueCircle);
	if (Game::m_curLevelType == LEVEL_TYPE_ENDING)
	{
		ms_animComplete = LoadObject(kCompleteSprite, Game::AdjustAnimByLanguage(0), -1);
		if (!ms_animComplete)
		{
			SetResourceError();
			return false;
		}
		ms_animComplete->SetPosition(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT / 2));
	}
	// The hero plays once, because his end is what UpdateLoading waits for; the spinner is loaded
	// with -1 loops and is not asked whether it has ended.
	ms_animZov = LoadObject(kLoadingHeroSprite, 0, 1);
	if (!ms_animZov)
		return false;
	ms_animZov->SetPosition(static_cast<float>(ZOV_POS_X), static_cast<float>(ZOV_POS_Y));
	ms_animBlueCircle = LoadObject(kLoadingSpinnerSprite, 0, -1);
	if (!ms_animBlueCircle)
		return false;
	ms_animBlueCircle->SetPosition(kSpinnerX, kSpinnerY);
	ms_animBlueCircle->GetRenderFX().SetScale(kSpinnerScale, kSpinnerScale);

	ms_nTextColorIndexArray[0] = Math::Rand() % 7;
	for (int i = 1; i < 64; ++i)
	{
		// Drawn again until it differs from the entry before, so characters next to each other get
		// different colours. Only entry 0 can be 6; the rest are 0 to 5.
		do
			ms_nTextColorIndexArray[i] = Math::Rand() % 6;
		while (ms_nTextColorIndexArray[i] == ms_nTextColorIndexArray[i - 1]);
	}
	return true;
}

void UInterface::UpdateLoading()
{
	const int dt = static_cast<int>(GameClockStep());
	ms_nTextTimer += dt;
	// The remainder is carried over: 50 plus a step of 33 is 83, which leaves 23 and turns the
	// phase by a sixth of a circle. A call makes one such turn at most, however long the step was.
	if (ms_nTextTimer > ms_nTextTimerLimit)
	{
		ms_nTextTimer -= ms_nTextTimerLimit;
		ms_fAlpha += kPi / 3.0f;
		// Kept within one turn, so the phase doesn't grow and lose precision over a long load.
		if (ms_fAlpha > 2.0f * kPi)
			ms_fAlpha -= 2.0f * kPi;
	}
	// Only the hero and the spinner move: the ending's "complete" word stands at its first frame.
	AdvanceObject(ms_animZov, static_cast<float>(dt));
	AdvanceObject(ms_animBlueCircle, static_cast<float>(dt));
	// A missing hero counts as ended, so a sprite that isn't there can't hold the flag down.
	ms_bDrawLoadingOver = !ms_animZov || ms_animZov->HasEnded();
}

const wchar_t* UInterface::LoadingTitle()
{
	// Null means that there is no title to draw, and DrawLoading then stops after the pictures.
	if (Game::m_curLevelType == LEVEL_TYPE_ENDING)
		return nullptr;
	const wchar_t* title = Game::GetLevelMenuTitle(Game::GetCurLevelId());
	// A leading @ is a mark and not part of the visible title.
	if (title && *title == L'@')
		++title;
	return title;
}

void UInterface::DrawLoading(float)
{
	if (Game::m_curLevelType == LEVEL_TYPE_ENDING)
	{
		if (ms_animComplete)
			DrawComplete();
		return;
	}
	if (Graphics* g = Graphics::Current())
		g->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(255, 0, 0, 0), 0.0f, false);
	DrawObject(ms_animZov);
	DrawObject(ms_animBlueCircle);

	const wchar_t* title = LoadingTitle();
	if (!title)
		return;
	int line = 0;
	while (true)
	{
		const wchar_t* end = std::wcschr(title, L'#');
		const int count = end ? static_cast<int>(end - title) : static_cast<int>(std::wcslen(title));
		const int width = GetWaveTextWidth(title, FontManager::FONT_M, count);
		// Half the measured width to the left centres each line on LOADING_TITLE_X. Character
		// numbers restart per line, so every line begins with the same colour and phase.
		DrawWaveText(title, LOADING_TITLE_X - width / 2, LOADING_TITLE_Y + 100 * line, 0, FontManager::FONT_M, true, true, count);
		if (!end)
			break;
		title = end + 1;
		++line;
	}
}

void UInterface::ReleaseLoading()
{
	// The hero's and the spinner's textures leave the driver as well, since the object alone would
	// not take them along. The pointers end up null, so a late DrawLoading paints neither.
	DeleteWithTextures(ms_animZov, nullptr);
	DeleteWithTextures(ms_animBlueCircle, nullptr);
	SAFE_DELETE(ms_animComplete);
}

// -----------------------------------------------------------------------------------------------
// The death animation

bool UInterface::UpdateZovDie(float dt)
{
	// True tells the caller that no death animation is due or that it has finished, false that it
	// is still running. After a resource error the answer stays false and the sprite isn't tried
	// again.
	if (IsResourceError())
		return false;
	// The pointer doubles as the state: null means not started. It is null again after the last
	// animation, so a hero whose IsDieAnimNeeded still holds at the next call starts the whole
	// sequence over.
	if (!m_animZovDie)
	{
		GSLevel* level = GSLevel::Current();
		CWormBase* dying = nullptr;
		// Stops at the first player who needs the animation; one sequence plays at a time.
		for (int i = 0; level && i < level->GetMainPlayerCount() && !dying; ++i)
			if (level->GetMainPlayer(i)->IsDieAnimNeeded())
				dying = level->GetMainPlayer(i);
		if (!dying)
			return true;
		m_animZovDie = LoadObject(kDeathSprite, 0, 1);
		if (!m_animZovDie)
		{
			SetResourceError();
			return false;
		}
		// Where the hero is on the screen (clamped to it).
		const irr::core::rect<float> view = level->m_camera.GetCameraRect();
		const float w = view.LowerRightCorner.X - view.UpperLeftCorner.X;
		const float h = view.LowerRightCorner.Y - view.UpperLeftCorner.Y;
		// Scales the place in the camera's view to the screen: with a view 400 wide from x 200 and
		// a screen 960 wide, a hero at 300 comes to 100 * 960 / 400 = 240. An empty view gives 0
		// instead of a division by 0.
		float sx = w > 0.0f ? (dying->m_posX - view.UpperLeftCorner.X) * static_cast<float>(SCREEN_WIDTH) / w : 0.0f;
		float sy = h > 0.0f ? (dying->m_posY - view.UpperLeftCorner.Y) * static_cast<float>(SCREEN_HEIGHT) / h : 0.0f;
		sx = sx < 0.0f ? 0.0f : (sx > SCREEN_WIDTH - 1 ? static_cast<float>(SCREEN_WIDTH - 1) : sx);
		sy = sy < 0.0f ? 0.0f : (sy > SCREEN_HEIGHT - 1 ? static_cast<float>(SCREEN_HEIGHT - 1) : sy);
		PlaySfx("SFX/DEVILPOP");
		// The position is relative to the middle of the screen, so a hero in the centre gives (0,
		// 0). It is fixed here and does not follow the camera afterwards.
		m_animZovDie->SetPosition(sx - static_cast<float>(SCREEN_WIDTH / 2), sy - static_cast<float>(SCREEN_HEIGHT / 2));
		if (!m_inOutFader)
			m_inOutFader = new FadeInOut();
		// A fade-out runs from the second colour to the first, so this is a white flash that
		// clears within kDeathFlashMs.
		m_inOutFader->setColor(irr::video::SColor(0, 0, 0, 0), irr::video::SColor(255, 255, 255, 255));
		m_inOutFader->fadeOut(kDeathFlashMs);
		if (InGameMediaPlayer* player = MusicPlayer())
			player->SwitchState(0);
	}
	if (m_animZovDie->HasEnded())
	{
		if (InGameMediaPlayer* player = MusicPlayer())
			player->SwitchState(player->m_prevState);
		// Three animations in turn, each with its sound; a sprite with fewer ends early.
		const int next = m_animZovDie->m_anim + 1;
		if (next > 2 || next >= m_animZovDie->GetNumAnimations())
		{
			// Frees the sprite and, by leaving null, readies the method for the next death.
			SAFE_DELETE(m_animZovDie);
			return true;
		}
		// Sound and animation change together: animation 1 comes with the first sound, animation 2
		// with the second.
		PlaySfx(next == 1 ? "SFX/RUBRSNP2" : "SFX/CRASH2");
		m_animZovDie->SetAnimation(next, 1, true);
	}
	m_animZovDie->Update(dt);
	return false;
}

void UInterface::DrawZovDie()
{
	if (m_animZovDie)
	{
		GFX_Start2DRender(0.0f, 0.0f);
		m_animZovDie->Draw();
		GFX_End2DRender();
	}
	// Drawn last so that the flash lies over the animation, and outside the test above because the
	// fader has a life of its own.
	if (m_inOutFader)
		m_inOutFader->draw();
}
