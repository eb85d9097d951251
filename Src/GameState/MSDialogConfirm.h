// Yes/no questions of the menus, each a page without rows around the game's dialog box: erase
// the saved game (main menu), restart the level and return to the main menu (pause menu).
#pragma once

#include "CMenuStateMachine.h"
#include <memory>

class mzDialogBox;

//! The question page. Yes (outcome 3) is the subclass's work; any other answer pops the page.
class MSDialogConfirm : public CMenuState
{
public:
	MSDialogConfirm();
	~MSDialogConfirm() override;
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int outcome, int flags) override;
	//! Shows the dialog.
	void Enter(bool resumed) override;
	//! Deletes the dialog.
	void Exit() override;
	//! Hands the dialog's answer to DoAction.
	void Update() override;
	//! On the pause menu the frozen level and its darkening first; then the dialog.
	void Draw(const CMenuStateMachine* machine) const override;
	//! Pops the page from the main menu's stack, else from the pause menu's.
	void OnBack() override;

	virtual void Init() {}
	//! Makes the dialog (scaled unless in Japanese) and sets it up; false, with the resource
	//! error set, when its sprite cannot be loaded. Called by the creator before the push.
	virtual bool InitDialog(const wchar_t* title, const wchar_t* text, int type, int align);

	static const char* m_szClassName;
	std::unique_ptr<mzDialogBox> dialog;
};

//! Yes erases the saved game and puts the difficulty page in the dialog's place.
class MSDialogCleanGameData : public MSDialogConfirm
{
public:
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int outcome, int flags) override;
	static const char* m_szClassName;
};

//! Yes restarts the running level (the current stage of a bungee duel).
class MSDialogConfirmRestartLevel : public MSDialogConfirm
{
public:
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int outcome, int flags) override;
	static const char* m_szClassName;
};

//! Yes ends the running level towards the main menu.
class MSDialogConfirmReturnMainMenu : public MSDialogConfirm
{
public:
	const char* GetClassName() override { return m_szClassName; }
	void DoAction(int outcome, int flags) override;
	static const char* m_szClassName;
};
