// Stands in for the online community client's game-side object until that client exists.
#pragma once

#include <vector>

class CTSLive;

//! The game's handle on the online community client. There is no client to create yet: the
//! object keeps its running flag, and without a client every client call does nothing.
class CTSLiveobject
{
public:
	CTSLiveobject() : m_bRunning(false), m_pTSLive(nullptr) {}
	virtual ~CTSLiveobject() { removeTSLive(); }

	void startRun() { m_bRunning = true; }
	void stopRun() { m_bRunning = false; }
	bool isRunning() const { return m_bRunning; }

	//! Creates the client on the given application, window and view (none can be made yet).
	void createTSLive(void* application, void* window, void* view, int, char*) {}
	void SetOrientation(bool) {}
	//! True when the client exists and has finished.
	bool isTerminal() const { return false; }
	//! Deletes the client.
	void removeTSLive() { m_pTSLive = nullptr; }
	//! One client frame while the client exists.
	void update() {}
	void touchesBegan(float x, float y) {}
	void touchesMove(float x, float y) {}
	void touchesEnded(float x, float y) {}
	//! Marks a trophy as earned on the community service. Without a client the ids are only
	//! remembered, in the order they came.
	static void NotifyTrophy(int id) { s_notifiedTrophies.push_back(id); }
	static inline std::vector<int> s_notifiedTrophies;

	bool m_bRunning;
	CTSLive* m_pTSLive;
};
