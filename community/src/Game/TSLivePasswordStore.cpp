#include "TSLivePasswordStore.h"

#include "PlatformPrivateFiles.h"
#include "TSLPlatform.h"
#include "VDApi.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <fcntl.h>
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
#include <memory>
#include <mutex>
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
bool g_forced = false;
TSLivePasswordStore::Backend g_forcedBackend = TSLivePasswordStore::Backend::UserFile;
std::atomic<int> g_serviceLimitMs{5000};
// Whether a key file older than the secret service's word that cannot go has been said this run.
std::atomic<bool> g_saidOlder{false};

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

// The newest password: "name", a NUL, the password.
bool KeepPassword(const std::string& path, const std::string& name, const std::string& password)
{
	return WriteKeyFile(path, name + '\0' + password);
}

// Forgotten while the secret service may still hold a password: an empty key file.
bool KeepForgotten(const std::string& path)
{
	return WriteKeyFile(path, std::string());
}

// Writes content into the key file standing at path, in place (the platform's private file:
// the bytes first, then the cut, so it never holds an empty or partial word). Only the user's own
// regular file is written (a link is never followed), and a password only into one that others
// cannot read.
bool RewriteKeyFileInPlace(const std::string& path, const std::string& content)
{
	return Platform_RewritePrivateFile(path, content.data(), content.size());
}

// After the secret service took a change (content: the password it now holds, as the key file
// keeps it, or nothing when it forgot it), the key file goes, as only one place holds the word.
// Where it cannot go (a folder that cannot be changed) it is made to say what the service now
// holds instead. Where it can be neither removed nor changed, the service's item names it as older
// when marked: it is never read again; otherwise its older word may come back.
void RetireKeyFile(const std::string& path, std::string content, bool marked, std::string& note)
{
	if (!RemoveKeyFile(path) && !RewriteKeyFileInPlace(path, content))
		AddNote(note, std::string(kKeyFile) + " can be neither removed nor changed: " +
				(marked ? "the secret service notes it as older, and it is not read again"
						: "its older word may come back"));
	Wipe(content);
}

// A key file older than what the secret service holds (its item names it): it is never read nor
// brought into the service, and goes once the service holds no entry older than it (tidied).
void RetireOlderKeyFile(const std::string& path, bool tidied, std::string& note)
{
	int error = 0;
	if (!tidied || path.empty())
		return;
	if (Platform_RemoveFileDurably(path, &error))
		AddNote(note, std::string(kKeyFile) + " was older than the secret service's word and is removed");
	else if (!g_saidOlder.exchange(true)) // once a run: every look-up finds it while it stands
		AddNote(note, std::string(kKeyFile) + " is older than the secret service's word and cannot be removed (" +
				std::strerror(error) + "): it is not read");
}

// Makes sure the key file gives no password: removed (the key file alone: removing forgets), or
// an empty one that says the password was forgotten (with the secret service, whose entry is
// still to go). Where no new file can be made (a full disk, a read-only folder) the key file that
// stands there is cut to nothing in place, which says the same. False when the key file may still
// give a password, or (with the secret service) when no key file says the password is forgotten.
bool ForgetInKeyFile(const std::string& path, bool serviceToo)
{
	if (path.empty())
		return false;
	if (serviceToo ? KeepForgotten(path) : RemoveKeyFile(path))
		return true;
	return Platform_EmptyPrivateFile(path);
}

// What "profile.key" says.
struct KeyFile
{
	enum State
	{
		kNone,      // no key file (or one that is not trusted): the secret service has the word
		kPassword,  // the newest password, for name
		kForgotten  // the password was forgotten
	} state = kNone;
	std::string name;
	std::string password;
	// What tells this key file from any other written at its name: its size and the time it was
	// last written, to the nanosecond. Neither changes while the file cannot be changed, nor when
	// it is copied or its folder mounted again; any new key file differs.
	std::string identity;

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

// A key file whose name is not a name (as IsName) is not trusted either.
KeyFile ReadKeyFile(const std::string& path)
{
	KeyFile key;
	if (path.empty())
		return key;
	const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0)
		return key;
	struct stat st;
	// A key file others could read or that is not ours is not trusted.
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) || st.st_uid != getuid() ||
		st.st_size > 4096)
	{
		close(fd);
		return key;
	}
	std::string content(static_cast<size_t>(st.st_size), '\0');
	const bool ok = content.empty() || read(fd, &content[0], content.size()) == static_cast<ssize_t>(content.size());
	close(fd);
	const size_t split = content.find('\0');
	if (ok && content.empty())
		key.state = KeyFile::kForgotten;
	else if (ok && split != std::string::npos && IsName(content.substr(0, split)))
	{
		key.state = KeyFile::kPassword;
		key.name = content.substr(0, split);
		// The word ends at its first NUL: a rewrite in place pads with zero bytes until its cut.
		const size_t end = content.find('\0', split + 1);
		key.password = content.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1);
	}
	if (key.state != KeyFile::kNone)
	{
		char identity[64];
		std::snprintf(identity, sizeof(identity), "%lld:%lld.%09ld", static_cast<long long>(st.st_size),
			static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
		key.identity = identity;
	}
	Wipe(content);
	return key;
}

// Whether the secret service named the key file as older than its word this run (its identity is
// among older): it holds no password then, even where the service cannot be asked.
bool OlderThanService(const KeyFile& key, const std::set<std::string>& older)
{
	return key.state != KeyFile::kNone && older.count(key.identity) != 0;
}

// The key file at path as the store falls back on it when the secret service cannot answer.
KeyFile ReadTrustedKeyFile(const std::string& path, const std::set<std::string>& older)
{
	KeyFile key = ReadKeyFile(path);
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
	bool done = false;
	bool found = false;
	bool forgetInService = false; // a store kept nowhere: the service's older entry must go too

	~Job() { Wipe(password); }
};

// What the worker asks of the secret service for a job: a look-up that finds a key file brings
// the service in line with it instead of asking it, unless the service names that key file as
// older than its word.
struct Call
{
	Job::Kind kind;
	std::string name;
	std::string password;
	Job::Kind asked;         // the job's own kind
	std::string askedName;   // the name the job asks about
	std::string keyFile;     // the identity of the key file standing then (none: empty)
	bool keyFilePassword = false; // that key file holds a password
	bool fromKeyFile = false;     // the call brings the service in line with the key file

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
	call.keyFilePassword = key.state == KeyFile::kPassword;
	const bool settle = job.kind == Job::kLookup || job.kind == Job::kSettle;
	if (settle && key.state == KeyFile::kPassword)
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
	return call.kind != Job::kSettle;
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
			RetireKeyFile(job.keyPath, job.name + '\0' + job.password, service->marked, note);
		else if (!done && !KeepPassword(job.keyPath, job.name, job.password))
		{
			// Kept nowhere: the older password must not be read in its place, from the key file
			// or from the service (which is asked to forget it next).
			const bool marked = ForgetInKeyFile(job.keyPath, true);
			job.forgetInService = true;
			AddNote(note, std::string("the new password is kept nowhere (") + kKeyFile +
				" cannot be written either): the older one is forgotten" +
				(marked ? "" : ", but " + std::string(kKeyFile) + " cannot say so"));
		}
		Wipe(job.password);
		break;
	case Job::kSettle:
		if (older)
			RetireOlderKeyFile(job.keyPath, service->tidied, note);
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
			RetireOlderKeyFile(job.keyPath, service->tidied, note);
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
			job.found = ReadTrustedKeyFile(job.keyPath, olderFiles).PasswordOf(job.name, job.password);
		break;
	case Job::kClear:
		if (done)
			RetireKeyFile(job.keyPath, std::string(), service->marked, note);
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
			// The key file's word goes into the service only when no item there names that key
			// file as older; where one does, the service's word is the newest, and answers.
			GList* items = nullptr;
			const bool said = Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, outcome.note);
			outcome.olderKeyFile = said && AnyMarked(items, call.keyFile);
			if (outcome.olderKeyFile)
				outcome.tidied = Tidy(items, call.keyFile, outcome.note);
			g_list_free_full(items, g_object_unref);
			if (!said || outcome.olderKeyFile)
			{
				if (outcome.olderKeyFile && call.asked == Job::kLookup)
					outcome.found = Lookup(call.askedName, call.keyFile, outcome);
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
			GList* items = nullptr;
			if (outcome.done)
				outcome.tidied = Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, outcome.note) &&
					Tidy(items, call.keyFile, outcome.note);
			g_list_free_full(items, g_object_unref);
			break;
		}
		case Job::kLookup:
			outcome.found = Lookup(call.name, call.keyFile, outcome);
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

	// Whether an item names the key file of that identity as older than its word.
	static bool AnyMarked(GList* items, const std::string& identity)
	{
		for (GList* i = items; i && !identity.empty(); i = i->next)
		{
			if (Attribute(SECRET_ITEM(i->data), kOlderKeyFile) == identity)
				return true;
		}
		return false;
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
	// file standing now (with none, the unmarked one) is the newer, and the other goes.
	bool Lookup(const std::string& name, const std::string& mark, Outcome& outcome)
	{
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
				if (pass == 0 && Attribute(item, kOlderKeyFile) != mark)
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
		const bool noteFirst = call.keyFilePassword && AnyMarked(items, call.keyFile);
		if (noteFirst)
		{
			// The note may take the place of an item it matches: what is left is looked at anew.
			g_list_free_full(items, g_object_unref);
			items = nullptr;
			outcome.marked = StoreForgotten(call.keyFile, note) &&
				Search(ServiceAttributes(), SECRET_SEARCH_ALL, "say what it holds", items, note);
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
			outcome.marked = StoreForgotten(call.keyFile, note);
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
				key = ReadKeyFile(job->keyPath);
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
	KeyFile ReadKeyFileInstead(const std::string& path)
	{
		std::lock_guard<std::mutex> lock(m_shared->mutex);
		return ReadTrustedKeyFile(path, m_shared->olderKeyFiles);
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

	// A fresh worker in place of one given up on (tests).
	void Renew()
	{
		{
			std::lock_guard<std::mutex> lock(m_shared->mutex);
			if (!m_shared->abandoned)
				return;
		}
		StopWithin(std::chrono::milliseconds(0));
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

// The look-up the frame is waiting for (only ever one: the sign-in screen's).
std::shared_ptr<Job> g_lookup;

std::shared_ptr<Job> NewJob(Job::Kind kind, const char* name)
{
	auto job = std::make_shared<Job>();
	job->kind = kind;
	job->name = name ? name : "";
	job->keyPath = KeyFilePath();
	return job;
}

// Whether the secret service is asked: it is not where none runs, nor once its worker was given up on.
bool UseService()
{
	return TSLivePasswordStore::GetBackend() == TSLivePasswordStore::Backend::SecretService &&
		!Worker::Get().Abandoned();
}

// Whether this run has begun to use the store, and has been started (Start).
bool g_begun = false;
bool g_started = false;
// Whether a password kept nowhere has been said this run.
bool g_saidLost = false;

// The first use of the store in a run removes what writes of the key file that never finished
// left beside it: each may hold a password in plain text.
void Begin()
{
	if (g_begun)
		return;
	const std::string path = KeyFilePath();
	if (path.empty())
		return;
	g_begun = true;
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
	g_begun = false;
	g_started = false;
	g_saidLost = false;
	g_saidOlder = false;
	g_lookup.reset();
	Worker::Get().Renew();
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
	if (g_started || KeyFilePath().empty())
		return;
	g_started = true;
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
	g_lookup.reset();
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
	if (!g_saidLost)
		VD_WARNING_OUT("password store: the new password is kept nowhere (%s cannot be written)%s", kKeyFile,
			forgotten ? ": the older one is forgotten" : "");
	g_saidLost = true;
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
		g_lookup.reset();
		return Answer::None;
	}
	if (!UseService())
	{
		g_lookup.reset();
		return Worker::Get().ReadKeyFileInstead(KeyFilePath()).PasswordOf(name, out) ? Answer::Found : Answer::None;
	}
	if (!g_lookup || g_lookup->name != name)
	{
		g_lookup = NewJob(Job::kLookup, name);
		if (!Worker::Get().Ask(g_lookup))
		{
			g_lookup.reset();
			return Worker::Get().ReadKeyFileInstead(KeyFilePath()).PasswordOf(name, out) ? Answer::Found : Answer::None;
		}
	}
	if (!Worker::Get().Done(*g_lookup))
		return Answer::Pending;
	const std::shared_ptr<Job> job = std::move(g_lookup);
	if (!job->found)
		return Answer::None;
	out = job->password;
	return Answer::Found;
}

void TSLivePasswordStore::Clear()
{
	Begin();
	g_lookup.reset();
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
