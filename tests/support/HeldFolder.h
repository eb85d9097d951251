#pragma once

// A save folder of a test's own, which the test can make unchangeable the ways a player's folder
// can be: a key file made immutable, a folder mounted read-only (or, where no mount can be made,
// a folder and key file without write permission: the owner's modes stop everyone but root), or a
// folder where no name can be added or removed but whose files can still be written. Letting go
// makes everything changeable again, as a player who fixes the folder does.
//
// Each folder is "$TMPDIR/mwtest-held-<pid>-XXXXXX", pid the test process's. A test killed while
// it holds its folder leaves it held: a mount, or an immutable file that not even root can remove
// until the flag is cleared. Every new HeldFolder first clears the folders of processes that have
// ended (unmounted, flags cleared, write permission given back, removed); those of processes
// still running, such as the same suite run beside it, are left to them.

#include <string>
#include <sys/types.h>

namespace mwtest
{

class HeldFolder
{
public:
	enum How
	{
		kImmutableKeyFile,  // "profile.key" immutable: it can be neither removed nor changed
		kReadOnlyFolder,    // nothing in the folder can be removed, added or changed
		kUnchangeableFolder // no name can be added or removed, the key file can still be written
	};

	//! A new folder of this process (of owner: tests of the clearing name a process that ended).
	explicit HeldFolder(pid_t owner = 0);
	~HeldFolder();
	HeldFolder(const HeldFolder&) = delete;
	HeldFolder& operator=(const HeldFolder&) = delete;

	const std::string& path() const { return m_path; }
	std::string file(const std::string& name) const { return m_path + "/" + name; }

	//! Holds the folder so (its "profile.key" must stand for kImmutableKeyFile): empty when it
	//! holds, else why it cannot here (the test skips with that).
	std::string Hold(How how);
	//! Makes everything changeable again.
	void LetGo();
	//! Forgets the folder without letting go, as a killed test does (the clearing's tests).
	void Leave() { m_path.clear(); }

	//! Clears the folders of processes that have ended; how many went.
	static int ClearLeftovers();

private:
	std::string m_path;
};

} // namespace mwtest
