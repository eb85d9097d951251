/*
 * Runs the game without a visible window on a virtual clock and brings it to scenes that can be
 * measured. BenchGame builds the window, view and controls; its Frame draws once and then moves
 * the clock on by a sixtieth of a second. Reach calls a scene's Enter function, if it has one, and
 * runs frames until the wanted state has settled. LoadLevel instead times the way into one level.
 * TapTheSplash acts on whatever is showing, so the splash has to be reached before the menu.
 */
#include "BenchScenes.h"

#include "BenchSupport.h"

#include "ActorRecord.h"
#include "CActor.h"
#include "CApplication.h"
#include "CWormBase.h"
#include "CEffectManager.h"
#include "DesktopControls.h"
#include "EAGLView.h"
#include "FadeInOut.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameClock.h"
#include "GameShell.h"
#include "GameState.h"
#include "MarrowickAppDelegate.h"
#include "Root.h"

#include "PlatformDevice.h"
#include "PlatformGLES.h"
#include "PlatformHttp.h"
#include "PlatformLocale.h"
#include "PlatformLog.h"
#include "PlatformWindow.h"

#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench
{
namespace
{
// Frames a scene may take to become steady.
constexpr int kLongestWay = 1200;
} // namespace

BenchGame::BenchGame() = default;

BenchGame::~BenchGame()
{
	Stop();
}

// The virtual clock, language and bundle path are set before the view starts the game. After a
// failure, whatever was already made stays until Stop or the destructor removes it.
bool BenchGame::Start(const std::string& bundleDir, int windowWidth, int windowHeight, std::string& error)
{
	irr::os::Timer::setVirtualRealTime(true, 0);
	Platform_ForceLanguage("en");
	if (!RecordAppPath(bundleDir))
	{
		error = "the bundle path is too long";
		return false;
	}
	// mkdtemp writes the folder's name over the X characters, so this has to be a writable array.
	char documents[] = "/tmp/bench_game.XXXXXX";
	if (!mkdtemp(documents))
	{
		error = "no documents folder";
		return false;
	}
	m_documents = documents;

	PlatformWindowSettings settings;
	settings.headless = true;
	settings.width = windowWidth;
	settings.height = windowHeight;
	if (!Platform_OpenWindow(settings, error))
		return false;
	m_delegate = new MarrowickAppDelegate();
	m_delegate->glView = new EAGLView();
	EAGLView::Settings viewSettings;
	viewSettings.documentsFolder = m_documents;
	Platform_SetLogLevel(PlatformLogLevel::Error); // a benchmark prints its figures, not the game's lines
	if (!m_delegate->glView->initWithCoder(viewSettings) || !m_delegate->glView->IsApplicationStarted())
	{
		error = "the game did not start";
		return false;
	}
	m_controls = new DesktopControls();
	return true;
}

// Clears each member after releasing it, so the destructor's call after an explicit Stop finds
// nothing left to do.
void BenchGame::Stop()
{
	delete m_controls;
	m_controls = nullptr;
	delete m_delegate; // the view, everything it built, and the window
	m_delegate = nullptr;
	if (!m_documents.empty())
		std::filesystem::remove_all(m_documents);
	m_documents.clear();
}

void BenchGame::Frame()
{
	// The script's input is given before the view draws, so it can act in the same frame.
	if (m_play)
		m_play(*this, m_playFrame++);
	PlatformEvent event;
	// Window events are drained and dropped; the input of a run comes from Tap and Key.
	while (Platform_PollEvent(event))
	{
	}
	Platform_ReportAccelerationIfDue(irr::os::Timer::getRealTime() / 1000.0);
	m_delegate->glView->drawView();
	// Waits until GL has carried out the frame's commands, so their cost falls within this frame.
	glFinish();
	Platform_PollUrlRequests();
	// Differences of rounded totals keep the clock from drifting: the steps run 16, 17, 17 ms and
	// make 1000 ms after 60 frames, where a fixed 16 would make 960.
	const irr::u32 from = static_cast<irr::u32>(m_frame * 1000 / 60);
	const irr::u32 to = static_cast<irr::u32>((m_frame + 1) * 1000 / 60);
	irr::os::Timer::advanceVirtualRealTime(to - from);
	++m_frame;
}

int BenchGame::StateId() const
{
	const GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	return state ? static_cast<int>(state->GetStateId()) : -1;
}

bool BenchGame::FadeOver() const
{
	return Root::GetSingletonPtr()->m_application->GetFade()->isReady();
}

// Takes game coordinates and runs two frames, one with the finger down and one after it lifts, so
// a tap also moves the clock on.
void BenchGame::Tap(float x, float y)
{
	const irr::core::vector2df v = EAGLView::ViewPointForGamePoint(x, y);
	const EAGLView::Touch touch{1, v.X, v.Y, v.X, v.Y, 0.0, 1};
	m_delegate->glView->touchesBegan({touch});
	Frame();
	m_delegate->glView->touchesEnded({touch});
	Frame();
}

// Runs no frame itself: the key stays down until the caller sends the release.
void BenchGame::Key(int key, bool down)
{
	m_controls->OnKey(static_cast<irr::EKEY_CODE>(key), 0, down, false, false, false);
}

// The script's frame count restarts at 0 with each call; a null play ends the scripted input.
void BenchGame::SetPlay(void (*play)(BenchGame&, long))
{
	m_play = play;
	m_playFrame = 0;
}

namespace
{
// A level actor that walks to and fro around its start and raises an effect every 500 ms.
class BusyActor : public CActor
{
public:
	// Start phases lie 37 ms apart, so the actors do not turn or raise effects all at once: actor
	// 1 starts at 37, actor 28 at 1036 % 1000 = 36. The four effects are dealt out in turn.
	explicit BusyActor(int n) : m_phase(static_cast<float>(n * 37 % 1000)), m_effect(kEffects[n % 4]) {}
	bool LoadRes() override { return Load("data/2d/zov_all.bsprite", true); }
	bool HasCollision() override { return true; }
	void Activate() override
	{
		CActor::Activate();
		SetAnimation(1, -1, true);
	}
	void Update() override
	{
		if (!m_bActive)
			return;
		const float dt = static_cast<float>(GameClockStep());
		m_phase += dt;
		// Each 2000 ms cycle goes one second towards positive x and one second back. A 16 ms step
		// moves the actor 120 * 16 / 1000 = 1.92 units.
		const float speed = std::fmod(m_phase, 2000.0f) < 1000.0f ? 120.0f : -120.0f;
		SetFace2(speed > 0.0f);
		SetPosition(m_posX + speed * dt / 1000.0f, m_posY, m_posZ);
		// The remainder is below dt only in the frame that crosses a multiple of 500: with dt 16,
		// going from 490 to 506 leaves 6 and fires, while the next frame leaves 22. If no effect
		// is handed out, this one is skipped.
		if (std::fmod(m_phase, 500.0f) < dt)
			if (CEffect* effect = ::Game::m_Curlevel->m_pEffectManager->GetEffect(m_effect))
				effect->Play(m_posX, m_posY - 30.0f, 0.0f, 0);
		CActor::Update();
	}

private:
	static constexpr CEffect::MZ_EFFECT_TYPE kEffects[4] = {CEffect::EFFECT_DUST, CEffect::EFFECT_SMOKE,
		CEffect::EFFECT_DIE, CEffect::EFFECT_SHOOT};
	float m_phase;
	CEffect::MZ_EFFECT_TYPE m_effect;
};

constexpr int kBusyActors = 100;
constexpr int kFightWarmUpFrames = 300;

// Null unless the current state is a level; the id check is what permits the cast. Callers ask
// again after each frame, because a frame may change the state.
GSLevel* CurrentLevel()
{
	GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	return state && state->GetStateId() == GSManager::GS_LEVEL ? static_cast<GSLevel*>(state) : nullptr;
}

// Answers true without looking at the result; Reach finds out whether the menu came.
bool TapTheSplash(BenchGame& game)
{
	game.Tap(240.0f, 160.0f);
	return true;
}

// The hero fights where he stands: a whip and a shot every 20 frames, each with its sound, the
// keys held a few frames as a player's finger holds them.
void Fight(BenchGame& game, long frame)
{
	switch (frame % 20)
	{
	case 0: game.Key(irr::KEY_KEY_X, true); break;
	case 3: game.Key(irr::KEY_KEY_X, false); break;
	case 10: game.Key(irr::KEY_KEY_C, true); break;
	case 13: game.Key(irr::KEY_KEY_C, false); break;
	default: break;
	}
}

// From the main menu into the sample level (as the level select will), past its tutorial
// picture; then 100 actors are placed in view around the hero, and the hero starts fighting.
bool EnterBusyLevel(BenchGame& game)
{
	::Game::m_nextLevelId = ::Game::GetLevelIdxByName(L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
	// The limit of 60 frames ends the wait for a load that never finishes, and the check further
	// down reports it.
	for (int i = 0; i < 60 && CurrentLevel() && !CurrentLevel()->HasLoadingFinished(); ++i)
		game.Frame();
	game.Frame();
	game.Tap(240.0f, 160.0f);
	game.Frame();
	GSLevel* level = CurrentLevel();
	if (!level || level->m_loadingStep != -1 || level->GetMainPlayerCount() < 1)
	{
		std::fprintf(stderr, "bench: the sample level did not start (%s)\n",
			level ? (level->m_bResourceError ? GSLevel::GetLastLoadFailure() : "still loading") : "no level");
		return false;
	}
	const float heroX = level->GetMainPlayer(0)->m_posX, heroY = level->GetMainPlayer(0)->m_posY;
	for (int n = 0; n < kBusyActors; ++n)
	{
		// Fields not set below keep -1.
		short record[ACTOR_RECORD_SIZE];
		for (short& v : record)
			v = -1;
		record[CLASS_ID] = 13;
		record[ID] = static_cast<short>(100 + n);
		// Four rows of 25 actors: actor 27 has column 2 and row 1, so it stands at heroX + 60 + 72
		// and heroY - 90.
		record[POSX] = static_cast<short>(heroX + 60 + (n % 25) * 36);
		record[POSY] = static_cast<short>(heroY - (n / 25) * 90);
		record[EX_FLAGS] = 0;
		record[FRAME_ID] = 0;
		if (!level->AddCreatedActor(new BusyActor(n), record))
		{
			std::fprintf(stderr, "bench: a busy actor could not be placed (%s)\n", GSLevel::GetLastLoadFailure());
			return false;
		}
	}
	// The fight goes on for a while first: sounds overlap most once the first whips' sounds are
	// still playing when new ones start, and the sound pools have grown to that by then.
	game.SetPlay(Fight);
	for (int i = 0; i < kFightWarmUpFrames; ++i)
		game.Frame();
	return true;
}
} // namespace

// Each entry holds a name, a description, the state Reach waits for and the function that leads
// there, null where running frames is enough.
const SScene kScenes[] = {
	{"logo", "the maker's logo picture, its title animating", GSManager::GS_LOGO, nullptr},
	{"legal", "the legal notice picture", GSManager::GS_LEGAL, nullptr},
	{"splash", "the splash picture, its invitation blinking, the menu music streaming", GSManager::GS_SPLASH,
		nullptr},
	{"menu", "the main menu after the splash's fade to black", GSManager::GS_MAIN_MENU, TapTheSplash},
	{"level",
		"the sample level with 100 active actors walking, their effects, clouds, three background textures; "
		"the hero whips and shoots, each with its sound",
		GSManager::GS_LEVEL, EnterBusyLevel},
};
const int kSceneCount = static_cast<int>(sizeof(kScenes) / sizeof(kScenes[0]));

// Times the state change and the loading frames together. A bad index is refused before load is
// touched.
bool LoadLevel(BenchGame& game, int index, SLevelLoad& load, std::string& error)
{
	if (index < 0 || index >= ::Game::m_totalLevelNumber)
	{
		error = "no such level";
		return false;
	}
	// Frames has to start at 0, as it also bounds the loop below.
	load = SLevelLoad();
	const double cpu0 = ProcessCpuSeconds();
	const double wall0 = WallSeconds();
	::Game::m_nextLevelId = index;
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
	constexpr int kLongestLoad = 120;
	// Ends on success, on a resource error, when the level is no longer the current state, or
	// after 120 frames; the check after the timing tells these apart.
	while (load.Frames < kLongestLoad && CurrentLevel() && !CurrentLevel()->HasLoadingFinished() &&
		!CurrentLevel()->m_bResourceError)
	{
		game.Frame();
		++load.Frames;
	}
	load.Cpu = ProcessCpuSeconds() - cpu0;
	load.Wall = WallSeconds() - wall0;
	GSLevel* level = CurrentLevel();
	if (!level || !level->HasLoadingFinished())
	{
		error = level && level->m_bResourceError ? GSLevel::GetLastLoadFailure() : "the level did not finish loading";
		return false;
	}
	return true;
}

bool Reach(BenchGame& game, const SScene& scene)
{
	if (scene.Enter && !scene.Enter(game))
		return false;
	int steady = 0;
	for (int i = 0; i < kLongestWay && steady < kWarmUpFrames; ++i)
	{
		game.Frame();
		// Counts frames in a row, so a state merely passed through, or a fade starting again, sets
		// it back to 0. The search gives up after 1200 frames, 20 seconds of virtual time.
		steady = game.StateId() == scene.State && game.FadeOver() ? steady + 1 : 0;
	}
	return steady == kWarmUpFrames;
}
} // namespace bench
