/*
 * Shows a user's games as a row of draggable covers, each with a scrollable grid of trophies and a
 * detail box for a tapped one. The first animation tick starts a chain of single requests: game
 * icons, the user's trophies for each game, each game's full trophy list, then icons of the
 * trophies held. Every reply or failure moves a shared index and sends the next request, so the
 * indexes tell which game or trophy a reply belongs to. Painting reads whatever has arrived, and
 * touches change the cover position, the scroll offsets and the view or detail sub-state. Icons
 * are looked for in local files before they are requested.
 */
#include "TSLiveStateTrophy.h"

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSVondrelUser.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace tslive
{

// The special members are defaulted here, where CGLImage is a complete type, because destroying a
// game also deletes its icon.
TSLiveGameInfo::TSLiveGameInfo() = default;
TSLiveGameInfo::~TSLiveGameInfo() = default;
TSLiveGameInfo::TSLiveGameInfo(TSLiveGameInfo&&) noexcept = default;
TSLiveGameInfo& TSLiveGameInfo::operator=(TSLiveGameInfo&&) noexcept = default;

namespace
{
// Request ids.
constexpr int kTrophyIcon = 84, kGameTrophies = 86, kUserGameTrophies = 87, kGameIcon = 90;

// Sprites and fonts.
constexpr int kBackground = 0, kMenuSprite = 1, kTextBox = 3;
constexpr int kCoverFrame = 7, kPointsFrame = 133, kLockedFrame = 223, kScrollTrack = 68, kScrollThumb = 183;
constexpr int kLoadingFirstFrame = 15, kLoadingFrames = 8;
constexpr int kNameFont = 4, kScoreFont = 10, kDetailNameFont = 2, kDescriptionFont = 6;
constexpr int kTopLeft = kAnchorTop | kAnchorLeft, kTopRight = kAnchorTop | kAnchorRight,
			  kCentred = kAnchorHCenter | kAnchorVCenter;

// The grid: three trophies a row, rows 60 apart, three rows in view.
constexpr int kColumns = 3, kRowHeight = 60, kRowsInView = 3;

// The rectangle is half open: its left and top edges are inside, its right and bottom edges are
// not.
bool Inside(int x, int y, int rx, int ry, int rw, int rh)
{
	return x >= rx && x < rx + rw && y >= ry && y < ry + rh;
}

// Truncation toward zero of the positions computed in floating point.
int Trunc(float v)
{
	return static_cast<int>(v);
}
} // namespace

// Returns 0 for anything that is not wholly a number fitting an int: null, empty text, "12x" or an
// overflowing value. Callers therefore cannot tell a bad id from a real 0.
int GameIdOfText(const char* text)
{
	if (!text || !*text)
		return 0;
	// strtoll reports overflow only through errno and does not reset it on success, so an old
	// error must be cleared first.
	errno = 0;
	char* end = nullptr;
	const long long v = std::strtoll(text, &end, 10);
	// A character left at end means trailing text, or no digits at all. The range test matters
	// where long long is wider than int.
	if (errno || *end || v < INT_MIN || v > INT_MAX)
		return 0;
	return static_cast<int>(v);
}

std::vector<TSLiveGameInfo> GamesOfUserList(const TSVondrelUser& user)
{
	// A negative count would turn into a huge size in the cast, so it is raised to 0 first.
	std::vector<TSLiveGameInfo> games(static_cast<std::size_t>(std::max(0, user.getNumberUserGameList())));
	for (std::size_t i = 0; i < games.size(); ++i)
	{
		TSLiveGameInfo& game = games[i];
		const int k = static_cast<int>(i);
		const char* name = user.getUserGameName(k);
		// A null name becomes an empty one, since building a std::string from null is undefined.
		// Longer names are cut to kNameMax.
		game.name = std::string(name ? name : "").substr(0, TSLiveGameInfo::kNameMax);
		game.gameId = GameIdOfText(user.getUserGamePID(k));
		game.score = user.getUserGameTrophy(k);
	}
	return games;
}

// Splits the reply at each '|' and decodes the second field from base64. "a|QUJD|b|Name" gives
// four fields and the three bytes "ABC"; a text that itself contains '|' gives five fields and is
// rejected.
bool DecodeGameIconPayload(const char* data, int length, std::vector<unsigned char>& out)
{
	out.clear();
	if (!data || length <= 0)
		return false;
	// Copying by length means the data needs no terminating zero.
	const std::string payload(data, static_cast<std::size_t>(length));
	std::vector<std::string> fields;
	std::size_t start = 0;
	while (true)
	{
		const std::size_t end = payload.find('|', start);
		fields.push_back(payload.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	// "x|<picture>|y|<text>": the picture runs from the third character over the length less the
	// three separators, the two one-character fields and the text, which only holds for this form.
	if (fields.size() != 4 || fields[0].size() != 1 || fields[2].size() != 1 || fields[1].empty())
		return false;
	return TSLiveBase64Decode(fields[1].data(), fields[1].size(), out) && !out.empty();
}

namespace
{
std::string IconFileName(const char* kind, int id)
{
	// A name over the limit becomes empty, which KeepIcon and IconFromLocalFile both take as "no
	// local copy": the icon is still shown but neither saved nor looked up.
	std::string name = kind + std::to_string(id) + ".png";
	return name.size() <= kMaxIconFileName ? name : std::string();
}
} // namespace

std::string GameIconFileName(int gameId)
{
	return IconFileName("Game-", gameId);
}

std::string TrophyIconFileName(int trophyId)
{
	return IconFileName("Trophy-", trophyId);
}

std::unique_ptr<CGLImage> IconFromBytes(const char* data, int length)
{
	if (!data || length <= 0)
		return nullptr;
	auto image = std::make_unique<CGLImage>(data, length);
	// A picture without a width counts as undecodable, so callers need to test only for null.
	if (image->GetWidth() <= 0)
		return nullptr;
	return image;
}

// Returns the picture even when the name is empty and nothing is saved; null means the bytes were
// no picture.
std::unique_ptr<CGLImage> KeepIcon(const std::vector<unsigned char>& bytes, const std::string& name)
{
	const char* raw = reinterpret_cast<const char*>(bytes.data());
	std::unique_ptr<CGLImage> icon = IconFromBytes(raw, static_cast<int>(bytes.size()));
	// Only a picture is kept: bytes that are none would fail every later visit again.
	if (icon && !name.empty())
		TSLiveState::SaveFileToLocal(name.c_str(), raw, static_cast<int>(bytes.size()));
	return icon;
}

std::unique_ptr<CGLImage> IconFromLocalFile(const std::string& name)
{
	char* bytes = nullptr;
	int length = 0;
	if (name.empty() || !TSLiveState::LoadFileFromLocal(name.c_str(), bytes, length))
		return nullptr;
	// On success the loaded buffer belongs to this function. Holding it as an array pointer frees
	// it on each way out, after the image has been built from it.
	std::unique_ptr<char[]> owned(bytes);
	return IconFromBytes(owned.get(), length);
}

// m_games, m_fullLists and m_trophyOffsets are parallel, indexed by the game's position in the
// user's list, and must keep the same length. Without a user all three stay empty and the fetch
// chain does not start.
TSLiveStateTrophy::TSLiveStateTrophy(TSLiveStateHandler* handler) : TSLiveState(handler, true)
{
	EnableGo(false);
	if (const TSVondrelUser* user = User())
	{
		m_games = GamesOfUserList(*user);
		m_fullLists.resize(m_games.size());
	}
	m_trophyOffsets.assign(m_games.size(), 0);
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
}

TSLiveStateTrophy::~TSLiveStateTrophy() = default;

TSLiveState* MakeTrophyScreen(TSLiveStateHandler* handler)
{
	return new TSLiveStateTrophy(handler);
}

// Null when there are no player services; the fetch steps check for this before sending.
TSVondrelUser* TSLiveStateTrophy::User() const
{
	TSLivePlayerServices* services = TSLivePlayerServices::Get();
	return services ? &services->User() : nullptr;
}

bool TSLiveStateTrophy::HasTheTrophy(const std::vector<TrophyInfo>& list, int id)
{
	return std::any_of(list.begin(), list.end(), [id](const TrophyInfo& t) { return t.id == id; });
}

int TSLiveStateTrophy::GetPageLines(int game) const
{
	if (game < 0 || game >= GetGameCount())
		return 0;
	const int count = static_cast<int>(m_fullLists[static_cast<std::size_t>(game)].trophies.size());
	// Rounds up, so a partly filled last row counts: 10 trophies give (10 + 2) / 3 = 4 rows, and 9
	// give 3.
	return (count + kColumns - 1) / kColumns;
}

int TSLiveStateTrophy::GetTrophyOffset(int game) const
{
	return game >= 0 && game < GetGameCount() ? m_trophyOffsets[static_cast<std::size_t>(game)] : 0;
}

// The pointer refers to the list inside m_games, so its contents change when a trophy reply
// replaces that list.
std::vector<TrophyInfo>* TSLiveStateTrophy::HeldList(int game)
{
	return game >= 0 && game < GetGameCount() ? &m_games[static_cast<std::size_t>(game)].trophies : nullptr;
}

// Null means the user does not hold the trophy, which painting shows as locked. The record belongs
// to the held list, the one whose entries receive icons; entries of the full list do not.
const TrophyInfo* TSLiveStateTrophy::HeldRecord(int game, int id) const
{
	if (game < 0 || game >= GetGameCount())
		return nullptr;
	for (const TrophyInfo& t : m_games[static_cast<std::size_t>(game)].trophies)
	{
		if (t.id == id)
			return &t;
	}
	return nullptr;
}

// ---- Fetch chain ----------------------------------------------------------------------------

void TSLiveStateTrophy::UpdateAnimation()
{
	// Starts the chain once only. Requiring a game here is also what lets LoadGameIcon use
	// m_games[0] after its loop.
	if (GetGameCount() > 0 && !m_started)
	{
		m_started = true;
		LoadGameIcon();
	}
	TSLiveState::UpdateAnimation();
}

// Returns true if the request failed during the call itself, so the caller moves to the next icon.
// False means a reply is pending, and the caller must return and let the reply handler resume the
// loop.
bool TSLiveStateTrophy::SentFromLoop(const std::function<void()>& send)
{
	// A request the service refuses reports its failure at once: the loop goes on with the next
	// icon instead of the failure handler calling back into it.
	m_loading = true;
	m_refused = false;
	send();
	m_loading = false;
	return m_refused;
}

// Goes on from m_iconIndex, passing over games whose icon is in memory or in a local file, and
// stops at the first one that needs a request. Once all games are passed it asks for the first
// user trophy list.
void TSLiveStateTrophy::LoadGameIcon()
{
	TSVondrelUser* user = User();
	if (!user || m_chainEnded)
		return;
	while (m_iconIndex < GetGameCount())
	{
		TSLiveGameInfo& game = m_games[static_cast<std::size_t>(m_iconIndex)];
		if (!game.icon)
			game.icon = IconFromLocalFile(GameIconFileName(game.gameId));
		if (game.icon)
		{
			++m_iconIndex;
			continue;
		}
		// The index stays on this game while the request is pending, because the reply is stored
		// at m_iconIndex.
		if (!SentFromLoop([&] { user->sendGetGameIcon(game.gameId); }))
			return;
		++m_iconIndex;
	}
	// The trophy icon pass counts games with the same index, so it has to start again from 0.
	m_iconIndex = 0;
	m_listIndex = 0;
	user->sendGetUserGameTrophyList(m_games[0].gameId, user->getUserName());
}

// Works like LoadGameIcon with two indexes: the game and the trophy within its held list. Locked
// trophies get no request, as only held lists are walked.
void TSLiveStateTrophy::LoadCurTrophyIcon()
{
	TSVondrelUser* user = User();
	if (!user || m_chainEnded)
		return;
	while (m_iconIndex < GetGameCount())
	{
		std::vector<TrophyInfo>& held = m_games[static_cast<std::size_t>(m_iconIndex)].trophies;
		while (m_trophyIconIndex < static_cast<int>(held.size()))
		{
			TrophyInfo& t = held[static_cast<std::size_t>(m_trophyIconIndex)];
			if (!t.icon)
				t.icon = IconFromLocalFile(TrophyIconFileName(t.id));
			if (t.icon)
			{
				++m_trophyIconIndex;
				continue;
			}
			if (!SentFromLoop([&] { user->sendGetTrophyIcon(t.id); }))
				return;
			++m_trophyIconIndex;
		}
		++m_iconIndex;
		// The next game's held list starts at its first trophy; a leftover index would skip some.
		m_trophyIconIndex = 0;
	}
	m_chainEnded = true;
}

// Each case first checks its index, so a reply arriving after its stage has finished is dropped
// instead of writing past a list.
void TSLiveStateTrophy::OnRequestSuccess(int id, char* data, int length)
{
	TSVondrelUser* user = User();
	const int n = GetGameCount();
	switch (id)
	{
	case kGameIcon: {
		if (m_iconIndex >= n)
			return;
		std::vector<unsigned char> bytes;
		TSLiveGameInfo& game = m_games[static_cast<std::size_t>(m_iconIndex)];
		if (DecodeGameIconPayload(data, length, bytes))
			game.icon = KeepIcon(bytes, GameIconFileName(game.gameId));
		// The index advances even if decoding failed and the icon is still empty; otherwise the
		// same game would be requested again and again.
		++m_iconIndex;
		LoadGameIcon();
		return;
	}
	case kUserGameTrophies:
		if (m_listIndex >= n || !user)
			return;
		m_games[static_cast<std::size_t>(m_listIndex)].trophies = ProcessTrophyList(data, length);
		if (++m_listIndex < n)
		{
			user->sendGetUserGameTrophyList(m_games[static_cast<std::size_t>(m_listIndex)].gameId, user->getUserName());
			return;
		}
		// The user's lists are complete, so the same index now walks the games again for their
		// full lists.
		m_listIndex = 0;
		user->sendGetGameTrophyList(m_games[0].gameId);
		return;
	case kGameTrophies:
		if (m_listIndex >= n || !user)
			return;
		m_fullLists[static_cast<std::size_t>(m_listIndex)].trophies = ProcessTrophyList(data, length);
		if (++m_listIndex < n)
		{
			user->sendGetGameTrophyList(m_games[static_cast<std::size_t>(m_listIndex)].gameId);
			return;
		}
		LoadCurTrophyIcon();
		return;
	case kTrophyIcon: {
		if (m_iconIndex >= n)
			return;
		std::vector<TrophyInfo>& held = m_games[static_cast<std::size_t>(m_iconIndex)].trophies;
		if (m_trophyIconIndex >= static_cast<int>(held.size()))
			return;
		std::vector<unsigned char> bytes;
		TrophyInfo& t = held[static_cast<std::size_t>(m_trophyIconIndex)];
		// Unlike a game icon, the whole reply is the base64 text. The length is tested before the
		// cast, which would make a negative one huge.
		if (length > 0 && TSLiveBase64Decode(data, static_cast<std::size_t>(length), bytes))
			t.icon = KeepIcon(bytes, TrophyIconFileName(t.id));
		++m_trophyIconIndex;
		LoadCurTrophyIcon();
		return;
	}
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
	}
}

void TSLiveStateTrophy::OnRequestFailure(int id, int code)
{
	switch (id)
	{
	case kGameIcon:
	case kTrophyIcon:
		// Set only while SentFromLoop is sending: the refusal is noted, and the loop itself
		// advances the index. Advancing here as well would skip an icon.
		if (m_loading)
		{
			m_refused = true;
			return;
		}
		// The icon is skipped for this visit; the chain goes on.
		if (id == kGameIcon)
		{
			++m_iconIndex;
			LoadGameIcon();
		}
		else
		{
			++m_trophyIconIndex;
			LoadCurTrophyIcon();
		}
		return;
	// Full lists are requested only after all user lists, so ending here leaves every grid empty.
	// The base class is not told of this failure, while it is told of a failed full list.
	case kUserGameTrophies:
		m_chainEnded = true;
		return;
	case kGameTrophies:
		m_chainEnded = true;
		break;
	default:
		break;
	}
	TSLiveState::OnRequestFailure(id, code);
}

// ---- Painting -------------------------------------------------------------------------------

void TSLiveStateTrophy::Paint()
{
	m_handler->ClearScreen();
	if (m_subState == kView)
		PaintView();
	else if (m_subState == kDetail)
		PaintDetail();
}

void TSLiveStateTrophy::PaintLoadingAnimation(int x, int y)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	// Cycles through frames 15 to 22; a frame count of 10 gives 15 + 10 % 8 = 17.
	if (CTSLiveASprite* box = m_handler->GetASprite(kTextBox); box && g)
		box->PaintFrame(g, kLoadingFirstFrame + m_frameCount % kLoadingFrames, x, y, 0);
}

void TSLiveStateTrophy::PaintView()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	if (CTSLiveASprite* bg = m_handler->GetASprite(kBackground))
		bg->PaintFrame(g, 0, 0, 0, 0);
	// The outer covers first, the centre one last and on top.
	for (int k : {-3, 3, -2, 2, -1, 1, 0})
		PaintCover(k);
	// Each cover narrows the clip to its own area, so the whole frame is restored before the base
	// class paints.
	g->SetClip(0, 0, CTSLiveGraphics::kFrameWidth, CTSLiveGraphics::kFrameHeight);
	TSLiveState::Paint();
}

// Paints the cover k places from the centre one, with k = 0 as the centre. Nothing is drawn if the
// slot has no game.
void TSLiveStateTrophy::PaintCover(int k)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	if (!g || !menu)
		return;
	// Splits the position into the nearest slot q and a remainder r of at most half a step.
	// Division truncates toward zero, so a drag of 0.6 step first gives q = 0 and r = 0.6 step,
	// then folds to q = 1 and r = -0.4 step.
	const int s = m_coverPosition + m_dragDistance;
	int q = s / kCoverStep;
	int r = s - kCoverStep * q;
	if (r < -kCoverStep / 2)
	{
		--q;
		r += kCoverStep;
	}
	else if (r > kCoverStep / 2)
	{
		++q;
		r -= kCoverStep;
	}
	const int game = GameOfSlot(q + k);
	if (game >= GetGameCount())
		return;
	const TSLiveGameInfo& info = m_games[static_cast<std::size_t>(game)];
	const int c = r - kCoverStep * k;

	// The checks that can return come before this line, so each BeginDraw3D is matched by the
	// EndDraw3D below.
	g->BeginDraw3D();
	// The perspective turn belongs to the GL renderer; other renderers draw the covers flat.
	if (dynamic_cast<CTSLiveGraphicsGL*>(g))
	{
		glTranslatef(static_cast<float>(c), -160.0f, static_cast<float>(std::abs(c) / 4 + 400));
		glRotatef(static_cast<float>(c) / 5.0f, 0.0f, 1.0f, 0.0f);
	}
	// Left edge of the cover's contents, on which the other x positions build. It slides with the
	// distance from the centre: c = 0 gives -126, c = 400 gives -252 and c = -400 gives 0.
	const float e = -126.0f - 126.0f * static_cast<float>(c) / 400.0f;
	const int x0 = Trunc(e);
	g->SetClip(x0, 0, CTSLiveGraphics::kFrameWidth, CTSLiveGraphics::kFrameHeight);
	menu->PaintFrame(g, kCoverFrame, x0, 20, 0);
	if (info.icon)
		g->DrawRegion(info.icon.get(), 0, 0, 57, 57, 1, Trunc(e + 10), 30, 0);
	else
		PaintLoadingAnimation(Trunc(e + 30), 44);
	if (CTSLiveFont* font = m_handler->GetFont(kNameFont))
		font->DrawString(g, info.name.c_str(), Trunc(e + 90), 35, kTopLeft, 150);
	if (CTSLiveFont* font = m_handler->GetFont(kScoreFont))
	{
		char score[16];
		std::snprintf(score, sizeof(score), "%d", info.score);
		font->DrawString(g, score, Trunc(e + 90), 70, kTopLeft);
		font->UpdateStringSize(score);
		menu->PaintFrame(g, kPointsFrame, Trunc(e + 90) + font->GetMeasuredWidth() + 8, 68, 0);
	}

	// The centre grid is painted at once, the others only when the icon pass has moved beyond
	// their game. After the last trophy icon the index equals the number of games, so all grids
	// show.
	if (k == 0 || game < m_iconIndex)
	{
		// Limits drawing to the grid's height, so rows scrolled up do not run over the name and
		// score.
		g->SetClip(x0, 100, CTSLiveGraphics::kFrameWidth, 185);
		const std::vector<TrophyInfo>& all = m_fullLists[static_cast<std::size_t>(game)].trophies;
		const int offset = m_trophyOffsets[static_cast<std::size_t>(game)];
		for (std::size_t i = 0; i < all.size(); ++i)
		{
			const int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
			const int x = Trunc(e + 35 + 75 * column);
			const int y = offset + 109 + kRowHeight * row;
			// The full list sets the places in the grid, and the held list decides what is drawn
			// there. A held trophy without an icon, whether awaited or skipped, shows the loading
			// frames.
			if (const TrophyInfo* held = HeldRecord(game, all[i].id))
			{
				if (held->icon)
					g->DrawRegion(held->icon.get(), 0, 0, 48, 48, 1, x - 9, y, 0);
				else
					PaintLoadingAnimation(x, y + 9);
			}
			else
				menu->PaintFrame(g, kLockedFrame, x - 12, y, 0);
		}
		if (all.size() > static_cast<std::size_t>(kColumns * kRowsInView))
		{
			menu->PaintFrame(g, kScrollTrack, Trunc(e + 237), 100, 0);
			const int lines = GetPageLines(game);
			// The thumb is to the 190 high track as three visible rows are to all rows: 4 rows
			// give 570 / 4 = 142. An offset of -60 then gives top = 48 * 60 / (240 - 180) = 48,
			// the lowest place. More than nine trophies mean at least 4 rows, so the divisor is
			// never zero.
			const int thumb = 570 / lines;
			const int top = Trunc(static_cast<float>(190 - thumb) * static_cast<float>(-offset) /
				static_cast<float>(kRowHeight * lines - kRowHeight * kRowsInView));
			for (int j = 0; j < thumb / 10; ++j)
				menu->PaintFrame(g, kScrollThumb, Trunc(e + 237), 100 + top + 10 * j, 0);
			// A height that is no multiple of 10 gets one more piece, overlapping the last and
			// ending exactly at the thumb's end. For 142, fourteen pieces cover 140 and the extra
			// one starts at 132.
			if (thumb % 10 > 0)
				menu->PaintFrame(g, kScrollThumb, Trunc(e + 237), 90 + top + thumb, 0);
		}
		g->ResetClip();
	}
	g->EndDraw3D();
}

void TSLiveStateTrophy::PaintDetail()
{
	// The order is the layering: covers first, then the box, then the trophy's details on top.
	PaintView();
	m_messageBox->Repaint(m_handler);
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	if (!g || !menu || m_centreGame < 0 || m_centreGame >= GetGameCount())
		return;
	// Name, points and description come from the full list, so a locked trophy can be shown too;
	// the held record supplies only the icon.
	const std::vector<TrophyInfo>& all = m_fullLists[static_cast<std::size_t>(m_centreGame)].trophies;
	if (m_selectedTrophy < 0 || m_selectedTrophy >= static_cast<int>(all.size()))
		return;
	const TrophyInfo& t = all[static_cast<std::size_t>(m_selectedTrophy)];
	if (const TrophyInfo* held = HeldRecord(m_centreGame, t.id))
	{
		if (held->icon)
			g->DrawRegion(held->icon.get(), 0, 0, 48, 48, 1, 216, 121, 0);
		else
			PaintLoadingAnimation(225, 130);
	}
	else
		menu->PaintFrame(g, kLockedFrame, 213, 121, 0);
	if (CTSLiveFont* font = m_handler->GetFont(kDetailNameFont))
	{
		font->UpdateStringSize(t.name.c_str());
		// A name wider than the 270 available scrolls within that width instead of running out of
		// the box.
		if (font->GetMeasuredWidth() <= 270)
			font->DrawString(g, t.name.c_str(), 104, 80, kTopLeft);
		else
			font->DrawScrollString(g, t.name.c_str(), 104, 80, 270);
	}
	if (CTSLiveFont* font = m_handler->GetFont(kScoreFont))
	{
		char points[16];
		std::snprintf(points, sizeof(points), "%d", t.points);
		font->DrawString(g, points, 240, 170, kTopRight);
	}
	menu->PaintFrame(g, kPointsFrame, 245, 168, 0);
	if (CTSLiveFont* font = m_handler->GetFont(kDescriptionFont))
	{
		font->InitPage(t.description.c_str(), 190);
		font->DrawPage(g, t.description.c_str(), 240, 208, kCentred, 3);
	}
}

// ---- Touches --------------------------------------------------------------------------------

bool TSLiveStateTrophy::HandleEvent(_event e)
{
	if (m_subState == kView)
		return HandleEventView(e);
	if (m_subState == kDetail)
	{
		// Any press closes the box. m_pressed was cleared by the tap that opened it, so the
		// release of this closing press cannot select another trophy.
		if (e.kind == CTSLiveTouchpad::kPress)
			m_subState = kView;
		return true;
	}
	return false;
}

// A press stays a possible tap until the finger moves more than 2 in either direction; then it
// becomes a vertical or a horizontal drag and keeps that role until release.
bool TSLiveStateTrophy::HandleEventView(const _event& e)
{
	const int n = GetGameCount();
	// With no valid centre game this is -1, which gives zero rows and rules out scrolling and
	// selecting.
	const int centre = m_centreGame < n ? m_centreGame : -1;
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		if (!Inside(e.x, e.y, 0, 0, CTSLiveGraphics::kFrameWidth, 290))
			return TSLiveState::HandleEvent(e);
		m_pressX = e.x;
		m_lastY = e.y;
		m_pressed = true;
		return true;
	case CTSLiveTouchpad::kMove:
		if (m_pressed)
		{
			const int dx = std::abs(e.x - m_pressX), dy = std::abs(e.y - m_lastY);
			if (dx > 2 || dy > 2)
			{
				m_pressed = false;
				// Scrolling needs a mainly vertical move inside the grid and more rows than fit;
				// any other move drags the covers.
				if (dx < dy && Inside(e.x, e.y, 117, 99, 250, 190) && GetPageLines(centre) > kRowsInView)
					m_verticalDrag = true;
				else
					m_horizontalDrag = true;
			}
		}
		if (m_horizontalDrag)
			m_dragDistance = e.x - m_pressX;
		else if (m_verticalDrag && centre >= 0)
		{
			int& offset = m_trophyOffsets[static_cast<std::size_t>(centre)];
			offset += e.y - m_lastY;
			// Moving the reference along makes each event add only its own step. The horizontal
			// drag instead measures the whole distance from the press.
			m_lastY = e.y;
			// The offset runs from 0 at the top down to this negative limit, where the last row is
			// in view: 4 rows give 180 - 240 = -60.
			const int lowest = kRowHeight * kRowsInView - kRowHeight * GetPageLines(centre);
			offset = std::max(lowest, std::min(0, offset));
		}
		return TSLiveState::HandleEvent(e);
	case CTSLiveTouchpad::kRelease:
		if (m_pressed)
		{
			m_pressed = false;
			m_selectedTrophy = -1;
			if (centre >= 0 && e.x > 123 && e.x <= 349 && e.y > 100 && e.y <= 289)
			{
				const int offset = m_trophyOffsets[static_cast<std::size_t>(centre)];
				// Undoes the scroll, then counts rows of 60 and columns of 75. A tap at x = 200, y
				// = 170 with offset -60 gives row 130 / 60 = 2 and column 77 / 75 = 1, so index 7.
				// Empty places in the last row fail the range check below.
				const int index = ((e.y - offset - 100) / kRowHeight) * kColumns + (e.x - 123) / 75;
				if (index >= 0 && index < static_cast<int>(m_fullLists[static_cast<std::size_t>(centre)].trophies.size()))
				{
					m_selectedTrophy = index;
					m_messageBox->SetTitle("");
					m_subState = kDetail;
				}
			}
			return TSLiveState::HandleEvent(e);
		}
		if (m_verticalDrag)
		{
			m_verticalDrag = false;
			return TSLiveState::HandleEvent(e);
		}
		if (m_horizontalDrag)
		{
			m_horizontalDrag = false;
			int position = m_coverPosition + m_dragDistance;
			// Adding half a step away from zero before the truncating division rounds to the
			// nearest slot in both directions.
			position = (position + (position < 0 ? -kCoverStep / 2 : kCoverStep / 2)) / kCoverStep * kCoverStep;
			// Keeps the centre on an existing game: 5 games allow slots -2 to 2, and 4 games allow
			// -2 to 1.
			position = std::max(-(n / 2) * kCoverStep, std::min(((n - 1) / 2) * kCoverStep, position));
			m_coverPosition = position;
			// The drag is now part of the position. Left in place, it would be added again by
			// PaintCover.
			m_dragDistance = 0;
			m_pressX = e.x;
			m_centreGame = GameOfSlot(position / kCoverStep);
			return true;
		}
		return TSLiveState::HandleEvent(e);
	default:
		return TSLiveState::HandleEvent(e);
	}
}

} // namespace tslive
