#include "TSLivePasswordStore.h"

#include "TSLPlatform.h"
#include "VDApi.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// One thing asked of the worker. The key file's path is taken when it is asked (on the frame's
// thread), so the worker never reads the client's folders.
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
	std::atomic<bool> done{false};
	bool found = false;

	~Job() { Wipe(password); }
};

// The secret service's calls, one at a time on a thread with a main context of its own. Each
// call is cancelled once the limit has passed, and the wait then lasts only until the
// cancellation comes back.
class Worker
{
public:
	static Worker& Get()
	{
		static Worker worker;
		return worker;
	}

	void Ask(const std::shared_ptr<Job>& job)
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (!m_thread.joinable())
			m_thread = std::thread([this] { Run(); });
		m_jobs.push_back(job);
		++m_asked;
		m_wake.notify_all();
	}

	void Flush()
	{
		std::unique_lock<std::mutex> lock(m_mutex);
		m_idle.wait(lock, [this] { return m_doneCount == m_asked; });
	}

	~Worker()
	{
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_stop = true;
			m_wake.notify_all();
		}
		if (m_thread.joinable())
			m_thread.join();
	}

private:
	Worker() = default;

	void Run()
	{
		m_context = g_main_context_new();
		g_main_context_push_thread_default(m_context);
		while (true)
		{
			std::shared_ptr<Job> job;
			{
				std::unique_lock<std::mutex> lock(m_mutex);
				m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
				// What was asked before quitting is still done (each call bounded as ever).
				if (m_jobs.empty())
					break;
				job = m_jobs.front();
				m_jobs.pop_front();
			}
			Do(*job);
			job->done.store(true, std::memory_order_release);
			std::lock_guard<std::mutex> lock(m_mutex);
			++m_doneCount;
			m_idle.notify_all();
		}
		if (m_bus)
			g_object_unref(m_bus);
		m_bus = nullptr;
		g_main_context_pop_thread_default(m_context);
		g_main_context_unref(m_context);
	}

	static void Finished(GObject*, GAsyncResult* result, gpointer data)
	{
		*static_cast<GAsyncResult**>(data) = G_ASYNC_RESULT(g_object_ref(result));
	}

	static gboolean Expire(gpointer cancellable)
	{
		g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
		return G_SOURCE_REMOVE;
	}

	// Starts an asynchronous call and runs the context until it ends; the result is the
	// caller's to release.
	template <typename Start>
	GAsyncResult* Await(Start start)
	{
		GAsyncResult* result = nullptr;
		GCancellable* cancellable = g_cancellable_new();
		GSource* limit = g_timeout_source_new(static_cast<guint>(g_serviceLimitMs.load()));
		g_source_set_callback(limit, &Worker::Expire, cancellable, nullptr);
		g_source_attach(limit, m_context);
		start(cancellable, &Worker::Finished, &result);
		while (!result)
			g_main_context_iteration(m_context, TRUE);
		g_source_destroy(limit);
		g_source_unref(limit);
		g_object_unref(cancellable);
		return result;
	}

	// The session bus, kept: its connection must not end the game when the bus goes away.
	bool Bus()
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
		GError* error = nullptr;
		m_bus = g_bus_get_finish(result, &error);
		g_object_unref(result);
		if (!m_bus)
		{
			VD_DEBUG_OUT("password store: no session bus (%s)", error ? error->message : "");
			g_clear_error(&error);
			return false;
		}
		g_dbus_connection_set_exit_on_close(m_bus, FALSE);
		return true;
	}

	static bool Report(const char* what, GError* error)
	{
		if (!error)
			return true;
		VD_DEBUG_OUT("password store: the secret service did not %s (%s)", what, error->message);
		g_error_free(error);
		return false;
	}

	bool ServiceStore(const Job& job)
	{
		GAsyncResult* result = Await([&job](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_store(&kSchema, SECRET_COLLECTION_DEFAULT, kLabel, job.password.c_str(), c, done, data,
				"service", kService, "account", job.name.c_str(), nullptr);
		});
		GError* error = nullptr;
		const bool stored = secret_password_store_finish(result, &error);
		g_object_unref(result);
		return Report("store the password", error) && stored;
	}

	bool ServiceLookup(Job& job)
	{
		GAsyncResult* result = Await([&job](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_lookup(&kSchema, c, done, data, "service", kService, "account", job.name.c_str(), nullptr);
		});
		GError* error = nullptr;
		gchar* found = secret_password_lookup_finish(result, &error);
		g_object_unref(result);
		Report("answer", error);
		if (!found)
			return false;
		job.password = found;
		secret_password_free(found);
		return !job.password.empty();
	}

	void ServiceClear()
	{
		GAsyncResult* result = Await([](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
			secret_password_clear(&kSchema, c, done, data, "service", kService, nullptr);
		});
		GError* error = nullptr;
		secret_password_clear_finish(result, &error);
		g_object_unref(result);
		Report("forget the password", error);
	}

	void Do(Job& job)
	{
		const bool service = Bus();
		switch (job.kind)
		{
		case Job::kStore:
			// Only one place holds the password: a key file of an earlier session goes.
			if (service && ServiceStore(job))
				RemoveKeyFile(job.keyPath);
			else if (!WriteKeyFile(job.keyPath, job.name, job.password))
				VD_DEBUG_OUT("password store: %s could not be written either", kKeyFile);
			Wipe(job.password);
			break;
		case Job::kLookup:
			job.found = (service && ServiceLookup(job)) || ReadKeyFile(job.keyPath, job.name, job.password);
			break;
		case Job::kClear:
			if (service)
				ServiceClear();
			RemoveKeyFile(job.keyPath);
			break;
		}
	}

	std::mutex m_mutex;
	std::condition_variable m_wake;
	std::condition_variable m_idle;
	std::deque<std::shared_ptr<Job>> m_jobs;
	unsigned long m_asked = 0;
	unsigned long m_doneCount = 0;
	bool m_stop = false;
	std::thread m_thread;
	GMainContext* m_context = nullptr;
	GDBusConnection* m_bus = nullptr;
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
	if (GetBackend() == Backend::SecretService)
	{
		std::shared_ptr<Job> job = NewJob(Job::kStore, name);
		job->password = password;
		Worker::Get().Ask(job);
		return true;
	}
	return WriteKeyFile(KeyFilePath(), name, password);
}

TSLivePasswordStore::Answer TSLivePasswordStore::Lookup(const char* name, std::string& out)
{
	out.clear();
	if (!name)
		return Answer::None;
	if (GetBackend() != Backend::SecretService)
		return ReadKeyFile(KeyFilePath(), name, out) ? Answer::Found : Answer::None;
	if (!g_lookup || g_lookup->name != name)
	{
		g_lookup = NewJob(Job::kLookup, name);
		Worker::Get().Ask(g_lookup);
	}
	if (!g_lookup->done.load(std::memory_order_acquire))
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
	if (GetBackend() == Backend::SecretService)
		Worker::Get().Ask(NewJob(Job::kClear, nullptr));
	else
		RemoveKeyFile(KeyFilePath());
}

void TSLivePasswordStore::Flush()
{
	Worker::Get().Flush();
}

} // namespace tslive
