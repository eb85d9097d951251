#pragma once

// The screen that says the connection to the community service is lost. It shows over the screen
// that was on top when the loss was noticed; a press takes the player back to the login screen,
// stops the sign-in's keep-alives and signs the chat out.

#include "TSLiveState.h"

namespace tslive
{

class TSLiveStateDisconnect : public TSLiveState
{
public:
	//! Message box text and title.
	static constexpr int kTextId = 174, kTitleId = 22;

	TSLiveStateDisconnect(TSLiveStateHandler* handler, TSLiveState* below);

	bool HandleEvent(_event e) override;
	void SwitchState() override {}
	void Paint() override;
	int State() override { return kDisconnect; }
	bool IsProcess() override { return true; }

	//! The root's factory for it.
	static TSLiveState* Make(TSLiveStateHandler* handler, TSLiveState* below);

private:
	TSLiveState* m_below;
};

} // namespace tslive
