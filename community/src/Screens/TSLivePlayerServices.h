#pragma once

// The player services the screens share: sign-in, account, friends and messages, each with its
// own exchange, and the chat connection, all polled once a frame and all reporting to the top
// screen.

#include "TSLiveState.h"
#include "TSVondrelChat.h"
#include "TSVondrelLogin.h"
#include "TSVondrelMessage.h"
#include "TSVondrelUser.h"
#include "TSVondrelUserFriend.h"

namespace tslive
{

class TSLivePlayerServices : public TSLiveServices
{
public:
	//! Reads "oconf.bar".
	TSLivePlayerServices();
	explicit TSLivePlayerServices(const TSVondrelConfig& config);

	void Update() override;
	void RegisterObserver(TSVondrelObserver* observer) override;
	void CancelRequests() override;
	void Logout() override;
	bool IsBusy() const override;

	TSVondrelLogin& Login() { return m_login; }
	TSVondrelUser& User() { return m_user; }
	TSVondrelUserFriend& Friends() { return m_friends; }
	TSVondrelMessage& Messages() { return m_messages; }
	TSVondrelChat& Chat() { return m_chat; }
	//! Gives the session of the sign-in to the other services (after reply 15).
	void ShareSession();

	//! The services of the running client, or null when it runs without them.
	static TSLivePlayerServices* Get();
	//! Makes the services; the client root installs it as the screens' factory.
	static TSLiveServices* Make();

private:
	TSVondrelLogin m_login;
	TSVondrelUser m_user;
	TSVondrelUserFriend m_friends;
	TSVondrelMessage m_messages;
	TSVondrelChat m_chat;
};

} // namespace tslive
