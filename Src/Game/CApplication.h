#pragma once

// The application folder (appPath) is kept with the other process-wide values in GameGlobals.h,
// the development switches in DebugFlags.h: the game's services read them too.
#include "DebugFlags.h"

#include <memory>

class UniqueTimer;
class FadeInOut;
class IGPSendInfo;
class ExampleEventReceiver;
class BCTextSceneNode;
class InGameMediaPlayer;
class CMemoryStream;

namespace irr
{
struct SEvent;
}

//! The game's application object: owns the game clock, the screen fade, the text layer and the
//! in-game music player, and fixes the order in which the game's services start, update, draw
//! and stop. The shell makes exactly one after the engine device and Root exist.
class CApplication
{
public:
	//! Creates the game clock, the scratch stream, the fade and the event receiver, and installs
	//! the game's hooks into the services.
	CApplication();
	virtual ~CApplication();

	//! One frame of logic; elapsedMs is the real time since the previous game frame.
	virtual void Update(int elapsedMs);
	//! One frame of drawing, between the driver's begin and end of scene.
	virtual void Render();
	//! Brings the game's services up; false at the first step that fails.
	virtual bool StartUp();
	//! Stops the game's services; the caller deletes the application afterwards.
	virtual void ShutDown();
	//! Mounts every "*.zip" of "data/update" as an archive; false without that folder.
	virtual bool DetectUpdate();

	UniqueTimer* GetTimer() const { return m_timer.get(); }
	FadeInOut* GetFade() const { return m_fade.get(); }
	BCTextSceneNode* GetTextLayer() const { return m_textLayer; }
	InGameMediaPlayer* GetMediaPlayer() const { return m_mediaPlayer; }

	std::unique_ptr<UniqueTimer> m_timer;
	std::unique_ptr<FadeInOut> m_fade;
	bool m_isInIGP;       // the catalogue runs
	bool m_IGPClosed;     // the catalogue reported that it finished
	std::unique_ptr<IGPSendInfo> m_IGPSendInfo; // made by the catalogue's state on its first entry
	std::unique_ptr<ExampleEventReceiver> m_eventReceiver;
	BCTextSceneNode* m_textLayer;      // a scene node: dropped, not deleted
	InGameMediaPlayer* m_mediaPlayer;  // a process singleton, deleted with the others at exit
	std::unique_ptr<CMemoryStream> m_scratchStream;
};

//! The level editor floats over the game and lives with the game states, which hand it to the
//! application at start-up (RegisterGameStates): it sees key and mouse events before the game's
//! devices, draws after the game's frame and is released when the application shuts down.
//! Without it the events go to the game and nothing more is drawn.
struct EditorHooks
{
	//! True when the editor used the event.
	bool (*onEvent)(const irr::SEvent& event) = nullptr;
	void (*render)() = nullptr;
	void (*release)() = nullptr;
};
void SetEditorHooks(const EditorHooks& hooks);

//! The device language is none of the six the game speaks (the splash then offers a choice).
extern bool gSysLangNotSupport;

//! The codes of the six languages the game speaks, by language id (0 English ... 5 Japanese).
extern const char* const GAME_LANGUAGE_CODES[6];

//! Maps a device language code to a language id (0 English ... 5 Japanese); unknown codes give
//! English and set *supported to false.
int MapDeviceLanguage(const char* code, bool* supported);

//! Writes the live settings (volumes, pad scheme, language, tilt sensitivity, re-orientation) to
//! the option file; called when the application terminates.
void SaveGameOptions();

//! The game's reaction to the application resigning (true) or regaining (false) the active
//! state: held game keys are let go and the music player is told; on resigning, a running level
//! that is loaded and not showing its tutorial picture is paused under the in-game menu.
void SetInterrupt(bool interrupted);

//! Stops the user's music (when the application terminates).
void StopInGameMediaPlayer();
