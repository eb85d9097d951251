// The profile screen's avatar page: the paged grid of the avatars the service offers, the new
// photo from the pictures folder, the delete mode for the player's own photos, the page that asks
// which photo a new one replaces, and the avatar pictures fetched one at a time into the cache.

#include "TSLiveStateProfile.h"

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSignInData.h"
#include "TSLiveUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace tslive
{

// Owned here and freed with delete[], so whoever fills it must allocate with new[]. The photo
// library receives the addresses of the pointer and the length, which must change together.
unsigned char* pPicBuf = nullptr;
int iPicLength = 0;
bool isAvatarChanged = false;

void CallBackEndPhotoLibrary()
{
	// A call with no buffer or a zero length leaves the flag alone. UpdateAvatarPage polls the
	// flag each frame, so no screen state is touched from the callback.
	if (pPicBuf && iPicLength)
		isAvatarChanged = true;
}

void ReleasePickedPhoto()
{
	delete[] pPicBuf;
	pPicBuf = nullptr;
	iPicLength = 0;
	isAvatarChanged = false;
}

namespace
{
constexpr int kMenuSprite = 1;
constexpr _TouchRect kAvatarGrid{94, 115, 291, 122};
// Starts 8 pixels left of the grid, leaving room for the delete mark that sticks out of the first
// column.
constexpr _TouchRect kAvatarClip{86, 115, 301, 170};
constexpr _TouchRect kPanel{47, 23, 386, 254};
constexpr _TouchRect kReplaceArea{55, 100, 370, 115};
constexpr int kColumn = 80, kRow = 56, kCell = 51;
// Texts.
constexpr int kErrorTitle = 22, kQuestionTitle = 38, kUploadText = 211, kWaitingText = 212, kRefusedText = 213,
			  kDeleteText = 214, kReplaceQuestion = 215, kReplaceTitle = 216;

TSVondrelUser* User()
{
	TSLivePlayerServices* s = TSLivePlayerServices::Get();
	return s ? &s->User() : nullptr;
}

// The text, cut to the buffer's size, always ended.
void Copy(char* out, std::size_t size, const char* text)
{
	std::snprintf(out, size, "%s", text ? text : "");
}

// Ids match without regard to case, and a null id matches nothing, not even another null.
bool SameId(const char* a, const char* b)
{
	return a && b && strcasecmp(a, b) == 0;
}
} // namespace

CGLImage* TSLiveStateProfile::GetAvatarPicture(int i) const
{
	// Entries outside the list give null, so callers may pass -1. Inside the list, null means the
	// picture has not arrived yet.
	return i >= 0 && i < m_avatarCount ? m_avatarPictures[static_cast<std::size_t>(i)].get() : nullptr;
}

bool TSLiveStateProfile::IsAvatarFailed(int i) const
{
	return i >= 0 && i < m_avatarCount && m_downloadFailures[static_cast<std::size_t>(i)] >= kDownloadAttempts;
}

bool TSLiveStateProfile::IsLoaded(int entry) const
{
	return GetAvatarPicture(entry) != nullptr;
}

bool TSLiveStateProfile::IsOwnAvatar(int entry) const
{
	const TSVondrelUser* user = User();
	const char* id = user ? user->getUserAvatarId(entry) : nullptr;
	// An id starting with a lowercase 's' is a stock avatar, which must never be offered for
	// deletion. An entry without an id is not the player's own either.
	return id && id[0] != 's';
}

bool TSLiveStateProfile::IsCurrentAvatar(int entry) const
{
	const TSVondrelUser* user = User();
	return user && SameId(user->getUserAvatarId(entry), user->getAvatarId());
}

int TSLiveStateProfile::OwnAvatarCount() const
{
	int n = 0;
	for (int i = 0; i < m_avatarCount; ++i)
		n += IsOwnAvatar(i) ? 1 : 0;
	return n;
}

void TSLiveStateProfile::ReleaseAvatarPictures()
{
	m_avatarPictures.clear();
	m_downloadFailures.clear();
	m_avatarCount = 0;
	// With no entry marked, a reply to an earlier request is dropped by OnAvatarDownloaded instead
	// of landing in a new list.
	m_downloading = -1;
}

void TSLiveStateProfile::LoadAvatarListFromLocal()
{
	ReleaseAvatarPictures();
	TSVondrelUser* user = User();
	if (!user)
		return;
	// The count and both vectors must keep the same length, as the accessors check an index
	// against the count alone.
	m_avatarCount = user->getNumberAvatarList();
	m_avatarPictures.resize(static_cast<std::size_t>(m_avatarCount));
	m_downloadFailures.assign(static_cast<std::size_t>(m_avatarCount), 0);
	// Entries for which the cache yields nothing stay null, and that is how CheckAvatarList finds
	// what to download.
	for (int i = 0; i < m_avatarCount; ++i)
		m_avatarPictures[static_cast<std::size_t>(i)].reset(LoadPicFromLocal(user->getUserAvatarId(i)));
}

// Returns true only when each entry has a picture or has used up its attempts. False means there
// is no user, or a download is running or was just requested.
bool TSLiveStateProfile::CheckAvatarList()
{
	TSVondrelUser* user = User();
	// One download at a time: the next one is asked when this one ends.
	if (!user || m_downloading >= 0)
		return false;
	for (int i = 0; i < m_avatarCount; ++i)
	{
		if (m_avatarPictures[static_cast<std::size_t>(i)] || IsAvatarFailed(i))
			continue;
		// The reply handler knows its entry only through this index, so it is set before the
		// request goes out.
		m_downloading = i;
		user->sendDownloadAvatar(user->getUserAvatarId(i));
		return false;
	}
	return true;
}

void TSLiveStateProfile::OnAvatarDownloaded(const char* data, int length)
{
	const int entry = m_downloading;
	// Cleared before anything else, because the CheckAvatarList call at the end does nothing while
	// an entry is still marked.
	m_downloading = -1;
	TSVondrelUser* user = User();
	if (entry >= 0 && entry < m_avatarCount && user)
	{
		std::vector<unsigned char> bytes;
		// The first character is skipped and the text ends at a zero byte or at the given length:
		// a length of 9 yields at most 8 characters. With no text at all the entry gets an empty
		// image, which counts as loaded and is not requested again. A failed decode leaves it
		// null, so it is retried until kDownloadAttempts is reached.
		const std::size_t n = data && length > 1 ? strnlen(data + 1, static_cast<std::size_t>(length - 1)) : 0;
		if (n > 0 && TSLiveBase64Decode(data + 1, n, bytes) && !bytes.empty())
		{
			const char* picture = reinterpret_cast<const char*>(bytes.data());
			m_avatarPictures[static_cast<std::size_t>(entry)].reset(new CGLImage(picture, static_cast<int>(bytes.size())));
			SavePicToLocal(user->getUserAvatarId(entry), picture, static_cast<int>(bytes.size()));
		}
		else if (n > 0)
			// A payload that is no Base64 picture counts as a failed download.
			++m_downloadFailures[static_cast<std::size_t>(entry)];
		else
			m_avatarPictures[static_cast<std::size_t>(entry)].reset(new CGLImage());
	}
	CheckAvatarList();
}

// Finds the selection and the profile's avatar again by id, since a new list may have moved them
// to other positions. m_avatarIndex is a list entry, while m_selected is a grid cell, one higher
// because cell 0 adds a photo.
void TSLiveStateProfile::OnAvatarList()
{
	TSVondrelUser* user = User();
	if (!user)
		return;
	bool selectedFound = false, avatarFound = false;
	for (int i = 0; i < user->getNumberAvatarList(); ++i)
	{
		const char* id = user->getUserAvatarId(i);
		if (SameId(id, m_selAvatarId))
		{
			m_selected = i + 1;
			selectedFound = true;
		}
		if (SameId(id, m_avatarId))
		{
			m_avatarIndex = i;
			avatarFound = true;
		}
	}
	// The chosen avatar is no longer listed, so the choice falls back to the user's current one.
	// If that is not listed either, the index stays -1 and the selected cell can become 0.
	if (!avatarFound)
	{
		Copy(m_avatarId, sizeof(m_avatarId), user->getAvatarId());
		m_avatarIndex = -1;
		for (int i = 0; i < user->getNumberAvatarList(); ++i)
		{
			if (SameId(user->getUserAvatarId(i), m_avatarId))
				m_avatarIndex = i;
		}
	}
	if (!selectedFound)
	{
		m_selected = m_avatarIndex + 1;
		Copy(m_selAvatarId, sizeof(m_selAvatarId), m_avatarId);
	}
	// Must run before InitSelAvatarData, which works out cells and pages from m_avatarCount.
	LoadAvatarListFromLocal();
	InitSelAvatarData();
	m_cellCount = m_avatarCount + 1;
	m_subState = kAvatarPage;
	CheckAvatarList();
}

void TSLiveStateProfile::InitSelAvatarData()
{
	// Only coming from another page resets the selection. When a wait or a box returns to the
	// avatar page, the player's unsaved choice survives.
	if (m_prevSubState != kAvatarPage && m_subState != kAvatarPage)
	{
		m_selected = m_avatarIndex + 1;
		Copy(m_selAvatarId, sizeof(m_selAvatarId), m_avatarId);
	}
	m_cellCount = m_avatarCount + 1;
	m_cellSize = kCell;
	m_gap = 29;
	// Four columns of 80 plus a gap of 29, the same distance PaintSelAvatar puts between pages.
	m_pageW = 349;
	m_gridW = 291;
	// Rounds up with the add-photo cell included: 7 avatars fill 8 cells on one page, 8 avatars
	// need a second page.
	m_pageCount = (m_avatarCount + 8) / 8;
	m_totalW = m_pageCount * 349;
	m_gridX = kAvatarGrid.x;
	m_gridY = 125;
	m_dotX = (486 - 15 * m_pageCount) / 2;
	m_dotY = 245;
	m_target = -1;
	m_offset = m_lastOffset = m_page = m_speed = m_stillFrames = m_holdFrames = 0;
	m_swiping = m_moved = m_flying = m_settling = m_leftPressed = m_rightPressed = false;
	m_cellPressed = m_tapOutside = m_deleteMode = false;
	m_subState = kAvatarPage;
}

void TSLiveStateProfile::UploadPhoto()
{
	TSVondrelUser* user = User();
	// Without a photo there would be no reply to end the waiting state, so the screen goes back to
	// the grid.
	if (!user || !pPicBuf || iPicLength <= 0)
	{
		m_uploadPending = false;
		m_subState = kAvatarPage;
		return;
	}
	const std::string data = "\"" + TSLiveBase64Encode(pPicBuf, static_cast<std::size_t>(iPicLength));
	m_uploadPending = true;
	m_subState = kWaiting;
	user->sendUploadUserPhoto(data.c_str());
}

// ---- Touch ----------------------------------------------------------------------------------

bool TSLiveStateProfile::HandleEventSelAvatar(const _event& e)
{
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		if (Contains(kAvatarGrid, e.x, e.y))
		{
			m_lastX = e.x;
			// Set for a press in the gaps too, so a swipe can start anywhere on the grid. Only a
			// press on a cell also arms the tap and the hold count.
			m_swiping = true;
			if ((e.x - kAvatarGrid.x) % kColumn <= kCell && (e.y - 125) % kRow <= kCell)
			{
				m_cellPressed = true;
				m_holdFrames = 0;
			}
			return true;
		}
		if (ArrowPress(e.x, e.y))
			return true;
		if (m_deleteMode && !Contains(kPanel, e.x, e.y))
		{
			// Leaving the delete mode takes a press and a release outside the panel. Sliding into
			// the panel in between cancels it.
			m_tapOutside = true;
			return true;
		}
		return false;
	case CTSLiveTouchpad::kMove:
		if (m_swiping)
		{
			m_lastOffset = m_offset;
			// A finger that drifts by more than one pixel starts the hold again, so a slow swipe
			// does not open the delete mode.
			if (std::abs(e.x - m_lastX) > 1)
				m_holdFrames = 0;
			GridMove(e.x);
			return true;
		}
		ArrowMove(e.x, e.y);
		if (m_deleteMode && m_tapOutside && Contains(kPanel, e.x, e.y))
			m_tapOutside = false;
		return m_deleteMode;
	case CTSLiveTouchpad::kRelease:
		if (m_swiping)
		{
			GridRelease();
			// A swipe that ends over a cell must not choose it.
			if (m_moved)
			{
				m_moved = false;
				m_cellPressed = false;
				return true;
			}
			if (!m_cellPressed)
				return true;
			m_cellPressed = false;
			const int column = (e.x - kAvatarGrid.x) / kColumn;
			// Cells run down each column of two, four columns to a page. On page 1 a release at x
			// 260, y 190 gives column 2 and row 1, so cell 8 + 1 + 4 = 13, which is list entry 12.
			const int m = m_page * kCellsPerPage + (e.y - 125) / kRow + 2 * column;
			// Drops taps on empty places of the last page and on the cell already in flight or
			// awaiting its delete answer.
			if (m < 0 || m >= m_cellCount || m == m_target)
				return true;
			if (m_deleteMode)
			{
				// The avatar in use and pictures still loading cannot be deleted. m_target keeps
				// the cell while the question is open.
				if (m >= 1 && IsOwnAvatar(m - 1) && !IsCurrentAvatar(m - 1) && IsLoaded(m - 1))
				{
					m_messageBox->SetTitle(GetString(kQuestionTitle));
					m_messageBox->SetText(GetString(kDeleteText));
					m_subState = kConfirm;
					m_target = m;
				}
			}
			else if (m == 0)
			{
				// The photo waiting before stays until a new one is picked.
				unsigned char* previous = pPicBuf;
				// The old buffer is freed only if the library opened. The pick has to arrive after
				// this call returns, because pointer and length are cleared right below.
				if (TSLiveUtil::ShowPhotoLibrary(&pPicBuf, &iPicLength, &CallBackEndPhotoLibrary))
				{
					// The library writes its pick over the buffer: the old one goes now.
					delete[] previous;
					pPicBuf = nullptr;
					iPicLength = 0;
				}
			}
			else if (IsLoaded(m - 1))
			{
				const TSVondrelUser* user = User();
				const int state = user ? user->getUserAvatarState(m - 1) : 0;
				// Photos in state 1 or 2 cannot be chosen and only explain themselves in a box;
				// other loaded avatars fly to the slot.
				if (state == 1 || state == 2)
				{
					m_messageBox->SetTitle(GetString(kErrorTitle));
					m_messageBox->SetText(GetString(state == 1 ? kWaitingText : kRefusedText));
					m_prevSubState = kAvatarPage;
					m_subState = kMessageBox;
				}
				else
					StartFlight(m, kAvatarGrid.x + kColumn * column, 125 + 51 * (m % 2),
						m_avatarSlot.x, m_avatarSlot.y);
			}
			return true;
		}
		if (ArrowRelease())
			return true;
		if (m_deleteMode && m_tapOutside)
		{
			m_tapOutside = false;
			m_deleteMode = false;
			return true;
		}
		return false;
	default:
		return false;
	}
}

int TSLiveStateProfile::ReplaceEntry(int k) const
{
	for (int i = 0; i < m_avatarCount; ++i)
	{
		// k counts down only on own photos that are not selected, thanks to the short-circuit.
		// With own entries 2, 4 and 5 and entry 4 selected, k = 1 returns 5.
		if (IsOwnAvatar(i) && i != m_selected - 1 && k-- == 0)
			return i;
	}
	return -1;
}

bool TSLiveStateProfile::HandleEventReplace(const _event& e)
{
	TSVondrelUser* user = User();
	if (e.kind == CTSLiveTouchpad::kPress && Contains(kReplaceArea, e.x, e.y))
	{
		m_replaceX = e.x;
		m_replaceY = e.y;
		m_replacePressed = true;
	}
	else if (e.kind == CTSLiveTouchpad::kMove && m_replacePressed &&
		(std::abs(e.x - m_replaceX) > 2 || std::abs(e.y - m_replaceY) > 2))
		m_replacePressed = false;
	else if (e.kind == CTSLiveTouchpad::kRelease && m_replacePressed)
	{
		m_replacePressed = false;
		// The place comes from the press, not the release; moving more than 2 pixels has already
		// cancelled it.
		const int x = m_replaceX - kReplaceArea.x, y = m_replaceY - kReplaceArea.y;
		// Places are 52 pixels wide in steps of 80 by 60. A press at x 230, y 170 is column 2, row
		// 1, so k = 5.
		if (x % 80 <= 52 && y % 60 <= 52 && user)
		{
			// The photo drawn at the tapped place: the k-th own photo other than the selected one,
			// whatever order the service lists them in (only an own photo is ever deleted here).
			const int entry = ReplaceEntry(2 * (x / 80) + y / 60);
			// Also covers an empty place, where ReplaceEntry gave -1.
			if (IsLoaded(entry))
			{
				user->sendDelCustomAvatar(user->getUserAvatarId(entry));
				// Records that the picked photo still has to be uploaded once the deletion has
				// made room.
				m_uploadPending = true;
				m_prevSubState = kAvatarPage;
				m_subState = kWaiting;
			}
		}
	}
	return true;
}

// ---- Frames ---------------------------------------------------------------------------------

void TSLiveStateProfile::UpdateAvatarPage()
{
	UpdateGrid();
	// The count advances only while a cell is held still, so the mode starts on the 21st frame.
	// Clearing the swipe and the press keeps the coming release from acting as a tap on that cell.
	if (m_swiping && m_cellPressed && !m_moved && ++m_holdFrames > kHoldFrames && !m_deleteMode)
	{
		m_deleteMode = true;
		m_swiping = false;
		m_cellPressed = false;
		m_tapOutside = false;
		m_holdFrames = 0;
	}
	UpdateFlight(true);
	if (isAvatarChanged)
	{
		m_prevSubState = kAvatarPage;
		m_messageBox->SetTitle(GetString(kQuestionTitle));
		// At ten own photos there is no room left, so the player is asked about replacing one
		// instead of plainly uploading. The flag stays set here until ReleasePickedPhoto clears
		// it.
		if (OwnAvatarCount() > kMaxOwnPhotos - 1)
		{
			m_messageBox->SetText(GetString(kReplaceQuestion));
			m_subState = kConfirm;
		}
		else
		{
			m_messageBox->SetText(("\n" + std::string(GetString(kUploadText))).c_str());
			m_subState = kMessageBox;
		}
	}
}

void TSLiveStateProfile::PaintListAvatar(int cell, int x, int y, int w, int h)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	// The art is scaled from 64 pixels to the given size. Callers that set up their own scale pass
	// -1 to avoid scaling twice.
	const bool scale = w >= 1 && h >= 1;
	if (scale)
		g->BeginScale(w / 64.0f, h / 64.0f, x, y);
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	if (cell == 0)
	{
		if (menu)
			menu->PaintFrame(g, 258, x, y, 0);
	}
	else
	{
		const int entry = cell - 1;
		PaintAvatar(IsAvatarFailed(entry) ? m_placeholder.get() : GetAvatarPicture(entry), x, y, -1, -1);
		const TSVondrelUser* user = User();
		const int state = user ? user->getUserAvatarState(entry) : 0;
		if (menu && (state == 1 || state == 2))
			menu->PaintFrame(g, state == 1 ? 257 : 256, x, y, 0);
	}
	if (scale)
		g->EndScale();
}

void TSLiveStateProfile::PaintSelAvatar()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	const TSVondrelUser* user = User();
	if (menu)
		menu->PaintFrame(g, 120, 0, 0, 0);
	// Cell 0 holds no avatar, so g_pAvatarImage stands in when nothing in the list is selected.
	PaintAvatar(m_selected >= 1 ? GetAvatarPicture(m_selected - 1) : g_pAvatarImage, m_avatarSlot.x, m_avatarSlot.y, 74, 74);
	if (CTSLiveFont* f = m_handler->GetFont(2))
		f->DrawString(g, user ? user->getUserName() : "", 149, 70, kAnchorLeft | kAnchorVCenter);
	g->SetClip(kAvatarClip.x, kAvatarClip.y, kAvatarClip.w, kAvatarClip.h);
	for (int i = 0; i < m_cellCount; ++i)
	{
		// At offset 0, cell 8 lies at 94 + 320 + 29 = 443, beyond the visible page; an offset of
		// -349 brings it to 94.
		const int x = kAvatarGrid.x + m_offset + (i / 2) * kColumn + 29 * (i / 8);
		const int y = 125 + (i % 2) * 61;
		if (x + kCell < kAvatarGrid.x || x >= 385)
			continue;
		if (m_deleteMode)
		{
			// Makes the cells tremble: p changes every two frames and q every frame, and adding i
			// keeps neighbours out of step.
			const int p = ((i + m_frameCount) % 4) / 2, q = (i + m_frameCount) % 2;
			g->BeginScale(0.8f, 0.8f, x, y);
			PaintListAvatar(i, x + p, y + q, -1, -1);
			if (i >= 1 && IsOwnAvatar(i - 1) && !IsCurrentAvatar(i - 1) && menu)
				menu->PaintFrame(g, 255, x - 8 + p, y - 8 + q, 0);
			g->EndScale();
		}
		else if (m_settling && i == m_target)
		{
			g->BeginScale(m_scale, m_scale, x + 25, y + 25);
			PaintListAvatar(i, x - 8, y - 8, -1, -1);
			g->EndScale();
		}
		else if (!(m_flying && i == m_target))
			PaintListAvatar(i, x, y, kCell, kCell);
	}
	// The flying cell is left out of the grid above and drawn after the clip is lifted, since its
	// way to the slot leaves the grid.
	g->ResetClip();
	PaintPageDots(m_dotX, m_dotY);
	if (m_flying)
	{
		g->BeginScale(m_scale, m_scale, static_cast<int>(m_flyX), static_cast<int>(m_flyY));
		PaintListAvatar(m_target, static_cast<int>(m_flyX), static_cast<int>(m_flyY), -1, -1);
		g->EndScale();
	}
	PaintArrows(0);
	TSLiveState::Paint();
}

void TSLiveStateProfile::PaintDelConfirm()
{
	// The box dims what is below it.
	m_messageBox->Repaint(m_handler);
	m_confirmMenu->Repaint(m_handler);
}

void TSLiveStateProfile::PaintReplace()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite))
		menu->PaintFrame(g, 259, 28, 58, 0);
	if (CTSLiveFont* f = m_handler->GetFont(0))
		f->DrawString(g, GetString(kReplaceTitle), 240, 61, kAnchorHCenter | kAnchorTop);
	// Walks the photos through ReplaceEntry, as HandleEventReplace does, so the picture tapped is
	// the one deleted. Both must keep the same two-row layout.
	for (int k = 0, entry = ReplaceEntry(0); entry >= 0; entry = ReplaceEntry(++k))
		PaintListAvatar(entry + 1, 54 + 80 * (k / 2), 100 + 60 * (k % 2), 52, 52);
}

} // namespace tslive
