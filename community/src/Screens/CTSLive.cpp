/*
 * Runs the client's screens as a stack and drives the one on top. Touches are only noted when they
 * arrive; each Update hands them to the touchpad, deletes screens popped earlier, puts a waiting
 * invitation or disconnect screen on top, then lets the top screen animate, handle its event and
 * paint. Popping never deletes at once, so a screen may pop itself from its own methods. Fonts,
 * sprites and texts are loaded by the first Update and shared through the client context, which
 * holds bare pointers that the destructor takes back.
 */
#include "CTSLive.h"
#include "PlatformLog.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "TSLiveStream.h"
#include "StringManager.h"
#include "TSLPlatform.h"
#include "TSLiveClient.h"
#include "TSLiveResFile.h"
#include "TSLiveSignInData.h"
#include "TSLivePhotoPicker.h"
#include "TSLiveStateChatInvitation.h"
#include "TSLiveStateDisconnect.h"
#include "TSLiveStateLogin.h"
#include "TSLiveUtil.h"
#include "TSVondrelSocket.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tslive
{

CTSLive* g_pTSLiveInstance = nullptr;
// Optional makers for three kinds of screen. While one is null, the built-in screen is made:
// TSLiveStateLogin first, TSLiveStateDisconnect or TSLiveStateChatInvitation later.
TSLiveState* (*CTSLive::s_makeFirstScreen)(TSLiveStateHandler*) = nullptr;
TSLiveState* (*CTSLive::s_makeDisconnect)(TSLiveStateHandler*, TSLiveState*) = nullptr;
TSLiveInvitationOverlay* (*CTSLive::s_makeInvitation)(TSLiveStateHandler*, TSLiveState*) = nullptr;

namespace
{
// The order is the index GetASprite takes. A name has room for 19 characters and its NUL.
const char k_sprites_name[CTSLive::kSprites][20] = {"BG1", "menu", "flag", "textbox", "evaluate"};
} // namespace

// Entry i belongs to the font named with i + 1: the -5 at index 2 is for "font3".
const int CTSLive::kFontCharSpacing[CTSLive::kFonts] = {-6, 0, -5, 1, 0, 0, 0, -6, 0, -5, 0, 0, 0, 0};

// Nothing is loaded here; that waits for the first Update. A null device is stored as an empty
// text, and m_hasDevice keeps the two cases apart.
CTSLive::CTSLive(void* application, void* window, void* view, int language, const char* device,
	bool leaderboard)
	: m_application(application), m_window(window), m_view(view), m_language(language),
	  m_device(device ? device : ""), m_hasDevice(device != nullptr), m_leaderboard(leaderboard)
{
	g_pTSLiveInstance = this;
	CIPhoneSocket::Startup();
	Client().language = language;
	checkLocal();
}

CTSLive::~CTSLive()
{
	// An open photo library closes as a cancel: no picture, no callback.
	TSLiveUtil::EndPhotoLibrary(nullptr);
	// Screens first: their destructors still reach the root, the fonts and the services.
	for (int i = m_count; i >= 1; --i)
	{
		// The slot is emptied and the count lowered before the delete, so a destructor that looks
		// at the stack no longer finds its own screen there.
		TSLiveState* s = m_stack[i];
		m_stack[i] = nullptr;
		m_count = i - 1;
		// A stacked overlay is the same object as m_invitation; clearing the pointer keeps the
		// delete after the loop from freeing it twice.
		if (s == m_invitation)
			m_invitation = nullptr;
		delete s;
	}
	DeletePopped();
	delete m_invitation;
	m_invitation = nullptr;
	ReleaseSignInData();
	CIPhoneSocket::Clearup();

	ClientContext& context = Client();
	// The context is shared, so an entry is cleared only if it still points at this object's part.
	if (context.strings == m_strings.get())
		context.strings = nullptr;
	for (auto& sprite : m_sprites)
		sprite.reset();
	for (auto& font : m_fonts)
		font.reset();
	CTSLiveFont::SetExtraCharacters({});
	if (context.images == m_images.get())
		context.images = nullptr;
	// The manager was given a bare pointer, so the pack has to leave its list before it is freed.
	if (m_resources && m_pack)
		m_resources->RemoveResFile(m_pack.get());
	if (context.resources == m_resources.get())
		context.resources = nullptr;
	m_pack.reset();
	m_resources.reset();
	m_graphics.reset();
	if (g_pTSLiveInstance == this)
		g_pTSLiveInstance = nullptr;
}

void CTSLive::SetLanguage(int language)
{
	m_language = language;
	Client().language = language;
}

void CTSLive::SetOrientation(int orientation)
{
	tslSetOrientation(orientation);
}

// Keeps a tap that begins and ends between two Updates. Down then up sets m_pressUnseen and
// m_releaseWaiting while m_touchPressed stays true; the next Update shows the touchpad a press,
// and the one after it a release.
void CTSLive::handleTouch(float x, float y, bool pressed)
{
	m_touchX = x;
	m_touchY = y;
	if (pressed)
	{
		// Only a change from released to pressed counts as a new press; a finger that moves while
		// down does not set the flag.
		m_pressUnseen = m_pressUnseen || !m_touchPressed;
		m_touchPressed = true;
		// A new press before the next Update withdraws the waiting release, so the touch goes on
		// as one.
		m_releaseWaiting = false;
	}
	else if (m_pressUnseen)
		m_releaseWaiting = true;
	else
		m_touchPressed = false;
}

// Graphics handed over before the first Update make Initialize skip the display, packs, fonts,
// sprites and strings; GetFont and GetASprite then return null.
void CTSLive::UseGraphics(std::unique_ptr<CTSLiveGraphics> graphics)
{
	m_graphics = std::move(graphics);
	if (!m_touchpad)
		m_touchpad = std::make_unique<CTSLiveTouchpad>();
}

void CTSLive::Initialize()
{
	m_initialized = true;
	if (!m_graphics)
	{
		m_display = std::make_unique<CTSLiveDisplay>();
		m_display->InitializeScreen();
		m_graphics = std::make_unique<CTSLiveGraphicsGL>();
		m_display->SetDisplayMode(0);
		m_camera.Init(this, false);
		m_renderer.InvertAspect(this, nullptr);
		m_renderer.InvertAspect(this, nullptr);

		ClientContext& context = Client();
		// The context must know the image cache and the resource manager before fonts and sprites
		// load, because those are asked for by name alone.
		m_images = std::make_unique<CTSLiveImageCache>();
		context.images = m_images.get();
		m_resources = std::make_unique<CTSLiveResourceManager>();
		context.resources = m_resources.get();

		m_pack = std::make_unique<CTSLiveResFile>();
		const bool fonts = m_pack->Open("tsl_font.pak");
		if (fonts)
			m_resources->AddResFile(m_pack.get());
		InitFont();
		// One pack object serves two files in turn, so the font pack leaves the manager's list
		// before it is closed and reopened on the resources.
		if (fonts)
			m_resources->RemoveResFile(m_pack.get());
		m_pack->Close();
		if (m_pack->Open("tsl_res.pak"))
			m_resources->AddResFile(m_pack.get());
		else
			m_pack.reset();

		for (int i = 0; i < kSprites; ++i)
			m_sprites[i] = std::make_unique<CTSLiveASprite>(k_sprites_name[i], nullptr, 1, false);

		m_strings = std::make_unique<StringManager>();
		// This pack is local and must be off the manager's list before the block ends, or the list
		// would point at a destroyed object.
		CTSLiveResFile strings;
		const bool stringPack = strings.Open("tsl_str.pak");
		if (stringPack)
			m_resources->AddResFile(&strings);
		m_strings->load();
		if (stringPack)
			m_resources->RemoveResFile(&strings);
		context.strings = m_strings.get();
	}
	if (!m_touchpad)
		m_touchpad = std::make_unique<CTSLiveTouchpad>();

	TSLiveState* first = s_makeFirstScreen ? s_makeFirstScreen(this) : new TSLiveStateLogin(this);
	// A refused push leaves the screen with the caller, which has to delete it.
	if (first && !PushTSLiveState(first))
		delete first;
}

void CTSLive::InitFont()
{
	for (int i = 0; i < kFonts; ++i)
	{
		char name[16];
		std::snprintf(name, sizeof(name), "font%d", i + 1);
		m_fonts[i] = std::make_unique<CTSLiveFont>();
		m_fonts[i]->Load(name, "font");
		m_fonts[i]->SetCharSpacing(kFontCharSpacing[i]);
	}
	// The characters of the glyphs past the font's table (the Japanese texts' kana and kanji):
	// "font.chr" holds their codes, 16 bits each, in glyph order.
	CTSLiveMemoryStream chr("font.chr");
	std::vector<std::uint32_t> extra;
	// Reads whole pairs only: 5 bytes give two codes and the odd byte is ignored. An empty file
	// gives an empty list.
	for (int i = 0; i + 1 < chr.GetLength(); i += 2)
		extra.push_back(static_cast<std::uint32_t>(chr.ReadUShortLE()));
	CTSLiveFont::SetExtraCharacters(extra);
}

// The stack takes over the screen only when this returns true. Slots count from 1, so
// m_stack[m_count] is the top and a count of 0 means no screen.
bool CTSLive::PushTSLiveState(TSLiveState* state)
{
	if (!state || m_count >= kMaxScreens)
	{
		Platform_Log(PlatformLogLevel::Information, "Too more game state! Push failed!");
		return false;
	}
	m_stack[++m_count] = state;
	return true;
}

bool CTSLive::PopTSLiveState(bool switchState)
{
	if (m_count < 1)
		return false;
	// Parked rather than deleted, since the call may come from one of the screen's own methods.
	// The next Update frees it.
	m_popped.push_back(m_stack[m_count]);
	m_stack[m_count] = nullptr;
	--m_count;
	if (TSLiveState* top = GetCurState())
	{
		// The uncovered screen drops its old request and registers again, because the screen above
		// may have registered itself in the meantime.
		top->CancelRequest();
		top->RegisterOnlineObject();
		if (switchState)
			top->SwitchState();
	}
	return true;
}

void CTSLive::DeletePopped()
{
	// A screen's destructor may pop or push again: take the list first.
	while (!m_popped.empty())
	{
		std::vector<TSLiveState*> popped;
		popped.swap(m_popped);
		for (TSLiveState* s : popped)
		{
			if (s == m_invitation)
				m_invitation = nullptr;
			delete s;
		}
	}
}

bool CTSLive::IsStacked(const TSLiveState* state) const
{
	// A null state is never stacked, so callers may pass m_invitation without testing it.
	for (int i = 1; state && i <= m_count; ++i)
		if (m_stack[i] == state)
			return true;
	return false;
}

void CTSLive::ForgetInvitationOverlay(TSLiveInvitationOverlay* overlay)
{
	// Any overlay that goes ends the root's reference to one on the stack: after an invitation
	// accepted without a chat screen, the root still names the emptied overlay under the new chat
	// screen while the rest are answered over it; once they are, an invitation put there would
	// never be seen, and that overlay goes by itself when it is the top again. An overlay not
	// stacked yet is the root's own and stays.
	if (m_invitation == overlay || IsStacked(m_invitation))
		m_invitation = nullptr;
}

TSLiveState* CTSLive::GetChatState()
{
	for (int i = 1; i <= m_count; ++i)
	{
		if (m_stack[i] && m_stack[i]->State() == TSLiveState::kChat)
			return m_stack[i];
	}
	// A popped chat screen still exists until DeletePopped runs, so it is looked for too, after
	// the stack.
	for (TSLiveState* s : m_popped)
	{
		if (s->State() == TSLiveState::kChat)
			return s;
	}
	return nullptr;
}

bool CTSLive::QueueInvitation(TSLiveState* returnTo, const char* room, const char* invitor, const char* reason)
{
	// One overlay collects all waiting invitations: returnTo matters only for the call that
	// creates it. Update puts the overlay on the stack later.
	if (!m_invitation)
	{
		m_invitation = s_makeInvitation ? s_makeInvitation(this, returnTo) : TSLiveStateChatInvitation::Make(this, returnTo);
		if (!m_invitation)
			return false;
	}
	m_invitation->PushInvitation(room, invitor, reason);
	return true;
}

bool CTSLive::Update()
{
	if (!m_initialized)
		Initialize();

	_event e;
	m_touchpad->Update(m_touchX, m_touchY, m_touchPressed);
	m_touchpad->SetTouchEvent(e);
	// Reset only after the touchpad has read the press; a release that waited takes effect now and
	// is seen by the next Update.
	m_pressUnseen = false;
	if (m_releaseWaiting)
	{
		m_releaseWaiting = false;
		m_touchPressed = false;
	}
	// Taken and cleared at once, so a back key that arrives while the photo library shows is
	// dropped, not saved for the screen beneath.
	const bool backKey = m_backKey;
	m_backKey = false;

	if (!m_popped.empty())
	{
		// Done before any screen is called in this Update. An overlay still off the stack may name
		// a screen deleted here, so it is then given the current top.
		DeletePopped();
		// An overlay on the stack keeps the screen under it.
		if (m_invitation && !IsStacked(m_invitation))
			m_invitation->SetLastState(GetCurState());
	}
	if (m_count == 0)
	{
		TerminateGame();
		return m_terminate;
	}

	// The photo library hides the screens while it shows.
	if (TSLiveUtil::UpdatePhotoLibrary(e))
	{
		Paint();
		return m_terminate;
	}

	TSLiveState* top = GetCurState();
	if (m_invitation && top != m_invitation && top->State() != TSLiveState::kChatInvitation && !top->IsProcess())
	{
		// If the stack is full the overlay stays in m_invitation and is tried again at the next
		// Update.
		if (!IsStacked(m_invitation) && PushTSLiveState(m_invitation))
		{
			m_invitation->CancelRequest();
			m_invitation->RegisterOnlineObject();
		}
	}
	top = GetCurState();
	// While a disconnect screen is on top the request stays queued, so two are not piled directly
	// on each other.
	if (m_disconnectQueued && top->State() != TSLiveState::kDisconnect)
	{
		m_disconnectQueued = false;
		// Made now, over the screen on top now: the screen that asked may be gone already.
		TSLiveState* screen = s_makeDisconnect ? s_makeDisconnect(this, top) : TSLiveStateDisconnect::Make(this, top);
		if (screen && !PushTSLiveState(screen))
			delete screen;
	}

	GetCurState()->UpdateAnimation();
	// The animation may have popped or pushed screens, so the top is looked up again. If OnBackKey
	// pops the screen, the object still lives until the next Update and can take the event.
	if (TSLiveState* now = GetCurState())
	{
		if (backKey)
			now->OnBackKey();
		now->HandleEvent(e);
	}
	Paint();
	return m_terminate;
}

void CTSLive::Paint()
{
	if (!m_graphics)
		return;
	m_graphics->BeginDraw2D(320, 480);
	m_graphics->ResetClip();
	// The picker is painted in place of the top screen, not over it.
	if (TSLivePhotoPicker* picker = TSLiveUtil::GetPhotoPicker())
		picker->Paint(this);
	else if (TSLiveState* top = GetCurState())
		top->Paint();
	m_graphics->EndDraw2D();
}

void CTSLive::ClearScreen()
{
	if (!m_graphics)
		return;
	// The clip and the colour stay set afterwards; Paint resets the clip at its start, but the
	// colour is left to whoever draws next.
	m_graphics->SetClip(0, 0, 480, 320);
	m_graphics->m_color = 0xFF000000;
	m_graphics->FillRect(0, 0, 480, 320);
}

CTSLiveFont* CTSLive::GetFont(int i)
{
	// Null for an index out of range and for a font that was not loaded, so callers have to test
	// the result.
	return i >= 0 && i < kFonts ? m_fonts[i].get() : nullptr;
}

CTSLiveASprite* CTSLive::GetASprite(int i)
{
	return i >= 0 && i < kSprites ? m_sprites[i].get() : nullptr;
}

void CTSLive::DrawButton(const _TouchRect& rect)
{
	if (!m_graphics)
		return;
	m_graphics->m_color = 0xFF0000FF;
	m_graphics->FillRect(rect.x, rect.y, rect.w, rect.h);
}

void CTSLive::DrawImage(CTSLiveImage* image, int x, int y, int anchor)
{
	if (m_graphics)
		m_graphics->DrawImage(image, x, y, anchor);
}

} // namespace tslive
