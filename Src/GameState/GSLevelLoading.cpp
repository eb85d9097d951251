// Loading a level: thirteen steps, one a frame behind the loading screen, each reading one part of
// the level (sounds, bonuses, physics, triggers, actors, camera and hint, HUDs, effects,
// backdrops, carried player data, music) and the fade-in at the end. A failing step stops the
// level with the resource error, naming the file and the step.
#include "GSLevel.h"
#include "PlatformLog.h"

#include "AnimObject2D.h"
#include "BonusManager.h"
#include "CAttachActorManager.h"
#include "CEffectManager.h"
#include "CEyeWindow.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "FadeInOut.h"
#include "Game.h"
#include "GameGlobals.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "Physics.h"
#include "Root.h"
#include "Typeable.h"
#include "UInterface.h"
#include "CApplication.h"

#include "IFileSystem.h"
#include "IXMLReader.h"
#include "IrrlichtDevice.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace
{

constexpr int kLastLoadingStep = 12;
constexpr int kStepWaitForLoadingScreen = 11;
constexpr unsigned kFadeInMs = 1500;

const char* const kTextEffectSprite = "data/2d/font_big.bsprite";
const char* const kTrophySprite = "data/2d/tslive.bsprite";
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
const char* const kCowSprite = "data/2d/cow.bsprite";

// What each step reads, for the failure report.
const char* const kStepNames[] = {"music player", "sound banks", "bonuses", "physics", "triggers", "actors",
	"trigger links", "camera and boss hint", "HUDs", "effects", "backdrops", "carried player data", "music"};

irr::io::IFileSystem* FileSystem()
{
	Root* root = Singleton<Root>::msSingleton;
	return root && root->m_device ? root->m_device->getFileSystem() : nullptr;
}

bool IsLevelNamed(const wchar_t* name)
{
	const int index = Game::GetLevelIdxByName(name);
	return index >= 0 && index == Game::GetCurLevelId();
}

// The first of the files that cannot be found, else the first one: the file a step blames.
std::string Blame(std::initializer_list<const char*> files)
{
	irr::io::IFileSystem* fs = FileSystem();
	const char* first = nullptr;
	for (const char* f : files)
	{
		if (!f || !*f)
			continue;
		if (!first)
			first = f;
		if (fs && !fs->existFile(f))
			return f;
	}
	return first ? first : "level data";
}

// The effect types of the level (after the five every level has).
void LevelEffects(irr::core::array<CEffect::MZ_EFFECT_TYPE>& types)
{
	typedef CEffect E;
	for (E::MZ_EFFECT_TYPE t : {E::EFFECT_SHOOT, E::EFFECT_BONUS, E::EFFECT_SMOKE, E::EFFECT_DIE, E::EFFECT_DUST})
		types.push_back(t);
	if (IsLevelNamed(L"scrapTown"))
	{
		types.push_back(E::EFFECT_TYRE);
		types.push_back(E::EFFECT_DOG_HP_BONUS);
	}
	else if (IsLevelNamed(L"inferno_2"))
	{
		types.push_back(E::EFFECT_STONE);
		types.push_back(E::EFFECT_SNOWMAN_SHOOT);
		types.push_back(E::EFFECT_SNOWMAN_WHIP);
	}
	else if (IsLevelNamed(L"inferno_1"))
		types.push_back(E::EFFECT_STONE);
	else if (IsLevelNamed(L"underWater_1") || IsLevelNamed(L"underWater_2"))
		types.push_back(E::EFFECT_BUBBLES);
	else if (IsLevelNamed(L"thorn_01") || IsLevelNamed(L"thorn_02"))
		types.push_back(E::EFFECT_MAGGOT_SHOOT); // the maggot's hit flash, where the maggot fights
	else if (IsLevelNamed(L"lab_01") || IsLevelNamed(L"lab_03"))
		types.push_back(E::EFFECT_BOMB);
}

// The last failure of a level load, kept for whoever reports it once the level is gone.
std::string s_lastFailure;

} // namespace

const char* GSLevel::GetLastLoadFailure()
{
	return s_lastFailure.c_str();
}

void GSLevel::ForgetLastLoadFailure()
{
	s_lastFailure.clear();
}

void GSLevel::FailLoading(const char* file, const char* problem)
{
	FailStep(-1, file, problem);
}

void GSLevel::FailStep(int step, const char* file, const char* problem)
{
	m_failedStep = step;
	// A loader that met a missing or broken file may have said so already, as the game's resource
	// error: the level takes that report over, and the game goes on in the menu.
	std::string reported = GetGameFailure();
	if (IsResourceError() || !reported.empty())
		ClearGameFailure();
	std::string what = step < 0 ? std::string("entering the level")
		: std::string("loading step ") + std::to_string(step) + " (" + (step <= kLastLoadingStep ? kStepNames[step] : "finish") + ")";
	if (!reported.empty())
		what += ": " + reported;
	else
		what += std::string(": ") + (file ? file : "?") + ": " + (problem ? problem : "cannot be used");
	s_lastFailure = what;
	m_bResourceError = true;
	m_loadState = 2;
	Platform_Log(PlatformLogLevel::Error, "the level stops at %s", what.c_str());
}

bool GSLevel::NoteLoadProblem(const std::string& file, const std::string& problem)
{
	m_loadProblemFile = file;
	m_loadProblem = problem;
	return false;
}

void GSLevel::FailStepAsNoted(int step, const std::string& file, const char* problem)
{
	if (m_loadProblem.empty())
		FailStep(step, file.c_str(), problem);
	else
		FailStep(step, m_loadProblemFile.c_str(), m_loadProblem.c_str());
}

bool GSLevel::UpdateLoading()
{
	const int step = m_loadingStep;
	m_loadProblemFile.clear();
	m_loadProblem.clear();
	const bool ok = RunLoadingStep(step);
	++m_loadingStep;
	return ok;
}

bool GSLevel::RunLoadingStep(int step)
{
	switch (step)
	{
	case 0:
		if (InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton)
			player->StartUp();
		return true;

	case 1:
	{
		CSoundManager* sound = Singleton<CSoundManager>::msSingleton;
		// Without a started sound engine (no audio device) the level plays silent.
		if (!sound || !sound->m_bStarted)
			return true;
		if (!sound->LoadSound("ALL_LEVEL") || !sound->LoadSound(Game::m_curLevel_SoundBank.c_str()))
		{
			FailStep(step, Game::m_curLevel_SoundBank.c_str(), "the sound bank cannot be loaded");
			return false;
		}
		return true;
	}

	case 2:
		if (!LoadBonusManager())
		{
			if (m_failedStep < 0)
				FailStep(step, Blame({Game::m_curLevelBonusFile.c_str()}).c_str(), "the bonus file cannot be read");
			return false;
		}
		return true;

	case 3:
		if (!LoadPhyEnv())
		{
			FailStep(step, Blame({Game::m_curLevelPhyFile.c_str()}).c_str(), "the physics file is missing or damaged");
			return false;
		}
		return true;

	case 4:
		if (!LoadTriggers(nullptr))
		{
			FailStepAsNoted(step, Blame({Game::m_curLevelTriggersFile.c_str()}),
				"the trigger file is missing or holds data the level cannot use");
			return false;
		}
		return true;

	case 5:
	{
		// The eye windows forget their eyeballs before the pool that owns them is emptied.
		CEyeWindow::ResetFlyEyePool();
		Singleton<CAttachActorManager>::GetSingletonPtr()->Reset();
		if (!LoadLayers(nullptr))
		{
			FailStepAsNoted(step, Blame({Game::m_curLevelLayerFile.c_str()}),
				"the actors file is missing, damaged, or names an actor that cannot be made");
			return false;
		}
		return CheckMainPlayers();
	}

	case 6:
		ActorTriggerBanded();
		return true;

	case 7:
		RePositionCamera();
		if (Game::m_curLevelType == LEVEL_TYPE_BUNGEE)
		{
			if (IsLevelNamed(L"bungee_01"))
				m_round = 0;
			else if (IsLevelNamed(L"bungee_02"))
				m_round = 1;
			else if (IsLevelNamed(L"bungee_03"))
				m_round = 2;
			// A duel that plays its rounds in one level restarts in the round it was left in.
			if (s_duelRestartLevel == Game::GetCurLevelId())
			{
				m_round = s_duelRestartRound;
				level_trace("level: the bungee duel starts again in round %d\n", m_round + 1);
			}
		}
		s_duelRestartLevel = -1;
		s_duelRestartRound = 0;
		m_bHintShown = false;
		if (!CreateHintDialog())
		{
			FailStep(step, kMenuSprite, "the boss hint dialog cannot be made");
			return false;
		}
		return true;

	case 8:
		for (irr::u32 i = 0; i < m_huds.size(); ++i)
			if (!m_huds[i]->Load())
			{
				FailStep(step, "HUD", "the HUD's resources cannot be loaded, or its player has no hero it can show");
				return false;
			}
		return true;

	case 9:
		if (!LoadEffects())
		{
			if (m_failedStep < 0)
				FailStep(step, "effect sprites", "an effect's sprite cannot be loaded");
			return false;
		}
		if (!LoadTextEffect())
		{
			FailStep(step, kTextEffectSprite, "the big text sprite cannot be loaded");
			return false;
		}
		if (m_pPad)
			m_pPad->Init();
		return true;

	case 10:
	{
		// The trophy screen's sprites are optional: they are loaded only when they are there.
		irr::io::IFileSystem* fs = FileSystem();
		if (fs && fs->existFile(kTrophySprite))
		{
			m_pTrophyIcons = std::make_unique<AnimObject2D>();
			m_pTrophyIcons->Load(kTrophySprite, true);
		}
		if (fs && fs->existFile(kMenuSprite))
		{
			m_pMenuSprite = std::make_unique<AnimObject2D>();
			m_pMenuSprite->Load(kMenuSprite, true);
		}
		for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
		{
			m_mainPlayers[i]->m_playerIndex = static_cast<int>(i);
			m_mainPlayers[i]->SetLocalPlayer(true);
		}
		if (!LoadBackground())
		{
			FailStepAsNoted(step, Game::m_curLevelSceneNodeFile.c_str(), "a backdrop is missing or damaged");
			return false;
		}
		return true;
	}

	case kStepWaitForLoadingScreen:
		// The loading screen shows its last picture first: the step comes again next frame.
		if (!UInterface::ms_bDrawLoadingOver)
		{
			--m_loadingStep;
			return true;
		}
		Game::LoadLevelData(true);
		return true;

	case kLastLoadingStep:
		if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		{
			const std::string music = std::string("MUSIC/") + Game::m_curLevelBG_Sound.c_str();
			sound->PlaySoundAsBG(music.c_str(), -1);
		}
		m_bMusicStarted = true;
		return true;

	default:
		// Finished: the level fades in from black.
		if (Root* root = Singleton<Root>::msSingleton)
			if (CApplication* app = root->m_application)
				if (FadeInOut* fade = app->GetFade())
				{
					fade->setColor(irr::video::SColor(255, 0, 0, 0), irr::video::SColor(0, 0, 0, 0));
					fade->fadeIn(kFadeInMs);
				}
		m_loadingStep = -3;
		return true;
	}
}

bool GSLevel::CheckMainPlayers()
{
	// A platform or falling level needs a hero for every HUD: the HUDs and the attached actors
	// read main players by index.
	const int type = Game::m_curLevelType;
	if (type != LEVEL_TYPE_PLATFORM && type != LEVEL_TYPE_FALLING)
		return true;
	const int needed = Game::GetMaxLocalLoadPlayers();
	if (GetMainPlayerCount() < needed)
	{
		FailStep(5, Game::m_curLevelLayerFile.c_str(),
			"the actors file holds no hero the game can use (a class 1 record the difficulty and player count allow)");
		return false;
	}
	// Their HUDs show the platform hero's hit points, lives and weapons: a main player of another
	// kind (a space or bungee body) cannot stand in for him.
	for (int i = 0; i < needed; ++i)
		if (GetMainPlayer(i)->GetType() != MZ_TAG_HERO)
		{
			FailStep(5, Game::m_curLevelLayerFile.c_str(),
				("main player " + std::to_string(i) + " is not the platform hero, which this level type needs").c_str());
			return false;
		}
	return true;
}

bool GSLevel::LoadEffects()
{
	irr::core::array<CEffect::MZ_EFFECT_TYPE> types;
	LevelEffects(types);
	for (irr::u32 i = 0; i < types.size(); ++i)
		if (!m_pEffectManager->Push(types[i]))
		{
			FailStep(9, ("effect type " + std::to_string(static_cast<int>(types[i]))).c_str(), "its sprite cannot be loaded");
			return false;
		}
	return true;
}

bool GSLevel::LoadPhyEnv()
{
	return Singleton<Physics>::GetSingletonPtr()->Create(Game::m_curLevelPhyFile.c_str());
}

void GSLevel::RePositionCamera()
{
	m_camera.ShakeMe(Camera::SHAKE_NONE);
	switch (Game::m_curLevelType)
	{
	case LEVEL_TYPE_SPACE_RACE:
		m_camera.SetPosition(0.0f, 0.0f);
		m_camera.SetCameraMode(0);
		m_bDepthSort = true;
		break;
	case LEVEL_TYPE_BUNGEE:
		m_camera.SetPosition(800.0f, 350.0f);
		m_camera.SetCameraMode(Camera::MODE_BUNGEE);
		break;
	default:
		if (!m_mainPlayers.empty())
			m_camera.SetPosition(m_mainPlayers[0]->m_posX, m_mainPlayers[0]->m_posY);
		else
			// Nobody to follow (the ending scene): the view rests on the middle of the playing area.
			m_camera.SetPosition(static_cast<float>(Game::m_curLevelRightFringe) * 0.5f,
				static_cast<float>(Game::m_curLevelBottomFringe) * 0.5f);
		m_camera.SetCameraMode(Camera::MODE_FOLLOW);
		m_bDepthSort = false;
		break;
	}
}

bool GSLevel::LoadBonusManager()
{
	if (!m_pBonusManager)
		m_pBonusManager = new BonusManager();
	m_pBonusManager->Release();
	if (!m_pBonusManager->Init())
	{
		FailStep(2, BonusManager::SPRITE_FILE, "the bonus sprite cannot be loaded");
		return false;
	}
	const char* path = Game::m_curLevelBonusFile.c_str();
	if (!path[0])
		return true;
	std::string problem;
	if (!m_pBonusManager->LoadBonusFile(path, &problem))
	{
		FailStep(2, Blame({path}).c_str(), problem.c_str());
		return false;
	}
	return true;
}

bool GSLevel::SaveBonusManager(const char* folder, std::string* failure)
{
	irr::io::IFileSystem* fs = FileSystem();
	if (!fs || !m_pBonusManager || Game::m_curLevelBonusFile.empty())
		return false;
	std::string target = std::string(fs->getFileBasename(Game::m_curLevelBonusFile, false).c_str()) + "_saved.xml";
	if (folder && *folder)
		target = std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/") + target;
	else if (appPath[0])
		target = std::string(appPath) + target;
	const std::vector<stBonus>& bonuses = m_pBonusManager->GetBonuses();
	return WriteXmlFileSafely(
		target, [&bonuses](irr::io::IXMLWriter* writer) { return BonusManager::WriteBonusFile(writer, bonuses); }, failure);
}
