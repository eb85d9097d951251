#pragma once

// Shared set-up of the game-data tests: an engine device with a file system in Root, a documents
// folder for the save and option files, and helpers to build and inspect those files.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceFixture.h"
#include "TestSupport.h"

//! Little-endian bytes in the save and option file formats.
class Bytes
{
public:
	Bytes& U8(unsigned v)
	{
		m_data.push_back(static_cast<char>(v & 0xFF));
		return *this;
	}
	Bytes& I16(int v) { return U8(v).U8(v >> 8); }
	Bytes& I32(long long v) { return U8(static_cast<unsigned>(v)).U8(static_cast<unsigned>(v >> 8)).U8(static_cast<unsigned>(v >> 16)).U8(static_cast<unsigned>(v >> 24)); }
	Bytes& Raw(const std::string& s)
	{
		m_data += s;
		return *this;
	}
	Bytes& Repeat(unsigned byte, size_t count)
	{
		m_data.append(count, static_cast<char>(byte));
		return *this;
	}
	const std::string& str() const { return m_data; }
	size_t size() const { return m_data.size(); }

private:
	std::string m_data;
};

class DataTest : public DeviceTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! The level table's sizes as the save code sees them, without running scripts.
	static void SetLevelCounts(int levels, int mainLevels);

	//! Mounts the generated bundle as the application folder.
	void MountBundle();
	//! Mounts a folder holding the three configuration scripts, levelConfig as the level table,
	//! and runs them.
	void RunLevelScript(const std::string& levelConfig);
	//! Loads the English menu strings of the mounted application folder.
	static void LoadEnglish();

	std::string SavePath() const { return m_docs.file("game.sav"); }
	std::string OptionPath() const { return m_docs.file("option.sav"); }
	std::string SaveFile() const { return mwtest::ReadFile(SavePath()); }
	void WriteSave(const std::string& bytes) const { mwtest::WriteFile(SavePath(), bytes); }

	//! The names in the documents folder that hold ".sav.tmp": what writes left behind.
	std::vector<std::string> TemporaryFiles() const;

	//! The messages of the queued save-error tasks.
	static std::vector<std::string> SaveErrors();

	mwtest::TempDir m_docs;
	mwtest::TempDir m_app;
};
