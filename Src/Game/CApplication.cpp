#include "CApplication.h"

#include "BCMaterialRenderer.h"
#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CAttachActorManager.h"
#include "CSoundManager.h"
#include "DeviceServices.h"
#include "EditorView.h"
#include "ExampleEventReceiver.h"
#include "FadeInOut.h"
#include "Font.h"
#include "FontManager.h"
#include "GSManager.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IGP.h"
#include "IGPSendInfo.h"
#include "InGameMediaPlayer.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "LuaScript.h"
#include "Root.h"
#include "SafeDelete.h"
#include "ServiceHooks.h"
#include "Stream.h"
#include "TextureCache.h"
#include "UniqueTimer.h"
#include "mzDialogBox.h"

#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SMaterial.h"
#include "os.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

bool gSysLangNotSupport = false;

namespace
{
constexpr unsigned long kScratchStreamSize = 1024;

EditorHooks s_editor;

// The level editor sees key and mouse events before the game's devices, and answers GUI events.
bool EditorEvent(const irr::SEvent& event)
{
	return s_editor.onEvent && s_editor.onEvent(event);
}

irr::io::IFileSystem* DeviceFileSystem()
{
	irr::IrrlichtDevice* device = Root::GetSingletonPtr()->m_device;
	return device ? device->getFileSystem() : nullptr;
}
} // namespace

const char* const GAME_LANGUAGE_CODES[6] = {"en", "fr", "it", "de", "es", "ja"};

void SetEditorHooks(const EditorHooks& hooks)
{
	s_editor = hooks;
}

int MapDeviceLanguage(const char* code, bool* supported)
{
	for (int id = 0; id < 6; ++id)
	{
		if (code && std::strcmp(code, GAME_LANGUAGE_CODES[id]) == 0)
		{
			if (supported)
				*supported = true;
			return id;
		}
	}
	if (supported)
		*supported = false;
	return 0;
}

CApplication::CApplication()
	: m_isInIGP(false), m_IGPClosed(false), m_textLayer(nullptr), m_mediaPlayer(nullptr)
{
	m_timer = std::make_unique<UniqueTimer>();
	// The game's services read the frame step from Root.
	Root::GetSingletonPtr()->m_gameClock = m_timer.get();
	m_scratchStream = std::make_unique<CMemoryStream>(new char[kScratchStreamSize], kScratchStreamSize);
	m_scratchStream->m_ownsData = true;
	m_fade = std::make_unique<FadeInOut>();
	m_eventReceiver = std::make_unique<ExampleEventReceiver>(&EditorEvent);
	InstallServiceHooks();
}

CApplication::~CApplication()
{
	// In this order: the clock leaves Root before it goes, the receiver leaves the device.
	m_IGPSendInfo.reset();
	if (Root::msSingleton && Root::msSingleton->m_gameClock == m_timer.get())
		Root::msSingleton->m_gameClock = nullptr;
	m_timer.reset();
	Graphics* graphics = Root::msSingleton ? Root::msSingleton->m_graphics : nullptr;
	if (graphics && graphics->GetBatchNode() == m_textLayer)
		graphics->SetBatchNode(nullptr);
	SAFE_DROP(m_textLayer);
	m_fade.reset();
	// The device must not keep calling a receiver that is gone.
	irr::IrrlichtDevice* device = Root::msSingleton ? Root::msSingleton->m_device : nullptr;
	if (device && device->getEventReceiver() == m_eventReceiver.get())
		device->setEventReceiver(nullptr);
	m_eventReceiver.reset();
	m_scratchStream.reset();
	RemoveServiceHooks();
}

bool CApplication::StartUp()
{
	// A start begins with no failure on record (tests start the game more than once a process).
	ClearGameFailure();
	Singleton<TextureCache>::GetSingletonPtr();

	Root* root = Root::GetSingletonPtr();
	// Textures are known by their file names alone, not by their full paths.
	if (root->m_driver)
		root->m_driver->setTextureFullPathMode(false);

	irr::io::IFileSystem* fs = DeviceFileSystem();
	if (!fs)
		return false;
	fs->addFolderFileArchive(appPath, true, true);
	// Update archives go over the bundle before anything is read from it, the menu strings
	// included, so an update can replace any file.
	DetectUpdate();

	if (!InitVideoDriver(root->m_driver))
		return false;

	if (!Singleton<CSoundManager>::GetSingletonPtr()->StartUp())
		return false;

	// The device language picks one of the six menu tables; any other language reads English.
	char code[32] = {0};
	GetDeviceLanguage(code);
	bool supported = true;
	const int langId = MapDeviceLanguage(code, &supported);
	if (!supported)
		gSysLangNotSupport = true;
	LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(langId));
	if (!LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::GetLangId()), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT))
		return false;

	root->m_device->setEventReceiver(m_eventReceiver.get());

	InputManager* input = InputManager::GetSingletonPtr();
	for (const char* name : KEYBOARD_NAMES)
		input->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
	input->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
	input->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, "TOUCHPAD_0");

	root->m_graphics = new Graphics();

	// The text layer: the quads of the frame's 2D passes are batched into it. The scene root holds
	// it; the application keeps one more reference.
	irr::scene::ISceneManager* smgr = root->m_sceneManager;
	irr::scene::ISceneNodeFactory* factory = GetGameSceneNodeFactory(smgr);
	irr::scene::ISceneNode* layer =
		factory ? factory->addSceneNode(BCTextSceneNode::SceneNodeTypeName, smgr->getRootSceneNode()) : nullptr;
	if (layer)
	{
		m_textLayer = static_cast<BCTextSceneNode*>(layer);
		m_textLayer->setName("TEXT_NODE_LAYER_00");
		m_textLayer->setPosition(irr::core::vector3df(0.0f, 0.0f, 330.0f));
		m_textLayer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
		m_textLayer->grab();
	}
	root->m_graphics->SetBatchNode(m_textLayer);

	if (!InitLua())
		return false;

	Game::InitLevelInfo();
	Game::ReadOptionData();
	// The option file may have chosen another language, whose table must load as well.
	if (!LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 0))
		return false;
	Game::ReadSaveGameData();
	EditorView::SettleSavedFiles();

	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LOGO, nullptr, false);

	m_mediaPlayer = new InGameMediaPlayer();
	m_mediaPlayer->SetLevelMusicSource([] { return std::string(Game::m_curLevelBG_Sound.c_str()); });
	return true;
}

void CApplication::Update(int elapsedMs)
{
	if (gSingleStepEnabled && !gStepForward)
		return;
	gStepForward = false;

	m_timer->Tick(elapsedMs);

	if (IsResourceError())
	{
		if (irr::IrrlichtDevice* device = Root::GetSingletonPtr()->m_device)
			device->closeDevice();
		return;
	}

	Singleton<CSoundManager>::GetSingletonPtr()->Update();
	InputManager::GetSingletonPtr()->Update();

	if (!Game::UpdateTask())
		GSManager::GetSingletonPtr()->Update();

	Singleton<InGameMediaPlayer>::GetSingletonPtr()->Update(static_cast<float>(elapsedMs));
}

void CApplication::Render()
{
	if (IsResourceError())
		return;

	GSManager::GetSingletonPtr()->Draw();
	Game::RenderTask();
	Singleton<InGameMediaPlayer>::GetSingletonPtr()->Render();

	if (m_textLayer)
		m_textLayer->ClearMeshBuffers();

	if (s_editor.render)
		s_editor.render();
	m_fade->draw();

	// The frame counter is drawn directly, not batched into the text layer.
	FontManager* fonts = Singleton<FontManager>::msSingleton;
	Font* font = g_bShowFPS && fonts ? fonts->GetFont(static_cast<FontManager::FontType>(1)) : nullptr;
	if (font)
	{
		GFX_StartUIRender();
		if (Graphics* gfx = Root::GetSingletonPtr()->m_graphics)
			gfx->m_batching = false;
		wchar_t text[32];
		std::swprintf(text, 32, L"FPS:%d", static_cast<int>(gFps));
		const unsigned int previous = font->GetFontColor();
		font->SetFontColor(0xFFFFFFFFu);
		font->DrawText(text, static_cast<float>(SCREEN_WIDTH - 300), 54.0f, static_cast<Font::FontAlign>(2), -1,
			nullptr, 16);
		font->SetFontColor(previous);
		GFX_EndUIRender();
	}

	// The next frame starts from a known material state; the open catalogue keeps its own.
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	if (driver && !isInIGP())
	{
		static const irr::video::SMaterial defaultMaterial;
		driver->setMaterial(defaultMaterial);
	}
}

void CApplication::ShutDown()
{
	SAFE_DELETE(Singleton<GSManager>::msSingleton);
	SAFE_DELETE(Singleton<CAttachActorManager>::msSingleton);
	if (s_editor.release)
		s_editor.release();
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->ShutDown();
	g_HelpDialog.Release();
	SAFE_DELETE(Root::GetSingletonPtr()->m_graphics);
	ReleaseLua();
	Game::ReleaseLevelInfo();
	Game::ReleaseAllTasks();
	if (InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton)
		player->ShutDown(true);
}

void StopInGameMediaPlayer()
{
	Singleton<InGameMediaPlayer>::GetSingletonPtr()->Stop();
}

bool CApplication::DetectUpdate()
{
	irr::io::IFileSystem* fs = DeviceFileSystem();
	GAME_ASSERT(fs, "false");

	// The update folder lies in the application folder, wherever the program was started from.
	const irr::core::stringc previous = fs->getWorkingDirectory();
	const irr::core::stringc updateFolder = irr::core::stringc(appPath) + "data/update";
	if (!fs->changeWorkingDirectoryTo(updateFolder.c_str()))
		return false;

	irr::io::IFileList* list = fs->createFileList();
	if (!fs->changeWorkingDirectoryTo(previous.c_str()))
	{
		if (list)
			list->drop();
		return false;
	}
	if (!list)
		return false;

	// Walked from the last entry to the first; only names ending in ".zip" (lower case) count.
	for (irr::s32 i = list->getFileCount() - 1; i >= 0; --i)
	{
		const irr::core::stringc fullName = list->getFullFileName(i);
		const irr::s32 dot = fullName.findLast('.');
		if (dot < 0)
			continue;
		if (std::strcmp(fullName.c_str() + dot + 1, "zip") == 0 &&
			!fs->addZipFileArchive(fullName.c_str(), true, false))
			irr::os::Printer::log("Update archive ignored: not a readable zip file", fullName.c_str(), irr::ELL_WARNING);
	}
	list->drop();
	return true;
}
