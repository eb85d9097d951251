/*
 * Runs the life that screens have in common. Building a screen makes the services if it is the
 * first and registers it as their observer; destroying the last one logs out and frees them.
 * UpdateAnimation polls the services, and results come back through the On... callbacks: failures
 * feed a shared counter that ends in the disconnect screen, invitations go to the handler, and
 * room events are passed on to the chat screen. The handler and the services may both be null, so
 * their uses are guarded.
 */
#include "TSLiveState.h"

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLPlatform.h"
#include "TSLiveSaveFiles.h"

#include <cctype>
#include <cstring>
#include <string>

namespace tslive
{

TSLiveServices* TSLiveState::m_services = nullptr;
int TSLiveState::m_instanceCount = 0;
int TSLiveState::m_frameCount = 0;
bool TSLiveState::m_bAutoLogin = false;
int TSLiveState::m_iKeepFailedCount = 0;
// Must be set before the first screen is built, since the constructor asks for services only while
// the instance count is 0.
TSLiveServices* (*TSLiveState::s_makeServices)() = nullptr;

namespace
{
// The order is part of the interface: IndexToCountry and CountryToIndex count positions from 1.
// The list must keep kCountries entries, as a shorter one would leave null pointers for strcmp.
const char* const k_country[TSLiveState::kCountries] = {"US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM",
	"CA", "CL", "CO", "HR", "CZ", "DK", "DO", "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK",
	"HU", "IN", "ID", "IE", "IT", "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML",
	"MT", "MU", "MX", "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU",
	"AS", "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE"};

struct ErrorText
{
	int code, stringId;
};
// Code 41 is the one OnRequestTimeout passes; a code without an entry, such as the -2 of
// OnNetworkError, gets kOtherErrorText.
const ErrorText kErrorTexts[] = {{41, 137}, {46, 138}, {47, 139}, {48, 141}, {49, 142}, {54, 143}, {55, 184},
	{60, 144}, {62, 145}, {63, 146}, {65, 147}, {67, 176}, {69, 185}, {70, 207}, {93, 217}, {97, 17}, {1000, 149},
	{1001, 154}, {1002, 155}, {1003, 190}, {1004, 140}};
constexpr int kOtherErrorText = 136;

// The longest name the local cache takes (ids of the server plus ".png").
constexpr std::size_t kMaxCacheName = 64;
// The largest file the local cache reads back.
constexpr std::size_t kMaxCacheFile = 1 << 20;

// The cache file name of a name: lower-cased, and only when it is a plain name of letters,
// digits, blanks and "._@-", not starting with '.', so names from the server stay inside the
// folder; blanks become '_'.
bool CacheName(const char* name, std::string& out)
{
	out.clear();
	if (!name || !*name)
		return false;
	for (const char* p = name; *p; ++p)
	{
		// The cast matters: isalnum and tolower are undefined for negative values, which a plain
		// char above 127 can give.
		const unsigned char c = static_cast<unsigned char>(*p);
		// The size is tested before the append, so 64 characters pass; with ".png" added, a
		// picture's own name has room for 60.
		if (!(std::isalnum(c) || c == '.' || c == '_' || c == '@' || c == '-' || c == ' ') || out.size() >= kMaxCacheName)
			return false;
		// The blank of an uploaded picture's stamp ("s3-2024-01-01 10@00@00") becomes '_'.
		out += c == ' ' ? '_' : static_cast<char>(std::tolower(c));
	}
	return out[0] != '.';
}

// Invitation texts longer than this, or with control characters, are not queued.
constexpr std::size_t kMaxInvitationText = 255;
bool SaneText(const char* text)
{
	if (!text)
		return true;
	const std::size_t n = std::strlen(text);
	if (n > kMaxInvitationText)
		return false;
	for (std::size_t i = 0; i < n; ++i)
	{
		// Bytes from 0x80 up pass, so UTF-8 text is accepted.
		if (static_cast<unsigned char>(text[i]) < 0x20)
			return false;
	}
	return true;
}
} // namespace

TSLiveState::TSLiveState(TSLiveStateHandler* handler, bool cancel) : m_handler(handler), m_menu(new Menu(0, 0))
{
	m_menu->AddMenuItem(this, 0, GetString(0), _TouchRect{0, 283, 72, 32})->SetPic(1, 15, 0, 283);
	m_menu->GetItem(0)->SetSelPic(1, 149, 0, 283);
	m_menu->AddMenuItem(this, 1, GetString(3), _TouchRect{408, 283, 72, 32})->SetPic(1, 16, 408, 283);
	m_menu->GetItem(1)->SetSelPic(1, 150, 408, 283);
	if (m_instanceCount == 0 && !m_services && s_makeServices)
		m_services = s_makeServices();
	++m_instanceCount;
	// Pending requests are dropped before this screen takes over as observer. Registration happens
	// on construction, before the screen is pushed.
	if (cancel)
		CancelRequest();
	RegisterOnlineObject();
	m_frameCount = 0;
}

TSLiveState::~TSLiveState()
{
	--m_instanceCount;
	if (m_instanceCount == 0 && m_services)
	{
		// The chat is logged out while the services still exist, and the pointer is cleared so
		// that a later first screen can make new ones.
		m_services->Logout();
		delete m_services;
		m_services = nullptr;
	}
	else if (m_services)
	{
		// Nothing may report to a screen that is gone: the top screen registers again when it
		// becomes the top.
		if (TSLiveState* top = m_handler ? m_handler->GetCurState() : nullptr; top && top != this)
			top->RegisterOnlineObject();
	}
}

void TSLiveState::OnMenuItemClicked(int id)
{
	if (id == 0 && m_handler)
		m_handler->PopTSLiveState(true);
}

void TSLiveState::OnRequestSuccess(int id, char*, int)
{
	// Request 16 is the keep-alive. Only its success resets the count; other successes leave it as
	// it is.
	if (id == 16)
		m_iKeepFailedCount = 0;
}

void TSLiveState::OnRequestFailure(int id, int code)
{
	// A count already at 3 means the disconnect screen has been asked for, so further failures do
	// not queue it again.
	if (m_iKeepFailedCount > 2 || State() == kLogin)
		return;
	// Network errors (-2) and failed keep-alives share one count: two failed keep-alives and one
	// network error reach the limit of 3. Other failures do not add to it.
	if (code == -2 || id == 16)
		++m_iKeepFailedCount;
	if (m_iKeepFailedCount < kKeepFailedLimit || !m_handler)
		return;
	TSLiveState* top = m_handler->GetCurState();
	// An edit screen is taken off first, without SwitchState, so the disconnect screen goes over
	// the screen beneath it.
	if (top && top->State() == kEdit)
		m_handler->PopTSLiveState(false);
	m_handler->QueueDisconnect();
}

void TSLiveState::OnChatDisconnect(int)
{
	// With the count at 2, the failure reported next makes it 3, so losing the chat asks for the
	// disconnect screen at once instead of after three failures.
	m_iKeepFailedCount = 2;
	OnRequestFailure(16, 0);
}

void TSLiveState::OnChatRoomInvitation(const char* room, const char* invitor, const char* reason, const char*)
{
	if (!m_handler || !room || !invitor || !SaneText(room) || !SaneText(invitor) || !SaneText(reason))
		return;
	TSLiveState* top = m_handler->GetCurState();
	if (top && top->State() == kLogin)
		return;
	if (top && top->State() == kEdit)
		m_handler->PopTSLiveState(false);
	// A screen makes itself observer when it is built, so if an overlay was created here,
	// registering again gives the events back to this screen.
	if (m_handler->QueueInvitation(this, room, invitor, reason ? reason : ""))
		RegisterOnlineObject();
}

void TSLiveState::OnChatRoomMessage(const char* a, const char* b, const char* c)
{
	TSLiveState* chat = m_handler ? m_handler->GetChatState() : nullptr;
	// The test against this stops endless recursion when the chat screen itself runs this base
	// version.
	if (chat && chat != this)
		chat->OnChatRoomMessage(a, b, c);
}

void TSLiveState::OnChatRoomPresence(const char* a, const char* b, int c)
{
	TSLiveState* chat = m_handler ? m_handler->GetChatState() : nullptr;
	if (chat && chat != this)
		chat->OnChatRoomPresence(a, b, c);
}

bool TSLiveState::HandleEvent(_event e)
{
	return m_menu ? m_menu->HandleEvent(e) : false;
}

void TSLiveState::Paint()
{
	if (m_menu)
		m_menu->Repaint(m_handler);
}

void TSLiveState::UpdateAnimation()
{
	if (m_services)
		m_services->Update();
	// The count is shared by the screens and picks the animation frames in PaintLoading and
	// PaintAvatar; building a screen restarts it at 0.
	++m_frameCount;
	if (m_menu)
		m_menu->Update();
}

void TSLiveState::CancelRequest()
{
	if (m_services)
		m_services->CancelRequests();
}

void TSLiveState::RegisterOnlineObject()
{
	if (m_services)
		m_services->RegisterObserver(this);
}

int TSLiveState::GetErrorStringId(int code)
{
	for (const ErrorText& e : kErrorTexts)
	{
		if (e.code == code)
			return e.stringId;
	}
	return kOtherErrorText;
}

const char* TSLiveState::GetErrorString(int code)
{
	return GetString(GetErrorStringId(code), -1);
}

void TSLiveState::EnableGo(bool on)
{
	if (MenuItem* go = m_menu ? m_menu->GetItemById(1) : nullptr)
		go->SetVisible(on);
}

bool TSLiveState::CheckInput(const char* text)
{
	if (!text)
		return true;
	for (const char* p = text; *p; ++p)
	{
		const char c = *p;
		// The ranges are ASCII only, so accented letters are refused.
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
			return false;
	}
	return true;
}

bool TSLiveState::CheckEmail(const char* text)
{
	return !text || !std::strchr(text, ' ');
}

const char* TSLiveState::IndexToCountry(int index)
{
	return index >= 1 && index <= kCountries ? k_country[index - 1] : "";
}

int TSLiveState::CountryToIndex(const char* code)
{
	if (!code)
		return 1;
	for (int i = 0; i < kCountries; ++i)
	{
		if (std::strcmp(k_country[i], code) == 0)
			return i + 1;
	}
	// An unknown or null code gives 1, the same as "US", so the caller cannot tell them apart. The
	// match is case-sensitive.
	return 1;
}

bool TSLiveState::LoadFileFromLocal(const char* name, char*& data, int& length)
{
	data = nullptr;
	length = 0;
	std::string file;
	std::vector<unsigned char> bytes;
	if (!CacheName(name, file) || !ReadSaveFile(file.c_str(), kMaxCacheFile, bytes))
		return false;
	// One zeroed byte more than the file lets the buffer be read as a C string; length does not
	// count it.
	data = new char[bytes.size() + 1]();
	std::memcpy(data, bytes.data(), bytes.size());
	length = static_cast<int>(bytes.size());
	return true;
}

CGLImage* TSLiveState::LoadPicFromLocal(const char* name)
{
	// The caller must tell the results apart: PaintAvatar animates a box for null but draws a
	// fixed frame for a picture whose IsNull is true.
	if (!name || !*name)
		return new CGLImage();
	char* data = nullptr;
	int length = 0;
	if (!LoadFileFromLocal((std::string(name) + ".png").c_str(), data, length))
		return nullptr;
	CGLImage* image = new CGLImage(data, length);
	// The buffer goes as soon as the picture is built, so this relies on CGLImage not needing it
	// afterwards.
	delete[] data;
	return image;
}

bool TSLiveState::SaveFileToLocal(const char* name, const char* data, int length)
{
	std::string file;
	if (!data || length <= 0 || !CacheName(name, file))
		return false;
	// Names that differ only in case, or in blank against '_', share one file, and the later save
	// replaces the earlier.
	return WriteSaveFile(file.c_str(), std::vector<unsigned char>(data, data + length));
}

bool TSLiveState::SavePicToLocal(const char* name, const char* data, int length)
{
	return name && SaveFileToLocal((std::string(name) + ".png").c_str(), data, length);
}

bool TSLiveState::ScrollThumb(int textHeight, int viewHeight, int trackLength, int scroll, int& position, int& length)
{
	position = 0;
	length = trackLength;
	if (textHeight <= viewHeight || viewHeight <= 0 || trackLength <= 0)
		return false;
	constexpr int kShortest = 10;
	// The product is taken in 64 bits so that large texts cannot overflow. A text of 400 in a view
	// of 100 on a track of 200 gives a thumb of 50.
	length = static_cast<int>(static_cast<long long>(trackLength) * viewHeight / textHeight);
	if (length < kShortest)
		length = kShortest < trackLength ? kShortest : trackLength;
	const int range = textHeight - viewHeight;
	const int clamped = scroll < 0 ? 0 : (scroll > range ? range : scroll);
	// Uses the thumb length after the minimum was applied, so full scroll ends exactly at the
	// track's end. In the example, scroll 150 of 300 gives 150 * 150 / 300 = 75. The early return
	// keeps range above 0.
	position = static_cast<int>(static_cast<long long>(clamped) * (trackLength - length) / range);
	return true;
}

void TSLiveState::PaintLoading()
{
	CTSLiveGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	if (!g)
		return;
	DimScreen(g);
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	if (!menu)
		return;
	menu->PaintFrame(g, 136, 0, 0, 0);
	g->m_tint = true;
	const unsigned colours[3] = {0x990000FF, 0xCC0000FF, 0xFF0000FF};
	for (int k = 0; k < 3; ++k)
	{
		g->m_color = colours[k];
		// Three neighbouring frames of a ring of 12 (137 to 148) are drawn, each in its own
		// colour. At frame count 11 they are 148, 137 and 138.
		menu->PaintFrame(g, 137 + (m_frameCount + k) % 12, 0, 0, 0);
	}
	// The flag belongs to the handler's graphics object, so leaving it set would carry over to
	// later drawing.
	g->m_tint = false;
}

void TSLiveState::PaintAvatar(CGLImage* image, int x, int y, int w, int h)
{
	CTSLiveGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	if (!g)
		return;
	const bool scale = w > 0 && h > 0;
	// Avatars are 64 by 64, so a width of 32 scales by 0.5. A width or height of 0 or less draws
	// unscaled, and EndScale is then skipped too.
	if (scale)
		g->BeginScale(static_cast<float>(w) / 64.0f, static_cast<float>(h) / 64.0f, x, y);
	if (!image)
	{
		if (CTSLiveASprite* box = m_handler->GetASprite(3))
			box->PaintFrame(g, 3 + m_frameCount % 8, x, y, 0);
	}
	else if (image->IsNull())
	{
		if (CTSLiveASprite* menu = m_handler->GetASprite(1))
			menu->PaintFrame(g, 113, x, y, 0);
	}
	else
		g->DrawRegion(image, 0, 0, 64, 64, 1, x, y, 0);
	if (scale)
		g->EndScale();
}

} // namespace tslive
