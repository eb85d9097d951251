#pragma once

// The client's first screen: the log-in form, the forgotten-password form, the registration form
// with the terms-of-use page before it, the message box of their results, and the sign-in chain
// that runs after a successful log-in while the form waits under the spinner: terms check,
// attention notice, friend and message counts, the game's trophy list and the upload of trophies
// earned offline, the player's information and avatar, the advertisement, and last the chat
// connection, which puts the hub over this screen. The whole wait runs under one 90-second
// time-out; a failure of any step stops it with the message box.

#include "TSLiveSignInData.h"
#include "TSLiveState.h"
#include "TSLiveTrophyList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class TSLivePlayerServices;

class TSLiveStateLogin : public TSLiveState
{
public:
	//! Sub-states: the forms, the wait, the terms page and the message box.
	enum OnlineSubState
	{
		kLoginForm = 1,
		kRegisterForm = 2,
		kForgetForm = 3,
		kWaiting = 4,
		kTermsPage = 5,
		kMessageBox = 6
	};
	enum
	{
		kItemLogin = 256,
		kItemForget = 257,
		kItemRegister = 258,
		kItemName = 259,
		kItemPassword = 260,
		kItemAutoLogin = 261,
		kItemCreate = 512,
		kItemRegName = 513,
		kItemRegEmail = 514,
		kItemRegPassword = 515,
		kItemRegRepeat = 516,
		kItemRegEmailFlag = 517,
		kItemAccept = 518,
		kItemContinue = 519,
		kItemForgetName = 768,
		kItemSignInNow = 1792, // the message box after a registration
		kItemLater = 1793
	};
	static constexpr int kFieldMax = 15;
	static constexpr int kEmailMax = 127;
	static constexpr int kStampMax = 127;
	//! The longest terms text kept (the rest of a longer one is cut).
	static constexpr std::size_t kTermsMax = 32 * 1024;
	static constexpr std::int64_t kTimeoutMs = 90000;
	static constexpr int kTermsWindow = 188;
	static constexpr int kTermsTrack = 198;
	//! The terms stamp file of a user name: "gcTime_<name>".
	static std::string TermsStampFile(const char* name);

	explicit TSLiveStateLogin(TSLiveStateHandler* handler);
	~TSLiveStateLogin() override;

	void SetSubState(int s);
	int GetSubState() const override { return m_subState; }
	int GetPrevSubState() const { return m_prevSubState; }
	void SaveProfile();
	//! Reads the saved name, stamp and (with automatic sign-in) password; the password may still
	//! be on its way from the password store (PasswordPending).
	void LoadProfile();
	bool PasswordPending() const { return m_passwordPending; }
	void SendCreate();

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	void OnChatConnected() override;
	void OnChatDisconnect(int reason) override;
	bool HandleEvent(_event e) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kLogin; }
	bool IsProcess() override { return m_subState == kWaiting; }

	// What the forms hold (tests and the screens above read them).
	char* UserName() { return m_name; }
	char* Password() { return m_password; }
	char* RepeatedPassword() { return m_repeat; }
	char* Email() { return m_email; }
	bool EmailFlag() const { return m_emailFlag; }
	int ErrorCode() const { return m_errorCode; }
	bool IsRegistered() const { return m_registered; }
	bool IsPasswordSent() const { return m_passwordSent; }
	std::int64_t RequestStartTime() const { return m_requestStart; }
	const std::string& TermsText() const { return m_termsText; }
	const std::string& TermsStamp() const { return m_termsStamp; }
	bool TermsChanged() const { return m_termsChanged; }
	bool TermsAccepted() const { return m_accepted; }
	int TermsScroll() const { return m_scroll; }
	int TermsSpeed() const { return m_scrollSpeed; }
	int TermsTextHeight() const { return m_textHeight; }
	//! Lays the terms page out for a text of textHeight pixels (SetSubState(5) measures it with
	//! font 6; without fonts the height is 0).
	void LayOutTerms(int textHeight);
	Menu* LoginMenu() const { return m_loginMenu.get(); }
	Menu* RegisterMenu() const { return m_registerMenu.get(); }
	Menu* ForgetMenu() const { return m_forgetMenu.get(); }
	Menu* TermsMenu() const { return m_termsMenu.get(); }
	Menu* BoxButtons() const { return m_boxButtons.get(); }

	//! The screen the chain ends on (the hub); null leaves the client without one.
	static TSLiveState* (*s_makeHub)(TSLiveStateHandler* handler);
	//! The screen put over the hub after a sign-in that followed a registration (the profile);
	//! null puts none.
	static TSLiveState* (*s_makeProfile)(TSLiveStateHandler* handler);

private:
	void SetBoxes(int form);
	void PushEdit(int title, char* buffer, bool password, unsigned length);
	//! Starts waiting for a request: the time-out runs from now, the sub-state is 4 with before as
	//! the sub-state to come back to. Set before sending, so a request refused at once still ends
	//! the wait.
	void Wait(int before);
	//! The chain's failure: the message box with code's text over the form that sent it.
	void Fail(int code);
	//! Whether the result of request id ends (or continues) the wait; the log-out's result brings
	//! the log-in form back.
	bool Awaited(int id);
	void SendLogin(int before);
	void ChainLogin(const char* data, int length);
	void ChainUserInfo();
	void ChainAvatar(const char* data, int length);
	void ChainAdvertisement(const char* data, int length);
	void ScrollTermsBy(int delta);
	struct Painter;
	//! A form: the backdrop, the form's own drawing, its menu and the base menu.
	void PaintForm(int s);
	void PaintLogin(const Painter& p);
	void PaintForget(const Painter& p);
	void PaintRegister(const Painter& p);
	void PaintTerms(const Painter& p);
	TSLivePlayerServices* Services() const;
	//! Signs in with the remembered password, or forgets it when there is none.
	void StartAutoLogin();
	//! Takes the password store's answer once it came, then goes on as StartAutoLogin.
	void PollPassword();
	//! After the server refused (code) the stored password sent: sends the store's next one for
	//! the name, if it keeps another; false when the sign-in fails instead.
	bool TryNextStoredPassword(int code);

	char m_name[kFieldMax + 1] = {};
	char m_password[kFieldMax + 1] = {};
	char m_repeat[kFieldMax + 1] = {};
	char m_email[kEmailMax + 1] = {};
	bool m_emailFlag = false;
	int m_savedStamp = 0;
	bool m_passwordPending = false;
	// The sign-in under way sends the password the store kept (automatic sign-in): where the server
	// refuses it, the store's next one for the name is tried before the player is asked.
	bool m_storedPassword = false;
	_TouchRect m_boxA, m_boxB, m_boxC, m_boxD, m_boxE;
	std::unique_ptr<Menu> m_loginMenu, m_registerMenu, m_forgetMenu, m_boxButtons, m_termsMenu;
	bool m_registered = false;
	bool m_passwordSent = false;
	int m_errorCode = 0;
	int m_subState = 0;
	int m_prevSubState = 0;
	std::vector<TrophyInfo> m_trophies;
	std::int64_t m_requestStart = -1;
	// The terms page.
	bool m_accepted = false;
	std::string m_termsText;
	std::string m_termsStamp;
	bool m_termsChanged = false;
	int m_textHeight = 0;
	int m_thumbLength = 0, m_thumbPos = 0;
	int m_scroll = 0, m_prevScroll = 0, m_lastTouchY = 0;
	bool m_dragging = false;
	int m_scrollSpeed = 0;
};

} // namespace tslive
