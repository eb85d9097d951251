/*
 * Runs the profile screen as a set of sub-states: the main page, the avatar and country pickers,
 * the password page, questions, a message box and a waiting state. The name, e-mail, e-mail flag,
 * country and chosen avatar are edited in the screen's own fields and compared with the service's
 * user only when Go is tapped. Go starts a chain of requests, name then details then avatar, in
 * which each successful reply sends the next change that is needed and the final user info reply
 * closes the screen. A changed name first takes the chat through a new sign-in. The pickers share
 * one paged grid whose offset, page, speed and flying cell are advanced once a frame.
 */
#include "TSLiveStateProfile.h"

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveSignInData.h"
#include "TSLiveStateEdit.h"
#include "TSLiveStateLogin.h"
#include "TSLiveStateMenu.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace tslive
{

namespace
{
// Sprites of the root.
constexpr int kBG1 = 0, kMenuSprite = 1, kFlagSprite = 2, kTextbox = 3;
// Requests.
constexpr int kChangeNameRequest = 14, kKeepAlive = 16, kChangePasswordRequest = 50, kUploadPhoto = 71,
			  kUserInfo = 81, kUpdateInfo = 82, kDownloadAvatar = 101, kDeleteAvatar = 102, kAvatarList = 103;
// Texts.
constexpr int kGoText = 3, kBackText = 1, kFlagText = 14, kErrorTitle = 22, kEmailLabel = 43, kNameLabel = 44,
			  kPasswordLabel = 45, kPasswordTitle = 47, kOldPasswordLabel = 48, kChangeText = 51, kCountryName = 51,
			  kProfileTitle = 135, kWrongPassword = 142, kPasswordDone = 191, kDoneTitle = 241, kYesText = 163,
			  kNoText = 164;
// Country grid.
constexpr _TouchRect kCountryGrid{87, 125, 306, 126};
// Each arrow overlaps the country grid by a few pixels: the left one spans x 53 to 91 while the
// grid starts at 87. HandleEventCountry tests the grid first, so a press at x 90 inside the grid's
// height starts a swipe and not an arrow.
constexpr _TouchRect kLeftArrow{53, 150, 39, 60};
constexpr _TouchRect kRightArrow{389, 150, 39, 60};

TSLivePlayerServices* Services()
{
	return TSLivePlayerServices::Get();
}

// The text, cut to the buffer's size, always ended.
void Copy(char* out, std::size_t size, const char* text)
{
	// A null text becomes an empty string, so service values can be passed in unchecked.
	std::snprintf(out, size, "%s", text ? text : "");
}

// One star for each byte of the text, which must not be null; callers substitute an empty string
// when there is no service.
std::string Stars(const char* text)
{
	return std::string(std::strlen(text), '*');
}

// One button: its id, its touch rectangle, and a menu frame with its position for the normal and
// for the selected look. Positions are kept per look because the selected frames are drawn further
// up and left, for example at (141, 104) instead of (150, 113).
struct ItemDef
{
	int id;
	_TouchRect rect;
	int pic, picX, picY, selPic, selX, selY;
};
const ItemDef kMainItems[] = {
	{TSLiveStateProfile::kChangeAvatar, {150, 113, 79, 26}, 208, 150, 113, 209, 141, 104},
	{TSLiveStateProfile::kChangeCountry, {320, 113, 79, 26}, 208, 320, 113, 209, 311, 104},
	{TSLiveStateProfile::kChangeName, {320, 158, 79, 26}, 208, 320, 158, 209, 311, 149},
	{TSLiveStateProfile::kChangePassword, {320, 191, 79, 26}, 208, 320, 191, 209, 311, 182},
	{TSLiveStateProfile::kChangeEmail, {320, 224, 79, 26}, 208, 320, 224, 209, 311, 215},
};
// The touch rectangles start 25 pixels above the drawn boxes (65 against 90), so a tap on the
// label opens the field too. The rows are 60 pixels apart, the step PaintPassword uses for labels
// and stars.
const ItemDef kPasswordItems[] = {
	{TSLiveStateProfile::kOldPassword, {105, 65, 266, 55}, 130, 105, 90, 192, 99, 84},
	{TSLiveStateProfile::kNewPassword, {105, 125, 266, 55}, 130, 105, 150, 192, 99, 144},
	{TSLiveStateProfile::kRepeatPassword, {105, 185, 266, 55}, 130, 105, 210, 192, 99, 204},
};
} // namespace

TSLiveState* TSLiveStateProfile::Make(TSLiveStateHandler* handler)
{
	return new TSLiveStateProfile(handler);
}

// Copies the user's current values into the screen's fields, so that edits can be dropped by going
// back and the Send methods can tell what differs. Without the service the fields keep their
// initial values and the menus are still built.
TSLiveStateProfile::TSLiveStateProfile(TSLiveStateHandler* handler)
	: TSLiveState(handler, true), m_mainMenu(new Menu(0, 0)), m_passwordMenu(new Menu(0, 0)),
	  m_confirmMenu(new Menu(0, 0)), m_placeholder(new CGLImage())
{
	if (TSLivePlayerServices* s = Services())
	{
		TSVondrelUser& user = s->User();
		Copy(m_email, sizeof(m_email), user.getEmail());
		Copy(m_userName, sizeof(m_userName), user.getUserName());
		Copy(m_avatarId, sizeof(m_avatarId), user.getAvatarId());
		m_emailFlag = user.getEmailFlag();
		m_countryIndex = CountryToIndex(user.getCountry());
	}
	for (const ItemDef& d : kMainItems)
	{
		MenuItem* item = m_mainMenu->AddMenuItem(this, d.id, GetString(kChangeText), d.rect);
		item->SetPic(kMenuSprite, d.pic, d.picX, d.picY);
		item->SetSelPic(kMenuSprite, d.selPic, d.selX, d.selY);
	}
	// This item has no text or picture of its own: PaintMain draws the check box and its
	// highlight, and asks the item only whether it is selected.
	m_mainMenu->AddMenuItem(this, kEmailFlag, nullptr, _TouchRect{98, 263, 308, 32});
	for (const ItemDef& d : kPasswordItems)
	{
		MenuItem* item = m_passwordMenu->AddMenuItem(this, d.id, nullptr, d.rect);
		item->SetPic(kMenuSprite, d.pic, d.picX, d.picY);
		item->SetSelPic(kMenuSprite, d.selPic, d.selX, d.selY);
	}
	const _TouchRect confirm{105, 255, 266, 35};
	MenuItem* ok = m_passwordMenu->AddMenuItem(this, kConfirmPassword, GetString(kChangeText), confirm);
	ok->SetFont(7);
	// Menu frames 14 and 180 hold the login screen's sign-in plate at its place there, (107, 203):
	// drawn at (-2, 52) the plate covers the confirm button's rectangle (105, 255, 266 x 35).
	ok->SetPic(kMenuSprite, 14, -2, 52);
	ok->SetSelPic(kMenuSprite, 180, -2, 52);
	MenuItem* no = m_confirmMenu->AddMenuItem(this, kConfirmNo, GetString(kNoText), _TouchRect{136, 190, 79, 32});
	no->SetPic(kMenuSprite, 60, 0, 9);
	no->SetSelPic(kMenuSprite, 161, 0, 9);
	MenuItem* yes = m_confirmMenu->AddMenuItem(this, kConfirmYes, GetString(kYesText), _TouchRect{263, 190, 79, 32});
	yes->SetPic(kMenuSprite, 61, 0, 9);
	yes->SetSelPic(kMenuSprite, 162, 0, 9);

	// These two are the common menu's items; their clicks arrive in OnMenuItemClicked as ids 0
	// (back) and 1 (go), whatever page is showing.
	m_menu->GetItem(0)->SetTitle(GetString(kBackText));
	m_menu->GetItem(1)->SetTitle(GetString(kGoText));
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
}

TSLiveStateProfile::~TSLiveStateProfile()
{
	// A photo picked and not uploaded goes with the screen it was picked for.
	ReleasePickedPhoto();
}

// ---- Small steps ----------------------------------------------------------------------------

void TSLiveStateProfile::ShowBox(int title, const char* text)
{
	// The current sub-state is remembered before the switch, because DismissBox returns to it and
	// Paint draws it beneath the box. Calling this while waiting would therefore make the waiting
	// state the place to return to.
	m_messageBox->SetTitle(GetString(title));
	m_messageBox->SetText(text ? text : "");
	m_prevSubState = m_subState;
	m_subState = kMessageBox;
}

void TSLiveStateProfile::Wait()
{
	m_prevSubState = m_subState;
	m_subState = kWaiting;
}

// Opens the text editor on one of this screen's buffers. The buffer must outlive the editor, and
// length is the number of characters without the terminator, which is why callers pass sizeof
// minus one.
void TSLiveStateProfile::PushEdit(int title, char* buffer, bool password, unsigned length)
{
	TSLiveState* edit = new TSLiveStateEdit(m_handler, GetString(title), buffer, password, length, false);
	// The handler takes the editor over only when the push succeeds; after a refusal it still
	// belongs to this method and has to be deleted here.
	if (!m_handler->PushTSLiveState(edit))
	{
		delete edit;
		RegisterOnlineObject();
	}
}

// Checks name and e-mail before anything is sent. The first failing test picks the error text, so
// an empty name is reported even if the e-mail is wrong as well. On false the message box is
// already up and the caller has nothing more to do.
bool TSLiveStateProfile::CheckProfile()
{
	int error = 0;
	if (!*m_userName)
		error = 46;
	else if (!*m_email)
		error = 54;
	else if (!CheckEmail(m_email))
		error = 55;
	else if (!CheckInput(m_userName))
		error = 1003;
	if (error == 0)
		return true;
	ShowBox(kErrorTitle, GetErrorString(error));
	return false;
}

// Like the other two Send methods, returns true only when a request went out. False means there
// was nothing to send, and the callers' && chains rely on that to move on to the next kind of
// change.
bool TSLiveStateProfile::SendChangeUsername()
{
	TSLivePlayerServices* s = Services();
	if (!s || std::strcmp(m_userName, s->User().getUserName()) == 0)
		return false;
	// The request is made under the name and password the service still holds; the edited name is
	// only its last argument.
	s->User().sendChangeUserName(s->User().getUserName(), s->User().getPassword(), m_userName);
	return true;
}

bool TSLiveStateProfile::SendChangeUserInfo()
{
	TSLivePlayerServices* s = Services();
	if (!s)
		return false;
	TSVondrelUser& user = s->User();
	// Countries are compared as indices, the form the picker works in, and turned back into the
	// service's form only for the request.
	if (std::strcmp(m_email, user.getEmail()) == 0 && m_emailFlag == user.getEmailFlag() &&
		m_countryIndex == CountryToIndex(user.getCountry()))
		return false;
	user.sendUpdateUserInfo(m_email, m_emailFlag ? 1 : 0, IndexToCountry(m_countryIndex), nullptr, nullptr, -1, nullptr);
	return true;
}

bool TSLiveStateProfile::SendChangeAvatar()
{
	TSLivePlayerServices* s = Services();
	// A negative index means no avatar has been chosen on this visit, so there is nothing to
	// upload.
	if (!s || m_avatarIndex < 0)
		return false;
	const char* id = s->User().getUserAvatarId(m_avatarIndex);
	// Ids that differ only in letter case count as the same avatar and cause no request.
	if (!id || strcasecmp(id, s->User().getAvatarId()) == 0)
		return false;
	s->User().sendUploadUserPhoto(id);
	return true;
}

void TSLiveStateProfile::PageUp()
{
	if (m_page > 0)
		--m_page;
}

void TSLiveStateProfile::PageDown()
{
	if (m_page < m_pageCount - 1)
		++m_page;
}

// Checks the three typed texts in a fixed order and reports the first problem: old one missing,
// old one wrong, new one missing, characters not allowed, repetition different. Only a new
// password that passes all of these and differs from the old one is sent.
void TSLiveStateProfile::ChangePassword()
{
	TSLivePlayerServices* s = Services();
	const char* old = m_password[0];
	const char* pw = m_password[1];
	const char* again = m_password[2];
	if (!*old)
		ShowBox(kErrorTitle, GetErrorString(1001));
	else if (!s || std::strcmp(old, s->User().getPassword()) != 0)
		ShowBox(kErrorTitle, GetString(kWrongPassword));
	else if (!*pw)
		ShowBox(kErrorTitle, GetErrorString(1002));
	else if (!CheckInput(pw) || !CheckInput(old) || !CheckInput(again))
		ShowBox(kErrorTitle, GetErrorString(1003));
	else if (std::strcmp(pw, again) != 0)
		ShowBox(kErrorTitle, GetErrorString(1000));
	else if (std::strcmp(pw, old) == 0)
	{
		// The new password equals the old one, so no request is needed and success is shown at
		// once. The flag makes DismissBox leave the password page, as it does after a real change.
		ShowBox(kDoneTitle, GetString(kPasswordDone));
		m_passwordChanged = true;
	}
	else
	{
		// Waiting remembers the password page, so closing the box of a failed request leads back
		// to it.
		Wait();
		s->User().sendChangePassword(s->User().getUserName(), old, pw, again);
	}
}

// ---- Menu items -----------------------------------------------------------------------------

void TSLiveStateProfile::OnMenuItemClicked(int id)
{
	TSLivePlayerServices* s = Services();
	if (id == 0 || id == 1)
	{
		switch (m_subState)
		{
		case kMainPage:
			if (id == 0)
				m_handler->PopTSLiveState(true);
			else if (CheckProfile())
			{
				// The waiting state is set before sending. The && chain stops at the first method
				// that sends something; if none does, the user info is requested alone, because
				// its reply is what closes the screen.
				m_prevSubState = kMainPage;
				m_subState = kWaiting;
				if (!SendChangeUsername() && !SendChangeUserInfo() && !SendChangeAvatar() && s)
					s->User().sendGetUserInfo(nullptr);
			}
			return;
		case kAvatarPage:
			if (id == 1)
			{
				// Grid cell 0 is not an entry of the avatar list, so cell 3 stands for list index
				// 2. The id is copied along with the index because the upload reply loads the new
				// picture by m_avatarId.
				m_avatarIndex = m_selected - 1;
				Copy(m_avatarId, sizeof(m_avatarId), m_selAvatarId);
			}
			m_subState = kMainPage;
			return;
		case kCountryPage:
			if (id == 1 && m_selected >= 1 && m_selected <= kCountries)
				m_countryIndex = m_selected;
			m_subState = kMainPage;
			return;
		case kPasswordPage:
			if (id == 0)
			{
				// Go was switched off on entering this page, which has its own confirm button, and
				// must be switched on again on the way out.
				EnableGo(true);
				m_subState = kMainPage;
			}
			return;
		default:
			return;
		}
	}
	switch (id)
	{
	case kChangeAvatar:
		if (!s)
			return;
		m_prevSubState = kMainPage;
		m_subState = kWaiting;
		s->User().sendGetAvatarList();
		break;
	case kChangeCountry:
		OpenCountryPage();
		break;
	case kChangeName:
		PushEdit(kNameLabel, m_userName, false, sizeof(m_userName) - 1);
		break;
	case kChangeEmail:
		PushEdit(kEmailLabel, m_email, false, sizeof(m_email) - 1);
		break;
	case kChangePassword:
		// Texts typed on an earlier visit are wiped, so each visit starts with three empty fields.
		std::memset(m_password, 0, sizeof(m_password));
		EnableGo(false);
		m_subState = kPasswordPage;
		break;
	case kEmailFlag:
		// The flag can be switched on only while there is an e-mail address; with an empty one a
		// tap leaves it off.
		m_emailFlag = *m_email && !m_emailFlag;
		break;
	case kOldPassword:
	case kNewPassword:
	case kRepeatPassword: {
		// Relies on the three ids being consecutive and in the order of m_password and of the
		// label texts: the repeat field gives k = 2, text 50 and m_password[2].
		const int k = id - kOldPassword;
		PushEdit(kOldPasswordLabel + k, m_password[k], true, sizeof(m_password[k]) - 1);
		break;
	}
	case kConfirmPassword:
		ChangePassword();
		break;
	case kConfirmNo:
		isAvatarChanged = false;
		m_target = -1;
		m_subState = kAvatarPage;
		break;
	case kConfirmYes:
		// One yes/no menu serves two questions, and isAvatarChanged tells them apart: set, yes
		// leads on to choosing an avatar to replace; clear, yes deletes the avatar in m_target.
		if (isAvatarChanged)
		{
			isAvatarChanged = false;
			m_replacePressed = false;
			m_subState = kReplacePage;
		}
		else if (s)
		{
			// The entry is looked up before m_target is reset, as the cell number is the only
			// record of which avatar was meant. Cells run one ahead of the list here too.
			const char* entry = s->User().getUserAvatarId(m_target - 1);
			m_target = -1;
			m_prevSubState = kAvatarPage;
			m_subState = kWaiting;
			s->User().sendDelCustomAvatar(entry ? entry : "");
		}
		break;
	default:
		TSLiveState::OnMenuItemClicked(id);
		break;
	}
}

// ---- Replies --------------------------------------------------------------------------------

void TSLiveStateProfile::AfterNameChanged()
{
	TSLivePlayerServices* s = Services();
	const char* oldName = s->User().getUserName();
	SaveUserInfo(m_bAutoLogin, m_userName, s->User().getPassword(), 0);
	// The terms stamp goes with the name; the old name's file keeps only its first byte.
	char* data = nullptr;
	int length = 0;
	if (LoadFileFromLocal(TSLiveStateLogin::TermsStampFile(oldName).c_str(), data, length))
	{
		SaveFileToLocal(TSLiveStateLogin::TermsStampFile(m_userName).c_str(), data, length);
		SaveFileToLocal(TSLiveStateLogin::TermsStampFile(oldName).c_str(), data, 1);
		// The loader allocated this buffer and leaves it to the caller to free.
		delete[] data;
	}
	m_nameChanged = true;
}

// Drives the request chain: name, then details, then avatar, then user info. Each step skips
// changes that are not needed, so a reply to the name change may lead straight to the avatar or to
// the final user info request.
void TSLiveStateProfile::OnRequestSuccess(int id, char* data, int length)
{
	TSLivePlayerServices* s = Services();
	if (!s)
	{
		TSLiveState::OnRequestSuccess(id, data, length);
		return;
	}
	TSVondrelUser& user = s->User();
	switch (id)
	{
	case kChangeNameRequest:
		AfterNameChanged();
		if (!SendChangeUserInfo() && !SendChangeAvatar())
			user.sendGetUserInfo(nullptr);
		break;
	case kUpdateInfo:
		if (!SendChangeAvatar())
			user.sendGetUserInfo(nullptr);
		break;
	case kUploadPhoto:
		// The same reply ends two different uploads. With the pending flag set, a newly picked
		// photo was uploaded and the avatar list is fetched again; otherwise it is the last change
		// of a Go, and the shared avatar picture is replaced.
		if (m_uploadPending)
		{
			m_uploadPending = false;
			user.sendGetAvatarList();
			break;
		}
		FreeAvatarImage();
		g_pAvatarImage = LoadPicFromLocal(m_avatarId);
		// A picture the cache could not keep still shows as the empty placeholder, never as a
		// download that does not end.
		if (!g_pAvatarImage)
			g_pAvatarImage = new CGLImage();
		user.setAvatarId(m_avatarId);
		user.sendGetUserInfo(nullptr);
		break;
	case kUserInfo:
		if (m_nameChanged)
		{
			// The chat is still signed in under the old name. The flag is raised before Login so
			// that a connection notice from here on counts as the new one; the screen then closes
			// in OnChatConnected, or right here if the sign-in cannot start.
			s->Chat().Logout();
			m_chatSigningInAgain = true;
			if (!s->Chat().Login(user.getUserName(), user.getPassword()))
				m_handler->PopTSLiveState(true);
		}
		else
			m_handler->PopTSLiveState(true);
		break;
	case kChangePasswordRequest:
		user.setPassword(m_password[1]);
		SaveUserInfo(m_bAutoLogin, user.getUserName(), m_password[1], 0);
		// The box is filled in directly and not through ShowBox, which would record the waiting
		// state as the page behind it.
		m_messageBox->SetTitle(GetString(kDoneTitle));
		m_messageBox->SetText(GetString(kPasswordDone));
		m_passwordChanged = true;
		m_subState = kMessageBox;
		break;
	case kAvatarList:
		OnAvatarList();
		break;
	case kDownloadAvatar:
		OnAvatarDownloaded(data, length);
		break;
	case kDeleteAvatar:
		// With a photo pending, the deletion was the first half of a replacement and the upload
		// follows. Otherwise the list is simply fetched again without the deleted entry.
		if (m_uploadPending)
			UploadPhoto();
		else
			user.sendGetAvatarList();
		break;
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
		break;
	}
}

void TSLiveStateProfile::OnRequestFailure(int id, int code)
{
	// Failed keep-alives and avatar downloads stay silent. For other failures m_prevSubState is
	// left alone, so it still names the page that was showing before the wait and dismissing the
	// box returns there.
	if (id != kKeepAlive && id != kDownloadAvatar)
	{
		m_messageBox->SetTitle(GetString(kErrorTitle));
		m_messageBox->SetText(GetErrorString(code));
		m_subState = kMessageBox;
	}
	if (id == kDownloadAvatar && m_downloading >= 0 && m_downloading < m_avatarCount)
	{
		// One retry, then the cell shows the placeholder: a server that keeps failing is not
		// asked again every frame.
		++m_downloadFailures[static_cast<std::size_t>(m_downloading)];
		m_downloading = -1;
	}
	// Any failure abandons a pending photo upload; otherwise a later upload or delete reply would
	// be taken for part of it.
	m_uploadPending = false;
	CheckAvatarList();
	if (id == kChangeNameRequest || id == kChangePasswordRequest || id == kUploadPhoto || id == kUpdateInfo ||
		id == kDownloadAvatar)
		return;
	TSLiveState::OnRequestFailure(id, code);
}

void TSLiveStateProfile::OnChatConnected()
{
	// Only the sign-in under the new name closes the screen: the notice of an earlier sign-in can
	// still be on its way when the name has just changed.
	if (m_nameChanged && m_chatSigningInAgain)
		m_handler->PopTSLiveState(true);
}

// ---- Touch ----------------------------------------------------------------------------------

void TSLiveStateProfile::DismissBox()
{
	if (m_passwordChanged)
	{
		m_passwordChanged = false;
		EnableGo(true);
		m_subState = kMainPage;
	}
	else if (isAvatarChanged)
	{
		isAvatarChanged = false;
		m_uploadPending = true;
		UploadPhoto();
	}
	else
		m_subState = m_prevSubState;
}

// Pages with the common back and go menu pass on events they did not use. The two question pages
// keep events to themselves, and while waiting everything is swallowed so nothing can be tapped
// under the loading sign.
bool TSLiveStateProfile::HandleEvent(_event e)
{
	switch (m_subState)
	{
	case kMainPage:
		return m_mainMenu->HandleEvent(e) || TSLiveState::HandleEvent(e);
	case kAvatarPage:
		return HandleEventSelAvatar(e) || TSLiveState::HandleEvent(e);
	case kCountryPage:
		return HandleEventCountry(e) || TSLiveState::HandleEvent(e);
	case kPasswordPage:
		return m_passwordMenu->HandleEvent(e) || TSLiveState::HandleEvent(e);
	case kConfirm:
		return m_confirmMenu->HandleEvent(e);
	case kReplacePage:
		return HandleEventReplace(e);
	case kMessageBox:
		if (e.kind == CTSLiveTouchpad::kPress)
			DismissBox();
		return true;
	default:
		return true;
	}
}

// ---- The paged grid -------------------------------------------------------------------------

void TSLiveStateProfile::OpenCountryPage()
{
	m_selected = m_countryIndex;
	m_cellCount = kCountries;
	m_cellSize = 63;
	// A cell and its gap make the 81 pixel column step. Four columns without the last gap give the
	// grid width, 4 x 63 + 3 x 18 = 306; a page step is 378, leaving 72 pixels between pages, and
	// 11 pages make 4158.
	m_gap = 18;
	m_pageCount = 11;
	m_gridW = 306;
	m_pageW = 378;
	m_totalW = 4158;
	m_gridX = kCountryGrid.x;
	m_gridY = kCountryGrid.y;
	m_dotX = 160;
	m_dotY = 251;
	m_offset = m_lastOffset = m_page = m_speed = m_stillFrames = 0;
	m_swiping = m_moved = m_flying = m_settling = m_leftPressed = m_rightPressed = false;
	m_target = -1;
	m_subState = kCountryPage;
}

bool TSLiveStateProfile::ArrowPress(int x, int y)
{
	// Arrows respond only when a page is exactly in place, that is when the offset is a whole
	// multiple of the page width; during a glide the press is ignored.
	if (m_pageW <= 0 || m_offset % m_pageW != 0)
		return false;
	if (Contains(kLeftArrow, x, y) && m_page > 0)
		m_leftPressed = true;
	else if (Contains(kRightArrow, x, y) && m_page < m_pageCount - 1 && !m_leftPressed)
		m_rightPressed = true;
	return m_leftPressed || m_rightPressed;
}

// Sliding off an arrow cancels it, and sliding back does not arm it again: only a new press does.
void TSLiveStateProfile::ArrowMove(int x, int y)
{
	if (m_leftPressed && !Contains(kLeftArrow, x, y))
		m_leftPressed = false;
	if (m_rightPressed && !Contains(kRightArrow, x, y))
		m_rightPressed = false;
}

bool TSLiveStateProfile::ArrowRelease()
{
	if (!m_leftPressed && !m_rightPressed)
		return false;
	if (m_leftPressed)
		PageUp();
	else
		PageDown();
	m_leftPressed = m_rightPressed = false;
	return true;
}

void TSLiveStateProfile::GridMove(int x)
{
	// The offset runs from 0 on the first page down to m_pageW - m_totalW on the last. For
	// countries that is 378 - 4158 = -3780, so dragging 100 pixels left from -3700 stops at -3780.
	m_offset += x - m_lastX;
	if (m_offset < m_pageW - m_totalW)
		m_offset = m_pageW - m_totalW;
	if (m_offset > 0)
		m_offset = 0;
	// A one-pixel tremble does not count as a drag, so the release can still pick a cell. A real
	// drag also drops a running flight, whose start position would no longer match the grid.
	if (std::abs(x - m_lastX) > 1)
	{
		m_moved = true;
		m_flying = m_settling = false;
		m_target = -1;
		m_stillFrames = 0;
	}
	m_lastX = x;
}

void TSLiveStateProfile::GridRelease()
{
	m_swiping = false;
	// How far the grid has been pulled past the current page, positive towards later pages. A
	// finger still moving at release turns the page in its direction; a resting one must have
	// pulled more than half the grid width. On page 2 with offset -900, d is 900 - 756 = 144,
	// below 153, so the page stays.
	const int d = -m_offset - m_pageW * m_page;
	if (m_stillFrames < 1 && d > 0 && m_speed < 0)
		PageDown();
	else if (m_stillFrames < 1 && d < 0 && m_speed > 0)
		PageUp();
	else if (d > m_gridW / 2)
		PageDown();
	else if (d < -m_gridW / 2)
		PageUp();
}

void TSLiveStateProfile::UpdateGrid()
{
	if (m_swiping)
	{
		// While the finger is down only the speed per frame is measured. Frames that move two
		// pixels or less are counted as still, which lets GridRelease tell a flick from a drag
		// that had stopped.
		m_speed = m_offset - m_lastOffset;
		m_lastOffset = m_offset;
		m_stillFrames = std::abs(m_speed) <= 2 ? m_stillFrames + 1 : 0;
		return;
	}
	const int target = -m_pageW * m_page;
	// A flick keeps its own speed after release; anything slower is replaced by 20 pixels a frame
	// towards the page.
	if (std::abs(m_speed) <= 2)
		m_speed = target - m_offset < 1 ? -20 : 20;
	// Snaps when less than one step remains, so the grid lands exactly on the page, as ArrowPress
	// requires. Gliding from -100 to -378 takes thirteen steps of 20 to -360, and the remaining 18
	// are covered by the snap.
	if (std::abs(target - m_offset) < std::abs(m_speed))
	{
		m_offset = target;
		m_speed = 0;
		return;
	}
	m_offset += m_speed;
	if (m_offset < m_pageW - m_totalW)
	{
		m_offset = m_pageW - m_totalW;
		m_speed = 0;
	}
	if (m_offset > 0)
	{
		m_offset = 0;
		m_speed = 0;
	}
}

// Starts the picture of a tapped cell on its way to the slot of the current choice. Only the
// distances are stored; UpdateFlight works out the horizontal direction, while vertically it
// always moves up, so the slot has to lie above the cells.
void TSLiveStateProfile::StartFlight(int cell, int fromX, int fromY, int slotX, int slotY)
{
	m_flyX = static_cast<float>(fromX);
	m_flyY = static_cast<float>(fromY);
	m_flyDx = std::fabs(static_cast<float>(fromX - slotX));
	m_flyDy = std::fabs(static_cast<float>(fromY - slotY));
	m_flying = true;
	m_settling = false;
	m_target = cell;
	m_scale = 0.8f;
}

// Moves the flight by a third of its distance per frame, then lets the picture grow back in its
// cell. The choice changes on landing and not on the tap, so a flight cancelled by a drag leaves
// the old choice in place.
void TSLiveStateProfile::UpdateFlight(bool avatarPage)
{
	const _TouchRect& slot = avatarPage ? m_avatarSlot : m_flagSlot;
	const float endScale = avatarPage ? 0.8f : 1.0f;
	if (m_flying)
	{
		if (avatarPage)
			m_scale += 1.0f / 15.0f;
		// With 300 pixels to cover the steps are 100: three frames bring the distance to 0, and
		// the fourth finds it below 100 and lands.
		if (std::fabs(m_flyX - slot.x) < m_flyDx / 3)
		{
			m_flying = false;
			m_settling = true;
			m_scale = 0;
			if (avatarPage)
			{
				m_selected = m_target;
				TSLivePlayerServices* s = Services();
				const char* id = s ? s->User().getUserAvatarId(m_target - 1) : nullptr;
				Copy(m_selAvatarId, sizeof(m_selAvatarId), id);
			}
			else
				m_selected = m_target + 1;
		}
		else
		{
			m_flyX += m_flyX < slot.x ? m_flyDx / 3 : -m_flyDx / 3;
			m_flyY -= m_flyDy / 3;
		}
	}
	else if (m_settling)
	{
		m_scale += 0.1f;
		// Growth runs from 0 in steps of 0.1, eight for avatars and ten for flags. Repeated float
		// additions do not hit the end value exactly, hence the tolerance and the upper limit as a
		// second way out.
		if (std::fabs(m_scale - endScale) < 0.001f || m_scale > endScale + 0.05f)
		{
			m_settling = false;
			m_target = -1;
		}
	}
}

bool TSLiveStateProfile::HandleEventCountry(const _event& e)
{
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		if (Contains(kCountryGrid, e.x, e.y))
		{
			m_lastX = e.x;
			m_swiping = true;
			return true;
		}
		return ArrowPress(e.x, e.y);
	case CTSLiveTouchpad::kMove:
		if (m_swiping)
		{
			GridMove(e.x);
			return true;
		}
		ArrowMove(e.x, e.y);
		return false;
	case CTSLiveTouchpad::kRelease:
		if (m_swiping)
		{
			GridRelease();
			if (m_moved)
			{
				// The release ended a drag, so it must not pick the cell under the finger.
				m_moved = false;
				return true;
			}
			if (Contains(kCountryGrid, e.x, e.y))
			{
				// Cells run down each column of two, then across. On page 2, with the eight cells
				// a page that PaintCountry lays out, a tap at (260, 200) gives column 173 / 81 =
				// 2, row 75 / 63 = 1 and cell 1 + 16 + 4 = 21.
				const int column = (e.x - kCountryGrid.x) / 81;
				const int cell = (e.y - kCountryGrid.y) / 63 + m_page * kCellsPerPage + column * 2;
				if (cell >= 0 && cell < m_cellCount && cell != m_target)
					StartFlight(cell, kCountryGrid.x + 81 * column, kCountryGrid.y + 63 * (cell % 2), m_flagSlot.x,
						m_flagSlot.y);
			}
			return true;
		}
		if (ArrowRelease())
			return true;
		return false;
	default:
		return false;
	}
}

// ---- Frames ---------------------------------------------------------------------------------

void TSLiveStateProfile::UpdateAnimation()
{
	m_mainMenu->Update();
	m_passwordMenu->Update();
	if (m_subState == kConfirm)
		m_confirmMenu->Update();
	// The address may have been emptied in the editor, and the flag must not stay on without one.
	if (m_subState == kMainPage && !*m_email)
		m_emailFlag = false;
	if (m_subState == kCountryPage)
	{
		UpdateGrid();
		UpdateFlight(false);
	}
	else if (m_subState == kAvatarPage)
		UpdateAvatarPage();
	TSLiveState::UpdateAnimation();
}

void TSLiveStateProfile::PaintPage(int subState)
{
	switch (subState)
	{
	case kMainPage:
		PaintMain();
		break;
	case kAvatarPage:
		PaintMain();
		DimScreen(m_handler->GetGraphics());
		PaintSelAvatar();
		break;
	case kCountryPage:
		PaintMain();
		DimScreen(m_handler->GetGraphics());
		PaintCountry();
		break;
	case kPasswordPage:
		PaintPassword();
		break;
	case kConfirm:
		PaintMain();
		PaintSelAvatar();
		PaintDelConfirm();
		break;
	case kReplacePage:
		PaintMain();
		PaintSelAvatar();
		DimScreen(m_handler->GetGraphics());
		PaintReplace();
		break;
	default:
		break;
	}
}

void TSLiveStateProfile::Paint()
{
	m_handler->ClearScreen();
	if (!m_handler->GetGraphics())
		return;
	// Neither state has a page of its own: the page it was entered from is drawn first and the
	// loading sign or box on top. A remembered state outside the four ordinary pages falls back to
	// the main page.
	if (m_subState == kWaiting || m_subState == kMessageBox)
	{
		// The page below; the avatar page without its dimming.
		if (m_prevSubState == kAvatarPage)
		{
			PaintMain();
			PaintSelAvatar();
		}
		else
			PaintPage(m_prevSubState >= kMainPage && m_prevSubState <= kPasswordPage ? m_prevSubState : kMainPage);
		if (m_subState == kWaiting)
			PaintLoading();
		else
			m_messageBox->Repaint(m_handler);
		return;
	}
	PaintPage(m_subState);
}

void TSLiveStateProfile::PaintMain()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	TSLivePlayerServices* s = Services();
	CTSLiveASprite* bg = m_handler->GetASprite(kBG1);
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	if (bg)
		bg->PaintFrame(g, 0, 0, 0, 0);
	if (menu)
		menu->PaintFrame(g, 182, 0, 0, 0);
	if (CTSLiveFont* f = m_handler->GetFont(1))
		f->DrawString(g, GetString(kProfileTitle), 240, 33, kAnchorHCenter | kAnchorVCenter);
	// Shows the avatar chosen on this visit as a preview, and the shared current picture if none
	// was chosen.
	PaintAvatar(m_avatarIndex >= 0 ? GetAvatarPicture(m_avatarIndex) : g_pAvatarImage, 60, 65, 74, 74);
	// The heading keeps the name the service knows, while the row further down shows the edited
	// one, so an unsent change is visible beside the old name.
	if (CTSLiveFont* f = m_handler->GetFont(4))
		f->DrawString(g, s ? s->User().getUserName() : "", 155, 83, kAnchorLeft | kAnchorVCenter, 160);
	if (CTSLiveASprite* flag = m_handler->GetASprite(kFlagSprite))
	{
		g->BeginScale(0.8f, 0.8f, 338, 65);
		flag->PaintFrame(g, m_countryIndex, 338, 65, 0);
		g->EndScale();
	}
	if (CTSLiveFont* f = m_handler->GetFont(3))
	{
		f->DrawString(g, GetString(kNameLabel), 60, 167, kAnchorLeft | kAnchorTop);
		f->DrawString(g, GetString(kPasswordLabel), 60, 200, kAnchorLeft | kAnchorTop);
		f->DrawString(g, GetString(kEmailLabel), 60, 233, kAnchorLeft | kAnchorTop);
		f->DrawString(g, m_userName, 150, 167, kAnchorLeft | kAnchorTop, 160);
		f->DrawString(g, Stars(s ? s->User().getPassword() : "").c_str(), 150, 200, kAnchorLeft | kAnchorTop, 160);
		f->DrawString(g, m_email, 150, 233, kAnchorLeft | kAnchorTop, 160);
	}
	if (menu)
	{
		if (*m_email)
		{
			menu->PaintFrame(g, 131, 103, 266, 0);
			const MenuItem* item = m_mainMenu->GetItemById(kEmailFlag);
			if (item && item->IsSelected())
				menu->PaintFrame(g, 194, 96, 259, 0);
			if (m_emailFlag)
				menu->PaintFrame(g, 132, 103, 266, 0);
		}
		else
			menu->PaintFrame(g, 230, 103, 266, 0);
	}
	if (CTSLiveFont* f = m_handler->GetFont(13))
	{
		// The page has to be laid out first, because the line count passed to the drawing call
		// comes from that layout.
		f->InitPage(GetString(kFlagText), 260);
		f->DrawPage(g, GetString(kFlagText), 150, 279, kAnchorLeft | kAnchorVCenter, f->GetLineCount());
	}
	m_mainMenu->Repaint(m_handler);
	if (CTSLiveASprite* box = m_handler->GetASprite(kTextbox))
	{
		box->PaintFrame(g, 14, 42, 187, 0);
		box->PaintFrame(g, 14, 42, 220, 0);
		box->PaintFrame(g, 14, 42, 253, 0);
	}
	TSLiveState::Paint();
}

void TSLiveStateProfile::PaintPassword()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (CTSLiveASprite* bg = m_handler->GetASprite(kBG1))
		bg->PaintFrame(g, 0, 0, 0, 0);
	if (CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite))
		menu->PaintFrame(g, 182, 0, 0, 0);
	if (CTSLiveFont* f = m_handler->GetFont(1))
		f->DrawString(g, GetString(kPasswordTitle), 240, 33, kAnchorHCenter | kAnchorVCenter);
	m_passwordMenu->Repaint(m_handler);
	if (CTSLiveFont* f = m_handler->GetFont(3))
	{
		for (int i = 0; i < 3; ++i)
		{
			f->DrawString(g, GetString(kOldPasswordLabel + i), 105, 70 + 60 * i, kAnchorLeft | kAnchorTop);
			f->DrawString(g, Stars(m_password[i]).c_str(), 110, 97 + 60 * i, kAnchorLeft | kAnchorTop);
		}
	}
	TSLiveState::Paint();
}

void TSLiveStateProfile::PaintPageDots(int x, int y)
{
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	if (!menu)
		return;
	for (int i = 0; i < m_pageCount; ++i)
		menu->PaintFrame(m_handler->GetGraphics(), i == m_page ? 124 : 125, x + 15 * i, y, 0);
}

void TSLiveStateProfile::PaintArrows(int dx)
{
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	if (!menu)
		return;
	// The arrow towards a missing page is left out, matching the conditions in ArrowPress. The dx
	// argument moves both arrows outwards, the left one by -dx and the right one by dx.
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (m_page > 0)
	{
		if (m_leftPressed)
			menu->PaintFrame(g, 253, -dx, 0, 0);
		else
			menu->PaintAFrame(g, 0, m_frameCount % 6, -dx, 0, 0, 0, 0);
	}
	if (m_page < m_pageCount - 1)
	{
		if (m_rightPressed)
			menu->PaintFrame(g, 254, dx, 0, 0);
		else
			menu->PaintAFrame(g, 1, m_frameCount % 6, dx, 0, 0, 0, 0);
	}
}

void TSLiveStateProfile::PaintCountry()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	CTSLiveASprite* flag = m_handler->GetASprite(kFlagSprite);
	if (menu)
		menu->PaintFrame(g, 120, 0, 0, 0);
	if (flag)
		flag->PaintFrame(g, m_selected, m_flagSlot.x, m_flagSlot.y, 0);
	// Country numbers start at 1 and the texts follow the base id, so country 1 is text 52. The
	// base itself is the caption of the change buttons, which is why 0 draws no name.
	if (m_selected > 0)
		if (CTSLiveFont* f = m_handler->GetFont(2))
			f->DrawString(g, GetString(kCountryName + m_selected), 149, 70, kAnchorLeft | kAnchorVCenter);
	g->SetClip(kCountryGrid.x, kCountryGrid.y, kCountryGrid.w, kCountryGrid.h);
	for (int d = 0; d < m_cellCount && flag; ++d)
	{
		// After each eight cells 54 pixels are added to the four columns: cell 8 lies 4 x 81 + 54
		// = 378 pixels beyond cell 0, exactly one page width.
		const int x = kCountryGrid.x + m_offset + (d / 2) * 81 + (d / 8) * 54;
		const int y = kCountryGrid.y + 63 * (d % 2);
		// Skips cells wholly outside the grid, whose right edge is 87 + 306 = 393, and the cell in
		// flight, which is drawn separately below.
		if (x + 63 < kCountryGrid.x || x > 393 || (m_flying && d == m_target))
			continue;
		if (m_settling && d == m_target)
		{
			// The landed flag grows back in its cell around the cell's middle; the picker's grid
			// is otherwise unchanged.
			g->BeginScale(m_scale, m_scale, x + 31, y + 31);
			flag->PaintFrame(g, d + 1, x, y, 0);
			g->EndScale();
		}
		else
			flag->PaintFrame(g, d + 1, x, y, 0);
	}
	// The clip must be lifted before the flying flag is drawn, since its way to the slot leads out
	// of the grid; the dots and arrows lie outside it as well.
	g->ResetClip();
	PaintPageDots(m_dotX, m_dotY);
	if (m_flying && flag)
		flag->PaintFrame(g, m_target + 1, static_cast<int>(m_flyX), static_cast<int>(m_flyY), 0);
	PaintArrows(5);
	TSLiveState::Paint();
}

} // namespace tslive
