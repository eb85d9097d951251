#pragma once

// The game tasks of a failed save: the save-error message, which says that nothing saved is lost
// and offers to tell more, and the save-location chooser it can queue.

#include "GameTaskInterface.h"

#include <irrlicht/irrString.h>
#include <memory>
#include <string>

class mzDialogBox;

//! Reports a failed write of the save or option file. The question (the game could not be saved
//! safely, nothing already saved is lost: read more?) answered yes shows what follows (the game
//! tries again at its next save; quitting before one succeeds may lose the newest progress): OK
//! ends it, Cancel asks the question again; no ends it. Nothing is erased on any answer
//! (Game::FlushCleanAllSaveData does nothing): a disk that is full or refuses a write is no reason
//! to lose the player's progress. The game state is frozen while the task runs; it ends once
//! answered.
class TaskSaveError : public GameTaskInterface
{
public:
	typedef void (*Callback)(bool);
	//! Menu strings of the question and of what follows it.
	static constexpr int TEXT_QUESTION = 209;
	static constexpr int TEXT_MORE = 210;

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
