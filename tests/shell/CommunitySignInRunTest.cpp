// The sign-in sample against local servers: the stand-in player services and a chat server, the
// game pointed at both through MARROWICK_COMMUNITY_CONFIG, and the scripted touches and text of
// samples/demo/community_signin.txt, headless (its line goes out by Return, and its waits see
// Escape ask whether to leave the chat and Escape again stay); then the mailbox sample, community_messages.txt;
// and the game's end while the desktop's keyring hangs on a prompt.

#include "LocalChatServer.h"
#include "LocalSecretService.h"
#include "PlayerServicesStandIn.h"
#include "ShellTestUtil.h"
#include "TSLiveSaveFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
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

	CommunityRun() { services.AddAccount("amy", "secret"); }
	shelltest::RunResult Run(const std::string& sample, const shelltest::RunSettings& settings = shelltest::RunSettings())
	{
		mwtest::WriteFile(dir.file("community.conf"),
			"GGI:1234\nVondrelURL:" + services.Url() + "\nVDPHPVerNo:1\nChatServer:" + chat.Address() +
				"\nChatDomian:" + mwtest::LocalChatServer::kDomain + "\nChatRoomDomian:" +
				mwtest::LocalChatServer::kRoomDomain + "\nCAFile:" + chat.CAFile() + "\n");
		setenv("MARROWICK_COMMUNITY_CONFIG", dir.file("community.conf").c_str(), 1);
		const std::string script = sample.find('/') == std::string::npos ? std::string(MW_SOURCE_DIR) + "/samples/demo/" + sample : sample;
		shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--lang", "en",
			"--save-dir", dir.file("docs"), "--input", script, "--screenshot-dir", dir.file("shots")}, settings);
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
	for (const char* frame : {"000910", "002500", "002710", "006000", "006700", "007500", "007700"})
		EXPECT_TRUE(mwtest::FileExists(c.dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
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
	for (const char* frame : {"006400", "007000", "007600", "008300"})
		EXPECT_TRUE(mwtest::FileExists(c.dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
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
	mwtest::MakeDirs(c.dir.file("docs"));
	std::string profile(tslive::kProfileHeader, tslive::kProfileHeaderSize);
	profile += '\x01';
	profile += std::string("amy") + std::string(13, '\0') + std::string(16, '\0');
	mwtest::WriteFile(c.dir.file("docs/profile.sav"), profile);
	const std::string key("amy\0secret", 10);
	mwtest::WriteFile(c.dir.file("docs/profile.key"), key);
	ASSERT_EQ(chmod(c.dir.file("docs/profile.key").c_str(), 0600), 0);
	mwtest::WriteFile(c.dir.file("script.txt"),
		"600 touch down 1 240 160\n602 touch up 1 240 160\n" // the splash
		"710 touch down 1 430 20\n712 touch up 1 430 20\n"   // the community corner: the login screen
		"100000 quit\n");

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
