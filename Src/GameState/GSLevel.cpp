// The level as a game state: its life from Enter() to Exit(), one frame of update and of drawing,
// pause, and the queries the actors, the triggers and the camera ask of it.
#include "GSLevel.h"

#include "ActorStateTable.h"
#include "AnimObject2D.h"
#include "BCLevelSceneNode.h"
#include "BCTextSceneNode.h"
#include "BackGroundEffectManager.h"
#include "BonusManager.h"
#include "CActor.h"
#include "CApplication.h"
#include "CEffectManager.h"
#include "CForegroundAnimManager.h"
#include "CLinePhysics.h"
#include "CSpaceLevelSceneNode.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GSIGMMenu.h"
#include "GSManager.h"
#include "IGMEditor.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "Physics.h"
#include "Root.h"
#include "SafeDelete.h"
#include "TouchPad.h"
#include "UInterface.h"
#include "mzDialogBox.h"

#include "IVideoDriver.h"
#include "IrrlichtDevice.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <typeinfo>

namespace
{

// The debug keys of the free camera's hand-over (Camera::KEY_TOGGLE_MODE puts the camera there).
constexpr int kKeyMoveHeroesToCamera = 0x100000;

bool IsLevelNamed(const wchar_t* name)
{
	const int index = Game::GetLevelIdxByName(name);
	return index >= 0 && index == Game::GetCurLevelId();
}

Keyboard* GameKeys()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetKeyBoard() : nullptr;
}

InGameMediaPlayer* MusicPlayer()
{
	return Singleton<InGameMediaPlayer>::msSingleton;
}

} // namespace

GSLevel::GSLevel()
	: m_pFarBackground(nullptr), m_pFarBackgroundAnim(nullptr), m_pFlyingCow(nullptr),
	  m_farBackgroundPhase(0.0f), m_pLevelNode(nullptr), m_pBackGroundEffectManager(nullptr),
	  m_pForegroundManager(nullptr), m_bEditMode(false), m_pickState(0),
	  m_pickedActor(-1), m_pickedStartActor(-1), m_bandState(0), m_bandTrigger(-1), m_bandTargetActor(-1), m_loadState(0), m_loadingStep(0), m_failedStep(-1),
	  m_bResourceError(false), m_bMusicStarted(false), m_bDepthSort(false), m_bShakeScreen(false),
	  m_endValue(-1), m_bTutorialDone(false), m_pHintDialog(nullptr), m_bHintReady(false),
	  m_bHintShown(false), m_pTextEffect(nullptr), m_bPlayerDying(false), m_maxTriggerId(0),
	  m_pTrophyIcons(nullptr), m_pMenuSprite(nullptr), m_maxDepth(-1),
	  m_spaceObjectManagerIndex(-1), m_bLevelEnded(false), m_bMainLevelEnd(false), m_bLevelWon(false),
	  m_bKeepProgress(false), m_bRestartMusic(false), m_trophyIndex(-1), m_trophyFrames(0), m_bRoundEnding(false),
	  m_roundEndingTime(0), m_flyAwayTime(0.0f), m_bRenderLayerOnce(false),
	  m_bOwnLinePhysics(false), m_bExited(false)
{
	// A level chosen by the front end (or the command line) becomes current now; a level made
	// without one keeps the table as it is.
	if (Game::m_nextLevelId >= 0)
		Game::EnterNextLevel();
	m_stateId = GSManager::GS_LEVEL;
	m_camera.SetLevel(this);
	if (Game::m_curLevelCameraTargetOffsetY != 0)
		m_camera.m_targetOffsetY = static_cast<float>(-Game::m_curLevelCameraTargetOffsetY);
	m_pBackGroundEffectManager = std::make_unique<BackGroundEffectManager>(&m_camera);
	m_pEffectManager = new CEffectManager();
	m_pForegroundManager = std::make_unique<CForegroundAnimManager>(&m_camera);
	m_pBonusManager = new BonusManager();
}

GSLevel::~GSLevel()
{
	Exit();
	if (Game::m_Curlevel == this)
	{
		Game::RegisterCurrentLevel(nullptr);
		Game::ExitCurLevel();
	}
	m_pBackGroundEffectManager.reset();
}

GSLevel* GSLevel::Current()
{
	return static_cast<GSLevel*>(Game::m_Curlevel);
}

void GSLevel::ReleaseHeldGameKeys(bool releaseAll)
{
	if (Keyboard* keys = GameKeys())
	{
		for (const KeyListEntry& key : KEY_LIST)
			if (keys->IsKeyDown(key.mask))
				keys->ReleaseKey(key.keyCode);
		if (releaseAll)
			keys->ReleaseAllKeys();
		keys->ClearAllKeys();
	}
	if (m_pPad)
		m_pPad->ClearAllKeys();
	Root* root = Singleton<Root>::msSingleton;
	if (TouchPad* touch = root ? root->GetTouchPad() : nullptr)
		touch->reset();
}

void GSLevel::Enter()
{
	m_bExited = false;
	Game::RegisterCurrentLevel(this);
	if (Graphics* g = Graphics::Current())
		g->ResetWorldScale();
	if (!m_pLinePhysics)
	{
		m_pLinePhysics = new CLinePhysics();
		m_bOwnLinePhysics = true;
	}
	m_loadState = 0;
	m_loadingStep = 0;
	m_failedStep = -1;
	if (!m_pPad)
		m_pPad = new IPhonePad();

	const int type = Game::m_curLevelType;
	int huds = 1;
	if (type == LEVEL_TYPE_SPACE_RACE || type == LEVEL_TYPE_ENDING)
		m_pPad->SetButtonMode(BUTTON_MODE_TILT);
	else if (type == LEVEL_TYPE_BUNGEE)
		m_pPad->SetButtonMode(BUTTON_MODE_JUMP_ONLY);
	else
		huds = Game::GetMaxLocalLoadPlayers();
	ReleaseHuds();
	for (int i = 0; i < huds; ++i)
		m_huds.push_back(std::make_unique<UInterface>(i));
	UInterface::RefreshLua();
	if (!UInterface::InitLoading())
	{
		FailLoading("loading screen", "cannot be prepared");
		return;
	}

	if (!m_pEffectManager)
		m_pEffectManager = new CEffectManager();
	if (!m_pForegroundManager)
		m_pForegroundManager = std::make_unique<CForegroundAnimManager>(&m_camera);
	if (!m_pBonusManager)
		m_pBonusManager = new BonusManager();
	m_spaceObjectManagerIndex = -1;
	if (Game::GetCurLevelId() >= 0)
		Game::SaveGameCurLevel(Game::GetCurLevelId());
	ReleaseHeldGameKeys(true);
	if (Game::GetCurLevelId() >= 0)
		Game::ClearAchievementZovDead(0, Game::GetCurLevelId());
	// The first level of a world: the world's "never died" record starts again.
	static const wchar_t* const kWorldStarts[] = {
		L"scrapTown", L"inferno_1", L"underWater_1", L"bungee_01", L"lab_01", L"doggy", L"organ", L"thorn_01"};
	for (const wchar_t* name : kWorldStarts)
		if (IsLevelNamed(name))
			Game::playersAchievement[0].m_bDied2 = false;
	SetLevelTraceClock(&GameClockTime);
	level_trace("level: %d entered\n", Game::GetCurLevelId());
	if (const wchar_t* title = UInterface::LoadingTitle())
		level_trace("level: loading screen shows \"%s\"\n", LangMgr::UnicodeToUTF8(title).c_str());

	// The level editor builds its windows for this level (it stays hidden until F2).
	Root* root = Singleton<Root>::msSingleton;
	if (root && root->m_device && root->m_device->getGUIEnvironment())
		GetIGMEditor()->Init(root->m_device, this);
}

void GSLevel::Exit()
{
	if (m_bExited)
		return;
	m_bExited = true;
	if (IGMEditor* editor = FindIGMEditor())
		editor->ForgetLevel(this);
	if (InGameMediaPlayer* player = MusicPlayer())
	{
		player->SwitchState(0);
		player->ShutDown(false);
	}
	Game::CleanRebirthPointData();
	Game::CleanCheckPointData(-1);
	// Leaving the main level (or toward no level) ends its run: its time and the players' level
	// results start again.
	if ((IsMainLevelEnd() || Game::m_nextLevelId < 0) && (m_loadState != 0 || m_loadingStep > 0))
	{
		Game::m_mainLevelTimeForRecord = 0;
		Game::InitPlayers_Achievement(true, -1);
		Game::m_curLevelEnemyCount.clear();
	}
	ResetTickPerFrame();
	if (Game::m_nextLevelId == -1)
		Game::CleanStartPosition();

	m_pTrophyIcons.reset();
	m_pMenuSprite.reset();
	ReleaseBackdrops();
	ReleaseHintsAndTexts();
	m_sortedActors.clear();
	ReleaseAllActors();
	ReleaseAllTriggers();
	if (Physics* physics = Singleton<Physics>::msSingleton)
		physics->Destroy();
	// Lines someone else handed to the level stay theirs.
	if (m_bOwnLinePhysics)
	{
		SAFE_DELETE(m_pLinePhysics);
		m_bOwnLinePhysics = false;
	}
	if (m_pPad)
	{
		m_pPad->Release();
		SAFE_DELETE(m_pPad);
	}
	ReleaseHuds();
	SAFE_DELETE(m_pEffectManager);
	m_pForegroundManager.reset();
	SAFE_DELETE(m_pBonusManager);
	if (m_bMusicStarted || m_loadState != 0 || m_loadingStep > 0)
		Game::ReleaseAllResource();
	m_bMusicStarted = false;
}

void GSLevel::Resume()
{
	if (m_pHintDialog)
		m_pHintDialog->Refresh();
}

// -----------------------------------------------------------------------------------------------
// One frame

void GSLevel::CheckAndActivateActors()
{
	m_activeActors.set_used(0);
	const float x = m_camera.m_x, y = m_camera.m_y;
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		if (m_actors[i]->CheckActivate(x, y))
			ActivateActor(m_actors[i], false);
}

void GSLevel::CheckAndInActivateActors()
{
	m_activeActors.set_used(0);
	const float x = m_camera.m_x, y = m_camera.m_y;
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		if (m_actors[i]->CheckInActivate(x, y))
			InActivateActor(m_actors[i]);
}

void GSLevel::SortActiveActorsByDepth()
{
	m_sortedActors.set_used(0);
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		CActor* actor = m_actors[i];
		if (!actor->m_bActive)
			continue;
		const float z = actor->m_posZ;
		irr::u32 lo = 0, hi = m_sortedActors.size(), mid = hi / 2;
		while (hi > lo)
		{
			const float zm = m_sortedActors[mid]->m_posZ;
			if (z < zm)
				hi = mid;
			else if (z > zm)
				lo = mid + 1;
			else
				break;
			mid = (lo + hi) / 2;
		}
		m_sortedActors.insert(actor, mid);
	}
}

// The pause key: true when it ended the frame.
bool GSLevel::UpdatePause()
{
	Keyboard* keys = GameKeys();
	if (!keys || !keys->WasKeyReleased(GAME_KEY_PAUSE))
		return false;
	const int type = Game::m_curLevelType;
	if (type == LEVEL_TYPE_SPACE_RACE || Game::m_curLevelBackGroundType == 4)
		for (irr::u32 i = 0; i < m_backdropNodes.size(); ++i)
			if (m_backdropNodes[i])
				static_cast<BCBackdropSceneNode*>(m_backdropNodes[i])->m_scroll = 0.0f;
	ReleaseHeldGameKeys(false);
	if (type != LEVEL_TYPE_ENDING)
	{
		if (InGameMediaPlayer* player = MusicPlayer())
			player->SwitchState(0);
		// The menu covers the level: nothing of the level may run after this.
		GSManager::GetSingletonPtr()->PushGameState(GSManager::GS_IGM_MENU);
	}
	return true;
}

void GSLevel::Update()
{
	if (m_bResourceError)
	{
		// A level that failed to load goes back to the main menu; the change deletes it.
		if (GSManager::GetSingletonPtr()->GetCurrentState() == this)
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
		return;
	}
	if (IsResourceError())
		return;

	if (m_loadState != 2)
	{
		if (m_loadingStep >= 0)
		{
			UInterface::UpdateLoading();
			StartLoading();
			if (!UpdateLoading())
			{
				m_loadState = 2;
				return;
			}
		}
		if (m_loadingStep < 0)
			m_loadState = 2;
		ResetTutorial();
		return;
	}

	// The tutorial picture, then the start.
	if (m_loadingStep <= -2)
	{
		if (UpdateTutorial() || !m_bTutorialDone)
			return;
		UInterface::ReleaseLoading();
		Game::InitAchivementLevel1upNum();
		if (g_isInterrupted)
		{
			if (InGameMediaPlayer* player = MusicPlayer())
				player->SwitchState(0);
			m_loadingStep = -1;
			EndLoading();
			GSManager::GetSingletonPtr()->PushGameState(GSManager::GS_IGM_MENU);
			return;
		}
		if (InGameMediaPlayer* player = MusicPlayer())
			player->SwitchState(1);
	}
	EndLoading();
	m_loadingStep = -1;

	if (Game::m_bShowTrophyGot)
	{
		UpdateTrophyShow();
		return;
	}

	// The boss hint holds the level while it is shown.
	if (IsHintDialogReady() || m_bHintShown)
	{
		if (UpdateHint() && !m_bPlayerDying)
			return;
	}

	const float dt = static_cast<float>(GameClockStep());
	if (!m_bLevelEnded)
		Game::m_mainLevelTimeForRecord += GameClockStep();

	// The level's end takes the frame (and may replace the level: nothing after it). A pushed
	// state over the level (the in-game menu) must go before the level can be replaced.
	UpdateFlyAway();
	if (m_bLevelEnded)
	{
		if (GSManager::GetSingletonPtr()->GetCurrentState() == this)
			UpdateLevelEnd();
		return;
	}
	if (UpdateDeathAndRebirth(dt))
		return;

	// The free camera's hand-over: the heroes jump to where the camera looks.
	if (m_camera.GetCameraMode() == Camera::MODE_FREE)
	{
		Keyboard* keys = GameKeys();
		if (keys && keys->WasKeyPressed(GAME_KEY_SHOOT) && keys->IsKeyDown(kKeyMoveHeroesToCamera))
		{
			for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
				if (m_mainPlayers[i]->m_bActive)
					m_mainPlayers[i]->SetPosition(m_camera.m_x, m_camera.m_y, m_mainPlayers[i]->m_posZ);
			m_camera.SetCameraMode(Camera::MODE_FOLLOW);
			g_bMoveWormFreely = false;
		}
	}

	if (UpdateDeathSequence(dt))
		return;

	if (m_pBonusManager)
		m_pBonusManager->Update(dt);
	if (m_pPad)
		m_pPad->Update();
	for (irr::u32 i = 0; i < m_huds.size(); ++i)
		m_huds[i]->Update(dt);
	if (m_pEffectManager)
		m_pEffectManager->Update(dt);

	if (UpdatePause())
		return;

	if (m_bEditMode)
		UpdateEditPicking(); // the editor holds the actors and triggers still
	else
	{
		CheckAndActivateActors();
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
			if (m_actors[i]->m_bActive)
				m_actors[i]->Update();
		CheckAndInActivateActors();
		UpdateTriggers();
	}

	if (m_bDepthSort)
		SortActiveActorsByDepth();

	if (Physics* physics = Singleton<Physics>::msSingleton)
		if (physics->GetWorld())
			physics->Update();
	if (m_pLinePhysics)
		m_pLinePhysics->Update();
	m_camera.Update();
	UpdateBackGround();
	UpdateTextEffect(dt);

	ScrollSpaceBackdrops();
}

// -----------------------------------------------------------------------------------------------
// Drawing

void GSLevel::DrawLoading() const
{
	GFX_StartUIRender();
	UInterface::DrawLoading(static_cast<float>(m_loadingStep) / 11.0f);
	GFX_EndUIRender();
}

void GSLevel::ReleaseHuds()
{
	// First to last: the first HUD's release also frees the sprites every HUD shares.
	for (std::unique_ptr<UInterface>& hud : m_huds)
		hud.reset();
	m_huds.clear();
}

void GSLevel::DrawActorsAndEffects() const
{
	if (m_bDepthSort)
	{
		for (irr::u32 i = 0; i < m_sortedActors.size(); ++i)
			m_sortedActors[i]->Draw();
	}
	else
	{
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
			if (m_actors[i]->m_bActive)
				m_actors[i]->Draw();
	}
	if (m_pEffectManager)
		m_pEffectManager->Draw();
	if (m_pBonusManager)
		m_pBonusManager->Draw();
}

void GSLevel::RenderLayer(int layer, bool force) const
{
	m_renderLayerCalls.push_back(irr::core::position2d<int>(layer, force ? 1 : 0));
	if (layer == 4 || (force && layer <= 3 && !m_bRenderLayerOnce))
	{
		m_bRenderLayerOnce = true;
		DrawActorsAndEffects();
	}
	// What was batched so far goes on screen before the next layer group.
	if (Graphics* g = Graphics::Current())
		g->Flush2DCache();
}

void GSLevel::DrawLevel() const
{
	Graphics* g = Graphics::Current();
	if (!g)
		return;
	irr::video::IVideoDriver* driver = g->mVideoDriver;
	if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE)
	{
		PaintSpaceBackdrops();
		const int n = GetMainPlayerCount() > 0 ? GetMainPlayerCount() : 1;
		const int strip = LOGIC_SCREEN_WIDTH / n;
		for (int i = 0; i < n; ++i)
		{
			const_cast<GSLevel*>(this)->m_viewportPlayer = i;
			if (driver)
				driver->setScissor(irr::core::rect<irr::s32>(i * strip, 0, (i + 1) * strip, LOGIC_SCREEN_HEIGHT));
			const float x = static_cast<float>(static_cast<int>(((n - 1) * 0.5f - static_cast<float>(i)) * static_cast<float>(strip)));
			g->Start2DRender(x, 0.0f);
			DrawSpaceBackGround(i);
			g->End2DRender();
			g->Start2DRender(x, 0.0f);
			RenderLayer(4, true);
			g->End2DRender();
		}
		if (driver)
			driver->setScissor(irr::core::rect<irr::s32>(0, 0, LOGIC_SCREEN_WIDTH, LOGIC_SCREEN_HEIGHT));
		if (m_pBackGroundEffectManager)
			m_pBackGroundEffectManager->Draw();
		return;
	}

	g->Start2DRender(0.0f, 0.0f);
	DrawBackGround();
	if (m_pBackGroundEffectManager && (IsLevelNamed(L"zazuded") || IsLevelNamed(L"underWater_1") || IsLevelNamed(L"underWater_2")))
		m_pBackGroundEffectManager->Draw();
	g->End2DRender();

	const float ox = static_cast<float>(static_cast<int>(m_camera.m_x));
	const float oy = static_cast<float>(static_cast<int>(-m_camera.m_y));
	g->Start2DRender(ox, oy);
	DrawForeground(1);
	g->End2DRender();

	m_bRenderLayerOnce = false;
	g->Start2DRender(ox, oy);
	if (m_pLevelNode)
		m_pLevelNode->render(nullptr);
	// No background node, or one without layers (a level whose table names no background file):
	// the actors still show.
	if (!m_bRenderLayerOnce)
		RenderLayer(3, true);
	DrawForeground(0);
	g->End2DRender();

	g->StartUIRender();
	DrawForeground(-1);
	g->EndUIRender();
}

void GSLevel::Draw() const
{
	m_renderLayerCalls.set_used(0); // kept storage: a frame allocates nothing
	if (m_bResourceError || IsResourceError())
		return;
	if (m_loadingStep >= 0)
	{
		DrawLoading();
		return;
	}
	if (DrawTutorial())
		return;

	DrawLevel();

	if (IsLevelNamed(L"end"))
		if (InGameMediaPlayer* player = MusicPlayer())
			player->SwitchState(0);

	const bool covered = g_gsIGMMenu || m_bHintShown || Game::m_bShowTrophyGot;
	if (!covered)
	{
		GFX_StartUIRender();
		for (irr::u32 i = 0; i < m_huds.size(); ++i)
			m_huds[i]->Draw();
		DrawTextEffect();
		GFX_EndUIRender();
	}
	if (!covered && !IsLevelNamed(L"end") && m_pPad)
	{
		Graphics* g = Graphics::Current();
		if (g)
		{
			// The pad is laid out in screen units whatever the zoom.
			g->StartUIRender();
			m_pPad->Draw();
			g->EndUIRender();
		}
	}
	DrawRoundTitle();
	// The death animation in a 2D pass at (0, 0), then its white flash.
	if (m_bPlayerDying)
		UInterface::DrawZovDie();
	if (m_bHintShown)
		DrawHint();
	if (Game::m_bShowTrophyGot)
		DrawTrophyGot();
}

// -----------------------------------------------------------------------------------------------
// Services and queries

void GSLevel::ShowSubmarineTicker(CSubmarine* vehicle, bool shown)
{
	// The air countdown lives on the first player's HUD.
	if (!vehicle || m_huds.empty())
		return;
	if (shown)
		m_huds[0]->StartSubmaringTickDisplay(vehicle);
	else
		m_huds[0]->EndSubmarineTickDisplay(vehicle);
}

void GSLevel::GiveBonusAtom(CActor* player, int x, int y)
{
	CWormBase* hero = player ? player->AsHero() : nullptr;
	if (!hero || !m_pBonusManager)
		return;
	stBonus atom;
	atom.classId = BonusManager::BONUS_ATOM;
	atom.x = x;
	atom.y = y;
	atom.state = 1;
	m_pBonusManager->BonusAction(atom, hero, true);
}

void GSLevel::AddItemToBonusManager(const stBonus& bonus)
{
	if (m_pBonusManager && BonusManager::IsValidClass(bonus.classId))
		m_pBonusManager->Add(bonus);
}

void GSLevel::InactivateAll()
{
	m_activeActors.clear();
	m_sortedActors.clear();
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		InActivateActor(m_actors[i]);
}

int GSLevel::GetMainPlayerAliveCount() const
{
	int n = 0;
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
		if (m_mainPlayers[i]->m_bActive)
			++n;
	return n;
}

CWormBase* GSLevel::GetNearestMainPlayer(CActor* actor, int orientation) const
{
	if (m_mainPlayers.empty())
		return nullptr;
	CWormBase* best = nullptr;
	float bestDistance = 0.0f;
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
	{
		CWormBase* hero = m_mainPlayers[i];
		if (!hero->m_bActive)
			continue;
		const float dx = (orientation & 1) ? hero->m_posX - actor->m_posX : 0.0f;
		const float dy = (orientation & 2) ? hero->m_posY - actor->m_posY : 0.0f;
		const float d = dx * dx + dy * dy;
		if (!best || d < bestDistance)
		{
			best = hero;
			bestDistance = d;
		}
	}
	return best ? best : m_mainPlayers[0];
}

float GSLevel::GetWormJumpSpeedModifier() const
{
	return static_cast<float>(Game::m_curLevelWormJumpSpeedModifierX);
}

int GSLevel::GetHurtBoxDamagePercent() const
{
	return Game::m_curLevelSettings ? Game::m_curLevelSettings->m_hurtBoxDamagePercent : 0;
}

SCameraPlayer GSLevel::GetMainPlayerInfo(int i) const
{
	SCameraPlayer info;
	if (i < 0 || i >= GetMainPlayerCount())
	{
		info.alive = false;
		info.gameOver = true;
		return info;
	}
	CWormBase* hero = m_mainPlayers[static_cast<irr::u32>(i)];
	info.x = hero->m_posX;
	info.y = hero->m_posY;
	info.faceRight = hero->m_bFaceRight;
	info.speedX = hero->m_vel.X;
	info.alive = IsMainPlayerAlive(i);
	info.gameOver = IsMainPlayerGameOver(i);
	hero->FillCameraInfo(info);
	return info;
}

unsigned GSLevel::GetStateHash() const
{
	unsigned hash = 2166136261u;
	auto mix = [&hash](const void* data, size_t size) {
		const unsigned char* p = static_cast<const unsigned char*>(data);
		for (size_t i = 0; i < size; ++i)
			hash = (hash ^ p[i]) * 16777619u;
	};
	auto mixInt = [&mix](int v) { mix(&v, sizeof v); };
	auto mixFloat = [&mix](float v) { mix(&v, sizeof v); };
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		CActor* actor = m_actors[i];
		mixInt(actor->m_classID);
		mixFloat(actor->m_posX);
		mixFloat(actor->m_posY);
		mixInt(actor->m_bActive ? 1 : 0);
		mixInt(actor->m_HP);
		mixInt(actor->m_anim);
		mixInt(actor->m_aframe);
		// The state by its class: its address differs from run to run.
		const char* state = actor->GetCurrentState() ? typeid(*actor->GetCurrentState()).name() : "";
		mix(state, std::strlen(state));
	}
	mixFloat(m_camera.m_x);
	mixFloat(m_camera.m_y);
	return hash;
}

std::string GSLevel::DescribeState() const
{
	std::string text;
	char line[512];
	std::snprintf(line, sizeof line, "camera x=%.2f y=%.2f\n", m_camera.m_x, m_camera.m_y);
	text += line;
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		const CActor* actor = m_actors[i];
		const CState* state = actor->GetCurrentState();
		std::snprintf(line, sizeof line, "actor %u %s id=%d x=%.2f y=%.2f active=%d hp=%d state=%s anim=%d frame=%d\n", i,
			ActorStateTypeName(typeid(*actor)).c_str(), actor->m_ID, actor->m_posX, actor->m_posY,
			actor->m_bActive ? 1 : 0, actor->m_HP, state ? ActorStateTypeName(typeid(*state)).c_str() : "-",
			actor->m_anim, actor->m_aframe);
		text += line;
	}
	return text;
}
