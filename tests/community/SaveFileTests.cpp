// The client's saved files: "profile.sav" round trips without ever holding the password, which
// the password store keeps only with automatic sign-in (in a 0600 file where no secret service
// runs, in the desktop's secret service where one does); "trophy.sav" records trophies while signed out and keeps or clears them when
// bound; damaged files read as absent or are rebuilt.

#include "CommunityTestUtil.h"
#include "LocalSecretService.h"
#include "PlatformLog.h"
#include "SavedValues.h"
#include "TSLivePasswordStore.h"
#include "TSLiveSaveFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;

namespace
{

class SavedFiles : public communitytest::ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
	}
	void TearDown() override
	{
		TSLivePasswordStore::ResetBackend();
		ClientFolders::TearDown();
	}
	std::string Profile() const { return mwtest::ReadFile(dir.file(kProfileFile)); }
};

TEST_F(SavedFiles, ProfileRoundTripKeepsThePasswordOutOfTheFile)
{
	struct Case
	{
		bool autoLogin;
		const char* name;
		const char* password;
		int stamp;
		size_t fileSize;
		const char* readPassword;
		int readStamp;
	} const cases[] = {
		{true, "player", "secret12", 1234, 68, "secret12", 1234},
		{false, "player", "secret12", 1234, 68, "", 1234},
		{true, "player", "secret12", 0, 64, "secret12", 0},
		{true, "sixteencharsname", "pw", -5, 64, "pw", 0},
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(SaveUserInfo(c.autoLogin, c.name, c.password, c.stamp));
		const std::string file = Profile();
		ASSERT_EQ(file.size(), c.fileSize);
		EXPECT_EQ(file.compare(0, 31, std::string(kProfileHeader, 31)), 0);
		EXPECT_EQ(file[31], c.autoLogin ? 1 : 0);
		EXPECT_EQ(file.substr(48, 16), std::string(16, '\0')) << "a password field is never written";
		EXPECT_EQ(file.find(c.password), std::string::npos);

		char name[17], password[16];
		int stamp = -1;
		ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp));
		EXPECT_STREQ(name, c.name);
		EXPECT_STREQ(password, c.readPassword);
		EXPECT_EQ(stamp, c.readStamp);
	}
	// The key file is the user's alone and holds nothing once automatic sign-in is off.
	struct stat st;
	ASSERT_EQ(stat(dir.file("profile.key").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);
	ASSERT_TRUE(SaveUserInfo(false, "player", "secret12", 0));
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
}

TEST_F(SavedFiles, ProfileBuffersAndDamage)
{
	ASSERT_TRUE(SaveUserInfo(true, "sixteencharsname", "password", 7));
	char small[5], password[4];
	ASSERT_TRUE(ReadUserInfo(small, sizeof(small), password, sizeof(password), nullptr));
	EXPECT_STREQ(small, "sixt");
	EXPECT_STREQ(password, "pas");
	EXPECT_FALSE(ReadUserInfo(nullptr, 5, password, 4, nullptr));
	EXPECT_FALSE(ReadUserInfo(small, 0, password, 4, nullptr));

	// A password stored for another name is not handed out.
	ASSERT_TRUE(TSLivePasswordStore::Store("someone", "other"));
	char name[17], pw[16];
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
	EXPECT_STREQ(pw, "");

	// A key file others can read is not trusted.
	ASSERT_TRUE(TSLivePasswordStore::Store("sixteencharsname", "password"));
	chmod(dir.file("profile.key").c_str(), 0644);
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
	EXPECT_STREQ(pw, "");

	const std::string header(kProfileHeader, 31);
	for (const std::string& damaged : {std::string(), header, "x" + header.substr(1) + std::string(33, 'a')})
	{
		mwtest::WriteFile(dir.file(kProfileFile), damaged);
		EXPECT_FALSE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
	}
	// A file just past the header reads an empty name; one cut inside the stamp reads stamp 0.
	mwtest::WriteFile(dir.file(kProfileFile), header + "\x01" "ab");
	int stamp = -1;
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), &stamp));
	EXPECT_STREQ(name, "ab");
	EXPECT_EQ(stamp, 0);
	std::remove(dir.file(kProfileFile).c_str());
	EXPECT_FALSE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
}

TEST_F(SavedFiles, TrophiesFollowTheirAccount)
{
	EXPECT_EQ(ReadTrophyAccount(), -1);
	EXPECT_EQ(LoadTrophyData(-1), nullptr);
	ASSERT_TRUE(NotifyTrophy(3));
	const std::string file = mwtest::ReadFile(dir.file(kTrophyFile));
	ASSERT_EQ(file.size(), 1024u);
	EXPECT_EQ(file.substr(0, 15), "_Trophy_Header_");
	EXPECT_EQ(ReadTrophyAccount(), -1);

	std::unique_ptr<unsigned char[]> flags(LoadTrophyData(-1));
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags[3], 1);
	EXPECT_EQ(flags[4], 0);

	// Binding an unbound record keeps what was earned while signed out ...
	EXPECT_TRUE(BindTrophyAccount(7));
	EXPECT_EQ(ReadTrophyAccount(), 7);
	EXPECT_EQ(LoadTrophyData(8), nullptr);
	flags.reset(LoadTrophyData(7));
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags[3], 1);
	// ... binding a bound record to another account clears it.
	ASSERT_TRUE(NotifyTrophy(1004));
	EXPECT_TRUE(BindTrophyAccount(8));
	flags.reset(LoadTrophyData(8));
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags[3], 0);
	EXPECT_EQ(flags[1004], 0);

	EXPECT_FALSE(NotifyTrophy(1005));
	EXPECT_FALSE(NotifyTrophy(-1));
}

TEST_F(SavedFiles, DamagedTrophyFileIsRebuilt)
{
	for (const std::string& damaged : {std::string("junk"), std::string(2000, '\x01')})
	{
		mwtest::WriteFile(dir.file(kTrophyFile), damaged);
		EXPECT_EQ(LoadTrophyData(ReadTrophyAccount()), nullptr);
		ASSERT_TRUE(NotifyTrophy(0));
		std::unique_ptr<unsigned char[]> flags(LoadTrophyData(-1));
		ASSERT_NE(flags, nullptr);
		EXPECT_EQ(flags[0], 1);
		EXPECT_EQ(flags[1], 0);
		EXPECT_EQ(mwtest::ReadFile(dir.file(kTrophyFile)).size(), 1024u);
	}
	// An unwritable documents folder reports the failure and keeps nothing half-written.
	TSLSetDocumentsPath(dir.file("missing-folder"));
	EXPECT_FALSE(NotifyTrophy(1));
	EXPECT_FALSE(SaveUserInfo(false, "a", "", 0));
	EXPECT_TRUE(BindTrophyAccount(3));
}

// A link planted at a saved file's temporary name between two saves is never followed: its
// target outside the folder stays as it was and the save is a file of its own.
TEST_F(SavedFiles, ALinkAtTheTemporaryNameIsNeverFollowed)
{
	mwtest::TempDir outside;
	const std::string victim = outside.file("notes.txt");
	ASSERT_TRUE(SaveUserInfo(false, "first", "", 0));
	ASSERT_TRUE(NotifyTrophy(2));
	mwtest::WriteFile(victim, "the player's own");
	for (const char* name : {kProfileFile, kTrophyFile})
		ASSERT_EQ(symlink(victim.c_str(), dir.file(std::string(name) + ".tmp").c_str()), 0) << name;

	ASSERT_TRUE(SaveUserInfo(false, "second", "", 0));
	ASSERT_TRUE(NotifyTrophy(5));
	EXPECT_EQ(mwtest::ReadFile(victim), "the player's own");
	for (const char* name : {kProfileFile, kTrophyFile})
	{
		struct stat info;
		ASSERT_EQ(lstat(dir.file(name).c_str(), &info), 0) << name;
		EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
		EXPECT_NE(lstat(dir.file(std::string(name) + ".tmp").c_str(), &info), 0) << name;
	}
	char savedName[17], password[16];
	ASSERT_TRUE(ReadUserInfo(savedName, sizeof(savedName), password, sizeof(password), nullptr));
	EXPECT_STREQ(savedName, "second");
	std::unique_ptr<unsigned char[]> flags(LoadTrophyData(-1));
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags[2], 1);
	EXPECT_EQ(flags[5], 1);
}

TEST(PasswordStore, PicksTheSecretServiceOnlyWhereOneRuns)
{
	TSLivePasswordStore::ResetBackend();
	mwtest::SavedValues saved;
	saved.KeepEnvironment("DBUS_SESSION_BUS_ADDRESS");
	unsetenv("DBUS_SESSION_BUS_ADDRESS");
	EXPECT_EQ(TSLivePasswordStore::GetBackend(), TSLivePasswordStore::Backend::UserFile);
}

// Starts the probe program (PasswordStoreExitProbe.cpp) on the documents folder docs with its
// command, its output in log; -1 when it cannot start.
pid_t StartProbe(const std::string& docs, std::vector<std::string> command, const std::string& log)
{
	const std::string probe = MW_PASSWORD_STORE_EXIT_PROBE;
	command.insert(command.begin(), {probe, docs});
	std::vector<char*> argv;
	for (std::string& word : command)
		argv.push_back(&word[0]);
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	pid_t pid = -1;
	if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ) != 0)
		pid = -1;
	posix_spawn_file_actions_destroy(&actions);
	return pid;
}

// Runs the probe to its end: its exit status, or -1 when it had to be killed after a minute.
int RunProbe(const std::string& docs, const std::vector<std::string>& command, const std::string& log)
{
	const pid_t pid = StartProbe(docs, command, log);
	int status = -1;
	for (int i = 0; pid > 0 && i < 6000; ++i)
	{
		if (waitpid(pid, &status, WNOHANG) == pid)
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	if (pid > 0)
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
	}
	return -1;
}

// Waits until done() holds; false after a minute. The minute only bounds a test that fails: what
// is waited for comes in moments on a quiet machine.
bool WaitUntil(const std::function<bool()>& done)
{
	for (int i = 0; i < 6000; ++i)
	{
		if (done())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return done();
}

// A program that quits while its password store waits on a prompt nobody answers (the store's
// limit ten minutes): it ends at once, the worker that waits left behind, and the leak checker at
// its end finds nothing.
TEST(PasswordStore, QuittingNeverWaitsOnAWorkerStuckOnAPrompt)
{
	using namespace std::chrono;
	mwtest::LocalSecretService keyring("marrowick-community|player|in-the-keyring\n");
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	keyring.Lock();
	mwtest::TempDir docs;
	const std::string prompts = keyring.PromptsFile();
	const pid_t pid = StartProbe(docs.path(), {"lookup", prompts}, docs.file("log"));
	ASSERT_GT(pid, 0);

	int status = -1;
	auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
	bool over = false;
	for (int i = 0; i < 3000 && !mwtest::FileExists(prompts) && !(over = ended()); ++i)
		std::this_thread::sleep_for(milliseconds(10));
	const auto shown = steady_clock::now();
	for (int i = 0; i < 6000 && !over; ++i)
	{
		over = ended();
		if (!over)
			std::this_thread::sleep_for(milliseconds(10));
	}
	const auto waited = duration_cast<milliseconds>(steady_clock::now() - shown).count();
	if (!over)
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
	}
	ASSERT_TRUE(over) << "the probe did not end in a minute";
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << mwtest::ReadFile(docs.file("log"));
	EXPECT_EQ(keyring.Prompts(), "prompt\n");
	// Quitting lets the worker finish for a quarter of a second; one that waited on the store would
	// wait for its ten-minute limit, and for ever on this prompt. A minute tells the two apart
	// however busy the machine is.
	EXPECT_LT(waited, 60000) << "quitting waited on the store";
	EXPECT_EQ(mwtest::ReadFile(docs.file("log")).find("Sanitizer"), std::string::npos) << mwtest::ReadFile(docs.file("log"));
}

// The client's clock, moved by hand: the password store measures its limits on it, so what it
// does at each moment does not hang on how fast the machine runs.
std::atomic<std::int64_t> g_handNow{0};
std::int64_t HandClock()
{
	return g_handNow.load();
}

// The password as the client reads it back, frame after frame while the password store is still
// asking the secret service; frames counts the frames that found the answer still on its way. The
// hand clock, where it is in use, moves 10 ms a frame; a minute only bounds a test that fails.
std::string ReadBack(int& frames)
{
	char name[17], password[16];
	bool pending = true;
	for (frames = 0; frames < 12000; ++frames)
	{
		if (!ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr, &pending))
			return "<no profile>";
		if (!pending)
			return password;
		g_handNow += 10;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return "<no answer>";
}

class SecretService : public SavedFiles
{
protected:
	void SetUp() override
	{
		SavedFiles::SetUp();
		TSLivePasswordStore::ResetBackend();
		saved.KeepThrough(&TSLivePasswordStore::GetServiceLimitMs, &TSLivePasswordStore::SetServiceLimitMs);
		ASSERT_TRUE(service.Running()) << service.Error();
		ASSERT_EQ(TSLivePasswordStore::GetBackend(), TSLivePasswordStore::Backend::SecretService);
	}
	void TearDown() override
	{
		// The real clock first: a test that stopped with the hand clock still standing would leave
		// a call waiting for ever.
		TSLSetClockSource(nullptr);
		TSLivePasswordStore::Flush();
		SavedFiles::TearDown();
	}
	mwtest::LocalSecretService service;
	mwtest::SavedValues saved;
	int frames = 0;
};

// A real secret service on a private session bus keeps the password; the key file stands in
// when it refuses, and both forget it when automatic sign-in goes.
TEST_F(SecretService, HoldsThePasswordAndTheKeyFileStandsInWhenItRefuses)
{
	// A key file of an earlier session goes once the secret service holds the password.
	mwtest::WriteFile(dir.file("profile.key"), std::string("player\0old", 10));
	ASSERT_TRUE(SaveUserInfo(true, "player", "s3cret|x", 9));
	EXPECT_EQ(ReadBack(frames), "s3cret|x");
	EXPECT_EQ(service.Items(), "marrowick-community|player|s3cret|x\n");
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
	EXPECT_EQ(Profile().find("s3cret"), std::string::npos);

	// Refused: the 0600 file keeps it, and reading finds it there.
	service.Refuse(true);
	ASSERT_TRUE(SaveUserInfo(false, "player", "", 0));
	ASSERT_TRUE(SaveUserInfo(true, "player", "other", 0));
	EXPECT_EQ(ReadBack(frames), "other");
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "");
	struct stat st;
	ASSERT_EQ(stat(dir.file("profile.key").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);

	// Automatic sign-in off: forgotten in both places.
	service.Refuse(false);
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "again"));
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "marrowick-community|player|again\n");
	ASSERT_TRUE(SaveUserInfo(false, "player", "again", 0));
	EXPECT_EQ(ReadBack(frames), "");
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "");
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
}

// A service that never answers (a locked keyring waiting on its prompt) and a bus with no secret
// service: the client's frames go on while the store waits its bounded time, then the key file
// holds the password.
TEST_F(SecretService, AServiceThatHangsOrIsMissingNeverHoldsUpTheFrames)
{
	TSLivePasswordStore::SetServiceLimitMs(300);
	service.Hang();
	g_handNow = 0;
	TSLSetClockSource(&HandClock);
	ASSERT_TRUE(SaveUserInfo(true, "player", "pw-1", 0));
	EXPECT_EQ(ReadBack(frames), "pw-1");
	EXPECT_GT(frames, 1) << "the answer comes only after the service's limit, frames later";
	TSLSetClockSource(nullptr);
	EXPECT_TRUE(mwtest::FileExists(dir.file("profile.key")));

	service.Stop();
	ASSERT_TRUE(SaveUserInfo(true, "player", "pw-2", 0));
	EXPECT_EQ(ReadBack(frames), "pw-2");
	EXPECT_TRUE(mwtest::FileExists(dir.file("profile.key")));
}

// A keyring locked behind an unlock prompt nobody answers: libsecret dismisses the prompt when
// the limit cancels the call and then waits for a Completed signal that never comes. The store
// gives that call up within a short grace, says so in the game's log, the key file keeps the
// password, and no later call waits behind the hung one or asks the service again.
TEST_F(SecretService, APromptThatNeverCompletesLeavesThePasswordToTheKeyFile)
{
	// The bus and the service's session are set up first, so the call that hangs is the prompt.
	std::string none;
	TSLivePasswordStore::Lookup("player", none);
	TSLivePasswordStore::Flush();
	const int limit = 500;
	TSLivePasswordStore::SetServiceLimitMs(limit);
	service.Lock();
	g_handNow = 0;
	TSLSetClockSource(&HandClock);
	const PlatformLogLevel level = Platform_GetLogLevel();
	Platform_SetLogLevel(PlatformLogLevel::Warning);
	testing::internal::CaptureStderr();

	ASSERT_TRUE(SaveUserInfo(true, "player", "pw-1", 0));
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key"))) << "storing never waits for the service";
	ASSERT_TRUE(WaitUntil([&] { return service.Prompts() == "prompt\n"; })) << service.Prompts();
	g_handNow = limit - 1;
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(service.Prompts(), "prompt\n") << "the service has its time";
	g_handNow = limit;
	EXPECT_TRUE(WaitUntil([&] { return service.Prompts() == "prompt\ndismiss\n"; })) << "cancelled at the limit";
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key"))) << "the cancelled call has a short grace";
	g_handNow = 2 * limit;
	ASSERT_TRUE(WaitUntil([&] { return mwtest::FileExists(dir.file("profile.key")); })) << "given up after the grace";
	TSLivePasswordStore::Flush();
	const std::string log = testing::internal::GetCapturedStderr();
	Platform_SetLogLevel(level);
	EXPECT_NE(log.find("marrowick: community: password store: the secret service did not come back from a cancelled "
					   "call (a prompt nobody answers?); profile.key stands in for the rest of the run\n"),
		std::string::npos)
		<< log;
	EXPECT_EQ(service.Prompts(), "prompt\ndismiss\n");
	EXPECT_EQ(service.Items(), "");
	EXPECT_EQ(mwtest::ReadFile(dir.file("profile.key")), std::string("player\0pw-1", 11));
	struct stat st;
	ASSERT_EQ(stat(dir.file("profile.key").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);

	// From now on the key file answers every call as it is made (the look-up in its first frame,
	// with the store's clock standing still: a call that waited on the service would never end).
	ASSERT_TRUE(SaveUserInfo(true, "player", "pw-2", 0));
	EXPECT_EQ(mwtest::ReadFile(dir.file("profile.key")), std::string("player\0pw-2", 11));
	EXPECT_EQ(ReadBack(frames), "pw-2");
	EXPECT_EQ(frames, 0);
	// Forgotten without the keyring: the key file holds no password, only the word that the
	// keyring's entry is still to go (the next run that reaches the keyring clears it).
	ASSERT_TRUE(SaveUserInfo(false, "player", "", 0));
	ASSERT_TRUE(mwtest::FileExists(dir.file("profile.key")));
	EXPECT_EQ(mwtest::ReadFile(dir.file("profile.key")), "");
	// Far past every limit: a call asked of the service now would show another prompt.
	g_handNow = 1000 * limit;
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Prompts(), "prompt\ndismiss\n") << "the service is not asked again";
	TSLSetClockSource(nullptr);
}

// The password the store gives for name once the secret service has answered ("<none>" when it
// has none, "<no answer>" when it never answers).
std::string LookUp(const char* name)
{
	std::string password;
	for (int i = 0; i < 6000; ++i)
	{
		switch (TSLivePasswordStore::Lookup(name, password))
		{
		case TSLivePasswordStore::Answer::Found: return password;
		case TSLivePasswordStore::Answer::None: return "<none>";
		case TSLivePasswordStore::Answer::Pending: break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return "<no answer>";
}

// Two runs of the game. The keyring holds the player's old password; in the first run the player
// stores a new one, or forgets it, and the keyring cannot take the change (it refuses, or still
// hangs or waits on a prompt nobody answers when the game quits), so profile.key takes it. In the
// next run the keyring answers again: the look-up gives what the first run kept, not the
// keyring's old word, and brings the keyring in line with it; the key file goes.
TEST_F(SecretService, WhatTheKeyFileTookInPlaceOfTheKeyringWinsInTheNextRun)
{
	struct Case
	{
		const char* what;
		std::vector<std::string> firstRun; // the probe's command
		std::function<void(mwtest::LocalSecretService&)> fail, answer;
		const char* found;
		const char* keyringAfter;
	};
	const auto refuse = [](mwtest::LocalSecretService& k) { k.Refuse(true); };
	const auto accept = [](mwtest::LocalSecretService& k) { k.Refuse(false); };
	const auto hang = [](mwtest::LocalSecretService& k) { k.Hang(); };
	const auto resume = [](mwtest::LocalSecretService& k) { k.Resume(); };
	const auto lock = [](mwtest::LocalSecretService& k) { k.Lock(); };
	const auto unlock = [](mwtest::LocalSecretService& k) { k.Unlock(); };
	const char* const kNew = "marrowick-community|player|new\n";
	const Case cases[] = {
		{"a store the keyring refuses", {"store", "player", "new"}, refuse, accept, "new", kNew},
		{"a store still waiting on a hung keyring at exit", {"store", "player", "new"}, hang, resume, "new", kNew},
		{"a store still waiting on a prompt at exit", {"store", "player", "new"}, lock, unlock, "new", kNew},
		{"a forgetting still waiting on a hung keyring at exit", {"clear"}, hang, resume, "<none>", ""},
		{"a forgetting while the keyring is locked", {"clear"}, lock, unlock, "<none>", ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(TSLivePasswordStore::Store("player", "old"));
		TSLivePasswordStore::Flush();
		ASSERT_EQ(service.Items(), "marrowick-community|player|old\n");
		ASSERT_FALSE(mwtest::FileExists(dir.file("profile.key")));

		c.fail(service);
		EXPECT_EQ(RunProbe(dir.path(), c.firstRun, dir.file("probe.log")), 0) << mwtest::ReadFile(dir.file("probe.log"));
		EXPECT_EQ(service.Items(), "marrowick-community|player|old\n") << "the keyring took nothing";
		ASSERT_TRUE(mwtest::FileExists(dir.file("profile.key")));

		c.answer(service);
		EXPECT_EQ(LookUp("player"), c.found);
		TSLivePasswordStore::Flush();
		EXPECT_EQ(service.Items(), c.keyringAfter);
		EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
		EXPECT_EQ(LookUp("player"), c.found) << "the keyring alone";
	}
}

} // namespace
