#pragma once

// A desktop secret service for the tests, on a private session bus: a dbus-daemon of its own
// (no other service on it, none started on demand), started once for the test process and kept
// while it runs (as a desktop's bus outlives the programs on it), and our stand-in secret service
// (support/SecretServiceStandIn.cpp), started afresh for each object. The environment's
// DBUS_SESSION_BUS_ADDRESS names the bus while the object lives. Hang() stops the service's
// process, so calls to it are never answered, and Resume() lets it answer again; Lock() locks
// the keyring behind an unlock prompt nobody answers (the service answers, but its prompts never
// complete), and Unlock() unlocks it; Late() has it answer every call a while late; Stop() ends
// it, leaving a bus with no secret service.

#include "SavedValues.h"
#include "TestSupport.h"

#include <string>
#include <sys/types.h>

namespace mwtest
{

class LocalSecretService
{
public:
	//! items: what the service holds at its start, one "service|account|secret" line each.
	explicit LocalSecretService(const std::string& items = std::string());
	~LocalSecretService();
	LocalSecretService(const LocalSecretService&) = delete;
	LocalSecretService& operator=(const LocalSecretService&) = delete;

	bool Running() const { return m_error.empty(); }
	const std::string& Error() const { return m_error; }
	//! The items the service holds, one "service|account|secret" line each.
	std::string Items() const { return ReadFile(m_dir.file("vault/items")); }
	//! While refusing, the service takes no new item.
	void Refuse(bool refuse);
	void Lock();
	void Unlock();
	//! The prompts shown and dismissed so far, a line "prompt" or "dismiss" each.
	std::string Prompts() const { return ReadFile(PromptsFile()); }
	std::string PromptsFile() const { return m_dir.file("vault/prompts"); }
	//! While ms is above 0, every call (or every call of the method named) is answered ms
	//! milliseconds late.
	void Late(int ms, const std::string& method = std::string());
	//! The method calls received so far, a line with the method's name each.
	std::string Calls() const { return ReadFile(m_dir.file("vault/calls")); }
	void Hang();
	void Resume();
	void Stop();

private:
	TempDir m_dir;
	SavedValues m_saved;
	pid_t m_service = -1;
	std::string m_error;
};

} // namespace mwtest
