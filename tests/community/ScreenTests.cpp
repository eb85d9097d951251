// The client's shell without drawing: the root's screen stack (push limit, screens that pop
// themselves, deferred deletion, the queued disconnect screen and the invitation overlay), the
// screen base's keep-alive counting and helpers, the touch menus and message box, and typing
// (the byte rule, masking, Return and Escape) on the text entry screen.

#include "CTSLive.h"
#include "CommunityTestUtil.h"
#include "FrameSprites.h"
#include "CGLImage.h"
#include "PlatformTextEntry.h"
#include "PlayerServicesStandIn.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateDisconnect.h"
#include "TSLiveStateEdit.h"
#include "TSLivePhotoPicker.h"
#include "TSLiveUtil.h"
#include "PlatformFiles.h"
#include "PlatformPictures.h"
#include "TestSupport.h"
#include "ProgramLog.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

using namespace tslive;
using communitytest::ClientFolders;
using communitytest::NullGraphics;

namespace
{

std::vector<std::string>& Log()
{
	static std::vector<std::string> log;
	return log;
}

// A screen that logs what happens to it; scripted actions run inside its callbacks.
class LogScreen : public TSLiveState
{
public:
	LogScreen(TSLiveStateHandler* h, std::string name, int state = kHub) : TSLiveState(h, false), m_name(std::move(name)), m_state(state) {}
	~LogScreen() override { Log().push_back(m_name + " deleted"); }
	void SwitchState() override { Log().push_back(m_name + " switch"); }
	int State() override { return m_state; }
	bool IsProcess() override { return busy; }
	void UpdateAnimation() override
	{
		Log().push_back(m_name + " update");
		if (onUpdate)
			onUpdate(this);
		TSLiveState::UpdateAnimation();
	}
	bool HandleEvent(_event e) override
	{
		if (e.kind == CTSLiveTouchpad::kPress)
			Log().push_back(m_name + " press");
		return TSLiveState::HandleEvent(e);
	}
	void Paint() override { Log().push_back(m_name + " paint"); }
	void (*onUpdate)(LogScreen*) = nullptr;
	bool busy = false;
	std::string m_name;
	int m_state;
};

class RootTest : public ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		Log().clear();
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* { return new LogScreen(h, "first"); };
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		root->UseGraphics(std::make_unique<NullGraphics>());
	}
	void TearDown() override
	{
		root.reset();
		CTSLive::s_makeFirstScreen = nullptr;
		CTSLive::s_makeDisconnect = nullptr;
		CTSLive::s_makeInvitation = nullptr;
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		TSLiveState::m_iKeepFailedCount = 0;
		ClientFolders::TearDown();
	}
	LogScreen* Top() { return static_cast<LogScreen*>(root->GetCurState()); }
	std::vector<std::string> TakeLog()
	{
		std::vector<std::string> l;
		l.swap(Log());
		return l;
	}
	std::unique_ptr<CTSLive> root;
};

using Lines = std::vector<std::string>;

TEST_F(RootTest, TheFirstFrameMakesTheFirstScreenAndRunsIt)
{
	EXPECT_FALSE(root->Update());
	EXPECT_EQ(root->GetStackCount(), 1);
	EXPECT_EQ(TakeLog(), (Lines{"first update", "first paint"}));
}

TEST_F(RootTest, PushingTheNineteenthScreenWorksAndTheTwentiethFails)
{
	root->Update();
	for (int i = 2; i <= CTSLive::kMaxScreens; ++i)
		EXPECT_TRUE(root->PushTSLiveState(new LogScreen(root.get(), "s" + std::to_string(i))));
	EXPECT_EQ(root->GetStackCount(), 19);
	mwtest::CaptureProgramLog();
	auto extra = std::make_unique<LogScreen>(root.get(), "extra");
	EXPECT_FALSE(root->PushTSLiveState(extra.get()));
	EXPECT_EQ(mwtest::TakeProgramLog(), "marrowick: Too more game state! Push failed!\n");
	EXPECT_EQ(root->GetStackCount(), 19);
	EXPECT_EQ(Top()->m_name, "s19");
}

TEST_F(RootTest, StackOperationTable)
{
	// Each case: what the top screen does inside its update, and the log of the frame after.
	struct Case
	{
		const char* what;
		void (*action)(LogScreen*);
		Lines nextFrame;
		int countAfter;
	};
	const Case cases[] = {
		{"pops itself: alive until the next frame deletes it first",
			[](LogScreen* s) { s->GetHandler()->PopTSLiveState(true); },
			{"second deleted", "first update", "first paint"}, 1},
		{"pops itself and pushes another in the same frame: both kept apart, the popped one deleted",
			[](LogScreen* s) {
				s->onUpdate = nullptr;
				s->GetHandler()->PopTSLiveState(false);
				s->GetHandler()->PushTSLiveState(new LogScreen(s->GetHandler(), "third"));
			},
			{"second deleted", "third update", "third paint"}, 2},
		{"pops twice: both deleted, the stack is empty and the client ends without painting",
			[](LogScreen* s) {
				s->GetHandler()->PopTSLiveState(false);
				s->GetHandler()->PopTSLiveState(false);
			},
			{"second deleted", "first deleted"}, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		TearDown();
		SetUp();
		root->Update();
		auto* second = new LogScreen(root.get(), "second");
		second->onUpdate = c.action;
		ASSERT_TRUE(root->PushTSLiveState(second));
		TakeLog();
		root->Update(); // the action runs inside this frame; nothing is deleted in it
		const Lines during = TakeLog();
		EXPECT_EQ(std::count(during.begin(), during.end(), "second deleted"), 0);
		EXPECT_EQ(root->GetPoppedCount(), c.countAfter == 0 ? 2 : 1);
		const bool ended = root->Update();
		EXPECT_EQ(TakeLog(), c.nextFrame);
		EXPECT_EQ(root->GetStackCount(), c.countAfter);
		EXPECT_EQ(root->GetPoppedCount(), 0);
		EXPECT_EQ(ended, c.countAfter == 0);
	}
}

TEST_F(RootTest, PopOfTheOnlyScreenEndsTheClientOnTheNextFrameWithoutPainting)
{
	root->Update();
	ASSERT_TRUE(root->PopTSLiveState(true));
	EXPECT_FALSE(root->PopTSLiveState(true));
	TakeLog();
	EXPECT_TRUE(root->Update());
	EXPECT_EQ(TakeLog(), (Lines{"first deleted"}));
	EXPECT_TRUE(root->IsTerminated());
}

TEST_F(RootTest, APopSwitchesTheNewTopOnlyWhenAsked)
{
	root->Update();
	root->PushTSLiveState(new LogScreen(root.get(), "a"));
	root->PushTSLiveState(new LogScreen(root.get(), "b"));
	TakeLog();
	root->PopTSLiveState(false);
	root->PopTSLiveState(true);
	EXPECT_EQ(TakeLog(), (Lines{"first switch"}));
}

TEST_F(RootTest, TheChatScreenIsFoundWhilePoppedButNotYetDeleted)
{
	root->Update();
	root->PushTSLiveState(new LogScreen(root.get(), "chat", TSLiveState::kChat));
	EXPECT_EQ(static_cast<LogScreen*>(root->GetChatState())->m_name, "chat");
	root->PopTSLiveState(false);
	ASSERT_NE(root->GetChatState(), nullptr);
	root->Update();
	EXPECT_EQ(root->GetChatState(), nullptr);
}

// ---- The disconnect screen -----------------------------------------------------------------

LogScreen* s_disconnectBelow = nullptr;

TEST_F(RootTest, ThreeFailedKeepAlivesBringTheDisconnectScreenOverTheScreenOnTopThen)
{
	CTSLive::s_makeDisconnect = [](TSLiveStateHandler* h, TSLiveState* below) -> TSLiveState* {
		s_disconnectBelow = static_cast<LogScreen*>(below);
		return new LogScreen(h, "disconnect", TSLiveState::kDisconnect);
	};
	root->Update();
	auto* hub = new LogScreen(root.get(), "hub");
	root->PushTSLiveState(hub);
	// Two failures, a good keep-alive, two more: no disconnect.
	hub->OnRequestFailure(16, 55);
	hub->OnNetworkError();
	hub->OnRequestSuccess(16, nullptr, 0);
	hub->OnRequestFailure(16, 55);
	hub->OnRequestTimeout(81); // a time-out of another request does not count
	hub->OnRequestFailure(16, 55);
	EXPECT_FALSE(root->IsDisconnectQueued());

	// The third comes while the text entry screen is on top: it goes, without copying.
	char buffer[16] = "kept";
	root->PushTSLiveState(new TSLiveStateEdit(root.get(), "name", buffer, false, 15, false));
	PlatformTextEntry::Active()->Insert("x");
	hub->OnNetworkError();
	EXPECT_TRUE(root->IsDisconnectQueued());
	EXPECT_EQ(root->GetCurState(), hub);
	// The hub pops itself in the same frame: the disconnect screen is made over the first
	// screen, the top when it is shown, never over the deleted hub.
	hub->GetHandler()->PopTSLiveState(false);
	root->Update();
	EXPECT_EQ(Top()->m_name, "disconnect");
	EXPECT_EQ(s_disconnectBelow->m_name, "first");
	EXPECT_STREQ(buffer, "kept");
	EXPECT_FALSE(root->IsDisconnectQueued());

	// Once counted to three, nothing counts until a keep-alive succeeds.
	Top()->OnRequestFailure(16, 55);
	EXPECT_FALSE(root->IsDisconnectQueued());
}

// The services the screens share, pointed at a stand-in server; the clock can be moved on.
TSVondrelConfig s_servicesConfig;
std::int64_t s_clockShift = 0;
std::int64_t ShiftedClock()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + s_clockShift;
}

// The root with the services the screens share, pointed at a stand-in server, amy signed in; the
// clock can be moved on.
class SignedInRootTest : public RootTest
{
protected:
	//! Signs amy in, with the disconnect screen the root makes from `makeDisconnect`.
	void SignIn(TSLiveState* (*makeDisconnect)(TSLiveStateHandler*, TSLiveState*))
	{
		server.AddAccount("amy", "pw");
		s_servicesConfig = TSVondrelParseConfig(server.ConfigText());
		s_clockShift = 0;
		TSLSetClockSource(&ShiftedClock);
		TSLiveState::s_makeServices = [] { return static_cast<TSLiveServices*>(new TSLivePlayerServices(s_servicesConfig)); };
		CTSLive::s_makeDisconnect = makeDisconnect;
		root->Update();
		services = TSLivePlayerServices::Get();
		ASSERT_NE(services, nullptr);
		services->Login().SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
		ASSERT_TRUE(FramesUntil([&] { return services->Login().IsSignedIn(); }));
	}
	void TearDown() override
	{
		TSLSetClockSource(nullptr);
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		RootTest::TearDown();
	}
	// Frames run until what the step waits for has happened: the replies come from another
	// thread, so a loaded machine may need many frames. The bound only keeps a broken run finite.
	bool FramesUntil(const std::function<bool()>& done)
	{
		const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (!done() && std::chrono::steady_clock::now() < giveUp)
		{
			root->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return done();
	}

	standin::PlayerServicesStandIn server;
	TSLivePlayerServices* services = nullptr;
};

TEST_F(SignedInRootTest, KeepAlivesTheServerRefusesBringTheDisconnectScreen)
{
	SignIn([](TSLiveStateHandler* h, TSLiveState*) -> TSLiveState* {
		return new LogScreen(h, "disconnect", TSLiveState::kDisconnect);
	});
	if (HasFatalFailure())
		return;
	standin::PlayerServicesStandIn::Knobs knobs;
	knobs.failWith[16] = 1000;
	server.SetKnobs(knobs);
	for (int i = 1; i <= 2; ++i)
	{
		s_clockShift += TSVondrelLogin::kKeepAliveMs + 1;
		EXPECT_TRUE(FramesUntil([&] { return TSLiveState::m_iKeepFailedCount == i; })) << i;
		EXPECT_FALSE(root->IsDisconnectQueued()) << i;
	}
	s_clockShift += TSVondrelLogin::kKeepAliveMs + 1;
	EXPECT_TRUE(FramesUntil([&] { return Top()->m_name == "disconnect"; }));
}

// A press on the disconnect screen ends the sign-in's keep-alives: however long the client runs
// afterwards, none is due any more.
TEST_F(SignedInRootTest, APressOnTheDisconnectScreenStopsTheKeepAlive)
{
	SignIn(&TSLiveStateDisconnect::Make);
	if (HasFatalFailure())
		return;
	s_clockShift += TSVondrelLogin::kKeepAliveMs + 1;
	EXPECT_TRUE(services->Login().ShouldSendKeepAlive()) << "signed in, a keep-alive would be due";
	s_clockShift -= TSVondrelLogin::kKeepAliveMs + 1;

	root->QueueDisconnect();
	root->Update();
	ASSERT_EQ(root->GetCurState()->State(), TSLiveState::kDisconnect);
	root->GetCurState()->HandleEvent(communitytest::TouchEvent(CTSLiveTouchpad::kPress, 240, 160));
	EXPECT_FALSE(services->Login().IsSignedIn());
	for (int i = 1; i <= 3; ++i)
	{
		s_clockShift += TSVondrelLogin::kKeepAliveMs + 1;
		EXPECT_FALSE(services->Login().ShouldSendKeepAlive()) << i;
	}
}

TEST_F(RootTest, FailuresOnTheSignInScreenNeverCountAndADroppedChatCountsAtOnce)
{
	CTSLive::s_makeDisconnect = [](TSLiveStateHandler* h, TSLiveState*) -> TSLiveState* {
		return new LogScreen(h, "disconnect", TSLiveState::kDisconnect);
	};
	root->Update();
	auto* login = new LogScreen(root.get(), "login", TSLiveState::kLogin);
	root->PushTSLiveState(login);
	for (int i = 0; i < 5; ++i)
		login->OnNetworkError();
	EXPECT_FALSE(root->IsDisconnectQueued());
	EXPECT_EQ(TSLiveState::m_iKeepFailedCount, 0);

	root->PopTSLiveState(false);
	Top()->OnChatDisconnect(1);
	EXPECT_TRUE(root->IsDisconnectQueued());
	// While a disconnect screen is on top a queued one waits.
	root->Update();
	ASSERT_EQ(Top()->m_name, "disconnect");
	root->QueueDisconnect();
	root->Update();
	EXPECT_TRUE(root->IsDisconnectQueued());
	EXPECT_EQ(root->GetStackCount(), 2);
}

TEST_F(RootTest, APressOnTheDisconnectScreenGoesBackToTheLoginScreen)
{
	root->Update();
	root->PushTSLiveState(new LogScreen(root.get(), "login", TSLiveState::kLogin));
	auto* chat = new LogScreen(root.get(), "chat", TSLiveState::kChat);
	root->PushTSLiveState(chat);
	root->PushTSLiveState(new LogScreen(root.get(), "friends", TSLiveState::kFriends));
	root->PushTSLiveState(new LogScreen(root.get(), "profile", TSLiveState::kProfile));
	chat->OnChatDisconnect(1);
	root->Update();
	TSLiveState* disconnect = root->GetCurState();
	ASSERT_EQ(disconnect->State(), TSLiveState::kDisconnect);
	EXPECT_TRUE(disconnect->IsProcess());
	TakeLog();

	// It paints the screen below it first.
	disconnect->Paint();
	EXPECT_EQ(TakeLog(), Lines{"profile paint"});
	for (int kind : {CTSLiveTouchpad::kMove, CTSLiveTouchpad::kRelease})
	{
		_event e;
		e.kind = kind;
		EXPECT_TRUE(disconnect->HandleEvent(e));
		EXPECT_EQ(root->GetCurState(), disconnect);
	}
	_event press;
	press.kind = CTSLiveTouchpad::kPress;
	EXPECT_TRUE(disconnect->HandleEvent(press));
	EXPECT_EQ(Top()->m_name, "login");
	EXPECT_EQ(root->GetStackCount(), 2);
	root->Update();
	const Lines log = TakeLog();
	for (const char* gone : {"chat deleted", "friends deleted", "profile deleted"})
		EXPECT_NE(std::find(log.begin(), log.end(), gone), log.end()) << gone;
	EXPECT_EQ(std::find(log.begin(), log.end(), "login switch"), log.end());
}

// ---- Invitations -----------------------------------------------------------------------------

class Overlay : public TSLiveInvitationOverlay
{
public:
	Overlay(TSLiveStateHandler* h, TSLiveState* returnTo) : TSLiveInvitationOverlay(h, false), last(returnTo) {}
	~Overlay() override { Log().push_back("overlay deleted"); }
	void SwitchState() override {}
	int State() override { return kChatInvitation; }
	bool IsProcess() override { return false; }
	void Paint() override {}
	void SetLastState(TSLiveState* s) override { last = s; }
	void PushInvitation(const char* room, const char*, const char*) override { rooms.push_back(room); }
	TSLiveState* last;
	std::vector<std::string> rooms;
};

TEST_F(RootTest, InvitationsQueueInOneOverlayShownOnlyOverAScreenThatIsNotBusy)
{
	CTSLive::s_makeInvitation = [](TSLiveStateHandler* h, TSLiveState* back) -> TSLiveInvitationOverlay* {
		return new Overlay(h, back);
	};
	root->Update();
	auto* login = new LogScreen(root.get(), "login", TSLiveState::kLogin);
	root->PushTSLiveState(login);
	login->OnChatRoomInvitation("room1@conference.localhost", "ann", "hi", "pw");
	EXPECT_EQ(root->GetInvitationOverlay(), nullptr); // lost on the sign-in screen
	root->PopTSLiveState(false);

	LogScreen* hub = Top();
	hub->busy = true;
	hub->OnChatRoomInvitation("room1@conference.localhost", "ann", "hi", "pw");
	hub->OnChatRoomInvitation("room2@conference.localhost", "bob", "", nullptr);
	// A room name no chat service would send (over 255 bytes) is not queued.
	hub->OnChatRoomInvitation(std::string(300, 'r').c_str(), "eve", "", nullptr);
	auto* overlay = static_cast<Overlay*>(root->GetInvitationOverlay());
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(overlay->rooms, (Lines{"room1@conference.localhost", "room2@conference.localhost"}));
	root->Update();
	EXPECT_EQ(root->GetCurState(), hub); // busy: not shown yet
	hub->busy = false;
	root->Update();
	EXPECT_EQ(root->GetCurState(), overlay);
	EXPECT_EQ(overlay->last, hub);
	// Closing the overlay deletes it and the root forgets it.
	root->PopTSLiveState(true);
	root->Update();
	EXPECT_EQ(root->GetInvitationOverlay(), nullptr);
	EXPECT_EQ(TakeLog().back(), "first paint");
}

// ---- Screen base helpers -----------------------------------------------------------------------

TEST(ScreenBase, ErrorTextsCountriesAndInputChecks)
{
	EXPECT_EQ(TSLiveState::GetErrorStringId(41), 137);
	EXPECT_EQ(TSLiveState::GetErrorStringId(97), 17);
	EXPECT_EQ(TSLiveState::GetErrorStringId(1004), 140);
	EXPECT_EQ(TSLiveState::GetErrorStringId(42), 136);
	EXPECT_EQ(TSLiveState::GetErrorStringId(-2), 136);

	EXPECT_STREQ(TSLiveState::IndexToCountry(1), "US");
	EXPECT_STREQ(TSLiveState::IndexToCountry(83), "VE");
	EXPECT_STREQ(TSLiveState::IndexToCountry(0), "");
	EXPECT_STREQ(TSLiveState::IndexToCountry(84), "");
	EXPECT_EQ(TSLiveState::CountryToIndex("GB"), 80);
	EXPECT_EQ(TSLiveState::CountryToIndex("gb"), 1);
	EXPECT_EQ(TSLiveState::CountryToIndex("XX"), 1);
	EXPECT_EQ(TSLiveState::CountryToIndex(nullptr), 1);

	EXPECT_TRUE(TSLiveState::CheckInput(""));
	EXPECT_TRUE(TSLiveState::CheckInput("Ann_1"));
	EXPECT_FALSE(TSLiveState::CheckInput("ann-1"));
	EXPECT_FALSE(TSLiveState::CheckInput("ann 1"));
	EXPECT_FALSE(TSLiveState::CheckInput("x|p|y"));
	EXPECT_TRUE(TSLiveState::CheckEmail("a@b.c"));
	EXPECT_FALSE(TSLiveState::CheckEmail("a @b.c"));
}

TEST(ScreenBase, EveryErrorCodeShowsItsOwnText)
{
	const int table[][2] = {{41, 137}, {46, 138}, {47, 139}, {48, 141}, {49, 142}, {54, 143}, {55, 184}, {60, 144},
		{62, 145}, {63, 146}, {65, 147}, {67, 176}, {69, 185}, {70, 207}, {93, 217}, {97, 17}, {1000, 149},
		{1001, 154}, {1002, 155}, {1003, 190}, {1004, 140}, {0, 136}, {40, 136}, {1005, 136}};
	for (const auto& row : table)
		EXPECT_EQ(TSLiveState::GetErrorStringId(row[0]), row[1]) << "code " << row[0];
}

// The spinner and the avatar, drawn with frame-naming sprites: each drawn region's source is
// (frame, sprite), and the colour in force when it was drawn is kept with it.
TEST(ScreenBase, TheSpinnerAndTheAvatarDrawTheirFrames)
{
	struct TintGraphics : NullGraphics
	{
		void DrawRegion(CTSLiveImage* image, int srcX, int srcY, int w, int h, int t, int x, int y, unsigned f) override
		{
			NullGraphics::DrawRegion(image, srcX, srcY, w, h, t, x, y, f);
			colours.push_back(m_tint ? m_color : 0u);
		}
		std::vector<unsigned> colours;
	};
	communitytest::FrameSpriteRoot root(nullptr, nullptr, nullptr, 0, nullptr, false);
	auto owned = std::make_unique<TintGraphics>();
	TintGraphics* g = owned.get();
	root.UseGraphics(std::move(owned));
	LogScreen screen(&root, "s");
	auto drawn = [&] {
		std::vector<std::vector<int>> out;
		for (std::size_t i = 0; i < g->drawn.size(); ++i)
			out.push_back({g->drawn[i].srcX, g->drawn[i].srcY, g->drawn[i].x, g->drawn[i].y,
				static_cast<int>(g->colours[i])});
		g->drawn.clear();
		g->colours.clear();
		g->fills.clear();
		g->scales.clear();
		return out;
	};

	// Eleven frames on: the trail is frames 137 + (11 + k) mod 12 of the menu sprite, fading in.
	TSLiveState::m_frameCount = 11;
	screen.PaintLoading();
	ASSERT_EQ(g->fills.size(), 1u);
	EXPECT_EQ(g->m_color, 0xFF0000FFu);
	EXPECT_FALSE(g->m_tint);
	EXPECT_EQ(drawn(), (std::vector<std::vector<int>>{{136, 1, 0, 0, 0}, {148, 1, 0, 0, static_cast<int>(0x990000FFu)},
						   {137, 1, 0, 0, static_cast<int>(0xCC0000FFu)}, {138, 1, 0, 0, static_cast<int>(0xFF0000FFu)}}));

	// No picture yet: the box sprite's waiting animation; a picture without pixels: the placeholder.
	TSLiveState::m_frameCount = 13;
	screen.PaintAvatar(nullptr, 30, 40, 0, 64);
	EXPECT_TRUE(g->scales.empty());
	EXPECT_EQ(drawn(), (std::vector<std::vector<int>>{{8, 3, 30, 40, 0}}));
	CGLImage empty;
	screen.PaintAvatar(&empty, 30, 40, 32, 16);
	ASSERT_EQ(g->scales.size(), 1u);
	EXPECT_FLOAT_EQ(g->scales[0].first, 0.5f);
	EXPECT_FLOAT_EQ(g->scales[0].second, 0.25f);
	EXPECT_EQ(drawn(), (std::vector<std::vector<int>>{{113, 1, 30, 40, 0}}));
}

TEST(ScreenBase, AScrollThumbOnlyForATextThatDoesNotFit)
{
	struct Case
	{
		int textHeight, scroll;
		bool thumb;
		int position, length;
	};
	// The terms page: a window of 188 pixels, a track of 198.
	const Case cases[] = {
		{0, 0, false, 0, 198},     // an empty text
		{188, 0, false, 0, 198},   // exactly the window
		{100, 50, false, 0, 198},  // shorter than the window
		{376, 0, true, 0, 99},     // twice the window: half the track, at the top
		{376, 188, true, 99, 99},  // scrolled to the end
		{376, 500, true, 99, 99},  // beyond the end: kept at the end
		{20000, 0, true, 0, 10},   // a very long text: the shortest thumb
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.textHeight);
		int position = -1, length = -1;
		EXPECT_EQ(TSLiveState::ScrollThumb(c.textHeight, 188, 198, c.scroll, position, length), c.thumb);
		EXPECT_EQ(position, c.position);
		EXPECT_EQ(length, c.length);
	}
}

TEST_F(ClientFolders, TheLocalCacheKeepsNamesFromTheServerInsideItsFolder)
{
	EXPECT_TRUE(TSLiveState::SavePicToLocal("S12-34@x", "png!", 4));
	char* data = nullptr;
	int length = 0;
	ASSERT_TRUE(TSLiveState::LoadFileFromLocal("s12-34@x.png", data, length));
	EXPECT_EQ(std::string(data, length), "png!");
	delete[] data;
	EXPECT_FALSE(TSLiveState::SaveFileToLocal("x", nullptr, 4));
	EXPECT_FALSE(TSLiveState::SaveFileToLocal("x", "a", 0));
	// The blank of an uploaded picture's stamp stays inside the folder as '_'.
	ASSERT_TRUE(TSLiveState::SaveFileToLocal("S3-2024-01-01 10@00", "b", 1));
	EXPECT_TRUE(mwtest::FileExists(dir.file("s3-2024-01-01_10@00")));
	for (const char* bad : {"../x", "a/b", ".hidden", "", "a\tb", "..", "/etc/x", "a\nb"})
	{
		SCOPED_TRACE(bad);
		EXPECT_FALSE(TSLiveState::SaveFileToLocal(bad, "a", 1));
		EXPECT_FALSE(TSLiveState::LoadFileFromLocal(bad, data, length));
		EXPECT_EQ(data, nullptr);
	}
	EXPECT_EQ(TSLiveState::LoadPicFromLocal("missing"), nullptr);
}

// ---- Touch menus -------------------------------------------------------------------------------

struct Clicks : communitytest::QuietObserver
{
	std::vector<int> ids;
	void OnMenuItemClicked(int id) override { ids.push_back(id); }
};

const auto Ev = &communitytest::TouchEvent;

TEST(TouchMenu, PressesPickTheFirstEnabledItemAndNineItemsAtMost)
{
	Clicks c;
	Menu menu(10, 20);
	menu.AddMenuItem(&c, 1, "a", _TouchRect{0, 0, 100, 50});
	menu.AddMenuItem(&c, 2, "b", _TouchRect{50, 0, 100, 50}); // overlaps the first
	EXPECT_EQ(menu.GetItem(0)->GetRect().x, 10);
	EXPECT_EQ(menu.GetItem(0)->GetRect().y, 20);
	EXPECT_TRUE(menu.HandleEvent(Ev(CTSLiveTouchpad::kPress, 80, 30)));
	EXPECT_EQ(menu.GetSelectedIndex(), 0);

	menu.GetItem(0)->SetEnable(false);
	EXPECT_TRUE(menu.HandleEvent(Ev(CTSLiveTouchpad::kPress, 80, 30)));
	EXPECT_EQ(menu.GetSelectedIndex(), 1);
	EXPECT_FALSE(menu.GetItem(0)->IsSelected());

	menu.GetItem(1)->SetVisible(false);
	menu.GetItem(1)->SetEnable(true); // invisible: stays disabled
	EXPECT_FALSE(menu.GetItem(1)->IsEnable());
	EXPECT_FALSE(menu.HandleEvent(Ev(CTSLiveTouchpad::kPress, 140, 30)));
	menu.GetItem(1)->SetVisible(true);
	EXPECT_TRUE(menu.GetItem(1)->IsEnable());

	for (int i = 3; i <= 12; ++i)
		menu.AddMenuItem(&c, i, nullptr, _TouchRect{0, 0, 1, 1});
	EXPECT_EQ(menu.GetCount(), Menu::kMaxItems);
	EXPECT_EQ(menu.GetItemById(10), nullptr);
	EXPECT_EQ(menu.GetItem(10), nullptr);
}

// Items and the message box drawn with frame-naming sprites: each region's source is (frame, sprite).
TEST(TouchMenu, PicturesOfItemsAndTheMessageBox)
{
	communitytest::FrameSpriteRoot root(nullptr, nullptr, nullptr, 0, nullptr, false);
	auto owned = std::make_unique<NullGraphics>();
	NullGraphics* g = owned.get();
	root.UseGraphics(std::move(owned));
	auto drawn = [&] {
		std::vector<std::vector<int>> out;
		for (const NullGraphics::Drawn& d : g->drawn)
			out.push_back({d.srcX, d.srcY, d.x, d.y});
		g->drawn.clear();
		return out;
	};
	using Regions = std::vector<std::vector<int>>;

	Menu menu(0, 0);
	MenuItem* item = menu.AddMenuItem(nullptr, 0, nullptr, _TouchRect{10, 20, 50, 30});
	item->SetPic(2, 7, 10, 20);
	item->SetSelPic(4, 9, 11, 21);
	menu.Repaint(&root);
	EXPECT_EQ(drawn(), (Regions{{7, 2, 10, 20}}));
	ASSERT_TRUE(menu.HandleEvent(Ev(CTSLiveTouchpad::kPress, 15, 25)));
	menu.Repaint(&root);
	EXPECT_EQ(drawn(), (Regions{{7, 2, 10, 20}, {9, 4, 11, 21}}));
	item->SetSelPic(-1, 9, 11, 21);
	menu.Repaint(&root);
	EXPECT_EQ(drawn(), (Regions{{7, 2, 10, 20}}));
	item->SetVisible(false);
	menu.Repaint(&root);
	EXPECT_EQ(drawn(), Regions{});

	CTSLiveMessageBox box("title", "text");
	const int passes = g->passes;
	box.Repaint(&root);
	EXPECT_EQ(g->passes, passes + 1);
	ASSERT_EQ(g->fills.size(), 1u);
	EXPECT_EQ(g->fills[0].w, 480);
	EXPECT_EQ(g->fills[0].h, 320);
	EXPECT_EQ(g->m_color, 0x80888888u);
	EXPECT_EQ(drawn(), (Regions{{13, 3, 0, 0}}));
}

// The message box's text in the client's own fonts, of one row and of three: its rows centred on
// the point 5 pixels above the box's middle, (240, 151).
TEST(TouchMenu, TheMessageBoxCentresItsTextAboveTheMiddle)
{
	communitytest::FontRoot root(nullptr, nullptr, nullptr, 0, nullptr, false);
	auto owned = std::make_unique<NullGraphics>();
	NullGraphics* g = owned.get();
	root.UseGraphics(std::move(owned));
	// The root has no sprites and the boxes no title: every region drawn is a glyph of the text.
	for (const char* text : {"One row.", "A notice long enough to fill more than one row of the box, and then a third row as well."})
	{
		SCOPED_TRACE(text);
		g->drawn.clear();
		CTSLiveMessageBox box(nullptr, text);
		box.Repaint(&root);
		ASSERT_FALSE(g->drawn.empty());
		int top = 320, bottom = 0, left = 480, right = 0;
		for (const NullGraphics::Drawn& d : g->drawn)
		{
			top = std::min(top, d.y);
			bottom = std::max(bottom, d.y + d.h);
			left = std::min(left, d.x);
			right = std::max(right, d.x + d.w);
		}
		EXPECT_NEAR((top + bottom) / 2.0, 151, 2);
		EXPECT_NEAR((left + right) / 2.0, 240, 4);
	}
}

TEST(TouchMenu, ClickTimingTable)
{
	// Each case: the frames, one letter each: p press inside, r release inside, o move out,
	// i move back in, R release outside, . nothing. Menu::Update runs every frame, before the
	// event, as the screens do. Expected: the frame (0-based) of the click, -1 for none.
	struct Case
	{
		const char* frames;
		int clickFrame;
	};
	const Case cases[] = {
		{"pr......", 6},        // a quick tap clicks on the sixth frame after the press
		{"p.......r", 8},       // a long press clicks on release
		{"po.....r..", -1},     // dragged out: unselected
		{"poi....r..", -1},     // sliding back in does not select again
		{"p.R.......", -1},     // released outside: stays selected, no click
		{"p......", -1},        // still held: no click
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.frames);
		Clicks c;
		Menu menu(0, 0);
		menu.AddMenuItem(&c, 7, "go", _TouchRect{100, 100, 50, 30});
		int clicked = -1;
		for (int f = 0; k.frames[f]; ++f)
		{
			menu.Update();
			switch (k.frames[f])
			{
			case 'p': menu.HandleEvent(Ev(CTSLiveTouchpad::kPress, 110, 110)); break;
			case 'r': menu.HandleEvent(Ev(CTSLiveTouchpad::kRelease, 110, 110)); break;
			case 'o': menu.HandleEvent(Ev(CTSLiveTouchpad::kMove, 300, 110)); break;
			case 'i': menu.HandleEvent(Ev(CTSLiveTouchpad::kMove, 110, 110)); break;
			case 'R': menu.HandleEvent(Ev(CTSLiveTouchpad::kRelease, 300, 300)); break;
			default: break;
			}
			if (!c.ids.empty() && clicked < 0)
				clicked = f;
		}
		EXPECT_EQ(clicked, k.clickFrame);
		EXPECT_LE(c.ids.size(), 1u);
	}
}

TEST(TouchMenu, ItemAndMessageBoxTexts)
{
	Clicks c;
	MenuItem item(&c, 1, _TouchRect{0, 0, 10, 10}, nullptr);
	EXPECT_EQ(item.GetTitle(), nullptr);
	item.SetTitle("OK");
	item.SetTitle(nullptr);
	EXPECT_STREQ(item.GetTitle(), "OK");
	item.SetFont(-1);
	EXPECT_EQ(item.GetFont(), 2);

	CTSLiveMessageBox box("Title", "Text");
	box.SetText(nullptr);
	EXPECT_STREQ(box.GetText(), "Text");
	box.SetTitle(nullptr);
	EXPECT_EQ(box.GetTitle(), nullptr);
	EXPECT_TRUE(box.IsOn(_TouchPoint{100, 76}));
	EXPECT_TRUE(box.IsOn(_TouchPoint{387, 235}));
	EXPECT_FALSE(box.IsOn(_TouchPoint{388, 100}));
}

// ---- Typing --------------------------------------------------------------------------------------

TEST(TextEntry, TheByteLimitRefusesWholeInsertionsAndNeverCutsACharacter)
{
	PlatformTextEntry entry;
	entry.Begin("", 15, false, false);
	EXPECT_TRUE(entry.Insert("abcdefghijklmn")); // 14 bytes
	EXPECT_FALSE(entry.Insert("\xC3\xA9"));      // a 2-byte character would make 16
	EXPECT_TRUE(entry.Insert("o"));
	EXPECT_FALSE(entry.Insert("p"));             // the 16th byte
	entry.DeleteBack();                          // deleting always works
	EXPECT_FALSE(entry.Insert("pq"));            // a paste over the limit is refused whole
	EXPECT_EQ(entry.Text(), "abcdefghijklmn");
	EXPECT_FALSE(entry.Insert("\xC3"));          // half a character
	EXPECT_FALSE(entry.Insert("a\tb"));          // control characters
	EXPECT_FALSE(entry.Insert("\n"));            // a line break on one line
	entry.DeleteBack();
	EXPECT_TRUE(entry.Insert("\xC3\xA9")); // 13 + 2 bytes
	EXPECT_EQ(entry.Text().size(), 15u);
	// Deleting takes a whole character back.
	entry.DeleteBack();
	EXPECT_EQ(entry.Text(), "abcdefghijklm");

	// Copying out: a 15-byte cut inside a 2-byte character keeps 14 bytes.
	char buffer[16];
	std::memset(buffer, 'x', sizeof(buffer));
	EXPECT_EQ(PlatformTextEntry::CopyOut("abcdefghijklmn\xC3\xA9", buffer, 15), 14u);
	EXPECT_STREQ(buffer, "abcdefghijklmn");
	EXPECT_EQ(buffer[15], '\0');
	EXPECT_EQ(PlatformTextEntry::CopyOut("\xE2\x82\xAC\xE2\x82\xAC", buffer, 5), 3u);
	// An initial text longer than the limit is cut on a character boundary.
	entry.Begin("\xE2\x82\xAC\xE2\x82\xAC", 4, false, false);
	EXPECT_EQ(entry.Text(), "\xE2\x82\xAC");
}

TEST(TextEntry, PasswordsShowStarsReturnAndEscape)
{
	PlatformTextEntry entry;
	entry.Begin("", 15, false, true);
	EXPECT_EQ(PlatformTextEntry::Active(), &entry);
	entry.Insert("s\xC3\xA9" "cret");
	EXPECT_EQ(entry.Shown(), "******");
	entry.Return();
	EXPECT_EQ(entry.GetState(), PlatformTextEntry::State::Confirmed);

	PlatformTextEntry lines;
	lines.Begin("one", 127, true, false);
	EXPECT_EQ(PlatformTextEntry::Active(), &lines);
	lines.Return();
	lines.Insert("two");
	EXPECT_EQ(lines.Text(), "one\ntwo");
	EXPECT_EQ(lines.Shown(), "one\ntwo");
	EXPECT_TRUE(Platform_TextEntryTakesKey(PlatformTextKey::Escape));
	EXPECT_EQ(lines.GetState(), PlatformTextEntry::State::Cancelled);
	lines.End();
	EXPECT_EQ(PlatformTextEntry::Active(), nullptr);
	EXPECT_FALSE(Platform_TextEntryTakesText("x"));
}

TEST_F(RootTest, TheTextEntryScreenCopiesOnOkOrReturnAndLeavesTheBufferOnBackOrEscape)
{
	struct Case
	{
		const char* what;
		bool password;
		void (*finish)(CTSLive* root);
		const char* expected;
	};
	const Case cases[] = {
		{"OK", false, [](CTSLive* r) { static_cast<TSLiveStateEdit*>(r->GetCurState())->OnMenuItemClicked(1); }, "Ann\xC3\xA9"},
		{"Return", true, [](CTSLive*) { Platform_TextEntryTakesKey(PlatformTextKey::Return); }, "Ann\xC3\xA9"},
		{"Back", false, [](CTSLive* r) { static_cast<TSLiveStateEdit*>(r->GetCurState())->OnMenuItemClicked(0); }, "old"},
		{"Escape", false, [](CTSLive*) { Platform_TextEntryTakesKey(PlatformTextKey::Escape); }, "old"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		TearDown();
		SetUp();
		root->Update();
		char buffer[16] = "old";
		auto* edit = new TSLiveStateEdit(root.get(), "name", buffer, c.password, 15, false);
		ASSERT_TRUE(root->PushTSLiveState(edit));
		EXPECT_EQ(edit->State(), TSLiveState::kEdit);
		ASSERT_EQ(PlatformTextEntry::Active(), &edit->GetController()->Entry());
		EXPECT_EQ(edit->GetController()->Entry().IsPassword(), c.password);
		Platform_TextEntryTakesKey(PlatformTextKey::Backspace);
		Platform_TextEntryTakesKey(PlatformTextKey::Backspace);
		Platform_TextEntryTakesKey(PlatformTextKey::Backspace);
		Platform_TextEntryTakesText("Ann\xC3\xA9");
		c.finish(root.get());
		root->Update(); // Return and Escape are seen in the screen's frame
		root->Update();
		EXPECT_STREQ(buffer, c.expected);
		EXPECT_EQ(Top()->m_name, "first");
		EXPECT_EQ(PlatformTextEntry::Active(), nullptr);
		EXPECT_EQ(root->GetStackCount(), 1);
	}
}

TEST_F(RootTest, TheTextEntryButtonsAnswerTapsWhereTheyAreDrawn)
{
	struct Case
	{
		const char* what;
		bool chat;
		_TouchRect button;
		const char* expected;
	};
	const Case cases[] = {
		{"OK", false, {388, 127, 72, 32}, "Ann"},
		{"Back", false, {20, 127, 72, 32}, "old"},
		{"chat OK", true, {407, 127, 72, 32}, "Ann"},
		{"chat Back", true, {1, 127, 44, 32}, "old"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		TearDown();
		SetUp();
		root->Update();
		char buffer[128] = "old";
		auto* edit = c.chat ? new TSLiveStateEdit(root.get(), buffer, Top())
							: new TSLiveStateEdit(root.get(), "name", buffer, false, 15, false);
		ASSERT_TRUE(root->PushTSLiveState(edit));
		root->Update();
		for (int i = 0; i < 3; ++i)
			Platform_TextEntryTakesKey(PlatformTextKey::Backspace);
		Platform_TextEntryTakesText("Ann");
		const float lx = c.button.x + c.button.w / 2.0f, ly = c.button.y + c.button.h / 2.0f;
		root->handleTouch(320 - ly, lx, true);
		root->Update();
		root->handleTouch(320 - ly, lx, false);
		for (int i = 0; i < 10 && root->GetStackCount() > 1; ++i)
			root->Update();
		EXPECT_EQ(root->GetStackCount(), 1);
		EXPECT_STREQ(buffer, c.expected);
	}
}

TEST_F(RootTest, TurningTheDeviceLaysTheFieldOutOncePerChange)
{
	root->Update();
	char buffer[128] = "";
	auto* edit = new TSLiveStateEdit(root.get(), buffer, Top());
	root->PushTSLiveState(edit);
	root->Update();
	tslSetOrientation(1);
	root->Update();
	root->Update();
	tslSetOrientation(0);
	root->Update();
	EXPECT_EQ(edit->GetController()->GetRotations(), 2);
	// The chat form: a view of several rows, 365 wide, centred on 225, whose text is one line
	// (Return sends it); the screen below is painted.
	EXPECT_FALSE(edit->GetController()->Entry().IsMultiLine());
	EXPECT_EQ(edit->GetController()->GetFrame().h, 80);
	EXPECT_EQ(edit->GetController()->Entry().MaxBytes(), 127u);
	EXPECT_EQ(edit->GetController()->GetFrame().x, 225 - 365 / 2);
	EXPECT_EQ(TakeLog().back(), "first paint");
}


// The photo library over a folder of pictures, tapped through the root like the player does.
class PhotoLibraryTest : public RootTest
{
protected:
	void SetUp() override
	{
		RootTest::SetUp();
		s_calls = 0;
		ASSERT_TRUE(Platform_MakeFolders(pictures.path()));
		Write("a_wide.png", 100, 40, 250, 10, 10);
		Write("b_small.png", 20, 20, 10, 10, 250);
		std::ofstream(pictures.file("c_broken.png")) << "not a picture";
		TSLiveUtil::SetPicturesFolder(pictures.path());
		root->Update();
	}
	void TearDown() override
	{
		TSLiveUtil::EndPhotoLibrary(nullptr);
		TSLiveUtil::SetPicturesFolder("");
		delete[] buffer;
		RootTest::TearDown();
	}
	void Write(const char* name, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
	{
		PlatformPicture p;
		p.width = w;
		p.height = h;
		for (int i = 0; i < w * h; ++i)
			p.rgba.insert(p.rgba.end(), {r, g, b, 255});
		std::vector<std::uint8_t> png;
		ASSERT_TRUE(Platform_EncodePNG(p, png));
		std::ofstream(pictures.file(name), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
	}
	// A tap on the landscape screen: press in one frame, lift in the next.
	void Tap(const _TouchRect& r)
	{
		const float lx = r.x + r.w / 2.0f, ly = r.y + r.h / 2.0f;
		root->handleTouch(320 - ly, lx, true);
		root->Update();
		root->handleTouch(320 - ly, lx, false);
		root->Update();
	}
	static void Done() { ++s_calls; }
	static int s_calls;
	mwtest::TempDir pictures;
	unsigned char* buffer = nullptr;
	int length = 0;
};
int PhotoLibraryTest::s_calls = 0;

TEST_F(PhotoLibraryTest, APickedPictureComesBackAs64By64PngBytesAndTheScreensRunAgain)
{
	ASSERT_TRUE(TSLiveUtil::ShowPhotoLibrary(&buffer, &length, &PhotoLibraryTest::Done));
	EXPECT_FALSE(TSLiveUtil::ShowPhotoLibrary(&buffer, &length, &PhotoLibraryTest::Done)); // one at a time
	TSLivePhotoPicker* picker = TSLiveUtil::GetPhotoPicker();
	ASSERT_NE(picker, nullptr);
	EXPECT_EQ(picker->Count(), 3);
	TakeLog();
	// The screens are hidden: not run, not painted, not touched.
	Tap(TSLivePhotoPicker::kNext);
	Tap(TSLivePhotoPicker::kNext);
	EXPECT_TRUE(TakeLog().empty());
	EXPECT_EQ(picker->CurrentName(), "c_broken.png");
	// A picture that cannot be read stays shown with the reason.
	Tap(TSLivePhotoPicker::kChoose);
	ASSERT_TRUE(TSLiveUtil::IsPhotoLibraryShowing());
	EXPECT_FALSE(picker->GetError().empty());
	EXPECT_EQ(s_calls, 0);
	// Paging runs round the folder.
	Tap(TSLivePhotoPicker::kNext);
	EXPECT_EQ(picker->CurrentName(), "a_wide.png");
	Tap(TSLivePhotoPicker::kPrevious);
	Tap(TSLivePhotoPicker::kPrevious);
	EXPECT_EQ(picker->CurrentName(), "b_small.png");
	mwtest::CaptureProgramLog();
	Tap(TSLivePhotoPicker::kChoose);
	EXPECT_EQ(mwtest::TakeProgramLog(), "marrowick: return copy image size = 64 x 64\n");
	EXPECT_FALSE(TSLiveUtil::IsPhotoLibraryShowing());
	EXPECT_EQ(s_calls, 1);
	ASSERT_NE(buffer, nullptr);
	PlatformPicture picked;
	std::string error;
	ASSERT_TRUE(Platform_DecodePicture(buffer, static_cast<std::size_t>(length), picked, error)) << error;
	EXPECT_EQ(picked.width, 64);
	EXPECT_EQ(picked.height, 64);
	EXPECT_EQ(std::vector<std::uint8_t>(picked.rgba.begin(), picked.rgba.begin() + 4),
		(std::vector<std::uint8_t>{10, 10, 250, 255}));
	EXPECT_EQ(TakeLog(), (Lines{"first paint"})); // the frame the library closed in
	root->Update();
	EXPECT_EQ(TakeLog(), (Lines{"first update", "first paint"}));
}

TEST_F(PhotoLibraryTest, BackCancelsWithoutACallAndAMissingFolderShowsNothing)
{
	ASSERT_TRUE(TSLiveUtil::ShowPhotoLibrary(&buffer, &length, &PhotoLibraryTest::Done));
	// A press that slides off a button before lifting does nothing.
	root->handleTouch(320 - 290, 65, true);
	root->Update();
	root->handleTouch(320 - 160, 240, true);
	root->Update();
	root->handleTouch(320 - 160, 240, false);
	root->Update();
	EXPECT_TRUE(TSLiveUtil::IsPhotoLibraryShowing());
	Tap(TSLivePhotoPicker::kBack);
	EXPECT_FALSE(TSLiveUtil::IsPhotoLibraryShowing());
	EXPECT_EQ(s_calls, 0);
	EXPECT_EQ(buffer, nullptr);

	TSLiveUtil::SetPicturesFolder(pictures.file("missing"));
	EXPECT_FALSE(TSLiveUtil::ShowPhotoLibrary(&buffer, &length, &PhotoLibraryTest::Done));
	EXPECT_FALSE(TSLiveUtil::IsPhotoLibraryShowing());

	// A client that ends while the library shows closes it as a cancel.
	TSLiveUtil::SetPicturesFolder(pictures.path());
	ASSERT_TRUE(TSLiveUtil::ShowPhotoLibrary(&buffer, &length, &PhotoLibraryTest::Done));
	root.reset();
	EXPECT_FALSE(TSLiveUtil::IsPhotoLibraryShowing());
	EXPECT_EQ(s_calls, 0);
}

TEST_F(PhotoLibraryTest, AJpegBufferReplacesAndFreesTheOneBefore)
{
	PlatformPicture p;
	p.width = 8;
	p.height = 8;
	p.rgba.assign(8 * 8 * 4, 255);
	ASSERT_TRUE(TSLiveUtil::UIImageToPNGBuffer(p, &buffer, &length));
	ASSERT_TRUE(TSLiveUtil::UIImageToJPEGBuffer(p, &buffer, &length)); // the PNG buffer is freed
	ASSERT_GE(length, 3);
	EXPECT_EQ(buffer[0], 0xFF);
	EXPECT_EQ(buffer[1], 0xD8);
}

} // namespace
