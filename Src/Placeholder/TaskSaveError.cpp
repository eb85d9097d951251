// Stands in for the save-error message box until the level runtime's dialogs exist.
#include "TaskSaveError.h"

#include <cstdio>

TaskSaveError::TaskSaveError(const char* message)
	: GameTaskInterface(TASK_SAVE_ERROR), m_message(message ? message : "")
{
}

bool TaskSaveError::DoWork()
{
	std::fprintf(stderr, "%s\n", m_message.c_str());
	return true;
}
