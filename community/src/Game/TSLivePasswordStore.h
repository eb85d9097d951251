#pragma once

// The rule: of two words the store keeps (a password, or that it was forgotten) the one with the
// larger number is the newer, each word being numbered above every number the store knew of when
// it was kept, and where the numbers cannot tell (a word an earlier version kept has none, or two
// words share one) neither is removed, but the sign-in tries the passwords, the larger number
// first, and stores the one the server accepts anew, which makes it the newest.
//
// Where the remembered password of automatic sign-in lives. It never goes into "profile.sav":
// with a session bus the desktop's secret service keeps it (through libsecret); where no secret
// service runs, or when it refuses the password or does not answer in time, "profile.key" in the
// documents folder does: a file only the user may read or write (0600), which is not trusted
// when others could read it. Only one password is kept, for the name it was saved with.
//
// The numbers: a word stored now gets one above the key file's, the secret service's (as far as
// this run has seen them), and the one "profile.sav" notes (TSLiveSaveFiles.h): the largest the
// secret service was given, noted before it is given, so that a run that cannot ask the service
// still numbers a new word above it, and never reads a key file numbered below it. A number is
// never below the clock's seconds either: where all that is lost (a backup of the folder put back
// while the service is away), a word set later still counts as the newer. Nothing else tells words
// apart: neither the files' times nor what a file is known by.
//
// The places: the key file is written when the service cannot take a word (a password, or that it
// was forgotten); a look-up, or the game's start, brings the service in line with a key file that
// is newer, and a key file that is older goes (where it cannot go: rewritten in place to say what
// the service holds, or else left and never read, being numbered below). A forgetting while a key
// file holding a password stands leaves a numbered note in the service (an item of no account),
// so that the key file's password never comes back. Words of earlier versions carry no number:
// key files holding "name", a NUL and the password (an empty password holds no word) or the form
// before this one, and the service's items without a number; they are read as ever, are never
// taken for older or newer than a numbered word, and give way when the sign-in settles it. Every
// time one word replaces another the log says which replaced which, by place and number (never
// the words).
//
// A key file ends with the SHA-256 of all its bytes: one cut short or mixed with another (a
// rewrite in place cut off part-way) fails it and holds no word, nor does an empty one. The game
// starts the store (Start) as it starts: with a key file standing, the service is brought in line
// with it then, and what an earlier run killed in the middle of writing the key file left beside
// it is removed (as at any first use). The key file's changes are flushed to disk with its folder.
// A key file whose name is not UTF-8 text is not trusted (the service takes no other names), nor
// is one others may read. Without a session bus the key file is the only place, and forgetting
// removes it.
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

#include <cstdint>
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
	//! The clock whose seconds a new word's number is never below (tests; null: the system's).
	static void SetWallClock(std::int64_t (*seconds)());

	//! Starts the store for this run (once; later calls do nothing): removes unfinished key files
	//! and, with the secret service and a key file standing, has the worker bring the service in
	//! line with it. Never waits.
	static void Start();
	//! Stores the password for name (an empty password removes it) as the newest word. With the
	//! secret service it is handed to the worker and true comes at once (a failure there is said
	//! in the log); the key file takes the password when the service cannot. False when the key
	//! file alone is asked and cannot be written (the older password is forgotten then), and for
	//! a name that is not UTF-8 text.
	static bool Store(const char* name, const char* password);
	//! The password kept for name (out empty unless Found): where the places hold different
	//! passwords for it and neither is known to be the newer, the one with the larger number.
	//! The key file alone answers at once; with the secret service the answer is Pending first
	//! (the service is asked, or brought in line with the key file), and a later call for the same
	//! name takes it.
	static Answer Lookup(const char* name, std::string& out);
	//! The next password kept for name that the sign-in tries once the server refused the one
	//! before (the one Lookup gave, then each given here): those that neither place knows to be
	//! older, in the order of their numbers. False when there is none left.
	static bool NextPassword(const char* name, std::string& out);
	//! Forgets the password (in the background with the secret service; the key file stands in
	//! when the service cannot forget it, or cannot be asked).
	static void Clear();
	//! Waits until everything asked so far is done (tests): by the worker within its bounds, or
	//! by the key file once the worker is given up on.
	static void Flush();
};

} // namespace tslive
