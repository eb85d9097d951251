#pragma once

// The heads-up display of a running level, and the level's full-screen interludes it owns: the
// loading screen, the hero's death animation with its white flash, the "complete" picture and the
// credits roll of the ending level. The level makes one UInterface per HUD in Enter(), loads them
// in loading step 8 and updates and draws them every frame after loading; the loading screen and
// the death animation are shared by every HUD (static).

#include "FontManager.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/irrTypes.h>
#include <memory>

class AnimObject2D;
class CSpaceHUDObject;
class CSubmarine;
class CWormBase;
class FadeInOut;
class MSCreditsMenu;

//! Layout of the HUD from the configuration table "user_interface" (design-screen pixels; they
//! start at 0 and have no compiled-in defaults).
extern int LIFE_1_POS_X, LIFE_2_POS_X, LIFE_POS_Y;
extern int HP_1_POS_X, HP_2_POS_X, HP_POS_Y;
extern int WEAPON_1_POS_X, WEAPON_2_POS_X, WEAPON_POS_Y;
extern int HP_FLASH_LOW_BOUND;
extern int SUBMARINE_TIME_REMAINING_1_X, SUBMARINE_TIME_REMAINING_2_X, SUBMARINE_TIME_REMAINING_Y;
extern int SUBMARINE_LOW_BOUND;
extern int SUBMARINE_FLASH_INTERVAL;
extern int LOADING_TITLE_X, LOADING_TITLE_Y;
extern int ZOV_POS_X, ZOV_POS_Y;
extern int LIFE_1_BUNGEE_OFFSET_X, LIFE_2_BUNGEE_OFFSET_X, LIFE_1_BUNGEE_OFFSET_Y, LIFE_2_BUNGEE_OFFSET_Y;
extern int HP_1_BUNGEE_OFFSET_X, HP_2_BUNGEE_OFFSET_X, HP_1_BUNGEE_OFFSET_Y, HP_2_BUNGEE_OFFSET_Y;
extern int HP_ZOVO_BUNGEE_OFFSET_X, HP_ZOVO_BUNGEE_OFFSET_Y;

class UInterface
{
public:
	//! Submarines whose oxygen countdown one HUD can show at once; more are refused.
	static constexpr int MAX_SUBMARINES = 8;
	//! The nine text colours of the loading title (only the first seven are picked).
	static const irr::u32 colors[9];
	//! The hint button's touch rectangle in logical pixels (edges included).
	static constexpr int HINT_BUTTON_LEFT = 373, HINT_BUTTON_TOP = 12, HINT_BUTTON_RIGHT = 413, HINT_BUTTON_BOTTOM = 52;

	//! The HUD of player `id` (0 or 1); Init().
	explicit UInterface(int id);
	//! Release().
	~UInterface();
	UInterface(const UInterface&) = delete;
	UInterface& operator=(const UInterface&) = delete;

	//! Clears the HUD's own members and the shared hint state; makes the death flash's fader.
	void Init();
	//! Reads "user_interface" once per run (again while g_bForceRefreshLua is set).
	static void RefreshLua();
	//! The sprites of the running level's type; false as soon as one cannot be loaded.
	bool Load();
	//! Once a frame after loading; dt in ms.
	void Update(float dt);
	//! Once a frame inside the level's interface pass.
	void Draw();
	//! Deletes this HUD's sprites and the shared objects (loading screen, death animation,
	//! credits, fader, hint button). Safe to run twice.
	void Release();

	//! The submarine's countdown is shown (null, one already shown or a full list: nothing).
	//! Returns whether it is listed now.
	bool StartSubmaringTickDisplay(CSubmarine* submarine);
	//! Its countdown goes (null or absent: nothing).
	void EndSubmarineTickDisplay(CSubmarine* submarine);
	int GetSubmarineCount() const { return static_cast<int>(m_submarines.size()); }

	//! The boss hint text id drawn under player 0's HUD; -1 none.
	static void SetHintTextId(int id) { ms_hintTextId = id; }

	// The loading screen.

	//! Prepares the loading screen (hero, spinner, the complete picture of the ending, the
	//! credits scroller, the title's colours); false when a sprite cannot be loaded.
	static bool InitLoading();
	//! Once a loading frame: the title's wave and the two animations.
	static void UpdateLoading();
	//! Inside the interface pass; the progress is not shown.
	static void DrawLoading(float progress);
	//! The title the loading screen shows for the current level, without a leading "@" ("#"
	//! breaks its lines); null for the ending scene, whose loading screen shows no title.
	static const wchar_t* LoadingTitle();
	//! The loading objects and their textures go.
	static void ReleaseLoading();

	// The death animation.

	//! One frame of the death animation of the first main player that needs one: load, flash,
	//! three animations with their sounds. True when it is over (or no player needs one).
	static bool UpdateZovDie(float dt);
	//! The animation and the flash.
	static void DrawZovDie();

	// Drawing helpers.

	//! The ending level's light background and its complete picture.
	static void DrawComplete();
	//! The boss hint button (the text is not drawn): pressed while a touch is down on it.
	static void DrawHintText(const wchar_t* text);
	//! Text with every other character smaller (restarting after a space), optionally waving and
	//! in the title's colours; count -1: the whole text.
	static void DrawWaveText(const wchar_t* text, int x, int y, int align, FontManager::FontType type, bool wave,
		bool colourful, int count);
	//! The width DrawWaveText gives the text.
	static int GetWaveTextWidth(const wchar_t* text, FontManager::FontType type, int count);
	//! The hit-point percentage shown: rounded up, 0 for a maximum of 0 or less (and never
	//! negative).
	static int HitPointPercent(int hp, int maxHp);

	int m_id;
	std::unique_ptr<AnimObject2D> m_lifeIcon;
	std::unique_ptr<AnimObject2D> m_hpIcon;
	std::unique_ptr<AnimObject2D> m_gunIcon;
	std::unique_ptr<AnimObject2D> m_plasmaIcon;
	int m_hpFlashTimer;
	bool m_bHpFlash; // the HP display is hidden this frame; in the bungee duel: the rope-hit plays
	int m_ammoFlashTimer;
	bool m_bAmmoFlash;
	//! What the trace last said the HUD shows: hit points in tenths of the percentage, lives and
	//! rounds (-1: nothing yet).
	int m_tracedHpTenth, m_tracedLives, m_tracedAmmo;
	int m_lifeIconHeight, m_lifeIconWidth, m_hpIconWidth, m_gunIconWidth, m_plasmaIconWidth;
	std::unique_ptr<CSpaceHUDObject> m_spaceHud;
	std::unique_ptr<AnimObject2D> m_rivalIcon;
	std::unique_ptr<AnimObject2D> m_ropeHitAnim;
	irr::core::array<CSubmarine*> m_submarines;
	int m_submarineFlashTimer;
	bool m_submarineFlash[MAX_SUBMARINES];

	static FadeInOut* m_inOutFader;
	static AnimObject2D* ms_animZov;
	static AnimObject2D* ms_animBlueCircle;
	static AnimObject2D* ms_animComplete;
	static AnimObject2D* m_animZovDie;
	static MSCreditsMenu* ms_credits;
	static bool m_showCredits;
	static AnimObject2D* msBossHint;
	static AnimObject2D* msBackButton;
	static int ms_hintTextId;
	static int ms_nTextTimer;
	static int ms_nTextTimerLimit;
	static float ms_fAlpha;
	static int ms_nTextColorIndexArray[64];
	//! The loading screen has shown its hero's whole animation: the level may leave it.
	static bool ms_bDrawLoadingOver;

private:
	bool LoadPlatform();
	bool LoadBungee();
	void UpdatePlatform(CWormBase* hero, int dt);
	//! A trace line when the hit points (by tenths of the percentage), the lives or the rounds shown change.
	void TraceShownValues(CWormBase* hero);
	void DrawPlatform(CWormBase* hero);
	void UpdateBungee(CWormBase* hero, float dt);
	void DrawBungee(CWormBase* hero);
	//! The main player this HUD shows; null when the level has none for it.
	CWormBase* Hero() const;
};
