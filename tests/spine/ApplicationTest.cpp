// The application spine started against the generated bundle: start-up order, the scripts, the
// menu strings, the state manager driven frame by frame, update archives and shut-down.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameTaskInterface.h"
#include "GameValues.h"
#include "Graphics.h"
#include "ExampleEventReceiver.h"
#include "LangMgr.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "PlatformLocale.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "UniqueTimer.h"

#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "os.h"

#include "RecordingState.h"
#include "TestSupport.h"
#include "MenuStringWriter.h"
#include "ZipWriter.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace
{

class ApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_savedValues);
		mwtest::TakeStateLog(); // what earlier tests' states logged is not this test's
		irr::os::Timer::setVirtualRealTime(true, 1000);
		GSManager::SetStateCreator(mwtest::CreateRecordingState);
		Platform_ForceLanguage("en");
		UseAppFolder(mwtest::BundleDir());
		std::snprintf(SAVE_GAME_FILE_NAME, sizeof(SAVE_GAME_FILE_NAME), "%s/game.sav", m_docs.path().c_str());
		std::snprintf(SAVE_OPTION_FILE_NAME, sizeof(SAVE_OPTION_FILE_NAME), "%s/option.sav", m_docs.path().c_str());

		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		m_device = irr::createDeviceEx(params);
		ASSERT_NE(m_device, nullptr);
		Root* root = Root::GetSingletonPtr();
		root->m_device = m_device;
		root->m_driver = m_device->getVideoDriver();
		m_app = new CApplication();
		root->m_application = m_app;
		root->RegisterSceneManager(m_device->getSceneManager());
	}

	void TearDown() override
	{
		m_app->ShutDown();
		delete m_app;
		ReleaseAllSingleton();
		m_device->drop();
		GSManager::SetStateCreator(nullptr);
		Platform_ForceLanguage(nullptr);
		irr::os::Timer::setVirtualRealTime(false);
		m_savedValues.Restore();
	}

	static void UseAppFolder(const std::string& folder)
	{
		ASSERT_LT(folder.size(), sizeof(appPath));
		std::snprintf(appPath, sizeof(appPath), "%s", folder.c_str());
	}

	// A copy of the bundle in a temporary folder, used as the application folder.
	void UseBundleCopy()
	{
		fs::copy(mwtest::BundleDir(), m_copy.path(), fs::copy_options::recursive);
		UseAppFolder(m_copy.path() + "/");
	}

	static void CutInHalf(const std::string& path)
	{
		const std::string bytes = mwtest::ReadFile(path);
		mwtest::WriteFile(path, bytes.substr(0, bytes.size() / 2));
	}

	void Frame(int elapsedMs)
	{
		m_app->Update(elapsedMs);
		m_app->Render();
	}

	mwtest::TempDir m_copy;
	mwtest::TempDir m_docs;
	irr::IrrlichtDevice* m_device = nullptr;
	CApplication* m_app = nullptr;
	mwtest::SavedValues m_savedValues;
};

std::wstring Text(int id)
{
	const wchar_t* s = LangMgr::GetString(0, id);
	return s ? std::wstring(s) : std::wstring(L"<null>");
}

// The application hands the game's services what they need of it, its clock from the start and its
// text layer as Graphics' batch node at start-up, and takes them back when it goes.
TEST_F(ApplicationTest, HandsItsClockAndTextLayerDownAndTakesThemBack)
{
	Root* root = Root::GetSingletonPtr();
	EXPECT_EQ(root->GetGameClock(), m_app->GetTimer());
	ASSERT_TRUE(m_app->StartUp());
	ASSERT_NE(root->m_graphics, nullptr);
	ASSERT_NE(m_app->GetTextLayer(), nullptr);
	EXPECT_EQ(root->m_graphics->GetBatchNode(), m_app->GetTextLayer());

	m_app->ShutDown();
	delete m_app;
	EXPECT_EQ(root->GetGameClock(), nullptr);
	m_app = new CApplication(); // for the fixture's own shut-down
	root->m_application = m_app;
}

TEST_F(ApplicationTest, StartsUpAgainstTheBundle)
{
	ASSERT_TRUE(m_app->StartUp());

	// The three scripts ran in one state: each one's functions answer.
	ASSERT_NE(L, nullptr);
	EXPECT_EQ(getConfigValue<int>("SHAKE_INTERVAL", "CameraCfg"), 40);
	EXPECT_GT(lua_tinker::call<int>(L, "GetLevelNumber"), 0);
	EXPECT_GT(lua_tinker::call<int>(L, "GetSFXCount", "ALL_LEVEL"), 0);

	// The English menu strings, and numbers grouped the English way.
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
	EXPECT_FALSE(gSysLangNotSupport);
	EXPECT_EQ(Text(2), L"OK");
	EXPECT_EQ(Text(121), L"Scrap#Town");
	wchar_t number[16] = L"1234567";
	EXPECT_EQ(std::wstring(LangMgr::GetLocalizedNumberString(number)), L"1,234,567");

	// The logo state was entered, the text layer and the music player exist.
	EXPECT_EQ(mwtest::TakeStateLog(), (Lines{"new 0", "enter 0"}));
	EXPECT_NE(m_app->GetMediaPlayer(), nullptr);
	// The text layer came from the game's node factory: under the scene root, held by it and by
	// the application, batching one material at a time.
	BCTextSceneNode* layer = m_app->GetTextLayer();
	ASSERT_NE(layer, nullptr);
	EXPECT_STREQ(layer->getName(), "TEXT_NODE_LAYER_00");
	EXPECT_EQ(layer->getParent(), m_device->getSceneManager()->getRootSceneNode());
	EXPECT_EQ(layer->getPosition(), irr::core::vector3df(0.0f, 0.0f, 330.0f));
	EXPECT_EQ(layer->GetCacheMode(), BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	EXPECT_EQ(layer->getReferenceCount(), 2);
	// The game's materials exist on the driver.
	EXPECT_STREQ(m_device->getVideoDriver()->getMaterialRendererName(27), "BC vertex alpha trans");
	EXPECT_NE(Root::GetSingletonPtr()->m_graphics, nullptr);

	// The input devices exist and the event receiver listens to the device.
	Root* root = Root::GetSingletonPtr();
	EXPECT_NE(root->GetKeyBoard(), nullptr);
	EXPECT_NE(root->GetMouse(), nullptr);
	EXPECT_NE(root->GetTouchPad(), nullptr);
	EXPECT_NE(InputManager::GetSingletonPtr()->GetInputDevice("KEYBOARD_3"), nullptr);
	EXPECT_EQ(m_device->getEventReceiver(), m_app->m_eventReceiver.get());

	// The level table came from the scripts; without save files a new game starts.
	EXPECT_GT(Game::m_totalLevelNumber, 0);
	EXPECT_EQ(std::wstring(Game::GetLevelMenuTitle(1)), Text(121));
	EXPECT_FALSE(Game::HasSaveGameData());
}

TEST_F(ApplicationTest, StartUpAppliesTheOptionFile)
{
	// Effect volume 1.0, music 0.5, control scheme 1, German, sensitivity 0, re-orientation on.
	mwtest::WriteFile(m_docs.file("option.sav"),
		std::string("\x01\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00", 13));
	ASSERT_TRUE(m_app->StartUp());
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_DE);
	EXPECT_EQ(touchpad_mode, 1);
	EXPECT_EQ(Text(2), L"OK"); // the German table repeats English until it is translated
}

TEST_F(ApplicationTest, StatesRunFrameByFrameOnTheCappedClock)
{
	ASSERT_TRUE(m_app->StartUp());
	mwtest::TakeStateLog();

	Frame(16);
	EXPECT_EQ(m_app->GetTimer()->GetIntervalTime(), 16u);
	Frame(200);
	EXPECT_EQ(m_app->GetTimer()->GetIntervalTime(), 60u);
	Frame(-5);
	EXPECT_EQ(m_app->GetTimer()->GetIntervalTime(), 60u);
	EXPECT_EQ(m_app->GetTimer()->GetCurrentTime(), 136u);
	EXPECT_EQ(mwtest::TakeStateLog(), (Lines{"update 0", "draw 0", "update 0", "draw 0", "update 0", "draw 0"}));

	GSManager* states = GSManager::GetSingletonPtr();
	states->ChangeGameState(GSManager::GS_LEVEL);
	states->PushGameState(GSManager::GS_IGM_MENU);
	Frame(16);
	states->PopGameState();
	Frame(16);
	EXPECT_EQ(mwtest::TakeStateLog(), (Lines{"exit 0", "delete 0", "new 6", "enter 6", "new 4", "enter 4",
		"update 4", "draw 4", "exit 4", "delete 4", "resume 6", "update 6", "draw 6"}));
}

// A task that holds the game for a number of frames.
class HoldingTask : public GameTaskInterface
{
public:
	explicit HoldingTask(int frames) : GameTaskInterface(7), m_frames(frames) {}
	bool DoWork() override { return --m_frames < 0; }
	void Draw() override { mwtest::StateLog().push_back("task draw"); }
	int GetTaskType() override { return 0; }
	bool StopGame() override { return true; }

private:
	int m_frames;
};

TEST_F(ApplicationTest, ATaskHoldsTheStateUpdateButNotItsDrawing)
{
	ASSERT_TRUE(m_app->StartUp());
	mwtest::TakeStateLog();
	Game::PushTask(new HoldingTask(1));
	Frame(16); // the task works and holds the state
	Frame(16); // the task finishes: the state updates again
	EXPECT_EQ(mwtest::TakeStateLog(), (Lines{"draw 0", "task draw", "update 0", "draw 0"}));
}

TEST_F(ApplicationTest, SingleSteppingFreezesUpdatesButNotDrawing)
{
	ASSERT_TRUE(m_app->StartUp());
	mwtest::TakeStateLog();
	gSingleStepEnabled = true;
	gStepForward = false;
	Frame(16);
	EXPECT_EQ(m_app->GetTimer()->GetCurrentTime(), 0u);
	gStepForward = true;
	Frame(16);
	Frame(16);
	EXPECT_EQ(m_app->GetTimer()->GetCurrentTime(), 16u);
	EXPECT_EQ(mwtest::TakeStateLog(), (Lines{"draw 0", "update 0", "draw 0", "draw 0"}));
	gSingleStepEnabled = false;
}

TEST_F(ApplicationTest, AResourceErrorClosesTheDeviceAndStopsTheFrame)
{
	ASSERT_TRUE(m_app->StartUp());
	mwtest::TakeStateLog();
	SetResourceError();
	Frame(16);
	EXPECT_EQ(m_app->GetTimer()->GetCurrentTime(), 16u); // the clock still ticked
	EXPECT_FALSE(m_device->run());
	EXPECT_TRUE(mwtest::TakeStateLog().empty());
}

TEST_F(ApplicationTest, UpdateArchivesOverrideBundleFiles)
{
	UseBundleCopy();
	const std::string update = m_copy.file("data/update/");
	mwtest::MakeDirs(update);

	const std::string patched = mwtest::ReadFile(m_copy.file("data/game_config.lua")) +
		"\nfunction PatchCfg() return { value = 7 } end\n";
	// The archives are mounted before the menu strings are read, so a table comes from them too.
	bundle::MenuStringWriter strings;
	for (int i = 0; i < LangMgr::MENU_STRING_COUNT; ++i)
		strings.Add("patched " + std::to_string(i));
	const std::vector<unsigned char> table = strings.Bytes();
	bundle::ZipWriter patch;
	patch.AddFile("data/game_config.lua", patched);
	patch.AddFile("data/texts/menustr_en.bin", std::string(table.begin(), table.end()));
	ASSERT_TRUE(patch.WriteTo(update + "patch.zip"));

	bundle::ZipWriter dotted;
	dotted.AddFile("data/dotted.txt", std::string("two dots"), bundle::ZipWriter::Method::Stored);
	ASSERT_TRUE(dotted.WriteTo(update + "extra.v2.zip"));

	bundle::ZipWriter upper;
	upper.AddFile("data/upper.txt", std::string("never mounted"));
	ASSERT_TRUE(upper.WriteTo(update + "UPPER.ZIP"));

	ASSERT_TRUE(m_app->StartUp());
	EXPECT_EQ(getConfigValue<int>("value", "PatchCfg"), 7);
	EXPECT_EQ(Text(2), L"patched 2");
	irr::io::IFileSystem* files = m_device->getFileSystem();
	EXPECT_TRUE(files->existFile("data/dotted.txt"));
	EXPECT_FALSE(files->existFile("data/upper.txt"));
}

// A damaged bundle stops start-up with the file and the fault on record, for the shell to say.
TEST_F(ApplicationTest, ACutStringTableStopsStartUpAndSaysWhy)
{
	UseBundleCopy();
	CutInHalf(m_copy.file("data/texts/menustr_en.bin"));
	EXPECT_FALSE(m_app->StartUp());
	EXPECT_STREQ(GetGameFailure(), "data/texts/menustr_en.bin: the string table is cut short or damaged");
}

TEST_F(ApplicationTest, TheOptionFilesLanguageMustLoadToo)
{
	UseBundleCopy();
	CutInHalf(m_copy.file("data/texts/menustr_de.bin"));
	mwtest::WriteFile(m_docs.file("option.sav"), std::string("\x01\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00", 13));
	EXPECT_FALSE(m_app->StartUp());
	EXPECT_STREQ(GetGameFailure(), "data/texts/menustr_de.bin: the string table is cut short or damaged");
}

TEST_F(ApplicationTest, ACutScriptStopsStartUpAndSaysWhere)
{
	UseBundleCopy();
	CutInHalf(m_copy.file("data/level_config.lua"));
	EXPECT_FALSE(m_app->StartUp());
	EXPECT_EQ(std::string(GetGameFailure()).rfind("data/level_config.lua: line ", 0), 0u) << GetGameFailure();
}

TEST_F(ApplicationTest, WithoutAnUpdateFolderNothingIsMounted)
{
	ASSERT_TRUE(m_app->StartUp());
	EXPECT_FALSE(m_app->DetectUpdate());
}

TEST_F(ApplicationTest, AnUnsupportedLanguageReadsEnglish)
{
	Platform_ForceLanguage("pt");
	ASSERT_TRUE(m_app->StartUp());
	EXPECT_TRUE(gSysLangNotSupport);
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
	EXPECT_EQ(Text(2), L"OK");
}

TEST(DeviceLanguage, MapsTheSixCodes)
{
	const struct
	{
		const char* code;
		int id;
		bool supported;
	} cases[] = {{"en", 0, true}, {"fr", 1, true}, {"it", 2, true}, {"de", 3, true}, {"es", 4, true},
		{"ja", 5, true}, {"pt", 0, false}, {"jp", 0, false}, {"", 0, false}, {nullptr, 0, false}};
	for (const auto& c : cases)
	{
		bool supported = !c.supported;
		EXPECT_EQ(MapDeviceLanguage(c.code, &supported), c.id) << (c.code ? c.code : "null");
		EXPECT_EQ(supported, c.supported) << (c.code ? c.code : "null");
	}
}

} // namespace
