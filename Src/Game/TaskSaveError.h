#pragma once

// The game tasks of a failed save: the save-error message, which asks whether the saved data
// should be erased (and asks again before it is), and the save-location chooser it can queue.

#include "GameTaskInterface.h"

#include <irrlicht/irrString.h>
#include <memory>
#include <string>

class mzDialogBox;

//! Reports a failed write of the save or option file. The question "erase the saved data?"
//! answered yes asks for a confirmation (OK erases, Cancel asks the question again); no leaves
//! things as they are. The game state is frozen while the task runs; it ends once answered.
class TaskSaveError : public GameTaskInterface
{
public:
	typedef void (*Callback)(bool);
	//! Menu strings of the two questions.
	static constexpr int TEXT_QUESTION = 209;
	static constexpr int TEXT_ERASE_CONFIRM = 210;

	//! Tag 3, mode 0, no callback; makes and sets up both dialogs and shows the question.
	//! reason is the system's word on the failure ("... cannot be written: No space left on
	//! device"), empty when there is none.
	explicit TaskSaveError(const char* message, const std::string& reason = std::string());
	~TaskSaveError() override;

	bool DoWork() override;
	void Draw() override;
	int GetTaskType() override { return TASK_TYPE_ERROR; }
	bool StopGame() override { return true; }

	//! The failing operation ("[save]write", "[save]option:content_write", ...).
	const char* GetMessage() const { return m_message.c_str(); }
	//! Why it failed, as the system said; empty when not known.
	const std::string& GetReason() const { return m_reason; }
	//! Called with true when the player has answered.
	void SetCallback(Callback callback) { m_callback = callback; }

	std::unique_ptr<mzDialogBox> m_dlgQuestion;
	std::unique_ptr<mzDialogBox> m_dlgConfirm;
	irr::core::stringc m_message;
	std::string m_reason;
	int m_mode;
	Callback m_callback;
	bool m_bAnswered; //!< the player answered: the task ends

private:
	void Answer();
};

//! Chooses where the game saves. This platform has one place for the saved files (the documents
//! folder), so the choice is made at once: the callback hears true and the task ends.
class TaskSelectSaveDevice : public GameTaskInterface
{
public:
	TaskSelectSaveDevice(const char* what, const char* other, void (*callback)(bool));
	~TaskSelectSaveDevice() override;

	bool DoWork() override;
	void Draw() override;
	int GetTaskType() override { return TASK_TYPE_ERROR; }
	bool StopGame() override { return true; }

	std::unique_ptr<mzDialogBox> m_dialogs[2];
	void (*m_callback)(bool);
};
