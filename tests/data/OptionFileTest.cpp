// The option file: the worked 13-byte example, defaults without a usable file, a wrong version,
// and writing the live settings.

#include "DataFixture.h"

#include <filesystem>
#include <string>

#include "CApplication.h"
#include "CSoundManager.h"
#include "DeviceHelpers.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"

namespace
{

const std::string kExample("\x01\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00", 13);

CSoundManager* Sound()
{
	return Singleton<CSoundManager>::GetSingletonPtr();
}

// Live settings other than the defaults, to see what a reading changes.
void SetLiveSettings()
{
	touchpad_mode = 2;
	SetMotionSensor(0.3f);
	SetReorientationEnabled(false);
	Sound()->SetSFXVolume(0.3f);
	Sound()->SetBGMVolume(0.3f);
}

} // namespace

TEST_F(DataTest, WorkedOptionExample)
{
	MountBundle();
	ASSERT_TRUE(Sound()->StartUp());
	SetLiveSettings();
	mwtest::WriteFile(OptionPath(), kExample);

	Game::ReadOptionData();
	EXPECT_FLOAT_EQ(Sound()->GetSFXVolume(), 1.0f);
	EXPECT_FLOAT_EQ(Sound()->GetBGMVolume(), 0.5f);
	EXPECT_EQ(touchpad_mode, 1);
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_DE);
	EXPECT_TRUE(LangMgr::s_pIsStringLoaded[0][LangMgr::LANG_DE]);
	EXPECT_NE(LangMgr::GetString(0, 120), nullptr);
	EXPECT_FLOAT_EQ(GetMotionSensor(), 0.0f);
	EXPECT_TRUE(IsReorientationEnabled());

	// Written back, the record gives the same 13 bytes.
	std::filesystem::remove(OptionPath());
	Game::SaveOptionData(Game::GetOptionData());
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), kExample);
	EXPECT_FALSE(std::filesystem::exists(OptionPath() + ".tmp"));
}

TEST_F(DataTest, OptionValuesAppliedAsStored)
{
	MountBundle();
	SetLiveSettings();
	// Sensitivity value 0, re-orientation 0; the sound manager has not started.
	mwtest::WriteFile(OptionPath(), Bytes().U8(1).I16(200).I16(300).I16(0).I16(0).I16(0).I16(0).str());
	Game::ReadOptionData();
	EXPECT_FLOAT_EQ(GetMotionSensor(), -0.5f);
	EXPECT_FALSE(IsReorientationEnabled());
	EXPECT_EQ(touchpad_mode, 0);
	EXPECT_FLOAT_EQ(Sound()->GetSFXVolume(), 0.3f);
	EXPECT_EQ(Game::GetOptionData().m_sfxVolume, 200);
	EXPECT_EQ(Game::GetOptionData().m_bgmVolume, 300);
}

TEST_F(DataTest, OptionDefaultsWithoutAUsableFile)
{
	const std::string cases[] = {"", std::string("\x01\xE8\x03", 3)}; // missing, cut short
	for (const std::string& bytes : cases)
	{
		if (bytes.empty())
			std::filesystem::remove(OptionPath());
		else
			mwtest::WriteFile(OptionPath(), bytes);
		SetLiveSettings();
		OPTION_DATA& options = Game::GetOptionData();
		options = OPTION_DATA{1, 2, 3, 4, 5, 0};

		Game::ReadOptionData();
		EXPECT_EQ(options.m_sfxVolume, 1000);
		EXPECT_EQ(options.m_bgmVolume, 1000);
		EXPECT_EQ(options.m_controlMode, 0);
		EXPECT_EQ(options.m_language, 4); // left as it was
		EXPECT_EQ(options.m_motionSensor, 500);
		EXPECT_EQ(options.m_reorientation, 1);
		EXPECT_EQ(touchpad_mode, 0);
		EXPECT_FLOAT_EQ(Sound()->GetSFXVolume(), 1.0f);
		EXPECT_FLOAT_EQ(Sound()->GetBGMVolume(), 1.0f);
		// The live tilt, re-orientation and language stay.
		EXPECT_FLOAT_EQ(GetMotionSensor(), 0.3f);
		EXPECT_FALSE(IsReorientationEnabled());
		EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
	}

	// A menu that saves only its own field then writes the default volumes.
	OPTION_DATA controls = Game::GetOptionData();
	controls.m_controlMode = 2;
	Game::SaveOptionData(controls);
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), Bytes().U8(1).I16(1000).I16(1000).I16(2).I16(4).I16(500).I16(1).str());
}

TEST_F(DataTest, OptionFileOfAnotherVersionChangesNothing)
{
	ASSERT_TRUE(Sound()->StartUp());
	SetLiveSettings();
	OPTION_DATA& options = Game::GetOptionData();
	options = OPTION_DATA{1, 2, 3, 4, 5, 0};
	mwtest::WriteFile(OptionPath(), "\x02" + kExample.substr(1));

	Game::ReadOptionData();
	EXPECT_EQ(options.m_sfxVolume, 1);
	EXPECT_EQ(options.m_language, 4);
	EXPECT_EQ(touchpad_mode, 2);
	EXPECT_FLOAT_EQ(Sound()->GetSFXVolume(), 0.3f);
	EXPECT_FLOAT_EQ(GetMotionSensor(), 0.3f);
}

TEST_F(DataTest, SaveGameOptionsWritesTheLiveSettings)
{
	Sound()->SetSFXVolume(0.25f);
	Sound()->SetBGMVolume(0.75f);
	touchpad_mode = 2;
	LangMgr::SetLangId(LangMgr::LANG_FR);
	SetMotionSensor(0.25f);
	SetReorientationEnabled(false);

	SaveGameOptions();
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), Bytes().U8(1).I16(250).I16(750).I16(2).I16(1).I16(750).I16(0).str());
	EXPECT_EQ(Game::GetOptionData().m_bgmVolume, 750);
}

TEST_F(DataTest, FailedOptionSaveKeepsTheOldFile)
{
	mwtest::WriteFile(OptionPath(), kExample);
	{
		mwtest::FileSizeLimit limit(8); // refused as on a full disk
		SaveGameOptions();
		SaveGameOptions();
	}
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), kExample);
	EXPECT_EQ(SaveErrors(), (std::vector<std::string>{"[save]option:write"}));
}

// Values outside their ranges are brought into them as the file is read, so a volume of 32767
// never reaches the mixer as a gain of 32.8.
TEST_F(DataTest, OptionValuesAreClampedOnRead)
{
	MountBundle();
	ASSERT_TRUE(Sound()->StartUp());
	LangMgr::SetLangId(LangMgr::LANG_FR);
	ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_FR), 0, 486));
	const struct
	{
		short stored[6];
		short read[6];
	} cases[] = {
		{{32767, 1001, 3, 6, 1001, 2}, {1000, 1000, 2, LangMgr::LANG_FR, 1000, 1}},
		{{-1, -32768, -1, -1, -5, -1}, {0, 0, 0, LangMgr::LANG_FR, 0, 1}},
		{{0, 1000, 2, 5, 0, 0}, {0, 1000, 2, 5, 0, 0}},
	};
	for (const auto& c : cases)
	{
		Bytes file;
		file.U8(1);
		for (short v : c.stored)
			file.I16(v);
		OPTION_DATA read{};
		ASSERT_EQ(Game::ParseOptionData(file.str().data(), 13, read), 1);
		const short got[6] = {read.m_sfxVolume, read.m_bgmVolume, read.m_controlMode, read.m_language,
			read.m_motionSensor, read.m_reorientation};
		EXPECT_EQ(std::vector<short>(got, got + 6), std::vector<short>(c.read, c.read + 6)) << c.stored[0];
	}

	mwtest::WriteFile(OptionPath(), Bytes().U8(1).I16(32767).I16(32767).I16(9).I16(77).I16(32767).I16(1).str());
	Game::ReadOptionData();
	EXPECT_FLOAT_EQ(Sound()->GetSFXVolume(), 1.0f);
	EXPECT_FLOAT_EQ(Sound()->GetBGMVolume(), 1.0f);
	EXPECT_EQ(touchpad_mode, 2);
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR) << "an unknown language keeps the one in use";
	EXPECT_FLOAT_EQ(GetMotionSensor(), 0.5f);
}

// A value the file holds comes back unchanged when it is read and written again: the
// settings are stored rounded, not cut (251 stays 251).
TEST_F(DataTest, ReadingAndWritingOptionsChangesNoValue)
{
	MountBundle();
	ASSERT_TRUE(Sound()->StartUp());
	std::vector<short> values = {1, 250, 251, 333, 999, 1000};
	for (short v = 0; v < 1000; v += 9)
		values.push_back(v);
	for (const short v : values)
	{
		const std::string file = Bytes().U8(1).I16(v).I16(static_cast<short>(1000 - v)).I16(1).I16(0).I16(v).I16(1).str();
		mwtest::WriteFile(OptionPath(), file);
		Game::ReadOptionData();
		SaveGameOptions();
		ASSERT_EQ(mwtest::ReadFile(OptionPath()), file) << "value " << v;
	}
}
