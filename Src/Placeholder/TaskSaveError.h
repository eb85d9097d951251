// Stands in for the save-error message box until the level runtime's dialogs exist.
#pragma once

#include "GameTaskInterface.h"

#include <irrlicht/irrString.h>

//! The task that reports a failed save. There is no message box or input to dismiss it yet: it
//! prints its message once, on its first frame, and finishes.
class TaskSaveError : public GameTaskInterface
{
public:
	explicit TaskSaveError(const char* message);

	bool DoWork() override;
	void Draw() override {}
	int GetTaskType() override { return TASK_TYPE_ERROR; }
	bool StopGame() override { return true; }

	const char* GetMessage() const { return m_message.c_str(); }

private:
	irr::core::stringc m_message;
};
