#pragma once

#include "GameTaskInterface.h"

#include <irrlicht/irrList.h>

//! The game's static holder: the game tasks and their queues, the release of the shared caches
//! between screens (and, with their own sources, the level table, the save and option files).
class Game
{
public:
	typedef irr::core::list<GameTaskInterface*> TaskList;

	//! Queues the task on the queue its GetTaskType() names; Game then owns it. A null task is
	//! ignored; a task whose type names no queue is refused and deleted.
	static void PushTask(GameTaskInterface* task);

	//! Runs one frame of the current task, first taking one when none is current (the error
	//! queue first, then warnings, then normal tasks). A finished task is deleted and the answer
	//! is false; otherwise the answer is whether the task stops the game state's update.
	static bool UpdateTask();

	//! Draws the current task, unless a resource error is flagged.
	static void RenderTask();

	//! The first queued task with the tag (normal, then error, then warning queue); null if none.
	static GameTaskInterface* FindTaskByTag(GameTaskInterface::GameTaskName tag);

	//! Deletes the current task and removes it from its queue.
	static void RemoveCurrentGameTask();

	//! Deletes every queued task (at shut-down).
	static void ReleaseAllTasks();

	//! Empties the shared caches (attach actors, flying eyes, sounds, fonts, sprites, textures,
	//! the text layer's quads) when a level or a menu screen is left.
	static void ReleaseAllResource();

	//! The animation to show for anim in the current language.
	static int AdjustAnimByLanguage(int anim);

	static TaskList m_tasks;
	static TaskList m_tasksError;
	static TaskList m_tasksWarning;
	static GameTaskInterface* m_pCurrentTask;
	static TaskList* m_pCurrentTaskList;
};
