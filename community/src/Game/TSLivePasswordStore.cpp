#include "TSLivePasswordStore.h"

#include "PlatformPrivateFiles.h"
#include "TSLPlatform.h"
#include "TSLiveSaveFiles.h"
#include "VDApi.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tslive
{

namespace
{

const char kKeyFile[] = "profile.key";
const char kService[] = "marrowick-community";
const char kLabel[] = "Marrowick community sign-in";
const char kForgottenLabel[] = "Marrowick community sign-in (forgotten)";
// The attribute that holds an item's number (decimal digits); items of earlier versions have none.
const char kNumber[] = "number";
bool g_forced = false;
TSLivePasswordStore::Backend g_forcedBackend = TSLivePasswordStore::Backend::UserFile;
std::atomic<int> g_serviceLimitMs{5000};
std::atomic<std::int64_t (*)()> g_wallClock{nullptr};
// Whether a key file older than the secret service's word that cannot go has been said this run,
// and whether two words that neither place knows to be the newer have been.
std::atomic<bool> g_saidOlder{false};
std::atomic<bool> g_saidUndecided{false};

// The key file as this version writes it: a first byte that begins no name (0xFF is never part of
// UTF-8 text), "MWK3", what it holds ('P' a password, 'F' the word that the password was
// forgotten), the word's number (8 bytes, least significant first), the name and the password each
// ended by a NUL, and last the SHA-256 of everything before it, its end mark. A key file cut
// short, or holding bytes of two (a rewrite in place cut off part-way), fails its end mark and
// holds no word; zero bytes after the end mark (a rewrite in place before its cut) do not count.
// The form before ("MWK2") had 16 random bytes where the number is and is read as a word of no
// number; so is the form earlier versions wrote first: "name", a NUL and the password.
const char kRecordStart[] = "\xffMWK3";
const char kEarlierRecordStart[] = "\xffMWK2";
constexpr std::size_t kRecordStartSize = 5;
constexpr std::size_t kRecordNumberSize = 8;
constexpr std::size_t kEarlierRecordNonceSize = 16;
constexpr std::size_t kRecordMarkSize = 32;

// Items are matched by their service and account alone, so the passwords earlier versions kept
// (without a number, some with an attribute of their own) are found too. One without an account
// is no password: the word that the password was forgotten, numbered.
const SecretSchema kSchema = {"org.marrowick.CommunitySignIn",
	SECRET_SCHEMA_DONT_MATCH_NAME,
	{
		{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
		{"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
		{kNumber, SECRET_SCHEMA_ATTRIBUTE_STRING},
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

// Whether name can be handed to the secret service: the names of its entries are UTF-8 text,
// and libsecret never answers a call with any other (a damaged block, another program's file).
bool IsName(const std::string& name)
{
	return g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr);
}

// Adds a reason to what the log says.
void AddNote(std::string& note, const std::string& more)
{
	if (!more.empty())
		note += (note.empty() ? "" : "; ") + more;
}

// A word the store keeps: a password for a name, or the word that the password was forgotten,
// with its number (0: none, a word an earlier version kept).
struct Word
{
	enum Kind
	{
		kNone,
		kPassword,
		kForgotten
	} kind = kNone;
	std::string name;
	std::string password;
	std::uint64_t number = 0;
	bool secretKnown = true; // false for a locked item of the service, whose password was not read

	Word() = default;
	Word(const Word& other) = default;
	Word& operator=(const Word& other)
	{
		if (this != &other)
		{
			Wipe(password);
			kind = other.kind;
			name = other.name;
			password = other.password;
			number = other.number;
			secretKnown = other.secretKnown;
		}
		return *this;
	}
	~Word() { Wipe(password); }

	static Word Password(const std::string& name, const std::string& password, std::uint64_t number)
	{
		Word w;
		w.kind = kPassword;
		w.name = name;
		w.password = password;
		w.number = number;
		return w;
	}
	static Word Forgotten(std::uint64_t number)
	{
		Word w;
		w.kind = kForgotten;
		w.number = number;
		return w;
	}
	bool Holds() const { return kind != kNone; }
	//! The same word, whatever its number (a password not read is no other's).
	bool SameAs(const Word& other) const
	{
		if (kind != other.kind)
			return false;
		return kind != kPassword || (name == other.name && secretKnown && other.secretKnown && password == other.password);
	}
	//! Known to be older than a word of number `newest`.
	bool OlderThan(std::uint64_t newest) const { return number > 0 && number < newest; }
	//! The password when it is the one kept for name.
	bool PasswordOf(const std::string& of, std::string& out) const
	{
		if (kind != kPassword || name != of)
			return false;
		out = password;
		return true;
	}
};

// What the log calls a word, with its place ("profile.key's password (number 12)"): never the
// word itself.
std::string Describe(const Word& word, const std::string& place)
{
	const std::string number =
		word.number ? "number " + std::to_string(word.number) : std::string("no number: an earlier version's");
	if (word.kind == Word::kForgotten)
		return place + "'s word that the password was forgotten (" + number + ")";
	if (word.kind == Word::kPassword)
		return place + "'s password for \"" + word.name + "\" (" + number + ")";
	return "no word";
}

const char kServicePlace[] = "the secret service";

// The seconds of the clock a new number is never below.
std::uint64_t ClockSeconds()
{
	const std::int64_t seconds = g_wallClock.load() ? g_wallClock.load()() : static_cast<std::int64_t>(std::time(nullptr));
	return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// The number of a word stored now: above every number known, and not below the clock's seconds.
std::uint64_t NextNumber(std::uint64_t known)
{
	return std::max(known + 1, ClockSeconds());
}

// The key file's failures are said once a run, with the system's reason or the write's words.
void SayKeyFileFailure(const std::string& path, int error, const std::string& why = std::string())
{
	TSLReportWriteFailure(path, kKeyFile, error, why);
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

// A key file's content as this version writes it (see kRecordStart).
std::string KeyRecord(const Word& word)
{
	std::string record(kRecordStart, kRecordStartSize);
	record += word.kind == Word::kForgotten ? 'F' : 'P';
	for (std::size_t i = 0; i < kRecordNumberSize; ++i)
		record += static_cast<char>((word.number >> (8 * i)) & 0xff);
	if (word.kind == Word::kPassword)
	{
		record += word.name;
		record += '\0';
		record += word.password;
	}
	else
		record += '\0';
	record += '\0';
	record += Sha256(record);
	return record;
}

// The newest word, in the key file.
bool KeepWord(const std::string& path, const Word& word)
{
	return WriteKeyFile(path, KeyRecord(word));
}

// Writes word into the key file standing at path, in place (the platform's private file: the
// bytes first, then the cut; a rewrite cut off leaves a key file that fails its end mark). Only
// the user's own regular file is written (a link is never followed), and a password only into one
// that others cannot read.
bool RewriteKeyFileInPlace(const std::string& path, const Word& word)
{
	std::string content = KeyRecord(word);
	const bool ok = Platform_RewritePrivateFile(path, content.data(), content.size());
	Wipe(content);
	return ok;
}

// What the log adds where "profile.sav" could not note the number that makes a key file older
// (why).
std::string Unnoted(const std::string& why)
{
	return why.empty() ? std::string()
					   : std::string(", but ") + kProfileFile + " cannot say so (" + why +
			"): a run that cannot reach the secret service reads its older password, which the server refuses, and "
			"the player is asked for the password";
}

// After the secret service took a word (newest: the password it now holds, or that it was
// forgotten), the key file (key: what it held) goes, as only one place holds the word. Where it
// cannot go (a folder that cannot be changed) it is made to say the same word instead. Where it
// can be neither removed nor changed, a numbered key file is older than newest and is never read
// again (nor, where "profile.sav" notes newest, in a run that cannot reach the service: unnoted
// says why not); one without a number is tried by the sign-in after the service's password.
void RetireKeyFile(const std::string& path, const Word& key, const Word& newest, const std::string& unnoted,
	std::string& note)
{
	if (RemoveKeyFile(path) || RewriteKeyFileInPlace(path, newest) || !key.Holds() || key.SameAs(newest))
		return;
	if (key.number)
		AddNote(note, std::string(kKeyFile) + " can be neither removed nor changed: the secret service notes it as older, "
											   "and it is not read again" + Unnoted(unnoted));
	else
		AddNote(note, std::string(kKeyFile) + " can be neither removed nor changed: an earlier version wrote it, so its "
											   "word has no number and is not known to be older; the sign-in tries it "
											   "if the server refuses the secret service's");
}

// A key file numbered below what the secret service holds (newest): it is never read nor brought
// into the service, and goes once the service holds no word older than it (tidied). The log
// says which word replaced which.
void RetireOlderKeyFile(const std::string& path, const Word& key, const Word& newest, bool tidied,
	const std::string& unnoted, std::string& note)
{
	int error = 0;
	if (!tidied || path.empty())
		return;
	const std::string which = " (" +
		(newest.Holds() ? Describe(newest, kServicePlace) : std::string("a newer word of the secret service's")) +
		" replaces " + Describe(key, kKeyFile) + ")";
	if (Platform_RemoveFileDurably(path, &error))
		AddNote(note, std::string(kKeyFile) + " was older than the secret service's word and is removed" + which);
	else if (!g_saidOlder.exchange(true)) // once a run: every look-up finds it while it stands
		AddNote(note, std::string(kKeyFile) + " is older than the secret service's word and cannot be removed (" +
				std::strerror(error) + "): it is not read" + which + Unnoted(unnoted));
}

// Makes sure the key file gives no password: removed (the key file alone: removing forgets), or
// one that says the password was forgotten (forgotten, with the secret service, whose entry is
// still to go). Where no new file can be made (a full disk, a read-only folder) the key file that
// stands there is rewritten in place to say the same, or where not even that fits, zero bytes go
// over what it holds (no word, but no word that the password was forgotten either). False when
// the key file may still give a password, or (with the secret service) when no key file says the
// password is forgotten.
bool ForgetInKeyFile(const std::string& path, const Word* forgotten)
{
	if (path.empty())
		return false;
	if (forgotten ? KeepWord(path, *forgotten) : RemoveKeyFile(path))
		return true;
	if (RewriteKeyFileInPlace(path, forgotten ? *forgotten : Word::Forgotten(0)))
		return true;
	struct stat st;
	if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	return (st.st_size == 0 || Platform_RewritePrivateFile(path, std::string(static_cast<std::size_t>(st.st_size), '\0').data(),
								  static_cast<std::size_t>(st.st_size))) &&
		!forgotten;
}

// What "profile.key" says, and whether it is known to be older than a word the store knows of.
struct KeyFile : Word
{
	// Numbered below the number "profile.sav" notes, or below one this run has seen: it holds no
	// word then, even where the secret service cannot be asked.
	bool superseded = false;
};

// The word a password or a forgetting of this version's key file, or of the form before it,
// holds (what after its start: its kind, its number or random bytes, then the name and the
// password); none where it fails its end mark.
void ReadRecord(const std::string& content, bool earlierForm, Word& key)
{
	const std::size_t nameAt = kRecordStartSize + 1 + (earlierForm ? kEarlierRecordNonceSize : kRecordNumberSize);
	if (content.size() < nameAt)
		return;
	const char kind = content[kRecordStartSize];
	const std::size_t nameEnd = content.find('\0', nameAt);
	const std::size_t passwordEnd = nameEnd == std::string::npos ? nameEnd : content.find('\0', nameEnd + 1);
	if (passwordEnd == std::string::npos || content.size() - (passwordEnd + 1) < kRecordMarkSize)
		return;
	const std::size_t markAt = passwordEnd + 1;
	if (Sha256(content.substr(0, markAt)) != content.substr(markAt, kRecordMarkSize))
		return;
	std::uint64_t number = 0;
	for (std::size_t i = 0; !earlierForm && i < kRecordNumberSize; ++i)
		number |= static_cast<std::uint64_t>(static_cast<unsigned char>(content[kRecordStartSize + 1 + i])) << (8 * i);
	const std::string name = content.substr(nameAt, nameEnd - nameAt);
	const std::string password = content.substr(nameEnd + 1, passwordEnd - nameEnd - 1);
	if (kind == 'P' && IsName(name) && !name.empty() && !password.empty())
		key = Word::Password(name, password, number);
	else if (kind == 'F')
		key = Word::Forgotten(number);
}

// Reads a key file in the form earlier versions wrote first into key: "name", a NUL, the password,
// and nothing but zero bytes after its NUL, if it has one (a rewrite in place before its cut). An
// empty file, an empty name or an empty password holds no word: the first is what a failed
// rewrite of an earlier version left, the second what zero bytes over a key file begin with.
void ReadFirstForm(const std::string& content, Word& key)
{
	const std::size_t split = content.find('\0');
	if (split == std::string::npos || split == 0 || !IsName(content.substr(0, split)))
		return;
	const std::size_t end = content.find('\0', split + 1);
	if (end != std::string::npos && content.find_first_not_of('\0', end) != std::string::npos)
		return;
	const std::string password = content.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1);
	if (!password.empty())
		key = Word::Password(content.substr(0, split), password, 0);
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
		ReadRecord(content, false, key);
	else if (ok && content.compare(0, kRecordStartSize, kEarlierRecordStart, kRecordStartSize) == 0)
		ReadRecord(content, true, key);
	else if (ok && !content.empty() && content[0] != kRecordStart[0])
		ReadFirstForm(content, key);
	Wipe(content);
	return key;
}

// The key file at path, and whether it is numbered below the number "profile.sav" (at profilePath)
// notes or one this run has seen (seen).
KeyFile ReadKnownKeyFile(const std::string& path, const std::string& profilePath, std::uint64_t seen)
{
	KeyFile key = ReadKeyFile(path);
	if (key.Holds())
	{
		const std::uint64_t noted = profilePath.empty() ? 0 : ReadKeyNumberNote(profilePath);
		key.superseded = key.OlderThan(std::max(noted, seen));
	}
	return key;
}

// The key file at path as the store falls back on it when the secret service cannot answer: no
// word where it is known to be older.
KeyFile ReadTrustedKeyFile(const std::string& path, const std::string& profilePath, std::uint64_t seen)
{
	KeyFile key = ReadKnownKeyFile(path, profilePath, seen);
	return key.superseded ? KeyFile() : key;
}

// The largest number the key file at path, the note of "profile.sav" at profilePath and this run
// (seen) know of.
std::uint64_t KnownNumber(const std::string& path, const std::string& profilePath, std::uint64_t seen)
{
	const std::uint64_t noted = profilePath.empty() ? 0 : ReadKeyNumberNote(profilePath);
	return std::max({ReadKeyFile(path).number, noted, seen});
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
	std::string profilePath; // "profile.sav", whose note holds the largest number the service was given
	std::uint64_t number = 0; // the number of the word stored, or of the forgetting
	bool done = false;
	bool found = false;
	std::vector<std::string> others; // found too: the passwords the sign-in tries after it, in turn
	bool forgetInService = false; // a store kept nowhere: the service's older entry must go too

	~Job()
	{
		Wipe(password);
		for (std::string& other : others)
			Wipe(other);
	}
};

// What the worker asks of the secret service for a job, with the key file as it stood then.
struct Call
{
	Job::Kind kind;
	std::string name;
	std::string password;
	std::uint64_t number = 0;
	KeyFile key;
	std::string profilePath;

	~Call() { Wipe(password); }
};

// What the secret service made of a call.
struct Outcome
{
	bool answered = false; // the service said what it holds
	bool done = false;     // stored, or forgotten
	bool tidied = true;    // no word older than the service's newest is left in it
	// A look-up or a settling: what becomes of the key file, and the word it gives way to.
	enum KeyFate
	{
		kKeep,
		kTakenIn,  // the service holds its word now: it goes
		kOlder     // numbered below the service's newest word: it goes
	} keyFate = kKeep;
	Word newest; // the service's newest word, where one is
	std::vector<std::string> passwords; // a look-up's, the likeliest newer first
	std::string note;     // what the log says (why the service did not, what replaced what)
	std::string replaced; // the words a store or a forgetting replaced in the service, said
	std::string unnoted;  // why "profile.sav" could not note the service's number

	~Outcome()
	{
		for (std::string& password : passwords)
			Wipe(password);
	}
};

// Says that the password is forgotten (the word numbered number) in place of what replaced names.
void SayForgotten(std::uint64_t number, const std::string& replaced)
{
	if (!replaced.empty())
		VD_DEBUG_OUT("password store: the password is forgotten%s in place of %s",
			number ? (" (number " + std::to_string(number) + ")").c_str() : "", replaced.c_str());
}

// Completes a job, after the secret service did its call (service, on the key file as it was
// then) or failed to (nullptr: the key file does the job alone); seen: the largest number this
// run has seen. Called with Shared::mutex held.
void Finish(Job& job, const Outcome* service, const KeyFile& key, std::uint64_t seen, std::string& note)
{
	const bool done = service && service->done;
	if (!job.number && (job.kind == Job::kStore || job.kind == Job::kClear))
		job.number = NextNumber(std::max(KnownNumber(job.keyPath, job.profilePath, seen), seen));
	switch (job.kind)
	{
	case Job::kStore:
	{
		const Word word = Word::Password(job.name, job.password, job.number);
		if (done)
		{
			// Only one place holds the password: the key file goes.
			const KeyFile now = ReadKeyFile(job.keyPath);
			RetireKeyFile(job.keyPath, now, word, service->unnoted, note);
			std::string replaced = service->replaced;
			if (key.Holds() && !key.SameAs(word))
				replaced += (replaced.empty() ? "" : " and ") + Describe(key, kKeyFile);
			if (!replaced.empty())
				VD_DEBUG_OUT("password store: %s replaces %s", Describe(word, "the secret service").c_str(),
					replaced.c_str());
		}
		else if (KeepWord(job.keyPath, word))
		{
			if (key.Holds() && !key.SameAs(word))
				VD_DEBUG_OUT("password store: %s replaces %s", Describe(word, kKeyFile).c_str(),
					Describe(key, "the earlier " + std::string(kKeyFile)).c_str());
		}
		else
		{
			// Kept nowhere: the older password must not be read in its place, from the key file
			// or from the service (which is asked to forget it next, unless the worker was given
			// up on or the game quits: then only a key file that says so forgets it).
			const Word forgotten = Word::Forgotten(job.number);
			const bool marked = ForgetInKeyFile(job.keyPath, &forgotten);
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
	}
	case Job::kSettle:
	case Job::kLookup:
		if (service && service->answered)
		{
			if (service->keyFate == Outcome::kOlder)
				RetireOlderKeyFile(job.keyPath, key, service->newest, service->tidied, service->unnoted, note);
			else if (service->keyFate == Outcome::kTakenIn)
				RemoveKeyFile(job.keyPath);
			if (job.kind == Job::kLookup && !service->passwords.empty())
			{
				job.found = true;
				job.password = service->passwords.front();
				job.others.assign(service->passwords.begin() + 1, service->passwords.end());
			}
		}
		else if (job.kind == Job::kLookup)
			job.found = ReadTrustedKeyFile(job.keyPath, job.profilePath, seen).PasswordOf(job.name, job.password);
		break;
	case Job::kClear:
	{
		const Word forgotten = Word::Forgotten(job.number);
		if (done)
		{
			RetireKeyFile(job.keyPath, ReadKeyFile(job.keyPath), forgotten, service->unnoted, note);
			std::string replaced = service->replaced;
			if (key.kind == Word::kPassword)
				replaced += (replaced.empty() ? "" : " and ") + Describe(key, kKeyFile);
			SayForgotten(job.number, replaced);
		}
		else
		{
			const KeyFile before = ReadKeyFile(job.keyPath);
			if (!ForgetInKeyFile(job.keyPath, &forgotten))
				AddNote(note, std::string(kKeyFile) + " cannot say the password was forgotten either");
			else if (before.kind == Word::kPassword)
				SayForgotten(job.number, Describe(before, kKeyFile));
		}
		break;
	}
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
	// The largest number this run has seen (given to a word, or found in the secret service): a key
	// file numbered below it holds no word even once the service cannot be asked.
	std::uint64_t seen = 0;

	// Gives the worker up (mutex held): the job it is on and those waiting are completed with the
	// key file at once, and the worker does nothing more when (if ever) its call comes back.
	void Abandon(const char* why, bool log)
	{
		abandoned = true;
		std::string note;
		if (current && !current->done)
			Finish(*current, nullptr, KeyFile(), seen, note);
		for (const std::shared_ptr<Job>& job : jobs)
			Finish(*job, nullptr, KeyFile(), seen, note);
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

	//! Told at once of each number the service holds or is given: the run's fallbacks go by it
	//! even where a later step of the same call never comes back.
	std::function<void(std::uint64_t)> heard;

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
		switch (call.kind)
		{
		case Job::kStore: StoreNewest(call, outcome); break;
		case Job::kClear: outcome.done = Clear(call, outcome); break;
		case Job::kLookup:
		case Job::kSettle: Settle(call, outcome); break;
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

	// An item of ours as the service listed it, and the word it holds.
	struct Item
	{
		SecretItem* item;
		Word word;
		bool locked;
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

	// A number as an item's attribute holds it: 0 for none, or for anything but decimal digits.
	static std::uint64_t ParseNumber(const std::string& text)
	{
		if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
			return 0;
		return std::strtoull(text.c_str(), nullptr, 10);
	}

	// The word an item holds (its password only where withSecrets loaded it).
	static Word WordOf(SecretItem* item, bool withSecrets)
	{
		bool named = false;
		const std::string account = Attribute(item, "account", &named);
		const std::uint64_t number = ParseNumber(Attribute(item, kNumber));
		if (!named)
			return Word::Forgotten(number);
		std::string password;
		bool known = false;
		if (withSecrets)
		{
			if (SecretValue* value = secret_item_get_secret(item))
			{
				const gchar* text = secret_value_get_text(value);
				password = text ? text : "";
				known = true;
				secret_value_unref(value);
			}
		}
		Word word = Word::Password(account, password, number);
		word.secretKnown = known;
		Wipe(password);
		return word;
	}

	// Notes in "profile.sav" that the service holds a word of this number, before it is given the
	// word: a run that cannot ask the service then numbers its words above it and reads no key
	// file numbered below it. Where it cannot, unnoted says why.
	void NoteNumber(const Call& call, std::uint64_t number, Outcome& outcome)
	{
		if (heard)
			heard(number);
		std::string why = "the documents folder is unknown";
		if (call.profilePath.empty() || !WriteKeyNumberNote(call.profilePath, number, why))
			outcome.unnoted = why;
	}

	// Our items, as secret_service_search finds them with flags, and the words they hold. False
	// when the service does not say.
	bool Search(SecretSearchFlags flags, const char* what, std::vector<Item>& items, std::string& note)
	{
		items.clear();
		GHashTable* attributes = ServiceAttributes();
		GAsyncResult* result = Await([attributes, flags](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_service_search(nullptr, &kSchema, attributes, flags, c, done, data);
		});
		g_hash_table_unref(attributes);
		if (!result)
			return false;
		GError* error = nullptr;
		GList* found = secret_service_search_finish(nullptr, result, &error);
		g_object_unref(result);
		const bool secrets = (flags & SECRET_SEARCH_LOAD_SECRETS) != 0;
		for (GList* i = found; i; i = i->next)
		{
			SecretItem* item = SECRET_ITEM(g_object_ref(i->data));
			const bool locked = secret_item_get_locked(item);
			items.push_back(Item{item, WordOf(item, secrets && !locked), locked});
		}
		g_list_free_full(found, g_object_unref);
		return Report(what, error, note);
	}

	static void Release(std::vector<Item>& items)
	{
		for (Item& item : items)
			g_object_unref(item.item);
		items.clear();
	}

	// Stores a word as an item (a password for its name, or that the password was forgotten),
	// numbered where it has a number, in place of one with the same attributes.
	bool Store(const Word& word, const char* what, std::string& note)
	{
		const std::string number = std::to_string(word.number);
		GHashTable* attributes = word.kind == Word::kPassword
			? secret_attributes_build(&kSchema, "service", kService, "account", word.name.c_str(), nullptr)
			: secret_attributes_build(&kSchema, "service", kService, nullptr);
		if (word.number)
			g_hash_table_insert(attributes, g_strdup(kNumber), g_strdup(number.c_str()));
		const char* label = word.kind == Word::kPassword ? kLabel : kForgottenLabel;
		const std::string secret = word.kind == Word::kPassword ? word.password : std::string();
		GAsyncResult* result = Await([&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_storev(&kSchema, attributes, SECRET_COLLECTION_DEFAULT, label, secret.c_str(), c, done, data);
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

	// Removes the items that `goes` picks (a locked one stays: tidied is false then, as when a
	// deletion fails), saying in replaced those whose word differs from `newest`.
	template <typename Goes>
	bool Remove(std::vector<Item>& items, const Word& newest, Goes goes, std::string& replaced, std::string& note)
	{
		bool tidied = true;
		for (Item& item : items)
		{
			if (!goes(item))
				continue;
			if (item.locked)
				tidied = false;
			else if (!Delete(item.item, note))
				return false;
			else if (!item.word.SameAs(newest))
				replaced += (replaced.empty() ? "" : " and ") + Describe(item.word, kServicePlace);
		}
		return tidied;
	}

	// A new password, the newest word: the service takes it with its number (noted first), and
	// then every item it held before goes but the passwords of other names that are not known to
	// be older (earlier versions' items of no number).
	void StoreNewest(const Call& call, Outcome& outcome)
	{
		const Word word = Word::Password(call.name, call.password, call.number);
		NoteNumber(call, word.number, outcome);
		outcome.done = Store(word, "store the password", outcome.note);
		std::vector<Item> items;
		if (outcome.done)
		{
			outcome.tidied = Search(static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
								 "say what it holds", items, outcome.note) &&
				Remove(items, word,
					[&word](const Item& i) {
						const bool mine = i.word.kind == Word::kPassword && i.word.name == word.name;
						if (mine && i.word.number == word.number)
							return false; // the one just stored
						return mine || i.word.kind == Word::kForgotten || i.word.OlderThan(word.number);
					},
					outcome.replaced, outcome.note);
		}
		Release(items);
	}

	// True when the service holds no password of ours any more (it may have held none). A locked
	// keyring's items are not cleared, and nobody is asked to unlock it for that: they count as
	// still there, and go when the keyring is open. The items are found and deleted one by one
	// here: the library's own clearing completes its call twice when a deletion fails (a cancelled
	// one among them), which GIO reports as a critical error on the player's terminal.
	//
	// While a key file holding a password stands, the service first takes the numbered word that
	// the password was forgotten: where the key file can be neither removed nor changed, or a run
	// ends before it goes, its older password is then never read again.
	bool Clear(const Call& call, Outcome& outcome)
	{
		std::string& note = outcome.note;
		std::vector<Item> items;
		if (!Search(SECRET_SEARCH_ALL, "say what it holds", items, note))
		{
			Release(items);
			return false;
		}
		const Word forgotten = Word::Forgotten(call.number);
		const bool noteFirst = call.key.kind == Word::kPassword;
		if (noteFirst)
		{
			NoteNumber(call, forgotten.number, outcome);
			if (!Store(forgotten, "note that the password was forgotten", note))
			{
				Release(items);
				return false;
			}
		}
		// Only what stood before goes (the word just stored is not among them).
		bool none = true;
		bool answered = true;
		for (Item& item : items)
		{
			if (!answered)
				break;
			if (noteFirst && item.word.kind == Word::kForgotten && item.word.number == forgotten.number)
				continue;
			if (item.locked)
				none = false;
			else if ((answered = Delete(item.item, note)) && item.word.kind == Word::kPassword)
				outcome.replaced += (outcome.replaced.empty() ? "" : " and ") + Describe(item.word, kServicePlace);
		}
		Release(items);
		if (!answered)
			return false;
		if (!none)
		{
			note = "the secret service keeps the password locked";
			return false;
		}
		return true;
	}

	// Whether two words that neither is known to be older stand against each other: another
	// password for the same name, or a password and the word that it was forgotten.
	static bool Against(const Word& a, const Word& b)
	{
		if (a.kind != b.kind)
			return true;
		return a.kind == Word::kPassword && a.name == b.name && !a.SameAs(b);
	}

	// A look-up, or the game's start, with the key file as it stood (call.key): what is numbered
	// below the newest word goes (from the service, and the key file); a key file that nothing
	// stands against goes into the service (its number kept, or one given where it had none) and
	// then goes; one that a word not known to be older stands against stays, and the sign-in
	// tries both. A look-up answers with the passwords for its name that are not known to be
	// older, the larger number first (on one number, the service's).
	void Settle(const Call& call, Outcome& outcome)
	{
		std::vector<Item> items;
		const auto flags =
			static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
		if (!Search(flags, "answer", items, outcome.note))
		{
			Release(items);
			return;
		}
		outcome.answered = true;
		const KeyFile& key = call.key;
		std::uint64_t newest = key.number;
		for (const Item& item : items)
			newest = std::max(newest, item.word.number);
		if (heard && newest)
			heard(newest);
		// The service's newest word, where exactly one item holds the largest number.
		int atNewest = 0;
		for (const Item& item : items)
		{
			if (newest && item.word.number == newest && ++atNewest == 1)
				outcome.newest = item.word;
		}
		if (atNewest != 1)
			outcome.newest = Word();

		std::string replaced;
		outcome.tidied =
			Remove(items, Word(), [newest](const Item& i) { return i.word.OlderThan(newest); }, replaced, outcome.note);

		std::vector<const Word*> live;
		for (const Item& item : items)
		{
			if (!item.word.OlderThan(newest))
				live.push_back(&item.word);
		}
		bool takenIn = false;
		// A key file numbered below a word the service was given ("profile.sav" notes it) is older
		// even where the service no longer holds that word.
		if (key.Holds() && (key.superseded || key.OlderThan(newest)))
		{
			outcome.keyFate = Outcome::kOlder;
			NoteNumber(call, newest, outcome);
		}
		else if (key.Holds())
		{
			const bool against =
				std::any_of(live.begin(), live.end(), [&key](const Word* w) { return Against(*w, key); });
			if (!against)
				takenIn = TakeIn(call, newest, live, replaced, outcome);
			else if (!g_saidUndecided.exchange(true))
			{
				std::string words;
				for (const Word* w : live)
				{
					if (Against(*w, key))
						words += (words.empty() ? "" : " and ") + Describe(*w, kServicePlace);
				}
				VD_WARNING_OUT("password store: %s and %s differ, and neither is known to be newer: both are kept, the "
							   "sign-in tries the larger number first, and the password the server accepts replaces "
							   "the other",
					Describe(key, kKeyFile).c_str(), words.c_str());
			}
		}
		// The key file's removal says what replaced it (RetireOlderKeyFile); the rest is said here.
		if (!takenIn && !replaced.empty())
		{
			const bool keyNewest = key.Holds() && key.number == newest;
			VD_WARNING_OUT("password store: %s replaces %s",
				(keyNewest ? Describe(key, kKeyFile) : outcome.newest.Holds() ? Describe(outcome.newest, kServicePlace)
																			: "a newer word of the secret service's")
					.c_str(),
				replaced.c_str());
		}
		if (call.kind == Job::kLookup)
			Answer(call, items, outcome);
		Release(items);
	}

	// The key file's word goes into the service, nothing standing against it there: a password is
	// stored (with its number, or where it had none with one above newest, noted first) unless the
	// service holds the same already; a forgetting needs nothing more (what was older is gone).
	// The key file then goes, and the log says what its word replaced (replaced). False when the
	// service did not take it (the key file stays).
	bool TakeIn(const Call& call, std::uint64_t newest, const std::vector<const Word*>& live, const std::string& replaced,
		Outcome& outcome)
	{
		const KeyFile& key = call.key;
		Word word = key;
		if (key.kind == Word::kPassword &&
			std::none_of(live.begin(), live.end(), [&key](const Word* w) { return w->SameAs(key); }))
		{
			if (!word.number)
				word.number = NextNumber(std::max(call.number, newest));
			NoteNumber(call, word.number, outcome);
			if (!Store(word, "store the password", outcome.note))
				return false;
		}
		outcome.keyFate = Outcome::kTakenIn;
		if (!replaced.empty() || word.number != key.number)
			VD_WARNING_OUT("password store: %s goes into the secret service%s%s", Describe(key, kKeyFile).c_str(),
				word.number != key.number ? (" as number " + std::to_string(word.number)).c_str() : "",
				replaced.empty() ? "" : (", in place of " + replaced).c_str());
		return true;
	}

	// The passwords for the look-up's name that are not known to be older, from the service (as
	// they stood, and the key file's where it went into the service) and the key file, the larger
	// number first, on one number the service's; each once.
	static void Answer(const Call& call, const std::vector<Item>& items, Outcome& outcome)
	{
		std::uint64_t newest = call.key.number;
		for (const Item& item : items)
			newest = std::max(newest, item.word.number);
		std::vector<std::pair<const Word*, bool>> found; // and whether it is the key file's
		for (const Item& item : items)
		{
			if (!item.word.OlderThan(newest) && item.word.kind == Word::kPassword && item.word.name == call.name &&
				item.word.secretKnown && !item.word.password.empty())
				found.push_back({&item.word, false});
		}
		if (call.key.kind == Word::kPassword && !call.key.superseded && !call.key.OlderThan(newest) &&
			call.key.name == call.name)
			found.push_back({&call.key, true});
		std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
			return a.first->number != b.first->number ? a.first->number > b.first->number : !a.second && b.second;
		});
		for (const auto& f : found)
		{
			if (std::find(outcome.passwords.begin(), outcome.passwords.end(), f.first->password) == outcome.passwords.end())
				outcome.passwords.push_back(f.first->password);
		}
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
		client.heard = [shared](std::uint64_t number) {
			std::lock_guard<std::mutex> lock(shared->mutex);
			shared->seen = std::max(shared->seen, number);
		};
		while (true)
		{
			std::shared_ptr<Job> job;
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
				call.key = ReadKnownKeyFile(job->keyPath, job->profilePath, shared->seen);
				if (job->kind == Job::kStore || job->kind == Job::kClear)
				{
					job->number = NextNumber(std::max(KnownNumber(job->keyPath, job->profilePath, shared->seen), shared->seen));
					shared->seen = job->number;
				}
				call.kind = job->kind;
				call.name = job->name;
				call.password = job->password;
				call.number = job->number ? job->number : std::max(call.key.number, shared->seen);
				call.profilePath = job->profilePath;
			}
			Outcome outcome;
			if (job->kind != Job::kSettle || call.key.Holds())
				client.Do(call, limit, outcome);
			std::lock_guard<std::mutex> lock(shared->mutex);
			if (shared->abandoned)
				break;
			if (client.GaveUp())
			{
				shared->Abandon("did not come back from a cancelled call (a prompt nobody answers?)", true);
				break;
			}
			std::string note = outcome.note;
			Finish(*job, &outcome, call.key, shared->seen, note);
			if (!note.empty())
				VD_WARNING_OUT("password store: %s", note.c_str());
			if (job->forgetInService)
			{
				// Before anything asked later: the service's older password goes now.
				auto clear = std::make_shared<Job>();
				clear->kind = Job::kClear;
				clear->keyPath = job->keyPath;
				clear->profilePath = job->profilePath;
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
		return ReadTrustedKeyFile(path, profilePath, m_shared->seen);
	}

	// The number of a word the frame keeps in the key file itself, above every one this run and
	// the folder know of.
	std::uint64_t NumberFor(const std::string& path, const std::string& profilePath)
	{
		std::lock_guard<std::mutex> lock(m_shared->mutex);
		m_shared->seen = NextNumber(std::max(KnownNumber(path, profilePath, m_shared->seen), m_shared->seen));
		return m_shared->seen;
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
// the once-a-run flags it is all a run remembers: ResetBackend makes them anew for the next run.
struct Run
{
	bool begun = false;    // the store was used (the key file's leftovers removed)
	bool started = false;  // Start ran
	bool saidLost = false; // a password kept nowhere has been said
	std::shared_ptr<Job> lookup; // the look-up the frame is waiting for (only ever one: the sign-in screen's)
	// The passwords the last look-up found after the one it gave, for the sign-in to try in turn.
	std::string othersFor;
	std::deque<std::string> others;

	void ForgetOthers()
	{
		for (std::string& other : others)
			Wipe(other);
		others.clear();
		othersFor.clear();
	}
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

// The answer of a look-up the key file gives alone (out: its password, when it is the one for name).
TSLivePasswordStore::Answer AnswerFromKeyFile(const char* name, std::string& out)
{
	g_run.lookup.reset();
	return Worker::Get().ReadKeyFileInstead(KeyFilePath(), ProfilePath()).PasswordOf(name, out)
		? TSLivePasswordStore::Answer::Found
		: TSLivePasswordStore::Answer::None;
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
	g_run.ForgetOthers();
	g_run = Run();
	Worker::Get().Renew();
	g_saidOlder = false;
	g_saidUndecided = false;
}

int TSLivePasswordStore::GetServiceLimitMs()
{
	return g_serviceLimitMs;
}

void TSLivePasswordStore::SetServiceLimitMs(int ms)
{
	g_serviceLimitMs = ms > 0 ? ms : 1;
}

void TSLivePasswordStore::SetWallClock(std::int64_t (*seconds)())
{
	g_wallClock = seconds;
}

void TSLivePasswordStore::Start()
{
	Begin();
	if (g_run.started || KeyFilePath().empty())
		return;
	g_run.started = true;
	if (UseService() && ReadKeyFile(KeyFilePath()).Holds())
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
	g_run.ForgetOthers();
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
	const std::uint64_t number = Worker::Get().NumberFor(path, ProfilePath());
	const KeyFile before = ReadKeyFile(path);
	const Word word = Word::Password(name, password, number);
	if (KeepWord(path, word))
	{
		if (before.Holds() && !before.SameAs(word))
			VD_DEBUG_OUT("password store: %s replaces %s", Describe(word, kKeyFile).c_str(),
				Describe(before, "the earlier " + std::string(kKeyFile)).c_str());
		return true;
	}
	// Kept nowhere: an older password must not be read in its place.
	const Word forgotten = Word::Forgotten(number);
	const bool forgot = ForgetInKeyFile(path, service ? &forgotten : nullptr);
	if (!g_run.saidLost)
		VD_WARNING_OUT("password store: the new password is kept nowhere (%s cannot be written)%s", kKeyFile,
			forgot ? ": the older one is forgotten" : "");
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
		g_run.ForgetOthers();
		return AnswerFromKeyFile(name, out);
	}
	if (!g_run.lookup || g_run.lookup->name != name)
	{
		g_run.lookup = NewJob(Job::kLookup, name);
		if (!Worker::Get().Ask(g_run.lookup))
		{
			g_run.ForgetOthers();
			return AnswerFromKeyFile(name, out);
		}
	}
	if (!Worker::Get().Done(*g_run.lookup))
		return Answer::Pending;
	const std::shared_ptr<Job> job = std::move(g_run.lookup);
	g_run.ForgetOthers();
	if (!job->found)
		return Answer::None;
	out = job->password;
	g_run.othersFor = name;
	g_run.others.assign(job->others.begin(), job->others.end());
	return Answer::Found;
}

bool TSLivePasswordStore::NextPassword(const char* name, std::string& out)
{
	out.clear();
	if (!name || g_run.othersFor != name || g_run.others.empty())
		return false;
	out = g_run.others.front();
	Wipe(g_run.others.front());
	g_run.others.pop_front();
	return true;
}

void TSLivePasswordStore::Clear()
{
	Begin();
	g_run.lookup.reset();
	g_run.ForgetOthers();
	const bool service = GetBackend() == Backend::SecretService;
	if (service && UseService() && Worker::Get().Ask(NewJob(Job::kClear, nullptr)))
		return;
	// The key file alone forgets by going; where the secret service cannot be asked this run, it
	// says the password is forgotten until the service can be.
	const std::string path = KeyFilePath();
	if (path.empty())
		return;
	const Word forgotten = Word::Forgotten(service ? Worker::Get().NumberFor(path, ProfilePath()) : 0);
	const KeyFile before = ReadKeyFile(path);
	if (!ForgetInKeyFile(path, service ? &forgotten : nullptr))
		VD_WARNING_OUT("password store: the password may still be read: %s cannot be changed", kKeyFile);
	else if (before.kind == Word::kPassword)
		SayForgotten(forgotten.number, Describe(before, kKeyFile));
}

void TSLivePasswordStore::Flush()
{
	Worker::Get().Flush();
}

} // namespace tslive
