// The client's saved files: "profile.sav" round trips without ever holding the password, which
// the password store keeps only with automatic sign-in (in a 0600 file here, where no secret
// service runs); "trophy.sav" records trophies while signed out and keeps or clears them when
// bound; damaged files read as absent or are rebuilt.

#include "CommunityTestUtil.h"
#include "SavedValues.h"
#include "TSLivePasswordStore.h"
#include "TSLiveSaveFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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

TEST(PasswordStore, PicksTheSecretServiceOnlyWhereOneRuns)
{
	TSLivePasswordStore::ResetBackend();
	mwtest::SavedValues saved;
	saved.KeepEnvironment("DBUS_SESSION_BUS_ADDRESS");
	unsetenv("DBUS_SESSION_BUS_ADDRESS");
	EXPECT_EQ(TSLivePasswordStore::GetBackend(), TSLivePasswordStore::Backend::UserFile);
}

// A stand-in secret-tool on the PATH keeps one secret in a folder, logs its arguments, and
// refuses to store while a "refuse" file exists (a bus without a running keyring).
TEST_F(SavedFiles, SecretServiceHoldsThePasswordAndTheKeyFileStandsInWhenItRefuses)
{
	TSLivePasswordStore::ResetBackend();
	const std::string bin = dir.file("bin");
	const std::string vault = dir.file("vault");
	mwtest::MakeDirs(vault);
	mwtest::WriteFile(bin + "/secret-tool",
		"#!/bin/sh\n"
		"v=\"$FAKE_SECRET_VAULT\"\n"
		"echo \"$@\" >> \"$v/args\"\n"
		"case \"$1\" in\n"
		"store) [ -e \"$v/refuse\" ] && exit 1; cat > \"$v/secret\"; printf %s \"$6\" > \"$v/account\" ;;\n"
		"lookup) [ -f \"$v/secret\" ] && [ \"$(cat \"$v/account\")\" = \"$5\" ] || exit 1; cat \"$v/secret\" ;;\n"
		"clear) rm -f \"$v/secret\" \"$v/account\" ;;\n"
		"*) exit 2 ;;\n"
		"esac\n");
	chmod((bin + "/secret-tool").c_str(), 0755);
	mwtest::SavedValues saved;
	saved.KeepEnvironment("PATH").KeepEnvironment("DBUS_SESSION_BUS_ADDRESS").KeepEnvironment("FAKE_SECRET_VAULT");
	const char* path = std::getenv("PATH");
	setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
	setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent-test-bus", 1);
	setenv("FAKE_SECRET_VAULT", vault.c_str(), 1);
	ASSERT_EQ(TSLivePasswordStore::GetBackend(), TSLivePasswordStore::Backend::SecretService);

	// A key file of an earlier session goes once the secret service holds the password.
	mwtest::WriteFile(dir.file("profile.key"), std::string("player\0old", 10));
	ASSERT_TRUE(SaveUserInfo(true, "player", "s3cret|x", 9));
	EXPECT_EQ(mwtest::ReadFile(vault + "/secret"), "s3cret|x");
	EXPECT_EQ(mwtest::ReadFile(vault + "/args").find("s3cret"), std::string::npos) << "never on a command line";
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
	EXPECT_EQ(Profile().find("s3cret"), std::string::npos);
	char name[17], password[16];
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr));
	EXPECT_STREQ(password, "s3cret|x");

	// Refused: the 0600 file keeps it, and reading finds it there.
	mwtest::WriteFile(vault + "/refuse", "");
	std::remove((vault + "/secret").c_str());
	ASSERT_TRUE(SaveUserInfo(true, "player", "other", 0));
	struct stat st;
	ASSERT_EQ(stat(dir.file("profile.key").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr));
	EXPECT_STREQ(password, "other");

	// Automatic sign-in off: forgotten in both places.
	std::remove((vault + "/refuse").c_str());
	ASSERT_TRUE(TSLivePasswordStore::Store("player", "again"));
	ASSERT_TRUE(SaveUserInfo(false, "player", "again", 0));
	EXPECT_FALSE(mwtest::FileExists(vault + "/secret"));
	EXPECT_FALSE(mwtest::FileExists(dir.file("profile.key")));
	ASSERT_TRUE(ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr));
	EXPECT_STREQ(password, "");
}

} // namespace
