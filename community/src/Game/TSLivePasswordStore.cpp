#include "TSLivePasswordStore.h"

#include "PlatformPrivateFiles.h"
#include "TSLPlatform.h"
#include "TSLiveSaveFiles.h"
#include "VDApi.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace tslive
{

namespace
{

const char kKeyFile[] = "profile.key";
const char kService[] = "marrowick-community";
const char kLabel[] = "Marrowick community sign-in";
const char kForgottenLabel[] = "Marrowick community sign-in (forgotten)";
// The attribute that says which key file an item of the secret service is newer than: the key
// file that stood when the item was stored, which the service's change could not reach.
const char kOlderKeyFile[] = "older-key-file";
// The identity of every key file in the form earlier versions wrote: this version writes none, so
// the one that stood when the service named it older is the last there can be.
const char kEarlierForm[] = "earlier-form";
bool g_forced = false;
TSLivePasswordStore::Backend g_forcedBackend = TSLivePasswordStore::Backend::UserFile;
std::atomic<int> g_serviceLimitMs{5000};
// Whether a key file older than the secret service's word that cannot go has been said this run.
std::atomic<bool> g_saidOlder{false};

// The key file as this version writes it: a first byte that begins no name (0xFF is never part of
// UTF-8 text), "MWK2", what it holds ('P' a password, 'F' the word that the password was
// forgotten), 16 random bytes, the name and the password each ended by a NUL, and last the SHA-256
// of everything before it, its end mark. A key file cut short, or holding bytes of two (a rewrite
// in place cut off part-way), fails its end mark and holds no word; zero bytes after the end mark
// (a rewrite in place before its cut) do not count. The end mark is the key file's identity: it
// changes with every key file written (the random bytes) and with nothing else, so neither a new
// time nor a copy makes a key file another; and as the random bytes are only in the key file, the
// identity kept elsewhere (in the secret service's items and in "profile.sav") is no means to
// guess the password once the key file is gone.
// Earlier versions wrote "name", a NUL and the password (an empty file for a forgotten password):
// such a key file is read as ever, except that an empty one, or one whose name is empty, holds no
// word, and that nothing but zero bytes may follow its password's NUL. Its identity is kEarlierForm;
// its size and time (as earlier versions named it) still match their items.
const char kRecordStart[] = "\xffMWK2";
constexpr std::size_t kRecordStartSize = 5;
constexpr std::size_t kRecordNonceSize = 16;
constexpr std::size_t kRecordMarkSize = 32;

// Items are matched by their two attributes alone, so a password kept by an earlier version of
// the game under the same attributes is still found. An item stored while a key file stood also
// names that key file (kOlderKeyFile); one without an account is no password, only that note (the
// password was forgotten while the key file stood).
const SecretSchema kSchema = {"org.marrowick.CommunitySignIn",
	SECRET_SCHEMA_DONT_MATCH_NAME,
	{
		{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
		{"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
		{kOlderKeyFile, SECRET_SCHEMA_ATTRIBUTE_STRING},
		{nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
	},
	0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

void Wipe(std::string& s)
{
	volatile char* p = s.empty() ? nullptr : &s[0];
	for (size_t i = 0; p && i < s.size(); ++i)
		p[i] = 0;
	s.clear();
}

std::string KeyFilePath()
{
	std::string path;
	return TSLGetSaveFilePath(path, kKeyFile) ? path : std::string();
}

std::string ProfilePath()
{
	std::string path;
	return TSLGetSaveFilePath(path, kProfileFile) ? path : std::string();
}

// The key file's failures are said once a run, with the system's reason or the write's words.
void SayKeyFileFailure(const std::string& path, int error, const std::string& why = std::string())
{
	TSLReportWriteFailure(path, kKeyFile, error, why);
}

// Adds a reason to what the log says.
void AddNote(std::string& note, const std::string& more)
{
	note += (note.empty() ? "" : "; ") + more;
}

// Removes the key file for good (its folder flushed: it cannot come back after a power loss).
bool RemoveKeyFile(const std::string& path)
{
	int error = 0;
	if (path.empty() || Platform_RemoveFileDurably(path, &error))
		return true;
	SayKeyFileFailure(path, error);
	return false;
}

// Puts content in place of the key file at once (the platform's private file: 0600 from its
// start, through a new file of its own renamed over the old one, flushed with its folder), so the
// key file is always either the old or the new one, and a link at its name is replaced, never
// followed.
bool WriteKeyFile(const std::string& path, std::string content)
{
	int error = 0;
	std::string why;
	const bool ok = !path.empty() && Platform_WritePrivateFile(path, content.data(), content.size(), &error, &why);
	if (!ok && !path.empty())
		SayKeyFileFailure(path, error, why);
	Wipe(content);
	return ok;
}

// The SHA-256 of bytes (32 bytes).
std::string Sha256(const std::string& bytes)
{
	GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
	g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
	guint8 digest[kRecordMarkSize];
	gsize size = sizeof(digest);
	g_checksum_get_digest(checksum, digest, &size);
	g_checksum_free(checksum);
	return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string Hex(const std::string& bytes)
{
	static const char kDigits[] = "0123456789abcdef";
	std::string out;
	for (const char c : bytes)
	{
		out += kDigits[static_cast<unsigned char>(c) >> 4];
		out += kDigits[static_cast<unsigned char>(c) & 15];
	}
	return out;
}

// size bytes nobody can guess.
std::string RandomBytes(std::size_t size)
{
	std::string bytes(size, '\0');
	for (std::size_t done = 0; done < size;)
	{
		const ssize_t n = getrandom(&bytes[done], size - done, 0);
		if (n > 0)
			done += static_cast<std::size_t>(n);
		else if (n == 0 || errno != EINTR)
		{
			// No getrandom (an old kernel): the library's source, which reads the system's.
			std::random_device device;
			for (; done < size; ++done)
				bytes[done] = static_cast<char>(device());
		}
	}
	return bytes;
}

// A key file's content as this version writes it: the password for name, or (forgotten) the
// word that the password was forgotten.
std::string KeyRecord(bool forgotten, const std::string& name, const std::string& password)
{
	std::string record(kRecordStart, kRecordStartSize);
	record += forgotten ? 'F' : 'P';
	record += RandomBytes(kRecordNonceSize);
	record += name;
	record += '\0';
	record += password;
	record += '\0';
	record += Sha256(record);
	return record;
}

// The newest password.
bool KeepPassword(const std::string& path, const std::string& name, const std::string& password)
{
	return WriteKeyFile(path, KeyRecord(false, name, password));
}

// Forgotten while the secret service may still hold a password.
bool KeepForgotten(const std::string& path)
{
	return WriteKeyFile(path, KeyRecord(true, std::string(), std::string()));
}

// Writes content into the key file standing at path, in place (the platform's private file:
// the bytes first, then the cut; a rewrite cut off leaves a key file that fails its end mark).
// Only the user's own regular file is written (a link is never followed), and a password only into
// one that others cannot read.
bool RewriteKeyFileInPlace(const std::string& path, std::string content)
{
	const bool ok = Platform_RewritePrivateFile(path, content.data(), content.size());
	Wipe(content);
	return ok;
}

// What the log adds where "profile.sav" could not keep that a key file is older (why).
std::string Unnoted(const std::string& why)
{
	return why.empty() ? std::string()
					   : std::string(", but ") + kProfileFile + " cannot say so (" + why +
			"): a run that cannot reach the secret service reads its older password, which the server refuses, and "
			"the player is asked for the password";
}

// After the secret service took a change (the password it now holds, or forgotten when it forgot
// it), the key file goes, as only one place holds the word. Where it cannot go (a folder that
// cannot be changed) it is made to say what the service now holds instead. Where it can be neither
// removed nor changed, the service's item names it as older when marked: it is never read again
// (nor, where "profile.sav" notes it, in a run that cannot reach the service: unnoted says why
// not); otherwise its older word may come back.
void RetireKeyFile(const std::string& path, bool forgotten, const std::string& name, const std::string& password,
	bool marked, const std::string& unnoted, std::string& note)
{
	if (!RemoveKeyFile(path) && !RewriteKeyFileInPlace(path, KeyRecord(forgotten, name, password)))
		AddNote(note, std::string(kKeyFile) + " can be neither removed nor changed: " +
				(marked ? "the secret service notes it as older, and it is not read again" + Unnoted(unnoted)
						: "its older word may come back"));
}

// A key file older than what the secret service holds (its item or the profile's note names it):
// it is never read nor brought into the service, and goes once the service holds no entry older
// than it (tidied).
void RetireOlderKeyFile(const std::string& path, bool tidied, const std::string& unnoted, std::string& note)
{
	int error = 0;
	if (!tidied || path.empty())
		return;
	if (Platform_RemoveFileDurably(path, &error))
		AddNote(note, std::string(kKeyFile) + " was older than the secret service's word and is removed");
	else if (!g_saidOlder.exchange(true)) // once a run: every look-up finds it while it stands
		AddNote(note, std::string(kKeyFile) + " is older than the secret service's word and cannot be removed (" +
				std::strerror(error) + "): it is not read" + Unnoted(unnoted));
}

// Makes sure the key file gives no password: removed (the key file alone: removing forgets), or
// one that says the password was forgotten (with the secret service, whose entry is still to go).
// Where no new file can be made (a full disk, a read-only folder) the key file that stands there
// is rewritten in place to say the same, or where not even that fits, zero bytes go over what it
// holds (no word, but no word that the password was forgotten either). False when the key file
// may still give a password, or (with the secret service) when no key file says the password is
// forgotten.
bool ForgetInKeyFile(const std::string& path, bool serviceToo)
{
	if (path.empty())
		return false;
	if (serviceToo ? KeepForgotten(path) : RemoveKeyFile(path))
		return true;
	if (RewriteKeyFileInPlace(path, KeyRecord(true, std::string(), std::string())))
		return true;
	struct stat st;
	if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	return (st.st_size == 0 || RewriteKeyFileInPlace(path, std::string(static_cast<std::size_t>(st.st_size), '\0'))) &&
		!serviceToo;
}

// What "profile.key" says.
struct KeyFile
{
	enum State
	{
		kNone,      // no key file, or one that holds no word: the secret service has the word
		kPassword,  // the newest password, for name
		kForgotten  // the password was forgotten
	} state = kNone;
	std::string name;
	std::string password;
	// What tells this key file from any other written at its name (see kRecordStart): its end
	// mark, or kEarlierForm; and for the earlier form, also its size and the time it was last
	// written, as earlier versions named it in their items.
	std::string identity;
	std::string earlierIdentity;
	// Known to be older than the secret service's word: named so this run, or by the profile's
	// note (noted), which a run that cannot ask the service also finds.
	bool older = false;
	bool noted = false;

	~KeyFile() { Wipe(password); }
	//! The password when it is the one kept for name.
	bool PasswordOf(const std::string& of, std::string& out) const
	{
		if (state != kPassword || name != of)
			return false;
		out = password;
		return true;
	}
};

// Whether name can be handed to the secret service: the names of its entries are UTF-8 text,
// and libsecret never answers a call with any other (a damaged block, another program's file).
bool IsName(const std::string& name)
{
	return g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr);
}

// Reads a key file in this version's form (see kRecordStart) into key; nothing where it fails its
// end mark.
void ReadRecord(const std::string& content, KeyFile& key)
{
	const std::size_t nameAt = kRecordStartSize + 1 + kRecordNonceSize;
	if (content.size() < nameAt)
		return;
	const char kind = content[kRecordStartSize];
	const std::size_t nameEnd = content.find('\0', nameAt);
	const std::size_t passwordEnd = nameEnd == std::string::npos ? nameEnd : content.find('\0', nameEnd + 1);
	if (passwordEnd == std::string::npos || content.size() - (passwordEnd + 1) < kRecordMarkSize)
		return;
	const std::size_t markAt = passwordEnd + 1;
	const std::string mark = content.substr(markAt, kRecordMarkSize);
	if (Sha256(content.substr(0, markAt)) != mark)
		return;
	const std::string name = content.substr(nameAt, nameEnd - nameAt);
	if (kind == 'P' && IsName(name) && !name.empty())
	{
		key.state = KeyFile::kPassword;
		key.name = name;
		key.password = content.substr(nameEnd + 1, passwordEnd - nameEnd - 1);
	}
	else if (kind == 'F')
		key.state = KeyFile::kForgotten;
	if (key.state != KeyFile::kNone)
		key.identity = Hex(mark);
}

// Reads a key file in the form earlier versions wrote into key: "name", a NUL, the password, and
// nothing but zero bytes after its NUL, if it has one (a rewrite in place before its cut). An empty
// file or an empty name holds no word: the former is what a failed rewrite of an earlier version
// left, the latter what zero bytes over a key file begin with.
void ReadEarlierForm(const std::string& content, const struct stat& st, KeyFile& key)
{
	const std::size_t split = content.find('\0');
	if (split == std::string::npos || split == 0 || !IsName(content.substr(0, split)))
		return;
	const std::size_t end = content.find('\0', split + 1);
	if (end != std::string::npos && content.find_first_not_of('\0', end) != std::string::npos)
		return;
	key.state = KeyFile::kPassword;
	key.name = content.substr(0, split);
	key.password = content.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1);
	key.identity = kEarlierForm;
	char identity[64];
	std::snprintf(identity, sizeof(identity), "%lld:%lld.%09ld", static_cast<long long>(st.st_size),
		static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
	key.earlierIdentity = identity;
}

// The key file at path. One whose name is not a name (as IsName) is not trusted, nor is one that
// others could read or that is not the user's own.
KeyFile ReadKeyFile(const std::string& path)
{
	KeyFile key;
	if (path.empty())
		return key;
	const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return key;
	struct stat st;
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) || st.st_uid != getuid() ||
		st.st_size > 4096)
	{
		close(fd);
		return key;
	}
	std::string content(static_cast<size_t>(st.st_size), '\0');
	const bool ok = content.empty() || read(fd, &content[0], content.size()) == static_cast<ssize_t>(content.size());
	close(fd);
	if (ok && content.compare(0, kRecordStartSize, kRecordStart, kRecordStartSize) == 0)
		ReadRecord(content, key);
	else if (ok && !content.empty() && content[0] != kRecordStart[0])
		ReadEarlierForm(content, st, key);
	Wipe(content);
	return key;
}

// Whether the key file is older than the secret service's word: named so by the service this run
// (its identity is among older), or by the note of "profile.sav". It holds no password then, even
// where the service cannot be asked.
bool OlderThanService(const KeyFile& key, const std::set<std::string>& older)
{
	return key.state != KeyFile::kNone && (key.older || older.count(key.identity) != 0);
}

// The key file at path, and whether it is known to be older than the secret service's word (older:
// the key files the service named so this run; profilePath: "profile.sav", whose note may name it).
KeyFile ReadKnownKeyFile(const std::string& path, const std::string& profilePath, const std::set<std::string>& older)
{
	KeyFile key = ReadKeyFile(path);
	if (key.state == KeyFile::kNone)
		return key;
	key.noted = !profilePath.empty() && !key.identity.empty() && ReadOlderKeyFileNote(profilePath) == key.identity;
	key.older = key.noted || older.count(key.identity) != 0;
	return key;
}

// The key file at path as the store falls back on it when the secret service cannot answer.
KeyFile ReadTrustedKeyFile(const std::string& path, const std::string& profilePath, const std::set<std::string>& older)
{
	KeyFile key = ReadKnownKeyFile(path, profilePath, older);
	return OlderThanService(key, older) ? KeyFile() : key;
}

// The client's clock: the limits of the secret service's calls are measured on it.
std::int64_t Now()
{
	return TSLGetMSTime();
}

// The time a call's cancellation is given to come back once its limit has passed: cancelling a
// plain D-Bus call comes back at once, but libsecret dismisses a prompt it was showing and then
// waits for the prompt's Completed signal, which a hung prompter never sends.
std::int64_t Grace(std::int64_t limitMs)
{
	return std::min<std::int64_t>(limitMs, 1000);
}

// One thing asked of the worker. The key file's path is taken when it is asked (on the frame's
// thread), so the worker never reads the client's folders. Past its asking, the job changes only
// under Shared::mutex.
struct Job
{
	enum Kind
	{
		kStore,
		kLookup,
		kClear,
		kSettle // brings the secret service in line with the key file, if there is one
	} kind;
	std::string name;
	std::string password; // to store, or found
	std::string keyPath;
	std::string profilePath; // "profile.sav", whose note may name the key file as older
	bool done = false;
	bool found = false;
	bool forgetInService = false; // a store kept nowhere: the service's older entry must go too

	~Job() { Wipe(password); }
};

// What the worker asks of the secret service for a job: a look-up that finds a key file brings
// the service in line with it instead of asking it, unless the service (or the profile's note)
// names that key file as older than its word.
struct Call
{
	Job::Kind kind;
	std::string name;
	std::string password;
	Job::Kind asked;         // the job's own kind
	std::string askedName;   // the name the job asks about
	std::string keyFile;     // the identity of the key file standing then (none: empty)
	std::string keyFileEarlier;   // its identity as earlier versions named it (their form only)
	bool keyFilePassword = false; // that key file holds a password
	bool keyFileOlder = false;    // it is known to be older than the service's word
	bool keyFileNoted = false;    // the profile's note says so already
	bool fromKeyFile = false;     // the call brings the service in line with the key file
	std::string profilePath;

	~Call() { Wipe(password); }
};

// False when the job needs no call (settling with no key file).
bool PlanCall(const Job& job, const KeyFile& key, Call& call)
{
	call.kind = job.kind;
	call.name = job.name;
	call.password = job.password;
	call.asked = job.kind;
	call.askedName = job.name;
	call.keyFile = key.identity;
	call.keyFileEarlier = key.earlierIdentity;
	call.keyFilePassword = key.state == KeyFile::kPassword;
	call.keyFileOlder = key.older;
	call.keyFileNoted = key.noted;
	call.profilePath = job.profilePath;
	const bool settle = job.kind == Job::kLookup || job.kind == Job::kSettle;
	if (settle && key.state != KeyFile::kNone && key.older)
		call.fromKeyFile = true; // the service is only asked what it holds, and answers
	else if (settle && key.state == KeyFile::kPassword)
	{
		call.kind = Job::kStore;
		call.name = key.name;
		call.password = key.password;
		call.fromKeyFile = true;
	}
	else if (settle && key.state == KeyFile::kForgotten)
	{
		call.kind = Job::kClear;
		call.fromKeyFile = true;
	}
	return call.kind != Job::kSettle || call.fromKeyFile;
}

// What the secret service made of a call.
struct Outcome
{
	bool done = false; // stored, or forgotten
	bool found = false;
	bool olderKeyFile = false; // the service names the key file as older than its word
	bool marked = false;       // the service's change names the key file standing then as older
	bool tidied = true;        // no entry older than the service's word is left beside it
	std::string password;
	std::string note; // why the service did not, for the log
	std::string unnoted; // why "profile.sav" could not note the key file as older

	~Outcome() { Wipe(password); }
};

// Completes a job, after the secret service did its call (service, on the key file as it was
// then) or failed to (nullptr: the key file does the job alone); olderFiles: the key files the service
// named as older this run, which never answer in its place. Called with Shared::mutex held.
void Finish(Job& job, const Outcome* service, const KeyFile* keyBefore,
	const std::set<std::string>& olderFiles, std::string& note)
{
	const bool done = service && service->done;
	const bool older = service && service->olderKeyFile;
	switch (job.kind)
	{
	case Job::kStore:
		// Only one place holds the password: a key file of an earlier session goes, once the
		// service keeps no older entry beside the new one (until then the key file, named as
		// older, is not read).
		if (done && service->tidied)
			RetireKeyFile(job.keyPath, false, job.name, job.password, service->marked, service->unnoted, note);
		else if (!done && !KeepPassword(job.keyPath, job.name, job.password))
		{
			// Kept nowhere: the older password must not be read in its place, from the key file
			// or from the service (which is asked to forget it next, unless the worker was given
			// up on or the game quits: then only a key file that says so forgets it).
			const bool marked = ForgetInKeyFile(job.keyPath, true);
			job.forgetInService = true;
			std::string lost = std::string("the new password is kept nowhere (") + kKeyFile + " cannot be written either)";
			if (marked)
				lost += ": the older one is forgotten";
			else if (service)
				lost += ": the older one is forgotten, but " + std::string(kKeyFile) + " cannot say so";
			else
				lost += ", and the secret service, which did not answer, may still hold an older one: the next run "
						"offers it, the server refuses it and the player is asked for the password";
			AddNote(note, lost);
		}
		Wipe(job.password);
		break;
	case Job::kSettle:
		if (older)
			RetireOlderKeyFile(job.keyPath, service->tidied, service->unnoted, note);
		else if (done && service->tidied)
			RemoveKeyFile(job.keyPath);
		break;
	case Job::kLookup:
		if (older)
		{
			// The service's word is the newest: it answers, and the key file goes.
			job.found = service->found;
			if (job.found)
				job.password = service->password;
			RetireOlderKeyFile(job.keyPath, service->tidied, service->unnoted, note);
		}
		else if (service && keyBefore && keyBefore->state != KeyFile::kNone)
		{
			// The key file had the word and the service was brought in line with it (or could
			// not be asked: the key file answers alone, unless the service named it as older).
			job.found = (done || !OlderThanService(*keyBefore, olderFiles)) && keyBefore->PasswordOf(job.name, job.password);
			if (done && service->tidied)
				RemoveKeyFile(job.keyPath);
		}
		else if (service && service->found)
		{
			job.password = service->password;
			job.found = true;
		}
		else
			job.found = ReadTrustedKeyFile(job.keyPath, job.profilePath, olderFiles).PasswordOf(job.name, job.password);
		break;
	case Job::kClear:
		if (done)
			RetireKeyFile(job.keyPath, true, std::string(), std::string(), service->marked, service->unnoted, note);
		else if (!ForgetInKeyFile(job.keyPath, true))
			AddNote(note, std::string(kKeyFile) + " cannot say the password was forgotten either");
		break;
	}
	job.done = true;
}

// What the store's callers and its worker thread share. The worker holds it for as long as it
// runs: a worker given up on may outlive the store (it is left behind at exit), so it owns
// everything it touches.
struct Shared
{
	std::mutex mutex;
	std::condition_variable wake; // the worker's: a job, or the stop
	std::condition_variable idle; // the callers': a job done, the worker given up on or ended
	std::deque<std::shared_ptr<Job>> jobs;
	std::shared_ptr<Job> current; // the job the worker is on
	std::int64_t due = 0;         // when the current job is overdue (client clock)
	bool abandoned = false;       // given up on: the key file answers everything from now on
	bool stop = false;
	bool ended = false; // the worker's loop is over
	// The key files (their identities) the secret service named as older than its word this run:
	// once the service cannot be asked, they still hold no password.
	std::set<std::string> olderKeyFiles;

	// Gives the worker up (mutex held): the job it is on and those waiting are completed with the
	// key file at once, and the worker does nothing more when (if ever) its call comes back.
	void Abandon(const char* why, bool log)
	{
		abandoned = true;
		std::string note;
		if (current && !current->done)
			Finish(*current, nullptr, nullptr, olderKeyFiles, note);
		for (const std::shared_ptr<Job>& job : jobs)
			Finish(*job, nullptr, nullptr, olderKeyFiles, note);
		jobs.clear();
		current.reset();
		if (log)
			VD_WARNING_OUT("password store: the secret service %s; %s stands in for the rest of the run%s%s",
				why, kKeyFile, note.empty() ? "" : ": ", note.c_str());
		else if (!note.empty())
			// Quietly given up (at exit), but what the key file could not do is still said.
			VD_WARNING_OUT("password store: %s", note.c_str());
		wake.notify_all();
		idle.notify_all();
	}

	// Gives up a worker whose job is overdue (mutex held): the worker bounds its calls itself, so
	// this only happens when it is stuck past them.
	void CheckOverdue()
	{
		if (!abandoned && current && Now() > due)
			Abandon("did not answer in time", true);
	}
};

// The secret service's side of the worker: calls on a thread with a main context of its own.
// Each job's calls are cancelled once its limit has passed; when the cancellation does not come
// back within its grace either, the call is given up, and the context is never run again (a
// callback of the abandoned call must not run).
class ServiceClient
{
public:
	ServiceClient()
	{
		m_context = g_main_context_new();
		g_main_context_push_thread_default(m_context);
		// libsecret keeps the service object it made for an earlier worker, which follows the
		// bus in that worker's context: nobody runs it once that worker was given up on.
		secret_service_disconnect();
	}
	~ServiceClient()
	{
		if (m_bus)
			g_object_unref(m_bus);
		g_main_context_pop_thread_default(m_context);
		g_main_context_unref(m_context);
	}
	ServiceClient(const ServiceClient&) = delete;
	ServiceClient& operator=(const ServiceClient&) = delete;

	//! True once a call did not come back: the client must not be used again.
	bool GaveUp() const { return m_gaveUp; }

	//! Told at once of each key file the service names as older (its identity): the run's
	//! fallbacks go by it even where a later step of the same call never comes back.
	std::function<void(const std::string&)> heardOlder;

	// Makes the call (its own copy of it), within limit.
	void Do(const Call& call, std::int64_t limitMs, Outcome& outcome)
	{
		m_cancelAt = Now() + limitMs;
		m_giveUpAt = m_cancelAt + Grace(limitMs);
		if (!IsName(call.name))
		{
			outcome.note = "a name that is not UTF-8 text cannot be given to the secret service";
			return;
		}
		if (!Bus(outcome.note))
			return;
		if (call.fromKeyFile)
		{
			// The key file's word goes into the service only when no item there (nor the profile's
			// note) names that key file as older; where one does, the service's word is the newest,
			// and answers.
			GList* items = nullptr;
			const bool said = Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, outcome.note);
			outcome.olderKeyFile = said && (call.keyFileOlder || AnyMarked(items, call.keyFile, call.keyFileEarlier));
			if (outcome.olderKeyFile)
			{
				NoteOlder(call, outcome);
				outcome.tidied = Tidy(items, call.keyFile, outcome.note);
			}
			g_list_free_full(items, g_object_unref);
			if (!said || outcome.olderKeyFile)
			{
				if (outcome.olderKeyFile && call.asked == Job::kLookup)
					outcome.found = Lookup(call.askedName, call, outcome);
				return;
			}
		}
		switch (call.kind)
		{
		case Job::kStore:
		{
			// Stored over a key file, the item names it as older than the new word.
			GHashTable* attributes = AccountAttributes(call.name);
			if (!call.keyFile.empty())
				g_hash_table_insert(attributes, g_strdup(kOlderKeyFile), g_strdup(call.keyFile.c_str()));
			outcome.done = Store(attributes, kLabel, call.password, "store the password", outcome.note);
			outcome.marked = outcome.done && !call.keyFile.empty();
			// A new word, not the key file's own: the key file is older from now on.
			if (outcome.marked && !call.fromKeyFile)
				NoteOlder(call, outcome);
			GList* items = nullptr;
			if (outcome.done)
				outcome.tidied = Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, outcome.note) &&
					Tidy(items, call.keyFile, outcome.note);
			g_list_free_full(items, g_object_unref);
			break;
		}
		case Job::kLookup:
			outcome.found = Lookup(call.name, call, outcome);
			break;
		case Job::kClear:
			outcome.done = Clear(call, outcome);
			break;
		case Job::kSettle: // planned as a store or a clear
			break;
		}
	}

private:
	// How often a call in progress looks at the clock for its limit and its grace.
	static constexpr guint kTickMs = 10;

	// A call in progress: its limits, and whether its grace has run out.
	struct Watch
	{
		std::int64_t cancelAt;
		std::int64_t giveUpAt;
		GCancellable* cancellable;
		bool late;
	};

	static void Finished(GObject*, GAsyncResult* result, gpointer data)
	{
		*static_cast<GAsyncResult**>(data) = G_ASYNC_RESULT(g_object_ref(result));
	}

	// Cancels the call once its limit has passed, and marks it late once its grace has too.
	static gboolean CheckLimits(gpointer data)
	{
		Watch* watch = static_cast<Watch*>(data);
		const std::int64_t now = Now();
		if (now >= watch->cancelAt)
			g_cancellable_cancel(watch->cancellable);
		if (now >= watch->giveUpAt)
			watch->late = true;
		return G_SOURCE_CONTINUE;
	}

	static void DestroySource(GSource* source)
	{
		g_source_destroy(source);
		g_source_unref(source);
	}

	// Starts an asynchronous call and runs the context until it ends: the result, the caller's to
	// release, or nullptr when the call was given up.
	template <typename Start>
	GAsyncResult* Await(Start start)
	{
		// A call given up leaves the context to itself: no later call runs it.
		if (m_gaveUp)
			return nullptr;
		GAsyncResult* result = nullptr;
		Watch watch{m_cancelAt, m_giveUpAt, g_cancellable_new(), false};
		GSource* tick = g_timeout_source_new(kTickMs);
		g_source_set_callback(tick, &ServiceClient::CheckLimits, &watch, nullptr);
		g_source_attach(tick, m_context);
		start(watch.cancellable, &ServiceClient::Finished, &result);
		while (!result && !watch.late)
			g_main_context_iteration(m_context, TRUE);
		DestroySource(tick);
		g_object_unref(watch.cancellable);
		m_gaveUp = !result;
		return result;
	}

	static bool Report(const char* what, GError* error, std::string& note)
	{
		if (!error)
			return true;
		note = std::string("the secret service did not ") + what + " (" + error->message + ")";
		g_error_free(error);
		return false;
	}

	// The session bus, kept: its connection must not end the game when the bus goes away.
	bool Bus(std::string& note)
	{
		if (m_bus && !g_dbus_connection_is_closed(m_bus))
			return true;
		if (m_bus)
		{
			// The bus went away: the service's proxy on it goes too, a new bus gets a new one.
			g_object_unref(m_bus);
			secret_service_disconnect();
		}
		m_bus = nullptr;
		GAsyncResult* result =
			Await([](GCancellable* c, GAsyncReadyCallback done, gpointer data) { g_bus_get(G_BUS_TYPE_SESSION, c, done, data); });
		if (!result)
			return false;
		GError* error = nullptr;
		m_bus = g_bus_get_finish(result, &error);
		g_object_unref(result);
		if (!m_bus)
		{
			note = std::string("no session bus (") + (error ? error->message : "") + ")";
			g_clear_error(&error);
			return false;
		}
		g_dbus_connection_set_exit_on_close(m_bus, FALSE);
		return true;
	}

	static GHashTable* ServiceAttributes()
	{
		return secret_attributes_build(&kSchema, "service", kService, nullptr);
	}
	static GHashTable* AccountAttributes(const std::string& name)
	{
		return secret_attributes_build(&kSchema, "service", kService, "account", name.c_str(), nullptr);
	}

	// An attribute of an item as the service listed it: empty where it has none (*has says so).
	static std::string Attribute(SecretItem* item, const char* name, bool* has = nullptr)
	{
		GHashTable* attributes = secret_item_get_attributes(item);
		const char* value = attributes ? static_cast<const char*>(g_hash_table_lookup(attributes, name)) : nullptr;
		const std::string out = value ? value : "";
		if (has)
			*has = value != nullptr;
		if (attributes)
			g_hash_table_unref(attributes);
		return out;
	}

	// Whether an item names the key file of that identity (or, in the earlier form, of the
	// identity earlier versions gave it) as older than its word.
	static bool AnyMarked(GList* items, const std::string& identity, const std::string& earlier = std::string())
	{
		for (GList* i = items; i && !identity.empty(); i = i->next)
		{
			if (Marks(SECRET_ITEM(i->data), identity, earlier))
				return true;
		}
		return false;
	}

	// Whether an item's mark is identity (or earlier, where given).
	static bool Marks(SecretItem* item, const std::string& identity, const std::string& earlier)
	{
		const std::string mark = Attribute(item, kOlderKeyFile);
		return mark == identity || (!earlier.empty() && mark == earlier);
	}

	// Notes in "profile.sav" that the key file standing is older than the service's word, where
	// it does not say so yet: a run that cannot ask the service then does not read it either. Done
	// as soon as the service has taken what makes it older, before anything else is asked of it.
	void NoteOlder(const Call& call, Outcome& outcome)
	{
		if (call.keyFile.empty())
			return;
		if (heardOlder)
			heardOlder(call.keyFile);
		if (call.keyFileNoted)
			return;
		std::string why = "the documents folder is unknown";
		if (call.profilePath.empty() || !WriteOlderKeyFileNote(call.profilePath, call.keyFile, why))
			outcome.unnoted = why;
	}

	// The items of ours that match attributes (which it takes), as secret_service_search finds
	// them with flags. False when the service does not say.
	bool Search(GHashTable* attributes, SecretSearchFlags flags, const char* what, GList*& items, std::string& note)
	{
		items = nullptr;
		GAsyncResult* result = Await([attributes, flags](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_service_search(nullptr, &kSchema, attributes, flags, c, done, data);
		});
		g_hash_table_unref(attributes);
		if (!result)
			return false;
		GError* error = nullptr;
		items = secret_service_search_finish(nullptr, result, &error);
		g_object_unref(result);
		return Report(what, error, note);
	}

	// Stores an item with attributes (which it takes), in place of one with the same attributes.
	bool Store(GHashTable* attributes, const char* label, const std::string& password, const char* what,
		std::string& note)
	{
		GAsyncResult* result = Await([&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_storev(&kSchema, attributes, SECRET_COLLECTION_DEFAULT, label, password.c_str(), c, done,
				data);
		});
		g_hash_table_unref(attributes);
		if (!result)
			return false;
		GError* error = nullptr;
		const bool stored = secret_password_store_finish(result, &error);
		g_object_unref(result);
		return Report(what, error, note) && stored;
	}

	bool Delete(SecretItem* item, std::string& note)
	{
		GAsyncResult* result = Await([item](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_item_delete(item, c, done, data);
		});
		if (!result)
			return false;
		GError* error = nullptr;
		secret_item_delete_finish(item, result, &error);
		g_object_unref(result);
		return Report("forget the password", error, note);
	}

	// After the service took a change marked so (with the identity of the key file standing then,
	// or none), removes what that change left older than it: a name's items with another mark,
	// where one of the name's items has this one (two stand together only when a run ended between
	// storing the one and removing the other), and the notes of a forgotten password with another
	// mark. False when one of them is still there (a locked keyring, a refused deletion).
	bool Tidy(GList* items, const std::string& mark, std::string& note)
	{
		std::set<std::string> marked; // the names with an item of this mark
		for (GList* i = items; i; i = i->next)
		{
			bool named = false;
			const std::string name = Attribute(SECRET_ITEM(i->data), "account", &named);
			if (named && Attribute(SECRET_ITEM(i->data), kOlderKeyFile) == mark)
				marked.insert(name);
		}
		bool tidied = true;
		for (GList* i = items; i; i = i->next)
		{
			SecretItem* item = SECRET_ITEM(i->data);
			bool named = false;
			const std::string name = Attribute(item, "account", &named);
			if (Attribute(item, kOlderKeyFile) == mark || (named && !marked.count(name)))
				continue;
			if (secret_item_get_locked(item))
				tidied = false;
			else if (!Delete(item, note))
				return false;
		}
		return tidied;
	}

	// The password kept for name. Where two items hold one (see Tidy), the one marked with the key
	// file standing now (call.keyFile; with none, the unmarked one) is the newer, and the other goes.
	bool Lookup(const std::string& name, const Call& call, Outcome& outcome)
	{
		const std::string& mark = call.keyFile;
		GList* items = nullptr;
		const auto flags =
			static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
		Search(AccountAttributes(name), flags, "answer", items, outcome.note);
		SecretValue* chosen = nullptr;
		for (int pass = 0; pass < 2 && !chosen; ++pass)
		{
			for (GList* i = items; i && !chosen; i = i->next)
			{
				SecretItem* item = SECRET_ITEM(i->data);
				if (pass == 0 && !Marks(item, mark, call.keyFileEarlier))
					continue;
				chosen = secret_item_get_secret(item);
			}
		}
		if (items && items->next)
		{
			std::string why;
			Tidy(items, mark, why);
		}
		g_list_free_full(items, g_object_unref);
		if (!chosen)
			return false;
		const gchar* text = secret_value_get_text(chosen);
		outcome.password = text ? text : "";
		secret_value_unref(chosen);
		return !outcome.password.empty();
	}

	// True when the service holds no password of ours any more (it may have held none). A locked
	// keyring's items are not cleared, and nobody is asked to unlock it for that: they count as
	// still there, and go when the keyring is open. The items are found and deleted one by one
	// here: the library's own clearing completes its call twice when a deletion fails (a cancelled
	// one among them), which GIO reports as a critical error on the player's terminal.
	//
	// While a key file holding a password stands, the service keeps a note that the password was
	// forgotten after it (an item with no account, marked with the key file): where the key file
	// can be neither removed nor changed, its older word is then never read again. The note comes
	// before the deletions where an item already names the key file as older (a run that ends in
	// between leaves that item's newer word, never the key file's), after them otherwise (a run
	// that ends in between leaves the key file's word, the newest).
	bool Clear(const Call& call, Outcome& outcome)
	{
		std::string& note = outcome.note;
		GList* items = nullptr;
		if (!Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, note))
			return false;
		const bool noteFirst =
			call.keyFilePassword && (call.keyFileOlder || AnyMarked(items, call.keyFile, call.keyFileEarlier));
		if (noteFirst)
		{
			// The note may take the place of an item it matches: what is left is looked at anew.
			g_list_free_full(items, g_object_unref);
			items = nullptr;
			const bool stored = StoreForgotten(call.keyFile, note);
			if (stored)
				NoteOlder(call, outcome);
			outcome.marked = stored && Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, note);
			if (!outcome.marked)
			{
				g_list_free_full(items, g_object_unref);
				return false;
			}
		}
		bool none = true;
		bool answered = true;
		for (GList* i = items; i && answered; i = i->next)
		{
			SecretItem* item = SECRET_ITEM(i->data);
			bool named = false;
			Attribute(item, "account", &named);
			if (noteFirst && !named && Attribute(item, kOlderKeyFile) == call.keyFile)
				continue;
			if (secret_item_get_locked(item))
				none = false;
			else
				answered = Delete(item, note);
		}
		g_list_free_full(items, g_object_unref);
		if (!answered)
			return false;
		if (!none)
		{
			note = "the secret service keeps the password locked";
			return false;
		}
		if (call.keyFilePassword && !noteFirst)
		{
			outcome.marked = StoreForgotten(call.keyFile, note);
			if (outcome.marked)
				NoteOlder(call, outcome);
		}
		return true;
	}

	bool StoreForgotten(const std::string& mark, std::string& note)
	{
		return Store(secret_attributes_build(&kSchema, "service", kService, kOlderKeyFile, mark.c_str(), nullptr),
			kForgottenLabel, std::string(), "note that the password was forgotten", note);
	}

	GMainContext* m_context = nullptr;
	GDBusConnection* m_bus = nullptr;
	std::int64_t m_cancelAt = 0;
	std::int64_t m_giveUpAt = 0;
	bool m_gaveUp = false;
};

// The worker thread: the jobs in order, until stopped or given up on. It touches nothing but
// what it owns (shared, its client, its copies of the jobs), and logs only while the store still
// counts on it.
void RunWorker(const std::shared_ptr<Shared> shared)
{
	{
		ServiceClient client;
		client.heardOlder = [shared](const std::string& identity) {
			std::lock_guard<std::mutex> lock(shared->mutex);
			shared->olderKeyFiles.insert(identity);
		};
		while (true)
		{
			std::shared_ptr<Job> job;
			KeyFile key;
			Call call;
			std::int64_t limit = 0;
			{
				std::unique_lock<std::mutex> lock(shared->mutex);
				shared->wake.wait(lock, [&] { return shared->stop || shared->abandoned || !shared->jobs.empty(); });
				// What was asked before quitting is still done (each call bounded as ever).
				if (shared->abandoned || shared->jobs.empty())
					break;
				job = shared->jobs.front();
				shared->jobs.pop_front();
				limit = g_serviceLimitMs.load();
				shared->current = job;
				shared->due = Now() + limit + 2 * Grace(limit);
				key = ReadKnownKeyFile(job->keyPath, job->profilePath, shared->olderKeyFiles);
			}
			Outcome outcome;
			if (PlanCall(*job, key, call))
				client.Do(call, limit, outcome);
			std::lock_guard<std::mutex> lock(shared->mutex);
			// Kept even when the call came back too late: the service's word is newer either way.
			if ((outcome.olderKeyFile || outcome.marked) && !call.keyFile.empty())
				shared->olderKeyFiles.insert(call.keyFile);
			if (shared->abandoned)
				break;
			if (client.GaveUp())
			{
				shared->Abandon("did not come back from a cancelled call (a prompt nobody answers?)", true);
				break;
			}
			std::string note = outcome.note;
			Finish(*job, &outcome, &key, shared->olderKeyFiles, note);
			if (!note.empty())
				VD_WARNING_OUT("password store: %s", note.c_str());
			if (job->forgetInService)
			{
				// Before anything asked later: the service's older password goes now.
				auto clear = std::make_shared<Job>();
				clear->kind = Job::kClear;
				clear->keyPath = job->keyPath;
				shared->jobs.push_front(clear);
			}
			shared->current.reset();
			shared->idle.notify_all();
		}
	}
	std::lock_guard<std::mutex> lock(shared->mutex);
	shared->ended = true;
	shared->idle.notify_all();
}

// The frame's side of the worker. Nothing here waits on the worker beyond the bounds of its
// calls: a worker that overruns them is given up on, and at exit one still busy is left behind.
class Worker
{
public:
	static Worker& Get()
	{
		static Worker worker;
		return worker;
	}

	// Hands the job to the worker; false when the worker has been given up on (the key file
	// answers then).
	bool Ask(const std::shared_ptr<Job>& job)
	{
		std::lock_guard<std::mutex> lock(m_shared->mutex);
		m_shared->CheckOverdue();
		if (m_shared->abandoned)
			return false;
		if (!m_thread.joinable())
			m_thread = std::thread(RunWorker, m_shared);
		m_shared->jobs.push_back(job);
		m_shared->wake.notify_all();
		return true;
	}

	bool Done(const Job& job)
	{
		std::lock_guard<std::mutex> lock(m_shared->mutex);
		m_shared->CheckOverdue();
		return job.done;
	}

	// The key file as the frame reads it when the service cannot be asked.
	KeyFile ReadKeyFileInstead(const std::string& path, const std::string& profilePath)
	{
		std::lock_guard<std::mutex> lock(m_shared->mutex);
		return ReadTrustedKeyFile(path, profilePath, m_shared->olderKeyFiles);
	}

	bool Abandoned()
	{
		std::lock_guard<std::mutex> lock(m_shared->mutex);
		m_shared->CheckOverdue();
		return m_shared->abandoned;
	}

	void Flush()
	{
		std::unique_lock<std::mutex> lock(m_shared->mutex);
		while (true)
		{
			m_shared->CheckOverdue();
			if (m_shared->abandoned || (m_shared->jobs.empty() && !m_shared->current))
				return;
			// The limits run on the client's clock, which tests may move by hand: looked at often.
			m_shared->idle.wait_for(lock, std::chrono::milliseconds(10));
		}
	}

	// Ends this run's worker as quitting does, and puts a new one in its place that knows nothing
	// of this run: all the worker and its jobs remember is in Shared, which is made anew (tests).
	void Renew()
	{
		StopWithin(kQuitWait);
		m_shared = std::make_shared<Shared>();
	}

	~Worker() { StopWithin(kQuitWait); }

private:
	// How long quitting lets a healthy worker finish what it was asked.
	static constexpr std::chrono::milliseconds kQuitWait{250};

	Worker() : m_shared(std::make_shared<Shared>()) {}

	// Stops the worker, waiting at most wait for it to end; the jobs still waiting then are
	// completed with the key file, and a worker that did not end is left to itself.
	void StopWithin(std::chrono::milliseconds wait)
	{
		std::unique_lock<std::mutex> lock(m_shared->mutex);
		m_shared->stop = true;
		m_shared->wake.notify_all();
		m_shared->idle.wait_for(lock, wait, [this] { return m_shared->ended || !m_thread.joinable(); });
		if (!m_shared->ended && !m_shared->abandoned)
			m_shared->Abandon("was still busy at exit", false);
		const bool ended = m_shared->ended;
		lock.unlock();
		if (m_thread.joinable())
		{
			if (ended)
				m_thread.join();
			else
				m_thread.detach();
		}
	}

	std::shared_ptr<Shared> m_shared;
	std::thread m_thread;
};

// What a run of the store remembers on the frame's side. Together with the worker's Shared and
// g_saidOlder it is all a run remembers: ResetBackend makes the three anew for the next run.
struct Run
{
	bool begun = false;    // the store was used (the key file's leftovers removed)
	bool started = false;  // Start ran
	bool saidLost = false; // a password kept nowhere has been said
	std::shared_ptr<Job> lookup; // the look-up the frame is waiting for (only ever one: the sign-in screen's)
};
Run g_run;

std::shared_ptr<Job> NewJob(Job::Kind kind, const char* name)
{
	auto job = std::make_shared<Job>();
	job->kind = kind;
	job->name = name ? name : "";
	job->keyPath = KeyFilePath();
	job->profilePath = ProfilePath();
	return job;
}

// Whether the secret service is asked: it is not where none runs, nor once its worker was given up on.
bool UseService()
{
	return TSLivePasswordStore::GetBackend() == TSLivePasswordStore::Backend::SecretService &&
		!Worker::Get().Abandoned();
}

// The first use of the store in a run removes what writes of the key file that never finished
// left beside it: each may hold a password in plain text.
void Begin()
{
	if (g_run.begun)
		return;
	const std::string path = KeyFilePath();
	if (path.empty())
		return;
	g_run.begun = true;
	std::string stay;
	if (const int removed = Platform_RemovePrivateLeftovers(path, &stay))
		VD_DEBUG_OUT("password store: %d unfinished %s removed", removed, kKeyFile);
	if (!stay.empty())
		VD_WARNING_OUT("%s", stay.c_str());
}

} // namespace

TSLivePasswordStore::Backend TSLivePasswordStore::GetBackend()
{
	if (g_forced)
		return g_forcedBackend;
	const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
	return bus && *bus ? Backend::SecretService : Backend::UserFile;
}

void TSLivePasswordStore::ForceBackend(Backend backend)
{
	g_forced = true;
	g_forcedBackend = backend;
}

void TSLivePasswordStore::ResetBackend()
{
	g_forced = false;
	g_run = Run();
	Worker::Get().Renew();
	g_saidOlder = false;
}

int TSLivePasswordStore::GetServiceLimitMs()
{
	return g_serviceLimitMs;
}

void TSLivePasswordStore::SetServiceLimitMs(int ms)
{
	g_serviceLimitMs = ms > 0 ? ms : 1;
}

void TSLivePasswordStore::Start()
{
	Begin();
	if (g_run.started || KeyFilePath().empty())
		return;
	g_run.started = true;
	if (UseService() && ReadKeyFile(KeyFilePath()).state != KeyFile::kNone)
		Worker::Get().Ask(NewJob(Job::kSettle, nullptr));
}

bool TSLivePasswordStore::Store(const char* name, const char* password)
{
	if (!name)
		return false;
	if (!password || !*password)
	{
		Clear();
		return true;
	}
	Begin();
	g_run.lookup.reset();
	if (!IsName(name))
	{
		VD_WARNING_OUT("password store: a name that is not UTF-8 text cannot keep a password");
		return false;
	}
	const bool service = GetBackend() == Backend::SecretService;
	if (service && UseService())
	{
		std::shared_ptr<Job> job = NewJob(Job::kStore, name);
		job->password = password;
		if (Worker::Get().Ask(job))
			return true;
	}
	const std::string path = KeyFilePath();
	if (KeepPassword(path, name, password))
		return true;
	// Kept nowhere: an older password must not be read in its place.
	const bool forgotten = ForgetInKeyFile(path, service);
	if (!g_run.saidLost)
		VD_WARNING_OUT("password store: the new password is kept nowhere (%s cannot be written)%s", kKeyFile,
			forgotten ? ": the older one is forgotten" : "");
	g_run.saidLost = true;
	return false;
}

TSLivePasswordStore::Answer TSLivePasswordStore::Lookup(const char* name, std::string& out)
{
	out.clear();
	if (!name)
		return Answer::None;
	Begin();
	if (!IsName(name))
	{
		g_run.lookup.reset();
		return Answer::None;
	}
	if (!UseService())
	{
		g_run.lookup.reset();
		return Worker::Get().ReadKeyFileInstead(KeyFilePath(), ProfilePath()).PasswordOf(name, out) ? Answer::Found : Answer::None;
	}
	if (!g_run.lookup || g_run.lookup->name != name)
	{
		g_run.lookup = NewJob(Job::kLookup, name);
		if (!Worker::Get().Ask(g_run.lookup))
		{
			g_run.lookup.reset();
			return Worker::Get().ReadKeyFileInstead(KeyFilePath(), ProfilePath()).PasswordOf(name, out) ? Answer::Found : Answer::None;
		}
	}
	if (!Worker::Get().Done(*g_run.lookup))
		return Answer::Pending;
	const std::shared_ptr<Job> job = std::move(g_run.lookup);
	if (!job->found)
		return Answer::None;
	out = job->password;
	return Answer::Found;
}

void TSLivePasswordStore::Clear()
{
	Begin();
	g_run.lookup.reset();
	const bool service = GetBackend() == Backend::SecretService;
	if (service && UseService() && Worker::Get().Ask(NewJob(Job::kClear, nullptr)))
		return;
	// The key file alone forgets by going; where the secret service cannot be asked this run, it
	// says the password is forgotten until the service can be.
	const std::string path = KeyFilePath();
	if (!path.empty() && !ForgetInKeyFile(path, service))
		VD_WARNING_OUT("password store: the password may still be read: %s cannot be changed", kKeyFile);
}

void TSLivePasswordStore::Flush()
{
	Worker::Get().Flush();
}

} // namespace tslive
