/*
 * Runs signing in, registering, asking for a forgotten password and accepting the terms as one
 * state machine over m_subState. Wait() stamps m_requestStart and keeps the form to return to in
 * m_prevSubState. Each reply then reaches OnRequestSuccess, which sends the next request of the
 * chain, until the chat connects and OnChatConnected pushes the hub. Fail() and the time-out in
 * UpdateAnimation end a wait in the message box. A negative m_requestStart means that nothing is
 * awaited, and late replies are turned away on that ground. The forms share the name and password
 * buffers and the box rectangles.
 */
#include "TSLiveStateLogin.h"
#include "TSLiveStateProfile.h"

#include "CGLImage.h"
#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "PlatformFiles.h"
#include "StringManager.h"
#include "TSLPlatform.h"
#include "TSLivePlayerServices.h"
#include "TSLiveClient.h"
#include "TSLivePasswordStore.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveStateEdit.h"
#include "TSLiveBase64.h"
#include "TSLiveStateMenu.h"
#include "VDApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tslive
{

// The hub, the screen a finished sign-in opens.
namespace
{
TSLiveState* MakeHub(TSLiveStateHandler* handler)
{
	return new TSLiveStateMenu(handler);
}
} // namespace

// With null here OnChatConnected opens neither the hub nor the profile.
TSLiveState* (*TSLiveStateLogin::s_makeHub)(TSLiveStateHandler*) = &MakeHub;
// Used only when the sign-in follows a registration.
TSLiveState* (*TSLiveStateLogin::s_makeProfile)(TSLiveStateHandler*) = &TSLiveStateProfile::Make;

namespace
{
constexpr int kSpriteBG = 0;
constexpr int kSpriteMenu = 1;
// A rectangle of the landscape screen.
constexpr _TouchRect Rect(int x, int y, int w, int h)
{
	_TouchRect r;
	r.x = static_cast<std::int16_t>(x);
	r.y = static_cast<std::int16_t>(y);
	r.w = static_cast<std::int16_t>(w);
	r.h = static_cast<std::int16_t>(h);
	return r;
}
const _TouchRect kTermsArea = Rect(55, 30, 370, 188);
// The words of the terms page's continue button, and the title plate (menu frame 63, 280 x 30
// at (100, 30) where it is drawn at (0, 0)) with the page's name on it: its font and centre.
constexpr int kContinueText = 218, kLogInText = 6, kForgetText = 7, kRegisterText = 15;
constexpr int kTitleFont = 0, kTitleX = 240, kTitleY = 45;

int LanguageIndex()
{
	// A language outside 0 to 5 counts as 0, which bounds the index into LANG_FOR_SERVER and
	// KAV_LANG_MAP.
	const int l = Client().language;
	return l >= 0 && l < 6 ? l : 0;
}

const char* LanguageCode()
{
	return LANG_FOR_SERVER[LanguageIndex()];
}

const char* DeviceText()
{
	return g_pTSLiveInstance ? g_pTSLiveInstance->GetDevice() : nullptr;
}

// An item with its picture and pressed picture, both frames of the menu sprite.
MenuItem* AddItem(Menu& menu, TSVondrelObserver* observer, int id, int text, const _TouchRect& r, int pic, int picX,
	int picY, int sel, int font)
{
	// A negative text, pic or sel leaves that part out. Both pictures share the origin picX, picY,
	// which is separate from the touch rectangle r.
	MenuItem* item = menu.AddMenuItem(observer, id, text >= 0 ? GetString(text) : nullptr, r);
	if (!item)
		return nullptr;
	if (pic >= 0)
		item->SetPic(kSpriteMenu, pic, picX, picY);
	if (sel >= 0)
		item->SetSelPic(kSpriteMenu, sel, picX, picY);
	item->SetFont(font);
	return item;
}

// The pipe-separated field k of a reply, cut to max bytes.
std::string ReplyField(const char* data, int length, int k, std::size_t max)
{
	// Fields count from 0: in "a|b|c" field 1 is "b". An empty reply, or one with fewer than k
	// separators, gives an empty string.
	if (!data || length <= 0)
		return std::string();
	// The reply may end at a terminator before length or have none at all; strnlen covers both.
	const std::string text(data, strnlen(data, static_cast<std::size_t>(length)));
	std::size_t start = 0;
	for (int i = 0; i < k; ++i)
	{
		start = text.find('|', start);
		if (start == std::string::npos)
			return std::string();
		++start;
	}
	const std::size_t end = text.find('|', start);
	return text.substr(start, std::min(max, (end == std::string::npos ? text.size() : end) - start));
}

// The form menus are built on first use, so a null menu simply counts as not held.
bool Held(Menu* menu, int id)
{
	MenuItem* item = menu ? menu->GetItemById(id) : nullptr;
	return item && item->IsSelected();
}

void Wipe(char* buffer, std::size_t size)
{
	std::memset(buffer, 0, size);
}
} // namespace

std::string TSLiveStateLogin::TermsStampFile(const char* name)
{
	// Each player name has a stamp file of its own, such as "gcTime_ann" for ann, so one player's
	// acceptance does not count for another.
	return std::string("gcTime_") + (name ? name : "");
}

TSLiveStateLogin::TSLiveStateLogin(TSLiveStateHandler* handler) : TSLiveState(handler, true)
{
	EnableGo(false);
	// Entering the form wipes the name and password, so this has to come before LoadProfile fills
	// them.
	SetSubState(kLoginForm);
	// The box must exist before StartAutoLogin: without player services that call ends in Fail(),
	// which writes into it.
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);

	m_savedStamp = 0;
	LoadProfile();
	if (m_passwordPending)
	{
		// The secret service is being asked for the password: the screen waits for its answer
		// (UpdateAnimation) as it waits for a sign-in.
		m_bAutoLogin = true;
		// This also starts the time-out, so a password that never arrives ends in the message box
		// like a lost reply.
		Wait(kLoginForm);
	}
	else
		StartAutoLogin();

	m_boxButtons = std::make_unique<Menu>(0, 0);
	AddItem(*m_boxButtons, this, kItemLater, 164, Rect(136, 190, 79, 32), 60, 0, 9, 161, 2);
	AddItem(*m_boxButtons, this, kItemSignInNow, 163, Rect(263, 190, 79, 32), 61, 0, 9, 162, 2);

	const int column = KAV_LANG_MAP[LanguageIndex()];
	m_termsMenu = std::make_unique<Menu>(0, 0);
	m_termsMenu->AddMenuItem(this, kItemAccept, nullptr, Rect(48, 228, 370, 32));
	MenuItem* go = m_termsMenu->AddMenuItem(this, kItemContinue, GetString(kContinueText), Rect(176, 262, 127, 36));
	go->SetPic(kSpriteMenu, 241 + 2 * column, 176, 262);
	go->SetSelPic(kSpriteMenu, 239, 167, 253);
}

TSLiveStateLogin::~TSLiveStateLogin()
{
	Wipe(m_password, sizeof(m_password));
	Wipe(m_repeat, sizeof(m_repeat));
}

TSLivePlayerServices* TSLiveStateLogin::Services() const
{
	return TSLivePlayerServices::Get();
}

void TSLiveStateLogin::SaveProfile()
{
	SaveUserInfo(m_bAutoLogin, m_name, m_password, m_savedStamp);
}

void TSLiveStateLogin::LoadProfile()
{
	// While m_passwordPending stays set the password is not final, and PollPassword reads the
	// profile again.
	ReadUserInfo(m_name, sizeof(m_name), m_password, sizeof(m_password), &m_savedStamp, &m_passwordPending);
}

void TSLiveStateLogin::StartAutoLogin()
{
	// The tick shows the choice the player saved: a remembered password means he chose automatic
	// sign-in, and nothing is remembered unless he ticks it.
	m_bAutoLogin = m_password[0] != 0;
	if (m_bAutoLogin && m_name[0])
	{
		SendLogin(kLoginForm);
		// SendLogin clears this flag, so it is set afterwards. It marks the password as a
		// remembered one, which lets TryNextStoredPassword replace it after a refusal.
		m_storedPassword = true;
	}
	else
		Wipe(m_password, sizeof(m_password));
}

// Returns true when another sign-in is on its way, so that OnRequestFailure keeps the refusal to
// itself. It can run again after each refusal until NextPassword has nothing more to give.
bool TSLiveStateLogin::TryNextStoredPassword(int code)
{
	// Only a refused password (not a server or network failure) makes another one worth trying.
	constexpr int kRefusedPassword = 47;
	std::string next;
	if (!m_storedPassword || code != kRefusedPassword || !TSLivePasswordStore::NextPassword(m_name, next))
		return false;
	VD_WARNING_OUT("the server refused the password kept for \"%s\"; the sign-in tries the other one the password "
				   "store keeps, which is not known to be older",
		m_name);
	Wipe(m_password, sizeof(m_password));
	// At most the buffer's size less one is copied into the wiped buffer, so the last byte stays
	// zero and ends the text.
	std::memcpy(m_password, next.data(), std::min(next.size(), sizeof(m_password) - 1));
	std::fill(next.begin(), next.end(), '\0');
	SendLogin(kLoginForm);
	// Set again because SendLogin has just cleared it; otherwise a second refusal would end the
	// tries.
	m_storedPassword = true;
	return true;
}

void TSLiveStateLogin::PollPassword()
{
	// If the wait has already ended, for instance by the time-out, a late password must not start
	// a sign-in behind the player's back.
	if (!m_passwordPending || m_subState != kWaiting)
		return;
	LoadProfile();
	if (m_passwordPending)
		return;
	StartAutoLogin();
	if (m_subState == kWaiting && !(m_bAutoLogin && m_name[0]))
	{
		// Nothing remembered after all: the form, with the saved name.
		m_requestStart = -1;
		// Assigned directly, since SetSubState would wipe the name that LoadProfile has just read.
		m_subState = kLoginForm;
		EnableGo(false);
	}
}

void TSLiveStateLogin::SetBoxes(int form)
{
	// The forms share these members and box A lies elsewhere on each of them, so the boxes have to
	// be set again before another form is painted.
	if (form == kLoginForm)
	{
		m_boxA = Rect(107, 79, 266, 50);
		m_boxB = Rect(107, 128, 266, 50);
	}
	else if (form == kForgetForm)
		m_boxA = Rect(107, 111, 266, 50);
	else if (form == kRegisterForm)
	{
		m_boxA = Rect(56, 97, 172, 45);
		m_boxD = Rect(251, 97, 172, 45);
		m_boxB = Rect(56, 152, 172, 45);
		m_boxC = Rect(251, 152, 172, 45);
		m_boxE = Rect(56, 205, 250, 40);
	}
}

void TSLiveStateLogin::SetSubState(int s)
{
	// Asking for the current sub-state does nothing: no field is wiped and m_prevSubState stays.
	if (s == m_subState)
		return;
	// A message box over a wait returns to the form that sent the request, not to the wait.
	if (!(s == kMessageBox && m_subState == kWaiting))
		m_prevSubState = m_subState;
	m_subState = s;
	EnableGo(false);
	switch (s)
	{
	case kLoginForm:
		SetBoxes(kLoginForm);
		// Back from the message box the player finds the fields as he typed them. From anywhere
		// else the form opens empty.
		if (m_prevSubState == kMessageBox)
			break;
		if (!m_loginMenu)
		{
			m_loginMenu = std::make_unique<Menu>(0, 0);
			AddItem(*m_loginMenu, this, kItemLogin, 6, Rect(107, 213, 267, 36), 14, 0, 10, 180, 7);
			AddItem(*m_loginMenu, this, kItemRegister, 15, Rect(107, 256, 127, 36), 12, 0, 0, 181, 9);
			AddItem(*m_loginMenu, this, kItemForget, 7, Rect(246, 256, 127, 36), 13, 0, 0, 179, 9);
			m_loginMenu->AddMenuItem(this, kItemAutoLogin, nullptr, Rect(107, 182, 160, 26));
			m_loginMenu->AddMenuItem(this, kItemName, nullptr, m_boxA);
			m_loginMenu->AddMenuItem(this, kItemPassword, nullptr, m_boxB);
		}
		Wipe(m_name, sizeof(m_name));
		Wipe(m_password, sizeof(m_password));
		break;
	case kRegisterForm:
		// A return after an error keeps the typed fields, and the boxes still have this form's
		// places.
		if (m_prevSubState == kMessageBox || m_prevSubState == kWaiting)
			break;
		SetBoxes(kRegisterForm);
		if (!m_registerMenu)
		{
			m_registerMenu = std::make_unique<Menu>(0, 0);
			AddItem(*m_registerMenu, this, kItemCreate, 15, Rect(107, 248, 247, 36), 134, 0, 0, 178, 0);
			m_registerMenu->AddMenuItem(this, kItemRegName, nullptr, m_boxA);
			m_registerMenu->AddMenuItem(this, kItemRegEmail, nullptr, m_boxD);
			m_registerMenu->AddMenuItem(this, kItemRegPassword, nullptr, m_boxB);
			m_registerMenu->AddMenuItem(this, kItemRegRepeat, nullptr, m_boxC);
			m_registerMenu->AddMenuItem(this, kItemRegEmailFlag, nullptr, m_boxE);
		}
		Wipe(m_name, sizeof(m_name));
		Wipe(m_password, sizeof(m_password));
		Wipe(m_repeat, sizeof(m_repeat));
		Wipe(m_email, sizeof(m_email));
		m_emailFlag = false;
		break;
	case kForgetForm:
		// Only this form turns on the go button, whose click arrives as item 1.
		EnableGo(true);
		if (MenuItem* go = m_menu->GetItemById(1))
			go->SetTitle(GetString(42));
		SetBoxes(kForgetForm);
		if (!m_forgetMenu)
		{
			m_forgetMenu = std::make_unique<Menu>(0, 0);
			m_forgetMenu->AddMenuItem(this, kItemForgetName, nullptr, m_boxA);
		}
		Wipe(m_name, sizeof(m_name));
		break;
	case kTermsPage: {
		// Each opening of the page asks for a new acceptance, and the continue button stays off
		// until it is given.
		m_accepted = false;
		const int column = KAV_LANG_MAP[LanguageIndex()];
		if (MenuItem* go = m_termsMenu ? m_termsMenu->GetItemById(kItemContinue) : nullptr)
		{
			go->SetPic(kSpriteMenu, 241 + 2 * column, 176, 262);
			go->SetEnable(false);
		}
		int height = 0;
		// The line count from InitPage times the line height gives the text's height: 40 lines of
		// 12 make 480. The font and the width of 350 must match those in PaintTerms, or the scroll
		// range would not fit the drawn text. Without the font the height is 0 and nothing
		// scrolls.
		if (CTSLiveFont* font = m_handler ? m_handler->GetFont(6) : nullptr)
			height = font->InitPage(m_termsText.c_str(), 350) * font->GetLineHeight();
		LayOutTerms(height);
		break;
	}
	case kMessageBox:
		// The text comes from m_errorCode, so callers set the code before they enter this
		// sub-state.
		m_messageBox->SetTitle(GetString(22));
		m_messageBox->SetText(GetErrorString(m_errorCode));
		break;
	default:
		break;
	}
}

void TSLiveStateLogin::LayOutTerms(int textHeight)
{
	// A new text starts at the top and at rest, whatever the last one was doing.
	m_textHeight = std::max(0, textHeight);
	m_scroll = m_prevScroll = m_lastTouchY = m_scrollSpeed = 0;
	m_dragging = false;
	ScrollThumb(m_textHeight, kTermsWindow, kTermsTrack, 0, m_thumbPos, m_thumbLength);
}

void TSLiveStateLogin::Wait(int before)
{
	// Called during a wait, this only restarts the clock and keeps the form to return to. The
	// handlers in OnRequestSuccess send their next request without calling it, so one kTimeoutMs
	// covers the chain from the last Wait() on.
	m_requestStart = VD_API_GET_TIME();
	if (m_subState != kWaiting)
	{
		m_prevSubState = before;
		m_subState = kWaiting;
		EnableGo(false);
	}
}

void TSLiveStateLogin::Fail(int code)
{
	// Cleared first, so that replies still to come are no longer awaited. The box opens over
	// kWaiting, which leaves m_prevSubState on the form that sent the request.
	m_requestStart = -1;
	m_errorCode = code;
	if (TSLivePlayerServices* s = Services())
		s->Login().StopKeepAlive();
	SetSubState(kMessageBox);
}

void TSLiveStateLogin::SendLogin(int before)
{
	// A typed password is not a remembered one; the callers that send a remembered one set the
	// flag again after this call.
	m_storedPassword = false;
	// Wait() has to come before a possible Fail(), because only from kWaiting does the box lead
	// back to the form given in before.
	Wait(before);
	TSLivePlayerServices* s = Services();
	if (!s)
	{
		Fail(-2);
		return;
	}
	s->Login().SendLogin(m_name, m_password, m_savedStamp, 1, false, DeviceText(), LanguageCode());
}

void TSLiveStateLogin::PushEdit(int title, char* buffer, bool password, unsigned length)
{
	TSLiveState* edit = new TSLiveStateEdit(m_handler, GetString(title), buffer, password, length, false);
	// When the handler turns the screen down, it still belongs to this method, which deletes it
	// and registers this screen again.
	if (!m_handler->PushTSLiveState(edit))
	{
		delete edit;
		RegisterOnlineObject();
	}
}

void TSLiveStateLogin::SendCreate()
{
	// A registration goes out with the country US when none is known.
	if (!tsl_country[0])
		std::strcpy(tsl_country, "US");
	Wait(kRegisterForm);
	if (TSLivePlayerServices* s = Services())
		s->User().sendRegister(m_name, m_password, m_email, tsl_country, m_emailFlag ? 1 : 0, DeviceText(),
			LanguageCode());
	else
		Fail(-2);
}

void TSLiveStateLogin::OnMenuItemClicked(int id)
{
	TSLivePlayerServices* s = Services();
	switch (id)
	{
	// Back leads from the forms and the terms page to the log-in form, and only from there out of
	// the screen. During a wait or under a message box it does nothing.
	case 0:
		if (m_subState == kRegisterForm || m_subState == kForgetForm)
			SetSubState(kLoginForm);
		else if (m_subState == kTermsPage)
		{
			SetBoxes(kLoginForm);
			// The terms were not accepted: the sign-in that found them changed is not kept.
			if (m_termsChanged && s)
				s->Login().StopKeepAlive();
			m_termsChanged = false;
			// Assigned directly, since SetSubState would wipe the name and password of the sign-in
			// that led to the terms.
			m_prevSubState = m_subState;
			m_subState = kLoginForm;
		}
		else if (m_subState == kLoginForm)
		{
			PaintLoading();
			TSLiveState::OnMenuItemClicked(0);
		}
		return;
	case 1:
		if (m_subState != kForgetForm)
			return;
		if (!m_name[0])
		{
			m_errorCode = 46;
			SetSubState(kMessageBox);
			return;
		}
		Wait(kForgetForm);
		if (s)
			s->User().sendRetrievalPassword(m_name);
		else
			Fail(-2);
		return;
	case kItemLogin:
		if (!m_name[0] || !m_password[0])
		{
			m_errorCode = !m_name[0] ? 46 : 47;
			SetSubState(kMessageBox);
			return;
		}
		SendLogin(kLoginForm);
		return;
	case kItemForget:
		SetSubState(kForgetForm);
		return;
	case kItemRegister:
		// Registration begins with the terms: reply 98 opens their page, and its continue button
		// opens the registration form.
		Wait(kLoginForm);
		if (s)
			s->User().sendGetGeneralCondition(LanguageCode());
		else
			Fail(-2);
		return;
	case kItemName:
	case kItemForgetName:
		PushEdit(4, m_name, false, kFieldMax);
		return;
	case kItemPassword:
		PushEdit(5, m_password, true, kFieldMax);
		return;
	case kItemAutoLogin:
		m_bAutoLogin = !m_bAutoLogin;
		return;
	case kItemRegName:
		PushEdit(10, m_name, false, kFieldMax);
		return;
	case kItemRegEmail:
		PushEdit(11, m_email, false, kEmailMax);
		return;
	case kItemRegPassword:
		PushEdit(12, m_password, true, kFieldMax);
		return;
	case kItemRegRepeat:
		PushEdit(13, m_repeat, true, kFieldMax);
		return;
	case kItemRegEmailFlag:
		// The tick can be set only once an address is entered; UpdateAnimation takes it away when
		// the address is emptied.
		m_emailFlag = !m_emailFlag && m_email[0];
		return;
	case kItemCreate: {
		// The first check that fails decides the message. With a name given, "abc" and "abd" as
		// passwords pass the input checks and end in 1000, even if the address is missing too.
		int error = 0;
		if (!m_name[0])
			error = 46;
		else if (!CheckInput(m_name) || !CheckInput(m_password) || !CheckInput(m_repeat))
			error = 1003;
		else if (!m_password[0] || !m_repeat[0])
			error = 1004;
		else if (std::strcmp(m_password, m_repeat) != 0)
			error = 1000;
		else if (!m_email[0])
			error = 54;
		else if (!CheckEmail(m_email))
			error = 55;
		if (error)
		{
			m_errorCode = error;
			SetSubState(kMessageBox);
		}
		else
			SendCreate();
		return;
	}
	case kItemAccept: {
		m_accepted = !m_accepted;
		const int column = KAV_LANG_MAP[LanguageIndex()];
		if (MenuItem* go = m_termsMenu->GetItemById(kItemContinue))
		{
			// Each language column has a pair of pictures, the enabled one first: column 2 uses
			// 244 when accepted and 245 when not.
			go->SetPic(kSpriteMenu, (m_accepted ? 240 : 241) + 2 * column, 176, 262);
			go->SetEnable(m_accepted);
		}
		return;
	}
	case kItemContinue:
		if (!m_accepted)
			return;
		// Two paths end here. When a sign-in found changed terms, their stamp is stored and the
		// chain goes on with the request ChainLogin would have sent next. Otherwise the player
		// came to register and gets the form.
		if (m_termsChanged)
		{
			m_termsChanged = false;
			// The log-in form is painted behind the wait, and after a registration the boxes would
			// still have that form's places.
			SetBoxes(kLoginForm);
			SaveFileToLocal(TermsStampFile(m_name).c_str(), m_termsStamp.data(), static_cast<int>(m_termsStamp.size()));
			Wait(kLoginForm);
			if (s)
				s->User().sendGetAttention();
			else
				Fail(-2);
		}
		else
			SetSubState(kRegisterForm);
		return;
	case kItemSignInNow:
		if (!m_registered)
			return;
		m_registered = false;
		// The sign-in that follows a registration comes back to the registration form.
		SendLogin(kRegisterForm);
		return;
	case kItemLater:
		if (!m_registered)
			return;
		m_registered = false;
		SetSubState(kLoginForm);
		return;
	default:
		TSLiveState::OnMenuItemClicked(id);
		return;
	}
}

// ---- The sign-in chain ----------------------------------------------------------------------

bool TSLiveStateLogin::Awaited(int id)
{
	// The log-out of the hub ends on the log-in form, unless a new sign-in is already under way
	// behind it.
	if (id == 17 && m_requestStart < 0)
		SetSubState(kLoginForm);
	// Keep-alives and the log-out are nobody's wait; nothing else is awaited after the time-out
	// or when nothing was asked.
	return id != 16 && id != 17 && m_requestStart >= 0;
}

// A sign-in passes through replies 15, 99, 73, 74, 86, 85, 81, 101 and 88 in this order, each one
// sending the request for the next. Changed terms put 98 after 15, 85 is left out when
// UploadTrophyData returns a negative value, and 101 when the avatar is already stored locally.
// After 88 the chat takes over.
void TSLiveStateLogin::OnRequestSuccess(int id, char* data, int length)
{
	// Awaited() refuses 16, so the base class has to be given it before that check.
	if (id == 16)
		TSLiveState::OnRequestSuccess(id, data, length);
	if (!Awaited(id))
	{
		// A sign-in that succeeds after the wait was given up is not kept alive.
		if (id == 15)
			if (TSLivePlayerServices* s = Services())
				s->Login().StopKeepAlive();
		return;
	}
	TSLivePlayerServices* s = Services();
	if (!s)
		return;
	switch (id)
	{
	case 15:
		ChainLogin(data, length);
		break;
	case 98:
		// The time-out stops here, since the player may read the terms for as long as he likes.
		m_requestStart = -1;
		m_termsText = ReplyField(data, length, 1, kTermsMax);
		m_termsStamp = ReplyField(data, length, 3, kStampMax);
		SetSubState(kTermsPage);
		break;
	case 99:
		s->Friends().sendGetUserFriendsCount();
		break;
	case 73:
		s->Messages().SendGetMessageCount(-1, 1);
		break;
	case 74:
		s->User().sendGetGameTrophyList(-1);
		break;
	case 86:
		m_trophies = ProcessTrophyList(data, length);
		// A negative result means there is no upload reply to wait for, so the chain moves on at
		// once instead of through 85.
		if (UploadTrophyData(m_trophies, s->User()) < 0)
			ChainUserInfo();
		break;
	case 85:
		ChainUserInfo();
		break;
	case 81: {
		FreeAvatarImage();
		g_pAvatarImage = LoadPicFromLocal(s->User().getAvatarId());
		if (g_pAvatarImage)
			s->User().sendGetAdvRSS(-1);
		else
			s->User().sendDownloadAvatar(s->User().getAvatarId());
		break;
	}
	case 101:
		ChainAvatar(data, length);
		break;
	case 88:
		ChainAdvertisement(data, length);
		break;
	case 11:
		m_messageBox->SetTitle(GetString(241));
		m_messageBox->SetText(GetString(205));
		// Assigned directly, because SetSubState would replace the title and text above with those
		// of an error.
		m_subState = kMessageBox;
		m_prevSubState = kRegisterForm;
		m_registered = true;
		m_requestStart = -1;
		// Filed under the new name, so that the first sign-in does not ask for the same terms
		// again.
		SaveFileToLocal(TermsStampFile(m_name).c_str(), m_termsStamp.data(), static_cast<int>(m_termsStamp.size()));
		break;
	case 52:
		m_messageBox->SetTitle(GetString(241));
		m_messageBox->SetText(GetString(186));
		m_subState = kMessageBox;
		m_prevSubState = kForgetForm;
		m_requestStart = -1;
		// Tells HandleEvent that the next press leads to the log-in form and not back to this one.
		m_passwordSent = true;
		break;
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
		break;
	}
}

void TSLiveStateLogin::ChainLogin(const char* data, int length)
{
	TSLivePlayerServices* s = Services();
	// The session and the profile are saved before the terms are looked at, with the new time
	// stamp.
	s->User().setPassword(m_password);
	s->ShareSession();
	m_savedStamp = s->Login().GetTimeStamp();
	SaveProfile();

	bool gotStamp = false;
	if (data && length > 0)
	{
		// The reply is read as keys followed by their values. "gct|5|un|7|" has four separators:
		// field 0 is a key and takes field 1, then field 2 takes field 3. The inner ++j steps over
		// the value, so a value is not mistaken for a key.
		const int n = static_cast<int>(std::count(data, data + strnlen(data, static_cast<std::size_t>(length)), '|'));
		for (int j = 0; j < n; ++j)
		{
			const std::string key = ReplyField(data, length, j, kStampMax);
			if (key == "gct")
			{
				m_termsStamp = ReplyField(data, length, ++j, kStampMax);
				gotStamp = true;
			}
			else if (key == "un")
				s->User().setUserNumber(ReplyField(data, length, ++j, kStampMax).c_str());
		}
	}

	// Terms count as changed only when the server named a stamp the player has not accepted under
	// this name; a reply without one leaves the terms alone.
	m_termsChanged = false;
	if (gotStamp)
	{
		// A null buffer of length 0 compares as an empty stamp, so a name with nothing stored is
		// shown the terms whenever the server's stamp is not empty. The buffer belongs to this
		// method, which frees it with delete[].
		char* stored = nullptr;
		int storedLength = 0;
		LoadFileFromLocal(TermsStampFile(m_name).c_str(), stored, storedLength);
		m_termsChanged = std::string(stored ? stored : "", static_cast<std::size_t>(storedLength)) != m_termsStamp;
		delete[] stored;
	}
	if (m_termsChanged)
		s->User().sendGetGeneralCondition(LanguageCode());
	else
		s->User().sendGetAttention();
}

void TSLiveStateLogin::ChainUserInfo()
{
	if (TSLivePlayerServices* s = Services())
		s->User().sendGetUserInfo(nullptr);
}

void TSLiveStateLogin::ChainAvatar(const char* data, int length)
{
	TSLivePlayerServices* s = Services();
	FreeAvatarImage();
	std::vector<unsigned char> bytes;
	// The reply's first byte is skipped and the rest is Base64, hence the length above 1. If
	// nothing can be decoded, an empty image takes the avatar's place, nothing is saved and the
	// chain still goes on.
	if (data && length > 1 && TSLiveBase64Decode(data + 1, strnlen(data + 1, length - 1), bytes) &&
		!bytes.empty())
	{
		g_pAvatarImage = new CGLImage(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
		SavePicToLocal(s->User().getAvatarId(), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
	}
	else
		g_pAvatarImage = new CGLImage();
	s->User().sendGetAdvRSS(-1);
}

void TSLiveStateLogin::ChainAdvertisement(const char* data, int length)
{
	TSLivePlayerServices* s = Services();
	TSLiveAdvertisement& ad = GetAdvertisement();
	if (data && length > 0 && data[0])
		ad.Read(data, length);
	std::string path, bytes, error;
	constexpr std::size_t kMaxPicture = 1 << 20;
	// The picture is read from the local ad.png, with a limit of 1 << 20, or 1048576, bytes.
	// Without a usable file the advertisement keeps the picture it has.
	if (TSLGetConfigFilePath(path, "ad.png") && Platform_ReadFile(path, kMaxPicture, bytes, error) && !bytes.empty())
		ad.picture = std::make_unique<CGLImage>(bytes.data(), static_cast<int>(bytes.size()));
	// The last step of the chain: success arrives in OnChatConnected, and a login that cannot
	// start is treated like a disconnect.
	if (!s->Chat().Login(s->User().getUserName(), s->User().getPassword()))
		OnChatDisconnect(-2);
}

void TSLiveStateLogin::OnChatConnected()
{
	TSLivePlayerServices* s = Services();
	if (m_requestStart < 0)
	{
		// The wait was given up: the player stays on the log-in form, signed out of the chat.
		if (s && m_subState != kWaiting)
			s->Chat().Logout();
		return;
	}
	// Read now, because the SetSubState call below overwrites m_prevSubState.
	const bool afterRegistration = m_prevSubState == kRegisterForm;
	m_requestStart = -1;
	// The name stays for the next sign-in; the password goes.
	char name[sizeof(m_name)];
	std::memcpy(name, m_name, sizeof(name));
	SetSubState(kLoginForm);
	std::memcpy(m_name, name, sizeof(name));
	if (TSLiveState* hub = s_makeHub ? s_makeHub(m_handler) : nullptr)
	{
		// A screen the handler does not take is deleted here. The profile is pushed after the hub
		// and so lies on top of it.
		if (!m_handler->PushTSLiveState(hub))
		{
			delete hub;
			return;
		}
		if (TSLiveState* profile = afterRegistration && s_makeProfile ? s_makeProfile(m_handler) : nullptr)
		{
			if (!m_handler->PushTSLiveState(profile))
				delete profile;
		}
	}
}

void TSLiveStateLogin::OnChatDisconnect(int reason)
{
	if (m_subState != kWaiting)
		return;
	// A chat failure leads back to the log-in form, even when the sign-in followed a registration.
	m_prevSubState = kLoginForm;
	Fail(reason);
}

void TSLiveStateLogin::OnRequestFailure(int id, int code)
{
	if (id == 16)
		TSLiveState::OnRequestFailure(id, code);
	// Awaited() is asked first, so a refusal that comes after the time-out does not start another
	// sign-in.
	if (Awaited(id) && !(id == 15 && TryNextStoredPassword(code)))
		Fail(code);
}

// ---- Touches and frames ---------------------------------------------------------------------

bool TSLiveStateLogin::HandleEvent(_event e)
{
	switch (m_subState)
	{
	case kLoginForm:
	case kRegisterForm:
	case kForgetForm: {
		Menu* form = m_subState == kLoginForm ? m_loginMenu.get()
			: m_subState == kRegisterForm     ? m_registerMenu.get()
											  : m_forgetMenu.get();
		if (form && form->HandleEvent(e))
			return true;
		return TSLiveState::HandleEvent(e);
	}
	case kWaiting:
		// Touches are ignored during a wait; only an answer, a failure or the time-out ends it.
		return false;
	case kTermsPage: {
		if (m_termsMenu->HandleEvent(e))
			return true;
		const bool inside = Contains(kTermsArea, e.x, e.y);
		if (e.kind == CTSLiveTouchpad::kPress)
		{
			if (inside)
			{
				m_dragging = true;
				m_lastTouchY = e.y;
			}
		}
		else if (e.kind == CTSLiveTouchpad::kMove)
		{
			if (!inside)
			{
				m_dragging = false;
				return true;
			}
			m_prevScroll = m_scroll;
			// Moving the finger up moves the text on: from y 200 to y 190 adds 10 to m_scroll.
			ScrollTermsBy(m_lastTouchY - e.y);
			m_lastTouchY = e.y;
			return true;
		}
		else if (e.kind == CTSLiveTouchpad::kRelease)
			m_dragging = false;
		return TSLiveState::HandleEvent(e);
	}
	case kMessageBox:
		// After a registration only the two buttons close the box; any other message goes away
		// with a press anywhere.
		if (m_registered)
			return m_boxButtons->HandleEvent(e);
		if (e.kind != CTSLiveTouchpad::kPress)
			return false;
		if (m_passwordSent)
		{
			m_passwordSent = false;
			// Steps off the message box first, since SetSubState skips the form's setup when it
			// comes from the box. This way the log-in form opens with empty fields.
			m_subState = kForgetForm;
			SetSubState(kLoginForm);
		}
		else
			SetSubState(m_prevSubState);
		return true;
	default:
		return false;
	}
}

void TSLiveStateLogin::ScrollTermsBy(int delta)
{
	// The range is the part of the text that does not fit the window, or 0 if it all fits. With a
	// range of 300, a step of 20 from 290 stops at 300 and ends the glide.
	const int range = std::max(0, m_textHeight - kTermsWindow);
	m_scroll += delta;
	if (m_scroll <= 0 || m_scroll >= range)
	{
		m_scroll = std::clamp(m_scroll, 0, range);
		m_scrollSpeed = 0;
	}
}

void TSLiveStateLogin::UpdateAnimation()
{
	PollPassword();
	for (Menu* form : {m_loginMenu.get(), m_registerMenu.get(), m_forgetMenu.get()})
	{
		// A menu that reports true ends this update at once; the time-out check and the base class
		// wait for the next call.
		if (form && form->Update())
			return;
	}
	if (!m_email[0])
		m_emailFlag = false;
	if (m_registered)
		m_boxButtons->Update();
	if (m_subState == kTermsPage)
	{
		if (m_dragging)
		{
			// During a drag the speed is the distance moved since the last update, and the glide
			// starts with it on release.
			m_scrollSpeed = m_scroll - m_prevScroll;
			m_prevScroll = m_scroll;
		}
		else if (m_scrollSpeed != 0)
		{
			// Each update takes 5 off the speed before scrolling: at 12 the text moves 7, then 2,
			// and then rests.
			if (m_scrollSpeed >= -5 && m_scrollSpeed <= 5)
				m_scrollSpeed = 0;
			else
				m_scrollSpeed += m_scrollSpeed > 0 ? -5 : 5;
			ScrollTermsBy(m_scrollSpeed);
		}
		m_termsMenu->Update();
	}
	if (m_requestStart >= 0 && VD_API_GET_TIME() - m_requestStart > kTimeoutMs)
	{
		m_requestStart = -1;
		// The time-out's failure must reach the form even though nothing is awaited any more.
		m_errorCode = 41;
		if (TSLivePlayerServices* s = Services())
			s->Login().StopKeepAlive();
		SetSubState(kMessageBox);
		// Cancelled last: with m_requestStart already negative, a failure reported by the
		// cancelling is not awaited and cannot replace error 41.
		CancelRequest();
	}
	TSLiveState::UpdateAnimation();
}

void TSLiveStateLogin::SwitchState()
{
	// The other forms use the same buffers for their own input, so the profile is saved only from
	// the log-in form.
	if (m_subState == kLoginForm)
		SaveProfile();
	// Replies that arrive after the switch are no longer awaited.
	m_requestStart = -1;
}

// ---- Painting -------------------------------------------------------------------------------

void TSLiveStateLogin::Paint()
{
	m_handler->ClearScreen();
	switch (m_subState)
	{
	case kWaiting:
		// The form beneath is drawn from m_prevSubState, which therefore has to name a form or the
		// terms page; PaintForm draws nothing for any other value.
		PaintForm(m_prevSubState);
		PaintLoading();
		break;
	case kMessageBox:
		PaintForm(m_prevSubState);
		m_messageBox->Repaint(m_handler);
		if (m_registered)
			m_boxButtons->Repaint(m_handler);
		break;
	default:
		PaintForm(m_subState);
		break;
	}
}

// Holds the handler and graphics for the length of one PaintForm call without owning them. A
// missing sprite, font or text is passed over, so the rest of the page is still drawn.
struct TSLiveStateLogin::Painter
{
	TSLiveStateHandler* h;
	CTSLiveGraphics* g;
	void Frame(int sprite, int frame, int x, int y) const
	{
		if (CTSLiveASprite* sp = h->GetASprite(sprite))
			sp->PaintFrame(g, frame, x, y, 0);
	}
	void Text(int font, const char* text, int x, int y, int anchor, int maxWidth = 0) const
	{
		CTSLiveFont* f = h->GetFont(font);
		if (!f || !text)
			return;
		// A maxWidth of 0 draws without a limit.
		if (maxWidth > 0)
			f->DrawString(g, text, x, y, anchor, maxWidth);
		else
			f->DrawString(g, text, x, y, anchor);
	}
	// The title plate drawn dy lower than its place, the page's name on it.
	void Title(int text, int dy) const
	{
		Frame(kSpriteMenu, 63, 0, dy);
		Text(kTitleFont, GetString(text), kTitleX, kTitleY + dy, kAnchorHCenter | kAnchorVCenter, 270);
	}
	void Page(int font, const char* text, int width, int x, int y, int anchor) const
	{
		CTSLiveFont* f = h->GetFont(font);
		if (!f || !text)
			return;
		// InitPage breaks the text into lines for this width, and DrawPage needs its result to
		// draw them.
		f->DrawPage(g, text, x, y, anchor, f->InitPage(text, width));
	}
};

namespace
{
std::string Stars(const char* text)
{
	// One star for each byte, so the password's text never reaches the drawing calls.
	return std::string(std::strlen(text), '*');
}
} // namespace

void TSLiveStateLogin::PaintForm(int s)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	const Painter p{m_handler, g};
	Menu* menu = nullptr;
	switch (s)
	{
	case kLoginForm:
		menu = m_loginMenu.get();
		break;
	case kRegisterForm:
		menu = m_registerMenu.get();
		break;
	case kForgetForm:
		menu = m_forgetMenu.get();
		break;
	case kTermsPage:
		menu = m_termsMenu.get();
		break;
	default:
		return;
	}
	// The order matters: background and frame first, then the form's fields, its menu on top of
	// them and the base class's part last.
	p.Frame(kSpriteBG, 0, 0, 0);
	p.Frame(kSpriteMenu, 0, 0, 0);
	if (s == kLoginForm)
		PaintLogin(p);
	else if (s == kRegisterForm)
		PaintRegister(p);
	else if (s == kForgetForm)
		PaintForget(p);
	else
		PaintTerms(p);
	if (menu)
		menu->Repaint(m_handler);
	TSLiveState::Paint();
}

void TSLiveStateLogin::PaintLogin(const Painter& p)
{
	p.Frame(kSpriteMenu, 8, 0, -15);
	p.Title(kLogInText, -8);
	p.Text(3, GetString(4), m_boxA.x, m_boxA.y + 5, kAnchorLeft | kAnchorTop);
	if (Held(m_loginMenu.get(), kItemName))
		p.Frame(kSpriteMenu, 184, 0, -15);
	// The name is centred in the lower part of the box, under its label: 79 + 12 + 50 / 2 puts it
	// at y 116.
	p.Text(3, m_name, m_boxA.x + 5, m_boxA.y + 12 + m_boxA.h / 2, kAnchorVCenter, m_boxA.w);
	p.Text(3, GetString(5), m_boxB.x, m_boxB.y + 5, kAnchorLeft | kAnchorTop);
	if (Held(m_loginMenu.get(), kItemPassword))
		p.Frame(kSpriteMenu, 185, 0, -15);
	p.Text(3, Stars(m_password).c_str(), m_boxB.x + 5, m_boxB.y + 12 + m_boxB.h / 2, kAnchorVCenter);
	p.Frame(kSpriteMenu, 131, 107, 182);
	if (Held(m_loginMenu.get(), kItemAutoLogin))
		p.Frame(kSpriteMenu, 194, 100, 175);
	// The tick is a picture of its own, laid over the empty box drawn above.
	if (m_bAutoLogin)
		p.Frame(kSpriteMenu, 132, 107, 182);
	p.Text(3, GetString(46), 145, 195, kAnchorVCenter | kAnchorLeft);
}

void TSLiveStateLogin::PaintForget(const Painter& p)
{
	p.Frame(kSpriteMenu, 130, m_boxA.x, m_boxA.y + 25);
	p.Title(kForgetText, 0);
	p.Text(3, GetString(4), m_boxA.x, m_boxA.y + 5, kAnchorLeft | kAnchorTop);
	if (Held(m_forgetMenu.get(), kItemForgetName))
		p.Frame(kSpriteMenu, 186, 0, 0);
	p.Text(3, m_name, m_boxA.x + 5, m_boxA.y + 14 + m_boxA.h / 2, kAnchorVCenter);
	p.Page(6, GetString(8), m_boxA.w, m_boxA.x, m_boxA.y + m_boxA.h + 20, kAnchorLeft);
}

void TSLiveStateLogin::PaintRegister(const Painter& p)
{
	p.Title(kRegisterText, 0);
	p.Frame(kSpriteMenu, 127, 0, 0);
	struct Field
	{
		int text;
		const _TouchRect& box;
		int item, highlight;
		// Held by value, because Stars() returns a temporary that would be gone by the time the
		// loop draws it.
		std::string value;
	};
	const Field fields[] = {{10, m_boxA, kItemRegName, 187, m_name}, {11, m_boxD, kItemRegEmail, 188, m_email},
		{12, m_boxB, kItemRegPassword, 189, Stars(m_password)}, {13, m_boxC, kItemRegRepeat, 190, Stars(m_repeat)}};
	for (const Field& f : fields)
	{
		p.Text(3, GetString(f.text), f.box.x, f.box.y + 5, kAnchorLeft | kAnchorTop);
		p.Text(3, f.value.c_str(), f.box.x + 5, f.box.y + 11 + f.box.h / 2, kAnchorVCenter | kAnchorLeft, f.box.w - 10);
		if (Held(m_registerMenu.get(), f.item))
			p.Frame(kSpriteMenu, f.highlight, 0, 0);
	}
	// Without an address another picture takes the place of the tick box, matching the click that
	// has no effect then.
	if (!m_email[0])
		p.Frame(kSpriteMenu, 230, 56, 220);
	else
	{
		p.Frame(kSpriteMenu, 128, 0, 0);
		if (Held(m_registerMenu.get(), kItemRegEmailFlag))
			p.Frame(kSpriteMenu, 195, 0, 0);
		if (m_emailFlag)
			p.Frame(kSpriteMenu, 129, 0, 0);
	}
	p.Page(13, GetString(14), 280, m_boxE.x + 30, m_boxE.y + 8 + m_boxE.h / 2, kAnchorVCenter | kAnchorLeft);
}

void TSLiveStateLogin::PaintTerms(const Painter& p)
{
	p.Frame(kSpriteMenu, 250, 50, 24);
	p.Frame(kSpriteMenu, 131, 48, 228);
	if (Held(m_termsMenu.get(), kItemAccept))
		p.Frame(kSpriteMenu, 194, 41, 221);
	if (m_accepted)
		p.Frame(kSpriteMenu, 132, 48, 228);
	p.Page(13, GetString(203), 340, 83, 240, kAnchorVCenter | kAnchorLeft);
	// The text is drawn whole, shifted up by m_scroll, and the clip cuts it to the window: at a
	// scroll of 40 it begins at y -10.
	p.g->SetClip(55, 30, 400, kTermsWindow);
	p.Page(6, m_termsText.c_str(), 350, 55, 30 - m_scroll, kAnchorLeft | kAnchorTop);
	// The scroll bar begins 5 above the text window and has its own height, so it needs its own
	// clip.
	p.g->SetClip(55, 25, 400, kTermsTrack);
	// A text that fits has no thumb to move: it fills the track from the top.
	ScrollThumb(m_textHeight, kTermsWindow, kTermsTrack, m_scroll, m_thumbPos, m_thumbLength);
	p.Frame(kSpriteMenu, 68, 420, 25);
	// The thumb is built from pieces set 10 apart. A length of 47 takes four, and a fifth at
	// m_thumbPos + 62 overlaps the fourth so that the thumb ends exactly at its length.
	for (int i = 0; i < m_thumbLength / 10; ++i)
		p.Frame(kSpriteMenu, 183, 420, m_thumbPos + 25 + 10 * i);
	if (m_thumbLength % 10 > 0)
		p.Frame(kSpriteMenu, 183, 420, m_thumbPos + m_thumbLength + 15);
	// The menu and the base class paint after this and must not be cut to the scroll bar's area.
	p.g->ResetClip();
}

} // namespace tslive
