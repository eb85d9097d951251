/*
 * Checks the static task queues of Game: which tasks are taken, the order in which normal, error
 * and warning tasks run, lookup by tag, release, and the standstill after a resource error.
 * RecordingTask writes its work, draw and deletion into g_log, and a test compares what TakeLog
 * hands over with the expected order. The queues outlive a test, so the GameTasks fixture empties
 * them after each one. The last test stands apart: it fills Root by hand with a null-driver device
 * to see what releasing all resources does to Graphics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.h"
#include "GameGlobals.h"
#include "GameTaskInterface.h"
#include "GameValues.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "SafeDelete.h"

#include "BCTextSceneNode.h"
#include "CAttachActorManager.h"
#include "Graphics.h"

#include "ILogger.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "os.h"
#include "ProgramLog.h"

namespace
{

// Lives outside the tasks, so a destructor can still record its line when the task itself is
// going.
std::vector<std::string> g_log;

// The swap leaves g_log empty, so each expectation sees only the lines written since the previous
// call.
std::vector<std::string> TakeLog()
{
	std::vector<std::string> taken;
	taken.swap(g_log);
	return taken;
}

using Lines = std::vector<std::string>;

// A task that logs its calls under its name and finishes after a given number of frames.
class RecordingTask : public GameTaskInterface
{
public:
	// The default of 1000 frames is far more than the updates a test runs, so such a task stays
	// unfinished until it is released.
	RecordingTask(const std::string& name, int type, int framesToFinish = 1000, bool stopGame = true, GameTaskName tag = 0)
		: GameTaskInterface(tag), m_name(name), m_type(type), m_framesLeft(framesToFinish), m_stopGame(stopGame)
	{
	}
	~RecordingTask() override { g_log.push_back(m_name + " deleted"); }

	bool DoWork() override
	{
		g_log.push_back(m_name + " work");
		// With 2 frames given, the first call leaves 1 and answers false, the second leaves 0 and
		// answers true. With 1 the task finishes on its first call.
		return --m_framesLeft <= 0;
	}
	void Draw() override { g_log.push_back(m_name + " draw"); }
	int GetTaskType() override { return m_type; }
	bool StopGame() override { return m_stopGame; }

private:
	std::string m_name;
	int m_type;
	int m_framesLeft;
	bool m_stopGame;
};

class GameTasks : public ::testing::Test
{
protected:
	void SetUp() override { mwtest::KeepGameValues(m_savedValues); }
	void TearDown() override
	{
		// Comes before the clear, because the tasks deleted here still write to g_log.
		Game::ReleaseAllTasks();
		g_log.clear();
		m_savedValues.Restore();
	}

	mwtest::SavedValues m_savedValues;
};

// PushTask takes ownership even of a task it refuses: types 5 and -1 have no queue, so both are
// deleted at once, and null is ignored.
TEST_F(GameTasks, TasksWithoutAQueueAreRefused)
{
	Game::PushTask(nullptr);
	Game::PushTask(new RecordingTask("odd", 5));
	Game::PushTask(new RecordingTask("negative", -1));
	EXPECT_EQ(TakeLog(), (Lines{"odd deleted", "negative deleted"}));
	EXPECT_TRUE(Game::m_tasks.empty());
	EXPECT_TRUE(Game::m_tasksError.empty());
	EXPECT_TRUE(Game::m_tasksWarning.empty());
	EXPECT_FALSE(Game::UpdateTask());
}

// Errors go before warnings whatever the order of pushing, but only once the running task has
// finished.
TEST_F(GameTasks, ARunningTaskIsNotPreemptedButErrorsGoFirstAfterIt)
{
	Game::PushTask(new RecordingTask("normal", GameTaskInterface::TASK_TYPE_NORMAL, 2, false));
	EXPECT_FALSE(Game::UpdateTask()) << "the task lets the game state run";
	Game::PushTask(new RecordingTask("warning", GameTaskInterface::TASK_TYPE_WARNING, 1));
	Game::PushTask(new RecordingTask("error", GameTaskInterface::TASK_TYPE_ERROR, 2, true));
	// Only the current task draws: the log gets "normal draw" and nothing from the two waiting
	// tasks.
	Game::RenderTask();

	// A finishing frame starts no other task, so the error task has to wait for the next update.
	EXPECT_FALSE(Game::UpdateTask()); // the normal task finishes
	EXPECT_TRUE(Game::UpdateTask());  // the error task starts and holds the game
	Game::RenderTask();
	// The error task's second and last frame answers false although its StopGame says true, so the
	// game is held only while a task goes on.
	EXPECT_FALSE(Game::UpdateTask());
	EXPECT_FALSE(Game::UpdateTask()); // the warning finishes on its first frame
	// The warning is already deleted, so there is no current task and nothing is drawn.
	Game::RenderTask();
	EXPECT_FALSE(Game::UpdateTask());

	EXPECT_EQ(TakeLog(), (Lines{"normal work", "normal draw", "normal work", "normal deleted", "error work",
		"error draw", "error work", "error deleted", "warning work", "warning deleted"}));
	EXPECT_EQ(Game::m_pCurrentTask, nullptr);
	EXPECT_TRUE(Game::m_tasksError.empty());
	EXPECT_TRUE(Game::m_tasksWarning.empty());
}

TEST_F(GameTasks, FindByTagSearchesNormalThenErrorThenWarning)
{
	RecordingTask* warning = new RecordingTask("warning", GameTaskInterface::TASK_TYPE_WARNING, 1, true, 3);
	RecordingTask* error = new RecordingTask("error", GameTaskInterface::TASK_TYPE_ERROR, 1, true, 3);
	RecordingTask* normal = new RecordingTask("normal", GameTaskInterface::TASK_TYPE_NORMAL, 1, true, 4);
	Game::PushTask(warning);
	Game::PushTask(error);
	Game::PushTask(normal);

	EXPECT_EQ(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR), error);
	EXPECT_EQ(Game::FindTaskByTag(GameTaskInterface::TASK_SELECT_SAVE_DEVICE), normal);
	EXPECT_EQ(Game::FindTaskByTag(9), nullptr);
	// Carries the same tag as the queued error and warning and is pushed last, yet it is found
	// first because the normal queue is searched first.
	RecordingTask* second = new RecordingTask("second", GameTaskInterface::TASK_TYPE_NORMAL, 1, true, 3);
	Game::PushTask(second);
	EXPECT_EQ(Game::FindTaskByTag(3), second);
}

TEST_F(GameTasks, ReleaseDeletesEveryQueuedTask)
{
	Game::PushTask(new RecordingTask("a", GameTaskInterface::TASK_TYPE_NORMAL));
	Game::PushTask(new RecordingTask("b", GameTaskInterface::TASK_TYPE_ERROR));
	Game::PushTask(new RecordingTask("c", GameTaskInterface::TASK_TYPE_WARNING));
	// Makes "a" the current task, while "b" and "c" wait unstarted. The release below must delete
	// "a" once, not once as current and again as queued.
	Game::UpdateTask();
	ASSERT_NE(Game::m_pCurrentTask, nullptr);
	TakeLog();

	Game::ReleaseAllTasks();
	EXPECT_EQ(TakeLog(), (Lines{"a deleted", "b deleted", "c deleted"}));
	EXPECT_EQ(Game::m_pCurrentTask, nullptr);
	EXPECT_TRUE(Game::m_tasks.empty());

	Game::RemoveCurrentGameTask(); // nothing current: nothing happens
	EXPECT_TRUE(TakeLog().empty());
}

// The task is current and unfinished when the error is set, so the silence afterwards comes from
// the error and not from an empty queue.
TEST_F(GameTasks, NothingRunsOrDrawsAfterAResourceError)
{
	Game::PushTask(new RecordingTask("task", GameTaskInterface::TASK_TYPE_NORMAL));
	Game::UpdateTask();
	TakeLog();

	SetResourceError();
	EXPECT_FALSE(Game::UpdateTask());
	Game::RenderTask();
	EXPECT_TRUE(TakeLog().empty());
}

// Collects the engine's log lines.
class LineLogger : public irr::ILogger
{
public:
	irr::ELOG_LEVEL getLogLevel() const override { return irr::ELL_INFORMATION; }
	void setLogLevel(irr::ELOG_LEVEL) override {}
	void log(const irr::c8* text, irr::ELOG_LEVEL) override { lines.push_back(text); }
	void log(const irr::c8* text, const irr::c8*, irr::ELOG_LEVEL) override { lines.push_back(text); }
	void log(const wchar_t*, const wchar_t*, irr::ELOG_LEVEL) override {}
	void log(const wchar_t*, irr::ELOG_LEVEL) override {}

	std::vector<std::string> lines;
};

TEST(GameResources, ReleaseLeavesTwoDBatchingAndReportsIt)
{
	// Graphics draws through the engine; a device with the null driver is enough here.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	Root* root = Root::GetSingletonPtr();
	root->m_device = device;
	root->m_driver = device->getVideoDriver();
	root->m_sceneManager = device->getSceneManager();
	LineLogger logger;
	// Set after the device is made, so the lines of its start-up are not among those compared
	// below.
	irr::os::Printer::Logger = &logger;
	Graphics* graphics = new Graphics();
	root->m_graphics = graphics;
	graphics->Start2DRender(0.0f, 0.0f);
	BCTextSceneNode* node = new BCTextSceneNode(nullptr, device->getSceneManager());
	graphics->m_cacheNode = node;

	mwtest::CaptureProgramLog();
	Game::ReleaseAllResource();
	const std::string out = mwtest::TakeProgramLog();

	EXPECT_FALSE(graphics->m_batching);
	EXPECT_EQ(graphics->m_cacheNode, nullptr);
	EXPECT_EQ(logger.lines, (Lines{"----remove all textures----"}));
	// The sound manager never started, so it only says so.
	EXPECT_NE(out.find("Reset sound manager skipped because NOT started up."), std::string::npos) << out;

	// The logger is a local of this test, so the engine's pointer to it must be gone before the
	// test returns.
	irr::os::Printer::Logger = nullptr;
	Root::GetSingletonPtr()->m_graphics = nullptr;
	delete graphics;
	// Gives up the reference that came with new. The release cleared only the pointer in graphics,
	// so the node is still this test's to drop.
	node->drop();
	SAFE_DELETE(Singleton<CAttachActorManager>::msSingleton);
	ReleaseAllSingleton();
	device->drop();
}

} // namespace
