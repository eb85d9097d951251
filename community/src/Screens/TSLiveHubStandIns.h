#pragma once

// Stand-ins for the screens the hub opens that are not built yet: friends, messages, profile and
// trophies. Each says what it stands for, shows the background and the Back button, and returns to
// the hub (which refreshes) when Back is pressed. The hub makes its screens through replaceable
// makers (TSLiveStateMenu::s_make...), so the real screens take their place there.

#include "TSLiveState.h"

#include <memory>
#include <string>

namespace tslive
{

class TSLiveStateStandIn : public TSLiveState
{
public:
	TSLiveStateStandIn(TSLiveStateHandler* handler, int state, const char* name);

	void SwitchState() override {}
	void Paint() override;
	int State() override { return m_state; }
	bool IsProcess() override { return false; }
	const std::string& GetName() const { return m_name; }

	static TSLiveState* MakeFriends(TSLiveStateHandler* handler);
	static TSLiveState* MakeMessages(TSLiveStateHandler* handler);
	static TSLiveState* MakeProfile(TSLiveStateHandler* handler);
	static TSLiveState* MakeTrophies(TSLiveStateHandler* handler);

private:
	int m_state;
	std::string m_name;
};

} // namespace tslive
