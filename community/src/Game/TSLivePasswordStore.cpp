#include "TSLivePasswordStore.h"

#include "TSLPlatform.h"
#include "VDApi.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tslive
{

namespace
{

const char kKeyFile[] = "profile.key";
const char kService[] = "marrowick-community";
const char kLabel[] = "Marrowick community sign-in";
bool g_forced = false;
TSLivePasswordStore::Backend g_forcedBackend = TSLivePasswordStore::Backend::UserFile;
std::atomic<int> g_serviceLimitMs{5000};

// Items are matched by their two attributes alone, so a password kept by an earlier version of
// the game under the same attributes is still found.
const SecretSchema kSchema = {"org.marrowick.CommunitySignIn",
	SECRET_SCHEMA_DONT_MATCH_NAME,
	{
		{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
		{"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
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

void RemoveKeyFile(const std::string& path)
{
	if (!path.empty())
		unlink(path.c_str());
}

// "profile.key": the name, a NUL, the password.
bool WriteKeyFile(const std::string& path, const std::string& name, const std::string& password)
{
	if (path.empty())
		return false;
	unlink(path.c_str());
	const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (fd < 0)
		return false;
	fchmod(fd, 0600);
	std::string content = name + '\0' + password;
	const bool ok = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
	Wipe(content);
	const bool closed = close(fd) == 0;
	if (!ok || !closed)
		unlink(path.c_str());
	return ok && closed;
}

bool ReadKeyFile(const std::string& path, const std::string& name, std::string& out)
{
	if (path.empty())
		return false;
	const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0)
		return false;
	struct stat st;
	// A key file others could read or that is not ours is not trusted.
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) || st.st_uid != getuid() ||
		st.st_size > 4096)
	{
		close(fd);
		return false;
	}
	std::string content(static_cast<size_t>(st.st_size), '\0');
	const bool ok = read(fd, &content[0], content.size()) == static_cast<ssize_t>(content.size());
	close(fd);
	const size_t split = content.find('\0');
	const bool match = ok && split != std::string::npos && content.compare(0, split, name) == 0 && name.size() == split;
	if (match)
		out = content.substr(split + 1);
	Wipe(content);
	return match;
}

using Clock = std::chrono::steady_clock;

// The time a call's cancellation is given to come back once its limit has passed: cancelling a
// plain D-Bus call comes back at once, but libsecret dismisses a prompt it was showing and then
// waits for the prompt's Completed signal, which a hung prompter never sends.
Clock::duration Grace(Clock::duration limit)
{
	return std::min<Clock::duration>(limit, std::chrono::seconds(1));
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
		kClear
	} kind;
	std::string name;
	std::string password; // to store, or found
	std::string keyPath;
	bool done = false;
	bool found = false;

	~Job() { Wipe(password); }
};

// What the secret service made of a job.
struct Outcome
{
	bool stored = false;
	bool found = false;
	std::string password;
	std::string note; // why the service did not, for the log

	~Outcome() { Wipe(password); }
};

// Completes a job with the key file, after the secret service did its part (service) or failed
// to (nullptr). Called with Shared::mutex held.
void Finish(Job& job, const Outcome* service, std::string& note)
{
	switch (job.kind)
	{
	case Job::kStore:
		// Only one place holds the password: a key file of an earlier session goes.
		if (service && service->stored)
			RemoveKeyFile(job.keyPath);
		else if (!WriteKeyFile(job.keyPath, job.name, job.password))
			note += std::string(note.empty() ? "" : "; ") + kKeyFile + " could not be written either";
		Wipe(job.password);
		break;
	case Job::kLookup:
		if (service && service->found)
		{
			job.password = service->password;
			job.found = true;
		}
		else
			job.found = ReadKeyFile(job.keyPath, job.name, job.password);
		break;
	case Job::kClear:
		RemoveKeyFile(job.keyPath);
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
	Clock::time_point due;        // when the current job is overdue
	bool abandoned = false;       // given up on: the key file answers everything from now on
	bool stop = false;
	bool ended = false; // the worker's loop is over

	// Gives the worker up (mutex held): the job it is on and those waiting are completed with the
	// key file at once, and the worker does nothing more when (if ever) its call comes back.
	void Abandon(const char* why, bool log)
	{
		abandoned = true;
		std::string note;
		if (current && !current->done)
			Finish(*current, nullptr, note);
		for (const std::shared_ptr<Job>& job : jobs)
			Finish(*job, nullptr, note);
		jobs.clear();
		current.reset();
		if (log)
			VD_DEBUG_OUT("password store: the secret service %s; %s stands in for the rest of the run%s%s",
				why, kKeyFile, note.empty() ? "" : ": ", note.c_str());
		wake.notify_all();
		idle.notify_all();
	}

	// Gives up a worker whose job is overdue (mutex held): the worker bounds its calls itself, so
	// this only happens when it is stuck past them.
	void CheckOverdue()
	{
		if (!abandoned && current && Clock::now() > due)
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

	// Asks the service for the job (its own copy of it), within limit.
	void Do(const Job& job, Clock::duration limit, Outcome& outcome)
	{
		m_cancelAt = Clock::now() + limit;
		m_giveUpAt = m_cancelAt + Grace(limit);
		if (!Bus(outcome.note))
			return;
		switch (job.kind)
		{
		case Job::kStore:
			outcome.stored = Store(job, outcome.note);
			break;
		case Job::kLookup:
			outcome.found = Lookup(job, outcome);
			break;
		case Job::kClear:
			Clear(outcome.note);
			break;
		}
	}

private:
	static void Finished(GObject*, GAsyncResult* result, gpointer data)
	{
		*static_cast<GAsyncResult**>(data) = G_ASYNC_RESULT(g_object_ref(result));
	}

	static gboolean Expire(gpointer cancellable)
	{
		g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
		return G_SOURCE_REMOVE;
	}

	static gboolean Raise(gpointer flag)
	{
		*static_cast<bool*>(flag) = true;
		return G_SOURCE_REMOVE;
	}

	GSource* Timer(Clock::time_point at, GSourceFunc callback, gpointer data)
	{
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - Clock::now()).count();
		GSource* source = g_timeout_source_new(static_cast<guint>(std::max<long long>(left, 0)));
		g_source_set_callback(source, callback, data, nullptr);
		g_source_attach(source, m_context);
		return source;
	}

	static void Drop(GSource* source)
	{
		g_source_destroy(source);
		g_source_unref(source);
	}

	// Starts an asynchronous call and runs the context until it ends: the result, the caller's to
	// release, or nullptr when the call was given up.
	template <typename Start>
	GAsyncResult* Await(Start start)
	{
		GAsyncResult* result = nullptr;
		bool late = false;
		GCancellable* cancellable = g_cancellable_new();
		GSource* cancel = Timer(m_cancelAt, &ServiceClient::Expire, cancellable);
		GSource* giveUp = Timer(m_giveUpAt, &ServiceClient::Raise, &late);
		start(cancellable, &ServiceClient::Finished, &result);
		while (!result && !late)
			g_main_context_iteration(m_context, TRUE);
		Drop(cancel);
		Drop(giveUp);
		g_object_unref(cancellable);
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

	bool Store(const Job& job, std::string& note)
	{
		GAsyncResult* result = Await([&job](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_store(&kSchema, SECRET_COLLECTION_DEFAULT, kLabel, job.password.c_str(), c, done, data,
				"service", kService, "account", job.name.c_str(), nullptr);
		});
		if (!result)
			return false;
		GError* error = nullptr;
		const bool stored = secret_password_store_finish(result, &error);
		g_object_unref(result);
		return Report("store the password", error, note) && stored;
	}

	bool Lookup(const Job& job, Outcome& outcome)
	{
		GAsyncResult* result = Await([&job](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_lookup(&kSchema, c, done, data, "service", kService, "account", job.name.c_str(), nullptr);
		});
		if (!result)
			return false;
		GError* error = nullptr;
		gchar* found = secret_password_lookup_finish(result, &error);
		g_object_unref(result);
		Report("answer", error, outcome.note);
		if (!found)
			return false;
		outcome.password = found;
		secret_password_free(found);
		return !outcome.password.empty();
	}

	void Clear(std::string& note)
	{
		GAsyncResult* result = Await([](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_clear(&kSchema, c, done, data, "service", kService, nullptr);
		});
		if (!result)
			return;
		GError* error = nullptr;
		secret_password_clear_finish(result, &error);
		g_object_unref(result);
		Report("forget the password", error, note);
	}

	GMainContext* m_context = nullptr;
	GDBusConnection* m_bus = nullptr;
	Clock::time_point m_cancelAt;
	Clock::time_point m_giveUpAt;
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
			Job request;
			Clock::duration limit{};
			{
				std::unique_lock<std::mutex> lock(shared->mutex);
				shared->wake.wait(lock, [&] { return shared->stop || shared->abandoned || !shared->jobs.empty(); });
				// What was asked before quitting is still done (each call bounded as ever).
				if (shared->abandoned || shared->jobs.empty())
					break;
				job = shared->jobs.front();
				shared->jobs.pop_front();
				limit = std::chrono::milliseconds(g_serviceLimitMs.load());
				shared->current = job;
				shared->due = Clock::now() + limit + 2 * Grace(limit);
				request.kind = job->kind;
				request.name = job->name;
				request.password = job->password;
			}
			Outcome outcome;
			client.Do(request, limit, outcome);
			std::lock_guard<std::mutex> lock(shared->mutex);
			if (shared->abandoned)
				break;
			if (client.GaveUp())
			{
				shared->Abandon("did not come back from a cancelled call (a prompt nobody answers?)", true);
				break;
			}
			std::string note = outcome.note;
			Finish(*job, &outcome, note);
			if (!note.empty())
				VD_DEBUG_OUT("password store: %s", note.c_str());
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
			if (m_shared->current)
				m_shared->idle.wait_until(lock, m_shared->due + std::chrono::milliseconds(1));
			else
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
		Let(std::chrono::milliseconds(0));
		m_shared = std::make_shared<Shared>();
	}

	~Worker() { Let(kQuitWait); }

private:
	// How long quitting lets a healthy worker finish what it was asked.
	static constexpr std::chrono::milliseconds kQuitWait{250};

	Worker() : m_shared(std::make_shared<Shared>()) {}

	// Stops the worker, waiting at most wait for it to end; the jobs still waiting then are
	// completed with the key file, and a worker that did not end is left to itself.
	void Let(std::chrono::milliseconds wait)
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

bool TSLivePasswordStore::Store(const char* name, const char* password)
{
	if (!name)
		return false;
	if (!password || !*password)
	{
		Clear();
		return true;
	}
	g_lookup.reset();
	if (UseService())
	{
		std::shared_ptr<Job> job = NewJob(Job::kStore, name);
		job->password = password;
		if (Worker::Get().Ask(job))
			return true;
	}
	return WriteKeyFile(KeyFilePath(), name, password);
}

TSLivePasswordStore::Answer TSLivePasswordStore::Lookup(const char* name, std::string& out)
{
	out.clear();
	if (!name)
		return Answer::None;
	if (!UseService())
	{
		g_lookup.reset();
		return ReadKeyFile(KeyFilePath(), name, out) ? Answer::Found : Answer::None;
	}
	if (!g_lookup || g_lookup->name != name)
	{
		g_lookup = NewJob(Job::kLookup, name);
		if (!Worker::Get().Ask(g_lookup))
		{
			g_lookup.reset();
			return ReadKeyFile(KeyFilePath(), name, out) ? Answer::Found : Answer::None;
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
	g_lookup.reset();
	if (!UseService() || !Worker::Get().Ask(NewJob(Job::kClear, nullptr)))
		RemoveKeyFile(KeyFilePath());
}

void TSLivePasswordStore::Flush()
{
	Worker::Get().Flush();
}

} // namespace tslive
