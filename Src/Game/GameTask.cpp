#include "Game.h"

#include "CApplication.h"
#include "GameGlobals.h"
#include "Root.h"

#include "ASpriteManager.h"
#include "BCTextSceneNode.h"
#include "CAttachActorManager.h"
#include "CSoundManager.h"
#include "FontManager.h"
#include "Graphics.h"

#include "PlatformLog.h"

#include "IVideoDriver.h"
#include "os.h"

#include <initializer_list>

Game::TaskList Game::m_tasks;
Game::TaskList Game::m_tasksError;
Game::TaskList Game::m_tasksWarning;
GameTaskInterface* Game::m_pCurrentTask = nullptr;
Game::TaskList* Game::m_pCurrentTaskList = nullptr;

static Game::TaskList* QueueOfType(int type)
{
	switch (type)
	{
	case GameTaskInterface::TASK_TYPE_NORMAL: return &Game::m_tasks;
	case GameTaskInterface::TASK_TYPE_ERROR: return &Game::m_tasksError;
	case GameTaskInterface::TASK_TYPE_WARNING: return &Game::m_tasksWarning;
	default: return nullptr;
	}
}

void Game::PushTask(GameTaskInterface* task)
{
	if (!task)
		return;
	if (TaskList* queue = QueueOfType(task->GetTaskType()))
		queue->push_back(task);
	else
		delete task; // no queue would ever run or free it
}

bool Game::UpdateTask()
{
	if (IsResourceError())
		return false;

	if (!m_pCurrentTask)
	{
		for (TaskList* queue : {&m_tasksError, &m_tasksWarning, &m_tasks})
		{
			if (!queue->empty())
			{
				m_pCurrentTask = *queue->begin();
				m_pCurrentTaskList = queue;
				break;
			}
		}
		if (!m_pCurrentTask)
			return false;
	}

	if (m_pCurrentTask->DoWork())
	{
		RemoveCurrentGameTask();
		return false;
	}
	return m_pCurrentTask->StopGame();
}

void Game::RenderTask()
{
	if (!IsResourceError() && m_pCurrentTask)
		m_pCurrentTask->Draw();
}

GameTaskInterface* Game::FindTaskByTag(GameTaskInterface::GameTaskName tag)
{
	for (TaskList* queue : {&m_tasks, &m_tasksError, &m_tasksWarning})
	{
		for (GameTaskInterface* task : *queue)
		{
			if (task->m_tag == tag)
				return task;
		}
	}
	return nullptr;
}

void Game::RemoveCurrentGameTask()
{
	if (!m_pCurrentTask)
		return;
	delete m_pCurrentTask;
	// The current task is the first entry of the queue it was taken from.
	TaskList::Iterator first = m_pCurrentTaskList->begin();
	m_pCurrentTaskList->erase(first);
	m_pCurrentTask = nullptr;
}

void Game::ReleaseAllTasks()
{
	m_pCurrentTask = nullptr;
	for (TaskList* queue : {&m_tasks, &m_tasksError, &m_tasksWarning})
	{
		for (GameTaskInterface* task : *queue)
			delete task;
		queue->clear();
	}
}

void Game::ReleaseAllResource()
{
	// The eye windows forget their eyeballs before the pool that owns them is emptied (the pool
	// asks them, CAttachActorManager::AddHolder).
	Singleton<CAttachActorManager>::GetSingletonPtr()->Reset();

	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	sound->ReleaseSound(-1);
	sound->Reset();

	Singleton<FontManager>::GetSingletonPtr()->Destory();
	Singleton<ASpriteManager>::GetSingletonPtr()->RemoveAllASprites();

	// The driver forgets every texture it lists. A sprite or font still held past this point (the
	// pictures of whatever outlives the screen being left) keeps its own references, so its
	// textures live on with it; the next request for any file loads the picture anew.
	Root* root = Root::GetSingletonPtr();
	if (root->m_driver)
	{
		Platform_Log(PlatformLogLevel::Information, "textures released: %u", root->m_driver->getTextureCount());
		root->m_driver->removeAllTextures();
	}

	CApplication* app = root->m_application;
	if (app && app->m_textLayer)
		app->m_textLayer->ClearMeshBuffers();

	// Leave any open 2D batching, as End2DRender would.
	if (Graphics* graphics = root->m_graphics)
	{
		graphics->m_batching = false;
		graphics->m_cacheNode = nullptr;
	}

	irr::os::Printer::log("----remove all textures----");
}
