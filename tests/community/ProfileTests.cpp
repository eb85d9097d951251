// The profile screen against the stand-in player-services server and a real chat server: every
// save chain, the password page, the country and avatar grids, the avatar downloads, the photo
// picked from the pictures folder and uploaded, and the delete of an own photo. One scenario per
// row, each on a freshly signed-in player who opened the profile from the hub.

#include "CGLImage.h"
#include "CTSLive.h"
#include "CommunityTestUtil.h"
#include "LocalChatServer.h"
#include "PlatformPictures.h"
#include "PlayerServicesStandIn.h"
#include "StringManager.h"
#include "TSLivePasswordStore.h"
#include "TSLivePhotoPicker.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSignInData.h"
#include "TSLiveStateLogin.h"
#include "TSLiveStateMenu.h"
#include "TSLiveStateProfile.h"
#include "TSLiveUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using standin::PlayerServicesStandIn;

namespace
{

constexpr const char* kName = "pro";
constexpr const char* kPassword = "pro_pw";
constexpr const char* kNewName = "pro2";

std::string Png(int w, int h)
{
	PlatformPicture picture;
	picture.width = w;
	picture.height = h;
	picture.rgba.assign(static_cast<std::size_t>(w * h * 4), 0x80);
	std::vector<std::uint8_t> bytes;
	EXPECT_TRUE(Platform_EncodePNG(picture, bytes));
	return std::string(bytes.begin(), bytes.end());
}

class ProfileTest : public communitytest::ClientFolders
{
public:
	void SetUp() override
	{
		ClientFolders::SetUp();
		chat = std::make_unique<mwtest::LocalChatServer>(
			std::vector<std::pair<std::string, std::string>>{{kName, kPassword}, {kNewName, kPassword}}, true);
		ASSERT_TRUE(chat->Running()) << chat->Error();
		TSLivePasswordStore::ForceBackend(TSLivePasswordStore::Backend::UserFile);
		NewServer();
		communitytest::WriteNumberedStrings(dir.path());
		strings.load();
		Client().strings = &strings;
		TSLiveState::s_makeServices = &TSLivePlayerServices::Make;
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* {
			return new communitytest::PlainScreen(h, TSLiveState::kLogin);
		};
	}
	// A fresh server with the one account, and the client pointed at it.
	void NewServer()
	{
		server = std::make_unique<PlayerServicesStandIn>();
		server->AddAccount(kName, kPassword);
		server->SetAvatarPicture(Png(64, 64));
		communitytest::WriteChatConfig(dir.file("oconf.bar"), *server, *chat);
	}
	void TearDown() override
	{
		root.reset();
		ReleasePickedPhoto();
		TSLiveUtil::SetPicturesFolder("");
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveState::m_iKeepFailedCount = 0;
		TSLiveState::m_bAutoLogin = false;
		TSLivePasswordStore::ResetBackend();
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	void Frame() { communitytest::RunFrame(*root); }
	bool RunUntil(const std::function<bool()>& done) { return communitytest::RunFramesUntil(*root, done); }
	void RunFrames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}

	// Signs in, enters the hub and opens the profile from it.
	void OpenProfile()
	{
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		auto g = std::make_unique<communitytest::NullGraphics>();
		graphics = g.get();
		root->UseGraphics(std::move(g));
		Frame();
		services = TSLivePlayerServices::Get();
		ASSERT_TRUE(services);
		services->Login().SendLogin(kName, kPassword, 0, 0, false, "test", "EN");
		ASSERT_TRUE(RunUntil([&] { return services->Login().IsSignedIn(); }));
		services->ShareSession();
		services->User().setPassword(kPassword); // as the sign-in screen keeps it
		ASSERT_TRUE(services->Chat().Login(kName, kPassword));
		// Signed in to the chat, as the sign-in screen waits for before it opens the hub.
		ASSERT_TRUE(RunUntil([&] { return services->Chat().IsConnected(); })) << chat->Log();
		ASSERT_TRUE(TSLiveStateMenu::Enter(root.get()));
		hub = root->GetCurState();
		hub->OnMenuItemClicked(TSLiveStateMenu::kProfileItem);
		ASSERT_TRUE(RunUntil([&] { return Top() && Top()->State() == TSLiveState::kProfile; }));
		profile = dynamic_cast<TSLiveStateProfile*>(Top());
		ASSERT_TRUE(profile);
		RunFrames(2);
		sent = server->Requests().size();
	}

	// The client ends and starts again as the game starts it, on the login screen.
	void NextStart()
	{
		root.reset();
		FreeAvatarImage();
		const auto first = CTSLive::s_makeFirstScreen;
		CTSLive::s_makeFirstScreen = nullptr;
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		root->UseGraphics(std::make_unique<communitytest::NullGraphics>());
		Frame();
		CTSLive::s_makeFirstScreen = first;
	}
	TSLiveState* Top() const { return root->GetCurState(); }
	bool Closed() const { return Top() == hub; }
	std::vector<int> Sent() const
	{
		std::vector<int> ids;
		const auto all = server->Requests();
		for (std::size_t i = sent; i < all.size(); ++i)
			ids.push_back(all[i].id);
		return ids;
	}
	std::vector<int> SentExcept(int skipped) const
	{
		std::vector<int> ids;
		for (int id : Sent())
		{
			if (id != skipped)
				ids.push_back(id);
		}
		return ids;
	}
	void Touch(int kind, int x, int y)
	{
		_event e;
		e.kind = kind;
		e.x = x;
		e.y = y;
		profile->HandleEvent(e);
	}
	void Tap(int x, int y)
	{
		Touch(CTSLiveTouchpad::kPress, x, y);
		Touch(CTSLiveTouchpad::kRelease, x, y);
	}
	// Opens the avatar page and waits for every picture.
	void OpenAvatars()
	{
		profile->OnMenuItemClicked(TSLiveStateProfile::kChangeAvatar);
		ASSERT_TRUE(RunUntil([&] { return profile->GetSubState() == TSLiveStateProfile::kAvatarPage; }));
		ASSERT_TRUE(RunUntil([&] {
			for (int i = 0; i < profile->GetAvatarCount(); ++i)
			{
				if (!profile->GetAvatarPicture(i) && !profile->IsAvatarFailed(i))
					return false;
			}
			return true;
		}));
	}
	// The grid cell m on the first page.
	void TapCell(int m)
	{
		Tap(94 + 80 * (m / 2) + 10, 125 + 56 * (m % 2) + 10);
	}
	bool Waiting() const { return profile->GetSubState() == TSLiveStateProfile::kWaiting; }

	std::string File(const char* name) { return dir.file(name); }
	std::unique_ptr<PlayerServicesStandIn> server;
	std::unique_ptr<mwtest::LocalChatServer> chat;
	StringManager strings;
	std::unique_ptr<CTSLive> root;
	TSLivePlayerServices* services = nullptr;
	communitytest::NullGraphics* graphics = nullptr;
	TSLiveState* hub = nullptr;
	TSLiveStateProfile* profile = nullptr;
	std::size_t sent = 0;
};

TEST_F(ProfileTest, Scenarios)
{
	using P = TSLiveStateProfile;
	// What the scenario ends on: the screen closed, or the message box with this text.
	struct Case
	{
		const char* what;
		std::string avatarList; // empty: the server's own
		std::function<void(ProfileTest&)> play;
		std::vector<int> requests; // sent after the profile opened, downloads (101) left out
		std::string boxText;       // empty: the screen closes
		std::function<void(ProfileTest&)> check;
	};
	const std::string list = "u7^photo^0|s1^2024-01-01 10@00^0|s2^2024-01-02 10@00^1|u8^photo^0";
	// An own photo's id of 50 characters: longer than the 31 the profile once kept, short enough
	// for a cache file name.
	const std::string longId = "u" + std::string(49, '7');
	auto save = [](ProfileTest& t) { t.profile->OnMenuItemClicked(1); };
	// Cell m of the avatar grid flies to the slot and Go takes it: the profile's avatar is entry m - 1.
	auto choose = [](ProfileTest& t, int m) {
		t.TapCell(m);
		ASSERT_TRUE(t.RunUntil([&] { return t.profile->GetTarget() == -1; }));
		EXPECT_EQ(t.profile->GetSelected(), m);
		t.profile->OnMenuItemClicked(1);
		EXPECT_EQ(t.profile->GetAvatarIndex(), m - 1);
	};
	const Case cases[] = {
		{"saving without a change asks only for the information", "", save, {81}, "", nullptr},
		{"only the country: the new code, then the information", "",
			[&](ProfileTest& t) {
				t.profile->OnMenuItemClicked(P::kChangeCountry);
				ASSERT_EQ(t.profile->GetSubState(), P::kCountryPage);
				// The next page by the arrow, then its first cell flies to the slot.
				t.Tap(400, 170);
				t.RunFrames(40);
				ASSERT_EQ(t.profile->GetPage(), 1);
				ASSERT_EQ(t.profile->GetOffset(), -378);
				t.Tap(90, 130);
				ASSERT_TRUE(t.RunUntil([&] { return t.profile->GetTarget() == -1; }));
				EXPECT_EQ(t.profile->GetSelected(), 9);
				t.profile->OnMenuItemClicked(1);
				EXPECT_EQ(t.profile->GetCountryIndex(), 9);
				save(t);
			},
			{82, 81}, "",
			[](ProfileTest& t) {
				const auto r = t.server->Requests();
				bool found = false;
				for (const auto& q : r)
					found |= q.id == 82 && q.fields.at("country") == TSLiveState::IndexToCountry(9);
				EXPECT_TRUE(found);
			}},
		{"a quick flick turns the country page; a slow drag springs back unless past half the grid", "",
			[&](ProfileTest& t) {
				t.profile->OnMenuItemClicked(P::kChangeCountry);
				// Drags across the grid, a frame after each step; a finger still moving lets go
				// right after its last step, one at rest a frame later.
				auto drag = [&](std::vector<int> steps, bool atRest) {
					int x = 240;
					t.Touch(CTSLiveTouchpad::kPress, x, 180);
					for (std::size_t i = 0; i < steps.size(); ++i)
					{
						t.Touch(CTSLiveTouchpad::kMove, x += steps[i], 180);
						if (i + 1 < steps.size() || atRest)
							t.RunFrames(1);
					}
					t.Touch(CTSLiveTouchpad::kRelease, x, 180);
					t.RunFrames(40);
				};
				drag({-10, -5}, false); // 15 pixels, flicked
				EXPECT_EQ(t.profile->GetPage(), 1);
				EXPECT_EQ(t.profile->GetOffset(), -378);
				drag(std::vector<int>(50, 2), true); // 100 pixels, then held
				EXPECT_EQ(t.profile->GetPage(), 1);
				EXPECT_EQ(t.profile->GetOffset(), -378);
				drag(std::vector<int>(80, 2), true); // 160 pixels, past half of 306
				EXPECT_EQ(t.profile->GetPage(), 0);
				EXPECT_EQ(t.profile->GetOffset(), 0);
				t.profile->OnMenuItemClicked(0);
				save(t);
			},
			{81}, "", nullptr},
		{"name and e-mail: 14, 82, 81, then the chat signs in again under the new name", "",
			[&](ProfileTest& t) {
				std::ofstream(t.File("gctime_pro")) << "20240101";
				std::snprintf(t.profile->NameBuffer(), 16, "%s", kNewName);
				std::snprintf(t.profile->EmailBuffer(), 128, "%s", "new@mail.test");
				save(t);
			},
			{14, 82, 81}, "",
			[](ProfileTest& t) {
				EXPECT_STREQ(t.services->User().getUserName(), kNewName);
				EXPECT_STREQ(t.services->User().getEmail(), "new@mail.test");
				EXPECT_TRUE(t.services->Chat().IsActive());
				std::ifstream moved(t.File("gctime_pro2"));
				std::string stamp;
				moved >> stamp;
				EXPECT_EQ(stamp, "20240101");
			}},
		{"the notice of the first chat sign-in, late, leaves the screen open until the new name's", "",
			[&](ProfileTest& t) {
				std::snprintf(t.profile->NameBuffer(), 16, "%s", kNewName);
				std::snprintf(t.profile->EmailBuffer(), 128, "%s", "new@mail.test");
				save(t);
				// The name has changed once the information update (82) goes out; the chat is asked to
				// sign in again only after its reply and the information's (81).
				ASSERT_TRUE(t.RunUntil([&] {
					for (const auto& q : t.server->Requests())
						if (q.id == 82)
							return true;
					return false;
				}));
				t.profile->OnChatConnected();
				EXPECT_FALSE(t.Closed());
			},
			{14, 82, 81}, "",
			[](ProfileTest& t) {
				EXPECT_STREQ(t.services->User().getUserName(), kNewName);
				EXPECT_TRUE(t.services->Chat().IsActive());
			}},
		{"an e-mail with a blank is refused before anything goes", "",
			[](ProfileTest& t) {
				std::snprintf(t.profile->EmailBuffer(), 128, "%s", "a b@c");
				t.profile->OnMenuItemClicked(1);
			},
			{}, TSLiveState::GetErrorString(55), nullptr},
		{"an emptied e-mail clears the flag and cannot set it", "",
			[](ProfileTest& t) {
				t.profile->EmailBuffer()[0] = 0;
				t.profile->OnMenuItemClicked(P::kEmailFlag);
				t.RunFrames(1);
				EXPECT_FALSE(t.profile->GetEmailFlag());
				t.profile->OnMenuItemClicked(1);
			},
			{}, TSLiveState::GetErrorString(54), nullptr},
		{"the same password as old and new sends nothing", "",
			[](ProfileTest& t) {
				t.profile->OnMenuItemClicked(P::kChangePassword);
				for (int i = 0; i < 3; ++i)
					std::snprintf(t.profile->PasswordBuffer(i), 16, "%s", kPassword);
				t.profile->OnMenuItemClicked(P::kConfirmPassword);
			},
			{}, "s191", nullptr},
		{"a repeated password that differs", "",
			[](ProfileTest& t) {
				t.profile->OnMenuItemClicked(P::kChangePassword);
				std::snprintf(t.profile->PasswordBuffer(0), 16, "%s", kPassword);
				std::snprintf(t.profile->PasswordBuffer(1), 16, "%s", "abc");
				std::snprintf(t.profile->PasswordBuffer(2), 16, "%s", "abd");
				t.profile->OnMenuItemClicked(P::kConfirmPassword);
			},
			{}, TSLiveState::GetErrorString(1000), nullptr},
		{"a wrong old password", "",
			[](ProfileTest& t) {
				t.profile->OnMenuItemClicked(P::kChangePassword);
				std::snprintf(t.profile->PasswordBuffer(0), 16, "%s", "nope");
				std::snprintf(t.profile->PasswordBuffer(1), 16, "%s", "abc");
				std::snprintf(t.profile->PasswordBuffer(2), 16, "%s", "abc");
				t.profile->OnMenuItemClicked(P::kConfirmPassword);
			},
			{}, "s142", nullptr},
		{"a new password is sent at once and kept, for automatic sign-in too", "",
			[](ProfileTest& t) {
				TSLiveState::m_bAutoLogin = true;
				t.profile->OnMenuItemClicked(P::kChangePassword);
				std::snprintf(t.profile->PasswordBuffer(0), 16, "%s", kPassword);
				std::snprintf(t.profile->PasswordBuffer(1), 16, "%s", "fresh_pw");
				std::snprintf(t.profile->PasswordBuffer(2), 16, "%s", "fresh_pw");
				t.profile->OnMenuItemClicked(P::kConfirmPassword);
				ASSERT_TRUE(t.RunUntil([&] { return !t.Waiting(); }));
			},
			{50}, "s191",
			[](ProfileTest& t) {
				EXPECT_STREQ(t.services->User().getPassword(), "fresh_pw");
				// The box's press returns to the main page with Go shown.
				t.Tap(240, 150);
				EXPECT_EQ(t.profile->GetSubState(), P::kMainPage);
				EXPECT_TRUE(t.profile->GetMenu()->GetItemById(1)->IsVisible());
				// The next start signs in automatically, with the new password.
				t.NextStart();
				TSLiveStateLogin* login = dynamic_cast<TSLiveStateLogin*>(t.Top());
				ASSERT_TRUE(login);
				ASSERT_TRUE(t.RunUntil([&] { return login->GetSubState() != TSLiveStateLogin::kWaiting; }));
				EXPECT_NE(login->GetSubState(), TSLiveStateLogin::kMessageBox) << login->ErrorCode();
				EXPECT_TRUE(TSLivePlayerServices::Get()->Login().IsSignedIn());
			}},
		{"a stock avatar chosen on the grid is sent by the save", list,
			[&](ProfileTest& t) {
				t.OpenAvatars();
				// The current avatar is not in the list: nothing selected, the signed-in picture shows.
				EXPECT_EQ(t.profile->GetSelected(), 0);
				EXPECT_EQ(t.profile->GetCellCount(), 5);
				EXPECT_EQ(t.profile->GetPageCount(), 1);
				choose(t, 2);
				save(t);
			},
			{103, 71, 81}, "",
			[](ProfileTest& t) {
				EXPECT_EQ(t.server->AvatarOf(kName), "s1|2024-01-01 10@00");
				EXPECT_STREQ(t.services->User().getAvatarId(), "s1-2024-01-01 10@00");
				ASSERT_TRUE(g_pAvatarImage);
				EXPECT_GT(g_pAvatarImage->GetWidth(), 0);
			}},
		{"an own photo with a long id is chosen, sent and shown from the cache", "u7^photo^0|" + longId + "^photo^0",
			[&](ProfileTest& t) {
				t.OpenAvatars();
				choose(t, 2);
				save(t);
			},
			{103, 71, 81}, "",
			[&](ProfileTest& t) {
				const std::string avatar = t.server->AvatarOf(kName);
				EXPECT_EQ(avatar.substr(0, avatar.find('|')), longId);
				EXPECT_EQ(t.services->User().getAvatarId(), longId);
				// The grid's download cached the picture under the whole id.
				ASSERT_TRUE(g_pAvatarImage);
				EXPECT_GT(g_pAvatarImage->GetWidth(), 0);
			}},
		{"an avatar still waiting for approval only explains", list,
			[&](ProfileTest& t) {
				t.OpenAvatars();
				t.TapCell(3);
			},
			{103}, "s212", [](ProfileTest& t) { EXPECT_EQ(t.profile->GetSelected(), 0); }},
		{"a swipe that starts on a cell never selects it", list,
			[&](ProfileTest& t) {
				t.OpenAvatars();
				t.Touch(CTSLiveTouchpad::kPress, 184, 135);
				t.Touch(CTSLiveTouchpad::kMove, 170, 135);
				t.Touch(CTSLiveTouchpad::kRelease, 170, 135);
				t.RunFrames(20);
				EXPECT_EQ(t.profile->GetTarget(), -1);
				EXPECT_EQ(t.profile->GetSelected(), 0);
				EXPECT_EQ(t.profile->GetOffset(), 0);
				t.profile->OnMenuItemClicked(0);
				EXPECT_EQ(t.profile->GetSubState(), P::kMainPage);
				save(t);
			},
			{103, 81}, "", nullptr},
		{"a hold starts the delete mode; an own photo is deleted after the question", list,
			[&](ProfileTest& t) {
				t.OpenAvatars();
				t.Touch(CTSLiveTouchpad::kPress, 104, 135);
				t.RunFrames(P::kHoldFrames + 2);
				ASSERT_TRUE(t.profile->IsDeleteMode());
				EXPECT_EQ(t.profile->GetSelected(), 0);
				t.Touch(CTSLiveTouchpad::kRelease, 104, 135);
				// Stock avatars cannot be deleted.
				t.TapCell(2);
				EXPECT_EQ(t.profile->GetSubState(), P::kAvatarPage);
				t.TapCell(1);
				ASSERT_EQ(t.profile->GetSubState(), P::kConfirm);
				EXPECT_STREQ(t.profile->GetMessageBox()->GetText(), "s214");
				t.profile->OnMenuItemClicked(P::kConfirmYes);
				ASSERT_TRUE(t.RunUntil([&] { return !t.Waiting(); }));
				EXPECT_EQ(t.profile->GetAvatarCount(), 3);
				t.profile->OnMenuItemClicked(0);
				save(t);
			},
			{103, 102, 103, 81}, "",
			[](ProfileTest& t) { EXPECT_EQ(t.server->AvatarList(), "s1^2024-01-01 10@00^0|s2^2024-01-02 10@00^1|u8^photo^0"); }},
		{"a photo picked from the pictures folder is uploaded at 64 x 64", list,
			[&](ProfileTest& t) {
				const std::string folder = t.File("pictures");
				std::filesystem::create_directories(folder);
				std::ofstream(folder + "/holiday.png", std::ios::binary) << Png(200, 120);
				TSLiveUtil::SetPicturesFolder(folder);
				t.OpenAvatars();
				t.TapCell(0);
				ASSERT_TRUE(TSLiveUtil::IsPhotoLibraryShowing());
				_event e;
				e.kind = CTSLiveTouchpad::kPress;
				e.x = TSLivePhotoPicker::kChoose.x + 5;
				e.y = TSLivePhotoPicker::kChoose.y + 5;
				TSLiveUtil::UpdatePhotoLibrary(e);
				e.kind = CTSLiveTouchpad::kRelease;
				TSLiveUtil::UpdatePhotoLibrary(e);
				ASSERT_TRUE(isAvatarChanged);
				t.RunFrames(1);
				ASSERT_EQ(t.profile->GetSubState(), P::kMessageBox);
				EXPECT_STREQ(t.profile->GetMessageBox()->GetText(), "\ns211");
				t.Tap(240, 150);
				ASSERT_TRUE(t.RunUntil([&] { return t.profile->GetSubState() == P::kAvatarPage; }));
				EXPECT_EQ(t.profile->GetAvatarCount(), 5);
				t.profile->OnMenuItemClicked(0);
				save(t);
			},
			{103, 71, 103, 81}, "",
			[](ProfileTest& t) {
				const auto uploads = t.server->Uploads();
				ASSERT_EQ(uploads.size(), 1u);
				PlatformPicture picture;
				std::string error;
				ASSERT_TRUE(Platform_DecodePicture(reinterpret_cast<const std::uint8_t*>(uploads[0].data()),
					uploads[0].size(), picture, error))
					<< error;
				EXPECT_EQ(picture.width, 64);
				EXPECT_EQ(picture.height, 64);
			}},
		{"ten own photos: a new pick replaces the one tapped on the replace page",
			"u1^p^0|u2^p^0|u3^p^0|u4^p^0|u5^p^0|u6^p^0|u7^p^0|u8^p^0|u9^p^0|u10^p^0|s1^2024-01-01 10@00^0",
			[&](ProfileTest& t) {
				t.OpenAvatars();
				EXPECT_EQ(t.profile->GetPageCount(), 2);
				pPicBuf = new unsigned char[3]{1, 2, 3};
				iPicLength = 3;
				CallBackEndPhotoLibrary();
				t.RunFrames(1);
				ASSERT_EQ(t.profile->GetSubState(), P::kConfirm);
				EXPECT_STREQ(t.profile->GetMessageBox()->GetText(), "s215");
				t.profile->OnMenuItemClicked(P::kConfirmYes);
				ASSERT_EQ(t.profile->GetSubState(), P::kReplacePage);
				// The second photo drawn (u2): column 0, row 1.
				t.Tap(60, 165);
				ASSERT_TRUE(t.RunUntil([&] { return t.profile->GetSubState() == P::kAvatarPage; }));
				t.profile->OnMenuItemClicked(0);
				save(t);
			},
			{103, 102, 71, 103, 81}, "",
			[](ProfileTest& t) {
				EXPECT_EQ(t.server->AvatarList().find("u2^"), std::string::npos);
				ASSERT_EQ(t.server->Uploads().size(), 1u);
				EXPECT_EQ(t.server->Uploads()[0], std::string("\x01\x02\x03", 3));
			}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		TSLiveState::m_bAutoLogin = false;
		NewServer();
		if (!c.avatarList.empty())
			server->SetAvatarList(c.avatarList);
		OpenProfile();
		if (HasFatalFailure())
			return;
		c.play(*this);
		if (HasFatalFailure())
			return;
		if (c.boxText.empty())
			EXPECT_TRUE(RunUntil([&] { return Closed(); }));
		else
		{
			EXPECT_TRUE(RunUntil([&] { return profile->GetSubState() == P::kMessageBox; }));
			EXPECT_STREQ(profile->GetMessageBox()->GetText(), c.boxText.c_str());
		}
		EXPECT_EQ(SentExcept(101), c.requests);
		if (c.check)
			c.check(*this);
		root.reset();
		ReleasePickedPhoto();
		FreeAvatarImage();
	}
}

// A server that keeps failing the avatar downloads is asked twice for each picture, then the
// cells show the placeholder; a hostile avatar id is never used as a file name.
TEST_F(ProfileTest, FailedDownloadsStopAfterOneRetryAndIdsStayInTheCache)
{
	server->SetAvatarList("u1^p^0|../../escape^p^0|s1^2024-01-01 10@00^0");
	OpenProfile();
	if (HasFatalFailure())
		return;
	PlayerServicesStandIn::Knobs knobs;
	knobs.failWith[101] = 46;
	server->SetKnobs(knobs);
	OpenAvatars();
	RunFrames(60);
	int downloads = 0;
	for (int id : Sent())
		downloads += id == 101;
	EXPECT_EQ(downloads, 2 * 3);
	for (int i = 0; i < 3; ++i)
		EXPECT_TRUE(profile->IsAvatarFailed(i)) << i;
	EXPECT_EQ(profile->GetSubState(), TSLiveStateProfile::kAvatarPage) << "a failed download shows no box";

	// Answered: the pictures arrive and are cached, the hostile one only in memory.
	server->SetKnobs({});
	profile->OnMenuItemClicked(0);
	OpenAvatars();
	for (int i = 0; i < 3; ++i)
		EXPECT_TRUE(profile->GetAvatarPicture(i)) << i;
	EXPECT_TRUE(std::filesystem::exists(dir.file("u1.png")));
	EXPECT_FALSE(std::filesystem::exists(dir.file("../escape.png")));
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path().parent_path() / "escape.png"));
}

} // namespace
