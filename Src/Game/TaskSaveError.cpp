// The save-error task and the save-location chooser.
#include "TaskSaveError.h"

#include "Game.h"
#include "GameGlobals.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "Root.h"
#include "mzDialogBox.h"

#include <cstring>

namespace
{

// Button sets of mzDialogBox::Init: 5 gives Yes and No, 2 gives OK and Cancel. With type 5 the
// dialog's Update also ignores the whip and cancel keys, so the question is answered by one of its
// buttons.
constexpr int kTypeYesNo = 5;
constexpr int kTypeConfirmCancel = 2;

const wchar_t* MenuString(int id)
{
	const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, id);
	return text ? text : L"";
}

// Sets the dialog up with its buttons. Without the menu sprite the dialog still gets them (drawn
// as text only): a question that cannot be answered would freeze the game.
void SetUpDialog(mzDialogBox* dialog, int text, int type)
{
	if (dialog->Init(L"", MenuString(text), type, false))
		return;
	// Init has returned before making buttons. The count must come first, because SetBtn ignores
	// an index at or above it, and SetText last, because it places the button rows by that count.
	dialog->m_type = type;
	dialog->SetBtnNum(2);
	if (type == kTypeYesNo)
	{
		dialog->SetBtn(MenuString(7), 0, mzDialogBox::DIALOG_YES);
		dialog->SetBtn(MenuString(8), 1, mzDialogBox::DIALOG_NO);
	}
	else
	{
		dialog->SetBtn(MenuString(2), 0, mzDialogBox::DIALOG_CONFIRM);
		dialog->SetBtn(MenuString(4), 1, mzDialogBox::DIALOG_CANCEL);
	}
	dialog->m_selected = 1;
	dialog->SetText(MenuString(text));
}

} // namespace

TaskSaveError::TaskSaveError(const char* message, const std::string& reason)
	: GameTaskInterface(TASK_SAVE_ERROR), m_dlgQuestion(new mzDialogBox()), m_dlgConfirm(new mzDialogBox()),
	  m_message(message ? message : ""), m_reason(reason), m_mode(0), m_callback(nullptr), m_bAnswered(false)
{
	if (!LangMgr::IsJapanese())
	{
		// Set before SetUpDialog, since SetText measures the text's height with the first factor.
		m_dlgQuestion->SetScale(1.4f, 1.0f, 0.8f);
		m_dlgConfirm->SetScale(1.4f, 1.0f, 0.8f);
	}
	SetUpDialog(m_dlgQuestion.get(), TEXT_QUESTION, kTypeYesNo);
	SetUpDialog(m_dlgConfirm.get(), TEXT_MORE, kTypeConfirmCancel);
	m_dlgQuestion->Show();
}

// Defined here, where mzDialogBox is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete.
TaskSaveError::~TaskSaveError()
{
	m_dlgQuestion.reset();
	m_dlgConfirm.reset();
}

void TaskSaveError::Draw()
{
	GFX_StartUIRender();
	m_dlgQuestion->Draw();
	m_dlgConfirm->Draw();
	GFX_EndUIRender();
}

void TaskSaveError::Answer()
{
	if (m_callback)
		m_callback(true);
	m_bAnswered = true;
}

bool TaskSaveError::DoWork()
{
	if (!m_bAnswered)
	{
		const int r = m_dlgQuestion->Update();
		if (m_mode == 0)
		{
			if (r == mzDialogBox::DIALOG_YES)
			{
				m_dlgConfirm->Show();
				m_dlgQuestion->Hide();
				// Ends this call before m_dlgConfirm is updated, so the key press that chose Yes
				// cannot answer the second dialog as well.
				return false;
			}
			if (r == mzDialogBox::DIALOG_NO)
				Answer();
			else
			{
				// While hidden, this dialog's Update gives DIALOG_NONE, so the task just waits as
				// long as the question is open.
				const int r2 = m_dlgConfirm->Update();
				if (r2 == mzDialogBox::DIALOG_CONFIRM)
				{
					Game::FlushCleanAllSaveData();
					Answer();
				}
				else
				{
					if (r2 == mzDialogBox::DIALOG_CANCEL)
					{
						m_dlgQuestion->Show();
						// The cancel key returns DIALOG_CANCEL without hiding the dialog, unlike a
						// button.
						m_dlgConfirm->Hide();
					}
					return false;
				}
			}
		}
		else if (m_mode == 1 || m_mode == 2)
		{
			if (r == mzDialogBox::DIALOG_YES)
			{
				const char* what = std::strncmp(m_message.c_str(), "[save]", 6) == 0 ? "[save]" : "all";
				// The callback passes to the chooser, which calls it itself; calling Answer here
				// too would report twice.
				Game::PushTask(new TaskSelectSaveDevice(what, what, m_callback));
				m_bAnswered = true;
			}
			else if (r == mzDialogBox::DIALOG_NO)
				Answer();
			else
				return false;
		}
		else
			m_bAnswered = true;
	}

	// Answered: the keys and the touch that answered must not reach the game.
	Root* root = Singleton<Root>::msSingleton;
	if (Keyboard* keys = root ? root->GetKeyBoard() : nullptr)
		keys->ClearAllKeys();
	return true;
}

TaskSelectSaveDevice::TaskSelectSaveDevice(const char*, const char*, void (*callback)(bool))
	: GameTaskInterface(TASK_SELECT_SAVE_DEVICE), m_callback(callback)
{
}

TaskSelectSaveDevice::~TaskSelectSaveDevice()
{
	m_dialogs[0].reset();
	m_dialogs[1].reset();
}

bool TaskSelectSaveDevice::DoWork()
{
	if (m_callback)
		m_callback(true);
	return true;
}

void TaskSelectSaveDevice::Draw()
{
	// The constructor leaves both pointers null, hence the test before drawing.
	for (const std::unique_ptr<mzDialogBox>& dialog : m_dialogs)
		if (dialog)
			dialog->Draw();
}
