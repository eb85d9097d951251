#pragma once

#include <string>
#include <vector>

#include "GSManager.h"
#include "GameState.h"

namespace mwtest
{

//! The lines recording states write: "new 3", "enter 3", "update 3", "exit 3", "delete 3" ...
inline std::vector<std::string>& StateLog()
{
	static std::vector<std::string> log;
	return log;
}

//! Hands back the lines written so far and starts a new log.
inline std::vector<std::string> TakeStateLog()
{
	std::vector<std::string> taken;
	taken.swap(StateLog());
	return taken;
}

//! A game state that writes every call it gets, with its id, to the state log.
class RecordingState : public GameState
{
public:
	explicit RecordingState(GSManager::GameStateName id)
	{
		m_stateId = id;
		Log("new");
	}
	~RecordingState() override { Log("delete"); }

	void Enter() override { Log("enter"); }
	void Exit() override { Log("exit"); }
	void Update() override { Log("update"); }
	void Draw() const override { Log("draw"); }
	void Resume() override { Log("resume"); }

private:
	void Log(const char* what) const { StateLog().push_back(std::string(what) + " " + std::to_string(m_stateId)); }
};

//! For GSManager::SetStateCreator: every id becomes a recording state.
inline GameState* CreateRecordingState(GSManager::GameStateName id)
{
	return new RecordingState(id);
}

} // namespace mwtest
