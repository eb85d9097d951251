#pragma once

// Signing in and out of the player services, and keeping the sign-in alive every 50 seconds.

#include "TSVondrelWebComponent.h"

namespace tslive
{

class TSVondrelLogin : public TSVondrelWebComponent
{
public:
	static constexpr std::int64_t kKeepAliveMs = 50000;

	using TSVondrelWebComponent::TSVondrelWebComponent;

	//! Request 15: name, password, saved time stamp, o, n, device text, language code.
	void SendLogin(const char* name, const char* password, int stamp, int o, bool n, const char* device,
		const char* language);
	//! Request 17; the keep-alive stops before it leaves.
	void SendLogout();
	//! Request 16.
	void SendKeepAlive();
	bool ShouldSendKeepAlive() const;
	void KeepAlive();
	void Update() override;
	int GetTimeStamp() const { return m_timeStamp; }
	bool IsSignedIn() const { return m_keepAlive; }
	//! Forgets the sign-in without a word to the server: no keep-alive goes out any more.
	void StopKeepAlive() { m_keepAlive = false; }
	const char* GetUserName() const { return m_userName.c_str(); }

protected:
	void OnUpdateSuccess(int id) override;

private:
	int m_timeStamp = 0;
	bool m_keepAlive = false;
	std::int64_t m_lastKeepAlive = 0;
	std::string m_userName;
};

} // namespace tslive
