// The client's saved files: "profile.sav" round trips without ever holding the password, which
// the password store keeps only with automatic sign-in (in a 0600 file where no secret service
// runs, in the desktop's secret service where one does); "trophy.sav" records trophies while
// signed out and keeps or clears them when bound; damaged files read as absent or are rebuilt;
// files that cannot be written say why, and leave no older password to be read as the newer.

#include "CTSLiveobject.h"
#include "CommunityTestUtil.h"
#include "HeldFolder.h"
#include "LocalSecretService.h"
#include "PlatformFiles.h"
#include "PlatformLog.h"
#include "PlatformPrivateFiles.h"
#include "SavedValues.h"
#include "TSLivePasswordStore.h"
#include "TSLiveSaveFiles.h"
#include "SystemCallWatch.h"

#include <glib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;

namespace
{

// The client's log lines while the object lives, whatever the log level.
class LogLines
{
public:
	LogLines() { tslive::VD_SetDebugSink(&Take); }
	~LogLines()
	{
		tslive::VD_SetDebugSink(nullptr);
		std::lock_guard<std::mutex> lock(s_mutex);
		s_lines.clear();
	}
	std::string Text() const
	{
		std::lock_guard<std::mutex> lock(s_mutex);
		return s_lines;
	}

private:
	static void Take(const char* line)
	{
		std::lock_guard<std::mutex> lock(s_mutex);
		s_lines += line;
		s_lines += '\n';
	}
	static inline std::mutex s_mutex;
	static inline std::string s_lines;
};

// How often part occurs in text.
int Count(const std::string& text, const std::string& part)
{
	int n = 0;
	for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++n;
	return n;
}

std::string Sha256(const std::string& bytes)
{
	GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
	g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
	guint8 digest[32];
	gsize size = sizeof(digest);
	g_checksum_get_digest(checksum, digest, &size);
	g_checksum_free(checksum);
	return std::string(reinterpret_cast<const char*>(digest), size);
}

// A key file as the password store writes it, its 16 random bytes made from seed: 0xFF "MWK2", 'P'
// and the password for name or 'F' and the word that the password was forgotten, the random
// bytes, the name and the password each ended by a NUL, and the SHA-256 of all that.
std::string KeyRecord(bool forgotten, const std::string& name, const std::string& password, char seed = 'a')
{
	std::string record = std::string("\xff") + "MWK2" + (forgotten ? 'F' : 'P');
	for (int i = 0; i < 16; ++i)
		record += static_cast<char>(seed + i);
	record += name + '\0' + password + '\0';
	return record + Sha256(record);
}

// What the key file at path says: "name", a NUL and the password; "<forgotten>"; or "<no word>"
// (nor where there is none). One in the form earlier versions wrote first is given as it stands.
// The store writes 0xFF "MWK3", 'P' or 'F', the word's number in 8 bytes, the name and the password
// each ended by a NUL, and the SHA-256 of all that; the form before had 16 random bytes in place of
// the number ("MWK2").
std::string KeySays(const std::string& path)
{
	if (!mwtest::FileExists(path))
		return "<no word>";
	const std::string bytes = mwtest::ReadFile(path);
	const bool numbered = bytes.compare(0, 5, "\xffMWK3") == 0;
	if (!numbered && bytes.compare(0, 5, "\xffMWK2") != 0)
		return bytes;
	const std::size_t name = numbered ? 14 : 22, nameEnd = bytes.find('\0', name);
	const std::size_t end = nameEnd == std::string::npos ? nameEnd : bytes.find('\0', nameEnd + 1);
	if (end == std::string::npos || bytes.compare(end + 1, 32, Sha256(bytes.substr(0, end + 1))) != 0)
		return "<no word>";
	return bytes[5] == 'F' ? "<forgotten>" : bytes.substr(name, end - name);
}

// What a run of the password store that knows nothing yet (where no secret service runs) reads in
// a key file holding bytes: the password of "player", or "<none>".
std::string StoreReads(const std::string& bytes)
{
	mwtest::TempDir folder;
	mwtest::WriteFile(folder.file("profile.key"), bytes);
	chmod(folder.file("profile.key").c_str(), 0600);
	TSLSetDocumentsPath(folder.path());
	TSLivePasswordStore::ResetBackend();
	TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
	std::string password;
	const bool found = TSLivePasswordStore::Lookup("player", password) == TSLivePasswordStore::Answer::Found;
	TSLivePasswordStore::ResetBackend();
	TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
	return found ? password : "<none>";
}

// The bytes of the file at path (a link followed), read at once.
std::string Bytes(const std::string& path)
{
	std::string bytes;
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	char buffer[4096];
	for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof(buffer))) > 0;)
		bytes.append(buffer, static_cast<std::size_t>(n));
	if (fd >= 0)
		close(fd);
	return bytes;
}

std::string Hex(const std::string& bytes)
{
	std::string out;
	char digits[3];
	for (const char c : bytes)
	{
		std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(c));
		out += digits;
	}
	return out;
}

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

	// A key file others can read is not trusted, nor one whose name is not UTF-8 text (the secret
	// service would never answer for it); no such name is kept.
	ASSERT_TRUE(TSLivePasswordStore::Store("sixteencharsname", "password"));
	chmod(dir.file("profile.key").c_str(), 0644);
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
	EXPECT_STREQ(pw, "");
	const std::string damagedName = "sixteencharsnam\xc3";
	EXPECT_FALSE(TSLivePasswordStore::Store(damagedName.c_str(), "password"));
	std::remove(dir.file("profile.key").c_str());
	const int key = open(dir.file("profile.key").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	ASSERT_GE(key, 0);
	ASSERT_EQ(write(key, (damagedName + '\0' + "password").data(), damagedName.size() + 9),
		static_cast<ssize_t>(damagedName.size() + 9));
	close(key);
	std::string found;
	EXPECT_EQ(TSLivePasswordStore::Lookup(damagedName.c_str(), found), TSLivePasswordStore::Answer::None);

	const std::string header(kProfileHeader, 31);
	for (const std::string& damaged : {std::string(), header, "x" + header.substr(1) + std::string(33, 'a')})
	{
		mwtest::WriteFile(dir.file(kProfileFile), damaged);
		EXPECT_FALSE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
	}
	// A file just past the header reads its short name; one longer than 64 bytes reads the stamp
	// bytes it has.
	mwtest::WriteFile(dir.file(kProfileFile), header + "\x01" "ab");
	int stamp = -1;
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), &stamp));
	EXPECT_STREQ(name, "ab");
	EXPECT_EQ(stamp, 0);
	const std::string full = header + '\0' + std::string(32, '\0');
	for (const auto& [tail, expected] : {std::pair<std::string, int>{"", 0}, {"\x34", 0x34}, {"\x34\x12", 0x1234},
			 {"\x34\x12\x05", 0x051234}, {"\x34\x12\x05\x01", 0x01051234}})
	{
		mwtest::WriteFile(dir.file(kProfileFile), full + tail);
		ASSERT_TRUE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), &stamp)) << tail.size();
		EXPECT_EQ(stamp, expected) << "a file of " << full.size() + tail.size() << " bytes";
	}
	std::remove(dir.file(kProfileFile).c_str());
	EXPECT_FALSE(ReadUserInfo(name, sizeof(name), pw, sizeof(pw), nullptr));
}

// A profile.sav that holds the password in its own field (as an older game wrote it): with
// automatic sign-in the password is read from it and taken into the password store, and the file
// keeps everything else but the password; without, the password is neither read nor kept.
TEST_F(SavedFiles, AProfileHoldingItsPasswordGivesItToTheStoreOnce)
{
	for (const bool autoLogin : {true, false})
	{
		SCOPED_TRACE(autoLogin ? "automatic sign-in" : "no automatic sign-in");
		std::remove(dir.file("profile.key").c_str());
		std::string file = std::string(kProfileHeader, 31) + char(autoLogin ? 1 : 0) + "player" + std::string(10, '\0') +
			"sixteen-byte-pw!" + std::string("\x07\0\0\0", 4);
		mwtest::WriteFile(dir.file(kProfileFile), file);
		const char* const expected = autoLogin ? "sixteen-byte-pw!" : "";
		for (int read = 0; read < 2; ++read)
		{
			char name[17], password[17];
			int stamp = 0;
			ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp));
			EXPECT_STREQ(name, "player");
			EXPECT_STREQ(password, expected) << "read " << read;
			EXPECT_EQ(stamp, 7);
		}
		file.replace(48, 16, std::string(16, '\0'));
		EXPECT_EQ(Profile(), file) << "the password field zeroed, nothing else changed";
		std::string stored;
		EXPECT_EQ(TSLivePasswordStore::Lookup("player", stored),
			autoLogin ? TSLivePasswordStore::Answer::Found : TSLivePasswordStore::Answer::None);
		EXPECT_EQ(stored, expected);
	}
}

// profile.sav may end with the password store's note (the largest number the secret service was
// given): every write of the profile keeps it, the profile reads as ever (its stamp 0 where none
// was saved), and a larger number takes the note's place, a smaller one never. Without a profile
// the note makes one, empty, without automatic sign-in; a damaged profile is left as it is. What an
// earlier version noted there (what it knew a key file by) holds no number.
TEST_F(SavedFiles, TheProfileKeepsThePasswordStoresNote)
{
	const std::string path = dir.file(kProfileFile);
	const std::uint64_t number = 1700000123;
	std::string why;
	ASSERT_TRUE(WriteKeyNumberNote(path, number, why)) << why;
	char name[17], password[17];
	int stamp = -1;
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp));
	EXPECT_STREQ(name, "");
	EXPECT_EQ(Profile()[31], 0) << "no automatic sign-in";

	for (const int saved : {9, 0})
	{
		ASSERT_TRUE(SaveUserInfo(false, "player", "", saved));
		EXPECT_EQ(ReadKeyNumberNote(path), number);
		ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp));
		EXPECT_STREQ(name, "player");
		EXPECT_EQ(stamp, saved);
		EXPECT_EQ(Profile().size(), 136u);
		EXPECT_EQ(Profile().substr(64, 8), std::string(saved ? "\x09\0\0\0" : "\0\0\0\0", 4) + "OKEY");
	}
	// An older game's profile holding its password, with a note after it: the password goes to
	// the store, the note stays.
	std::string file = Profile();
	file[31] = 1;
	file.replace(48, 16, "sixteen-byte-pw!");
	mwtest::WriteFile(path, file);
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp));
	EXPECT_STREQ(password, "sixteen-byte-pw!");
	EXPECT_EQ(Profile().substr(48, 16), std::string(16, '\0'));
	EXPECT_EQ(ReadKeyNumberNote(path), number);

	ASSERT_TRUE(WriteKeyNumberNote(path, number - 1, why)) << why;
	EXPECT_EQ(ReadKeyNumberNote(path), number) << "a note only grows";
	ASSERT_TRUE(WriteKeyNumberNote(path, number + 1, why)) << why;
	EXPECT_EQ(ReadKeyNumberNote(path), number + 1);
	EXPECT_EQ(Profile().size(), 136u);
	file = Profile();
	file.replace(72, 64, std::string(64, 'c'));
	mwtest::WriteFile(path, file);
	EXPECT_EQ(ReadKeyNumberNote(path), 0u) << "an earlier version's note";
	ASSERT_TRUE(WriteKeyNumberNote(path, 5, why)) << why;
	EXPECT_EQ(ReadKeyNumberNote(path), 5u);

	mwtest::WriteFile(path, "damaged");
	EXPECT_FALSE(WriteKeyNumberNote(path, number, why));
	EXPECT_NE(why.find("does not start with the file's header"), std::string::npos) << why;
	EXPECT_EQ(mwtest::ReadFile(path), "damaged");
	EXPECT_EQ(ReadKeyNumberNote(path), 0u);
}

TEST_F(SavedFiles, TrophiesFollowTheirAccount)
{
	LogLines log;
	EXPECT_EQ(ReadTrophyAccount(), -1);
	EXPECT_EQ(LoadTrophyData(-1), nullptr);
	ASSERT_TRUE(NotifyTrophy(3));
	EXPECT_EQ(log.Text().find("damaged"), std::string::npos) << "a new player's first trophy:\n" << log.Text();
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
		LogLines log;
		mwtest::WriteFile(dir.file(kTrophyFile), damaged);
		EXPECT_EQ(LoadTrophyData(ReadTrophyAccount()), nullptr);
		ASSERT_TRUE(NotifyTrophy(0));
		EXPECT_NE(log.Text().find("trophy.sav is damaged"), std::string::npos) << log.Text();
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

// A link another program swaps in at a file's temporary name just before the file takes its
// place is never taken for the file, the key file's included: the write fails and says so in the
// words of every save, and the file elsewhere stays untouched. The old file is left as it was;
// the key file's failed store forgets the older password, as a full disk's does.
namespace
{

std::string s_swapFile;
std::string s_swapVictim;

void SwapInALinkFor(PlatformReplaceStep step, const char* temporary)
{
	if (step == PlatformReplaceStep::Checked && std::string(temporary).rfind(s_swapFile + ".tmp.", 0) == 0)
	{
		EXPECT_TRUE(mwtest::SwapInLink(s_swapVictim, temporary));
	}
}

} // namespace

TEST_F(SavedFiles, ALinkSwappedInIsNeverTakenForAnyOfTheFiles)
{
	mwtest::TempDir outside;
	s_swapVictim = outside.file("notes.txt");
	ASSERT_TRUE(SaveUserInfo(true, "first", "pw-1", 0));
	ASSERT_TRUE(NotifyTrophy(2));
	TSLivePasswordStore::Flush();
	const struct
	{
		const char* file;
		std::function<void()> save;
		bool kept;
	} cases[] = {
		{kProfileFile, [] { SaveUserInfo(true, "second", "pw-1", 0); }, true},
		{kTrophyFile, [] { NotifyTrophy(5); }, true},
		{"profile.key", [] { TSLivePasswordStore::Store("first", "pw-2"); }, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		const std::string path = dir.file(c.file);
		const std::string before = mwtest::ReadFile(path);
		mwtest::WriteFile(s_swapVictim, "the player's own");
		s_swapFile = path;
		LogLines log;
		Platform_SetReplaceHook(SwapInALinkFor);
		c.save();
		TSLivePasswordStore::Flush();
		Platform_SetReplaceHook(nullptr);
		struct stat info;
		if (c.kept)
		{
			ASSERT_EQ(lstat(path.c_str(), &info), 0);
			EXPECT_TRUE(S_ISREG(info.st_mode));
			EXPECT_EQ(mwtest::ReadFile(path), before);
		}
		else
		{
			EXPECT_NE(lstat(path.c_str(), &info), 0);
			EXPECT_NE(log.Text().find("the new password is kept nowhere"), std::string::npos) << log.Text();
		}
		EXPECT_EQ(mwtest::ReadFile(s_swapVictim), "the player's own");
		EXPECT_NE(log.Text().find(" was replaced by something else before it took the place of " + path +
					  ", which is left as it was"),
			std::string::npos)
			<< log.Text();
		EXPECT_EQ(log.Text().find(std::strerror(EBUSY)), std::string::npos) << log.Text();
	}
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
// arguments, its output to out; -1 when it cannot start.
pid_t StartProbe(const std::string& docs, std::vector<std::string> arguments, int out)
{
	const std::string probe = MW_PASSWORD_STORE_EXIT_PROBE;
	arguments.insert(arguments.begin(), {probe, docs});
	std::vector<char*> argv;
	for (std::string& word : arguments)
		argv.push_back(&word[0]);
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out, 1);
	posix_spawn_file_actions_adddup2(&actions, out, 2);
	pid_t pid = -1;
	if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ) != 0)
		pid = -1;
	posix_spawn_file_actions_destroy(&actions);
	return pid;
}

// Runs the probe to its end, its output (through a pipe: a file-size limit of the probe's does
// not touch it) in output: its exit status, or -1 when it had to be killed after a minute.
int RunProbe(const std::string& docs, const std::vector<std::string>& arguments, std::string& output)
{
	output.clear();
	int ends[2];
	if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
		return -1;
	const pid_t pid = StartProbe(docs, arguments, ends[1]);
	close(ends[1]);
	auto drain = [&] {
		char buffer[4096];
		for (ssize_t n; (n = read(ends[0], buffer, sizeof(buffer))) > 0;)
			output.append(buffer, static_cast<std::size_t>(n));
	};
	int status = -1;
	bool ended = pid <= 0;
	for (int i = 0; !ended && i < 6000; ++i)
	{
		drain();
		ended = waitpid(pid, &status, WNOHANG) == pid;
		if (!ended)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	if (!ended)
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		status = -1;
	}
	drain();
	close(ends[0]);
	return pid > 0 && status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
// limit ten minutes): it ends, the worker that waits left behind, and the leak checker at its end
// finds nothing. The probe times its own quitting, from main's return to the end of what the
// store does at exit: a quarter of a second lets a healthy worker finish, and a quit that waited
// on the store would wait for its ten-minute limit, or for ever on this prompt. The bound is well
// above the quarter second, however busy the machine, and well below a quit that waits seconds.
TEST(PasswordStore, QuittingNeverWaitsOnAWorkerStuckOnAPrompt)
{
	mwtest::LocalSecretService keyring("marrowick-community|player|in-the-keyring\n");
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	keyring.Lock();
	mwtest::TempDir docs;
	std::string output;
	EXPECT_EQ(RunProbe(docs.path(), {"lookup", keyring.PromptsFile()}, output), 0) << output;
	EXPECT_EQ(keyring.Prompts(), "prompt\n");
	const std::string said = "quit waited ";
	const std::size_t at = output.find(said);
	ASSERT_NE(at, std::string::npos) << output;
	const long waited = std::strtol(output.c_str() + at + said.size(), nullptr, 10);
	EXPECT_GE(waited, 0);
	EXPECT_LT(waited, 2000) << "quitting waited on the store";
	EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

// The password as the client reads it back, frame after frame while the password store is still
// asking the secret service; frames counts the frames that found the answer still on its way. The
// hand clock, when one is given, moves 10 ms a frame; a minute only bounds a test that fails.
std::string ReadBack(int& frames, communitytest::HandClock* clock = nullptr)
{
	char name[17], password[16];
	bool pending = true;
	for (frames = 0; frames < 12000; ++frames)
	{
		if (!ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr, &pending))
			return "<no profile>";
		if (!pending)
			return password;
		if (clock)
			clock->Advance(10);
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
		// The store's worker may still know an earlier test's service on the bus: a look-up brings
		// it to this one before the test's first call.
		std::string none;
		for (int i = 0; i < 6000 && TSLivePasswordStore::Lookup("nobody", none) == TSLivePasswordStore::Answer::Pending; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	void TearDown() override
	{
		// A test's hand clock is gone by now (its limits are on the real clock again).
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
	{
		communitytest::HandClock clock;
		ASSERT_TRUE(SaveUserInfo(true, "player", "pw-1", 0));
		EXPECT_EQ(ReadBack(frames, &clock), "pw-1");
		EXPECT_GT(frames, 1) << "the answer comes only after the service's limit, frames later";
	}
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
	communitytest::HandClock clock;
	const PlatformLogLevel level = Platform_GetLogLevel();
	Platform_SetLogLevel(PlatformLogLevel::Warning);
	testing::internal::CaptureStderr();

	ASSERT_TRUE(SaveUserInfo(true, "player", "pw-1", 0));
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key"))) << "storing never waits for the service";
	ASSERT_TRUE(WaitUntil([&] { return service.Prompts() == "prompt\n"; })) << service.Prompts();
	clock.Set(limit - 1);
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(service.Prompts(), "prompt\n") << "the service has its time";
	clock.Set(limit);
	EXPECT_TRUE(WaitUntil([&] { return service.Prompts() == "prompt\ndismiss\n"; })) << "cancelled at the limit";
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key"))) << "the cancelled call has a short grace";
	clock.Set(2 * limit);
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
	EXPECT_EQ(KeySays(dir.file("profile.key")), std::string("player\0pw-1", 11));
	struct stat st;
	ASSERT_EQ(stat(dir.file("profile.key").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);

	// From now on the key file answers every call as it is made (the look-up in its first frame,
	// with the store's clock standing still: a call that waited on the service would never end).
	ASSERT_TRUE(SaveUserInfo(true, "player", "pw-2", 0));
	EXPECT_EQ(KeySays(dir.file("profile.key")), std::string("player\0pw-2", 11));
	EXPECT_EQ(ReadBack(frames), "pw-2");
	EXPECT_EQ(frames, 0);
	// Forgotten without the keyring: the key file holds no password, only the word that the
	// keyring's entry is still to go (the next run that reaches the keyring clears it).
	ASSERT_TRUE(SaveUserInfo(false, "player", "", 0));
	ASSERT_TRUE(mwtest::FileExists(dir.file("profile.key")));
	EXPECT_EQ(KeySays(dir.file("profile.key")), "<forgotten>");
	// Far past every limit: a call asked of the service now would show another prompt.
	clock.Set(1000 * limit);
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Prompts(), "prompt\ndismiss\n") << "the service is not asked again";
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
		std::string output;
		EXPECT_EQ(RunProbe(dir.path(), c.firstRun, output), 0) << output;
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

// A run whose files cannot grow (a full disk, as its files see it) saves the profile three times,
// as the sign-in does, and wins two trophies: each file says why once, and the failure is
// reported. The password kept before is not read as the newer one the run could not keep: where
// no secret service runs, the key file goes; with one that refuses the password, the older one
// is forgotten there too.
TEST_F(SavedFiles, FilesThatCannotBeWrittenSayWhyOnceAndLeaveNoOlderPassword)
{
	ASSERT_TRUE(SaveUserInfo(true, "player", "old", 0));
	const std::string profile = Profile();
	std::string output;
	EXPECT_EQ(RunProbe(dir.path(),
				  {"--no-keyring", "--file-limit", "1", "save", "1", "player", "new", "save", "1", "player", "new",
					  "save", "1", "player", "new", "trophy", "3", "trophy", "4"},
				  output),
		0)
		<< output;
	EXPECT_EQ(Count(output, "save: failed"), 3) << output;
	EXPECT_EQ(Count(output, "trophy: failed"), 2) << output;
	for (const char* file : {"profile.sav", "trophy.sav", "profile.key"})
		EXPECT_EQ(Count(output, std::string(file) + " cannot be written: File too large"), 1) << file << "\n" << output;
	EXPECT_EQ(Profile(), profile) << "the last profile stays";

	char name[17], password[16];
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr));
	EXPECT_STREQ(password, "") << "the older password is not read as the newer";
}

// profile.key empty, of zero bytes, cut short, or holding the first bytes of one key file over the
// rest of another (what a rewrite in place cut off by a failing disk or a kill leaves): the next
// run, whose keyring holds the newest password, neither reads a password there nor takes it for
// the word that the password was forgotten. The keyring answers, and keeps its word.
TEST_F(SecretService, AnEmptyOrUnfinishedKeyFileIsNeverAPasswordNorAForget)
{
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "newest"));
	TSLivePasswordStore::Flush();
	const std::string kept = "marrowick-community|player|newest\n";
	ASSERT_EQ(service.Items(), kept);
	const std::string key = dir.file("profile.key");
	const std::string older = KeyRecord(false, "player", "older-word", 'o');
	const std::vector<std::string> news = {KeyRecord(false, "player", "another-word", 'x'), KeyRecord(true, "", "", 'f')};
	std::vector<std::string> contents = {std::string(), std::string(older.size(), '\0')};
	for (const std::string& word : news)
	{
		// Cut at each edge of its parts: its start, what it holds, the random bytes, the name, the
		// password and the end mark.
		const std::size_t nameEnd = word.find('\0', 22), end = word.find('\0', nameEnd + 1);
		std::set<std::size_t> cuts;
		for (const std::size_t edge : {std::size_t(5), std::size_t(6), std::size_t(22), nameEnd, end + 1, word.size()})
		{
			for (const std::size_t cut : {edge - 1, edge, edge + 1})
			{
				if (cut > 0 && cut < word.size())
					cuts.insert(cut);
			}
		}
		for (const std::size_t cut : cuts)
		{
			contents.push_back(word.substr(0, cut));
			const std::string both = word.substr(0, cut) + older.substr(std::min(cut, older.size()));
			if (both != older)
				contents.push_back(both);
		}
	}
	// The two a failed rewrite leaves most often, in a next run that is a new process.
	for (std::size_t i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(Hex(contents[i]));
		mwtest::WriteFile(key, contents[i]);
		ASSERT_EQ(chmod(key.c_str(), 0600), 0);
		std::string output;
		EXPECT_EQ(RunProbe(dir.path(), {"start", "find", "player"}, output), 0) << output;
		EXPECT_NE(output.find("find: newest\n"), std::string::npos) << output;
		EXPECT_EQ(service.Items(), kept);
	}
	// Every one, each in a next run of its own in this process.
	for (const std::string& content : contents)
	{
		SCOPED_TRACE(Hex(content));
		mwtest::WriteFile(key, content);
		ASSERT_EQ(chmod(key.c_str(), 0600), 0);
		TSLivePasswordStore::ResetBackend();
		TSLivePasswordStore::Start();
		EXPECT_EQ(LookUp("player"), "newest");
		TSLivePasswordStore::Flush();
		ASSERT_EQ(service.Items(), kept);
	}
}

// A run whose keyring refuses the new password and whose disk is full: the older password is
// forgotten in the keyring too. The run goes on until the keyring has answered (as a game does
// after its sign-in): quitting at once leaves the keyring a quarter of a second, which a busy
// machine does not always give it.
TEST_F(SecretService, APasswordThatNeitherPlaceCanKeepLeavesNoOlderOneInTheNextRun)
{
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "old"));
	TSLivePasswordStore::Flush();
	ASSERT_EQ(service.Items(), "marrowick-community|player|old\n");
	service.Refuse(true);
	std::string output;
	EXPECT_EQ(RunProbe(dir.path(), {"--file-limit", "1", "store", "player", "new", "flush"}, output), 0) << output;
	EXPECT_NE(output.find("profile.key cannot be written: File too large"), std::string::npos) << output;
	EXPECT_NE(output.find("the new password is kept nowhere"), std::string::npos) << output;

	service.Refuse(false);
	EXPECT_EQ(LookUp("player"), "<none>");
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "");
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
}

// The same run quitting before the keyring has answered: nothing could forget the older password
// there, and the log says what the player meets instead of that it is forgotten.
TEST_F(SecretService, APasswordKeptNowhereAtQuitSaysTheKeyringMayOfferTheOlderOne)
{
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "old"));
	TSLivePasswordStore::Flush();
	service.Late(60000);
	std::string output;
	EXPECT_EQ(RunProbe(dir.path(), {"--file-limit", "1", "store", "player", "new"}, output), 0) << output;
	service.Late(0);
	EXPECT_NE(output.find("the new password is kept nowhere (profile.key cannot be written either), and the secret "
						  "service, which did not answer, may still hold an older one: the next run offers it, the "
						  "server refuses it and the player is asked for the password"),
		std::string::npos)
		<< output;
	EXPECT_EQ(output.find("forgotten"), std::string::npos) << output;
}

// The passwords the keyring holds, a "service|account|password" line each: its notes that a
// password was forgotten (items of no account) left out.
std::string Passwords(const std::string& items)
{
	std::string out;
	std::size_t at = 0;
	for (std::size_t end; (end = items.find('\n', at)) != std::string::npos; at = end + 1)
	{
		const std::string line = items.substr(at, end - at);
		const std::size_t account = line.find('|');
		if (account == std::string::npos || line.compare(account, 2, "||") != 0)
			out += line + '\n';
	}
	return out;
}

// The password cases on a save folder of their own, held in the way the test is given.
class HeldKeyFile : public SecretService, public testing::WithParamInterface<mwtest::HeldFolder::How>
{
protected:
	void SetUp() override
	{
		SecretService::SetUp();
		TSLSetDocumentsPath(folder.path());
	}

	// A new run in which profile.key holds the old password, taken while the keyring refused it,
	// and the keyring none.
	void OldPasswordInTheKeyFileAlone()
	{
		TSLivePasswordStore::ResetBackend();
		TSLivePasswordStore::Clear();
		TSLivePasswordStore::Flush();
		service.Refuse(true);
		EXPECT_TRUE(TSLivePasswordStore::Store("player", "old"));
		TSLivePasswordStore::Flush();
		service.Refuse(false);
		EXPECT_EQ(KeySays(key), std::string("player\0old", 10));
		EXPECT_EQ(Passwords(service.Items()), "");
	}
	// Whether the way the folder is held leaves the key file unchangeable too.
	bool KeyFileFixed() const { return GetParam() != mwtest::HeldFolder::kUnchangeableFolder; }

	mwtest::HeldFolder folder;
	const std::string key = folder.file("profile.key");
};

std::string HowName(const testing::TestParamInfo<mwtest::HeldFolder::How>& info)
{
	switch (info.param)
	{
	case mwtest::HeldFolder::kImmutableKeyFile: return "ImmutableKeyFile";
	case mwtest::HeldFolder::kReadOnlyFolder: return "ReadOnlyFolder";
	case mwtest::HeldFolder::kUnchangeableFolder: return "UnchangeableFolder";
	}
	return "Unknown";
}

// The keyring took a change (a new password, or forgetting it) but profile.key, which held an
// older password, cannot go: the key file is immutable, the folder read-only, or no name in the
// folder can be removed (the key file can only be rewritten). The key file never speaks for the
// keyring from then on: neither a look-up in the same run nor the next run's start writes its
// older password back into the keyring, nor does a run once the folder can be changed again, when
// the key file goes; the log says so. A key file written later, in place of a keyring that
// refuses, is again what the next run reads.
TEST_P(HeldKeyFile, AKeyFileThatCannotGoNeverBringsAnOlderPasswordBack)
{
	const struct
	{
		const char* what;
		void (*change)();
		const char* found;
		const char* keyringAfter;
	} cases[] = {
		{"a new password", [] { EXPECT_TRUE(TSLivePasswordStore::Store("player", "new")); }, "new",
			"marrowick-community|player|new\n"},
		{"the password forgotten", [] { TSLivePasswordStore::Clear(); }, "<none>", ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		OldPasswordInTheKeyFileAlone();
		{
			const std::string why = folder.Hold(GetParam());
			if (!why.empty())
			{
				GTEST_SKIP() << why;
			}
			LogLines log;
			c.change();
			TSLivePasswordStore::Flush();
			EXPECT_EQ(Passwords(service.Items()), c.keyringAfter) << "the keyring took the change";
			ASSERT_TRUE(mwtest::FileExists(key)) << "the key file cannot go";
			if (KeyFileFixed())
			{
				EXPECT_EQ(KeySays(key), std::string("player\0old", 10));
				EXPECT_NE(log.Text().find("profile.key can be neither removed nor changed: the secret service notes it "
										  "as older, and it is not read again"),
					std::string::npos)
					<< log.Text();
			}
			EXPECT_EQ(LookUp("player"), c.found) << "a look-up in the same run";
			TSLivePasswordStore::Flush();
			EXPECT_EQ(Passwords(service.Items()), c.keyringAfter);

			// The next run, with the folder as it is.
			TSLivePasswordStore::ResetBackend();
			{
				CTSLiveobject game(folder.path(), folder.path());
				TSLivePasswordStore::Flush();
			}
			EXPECT_EQ(Passwords(service.Items()), c.keyringAfter) << "the next run's start";
			EXPECT_EQ(LookUp("player"), c.found);
			TSLivePasswordStore::Flush();
			EXPECT_EQ(Passwords(service.Items()), c.keyringAfter);
			folder.LetGo();
		}
		// A run after the folder can be changed again.
		LogLines log;
		TSLivePasswordStore::ResetBackend();
		{
			CTSLiveobject game(folder.path(), folder.path());
			TSLivePasswordStore::Flush();
		}
		EXPECT_EQ(LookUp("player"), c.found);
		TSLivePasswordStore::Flush();
		EXPECT_EQ(Passwords(service.Items()), c.keyringAfter);
		EXPECT_FALSE(mwtest::FileExists(key));
		if (KeyFileFixed())
		{
			EXPECT_NE(log.Text().find("profile.key was older than the secret service's word and is removed"),
				std::string::npos)
				<< log.Text();
		}
	}

	// The keyring's items still name the key file that was older; a newer one, written while the
	// keyring refuses, is read and brought into the keyring.
	service.Refuse(true);
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "newest"));
	TSLivePasswordStore::Flush();
	service.Refuse(false);
	ASSERT_EQ(KeySays(key), std::string("player\0newest", 13));
	TSLivePasswordStore::ResetBackend();
	EXPECT_EQ(LookUp("player"), "newest");
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "marrowick-community|player|newest\n");
	EXPECT_FALSE(mwtest::FileExists(key));
}

// The store's clock for the frame's thread once armed: it stands still for the first look at it,
// then has passed every limit; the worker's thread finds it standing still.
std::thread::id g_frameThread;
std::atomic<int> g_frameLooks{-1}; // -1: not armed

std::int64_t ClockThatJumpsForTheFrame()
{
	if (std::this_thread::get_id() != g_frameThread || g_frameLooks < 0)
		return 0;
	return ++g_frameLooks >= 2 ? std::int64_t(1) << 40 : 0;
}

// The keyring took a change over profile.key, which holds the older password and cannot go; then
// the keyring stops answering: it hangs (each call cancelled at its limit), it waits on an unlock
// prompt nobody answers (the store gives its worker up mid look-up and the key file stands in for
// the rest of the run; or the frame finds the look-up overdue just as it asks for the answer, so
// the look-up the worker was on is answered without the keyring). The key file the keyring named as older still gives no
// password: the player is asked for it rather than signed in with the older one. A key file
// rewritten in place (a folder whose names cannot be removed) says the keyring's newest word.
TEST_P(HeldKeyFile, AKeyringThatStopsAnsweringLeavesTheOlderKeyFileUnread)
{
	const struct
	{
		const char* what;
		void (*change)();
		const char* rewritten; // what the key file gives when it could be rewritten in place
	} changes[] = {
		{"a new password", [] { EXPECT_TRUE(TSLivePasswordStore::Store("player", "new")); }, "new"},
		{"the password forgotten", [] { TSLivePasswordStore::Clear(); }, "<none>"},
	};
	struct Stall
	{
		const char* what;
		std::function<void(mwtest::LocalSecretService&)> stop, answer;
		// Whether the keyring is where the store's clock is to move on (the prompt is shown).
		std::function<bool(mwtest::LocalSecretService&)> stuck;
	};
	const auto always = [](mwtest::LocalSecretService&) { return true; };
	const Stall stalls[] = {
		{"the keyring hangs", [](mwtest::LocalSecretService& k) { k.Hang(); },
			[](mwtest::LocalSecretService& k) { k.Resume(); }, always},
		{"the keyring waits on a prompt nobody answers", [](mwtest::LocalSecretService& k) { k.Lock(); },
			[](mwtest::LocalSecretService& k) { k.Unlock(); },
			[](mwtest::LocalSecretService& k) { return k.Prompts().find("prompt\n") != std::string::npos; }},
	};
	const int limit = 1000;
	for (const Stall& stall : stalls)
	{
		for (const auto& c : changes)
		{
			SCOPED_TRACE(std::string(stall.what) + ", " + c.what);
			OldPasswordInTheKeyFileAlone();
			const std::string why = folder.Hold(GetParam());
			if (!why.empty())
			{
				GTEST_SKIP() << why;
			}
			c.change();
			TSLivePasswordStore::Flush();
			ASSERT_TRUE(mwtest::FileExists(key)) << "the key file cannot go";
			const std::string expected = KeyFileFixed() ? "<none>" : c.rewritten;
			TSLivePasswordStore::SetServiceLimitMs(limit);
			std::remove(service.PromptsFile().c_str());
			stall.stop(service);
			{
				communitytest::HandClock clock;
				// Frame after frame until the store answers, its clock moving 10 ms a frame once the
				// keyring is stuck where the test means it to be.
				const auto answer = [&] {
					std::string password;
					for (int frame = 0; frame < 6000; ++frame)
					{
						switch (TSLivePasswordStore::Lookup("player", password))
						{
						case TSLivePasswordStore::Answer::Found: return password;
						case TSLivePasswordStore::Answer::None: return std::string("<none>");
						case TSLivePasswordStore::Answer::Pending: break;
						}
						if (stall.stuck(service))
							clock.Advance(10);
						std::this_thread::sleep_for(std::chrono::milliseconds(5));
					}
					return std::string("<no answer>");
				};
				EXPECT_EQ(answer(), expected) << "the look-up the keyring did not answer";
				EXPECT_EQ(answer(), expected) << "a later look-up";
			}
			stall.answer(service);
			TSLivePasswordStore::Flush();
			folder.LetGo();
			TSLivePasswordStore::SetServiceLimitMs(5000);
		}
	}

	SCOPED_TRACE("the look-up given up as the frame asks for its answer");
	OldPasswordInTheKeyFileAlone();
	ASSERT_EQ(folder.Hold(GetParam()), "");
	changes[0].change();
	TSLivePasswordStore::Flush();
	std::remove(service.PromptsFile().c_str());
	service.Lock();
	g_frameThread = std::this_thread::get_id();
	tslive::TSLSetClockSource(&ClockThatJumpsForTheFrame);
	std::string password;
	EXPECT_EQ(TSLivePasswordStore::Lookup("player", password), TSLivePasswordStore::Answer::Pending);
	// The worker waits on the prompt, its clock standing still; the frame's jumps.
	EXPECT_TRUE(WaitUntil([&] { return service.Prompts() == "prompt\n"; })) << service.Prompts();
	g_frameLooks = 0;
	const TSLivePasswordStore::Answer answer = TSLivePasswordStore::Lookup("player", password);
	tslive::TSLSetClockSource(nullptr);
	g_frameLooks = -1;
	EXPECT_EQ(answer == TSLivePasswordStore::Answer::Found ? password : "<none>",
		KeyFileFixed() ? "<none>" : changes[0].rewritten);
	EXPECT_NE(answer, TSLivePasswordStore::Answer::Pending) << "the frame gave the worker up";
	service.Unlock();
	TSLivePasswordStore::ResetBackend();
	folder.LetGo();
}

// The keyring took "new" over profile.key, which holds "old" and could be neither removed nor
// changed (a folder whose names cannot change rewrites it in place to say "new"); the folder can
// change again, and between two runs the key file gets a new time (touched, even to 2001, or
// restored with whole seconds) or the save folder is copied plainly. The next run, a new process,
// never takes the key file for newer: where the keyring answers it finds "new" and the key file
// goes; where the keyring does not answer (absent, hanging, too late, a prompt nobody answers) the
// key file that "profile.sav" names as older gives no password and the player is asked for it.
// Where "profile.sav" cannot be written either (a read-only folder) the log says what the player
// meets: a run without the keyring offers the older password. The same next run in this process,
// after the store was reset, answers as the new process did. Then a run whose keyring answers finds
// "new", its only entry, and no key file.
TEST_P(HeldKeyFile, ANewTimeOrACopyNeverMakesTheOlderKeyFileNewer)
{
	enum Change
	{
		kTouch,
		kTouchTo2001,
		kWholeSeconds,
		kCopy,
		kNoChange
	};
	enum Keyring
	{
		kAnswers,
		kAbsent,
		kHangs,
		kLate,
		kPrompt
	};
	const struct
	{
		const char* what;
		Change change;
		Keyring keyring;
	} cases[] = {
		{"touched, the keyring answers", kTouch, kAnswers},
		{"touched to 2001, the keyring answers", kTouchTo2001, kAnswers},
		{"restored with whole seconds, the keyring answers", kWholeSeconds, kAnswers},
		{"copied plainly, the keyring answers", kCopy, kAnswers},
		{"touched, no keyring", kTouch, kAbsent},
		{"touched, the keyring hangs", kTouch, kHangs},
		{"copied plainly, the keyring answers after its time", kCopy, kLate},
		{"the keyring waits on a prompt nobody answers", kNoChange, kPrompt},
	};
	const int limit = 300;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		OldPasswordInTheKeyFileAlone();
		{
			const std::string why = folder.Hold(GetParam());
			if (!why.empty())
			{
				GTEST_SKIP() << why;
			}
			LogLines log;
			ASSERT_TRUE(TSLivePasswordStore::Store("player", "new"));
			TSLivePasswordStore::Flush();
			ASSERT_EQ(Passwords(service.Items()), "marrowick-community|player|new\n");
			if (GetParam() == mwtest::HeldFolder::kReadOnlyFolder)
			{
				EXPECT_NE(log.Text().find("the secret service notes it as older, and it is not read again, but "
										  "profile.sav cannot say so ("),
					std::string::npos)
					<< log.Text();
				EXPECT_NE(log.Text().find("): a run that cannot reach the secret service reads its older password, "
										  "which the server refuses, and the player is asked for the password"),
					std::string::npos)
					<< log.Text();
			}
			folder.LetGo();
		}
		TSLivePasswordStore::ResetBackend(); // the run ends

		mwtest::TempDir copy;
		std::string docs = folder.path();
		struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
		struct stat st;
		ASSERT_EQ(stat(key.c_str(), &st), 0);
		switch (c.change)
		{
		case kTouch: break;
		case kTouchTo2001: times[0] = times[1] = {978307200, 0}; break;
		case kWholeSeconds: times[0] = times[1] = {st.st_mtim.tv_sec, 0}; break;
		case kCopy:
		case kNoChange: times[0] = times[1] = {0, UTIME_OMIT}; break;
		}
		ASSERT_EQ(utimensat(AT_FDCWD, key.c_str(), times, 0), 0);
		if (c.change == kCopy)
		{
			for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
				std::filesystem::copy_file(entry.path(), copy.file(entry.path().filename().string()));
			docs = copy.path();
		}
		const std::string docsKey = docs + "/profile.key";

		// The next run, its keyring as the case has it. A keyring that answers has its usual time;
		// one that never answers in time, a short one (it ends the same however long it is).
		std::vector<std::string> run = {"start", "find", "player"};
		if (c.keyring != kAnswers)
			run.insert(run.begin(), {"--limit", std::to_string(limit)});
		if (c.keyring == kAbsent)
			run.insert(run.begin(), "--no-keyring");
		if (c.keyring == kHangs)
			service.Hang();
		if (c.keyring == kLate)
			service.Late(3 * limit);
		if (c.keyring == kPrompt)
			service.Lock();
		// The keyring that does not answer in the next run: the key file rewritten in place says
		// "new"; the one "profile.sav" names, nothing; where nothing could be noted it still
		// offers "old". (Behind a prompt, a keyring that first said in time what it holds names it
		// older, and nothing is offered: the time decides which, and the keyring keeps "new" either
		// way.)
		std::string expected = "new";
		if (c.keyring != kAnswers && GetParam() == mwtest::HeldFolder::kImmutableKeyFile)
			expected = "<none>";
		if (c.keyring != kAnswers && GetParam() == mwtest::HeldFolder::kReadOnlyFolder)
			expected = c.keyring == kPrompt ? "" : "old";
		std::string output;
		EXPECT_EQ(RunProbe(docs, run, output), 0) << output;
		if (!expected.empty())
		{
			EXPECT_NE(output.find("find: " + expected + "\n"), std::string::npos) << output;
		}
		if (c.keyring != kAnswers && c.keyring != kPrompt)
		{
			TSLSetDocumentsPath(docs);
			TSLivePasswordStore::ResetBackend();
			if (c.keyring == kAbsent)
				TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
			TSLivePasswordStore::SetServiceLimitMs(limit);
			TSLivePasswordStore::Start();
			EXPECT_EQ(LookUp("player"), expected) << "the next run in this process";
			TSLivePasswordStore::ResetBackend();
			TSLivePasswordStore::SetServiceLimitMs(5000);
			TSLSetDocumentsPath(folder.path());
		}
		service.Resume();
		service.Late(0);
		service.Unlock();

		// A run whose keyring answers.
		EXPECT_EQ(RunProbe(docs, {"start", "find", "player"}, output), 0) << output;
		EXPECT_NE(output.find("find: new\n"), std::string::npos) << output;
		EXPECT_EQ(Passwords(service.Items()), "marrowick-community|player|new\n");
		EXPECT_FALSE(mwtest::FileExists(docsKey));
	}
}

INSTANTIATE_TEST_SUITE_P(Held, HeldKeyFile,
	testing::Values(mwtest::HeldFolder::kImmutableKeyFile, mwtest::HeldFolder::kReadOnlyFolder,
		mwtest::HeldFolder::kUnchangeableFolder),
	HowName);

// Runs the probe with the commands, then a wait for the file go, until reached() holds (the
// keyring is on the step the run is to end at, a call it answers late); then kills it, or makes go
// and lets it end as the game ends. False when the probe ended before, or never got there.
bool EndProbeWhen(const std::string& docs, std::vector<std::string> commands, const std::function<bool()>& reached,
	bool byKill, const std::string& go)
{
	commands.insert(commands.end(), {"wait", go});
	const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
	const pid_t pid = StartProbe(docs, commands, out);
	if (out >= 0)
		close(out);
	if (pid <= 0)
		return false;
	bool ended = false;
	const auto end = [&] { return ended || (ended = waitpid(pid, nullptr, WNOHANG) == pid); };
	const bool got = WaitUntil([&] { return reached() || end(); }) && !ended;
	if (!byKill)
	{
		mwtest::WriteFile(go, "");
		WaitUntil(end);
	}
	if (!ended)
	{
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
	return got;
}

// profile.key holds an older password than the keyring's and can be neither removed nor changed
// while a run changes the keyring: the run is killed between two of the keyring's steps, or the
// keyring stops answering at one and the run ends. The next run, once the folder can change
// again, finds the keyring's newest word (a forgetting killed midway is lost, never replaced by
// the key file's), one entry of it, and no key file. The same holds for a store killed midway
// after the key file went, while the keyring's entry still names it.
using HeldKeyFileThroughKills = HeldKeyFile;

TEST_P(HeldKeyFileThroughKills, TheNextRunFindsTheKeyringsNewestWord)
{
	const struct
	{
		const char* what;
		bool keyringHoldsNew; // the keyring took "new" over the key file before the run
		bool keyFileGone;     // and a run removed the key file once the folder could change
		std::vector<std::string> run;
		const char* lateCall; // the keyring's step the run ends at
		bool kill;
		const char* found;
	} cases[] = {
		{"a store killed once the keyring holds it, before its older entry goes", false, false,
			{"store", "player", "new"}, "SearchItems", true, "new"},
		{"a store whose keyring stops answering once it holds it, at the game's end", false, false,
			{"store", "player", "new"}, "SearchItems", false, "new"},
		{"a forgetting killed before the keyring notes it", true, false, {"clear"}, "CreateItem", true, "new"},
		{"a store killed once the keyring holds it, the key file gone", true, true, {"store", "player", "newer"},
			"SearchItems", true, "newer"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The keyring holds "old" and the key file "mid", newer, taken while the keyring refused.
		TSLivePasswordStore::ResetBackend();
		TSLivePasswordStore::Clear();
		ASSERT_TRUE(TSLivePasswordStore::Store("player", "old"));
		TSLivePasswordStore::Flush();
		service.Refuse(true);
		ASSERT_TRUE(TSLivePasswordStore::Store("player", "mid"));
		TSLivePasswordStore::Flush();
		service.Refuse(false);
		ASSERT_EQ(service.Items(), "marrowick-community|player|old\n");
		ASSERT_EQ(KeySays(key), std::string("player\0mid", 10));
		{
			const std::string why = folder.Hold(GetParam());
			if (!why.empty())
			{
				GTEST_SKIP() << why;
			}
			if (c.keyringHoldsNew)
			{
				ASSERT_TRUE(TSLivePasswordStore::Store("player", "new"));
				TSLivePasswordStore::Flush();
				ASSERT_EQ(service.Items(), "marrowick-community|player|new\n");
			}
			if (c.keyFileGone)
			{
				folder.LetGo();
				TSLivePasswordStore::ResetBackend();
				ASSERT_EQ(LookUp("player"), "new");
				ASSERT_FALSE(mwtest::FileExists(key));
			}
			const std::size_t before = service.Calls().size();
			const std::string step = std::string(c.lateCall) + "\n";
			service.Late(60000, c.lateCall);
			const std::string go = dir.file("go");
			EXPECT_TRUE(EndProbeWhen(folder.path(), c.run,
				[&] { return service.Calls().find(step, before) != std::string::npos; }, c.kill, go));
			std::remove(go.c_str());
			service.Late(0);
			if (!c.keyFileGone)
			{
				EXPECT_EQ(KeySays(key), std::string("player\0mid", 10));
			}
			folder.LetGo();
		}
		TSLivePasswordStore::ResetBackend();
		EXPECT_EQ(LookUp("player"), c.found);
		TSLivePasswordStore::Flush();
		EXPECT_EQ(service.Items(), std::string("marrowick-community|player|") + c.found + "\n");
		EXPECT_FALSE(mwtest::FileExists(key));
	}
}

INSTANTIATE_TEST_SUITE_P(Held, HeldKeyFileThroughKills,
	testing::Values(mwtest::HeldFolder::kImmutableKeyFile, mwtest::HeldFolder::kReadOnlyFolder),
	HowName);

// A test killed while it holds its save folder leaves it held (a read-only mount, immutable flags
// that not even root can remove without clearing them first); the next test that holds a folder
// clears it, and leaves the folders of runs still going alone.
TEST(HeldFolders, WhatAKilledTestHeldIsClearedByTheNext)
{
	pid_t ended = -1;
	char* const argv[] = {const_cast<char*>("true"), nullptr};
	ASSERT_EQ(posix_spawnp(&ended, "true", nullptr, nullptr, argv, environ), 0);
	ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
	mwtest::HeldFolder live;
	std::string left;
	{
		mwtest::HeldFolder killed(ended);
		mwtest::WriteFile(killed.file("profile.key"), std::string("player\0old", 10));
		ASSERT_EQ(chmod(killed.file("profile.key").c_str(), 0600), 0);
		// Held every way this machine allows, one over the other.
		for (const auto how : {mwtest::HeldFolder::kUnchangeableFolder,
				 mwtest::HeldFolder::kImmutableKeyFile, mwtest::HeldFolder::kReadOnlyFolder})
			killed.Hold(how);
		left = killed.path();
		killed.Leave();
	}
	ASSERT_TRUE(mwtest::FileExists(left));
	EXPECT_GE(mwtest::HeldFolder::ClearLeftovers(), 1);
	EXPECT_FALSE(mwtest::FileExists(left));
	EXPECT_TRUE(mwtest::FileExists(live.path())) << "a running test's folder stays";
}

// A keyring that answers late: forgetting the password is cancelled at the limit while the keyring
// is deleting its entry. The key file says the password is forgotten, the game's log says why, and
// nothing from the libraries reaches the player's terminal (a call completed twice once printed a
// critical error there); when the keyring answers again, the entry goes.
TEST_F(SecretService, ForgettingCancelledWhileTheKeyringDeletesSaysNothingButWhy)
{
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "old"));
	TSLivePasswordStore::Flush();
	ASSERT_EQ(service.Items(), "marrowick-community|player|old\n");
	const int limit = 1000;
	TSLivePasswordStore::SetServiceLimitMs(limit);
	service.Late(60000, "Delete");
	const PlatformLogLevel level = Platform_GetLogLevel();
	Platform_SetLogLevel(PlatformLogLevel::Warning);
	testing::internal::CaptureStderr();
	{
		communitytest::HandClock clock;
		TSLivePasswordStore::Clear();
		// The keyring found the entry and is deleting it when the limit passes.
		EXPECT_TRUE(WaitUntil([&] { return service.Calls().find("Delete\n") != std::string::npos; }))
			<< service.Calls();
		clock.Set(limit);
		TSLivePasswordStore::Flush();
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	const std::string said = testing::internal::GetCapturedStderr();
	Platform_SetLogLevel(level);
	EXPECT_EQ(said,
		"marrowick: community: password store: the secret service did not forget the password (Operation was "
		"cancelled)\n");
	EXPECT_EQ(KeySays(dir.file("profile.key")), "<forgotten>") << "the key file says the password is forgotten";

	service.Late(0);
	EXPECT_EQ(LookUp("player"), "<none>");
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "");
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
}

// A key file whose name is not UTF-8 text (a damaged block) is not trusted: the keyring answers
// for the player at once, and is still asked afterwards.
TEST_F(SecretService, AKeyFileWhoseNameIsNotTextLeavesTheKeyringAnswering)
{
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "in-the-keyring"));
	TSLivePasswordStore::Flush();
	ASSERT_EQ(service.Items(), "marrowick-community|player|in-the-keyring\n");
	TSLivePasswordStore::SetServiceLimitMs(500);
	const std::string damaged = std::string("pl\xe1yer\0", 8) + "pw";
	const int key = open(dir.file("profile.key").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	ASSERT_GE(key, 0);
	ASSERT_EQ(write(key, damaged.data(), damaged.size()), static_cast<ssize_t>(damaged.size()));
	close(key);

	EXPECT_EQ(LookUp("player"), "in-the-keyring");
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "newer"));
	TSLivePasswordStore::Flush();
	EXPECT_EQ(service.Items(), "marrowick-community|player|newer\n") << "the keyring is still asked";
}

// The game's start brings the keyring in line with what profile.key took in its place in an
// earlier run, whether or not the player then signs in automatically (here he never looks the
// password up), and removes key files an earlier run was killed in the middle of writing.
TEST_F(SecretService, TheGamesStartBringsTheKeyringInLine)
{
	struct Case
	{
		const char* what;
		std::vector<std::string> firstRun;
		const char* keyringAfter;
	} const cases[] = {
		{"a forgetting still waiting on a hung keyring at exit", {"clear"}, ""},
		{"a store still waiting on a hung keyring at exit", {"store", "player", "new"},
			"marrowick-community|player|new\n"},
	};
	const std::string unfinished = dir.file("profile.key.tmp.k3Y9aZ");
	const std::vector<std::string> others = {dir.file("profile.key.bak"), dir.file("profile.key.k3Y9aZ7"),
		dir.file("profile.key.backup"), dir.file("profile.key.k3Y9aZ")};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		TSLivePasswordStore::ResetBackend();
		ASSERT_TRUE(TSLivePasswordStore::Store("player", "old"));
		TSLivePasswordStore::Flush();
		service.Hang();
		std::string output;
		EXPECT_EQ(RunProbe(dir.path(), c.firstRun, output), 0) << output;
		ASSERT_TRUE(mwtest::FileExists(dir.file("profile.key")));
		mwtest::WriteFile(unfinished, std::string("player\0old", 10));
		for (const std::string& other : others)
			mwtest::WriteFile(other, "kept");

		// The next run.
		service.Resume();
		TSLivePasswordStore::ResetBackend();
		{
			CTSLiveobject game(dir.path(), dir.path());
			TSLivePasswordStore::Flush();
		}
		EXPECT_EQ(service.Items(), c.keyringAfter);
		EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
		EXPECT_FALSE(mwtest::FileExists(unfinished));
		for (const std::string& other : others)
			EXPECT_TRUE(mwtest::FileExists(other)) << other;
	}
}


// The lines of what the probe found ("find: " and "then: ").
std::string Found(const std::string& output)
{
	std::string lines;
	std::size_t at = 0;
	for (std::size_t end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
	{
		if (output.compare(at, 6, "find: ") == 0 || output.compare(at, 6, "then: ") == 0)
			lines += output.substr(at, end + 1 - at);
	}
	return lines;
}

// The keyring and profile.key hold two passwords for "player", and something brought the older one
// back or made it look newer: a backup of the save folder put back (copied with its times, or from
// a tar archive), an earlier version's key file holding an empty password, an earlier version's key
// file touched while the earlier version's keyring item names it older by its size and time, an
// earlier version's key file written while the keyring was away (the newer one), and a backup put
// back while the keyring is away and a password set then. Every run is a new process. The next
// run's look-up gives the newer password first, and the older one after it only where neither
// place knows which is the newer; the newer one is never deleted. Where one word replaces the
// other, or neither can, the log says which. The password the sign-in then keeps (stored as the
// game stores it after the server accepted it) is the only one left.
TEST_F(SecretService, TheNewerOfTwoPasswordsComesFirstWhateverBroughtTheOlderBack)
{
	const std::string key = dir.file("profile.key");
	mwtest::TempDir outside;
	const std::string backup = outside.file("backup"), tar = outside.file("saves.tar");
	const auto run = [&](std::vector<std::string> commands) {
		std::string output;
		EXPECT_EQ(RunProbe(dir.path(), commands, output), 0) << output;
		return output;
	};
	const auto shell = [](const std::string& command) { EXPECT_EQ(std::system(command.c_str()), 0) << command; };
	const auto copyBack = [&](bool restore) {
		const std::string from = restore ? backup : dir.path(), to = restore ? dir.path() : backup;
		shell("rm -rf '" + to + "' && cp -a '" + from + "' '" + to + "'");
	};
	const auto tarBack = [&](bool restore) {
		shell(restore ? "rm -rf '" + dir.path() + "'/* && tar -xpf '" + tar + "' -C '" + dir.path() + "'"
					  : "tar -cpf '" + tar + "' -C '" + dir.path() + "' .");
	};
	const auto earlierKeyFile = [&](const std::string& bytes) {
		mwtest::WriteFile(key, bytes);
		ASSERT_EQ(chmod(key.c_str(), 0600), 0);
	};
	struct Case
	{
		const char* what;
		std::function<void()> history;
		const char* first;             // what the look-up gives first
		std::vector<std::string> then; // and after it, for the sign-in to try in turn
		const char* keyring;           // what the keyring holds after the look-up
		bool keyFileStays;
		std::string said;
		const char* newer; // the password the server accepts
	};
	const Case cases[] = {
		{"a backup put back with cp -a",
			[&] {
				run({"--no-keyring", "save", "1", "player", "oldpw"});
				copyBack(false);
				run({"start", "find", "player"}); // the keyring takes it in, the key file goes
				run({"save", "1", "player", "secret", "flush"});
				copyBack(true);
			},
			"secret", {}, "player|secret", false,
			"profile.key was older than the secret service's word and is removed (the secret service's password for "
			"\"player\" (number ",
			"secret"},
		{"a backup put back from a tar archive",
			[&] {
				run({"--no-keyring", "save", "1", "player", "oldpw"});
				tarBack(false);
				run({"start", "find", "player"});
				run({"save", "1", "player", "secret", "flush"});
				tarBack(true);
			},
			"secret", {}, "player|secret", false, "profile.key was older than the secret service's word and is removed",
			"secret"},
		{"an earlier version's key file with an empty password",
			[&] {
				run({"save", "1", "player", "secret", "flush"});
				earlierKeyFile(std::string("player\0", 7));
			},
			"secret", {}, "player|secret", true, "", "secret"},
		{"an earlier version's key file touched, which its keyring item names older by size and time",
			[&] {
				earlierKeyFile(std::string("player\0old-pw", 13));
				struct stat st;
				ASSERT_EQ(stat(key.c_str(), &st), 0);
				const std::string mark = std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
					std::to_string(st.st_mtim.tv_nsec);
				run({"earlier-item", "player", "secret", mark});
				struct timespec later[2] = {{0, UTIME_NOW}, {st.st_mtim.tv_sec + 60, 0}};
				ASSERT_EQ(utimensat(AT_FDCWD, key.c_str(), later, 0), 0);
			},
			"secret", {"old-pw"}, "player|secret", true,
			"profile.key's password for \"player\" (no number: an earlier version's) and the secret service's password "
			"for \"player\" (no number: an earlier version's) differ, and neither is known to be newer",
			"secret"},
		{"an earlier version's key file written while the keyring was away",
			[&] {
				run({"save", "1", "player", "old-pw", "flush"});
				earlierKeyFile(std::string("player\0secret", 13));
			},
			"old-pw", {"secret"}, "player|old-pw", true,
			"profile.key's password for \"player\" (no number: an earlier version's) and the secret service's password "
			"for \"player\" (number ",
			"secret"},
		{"a backup put back while the keyring is away, and a password set then",
			[&] {
				run({"--clock", "1000", "--no-keyring", "save", "1", "player", "oldpw"});
				copyBack(false);
				run({"--clock", "2000", "start", "find", "player"});
				run({"--clock", "3000", "save", "1", "player", "secret", "flush"});
				copyBack(true);
				run({"--clock", "4000", "--no-keyring", "save", "1", "player", "third"});
			},
			"third", {}, "player|third", false,
			"profile.key's password for \"player\" (number 4000) goes into the secret service, in place of the secret "
			"service's password for \"player\" (number 3000)",
			"third"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// A save folder and a keyring of the case's own.
		shell("rm -rf '" + dir.path() + "'/* '" + backup + "' '" + tar + "'");
		TSLivePasswordStore::ResetBackend();
		TSLivePasswordStore::Clear();
		TSLivePasswordStore::Flush();
		ASSERT_EQ(service.Items(), "");
		c.history();
		std::string expected = std::string("find: ") + c.first + "\n";
		for (const std::string& then : c.then)
			expected += "then: " + then + "\n";
		std::string output = run({"start", "find", "player"});
		EXPECT_EQ(Found(output), expected) << output;
		EXPECT_NE(output.find(c.said), std::string::npos) << output;
		EXPECT_EQ(Passwords(service.Items()), "marrowick-community|" + std::string(c.keyring) + "\n");
		EXPECT_EQ(mwtest::FileExists(key), c.keyFileStays);

		// The sign-in's password, the newer one, accepted by the server and stored again.
		const std::string newer = c.newer;
		run({"save", "1", "player", newer, "flush"});
		output = run({"start", "find", "player"});
		EXPECT_EQ(Found(output), "find: " + newer + "\n") << output;
		EXPECT_EQ(Passwords(service.Items()), "marrowick-community|player|" + newer + "\n");
		EXPECT_FALSE(mwtest::FileExists(key));
	}
}

// A start removes what writes of the key file a kill cut off left beside it (its new files, and
// the second names the old file had meanwhile: each may hold a password in plain text), and
// nothing else: the player's own profile.key.old, profile.key.old.2 and every other look-alike
// stay as they are, whatever they hold. A link of the game's shape goes; what it names stays.
TEST_F(SavedFiles, AStartRemovesTheKeyFilesOwnLeftoversAndNeverThePlayersCopies)
{
	const std::string word("player\0pw", 9);
	const std::vector<std::string> games = {"profile.key.tmp.Ab12Cd", "profile.key.tmp.kept.Zz90aa",
		"profile.key.tmp.kept.000000"};
	const std::vector<std::string> players = {"profile.key.old", "profile.key.old.2", "profile.key.old.99",
		"profile.key.bak", "profile.key.tmp.kept", "profile.key.tmp.kept.notes!", "profile.key.tmp.kept.Ab12Cde",
		"profile.key.kept.Ab12Cd", "profile.key.old.Ab12Cd"};
	for (const std::string& name : games)
		mwtest::WriteFile(dir.file(name), word);
	for (const std::string& name : players)
		mwtest::WriteFile(dir.file(name), word + " " + name);
	mwtest::TempDir outside;
	mwtest::WriteFile(outside.file("notes.txt"), "the player's own");
	ASSERT_EQ(symlink(outside.file("notes.txt").c_str(), dir.file("profile.key.tmp.kept.Link00").c_str()), 0);

	std::string output;
	ASSERT_EQ(RunProbe(dir.path(), {"--no-keyring", "start"}, output), 0) << output;
	for (const std::string& name : games)
		EXPECT_FALSE(mwtest::FileExists(dir.file(name))) << name;
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key.tmp.kept.Link00")));
	EXPECT_EQ(mwtest::ReadFile(outside.file("notes.txt")), "the player's own");
	for (const std::string& name : players)
		EXPECT_EQ(mwtest::ReadFile(dir.file(name)), word + " " + name) << name;
}

// profile.sav and trophy.sav at the game's start: the second name a save cut off by a kill left
// goes where the file is whole; where the file is missing, or damaged (no header: it is kept as
// "<file>.damaged"), its last whole content (kept under a second name of the game's own) takes its
// name back, so the name and the trophies are there, and the log says so. A second name that is
// not the file's (no header) is never put back.
TEST_F(SavedFiles, AStartSettlesTheSecondNamesOfTheProfileAndTheTrophies)
{
	ASSERT_TRUE(SaveUserInfo(false, "player", "", 0));
	ASSERT_TRUE(NotifyTrophy(3));
	const std::string profile = Profile(), trophies = mwtest::ReadFile(dir.file(kTrophyFile));
	enum class File
	{
		Whole,
		Missing,
		Headerless
	};
	for (const File file : {File::Whole, File::Missing, File::Headerless})
	{
		SCOPED_TRACE(file == File::Whole ? "the files whole" : file == File::Missing ? "the files missing" : "no headers");
		const auto now = std::filesystem::file_time_type::clock::now();
		for (const char* name : {kProfileFile, kTrophyFile})
		{
			const std::string path = dir.file(name);
			mwtest::WriteFile(path + ".tmp.kept.Whole1", mwtest::ReadFile(path));
			std::filesystem::last_write_time(path + ".tmp.kept.Whole1", now - std::chrono::seconds(100));
			mwtest::WriteFile(path + ".tmp.kept.Other1", "not the game's");
			if (file == File::Missing)
				std::filesystem::remove(path);
			if (file == File::Headerless)
				mwtest::WriteFile(path, "damaged");
		}
		LogLines log;
		RemoveUnfinishedWrites();
		EXPECT_EQ(mwtest::NamesHolding(dir.path(), ".tmp"), std::vector<std::string>{});
		EXPECT_EQ(Profile(), profile);
		EXPECT_EQ(mwtest::ReadFile(dir.file(kTrophyFile)), trophies);
		EXPECT_EQ(Count(log.Text(), "takes its name back"), file == File::Whole ? 0 : 2) << log.Text();
		for (const char* name : {kProfileFile, kTrophyFile})
		{
			const std::string damaged = dir.file(name) + ".damaged";
			EXPECT_EQ(mwtest::FileExists(damaged), file == File::Headerless) << damaged;
			if (file == File::Headerless)
			{
				EXPECT_EQ(mwtest::ReadFile(damaged), "damaged") << damaged;
			}
		}
		char name[17], password[16];
		ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr));
		EXPECT_STREQ(name, "player");
		std::unique_ptr<unsigned char[]> flags(LoadTrophyData(-1));
		ASSERT_NE(flags, nullptr);
		EXPECT_EQ(flags[3], 1);
	}
}

// The key file rewritten in place (where its folder takes no new file), watched between every two
// system calls of the run that rewrites it: it never holds nothing, and no moment of it holds a
// word but the old and the new one, nor a word that the password was forgotten. The new bytes go in
// first, with zero bytes after them until the file is cut to their length; a write that fails
// part-way (a file size limit) puts the old bytes back, with the file's old time; where that fails
// too, zero bytes go over the file; a kill before the put-back leaves bytes of both, which fail the
// key file's end mark. Only the user's own regular file that others cannot read takes a word; a
// link is never followed.
TEST_F(SavedFiles, TheKeyFileRewrittenInPlaceNeverHoldsAPartOfAWord)
{
	const std::string key = dir.file("profile.key");
	const std::string old = KeyRecord(false, "player", "the-old-word", 'o');
	const std::string earlier("player\0old-word", 15); // as earlier versions wrote it
	const std::string earlierLong = std::string("player\0", 7) + std::string(40, 'w');
	const std::string shorter = KeyRecord(false, "player", "new", 'n');
	const std::string longer = KeyRecord(false, "player", "a-much-longer-word-than-the-old-one", 'l');
	mwtest::TempDir outside;
	const std::string victim = outside.file("notes.txt");
	enum Ends
	{
		kOk,       // the new bytes
		kPutBack,  // the old bytes, with their time
		kZeros,    // zero bytes
		kNoWord,   // bytes of both, which the store reads as no word
		kRefused   // the old bytes, untouched
	};
	const struct
	{
		const char* what;
		std::string before, word;
		unsigned long limit; // a file size limit while it is written (0: none)
		int failing;         // how many writes after the first that fails fail too
		bool kill;           // the run is killed at the first write after the first that fails
		mode_t mode;
		bool link;
		Ends ends;
	} cases[] = {
		{"a shorter word", old, shorter, 0, 0, false, 0600, false, kOk},
		{"a longer word", old, longer, 0, 0, false, 0600, false, kOk},
		{"over an earlier version's key file", earlier, longer, 0, 0, false, 0600, false, kOk},
		{"nothing", old, std::string(), 0, 0, false, 0600, false, kOk},
		{"a longer word cut by the disk", old, longer, old.size() + 9, 0, false, 0600, false, kPutBack},
		{"over an earlier version's key file, cut by the disk", earlier, longer, 30, 0, false, 0600, false, kPutBack},
		// Put back whole from the start, its word would run on into the new end mark's bytes.
		{"over an earlier version's long word, cut by the disk", earlierLong, shorter, earlierLong.size() + 8, 0,
			false, 0600, false, kPutBack},
		{"cut by the disk, the old bytes failing to go back", earlier, longer, 30, 1, false, 0600, false, kZeros},
		{"cut by the disk, the old bytes and the zero bytes failing", old, longer, old.size() + 9, 100, false, 0600,
			false, kNoWord},
		{"cut by the disk, killed before the old bytes go back", earlier, longer, 30, 0, true, 0600, false, kNoWord},
		{"a file others can read", old, shorter, 0, 0, false, 0644, false, kRefused},
		{"a link", old, shorter, 0, 0, false, 0600, true, kRefused},
	};
	ASSERT_EQ(StoreReads(old), "the-old-word");
	ASSERT_EQ(StoreReads(earlier), "old-word");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::remove(key.c_str());
		mwtest::WriteFile(victim, c.before);
		std::filesystem::file_time_type written{};
		if (c.link)
		{
			ASSERT_EQ(symlink(victim.c_str(), key.c_str()), 0);
		}
		else
		{
			mwtest::WriteFile(key, c.before);
			ASSERT_EQ(chmod(key.c_str(), c.mode), 0);
			// An old file: the old bytes put back keep its time.
			written = std::filesystem::last_write_time(key) - std::chrono::seconds(100);
			std::filesystem::last_write_time(key, written);
		}

		// Each content the key file holds, in turn; the run's writes to it after the first that fails.
		std::vector<std::string> held;
		long fd = -1;
		bool failed = false;
		int writesAfter = 0;
		const auto watch = [&](const mwtest::SystemCall& call) {
			// Nothing the run does between two calls changes a file: looked at as each call returns.
			if (!call.starting)
			{
				const std::string now = Bytes(key);
				if (held.empty() || held.back() != now)
					held.push_back(now);
			}
			mwtest::CallFate fate;
			const bool onKey = fd >= 0 && static_cast<long>(call.arg[0]) == fd;
			if (!call.starting)
			{
				if (call.number == SYS_openat && call.result >= 0 && mwtest::DescriptorPath(call.pid, call.result) == key)
					fd = call.result;
				failed = failed || (onKey && call.number == SYS_pwrite64 && call.result < 0);
			}
			else if (failed && onKey && call.number == SYS_pwrite64)
			{
				++writesAfter;
				fate.kill = c.kill;
				fate.fail = writesAfter <= c.failing ? EIO : 0;
			}
			return fate;
		};
		std::vector<std::string> command = {MW_PASSWORD_STORE_EXIT_PROBE, dir.path()};
		if (c.limit)
			command.insert(command.end(), {"--file-limit", std::to_string(c.limit)});
		command.insert(command.end(), {"rewrite", key, Hex(c.word)});
		std::string output, why;
		const int status = mwtest::RunWatched(command, watch, output, why);
		if (!why.empty())
		{
			GTEST_SKIP() << why;
		}
		EXPECT_EQ(status, c.kill ? -1 : 0) << output;
		if (!c.kill)
		{
			EXPECT_NE(output.find(c.ends == kOk ? "rewrite: ok" : "rewrite: failed"), std::string::npos) << output;
		}
		EXPECT_EQ(mwtest::ReadFile(victim), c.before) << "a link is never followed";
		ASSERT_FALSE(held.empty());
		const std::string newWord = c.word.empty() ? "<none>" : StoreReads(c.word);
		const std::string beforeWord = StoreReads(c.before);
		for (std::size_t i = 0; i < held.size(); ++i)
		{
			SCOPED_TRACE("the key file's content " + std::to_string(i) + ": " + Hex(held[i]));
			EXPECT_TRUE(!held[i].empty() || c.word.empty()) << "the key file never holds nothing";
			const std::string word = StoreReads(held[i]);
			EXPECT_TRUE(word == beforeWord || word == newWord || word == "<none>") << word;
		}
		if (c.link)
			continue;
		const std::string after = held.back();
		EXPECT_EQ(mwtest::ReadFile(key), after);
		switch (c.ends)
		{
		case kOk: EXPECT_EQ(after, c.word); break;
		case kPutBack:
		case kRefused:
			EXPECT_EQ(after, c.before);
			EXPECT_EQ(std::filesystem::last_write_time(key).time_since_epoch().count(), written.time_since_epoch().count())
				<< "old bytes put back keep the file's time";
			break;
		case kZeros: EXPECT_EQ(after, std::string(c.limit, '\0')); break;
		case kNoWord:
			EXPECT_FALSE(after.empty());
			EXPECT_EQ(StoreReads(after), "<none>");
			break;
		}
	}
	// The moment before the cut, as a kill there leaves it: the new word whole, then zero bytes (in
	// the form earlier versions wrote too).
	for (const std::string& word : {shorter, std::string("player\0new", 10)})
		EXPECT_EQ(StoreReads(word + std::string(20, '\0')), "new") << Hex(word);
}

} // namespace
