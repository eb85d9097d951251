/*
 * Yes/no question pages for the menu stack. Update polls the dialog box and passes a nonzero
 * outcome to DoAction, where each subclass does its own work on yes and falls back to OnBack on
 * any other answer. InitDialog has to succeed before the page is entered, because Enter, Update
 * and Draw skip a dialog that does not exist.
 */
#include "MSDialogConfirm.h"

#include "GSIGMMenu.h"
#include "GSLevel.h"
#include "GSMainMenu.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "MSDifficultySelectMenu.h"
#include "mzDialogBox.h"

const char* MSDialogConfirm::m_szClassName = "MSDialogConfirm";
const char* MSDialogCleanGameData::m_szClassName = "MSDialogCleanGameData";
const char* MSDialogConfirmRestartLevel::m_szClassName = "MSDialogConfirmRestartLevel";
const char* MSDialogConfirmReturnMainMenu::m_szClassName = "MSDialogConfirmReturnMainMenu";

namespace
{
constexpr int kYes = mzDialogBox::DIALOG_YES;
} // namespace

MSDialogConfirm::MSDialogConfirm() : dialog(nullptr)
{
}

MSDialogConfirm::~MSDialogConfirm()
{
	dialog.reset();
}

bool MSDialogConfirm::InitDialog(const wchar_t* title, const wchar_t* text, int type, int align)
{
	// A repeated call reuses the box: title, text and type are set again, but the scale stays and
	// the new align is ignored.
	if (!dialog)
	{
		dialog = std::make_unique<mzDialogBox>();
		if (!LangMgr::IsJapanese())
			dialog->SetScale(1.2f, 0.8f, 1.0f);
		dialog->SetAlign(align);
	}
	if (!dialog->Init(title, text, type, false, -1))
	{
		SetResourceError();
		return false;
	}
	return true;
}

void MSDialogConfirm::Enter(bool)
{
	if (dialog)
		dialog->Show();
}

void MSDialogConfirm::Exit()
{
	// Entering the page again after this shows nothing until InitDialog has made a new box.
	dialog.reset();
}

void MSDialogConfirm::Update()
{
	if (IsResourceError() || !dialog)
		return;
	// Zero means no answer yet, so the page stays and asks again next frame.
	const int outcome = dialog->Update();
	if (outcome != 0)
		DoAction(outcome, -1);
}

void MSDialogConfirm::Draw(const CMenuStateMachine*) const
{
	if (IsResourceError())
		return;
	// The level is drawn before the interface pass opens, the darkening inside it, so the dialog
	// ends up on top of both.
	if (g_gsIGMMenu)
		menu::DrawRunningLevel();
	GFX_StartUIRender();
	if (g_gsIGMMenu)
		GSIGMMenu::DrawBackGround();
	if (dialog)
		dialog->Draw();
	GFX_EndUIRender();
}

void MSDialogConfirm::OnBack()
{
	if (g_gsMainMenu)
		g_gsMainMenu->PopState();
	else if (g_gsIGMMenu)
		g_gsIGMMenu->PopState();
}

void MSDialogConfirm::DoAction(int outcome, int)
{
	if (outcome != kYes)
		OnBack();
}

void MSDialogCleanGameData::DoAction(int outcome, int)
{
	if (outcome != kYes)
	{
		OnBack();
		return;
	}
	Game::CleanGameData(0);
	Game::FlushSaveGameData();
	// This page is removed by the change; the stack holds it back until its update is over.
	if (g_gsMainMenu)
		g_gsMainMenu->ChangeState(new MSDifficultySelectMenu());
}

void MSDialogConfirmRestartLevel::DoAction(int outcome, int)
{
	if (outcome != kYes)
	{
		OnBack();
		return;
	}
	// The level ends towards its own id, so with current level 5 the target is 5; only level type
	// 3 asks the level for another target.
	int target = Game::GetCurLevelId();
	GSLevel* level = GSLevel::Current();
	if (Game::m_curLevelType == 3 && level)
		target = level->DuelRestartTarget();
	if (level)
		level->EndLevel(target, -1, false);
	GSManager::GetSingletonPtr()->PopGameState();
}

void MSDialogConfirmReturnMainMenu::DoAction(int outcome, int)
{
	if (outcome != kYes)
	{
		OnBack();
		return;
	}
	if (Game::m_Curlevel)
		Game::m_Curlevel->EndLevel(-1, -1, false);
	GSManager::GetSingletonPtr()->PopGameState();
	menu::PlaySound("SFX/MENUOK");
}
