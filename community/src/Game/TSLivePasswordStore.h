#pragma once

// Where the remembered password of automatic sign-in lives. It never goes into "profile.sav":
// with a session bus the desktop's secret service keeps it (through libsecret); where no secret
// service runs, or when it refuses the password or does not answer in time, "profile.key" in the
// documents folder does: a file only the user may read or write (0600), which is not trusted
// when others could read it. Only one password is kept, for the name it was saved with.
//
// Only one of the two places holds the newest word, across runs too: the secret service's
// entry counts only while there is no "profile.key", or while the service names that very key
// file as older. The key file is written when the service cannot take a password, or when it
// cannot forget one (the key file then says the password was forgotten; the service's entry is
// still to go); it goes once the service has taken the password or forgotten it; where it cannot
// go (a folder that cannot be changed) it is rewritten in place to say what the service now holds.
// A key file ends with a mark made from all its bytes, which holds 16 random bytes of its own: a
// key file cut short or mixed with another (a rewrite in place cut off part-way) fails its mark
// and holds no word, nor does an empty one; and the mark is what the key file is known by, so a
// new time or a copy never makes it another, while every key file written differs. Every change
// the service takes while a key file stands names that key file (its mark) in the service's item:
// a password stored then carries it, and a password forgotten then leaves an item of no account
// that carries it; and "profile.sav" notes it (TSLiveSaveFiles.h), where it can be written, for a
// run that cannot ask the service. A key file so named is older than the service's word even
// where it can be neither removed nor changed (an unchangeable file, a read-only folder): it is
// never read again nor written back into the service, and goes as soon as the service answers and
// it can. A look-up that finds a key file nothing names answers with what the file says and brings
// the service in line first (it stores the file's password or forgets the entry, and the file
// goes); the service is asked for the password only when there is no such key file. Key files of
// earlier versions ("name", a NUL, the password) are read as ever (an empty one holds no word);
// as this version writes none, the one the service names older stands for all of them; their
// items named them by size and time, which still counts. Without a session bus the key file is
// the only place, and forgetting removes it.
// The game starts the store (Start) as it starts: with a key file standing, the service is brought
// in line with it then, whether or not the player signs in automatically, and what an earlier run
// killed in the middle of writing the key file left beside it is removed (as at any first use).
// The key file's changes are flushed to disk with its folder. A key file whose name is not UTF-8
// text is not trusted (the service takes no other names), nor is one others may read.
//
// A new password that neither place can keep (the service refuses it, and the disk is full) is
// said in the game's log, and the older password is forgotten in both places rather than read
// in its place: the key file says so (rewritten in place where no new file can be made, or where
// even that cannot grow it, zero bytes over its word), and the service is asked to forget its
// entry. Where the service never answered (the game quit first, or its worker was given up on)
// and the key file cannot say the password was forgotten, the service may still hold the older
// one: the log says so, and what the player meets in the next run.
//
// The frame never waits for the secret service: its calls run in order on a worker thread of
// the store's own, each given at most GetServiceLimitMs() before it is cancelled and the key file
// stands in. Storing and forgetting return at once; a look-up answers Pending until the worker
// has the answer. A cancelled call that does not come back within a short grace either (a prompt
// nobody answers: libsecret dismisses it and waits for it to complete) gives the worker up for
// the rest of the run: what it was asked is done with the key file, as is every later call, at
// once. Quitting lets the worker finish for a quarter of a second at most and never joins one
// that is still busy; what is left undone is done with the key file. The limits are measured on
// the client's clock (TSLGetMSTime), which tests may move by hand.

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
	enum class Answer
	{
		Pending, //!< the secret service is still being asked: ask again next frame
		Found,
		None
	};

	//! The backend in use: the secret service when a session bus is announced, unless tests
	//! forced one.
	static Backend GetBackend();
	//! Forces a backend (tests); Auto again with reset, which also ends the store's run as quitting
	//! does and starts the next as a new process would: with a new worker, and nothing the store
	//! remembered of the run before (what the secret service said, what the store said).
	static void ForceBackend(Backend backend);
	static void ResetBackend();
	//! The longest wait for one call of the secret service (5 s unless changed; tests shorten it).
	static int GetServiceLimitMs();
	static void SetServiceLimitMs(int ms);

	//! Starts the store for this run (once; later calls do nothing): removes unfinished key files
	//! and, with the secret service and a key file standing, has the worker bring the service in
	//! line with it. Never waits.
	static void Start();
	//! Stores the password for name (an empty password removes it). With the secret service it
	//! is handed to the worker and true comes at once (a failure there is said in the log); the
	//! key file takes the password when the service cannot. False when the key file alone is
	//! asked and cannot be written (the older password is forgotten then), and for a name that is
	//! not UTF-8 text.
	static bool Store(const char* name, const char* password);
	//! The password kept for name (out empty unless Found). The key file alone answers at once;
	//! with the secret service the answer is Pending first (the service is asked, or brought in
	//! line with the key file), and a later call for the same name takes it.
	static Answer Lookup(const char* name, std::string& out);
	//! Forgets the password (in the background with the secret service; the empty key file
	//! stands in when the service cannot forget it, or cannot be asked).
	static void Clear();
	//! Waits until everything asked so far is done (tests): by the worker within its bounds, or
	//! by the key file once the worker is given up on.
	static void Flush();
};

} // namespace tslive
