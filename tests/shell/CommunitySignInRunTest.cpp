// The sign-in sample against local servers: the stand-in player services and a chat server, the
// game pointed at both through MARROWICK_COMMUNITY_CONFIG, and the scripted touches and text of
// samples/demo/community_signin.txt, headless (its line goes out by Return, and its waits see
// Escape ask whether to leave the chat and Escape again stay); then the mailbox sample,
// community_messages.txt; the game's end while the desktop's keyring hangs on a prompt; a
// sign-in whose key file cannot go; and automatic sign-in where two passwords are kept.

#include "HeldFolder.h"
#include "LocalChatServer.h"
#include "LocalSecretService.h"
#include "PlayerServicesStandIn.h"
#include "ShellTestUtil.h"
#include "ShotRecordDiff.h"
#include "TSLiveSaveFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Runs a community sample as amy against the stand-in services and a chat server of its own.
struct CommunityRun
{
	standin::PlayerServicesStandIn services;
	mwtest::LocalChatServer chat{std::vector<std::pair<std::string, std::string>>{{"amy", "secret"}}};
	mwtest::TempDir dir;
	std::string docs = dir.file("docs"); // the save folder

	CommunityRun() { services.AddAccount("amy", "secret"); }
	shelltest::RunResult Run(const std::string& sample, const shelltest::RunSettings& settings = shelltest::RunSettings())
	{
		mwtest::WriteFile(dir.file("community.conf"),
			"GGI:1234\nVondrelURL:" + services.Url() + "\nVDPHPVerNo:1\nChatServer:" + chat.Address() +
				"\nChatDomian:" + mwtest::LocalChatServer::kDomain + "\nChatRoomDomian:" +
				mwtest::LocalChatServer::kRoomDomain + "\nCAFile:" + chat.CAFile() + "\n");
		setenv("MARROWICK_COMMUNITY_CONFIG", dir.file("community.conf").c_str(), 1);
		const std::string script = sample.find('/') == std::string::npos ? std::string(MW_SOURCE_DIR) + "/samples/demo/" + sample : sample;
		std::vector<std::string> args = {"--headless", "--fixed-step", "--lang", "en", "--save-dir", docs, "--input",
			script, "--screenshot-dir", dir.file("shots")};
		// A sample of samples/demo digests every frame against its pins.
		if (script != sample)
			args = WithFrameDigests(args, sample.substr(0, sample.rfind('.')), dir.file("shots"));
		shelltest::RunResult run = shelltest::RunMarrowick(args, settings);
		unsetenv("MARROWICK_COMMUNITY_CONFIG");
		return run;
	}
	std::vector<int> Ids() const
	{
		std::vector<int> ids;
		for (const auto& r : services.Requests())
			ids.push_back(r.id);
		return ids;
	}
};

// The splash, then the main menu's community corner: the login screen.
const std::string kToTheCorner = "600 touch down 1 240 160\n602 touch up 1 240 160\n"
								 "710 touch down 1 430 20\n712 touch up 1 430 20\n";

// A profile.sav that remembers amy with automatic sign-in, in the save folder docs.
void RememberAmy(const std::string& docs)
{
	mwtest::MakeDirs(docs);
	std::string profile(tslive::kProfileHeader, tslive::kProfileHeaderSize);
	profile += '\x01';
	profile += std::string("amy") + std::string(13, '\0') + std::string(16, '\0');
	mwtest::WriteFile(docs + "/profile.sav", profile);
}

// A run of the game's password store in a process of its own on the save folder docs
// (tests/community/PasswordStoreExitProbe.cpp, whose commands these are); what it said.
std::string RunStore(const std::string& docs, std::vector<std::string> commands)
{
	const std::string said = docs + ".said";
	commands.insert(commands.begin(), {MW_PASSWORD_STORE_EXIT_PROBE, docs});
	const int pid = mwtest::StartServerProcess(commands, said);
	int status = -1;
	EXPECT_TRUE(pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
		<< mwtest::ReadFile(said);
	return mwtest::ReadFile(said);
}

// profile.key in the save folder docs as an earlier version wrote it.
void EarlierKeyFile(const std::string& docs, const std::string& bytes)
{
	mwtest::WriteFile(docs + "/profile.key", bytes);
	ASSERT_EQ(chmod((docs + "/profile.key").c_str(), 0600), 0);
}

} // namespace

TEST(ProgramRun, TheSignInSampleSignsInThroughTheTermsToTheChatAndTheHub)
{
	CommunityRun c;
	ASSERT_TRUE(c.chat.Running()) << c.chat.Error();
	const shelltest::RunResult run = c.Run("community_signin.txt");
	ASSERT_EQ(run.exitCode, 0) << run.output;

	// The whole chain, in its order: the log-in, the terms of a first sign-in, then the rest.
	const std::vector<int> ids = c.Ids();
	const std::vector<int> chain{15, 98, 99, 73, 74, 86, 81, 101, 88};
	ASSERT_GE(ids.size(), chain.size()) << c.chat.Log();
	EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(chain.size())), chain);
	// The accepted terms are remembered; the chat comes after the advertisement (88).
	EXPECT_EQ(mwtest::ReadFile(c.dir.file("docs/gctime_amy")), "20240101");
	// The hub's chat entry opens the chat screen, which asks for the friend list once.
	EXPECT_NE(std::find(ids.begin() + static_cast<long>(chain.size()), ids.end(), 61), ids.end());
	for (const char* frame : {"000910", "002500", "002710", "002800", "003500", "004300", "004500"})
		EXPECT_TRUE(mwtest::FileExists(c.dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	EXPECT_EQ(CompareShotRecords("community_signin", c.dir.file("shots")), "");
}

TEST(ProgramRun, TheMessagesSampleWritesToItselfAndReadsTheMessage)
{
	CommunityRun c;
	ASSERT_TRUE(c.chat.Running()) << c.chat.Error();
	const shelltest::RunResult run = c.Run("community_messages.txt");
	ASSERT_EQ(run.exitCode, 0) << run.output;

	// After the sign-in: the inbox, the message sent (77) with its refresh, then read (76) and the
	// friends list the reading page asks for (61).
	const std::vector<int> ids = c.Ids();
	const auto inbox = std::find(ids.begin(), ids.end(), 75);
	ASSERT_NE(inbox, ids.end());
	std::vector<int> tail(inbox, ids.end());
	tail.erase(std::remove(tail.begin(), tail.end(), 16), tail.end()); // keep-alives come as they will
	EXPECT_EQ(tail, (std::vector<int>{75, 77, 75, 76, 61}));
	const auto mail = c.services.MessagesTo("amy");
	ASSERT_EQ(mail.size(), 1u);
	EXPECT_EQ(mail[0].type, 2);
	EXPECT_TRUE(mail[0].read);
	for (const char* frame : {"003200", "003800", "004400", "005100"})
		EXPECT_TRUE(mwtest::FileExists(c.dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	EXPECT_EQ(CompareShotRecords("community_messages", c.dir.file("shots")), "");
}

// The desktop's keyring holds amy's password behind an unlock prompt nobody answers (the key file
// holds it too, so the game's start first brings the keyring in line with it, and the login
// screen's look-up waits behind that), and automatic sign-in is on. While the store waits for the
// keyring (it gives it 5 s), a termination request ends the game: the worker still waiting on the prompt is left behind, with no leak reported, and
// the key file is kept. A game that waited on the worker would never end (the prompt never
// completes), so a minute tells the two apart however busy the machine is. (How long quitting may
// wait on the store: PasswordStore.QuittingNeverWaitsOnAWorkerStuckOnAPrompt.)
TEST(ProgramRun, ATerminationRequestEndsTheGameWhileTheKeyringWaitsOnAPrompt)
{
	CommunityRun c;
	mwtest::LocalSecretService keyring("marrowick-community|amy|secret\n");
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	keyring.Lock();
	RememberAmy(c.docs);
	const std::string key("amy\0secret", 10);
	mwtest::WriteFile(c.dir.file("docs/profile.key"), key);
	ASSERT_EQ(chmod(c.dir.file("docs/profile.key").c_str(), 0600), 0);
	mwtest::WriteFile(c.dir.file("script.txt"), kToTheCorner + "100000 quit\n");

	shelltest::RunSettings settings;
	settings.signalFile = keyring.PromptsFile(); // the prompt is up
	settings.signal = SIGTERM;
	settings.killAfterMs = 60000;
	const shelltest::RunResult run = c.Run(c.dir.file("script.txt"), settings);
	EXPECT_EQ(run.signal, 0) << "the game did not end within a minute and was killed";
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
	EXPECT_EQ(keyring.Prompts(), "prompt\n") << "the prompt was still up at the end";
	EXPECT_TRUE(c.Ids().empty()) << "nothing is sent before the password is known";
	EXPECT_EQ(mwtest::ReadFile(c.dir.file("docs/profile.key")), key);
}

// The keyring takes the password the player types while profile.key, holding an older one an
// earlier version wrote, can be neither removed nor changed (an immutable file): the game says
// so, and its next start, once the file can go, signs in automatically with the keyring's
// password, which has a number and is tried first, and removes the key file. The older password
// is never sent, nor left in the keyring.
TEST(ProgramRun, ASignInNeverBringsBackTheOlderPasswordOfAKeyFileThatCouldNotGo)
{
	CommunityRun c;
	ASSERT_TRUE(c.chat.Running()) << c.chat.Error();
	mwtest::LocalSecretService keyring;
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	mwtest::HeldFolder docs;
	c.docs = docs.path();
	const std::string key = docs.file("profile.key");
	mwtest::WriteFile(key, std::string("amy\0old-pw", 10));
	ASSERT_EQ(chmod(key.c_str(), 0600), 0);
	const std::string why = docs.Hold(mwtest::HeldFolder::kImmutableKeyFile);
	if (!why.empty())
	{
		GTEST_SKIP() << why;
	}

	// "amy" / "secret" typed on the login screen, automatic sign-in ticked; the run ends on the
	// terms page that follows the sign-in.
	mwtest::WriteFile(c.dir.file("signin.txt"),
		kToTheCorner +
			"790 touch down 1 240 105\n792 touch up 1 240 105\n812 text amy\n814 key down return\n815 key up return\n"
			"840 touch down 1 240 150\n842 touch up 1 240 150\n860 text secret\n862 key down return\n"
			"863 key up return\n880 touch down 1 187 195\n882 touch up 1 187 195\n" // the automatic sign-in tick
			"900 touch down 1 240 230\n902 touch up 1 240 230\n2500 quit\n");
	shelltest::RunResult run = c.Run(c.dir.file("signin.txt"));
	ASSERT_EQ(run.exitCode, 0) << run.output;
	// (Beside it, the keyring may keep its note that the password was forgotten while the key file
	// stood: the form saves the profile before the password is typed.)
	EXPECT_NE(keyring.Items().find("marrowick-community|amy|secret\n"), std::string::npos) << keyring.Items();
	EXPECT_EQ(keyring.Items().find("old-pw"), std::string::npos) << keyring.Items();
	EXPECT_EQ(mwtest::ReadFile(key), std::string("amy\0old-pw", 10));
	EXPECT_NE(run.output.find("profile.key can be neither removed nor changed: an earlier version wrote it, so its word "
							  "has no number and is not known to be older; the sign-in tries it if the server refuses the "
							  "secret service's"),
		std::string::npos)
		<< run.output;

	// The next start, the file free again: the community corner signs in by itself.
	docs.LetGo();
	const std::size_t before = c.services.Requests().size();
	mwtest::WriteFile(c.dir.file("again.txt"), kToTheCorner + "1500 quit\n");
	run = c.Run(c.dir.file("again.txt"));
	ASSERT_EQ(run.exitCode, 0) << run.output;
	std::vector<std::string> sent;
	const auto requests = c.services.Requests();
	for (std::size_t i = before; i < requests.size(); ++i)
	{
		if (requests[i].id == 15)
			sent.push_back(requests[i].fields.count("p") ? requests[i].fields.at("p") : "<none>");
	}
	EXPECT_EQ(sent, std::vector<std::string>{"secret"}) << run.output;
	EXPECT_EQ(keyring.Items(), "marrowick-community|amy|secret\n");
	EXPECT_FALSE(mwtest::FileExists(key));
}

// Two passwords for amy, the keyring's and profile.key's, where something brought the older one
// back or made it look newer, each step a run of its own (the store's suite tells the cases
// apart: SecretService.TheNewerOfTwoPasswordsComesFirstWhateverBroughtTheOlderBack): a backup of
// the save folder put back, an earlier version's key file holding an empty password, an earlier
// version's key file touched while its keyring item names it older by size and time, and an
// earlier version's key file written while the keyring was away, the newer one. The community
// corner signs amy in by itself with the newer password, "secret": first, or after the older one
// where neither place knows which is the newer and the server refused the older. The keyring
// alone keeps "secret" afterwards, and the log says what the sign-in tried.
TEST(ProgramRun, AutomaticSignInKeepsTheNewerOfTwoPasswords)
{
	const struct
	{
		const char* what;
		std::function<void(const std::string& docs, const std::string& backup)> make;
		std::vector<std::string> sent;
	} cases[] = {
		{"a backup put back",
			[](const std::string& docs, const std::string& backup) {
				RunStore(docs, {"--no-keyring", "save", "1", "amy", "old-pw"});
				ASSERT_EQ(std::system(("cp -a '" + docs + "' '" + backup + "'").c_str()), 0);
				RunStore(docs, {"start", "find", "amy"});
				RunStore(docs, {"save", "1", "amy", "secret", "flush"});
				ASSERT_EQ(std::system(("rm -rf '" + docs + "' && cp -a '" + backup + "' '" + docs + "'").c_str()), 0);
			},
			{"secret"}},
		{"an earlier version's key file with an empty password",
			[](const std::string& docs, const std::string&) {
				RunStore(docs, {"save", "1", "amy", "secret", "flush"});
				EarlierKeyFile(docs, std::string("amy\0", 4));
			},
			{"secret"}},
		{"an earlier version's key file touched",
			[](const std::string& docs, const std::string&) {
				RememberAmy(docs);
				EarlierKeyFile(docs, std::string("amy\0old-pw", 10));
				struct stat st;
				ASSERT_EQ(stat((docs + "/profile.key").c_str(), &st), 0);
				RunStore(docs, {"earlier-item", "amy", "secret",
								   std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
									   std::to_string(st.st_mtim.tv_nsec)});
				struct timespec later[2] = {{0, UTIME_NOW}, {st.st_mtim.tv_sec + 60, 0}};
				ASSERT_EQ(utimensat(AT_FDCWD, (docs + "/profile.key").c_str(), later, 0), 0);
			},
			{"secret"}},
		{"an earlier version's newer key file",
			[](const std::string& docs, const std::string&) {
				RunStore(docs, {"save", "1", "amy", "old-pw", "flush"});
				EarlierKeyFile(docs, std::string("amy\0secret", 10));
			},
			{"old-pw", "secret"}},
	};
	for (const auto& k : cases)
	{
		SCOPED_TRACE(k.what);
		CommunityRun c;
		ASSERT_TRUE(c.chat.Running()) << c.chat.Error();
		mwtest::LocalSecretService keyring;
		ASSERT_TRUE(keyring.Running()) << keyring.Error();
		mwtest::MakeDirs(c.docs);
		k.make(c.docs, c.dir.file("backup"));
		mwtest::WriteFile(c.dir.file("corner.txt"), kToTheCorner + "1500 quit\n");
		const shelltest::RunResult run = c.Run(c.dir.file("corner.txt"));
		ASSERT_EQ(run.exitCode, 0) << run.output;
		std::vector<std::string> sent;
		for (const auto& request : c.services.Requests())
		{
			if (request.id == 15)
				sent.push_back(request.fields.count("p") ? request.fields.at("p") : "<none>");
		}
		EXPECT_EQ(sent, k.sent) << run.output;
		EXPECT_EQ(keyring.Items(), "marrowick-community|amy|secret\n");
		EXPECT_FALSE(mwtest::FileExists(c.docs + "/profile.key"));
		EXPECT_EQ(run.output.find("the sign-in tries the other one") != std::string::npos, k.sent.size() > 1)
			<< run.output;
	}
}
