// The sign-in sample against local servers: the stand-in player services and a chat server, the
// game pointed at both through MARROWICK_COMMUNITY_CONFIG, and the scripted touches and text of
// samples/demo/community_signin.txt, headless.

#include "LocalChatServer.h"
#include "PlayerServicesStandIn.h"
#include "ShellTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

TEST(ProgramRun, TheSignInSampleSignsInThroughTheTermsToTheChatAndTheHub)
{
	standin::PlayerServicesStandIn services;
	services.AddAccount("amy", "secret");
	mwtest::LocalChatServer chat(std::vector<std::pair<std::string, std::string>>{{"amy", "secret"}});
	ASSERT_TRUE(chat.Running()) << chat.Error();
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("community.conf"),
		"GGI:1234\nVondrelURL:" + services.Url() + "\nVDPHPVerNo:1\nChatServer:" + chat.Address() +
			"\nChatDomian:" + mwtest::LocalChatServer::kDomain + "\nChatRoomDomian:" +
			mwtest::LocalChatServer::kRoomDomain + "\nCAFile:" + chat.CAFile() + "\n");
	setenv("MARROWICK_COMMUNITY_CONFIG", dir.file("community.conf").c_str(), 1);
	const std::string script = std::string(MW_SOURCE_DIR) + "/samples/demo/community_signin.txt";
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", script, "--screenshot-dir", dir.file("shots")});
	unsetenv("MARROWICK_COMMUNITY_CONFIG");
	ASSERT_EQ(run.exitCode, 0) << run.output;

	// The whole chain, in its order: the log-in, the terms of a first sign-in, then the rest.
	std::vector<int> ids;
	for (const auto& r : services.Requests())
		ids.push_back(r.id);
	const std::vector<int> chain{15, 98, 99, 73, 74, 86, 81, 101, 88};
	ASSERT_GE(ids.size(), chain.size()) << chat.Log();
	EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(chain.size())), chain);
	// The accepted terms are remembered; the chat comes after the advertisement (88).
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/gctime_amy")), "20240101");
	// The hub's chat entry opens the chat screen, which asks for the friend list once.
	EXPECT_NE(std::find(ids.begin() + static_cast<long>(chain.size()), ids.end(), 61), ids.end());
	for (const char* frame : {"000910", "002500", "002710", "006000", "006700", "007500"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}
