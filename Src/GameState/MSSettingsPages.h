// The settings pages, shared by the main menu and the pause menu: the settings list, the sound
// page with its two volume sliders, the controls page and the language page. Each writes the
// option file when the player leaves it.
#pragma once

#include "CMenuStateMachine.h"
#include <memory>

class AnimObject2D;
class BackButton;
class ScrollBar;

//! The settings list: sound, controls and language.
class MSNewSettingMenu : public CMenuState
{
public:
	enum
	{
		ITEM_SOUND = 0,
		ITEM_CONTROLS = 1,
		ITEM_LANGUAGE = 2,
		ITEM_MAX = 3
	};
	MSNewSettingMenu();
	~MSNewSettingMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int id, int flags) override;
	void Enter(bool resumed) override;
	//! Writes the option record as it stands.
	void Exit() override;
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;
	virtual void RefreshLua();

	static const char* m_szClassName;
	std::unique_ptr<BackButton> m_pBackButton;
};

//! The sound page: music and effects volume sliders. A music change lets the paused sounds of
//! the pause menu play for 30 frames; an effects change is heard once the finger lets go. A
//! run of taps in the top-left corner toggles the unlimited-health switch.
class MSOptionMenu : public CMenuState
{
public:
	enum
	{
		ITEM_MAX = 5
	};
	//! Slider value per unit of volume.
	static constexpr float VALUE_PER_VOLUME = 265.0f;
	//! Frames the paused sounds play after a music change.
	static constexpr int MUSIC_PREVIEW_FRAMES = 30;
	//! Corner releases that toggle the unlimited-health switch.
	static constexpr int CHEAT_TAPS = 10;

	MSOptionMenu();
	~MSOptionMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	//! Writes both volumes to the option file.
	void Exit() override;
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;

	static const char* m_szClassName;
	wchar_t m_rowText[ITEM_MAX][64];
	float m_musicVolume;
	float m_effectsVolume;
	std::unique_ptr<ScrollBar> m_pMusicSlider;
	std::unique_ptr<ScrollBar> m_pEffectsSlider;
	CMenuStateMachine* m_pCurrentMenuStateMachine;
	std::unique_ptr<BackButton> m_pBackButton;
	int m_tapCount;
	int m_preview; // 0 idle, 1 an effects change waits for the finger, < 0 music preview frames
	int m_lastMusicValue;
	int m_lastEffectsValue;
};

//! The controls page: tilt sensitivity slider, re-orientation switch and control scheme.
class MSControlMenu : public CMenuState
{
public:
	enum
	{
		ITEM_MAX = 3
	};
	static constexpr int SWITCH_COOLDOWN = 10;
	//! Canvas units between the re-orientation label's end and the switch's plate.
	static constexpr int SWITCH_LABEL_GAP = 24;

	MSControlMenu();
	~MSControlMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int, int) override {}
	void Enter(bool resumed) override;
	//! Writes the scheme, sensitivity and re-orientation to the option file.
	void Exit() override;
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;
	virtual void RefreshLua();

	static const char* m_szClassName;
	CMenuStateMachine* m_pCurrentMenuStateMachine;
	std::unique_ptr<ScrollBar> m_pSlider;
	float m_fraction;
	int m_lastValue;
	bool m_bSoundPending;
	std::unique_ptr<BackButton> m_pBackButton;
	std::unique_ptr<AnimObject2D> m_pSchemes;
	std::unique_ptr<AnimObject2D> m_pSwitch;
	int m_switchCooldown; // -1 idle
	int m_titleX;
	int m_itemX;
	int m_valueX;

	//! The interface y the control-scheme pictures are drawn at: on the main menu they stand
	//! this much higher than over the level, so that they and the chosen one's frame end above
	//! the grass along the page's bottom (their touch rows, y 210 to 280, still hold them).
	static constexpr float SCHEMES_Y = 480.0f;
	static constexpr float SCHEMES_RAISE_OVER_GRASS = 24.0f;

private:
	bool SwitchHeld() const;
	//! Whether the re-orientation label of width w goes in the middle with the switch beside it:
	//! a long label, or one that, ending a gap before the item x, would start left of the page's
	//! titles (over the page frame's border).
	bool CentresSwitchLabel(int w) const;
};

//! The language page: a flag per language; touching one switches the menus at once.
class MSNewLanguageMenu : public CMenuState
{
public:
	//! A flag's rectangle in screen points, edges included.
	struct SFlag
	{
		int left, right, top, bottom;
	};
	static const SFlag FLAGS[6];
	static constexpr int FLAG_SHEET_FRAME = 26;
	//! The frame that marks the current language.
	static int MarkFrame(int language);

	MSNewLanguageMenu();
	~MSNewLanguageMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	//! Writes the language to the option file.
	void Exit() override;
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;
	//! Switches to language id (at most 5) when it is not current, then enters the page again.
	void ChangeLanguage(int id);

	static const char* m_szClassName;
	CMenuStateMachine* m_pCurrentMenuStateMachine;
	std::unique_ptr<BackButton> m_pBackButton;
	bool m_bBackArmed;
	std::unique_ptr<AnimObject2D> m_pFlags;
};
