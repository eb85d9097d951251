#pragma once

// The running game driven as `marrowick --headless --fixed-step` runs it, and the scenes the frame
// benchmark measures: each a game state reached through the screens before it, in the game's flow
// from start-up to a busy level where the hero fights. The frame benchmark times the scenes; a
// test runs each for a few frames so that none of them goes out of reach unnoticed.

#include <string>

class DesktopControls;
class MarrowickAppDelegate;

namespace bench
{
class BenchGame
{
public:
	BenchGame();
	~BenchGame();
	BenchGame(const BenchGame&) = delete;
	BenchGame& operator=(const BenchGame&) = delete;

	//! Builds the game on the bundle in `bundleDir` as the program does, headless, with a hidden
	//! window of the given size; a documents folder of its own under /tmp.
	bool Start(const std::string& bundleDir, int windowWidth, int windowHeight, std::string& error);
	//! Deletes the game and its documents folder.
	void Stop();

	//! One frame as the program's loop runs it on the fixed step, finished (glFinish); the scene's
	//! play for the frame comes first.
	void Frame();
	int StateId() const;
	bool FadeOver() const;
	//! A finger down and up at a landscape point, a frame apart.
	void Tap(float x, float y);
	//! A desktop key (irr::EKEY_CODE) down or up, as the program's keyboard handling takes it.
	void Key(int key, bool down);

	//! What the scene does on each of its frames (the hero's fighting), with the frame's number
	//! since it was set; null for nothing.
	void SetPlay(void (*play)(BenchGame&, long));

private:
	MarrowickAppDelegate* m_delegate = nullptr;
	DesktopControls* m_controls = nullptr;
	std::string m_documents;
	long m_frame = 0;
	void (*m_play)(BenchGame&, long) = nullptr;
	long m_playFrame = 0;
};

struct SScene
{
	const char* Name;
	const char* What;
	int State;
	//! The input that leaves the scene before it for this one; null when time does. False when
	//! the way in failed (said on the error stream).
	bool (*Enter)(BenchGame&);
};

//! The scenes in the game's flow: each is reached from the one before.
extern const SScene kScenes[];
extern const int kSceneCount;

//! Frames run in a steady scene before it counts as reached.
constexpr int kWarmUpFrames = 20;

//! Enters the scene from the one before and runs frames until it is steady (its state current,
//! the screen fade over, kWarmUpFrames frames run); false when it never comes.
bool Reach(BenchGame& game, const SScene& scene);

//! What loading a level cost: from the change of state that enters it to the end of the frame
//! that finished its loading; CPU of the whole process and wall time in seconds.
struct SLevelLoad
{
	int Frames = 0;
	double Cpu = 0.0;
	double Wall = 0.0;
};
//! Enters level `index` of the level table (from 0) from the current state, as the level select
//! does, and runs its loading frames, one step a frame as the game paces them. False with the
//! reason when it does not load.
bool LoadLevel(BenchGame& game, int index, SLevelLoad& load, std::string& error);
} // namespace bench
