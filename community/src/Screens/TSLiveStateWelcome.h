#pragma once

// The client's first screen until the sign-in screen comes: the remembered user name and a
// password field, each typed on the text entry screen, and Back, which leaves the client.

#include "TSLiveState.h"

namespace tslive
{

class TSLiveStateWelcome : public TSLiveState
{
public:
	enum
	{
		kNameItem = 2,
		kPasswordItem = 3
	};
	static constexpr unsigned kFieldBytes = 15;

	explicit TSLiveStateWelcome(TSLiveStateHandler* handler);
	~TSLiveStateWelcome() override;

	void OnMenuItemClicked(int id) override;
	void SwitchState() override {}
	void Paint() override;
	int State() override { return kLogin; }
	bool IsProcess() override { return false; }

	const char* GetName() const { return m_name; }
	const char* GetPassword() const { return m_password; }

private:
	char m_name[kFieldBytes + 1] = {};
	char m_password[kFieldBytes + 1] = {};
};

} // namespace tslive
