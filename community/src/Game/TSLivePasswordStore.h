#pragma once

// Where the remembered password of automatic sign-in lives. It never goes into "profile.sav":
// with a desktop secret service on the session bus (reached through the secret-tool program) the
// password is kept there; otherwise (or when the service refuses it) in "profile.key" in the
// documents folder, a file only the user may read or write (0600), which is not trusted when
// others could read it. Only one password is kept, for the name it was saved with.

#include <string>

namespace tslive
{

class TSLivePasswordStore
{
public:
	enum class Backend
	{
		SecretService, // the desktop secret store
		UserFile       // profile.key, mode 0600
	};

	//! The backend in use: the secret service when a session bus is announced and secret-tool
	//! is installed, unless tests forced one.
	static Backend GetBackend();
	//! Forces a backend (tests); Auto again with reset.
	static void ForceBackend(Backend backend);
	static void ResetBackend();

	//! Stores the password for name (an empty password removes it); false when it cannot be kept.
	static bool Store(const char* name, const char* password);
	//! The password kept for name; false (out empty) when none is kept for that name.
	static bool Lookup(const char* name, std::string& out);
	//! Forgets the password.
	static void Clear();
};

} // namespace tslive
