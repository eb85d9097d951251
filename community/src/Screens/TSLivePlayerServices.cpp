/*
 * Bundles the five player services, built from one configuration, and passes each call on to those
 * it concerns. After a sign-in, ShareSession has to run for the user, friends and messages
 * services to get the login's UID.
 */
#include "TSLivePlayerServices.h"

namespace tslive
{

TSLivePlayerServices::TSLivePlayerServices() : TSLivePlayerServices(TSVondrelLoadConfig()) {}

TSLivePlayerServices::TSLivePlayerServices(const TSVondrelConfig& config)
	: m_login(config), m_user(config), m_friends(config), m_messages(config), m_chat(config)
{
}

void TSLivePlayerServices::Update()
{
	m_login.Update();
	m_user.Update();
	m_friends.Update();
	m_messages.Update();
	m_chat.Update();
}

bool TSLivePlayerServices::IsBusy() const
{
	// The chat is left out, so its activity does not count as busy.
	return m_login.IsBusy() || m_user.IsBusy() || m_friends.IsBusy() || m_messages.IsBusy();
}

void TSLivePlayerServices::RegisterObserver(TSVondrelObserver* observer)
{
	m_login.RegisterObserver(observer);
	m_user.RegisterObserver(observer);
	m_friends.RegisterObserver(observer);
	m_messages.RegisterObserver(observer);
	m_chat.RegisterObserver(observer);
}

void TSLivePlayerServices::CancelRequests()
{
	// Login and chat are not cancelled here.
	m_messages.Cancel();
	m_user.Cancel();
	m_friends.Cancel();
}

void TSLivePlayerServices::Logout()
{
	// The services send nothing as they go; the chat ends its stream.
	m_chat.Logout();
}

void TSLivePlayerServices::ShareSession()
{
	m_user.SetUID(m_login.GetUID());
	m_friends.SetUID(m_login.GetUID());
	m_messages.SetUID(m_login.GetUID());
}

TSLivePlayerServices* TSLivePlayerServices::Get()
{
	// Null when no services are set or when they are of another type.
	return dynamic_cast<TSLivePlayerServices*>(TSLiveState::m_services);
}

TSLiveServices* TSLivePlayerServices::Make()
{
	return new TSLivePlayerServices();
}

} // namespace tslive
