#pragma once

// The glue between the game and the community client: the one object, for the whole process,
// that creates the client root when the player enters the community, runs it once a frame in
// place of the game, hands it the touches, and deletes it when it has finished. The game sees it
// only as its CommunityHost; the client sees the game only through what this object gives it
// (folders, language, touches).

#include "CommunityHost.h"

#include <string>

namespace tslive
{
class CTSLive;
}

class CTSLiveobject : public CommunityHost
{
public:
	//! resourceFolder holds the client's packs and "oconf.bar"; documentsFolder its saved files.
	CTSLiveobject(const std::string& resourceFolder, const std::string& documentsFolder);
	~CTSLiveobject() override;
	CTSLiveobject(const CTSLiveobject&) = delete;
	CTSLiveobject& operator=(const CTSLiveobject&) = delete;

	void startRun() override { m_bRunning = true; }
	void stopRun() { m_bRunning = false; }
	bool isRunning() const override { return m_bRunning; }
	void notifyTrophy(int id) override { NotifyTrophy(id); }

	//! True when a client exists and has finished.
	bool isTerminal() const;
	//! Creates the client root (the host handles are opaque; the language is the game's).
	void createTSLive(void* application, void* window, void* view, int, char*);
	void SetOrientation(bool landscapeRight);
	//! One client frame: the screen cleared to opaque black, then the client's Update.
	void update();
	//! Deletes the client.
	void removeTSLive();
	void touchesBegan(float x, float y) { Touch(x, y, true); }
	void touchesMove(float x, float y) { Touch(x, y, true); }
	void touchesEnded(float x, float y) { Touch(x, y, false); }
	//! The keyboard's Escape while no text entry takes it: the client's page goes back, as its
	//! back button does. False while no client runs (the key is the game's then).
	bool backKey();

	//! Marks a trophy as earned in the client's trophy file.
	static void NotifyTrophy(int id);
	//! The game's side of an accepted invitation to play (mode, the inviting friend's name): this
	//! game has no game with a friend, so it only notes it in the trace; the client closes itself
	//! afterwards and the game returns to the main menu. The object hands it to the client's
	//! invitation screen while it exists.
	static void AutoStartGame(int mode, const char* name);
	//! The client language of a game language (Japanese takes the client's second slot, "JA").
	static int ClientLanguage(int gameLanguage);
	//! "GGI" of "oconf.bar" (0 without the file or the key).
	int GetGGI() const { return m_ggi; }
	tslive::CTSLive* GetClient() const { return m_pTSLive; }

	//! Reads the game id from the text of "oconf.bar".
	static int ReadGGI(const std::string& text);

private:
	void LoadConfig();
	void Touch(float x, float y, bool pressed);
	//! A trace line whenever the top screen, its page, the screens' depth, what it shows or
	//! whether it waits for the services changes: scripts wait for the screen they act on.
	void TraceScreen();

	bool m_bRunning = false;
	tslive::CTSLive* m_pTSLive = nullptr;
	int m_ggi = 0;
	std::string m_tracedScreen;
};
