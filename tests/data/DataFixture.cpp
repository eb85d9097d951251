/*
 * Points the game's save and option file names at a temporary folder before each test, and
 * releases scripts, level info and queued tasks before the device goes down. Tests then mount the
 * bundle or a folder of written scripts and call the game code. The remaining helpers inspect what
 * it left on disk or in the error queue.
 */
#include "DataFixture.h"

#include <cstdio>

#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "LuaScript.h"
#include "SaveFileGuard.h"
#include "TaskSaveError.h"

void DataTest::SetUp()
{
	DeviceTest::SetUp();
	std::snprintf(SAVE_GAME_FILE_NAME, sizeof SAVE_GAME_FILE_NAME, "%s", SavePath().c_str());
	std::snprintf(SAVE_OPTION_FILE_NAME, sizeof SAVE_OPTION_FILE_NAME, "%s", OptionPath().c_str());
}

void DataTest::TearDown()
{
	ReleaseLua();
	Game::ReleaseLevelInfo();
	Game::ReleaseAllTasks();
	savefile::TakeNotices();
	DeviceTest::TearDown();
}

void DataTest::SetLevelCounts(int levels, int mainLevels)
{
	Game::m_totalLevelNumber = levels;
	Game::m_mainLevelCount = mainLevels;
}

void DataTest::MountBundle()
{
	Mount(mwtest::BundleDir());
}

void DataTest::RunLevelScript(const std::string& levelConfig)
{
	mwtest::WriteFile(m_app.file("data/game_config.lua"), "-- no tuning\n");
	mwtest::WriteFile(m_app.file("data/level_config.lua"), levelConfig);
	mwtest::WriteFile(m_app.file("data/sound_config.lua"), "-- no sounds\n");
	Mount(m_app.path());
	// A failed ASSERT leaves only this helper; the calling test carries on.
	ASSERT_TRUE(InitLua());
}

void DataTest::LoadEnglish()
{
	ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_CONTENT_MENU,
		LangMgr::MENU_STRING_COUNT));
}

std::vector<std::string> DataTest::TemporaryFiles() const
{
	return mwtest::NamesHolding(m_docs.path(), ".sav.tmp");
}

std::vector<std::string> DataTest::SaveErrors()
{
	std::vector<std::string> messages;
	for (GameTaskInterface* task : Game::m_tasksError)
	{
		// The tag is checked first because static_cast does no check of its own.
		if (task->m_tag == GameTaskInterface::TASK_SAVE_ERROR)
			messages.push_back(static_cast<TaskSaveError*>(task)->GetMessage());
	}
	return messages;
}
