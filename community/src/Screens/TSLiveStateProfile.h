#pragma once

// The profile screen: the signed-in player views and edits his user name, password, e-mail
// address and its flag, country and avatar. Name, e-mail, flag, country and avatar are edited on
// local copies and sent one after another when Go is pressed on the main page; the screen closes
// when the chain ends with fresh user information (after the chat signed in again when the name
// changed). The password changes at once from its own page. The country page and the avatar page
// share one paged grid; the avatar page also takes a new photo from the pictures folder, deletes
// the player's own photos and downloads the avatar pictures one at a time into the local cache.

#include "TSLiveState.h"

#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;

//! The picked photo as PNG bytes, their count, and whether it waits to be uploaded. Shared with
//! the photo library's completion callback.
extern unsigned char* pPicBuf;
extern int iPicLength;
extern bool isAvatarChanged;
//! The photo library's completion: a picture waits when both the buffer and its length are set.
void CallBackEndPhotoLibrary();
//! Frees the picked photo and clears the flag.
void ReleasePickedPhoto();

class TSLiveStateProfile : public TSLiveState
{
public:
	enum SubState
	{
		kMainPage = 1,
		kAvatarPage = 2,
		kCountryPage = 3,
		kPasswordPage = 4,
		kConfirm = 5,
		kReplacePage = 6,
		kWaiting = 7,
		kMessageBox = 8
	};
	enum Item
	{
		kChangeAvatar = 2560,
		kChangeCountry = 2561,
		kChangeName = 2562,
		kChangeEmail = 2563,
		kChangePassword = 2564,
		kEmailFlag = 2565,
		kOldPassword = 2567,
		kNewPassword = 2568,
		kRepeatPassword = 2569,
		kConfirmPassword = 2571,
		kConfirmYes = 1792,
		kConfirmNo = 1793
	};
	//! Cells on a page of the grid, and the hold that starts the delete mode.
	static constexpr int kCellsPerPage = 8;
	static constexpr int kHoldFrames = 20;
	//! Own photos the service keeps; one more asks which to replace.
	static constexpr int kMaxOwnPhotos = 10;
	//! Attempts at one avatar picture before its cell shows the placeholder for good.
	static constexpr int kDownloadAttempts = 2;

	explicit TSLiveStateProfile(TSLiveStateHandler* handler);
	~TSLiveStateProfile() override;
	static TSLiveState* Make(TSLiveStateHandler* handler);

	void OnMenuItemClicked(int id) override;
	bool HandleEvent(_event e) override;
	void UpdateAnimation() override;
	void Paint() override;
	//! Back on top: a download the screen above took the reply of is asked again.
	void SwitchState() override
	{
		m_downloading = -1;
		CheckAvatarList();
	}
	int State() override { return kProfile; }
	bool IsProcess() override { return m_subState == kWaiting; }
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	void OnChatConnected() override;

	bool CheckProfile();
	bool SendChangeUsername();
	bool SendChangeUserInfo();
	bool SendChangeAvatar();
	void PageUp();
	void PageDown();

	// The avatar page.
	void InitSelAvatarData();
	void LoadAvatarListFromLocal();
	bool CheckAvatarList();

	// What the tests look at.
	int GetSubState() const override { return m_subState; }
	int GetPrevSubState() const { return m_prevSubState; }
	int GetCountryIndex() const { return m_countryIndex; }
	int GetAvatarIndex() const { return m_avatarIndex; }
	const char* GetAvatarId() const { return m_avatarId; }
	const char* GetSelectedAvatarId() const { return m_selAvatarId; }
	int GetSelected() const { return m_selected; }
	int GetPage() const { return m_page; }
	int GetPageCount() const { return m_pageCount; }
	int GetCellCount() const { return m_cellCount; }
	int GetOffset() const { return m_offset; }
	int GetTarget() const { return m_target; }
	bool IsDeleteMode() const { return m_deleteMode; }
	bool IsUploadPending() const { return m_uploadPending; }
	int GetDownloadingIndex() const { return m_downloading; }
	int GetAvatarCount() const { return m_avatarCount; }
	CGLImage* GetAvatarPicture(int i) const;
	bool IsAvatarFailed(int i) const;
	char* EmailBuffer() { return m_email; }
	char* NameBuffer() { return m_userName; }
	char* PasswordBuffer(int i) { return m_password[i]; }
	bool GetEmailFlag() const { return m_emailFlag; }
	Menu* GetMainMenu() const { return m_mainMenu.get(); }
	Menu* GetPasswordMenu() const { return m_passwordMenu.get(); }
	Menu* GetConfirmMenu() const { return m_confirmMenu.get(); }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }

private:
	// Grid geometry of a page (country or avatar).
	struct GridRects
	{
		_TouchRect grid;
		int columnStep;
	};

	void ShowBox(int title, const char* text);
	void Wait();
	void PushEdit(int title, char* buffer, bool password, unsigned length);
	void ChangePassword();
	void AfterNameChanged();
	void OpenCountryPage();
	void OnAvatarList();
	void OnAvatarDownloaded(const char* data, int length);
	void UploadPhoto();
	void DismissBox();
	bool IsOwnAvatar(int entry) const;
	bool IsCurrentAvatar(int entry) const;
	bool IsLoaded(int entry) const;
	int OwnAvatarCount() const;
	//! The list entry of the k-th photo on the replace page (-1: none).
	int ReplaceEntry(int k) const;
	void ReleaseAvatarPictures();

	// Paged grid shared by both pages.
	bool ArrowPress(int x, int y);
	//! A finger that leaves a pressed arrow releases it; a release on one turns the page.
	void ArrowMove(int x, int y);
	bool ArrowRelease();
	void GridMove(int x);
	void GridRelease();
	void UpdateGrid();
	void StartFlight(int cell, int fromX, int fromY, int slotX, int slotY);
	void UpdateFlight(bool avatarPage);

	bool HandleEventCountry(const _event& e);
	bool HandleEventSelAvatar(const _event& e);
	bool HandleEventReplace(const _event& e);
	void UpdateAvatarPage();

	void PaintMain();
	void PaintPassword();
	void PaintCountry();
	void PaintSelAvatar();
	void PaintDelConfirm();
	void PaintReplace();
	void PaintListAvatar(int cell, int x, int y, int w, int h);
	void PaintPageDots(int x, int y);
	void PaintArrows(int dx);
	void PaintPage(int subState);

	_TouchRect m_avatarSlot{60, 33, 74, 74};
	_TouchRect m_flagSlot{60, 33, 74, 74};
	std::unique_ptr<Menu> m_mainMenu, m_passwordMenu, m_confirmMenu;
	int m_countryIndex = 1;
	// Avatar ids as long as the user service keeps them (an id of up to 127 characters, and a stock
	// avatar's "-" and stamp of up to 127): the selection is copied into the profile's id, and a cut
	// id names another avatar or none.
	char m_avatarId[256] = {};
	int m_avatarIndex = -1;
	char m_email[128] = {};
	char m_userName[16] = {};
	bool m_emailFlag = false;
	char m_password[3][16] = {};
	bool m_passwordChanged = false;
	bool m_nameChanged = false;
	bool m_chatSigningInAgain = false; // the chat was asked to sign in under the new name
	int m_subState = kMainPage, m_prevSubState = kMainPage;

	// Paged grid.
	int m_offset = 0, m_lastOffset = 0, m_selected = 0;
	int m_gridX = 0, m_gridY = 0, m_gridW = 0, m_pageW = 0, m_totalW = 0, m_cellCount = 0, m_cellSize = 0, m_gap = 0;
	int m_lastX = 0;
	bool m_swiping = false, m_moved = false;
	int m_pageCount = 1, m_page = 0, m_dotX = 0, m_dotY = 0, m_stillFrames = 0, m_speed = 0;
	// Flight of a chosen cell to the slot.
	float m_flyX = 0, m_flyY = 0, m_flyDx = 0, m_flyDy = 0;
	bool m_flying = false;
	int m_target = -1;
	float m_scale = 0;
	bool m_settling = false;
	bool m_leftPressed = false, m_rightPressed = false;

	// Avatar page.
	bool m_deleteMode = false, m_tapOutside = false, m_cellPressed = false;
	int m_holdFrames = 0;
	std::vector<std::unique_ptr<CGLImage>> m_avatarPictures;
	std::vector<int> m_downloadFailures;
	int m_avatarCount = 0;
	int m_downloading = -1;
	bool m_uploadPending = false;
	char m_selAvatarId[256] = {};
	int m_replaceX = 0, m_replaceY = 0;
	bool m_replacePressed = false;
	// What a cell whose download failed for good shows.
	std::unique_ptr<CGLImage> m_placeholder;
};

} // namespace tslive
