#pragma once

#include <string>

#include <gtest/gtest.h>

#include "DeviceFixture.h"
#include "LuaScript.h"
#include "TestSupport.h"

//! A device with a file system registered in Root and a folder of scripts mounted as the
//! application folder. Start() writes the three configuration scripts and runs InitLua.
class ScriptTest : public DeviceTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Writes data/<name> under the mounted folder.
	void WriteScript(const std::string& name, const std::string& content);

	//! Writes game_config.lua with `gameConfig` (and trivial other scripts) and runs InitLua.
	void Start(const std::string& gameConfig);

	//! Makes every report line go to standard error, where death tests can see it.
	static void ReportToStderr();

	mwtest::TempDir m_dir;
};
