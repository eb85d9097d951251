#pragma once

#include <string>

#include <gtest/gtest.h>

#include "LuaScript.h"
#include "TestSupport.h"

namespace irr
{
class IrrlichtDevice;
}

//! A device with a file system registered in Root and a folder of scripts mounted as the
//! application folder. Start() writes the three configuration scripts and runs InitLua.
class ScriptTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Writes data/<name> under the mounted folder.
	void WriteScript(const std::string& name, const std::string& content);

	//! Writes game_config.lua with `gameConfig` (and trivial other scripts) and runs InitLua.
	void Start(const std::string& gameConfig);

	//! Mounts another folder as an application folder.
	void Mount(const std::string& folder);

	//! Makes every report line go to standard error, where death tests can see it.
	static void ReportToStderr();

	mwtest::TempDir m_dir;
	irr::IrrlichtDevice* m_device = nullptr;
};
