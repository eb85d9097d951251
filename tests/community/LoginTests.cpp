// The login screen against the stand-in player-services server (and a real chat server where the
// sign-in reaches the chat): the sign-in chain end to end and in its order, the terms page, the
// registration, automatic sign-in (also past a secret service that never answers), the time-out,
// failures at every step (a chat server that never answers a connect among them), and the bounded
// readers the chain uses on replies.

#include "CTSLive.h"
#include "CGLImage.h"
#include "ClientStringTables.h"
#include "CommunityTestUtil.h"
#include "LocalChatServer.h"
#include "LocalSecretService.h"
#include "PlayerServicesStandIn.h"
#include "SavedValues.h"
#include "SilentPort.h"
#include "StringManager.h"
#include "TSVondrelChatConnection.h"
#include "TSLivePasswordStore.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveBase64.h"
#include "TSLiveSignInData.h"
#include "TSLiveTrophyList.h"
#include "TSLiveStateLogin.h"
#include "TSLiveStateProfile.h"
#include "TSLiveStateMenu.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using communitytest::ClientFolders;
using communitytest::NullGraphics;

namespace
{

TSVondrelConfig s_config;
std::int64_t s_shift = 0;
std::int64_t ShiftedClock()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + s_shift;
}

// A screen put over the hub after a registration's sign-in; it only says what it is.
class MarkScreen : public TSLiveState
{
public:
	MarkScreen(TSLiveStateHandler* h, int state) : TSLiveState(h, false), m_state(state) {}
	void SwitchState() override {}
	int State() override { return m_state; }
	bool IsProcess() override { return false; }
	int m_state;
};

class LoginTest : public ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
		s_shift = 0;
		TSLSetClockSource(&ShiftedClock);
		tsl_country[0] = 0;
		server.AddAccount("Amy", "amy-pw"); // number 1000
		Configure(server.ConfigText());
	}
	void TearDown() override
	{
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		TSLiveStateLogin::s_makeProfile = &TSLiveStateProfile::Make;
		TSLiveState::m_iKeepFailedCount = 0;
		TSLivePasswordStore::ResetBackend();
		ClientFolders::TearDown();
	}
	void Configure(const std::string& text, const mwtest::LocalChatServer* chat = nullptr)
	{
		s_config = TSVondrelParseConfig(text);
		if (chat)
		{
			s_config.chatServer = chat->Address();
			s_config.chatDomain = mwtest::LocalChatServer::kDomain;
			s_config.roomDomain = mwtest::LocalChatServer::kRoomDomain;
			s_config.caFile = chat->CAFile();
		}
		TSLiveState::s_makeServices = [] { return static_cast<TSLiveServices*>(new TSLivePlayerServices(s_config)); };
	}
	// Starts the client as the game does (with no device text): its first frame makes the login
	// screen.
	TSLiveStateLogin* Start()
	{
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		root->UseGraphics(std::make_unique<NullGraphics>());
		root->Update();
		return Login();
	}
	TSLiveStateLogin* Login() { return dynamic_cast<TSLiveStateLogin*>(root->GetCurState()); }
	// Runs client frames until done() holds or ms pass. The default only stops a test that already
	// fails: far above what the servers need even on a machine busy with the whole suite.
	bool RunUntil(const std::function<bool()>& done, int ms = 60000)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
		while (std::chrono::steady_clock::now() < end)
		{
			root->Update();
			if (done())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return false;
	}
	bool WaitOver(TSLiveStateLogin* login) { return RunUntil([&] { return login->GetSubState() != 4 || Login() != login; }); }
	void Type(char* field, const char* text) { std::strcpy(field, text); }
	// Amy's name and password in the boxes, and Log in.
	void SignIn(TSLiveStateLogin* login)
	{
		Type(login->UserName(), "Amy");
		Type(login->Password(), "amy-pw");
		login->OnMenuItemClicked(TSLiveStateLogin::kItemLogin);
	}
	std::vector<int> Sent() const
	{
		std::vector<int> ids;
		for (const auto& r : server.Requests())
			ids.push_back(r.id);
		return ids;
	}
	std::string Field(int id, const char* key) const
	{
		for (const auto& r : server.Requests())
		{
			if (r.id == id && r.fields.count(key))
				return r.fields.at(key);
		}
		return "<none>";
	}
	static void Press(TSLiveState* s, int x = 240, int y = 160)
	{
		_event e;
		e.kind = CTSLiveTouchpad::kPress;
		e.x = x;
		e.y = y;
		s->HandleEvent(e);
	}
	// The terms of "amy" count as accepted on this device.
	void AcceptedTerms() { TSLiveState::SaveFileToLocal("gcTime_Amy", "20240101", 8); }

	standin::PlayerServicesStandIn server;
	std::unique_ptr<CTSLive> root;
};

using Ids = std::vector<int>;

// ---- The chain, end to end ------------------------------------------------------------------

TEST_F(LoginTest, TheFirstSignInShowsTheTermsThenRunsTheChainInOrderToTheChatAndTheHub)
{
	mwtest::LocalChatServer chat(std::vector<std::pair<std::string, std::string>>{{"amy", "amy-pw"}});
	ASSERT_TRUE(chat.Running()) << chat.Error();
	Configure(server.ConfigText(), &chat);
	server.SetAvatarPicture("picture bytes");
	// Trophy 1 (the second of the game's list) was earned on this device under this account.
	ASSERT_TRUE(NotifyTrophy(1));
	ASSERT_TRUE(BindTrophyAccount(1000));

	TSLiveStateLogin* login = Start();
	ASSERT_NE(login, nullptr);
	EXPECT_EQ(login->GetSubState(), 1);
	Type(login->UserName(), "Amy");
	Type(login->Password(), "amy-pw");
	login->OnMenuItemClicked(TSLiveStateLogin::kItemAutoLogin); // tick automatic sign-in
	login->OnMenuItemClicked(TSLiveStateLogin::kItemLogin);
	EXPECT_TRUE(login->IsProcess());

	// No terms stamp on this device: the chain stops on the terms page.
	ASSERT_TRUE(WaitOver(login));
	ASSERT_EQ(login->GetSubState(), 5);
	EXPECT_EQ(login->TermsText(), "Terms of play");
	EXPECT_EQ(login->TermsStamp(), "20240101");
	EXPECT_EQ(Sent(), (Ids{15, 98}));
	login->OnMenuItemClicked(TSLiveStateLogin::kItemContinue); // not accepted yet: nothing
	EXPECT_EQ(login->GetSubState(), 5);
	login->OnMenuItemClicked(TSLiveStateLogin::kItemAccept);
	login->OnMenuItemClicked(TSLiveStateLogin::kItemContinue);

	ASSERT_TRUE(RunUntil([&] { return root->GetCurState()->State() == TSLiveState::kHub || login->GetSubState() != 4; }, 15000))
		<< chat.Log();
	ASSERT_EQ(root->GetCurState()->State(), TSLiveState::kHub)
		<< "error " << login->ErrorCode() << " sub-state " << login->GetSubState() << " after " << Sent().back();
	EXPECT_EQ(Sent(), (Ids{15, 98, 99, 73, 74, 86, 85, 81, 101, 88}));
	EXPECT_EQ(server.Awarded(), (std::vector<std::string>{"2"}));
	EXPECT_EQ(Field(15, "l"), "EN");
	EXPECT_EQ(Field(15, "d"), "<none>") << "the game gives no device text: the sign-in carries no device field";
	ASSERT_EQ(root->GetStackCount(), 2);

	// What the chain left behind: the accepted stamp, the cached avatar, the advertisement, the
	// chat session; the login screen under the hub keeps the name and forgets the password.
	char* stamp = nullptr;
	int length = 0;
	ASSERT_TRUE(TSLiveState::LoadFileFromLocal("gcTime_amy", stamp, length));
	EXPECT_EQ(std::string(stamp, length), "20240101");
	delete[] stamp;
	ASSERT_NE(g_pAvatarImage, nullptr);
	TSLivePlayerServices* services = TSLivePlayerServices::Get();
	const std::string avatar = services->User().getAvatarId();
	ASSERT_TRUE(TSLiveState::LoadFileFromLocal((avatar + ".png").c_str(), stamp, length)) << avatar;
	EXPECT_EQ(std::string(stamp, length), "picture bytes");
	delete[] stamp;
	EXPECT_EQ(GetAdvertisement().title, "Marrowick 2");
	EXPECT_EQ(GetAdvertisement().width, 64);
	EXPECT_TRUE(services->Chat().IsActive());
	EXPECT_TRUE(services->Login().IsSignedIn());
	EXPECT_EQ(login->GetSubState(), 1);
	EXPECT_STREQ(login->UserName(), "Amy");
	EXPECT_STREQ(login->Password(), "");

	// Log out from the hub: back on the login screen, which remembers the name.
	root->GetCurState()->OnMenuItemClicked(TSLiveStateMenu::kLogoutItem);
	ASSERT_TRUE(RunUntil([&] { return root->GetStackCount() == 1 && !services->Login().IsSignedIn(); }));
	EXPECT_EQ(Sent().back(), 17) << "the hub's log-out request";
	EXPECT_EQ(Login(), login);
	char name[16] = {}, password[16] = {};
	ASSERT_TRUE(ReadUserInfo(name, 16, password, 16, nullptr));
	EXPECT_STREQ(name, "Amy");
	EXPECT_STREQ(password, "");

	// The next sign-in: the terms are known and the avatar is cached.
	const std::size_t before = server.Requests().size();
	Type(login->Password(), "amy-pw");
	login->OnMenuItemClicked(TSLiveStateLogin::kItemLogin);
	ASSERT_TRUE(RunUntil([&] { return root->GetCurState()->State() == TSLiveState::kHub || login->GetSubState() != 4; }, 15000));
	ASSERT_EQ(root->GetCurState()->State(), TSLiveState::kHub) << "error " << login->ErrorCode();
	const Ids all = Sent();
	EXPECT_EQ(Ids(all.begin() + static_cast<long>(before), all.end()), (Ids{15, 99, 73, 74, 86, 85, 81, 88}));
}

// Automatic sign-in is on when the player logs out, and the log-out's connection closes without an
// answer: the hub takes the network error for the log-out's end, and the login form comes back
// with the tick off and saved so.
TEST_F(LoginTest, ALogOutCutOffByTheNetworkStillTurnsAutomaticSignInOff)
{
	mwtest::LocalChatServer chat(std::vector<std::pair<std::string, std::string>>{{"amy", "amy-pw"}});
	ASSERT_TRUE(chat.Running()) << chat.Error();
	Configure(server.ConfigText(), &chat);
	AcceptedTerms();
	TSLiveStateLogin* login = Start();
	ASSERT_NE(login, nullptr);
	login->OnMenuItemClicked(TSLiveStateLogin::kItemAutoLogin);
	ASSERT_TRUE(TSLiveState::m_bAutoLogin);
	SignIn(login);
	ASSERT_TRUE(RunUntil([&] { return root->GetCurState()->State() == TSLiveState::kHub || login->GetSubState() != 4; }, 15000))
		<< chat.Log();
	ASSERT_EQ(root->GetCurState()->State(), TSLiveState::kHub) << "error " << login->ErrorCode();
	const auto autoLoginSaved = [&] { return mwtest::ReadFile(dir.file(kProfileFile)).at(kProfileHeaderSize); };
	ASSERT_EQ(autoLoginSaved(), 1);

	standin::PlayerServicesStandIn::Knobs knobs;
	knobs.closeWithoutReply = true;
	server.SetKnobs(knobs);
	root->GetCurState()->OnMenuItemClicked(TSLiveStateMenu::kLogoutItem);
	ASSERT_TRUE(RunUntil([&] { return root->GetStackCount() == 1; }));
	EXPECT_EQ(Login(), login);
	EXPECT_FALSE(TSLiveState::m_bAutoLogin);
	EXPECT_EQ(autoLoginSaved(), 0);
	char name[16] = {}, password[16] = {};
	ASSERT_TRUE(ReadUserInfo(name, 16, password, 16, nullptr));
	EXPECT_STREQ(name, "Amy");
	EXPECT_STREQ(password, "");
}

TEST_F(LoginTest, AFailureAtAnyStepEndsTheChainWithItsErrorAndCountsNoDisconnect)
{
	// Each step of the chain refused in turn: the box shows the step's error over the log-in
	// form, nothing after it is asked, the sign-in is dropped, no hub comes, and failures on the
	// login screen never count towards the disconnect screen.
	const Ids chain{15, 99, 73, 74, 86, 81, 101, 88};
	for (std::size_t k = 0; k < chain.size(); ++k)
	{
		SCOPED_TRACE("step " + std::to_string(chain[k]));
		standin::PlayerServicesStandIn::Knobs knobs;
		knobs.failWith[chain[k]] = 62;
		server.SetKnobs(knobs);
		server.SetAvatarPicture("x");
		AcceptedTerms();
		TSLiveStateLogin* login = Start();
		const std::size_t before = server.Requests().size();
		SignIn(login);
		ASSERT_TRUE(WaitOver(login));
		EXPECT_EQ(login->GetSubState(), 6);
		EXPECT_EQ(login->GetPrevSubState(), 1);
		EXPECT_EQ(login->ErrorCode(), 62);
		EXPECT_EQ(login->RequestStartTime(), -1);
		EXPECT_FALSE(TSLivePlayerServices::Get()->Login().IsSignedIn());
		EXPECT_EQ(root->GetStackCount(), 1);
		EXPECT_EQ(TSLiveState::m_iKeepFailedCount, 0);
		EXPECT_FALSE(root->IsDisconnectQueued());
		const Ids all = Sent();
		EXPECT_EQ(Ids(all.begin() + static_cast<long>(before), all.end()), Ids(chain.begin(), chain.begin() + k + 1));
		// A press closes the box onto the log-in form with what was typed.
		Press(login);
		EXPECT_EQ(login->GetSubState(), 1);
		EXPECT_STREQ(login->UserName(), "Amy");
		root.reset();
	}
}

TEST_F(LoginTest, AChatThatCannotBeReachedEndsTheChainOnTheLogInForm)
{
	AcceptedTerms();
	TSLiveStateLogin* login = Start(); // no chat server configured
	SignIn(login);
	ASSERT_TRUE(WaitOver(login));
	EXPECT_EQ(login->GetSubState(), 6);
	EXPECT_EQ(login->GetPrevSubState(), 1);
	EXPECT_EQ(TSLiveState::GetErrorStringId(login->ErrorCode()), 136);
	EXPECT_EQ(root->GetStackCount(), 1);
	EXPECT_EQ(Sent().back(), 88);
}

// A chat server whose port drops connection requests: the chain waits on the chat while the
// frames go on, and once the connect limit passed the form shows the connection's error.
TEST_F(LoginTest, ASilentChatServerNeverHoldsUpTheFramesAndItsErrorIsShown)
{
	mwtest::SilentPort silent;
	ASSERT_NE(silent.Port(), 0);
	s_config.chatServer = "127.0.0.1:" + std::to_string(silent.Port());
	s_config.chatDomain = mwtest::LocalChatServer::kDomain;
	AcceptedTerms();
	TSLiveStateLogin* login = Start();
	SignIn(login);
	ASSERT_TRUE(RunUntil([&] { return !Sent().empty() && Sent().back() == 88; }));
	RunUntil([] { return false; }, 100);
	EXPECT_EQ(login->GetSubState(), 4) << "still waiting on the chat, frame after frame";
	s_shift += TSVondrelChatConnection::kConnectLimitMs + 1;
	root->Update();
	EXPECT_EQ(login->GetSubState(), 6);
	EXPECT_EQ(login->ErrorCode(), gloox::ConnIoError);
	EXPECT_EQ(root->GetStackCount(), 1);
}

TEST_F(LoginTest, TheWaitTimesOutAfterNinetySecondsAndLaterRepliesAreIgnored)
{
	standin::PlayerServicesStandIn::Knobs knobs;
	knobs.silent = true;
	server.SetKnobs(knobs);
	TSLiveStateLogin* login = Start();
	SignIn(login);
	RunUntil([] { return false; }, 50);
	EXPECT_EQ(login->GetSubState(), 4);
	// While waiting, touches do nothing and Back is not served.
	Press(login, 36, 299);
	EXPECT_EQ(login->GetSubState(), 4);
	s_shift += TSLiveStateLogin::kTimeoutMs + 1;
	root->Update();
	EXPECT_EQ(login->GetSubState(), 6);
	EXPECT_EQ(login->ErrorCode(), 41);
	Press(login);
	ASSERT_EQ(login->GetSubState(), 1);
	// A reply or a chat connection after the time-out changes nothing.
	char reply[] = "Welcome";
	login->OnRequestSuccess(99, reply, 7);
	login->OnChatConnected();
	EXPECT_EQ(login->GetSubState(), 1);
	EXPECT_EQ(root->GetStackCount(), 1);
}

// ---- The log-in form ------------------------------------------------------------------------

TEST_F(LoginTest, EmptyFieldsAreRefusedBeforeAnythingIsSent)
{
	TSLiveStateLogin* login = Start();
	login->OnMenuItemClicked(TSLiveStateLogin::kItemLogin);
	EXPECT_EQ(login->ErrorCode(), 46);
	Press(login);
	Type(login->UserName(), "Amy");
	login->OnMenuItemClicked(TSLiveStateLogin::kItemLogin);
	EXPECT_EQ(login->GetSubState(), 6);
	EXPECT_EQ(TSLiveState::GetErrorStringId(login->ErrorCode()), 139);
	Press(login);
	EXPECT_EQ(login->GetSubState(), 1);
	EXPECT_STREQ(login->UserName(), "Amy");
	// Forgotten password: an empty name is refused, Back returns to the log-in form.
	login->OnMenuItemClicked(TSLiveStateLogin::kItemForget);
	EXPECT_EQ(login->GetSubState(), 3);
	login->OnMenuItemClicked(1);
	EXPECT_EQ(login->ErrorCode(), 46);
	Press(login);
	EXPECT_EQ(login->GetSubState(), 3);
	login->OnMenuItemClicked(0);
	EXPECT_EQ(login->GetSubState(), 1);
	// A "|" in a field would add fields to the request: it is refused before sending, and the
	// refusal ends the wait at once.
	Type(login->UserName(), "x|p|y");
	Type(login->Password(), "pw");
	login->OnMenuItemClicked(TSLiveStateLogin::kItemLogin);
	EXPECT_EQ(login->GetSubState(), 6);
	EXPECT_EQ(login->ErrorCode(), -100);
	EXPECT_EQ(login->RequestStartTime(), -1);
	Press(login);
	RunUntil([] { return false; }, 50);
	EXPECT_TRUE(server.Requests().empty());
	// Back on the log-in form ends the client.
	login->OnMenuItemClicked(0);
	EXPECT_TRUE(root->Update());
}

TEST_F(LoginTest, APasswordRecoveryShowsItsNoticeAndThenAnEmptyLogInForm)
{
	TSLiveStateLogin* login = Start();
	login->OnMenuItemClicked(TSLiveStateLogin::kItemForget);
	Type(login->UserName(), "Amy");
	login->OnMenuItemClicked(1);
	ASSERT_TRUE(WaitOver(login));
	EXPECT_EQ(Sent(), (Ids{52}));
	EXPECT_EQ(login->GetSubState(), 6);
	EXPECT_TRUE(login->IsPasswordSent());
	Press(login);
	EXPECT_EQ(login->GetSubState(), 1);
	EXPECT_STREQ(login->UserName(), "");
}

TEST_F(LoginTest, TheRememberedPlayerIsSignedInAtOnceOnlyWithAPassword)
{
	AcceptedTerms();
	// A remembered name without a password: the form shows the name, nothing is sent, and the
	// tick shows the saved choice.
	ASSERT_TRUE(SaveUserInfo(false, "Amy", "", 0));
	TSLiveStateLogin* login = Start();
	EXPECT_EQ(login->GetSubState(), 1);
	EXPECT_STREQ(login->UserName(), "Amy");
	EXPECT_FALSE(TSLiveState::m_bAutoLogin);
	root.reset();
	EXPECT_TRUE(server.Requests().empty());

	ASSERT_TRUE(SaveUserInfo(true, "Amy", "amy-pw", 0));
	login = Start();
	EXPECT_TRUE(TSLiveState::m_bAutoLogin);
	EXPECT_EQ(login->GetSubState(), 4);
	RunUntil([&] { return Sent().size() >= 2; });
	EXPECT_EQ(Sent(), (Ids{15, 99}));
	EXPECT_EQ(Field(15, "p"), "amy-pw");
}

// A secret service that never answers: the screen waits for the password while the frames go
// on, and once the store's limit passed the key file's password signs the player in.
TEST_F(LoginTest, AutomaticSignInWaitsForAHangingSecretServiceWithoutHoldingUpTheFrames)
{
	AcceptedTerms();
	mwtest::LocalSecretService keyring;
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	mwtest::SavedValues saved;
	saved.KeepThrough(&TSLivePasswordStore::GetServiceLimitMs, &TSLivePasswordStore::SetServiceLimitMs);
	TSLivePasswordStore::SetServiceLimitMs(300);
	TSLivePasswordStore::ResetBackend();
	keyring.Hang();
	{
		// The store's clock moves 20 ms a frame: the limit passes in frames, whatever the load.
		communitytest::HandClock clock;
		ASSERT_TRUE(SaveUserInfo(true, "Amy", "amy-pw", 0));
		TSLiveStateLogin* login = Start();
		EXPECT_TRUE(login->PasswordPending());
		EXPECT_EQ(login->GetSubState(), 4);
		EXPECT_TRUE(TSLiveState::m_bAutoLogin);
		int frames = 0;
		ASSERT_TRUE(RunUntil(
			[&] {
				++frames;
				clock.Advance(20);
				return !Sent().empty();
			},
			60000));
		EXPECT_GT(frames, 1);
		EXPECT_EQ(Sent().front(), 15);
		EXPECT_EQ(Field(15, "p"), "amy-pw");
	}
	// The profile saved after the sign-in is still with the hung service: its limit on the real
	// clock again.
	TSLSetClockSource(&ShiftedClock);
	TSLivePasswordStore::Flush();
}

// The keyring holds Amy's password behind an unlock prompt nobody answers, and the key file her
// newer one: the look-up brings the keyring in line first, which is given up within the store's
// limit and a short grace, the key file's password signs the player in, and a later login screen
// gets its answer at once instead of waiting on the service again. The store's clock moves a
// fixed step a frame while the screen waits, so the wait is counted in frames whatever the load;
// it starts moving only once the service has shown the prompt: a limit that fell while the prompt
// was still being opened would end the call without dismissing it, and leave the service usable.
TEST_F(LoginTest, AutomaticSignInGetsPastAPromptThatNeverCompletes)
{
	AcceptedTerms();
	mwtest::LocalSecretService keyring;
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	mwtest::SavedValues saved;
	saved.KeepThrough(&TSLivePasswordStore::GetServiceLimitMs, &TSLivePasswordStore::SetServiceLimitMs);
	TSLivePasswordStore::ResetBackend();
	ASSERT_TRUE(TSLivePasswordStore::Store("Amy", "in-the-keyring"));
	TSLivePasswordStore::Flush();
	ASSERT_EQ(keyring.Items(), "marrowick-community|Amy|in-the-keyring\n");
	TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
	ASSERT_TRUE(SaveUserInfo(true, "Amy", "amy-pw", 0)); // and the key file its own
	TSLivePasswordStore::ResetBackend();
	const int limit = 500, step = 20;
	TSLivePasswordStore::SetServiceLimitMs(limit);
	keyring.Lock();
	communitytest::HandClock clock;
	TSLiveStateLogin* login = Start();
	EXPECT_TRUE(login->PasswordPending());
	std::int64_t answered = -1;
	ASSERT_TRUE(RunUntil(
		[&] {
			if (login->PasswordPending())
			{
				if (!keyring.Prompts().empty())
					clock.Advance(step);
			}
			else if (answered < 0)
				answered = clock.Now();
			return !Sent().empty();
		},
		60000))
		<< "spinning for ever";
	EXPECT_GE(answered, limit) << "the keyring had its time";
	EXPECT_LT(answered, 4 * limit) << "the limit and a short grace, not for ever";
	EXPECT_EQ(keyring.Prompts(), "prompt\ndismiss\n");
	EXPECT_EQ(Sent().front(), 15);
	EXPECT_EQ(Field(15, "p"), "amy-pw");

	// The store's clock stands still now: a look-up that waited on the service would never end.
	root.reset();
	const size_t sent = Sent().size();
	login = Start();
	EXPECT_FALSE(login->PasswordPending());
	EXPECT_EQ(login->GetSubState(), 4);
	ASSERT_TRUE(RunUntil([&] { return Sent().size() > sent; }, 60000));
	EXPECT_EQ(Sent()[sent], 15);
	EXPECT_EQ(keyring.Prompts(), "prompt\ndismiss\n") << "the service is not asked again";
}

// Two passwords kept for Amy that neither place knows to be the newer: the keyring's, which has a
// number, and the one an earlier version left in profile.key, which has none. The automatic
// sign-in sends the keyring's first, and the other only after the server refused it; the one the
// server accepts is then the only one kept. Where the server refuses both, the player meets the
// refusal, and neither is thrown away.
TEST_F(LoginTest, AutomaticSignInTriesTheOtherKeptPasswordWhenTheServerRefusesOne)
{
	AcceptedTerms();
	mwtest::LocalSecretService keyring;
	ASSERT_TRUE(keyring.Running()) << keyring.Error();
	TSLivePasswordStore::ResetBackend();
	const std::string key = dir.file("profile.key");
	const struct
	{
		const char* what;
		const char* keyFile;
		std::vector<std::string> sent;
		int error; // 0: signed in
		const char* keyringAfter;
	} cases[] = {
		{"the server accepts the other", "amy-pw", {"kr-pw", "amy-pw"}, 0, "marrowick-community|Amy|amy-pw\n"},
		{"the server accepts neither", "stale-pw", {"kr-pw", "stale-pw"}, 47, "marrowick-community|Amy|kr-pw\n"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(SaveUserInfo(true, "Amy", "kr-pw", 0));
		TSLivePasswordStore::Flush();
		mwtest::WriteFile(key, std::string("Amy\0", 4) + c.keyFile);
		ASSERT_EQ(chmod(key.c_str(), 0600), 0);
		TSLivePasswordStore::ResetBackend(); // the next run
		const std::size_t before = server.Requests().size();
		TSLiveStateLogin* login = Start();
		std::vector<std::string> sent;
		ASSERT_TRUE(RunUntil([&] {
			sent.clear();
			for (std::size_t i = before; i < server.Requests().size(); ++i)
			{
				if (server.Requests()[i].id == 15)
					sent.push_back(server.Requests()[i].fields.at("p"));
			}
			const Ids ids = Sent();
			return c.error ? login->GetSubState() == TSLiveStateLogin::kMessageBox
						   : std::find(ids.begin() + static_cast<long>(before), ids.end(), 99) != ids.end();
		}));
		EXPECT_EQ(sent, c.sent);
		EXPECT_EQ(login->ErrorCode(), c.error);
		TSLivePasswordStore::Flush();
		EXPECT_EQ(keyring.Items(), c.keyringAfter);
		EXPECT_EQ(mwtest::FileExists(key), c.error != 0) << "what the server refused is not known to be older";
		root.reset();
	}
}

// ---- Registration and the terms page --------------------------------------------------------

TEST_F(LoginTest, RegistrationNeedsTheTermsChecksTheFormAndSignsTheNewPlayerInToHisProfile)
{
	TSLiveStateLogin::s_makeProfile = [](TSLiveStateHandler* h) -> TSLiveState* { return new MarkScreen(h, TSLiveState::kProfile); };
	TSLiveStateLogin* login = Start();
	login->OnMenuItemClicked(TSLiveStateLogin::kItemRegister);
	ASSERT_TRUE(WaitOver(login));
	ASSERT_EQ(login->GetSubState(), 5);
	Menu* terms = login->TermsMenu();
	EXPECT_FALSE(terms->GetItemById(TSLiveStateLogin::kItemContinue)->IsEnable());
	login->OnMenuItemClicked(TSLiveStateLogin::kItemAccept);
	EXPECT_TRUE(terms->GetItemById(TSLiveStateLogin::kItemContinue)->IsEnable());
	login->OnMenuItemClicked(TSLiveStateLogin::kItemAccept);
	EXPECT_FALSE(terms->GetItemById(TSLiveStateLogin::kItemContinue)->IsEnable());
	login->OnMenuItemClicked(TSLiveStateLogin::kItemAccept);
	login->OnMenuItemClicked(TSLiveStateLogin::kItemContinue);
	ASSERT_EQ(login->GetSubState(), 2);

	// The e-mail flag needs an e-mail.
	login->OnMenuItemClicked(TSLiveStateLogin::kItemRegEmailFlag);
	EXPECT_FALSE(login->EmailFlag());

	struct Case
	{
		const char *name, *password, *repeat, *email;
		int error;
	};
	const Case cases[] = {{"", "pw", "pw", "a@b.c", 46}, {"new one", "pw", "pw", "a@b.c", 1003},
		{"new-one", "pw", "pw", "a@b.c", 1003}, {"newone", "p|w", "p|w", "a@b.c", 1003},
		{"newone", "", "pw", "a@b.c", 1004}, {"newone", "pw", "", "a@b.c", 1004}, {"newone", "pw", "pv", "a@b.c", 1000},
		{"newone", "pw", "pw", "", 54}, {"newone", "pw", "pw", "a b@c.d", 55}};
	for (const Case& c : cases)
	{
		Type(login->UserName(), c.name);
		Type(login->Password(), c.password);
		Type(login->RepeatedPassword(), c.repeat);
		Type(login->Email(), c.email);
		login->OnMenuItemClicked(TSLiveStateLogin::kItemCreate);
		EXPECT_EQ(login->ErrorCode(), c.error) << c.name << " " << c.password << " " << c.email;
		EXPECT_EQ(login->GetSubState(), 6);
		Press(login);
		ASSERT_EQ(login->GetSubState(), 2);
		EXPECT_STREQ(login->Email(), c.email) << "the form keeps its values";
	}
	EXPECT_EQ(Sent(), (Ids{98}));

	Type(login->UserName(), "Newone");
	Type(login->Password(), "new-pw1");
	Type(login->RepeatedPassword(), "new-pw1");
	Type(login->Email(), "n@example.invalid");
	login->OnMenuItemClicked(TSLiveStateLogin::kItemRegEmailFlag);
	EXPECT_TRUE(login->EmailFlag());
	login->OnMenuItemClicked(TSLiveStateLogin::kItemCreate);
	EXPECT_EQ(login->ErrorCode(), 1003) << "'-' is refused in a password";
	Press(login);
	Type(login->Password(), "new_pw1");
	Type(login->RepeatedPassword(), "new_pw1");
	login->OnMenuItemClicked(TSLiveStateLogin::kItemCreate);
	ASSERT_TRUE(WaitOver(login));
	ASSERT_EQ(login->GetSubState(), 6);
	ASSERT_TRUE(login->IsRegistered());
	EXPECT_EQ(Field(11, "c"), "US");
	EXPECT_EQ(Field(11, "ef"), "1");
	EXPECT_EQ(Field(11, "d"), "<none>") << "no device text, no device field";
	// The accepted terms are the new player's: his first sign-in does not ask again.
	char* stamp = nullptr;
	int length = 0;
	ASSERT_TRUE(TSLiveState::LoadFileFromLocal("gcTime_newone", stamp, length));
	delete[] stamp;

	// "Sign in now": the chain runs (without a chat server it ends at the chat).
	login->OnMenuItemClicked(TSLiveStateLogin::kItemSignInNow);
	EXPECT_EQ(login->GetPrevSubState(), 2);
	ASSERT_TRUE(WaitOver(login));
	EXPECT_EQ(Sent(), (Ids{98, 11, 15, 99, 73, 74, 86, 81, 101, 88}));
}

TEST_F(LoginTest, AChatConnectionAfterARegistrationPutsTheProfileOverTheHub)
{
	TSLiveStateLogin::s_makeProfile = [](TSLiveStateHandler* h) -> TSLiveState* { return new MarkScreen(h, TSLiveState::kProfile); };
	standin::PlayerServicesStandIn::Knobs knobs;
	knobs.silent = true;
	server.SetKnobs(knobs);
	TSLiveStateLogin* login = Start();
	Type(login->UserName(), "Amy");
	Type(login->Password(), "amy-pw");
	char reply[] = "";
	login->OnRequestSuccess(11, reply, 0);
	EXPECT_EQ(login->GetSubState(), 1) << "nothing was awaited";
	login->OnMenuItemClicked(TSLiveStateLogin::kItemRegister);
	login->OnRequestSuccess(11, reply, 0);
	ASSERT_TRUE(login->IsRegistered());
	login->OnMenuItemClicked(TSLiveStateLogin::kItemSignInNow);
	login->OnChatConnected();
	ASSERT_EQ(root->GetStackCount(), 3);
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kProfile);
	EXPECT_EQ(login->GetSubState(), 1);
}

// The title plate names the log-in, forgotten-password and registration pages, and the terms
// page's continue button carries its word, in each of the client's six languages with the
// bundle's texts and fonts: glyphs are drawn on each plate, and none across its edges.
TEST_F(LoginTest, ThePagesTitlesAndTheContinueButtonHaveTheirWordsInEveryLanguage)
{
	communitytest::WriteClientStringTables(dir);
	StringManager strings;
	ASSERT_EQ(strings.load(), 0);
	Client().strings = &strings;
	const struct
	{
		int subState;
		_TouchRect plate;
	} pages[] = {
		{TSLiveStateLogin::kLoginForm, {100, 22, 280, 30}},
		{TSLiveStateLogin::kForgetForm, {100, 30, 280, 30}},
		{TSLiveStateLogin::kRegisterForm, {100, 30, 280, 30}},
		{TSLiveStateLogin::kTermsPage, {176, 262, 127, 36}}, // continue
	};
	for (int language = 0; language < 6; ++language)
	{
		Client().language = language;
		root = std::make_unique<communitytest::FontRoot>(nullptr, nullptr, nullptr, 0, nullptr, false);
		auto graphics = std::make_unique<NullGraphics>();
		NullGraphics* drawn = graphics.get();
		root->UseGraphics(std::move(graphics));
		root->Update();
		TSLiveStateLogin* login = Login();
		ASSERT_NE(login, nullptr);
		for (const auto& page : pages)
		{
			login->SetSubState(page.subState);
			drawn->drawn.clear();
			login->Paint();
			const _TouchRect& r = page.plate;
			int on = 0, across = 0;
			for (const NullGraphics::Drawn& d : drawn->drawn)
			{
				const bool meets = d.x < r.x + r.w && d.x + d.w > r.x && d.y < r.y + r.h && d.y + d.h > r.y;
				const bool inside = d.x >= r.x && d.y >= r.y && d.x + d.w <= r.x + r.w && d.y + d.h <= r.y + r.h;
				on += inside;
				across += meets && !inside;
			}
			EXPECT_GT(on, 0) << "language " << language << ", page " << page.subState;
			EXPECT_EQ(across, 0) << "language " << language << ", page " << page.subState;
		}
		root.reset();
	}
	Client().strings = nullptr;
}

TEST_F(LoginTest, TheTermsTextScrollsGlidesAndStopsAtItsEnds)
{
	TSLiveStateLogin* login = Start();
	login->OnMenuItemClicked(TSLiveStateLogin::kItemRegister);
	ASSERT_TRUE(WaitOver(login));
	ASSERT_EQ(login->GetSubState(), 5);
	// Without fonts the text measures 0: nothing scrolls, nothing divides by zero.
	EXPECT_EQ(login->TermsTextHeight(), 0);
	auto touch = [&](int kind, int y) {
		_event e;
		e.kind = kind;
		e.x = 200;
		e.y = y;
		login->HandleEvent(e);
	};
	touch(CTSLiveTouchpad::kPress, 150);
	touch(CTSLiveTouchpad::kMove, 100);
	EXPECT_EQ(login->TermsScroll(), 0);
	touch(CTSLiveTouchpad::kRelease, 100);

	login->LayOutTerms(188 + 300);
	touch(CTSLiveTouchpad::kPress, 200);
	touch(CTSLiveTouchpad::kMove, 170);
	login->UpdateAnimation();
	EXPECT_EQ(login->TermsScroll(), 30);
	EXPECT_EQ(login->TermsSpeed(), 30);
	touch(CTSLiveTouchpad::kRelease, 170);
	// Released: it glides on, 5 pixels a frame slower each frame.
	login->UpdateAnimation();
	EXPECT_EQ(login->TermsSpeed(), 25);
	EXPECT_EQ(login->TermsScroll(), 55);
	for (int i = 0; i < 10; ++i)
		login->UpdateAnimation();
	EXPECT_EQ(login->TermsSpeed(), 0);
	EXPECT_EQ(login->TermsScroll(), 30 + 25 + 20 + 15 + 10 + 5);
	// Dragged far past the end, it stops there.
	touch(CTSLiveTouchpad::kMove, 10); // outside the text: the drag ends, nothing moves
	EXPECT_EQ(login->TermsScroll(), 105);
	for (int i = 0; i < 2; ++i)
	{
		touch(CTSLiveTouchpad::kPress, 210);
		touch(CTSLiveTouchpad::kMove, 31);
	}
	EXPECT_EQ(login->TermsScroll(), 300);
	// Back leaves the terms for the log-in form.
	login->OnMenuItemClicked(0);
	EXPECT_EQ(login->GetSubState(), 1);
}

// ---- Readers of the replies -----------------------------------------------------------------

TEST(SignInReaders, TrophyListsAreReadWithMissingFieldsEmptyAndLongOnesCut)
{
	EXPECT_TRUE(ProcessTrophyList(nullptr, 0).empty());
	const std::string longName(300, 'n');
	const std::string payload = "7^Seven^Desc^70^x|8|^^^^|9^" + longName + "^d^5";
	const std::vector<TrophyInfo> list = ProcessTrophyList(payload.c_str(), static_cast<int>(payload.size()));
	ASSERT_EQ(list.size(), 4u);
	EXPECT_EQ(list[0].id, 7);
	EXPECT_EQ(list[0].points, 70);
	EXPECT_EQ(list[0].name, "Seven");
	EXPECT_EQ(list[0].extra, "x");
	EXPECT_EQ(list[1].id, 8);
	EXPECT_EQ(list[1].name, "");
	EXPECT_EQ(list[1].points, 0);
	EXPECT_EQ(list[2].id, 0);
	EXPECT_EQ(list[3].name.size(), kTrophyFieldMax);
	EXPECT_EQ(list[3].points, 0) << "the record was cut at 255 characters, before its points";
}

TEST(SignInReaders, ElementsAreFoundByPrefixAndCopiedWithinTheirBounds)
{
	struct Case
	{
		const char *xml, *name;
		std::size_t max;
		const char* content;
	};
	const Case cases[] = {{"<a><title>T</title></a>", "title", 10, "T"}, {"<titles>S</titles>", "title", 10, "S"},
		{"<title x='1'>Attr</title>", "title", 10, "Attr"}, {"<title>open", "title", 10, ""},
		{"<link>0123456789abc</link>", "link", 10, "0123456789"}, {"no tags", "title", 10, ""}};
	for (const Case& c : cases)
		EXPECT_EQ(GetXMLContent(c.xml, c.name, c.max), c.content) << c.xml;

	TSLiveAdvertisement ad;
	const std::string huge = "<item><title>" + std::string(5000, 't') + "</title><width>123456789012</width></item>";
	ad.Read(huge.c_str(), static_cast<int>(huge.size()));
	EXPECT_EQ(ad.title, "") << "the item is cut at 1,023 bytes, so its title never ends";
	const std::string rss = "<item><title>" + std::string(500, 't') + "</title><width>123456789012</width></item>";
	ad.Read(rss.c_str(), static_cast<int>(rss.size()));
	EXPECT_EQ(ad.title.size(), TSLiveAdvertisement::kTextMax);
	EXPECT_EQ(ad.width, 123456789);
}

TEST(SignInReaders, Base64AndServerLanguageCodes)
{
	std::vector<unsigned char> out;
	ASSERT_TRUE(TSLiveBase64Decode("TWFu", 4, out));
	EXPECT_EQ(std::string(out.begin(), out.end()), "Man");
	ASSERT_TRUE(TSLiveBase64Decode("TWE=", 4, out));
	EXPECT_EQ(std::string(out.begin(), out.end()), "Ma");
	ASSERT_TRUE(TSLiveBase64Decode("", 0, out));
	EXPECT_TRUE(out.empty());
	EXPECT_FALSE(TSLiveBase64Decode("TW!u", 4, out));
	EXPECT_FALSE(TSLiveBase64Decode(nullptr, 0, out));
	// Texts no bytes encode to: a last quad of one character, padding inside the text or more of
	// it than the quad needs, bits past the last byte.
	for (const char* loose : {"SVsbG4sIHdvemxkIA===", "A===", "====", "TWE=TWFu", "TQ==TQ==", "TWF=", "TR=="})
	{
		out.assign(1, 'x');
		EXPECT_FALSE(TSLiveBase64Decode(loose, std::strlen(loose), out)) << loose;
		EXPECT_TRUE(out.empty()) << loose;
	}

	EXPECT_EQ(getLangIndexFromServer("EN"), 0);
	EXPECT_EQ(getLangIndexFromServer("ES"), 5);
	EXPECT_EQ(getLangIndexFromServer("es"), 0);
	EXPECT_EQ(getLangIndexFromServer(nullptr), 0);
}

TEST_F(ClientFolders, AConfigurationOfThePlayersOwnReplacesTheBundles)
{
	mwtest::WriteFile(dir.file("oconf.bar"), "GGI:1\nChatServer:bundle\n");
	mwtest::WriteFile(dir.file("own.conf"), "GGI:2\nChatServer:127.0.0.1:5999\nCAFile:/x/ca.pem\n");
	EXPECT_EQ(TSVondrelLoadConfig().chatServer, "bundle");
	setenv("MARROWICK_COMMUNITY_CONFIG", dir.file("own.conf").c_str(), 1);
	const TSVondrelConfig own = TSVondrelLoadConfig();
	setenv("MARROWICK_COMMUNITY_CONFIG", dir.file("missing.conf").c_str(), 1);
	const TSVondrelConfig missing = TSVondrelLoadConfig();
	unsetenv("MARROWICK_COMMUNITY_CONFIG");
	EXPECT_EQ(own.gameId, 2);
	EXPECT_EQ(own.chatServer, "127.0.0.1:5999");
	EXPECT_EQ(own.caFile, "/x/ca.pem");
	EXPECT_FALSE(missing.loaded) << "a named file that is missing is not replaced by the bundle's";
}

TEST_F(LoginTest, TrophiesOfAnotherAccountOrNoneAreNotUploaded)
{
	TSLiveStateLogin* login = Start();
	ASSERT_NE(login, nullptr);
	TSLivePlayerServices::Get()->User().setUserNumber("1000");
	const std::string records = "1^A^a^10^x|2^B^b^20^y|3^C^c^30^z";
	TSVondrelUser& user = TSLivePlayerServices::Get()->User();
	std::vector<TrophyInfo> list = ProcessTrophyList(records.c_str(), static_cast<int>(records.size()));
	EXPECT_EQ(UploadTrophyData(list, user), -1) << "no trophy.sav";
	EXPECT_TRUE(list.empty());

	ASSERT_TRUE(NotifyTrophy(0));
	ASSERT_TRUE(NotifyTrophy(2));
	ASSERT_TRUE(BindTrophyAccount(2000));
	list = ProcessTrophyList(records.c_str(), static_cast<int>(records.size()));
	EXPECT_EQ(UploadTrophyData(list, user), -1) << "another account's record";

	ASSERT_TRUE(BindTrophyAccount(1000)); // the other account's flags are cleared
	ASSERT_TRUE(NotifyTrophy(0));
	ASSERT_TRUE(NotifyTrophy(2));
	list = ProcessTrophyList(records.c_str(), static_cast<int>(records.size()));
	EXPECT_EQ(UploadTrophyData(list, user), 40);
	EXPECT_TRUE(list.empty());
}

} // namespace
