// The information page of the main menu and the pages it opens: help pictures, the credits
// (also scrolled by the level's loading and ending screens) and the share link.
#pragma once

#include "CMenuStateMachine.h"

#include <memory>
#include <string>

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

class AnimObject2D;
class BackButton;
class mzDialogBox;

//! Help, share and about.
class MSInfoMenu : public CMenuState
{
public:
	enum
	{
		ITEM_HELP = 0,
		ITEM_SHARE = 1,
		ITEM_ABOUT = 2,
		ITEM_MAX = 3
	};
	MSInfoMenu();
	~MSInfoMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int id, int flags) override;
	void Enter(bool resumed) override;
	//! While the share link is fetched only the loading animation runs; no input is taken. The
	//! share ends when it fails or once its link has been handed to the browser. A share's
	//! failure alert is shown over the page and holds it until its button is pressed.
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;

	//! How far left of its place on the main page this page draws the corner's moon (interface
	//! units): there it would lie over the page frame's right border.
	static constexpr float INFO_MOON_SHIFT = 40.0f;
	static const char* m_szClassName;
	std::unique_ptr<BackButton> m_pBackButton;
	bool m_bSharing;
	std::unique_ptr<AnimObject2D> m_pLoading;
	std::unique_ptr<mzDialogBox> m_pAlert; //!< the share's failure alert; shown while it waits for its button
	std::wstring m_alertText;    //!< the alert's message and button, kept for the dialog
	std::wstring m_alertButton;
	float m_busyTime;            //!< seconds the busy indicator has turned

private:
	//! The share's failure alert; a link no browser could be started for follows its message.
	void ShowShareAlert(const std::string& message, const std::string& button, const std::string& link);
};

//! The credits, strings 287 to 484 scrolling upwards; the first complete pass earns
//! achievement 19 with a notice that waits for OK.
class MSCreditsMenu : public CMenuState
{
public:
	static constexpr int FIRST_LINE = 287, LAST_LINE = 484, VERSION_LINE = 289;
	static constexpr int ACHIEVEMENT = 19;
	//! Frames before the notice's OK button takes a tap.
	static constexpr int TROPHY_OK_DELAY = 100;

	MSCreditsMenu();
	~MSCreditsMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	void Exit() override;
	void Update() override;
	//! machine null: drawn by the level's screens, without background, back button or notice.
	void Draw(const CMenuStateMachine* machine) const override;
	//! Scrolls by the frame step.
	void UpdateTextPos();
	void UpdateShowTrophy();
	void DrawTrophyGot(const CMenuStateMachine* machine) const;

	static const char* m_szClassName;
	std::unique_ptr<BackButton> m_pBackButton;
	CMenuStateMachine* m_pCurrentMenuStateMachine;
	float m_textX;
	mutable float m_textY;
	float m_speed;
	mutable bool m_bFinished;
	mutable bool m_bShowingTrophy;
	mutable int m_trophyTimer;
};

//! Seven instruction pictures with previous and next arrows; only the one on show is loaded.
class MSHelpMenu : public CMenuState
{
public:
	static constexpr int PAGE_COUNT = 7;
	static const char* const k_TUTORAL_NAME[PAGE_COUNT];

	MSHelpMenu();
	~MSHelpMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	void Exit() override {}
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;

	static const char* m_szClassName;
	std::unique_ptr<BackButton> m_pBackButton;
	irr::video::ITexture* m_pTexture;
	std::unique_ptr<AnimObject2D> m_pArrows;
	int m_page;
	CMenuStateMachine* m_pCurrentMenuStateMachine;

private:
	void LoadPicture();
	void UnloadPicture();
};
