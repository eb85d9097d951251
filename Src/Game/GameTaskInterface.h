#pragma once

//! A job that takes over the frame for a while on top of whatever game state runs
//! (a message box, for example). Game queues and runs the tasks; it owns them once queued.
class GameTaskInterface
{
public:
	//! The task's tag, used to find a queued task again.
	typedef int GameTaskName;
	static constexpr GameTaskName TASK_SAVE_ERROR = 3;
	static constexpr GameTaskName TASK_SELECT_SAVE_DEVICE = 4;

	//! The queue a task belongs to.
	enum TaskType
	{
		TASK_TYPE_NORMAL = 0,
		TASK_TYPE_ERROR = 1,
		TASK_TYPE_WARNING = 2
	};

	explicit GameTaskInterface(GameTaskName tag) : m_tag(tag) {}

	//! One frame of work; true when the task is finished (it is then deleted).
	virtual bool DoWork() = 0;
	//! Draws the task.
	virtual void Draw() = 0;
	//! The queue it belongs to (TaskType).
	virtual int GetTaskType() = 0;
	//! True when the game state must not be updated while the task is current.
	virtual bool StopGame() = 0;
	virtual ~GameTaskInterface() {}

	GameTaskName GetTag() const { return m_tag; }

	GameTaskName m_tag;
};
