#pragma once

// A stand-in for the hub screen until the hub is built: it is what the sign-in ends on. It shows
// the signed-in player's name over the background, and Back logs out (the player services and the
// chat) and returns to the login screen.

#include "TSLiveState.h"

namespace tslive
{

class TSLiveStateHubStandIn : public TSLiveState
{
public:
	explicit TSLiveStateHubStandIn(TSLiveStateHandler* handler);
	static TSLiveState* Make(TSLiveStateHandler* handler) { return new TSLiveStateHubStandIn(handler); }

	void OnMenuItemClicked(int id) override;
	void SwitchState() override {}
	void Paint() override;
	int State() override { return kHub; }
	bool IsProcess() override { return false; }
};

} // namespace tslive
