#include "CatalogueCoverFlow.h"

#include "CatalogueCore.h"
#include "CatalogueGame.h"
#include "CatalogueHelpers.h"
#include "CatalogueTexture.h"

#include <cmath>
#include <cstdlib>

namespace igp
{

namespace
{

const float SideAngle = 55.0f;
const float CurrentScale = 1.3f;

float RestAngle(int i, int current)
{
	return i == current ? 0.0f : (i > current ? -SideAngle : SideAngle);
}

float RestScale(int i, int current)
{
	return i == current ? CurrentScale : 1.0f;
}

int Whole(float v)
{
	return static_cast<int>(v); // toward zero
}

} // namespace

CoverFlow::CoverFlow(CoverFlowHost& host) : m_host(host) {}

CoverFlow::~CoverFlow()
{
	WaitForScreenshots();
}

float CoverFlow::RestX(int i, int current)
{
	int d = i - current;
	if (d == 0)
		return 0.0f;
	int k = std::abs(d);
	float x = 120.0f + 50.0f * (k - 1);
	return d > 0 ? x : -x;
}

std::vector<int> CoverFlow::PaintOrder(int n, int current)
{
	std::vector<int> order;
	if (n <= 0)
		return order;
	if (current < 0 || current >= n)
		current = 0;
	for (int i = 0; i < current; ++i)
		order.push_back(i);
	for (int i = n - 1; i > current; --i)
		order.push_back(i);
	order.push_back(current);
	return order;
}

void CoverFlow::PaintCover(Texture& splash, const CoverPose& pose)
{
	splash.paint(pose.x, pose.y, 1.0f, pose.scale, pose.angle, lineal(pose.fade, 1.0f, 0.8f, 1.0f), pose.fade, true);
}

void CoverFlow::InitCoverStartPositions()
{
	int n = static_cast<int>(m_host.ShownList().size());
	int current = m_host.CurrentIndex();
	for (int i = 0; i < n && i < MaxCovers; ++i)
	{
		CoverPose& pose = m_pose[i];
		pose.x = RestX(i, current);
		pose.y = 0;
		pose.scale = RestScale(i, current);
		pose.angle = RestAngle(i, current);
		pose.fade = parabolic(std::fabs(pose.x), 480.0f, 1.0f, 0.0f);
	}
}

void CoverFlow::WaitForScreenshots()
{
	if (m_loader.joinable())
		m_loader.join();
}

void CoverFlow::RequestScreenshots(Game* game)
{
	// One load at a time: the previous thread has finished (m_loading is clear) and is joined.
	WaitForScreenshots();
	m_loading = true;
	m_ready = true; // the featured views take the new game at once, its pictures follow
	m_host.GrayFeatured();
	if (!game)
	{
		m_loading = false;
		return;
	}
	const std::string& pack = m_host.PackData();
	int wanted = m_wantedScreenshots;
	// The thread touches only this game's screenshots (behind the game's own lock) and the
	// atomics; freeing the others and handing the game over happen here, on the main thread.
	m_loader = std::thread([this, game, &pack, wanted] {
		game->LoadScreenshots(pack);
		m_shownScreenshots = wanted;
		// Loading ends before the hand-over is flagged: a hand-over that sees the flag then
		// always frees the pictures no tab shows any more.
		m_loading = false;
		m_ready = true;
	});
}

void CoverFlow::FreeScreenshots()
{
	for (Game* game : m_host.AllGames())
		if (game && !m_host.NeedsScreenshots(game))
			game->ReleaseScreenshots();
}

void CoverFlow::ListsRebuilt()
{
	// A load still running would mark its place as shown when it ends.
	WaitForScreenshots();
	InitCoverStartPositions();
	m_shownScreenshots = -1;
}

void CoverFlow::Step()
{
	const std::vector<Game*>& list = m_host.ShownList();
	int n = static_cast<int>(list.size());
	if (n > MaxCovers)
		n = MaxCovers;
	int current = m_host.CurrentIndex();
	auto gameAt = [&](int i) -> Game* { return (i >= 0 && i < n) ? list[i] : nullptr; };

	// 1. Screenshot request.
	int controller = m_host.SelectedFeatured();
	if (controller != m_lastController)
	{
		if (!m_loading)
		{
			m_lastController = controller;
			InitCoverStartPositions();
			m_wantedScreenshots = current;
			m_shownScreenshots = current; // asked for: a position without a game is not asked again
			RequestScreenshots(gameAt(current));
		}
	}
	else if (!m_loading && current != m_shownScreenshots)
	{
		m_wantedScreenshots = current;
		m_shownScreenshots = current;
		RequestScreenshots(gameAt(current));
	}

	// 2. Hand-over.
	if (m_ready.exchange(false))
	{
		m_host.SetFeaturedGame(gameAt(m_wantedScreenshots));
		if (!m_loading)
			FreeScreenshots();
	}

	// 3. Drag decay.
	if (!m_fingerDown)
		m_dragOffset = Whole(blendDif(static_cast<float>(m_dragOffset), 0.0f));

	// 4. End of motion.
	if (m_host.State() == StateMoving && current >= 0 && current < n && std::abs(Whole(m_pose[current].x)) <= 9 &&
		!m_fingerDown)
	{
		m_fingerDown = false;
		m_dragOffset = 0;
		m_host.ChangeState(StateAtRest);
	}

	// 5. Easing.
	for (int i = 0; i < n; ++i)
	{
		CoverPose& pose = m_pose[i];
		float k = i == current ? 120.0f : 50.0f;
		float target = RestX(i, current) - k * (m_dragOffset / 50.0f) / 5.0f;
		pose.x -= blendDif(pose.x, target);
		pose.y = 0;
		pose.fade = parabolic(static_cast<float>(std::abs(Whole(pose.x))) - 60.0f, 480.0f, 1.0f, 0.0f);
		pose.angle -= blendDif(pose.angle, RestAngle(i, current));
		pose.scale -= blendDif(pose.scale, RestScale(i, current));
	}
}

void CoverFlow::Tap(const CatalogueTouch& touch)
{
	const std::vector<Game*>& list = m_host.ShownList();
	int n = static_cast<int>(list.size());
	if (n > MaxCovers)
		n = MaxCovers;
	int current = m_host.CurrentIndex();
	auto hit = [&](int i) { return i >= 0 && i < n && list[i] && m_host.HitCover(i, touch.x, touch.y); };
	// Right of the current one nearest first, the current one, then left of it nearest first.
	for (int i = current + 1; i < n; ++i)
		if (hit(i))
		{
			m_host.SetCurrentIndex(i);
			m_host.ChangeState(StateMoving);
			return;
		}
	if (hit(current))
	{
		if (touch.tapCount == 1)
			m_host.OpenGameInformation(m_lastController);
		return;
	}
	for (int i = current - 1; i >= 0; --i)
		if (hit(i))
		{
			m_host.SetCurrentIndex(i);
			m_host.ChangeState(StateMoving);
			return;
		}
	m_dragOffset = 0;
}

void CoverFlow::HandleTouch(const CatalogueTouch& touch)
{
	int state = m_host.State();
	if (state != StateAtRest && state != StateMoving)
		return;
	switch (touch.phase)
	{
	case 0: // began
		if (touch.prevY >= 240)
			m_fingerDown = true;
		break;
	case 1: // moved
	{
		if (state != StateMoving)
			m_host.ChangeState(StateMoving);
		if (!m_fingerDown)
			break;
		float dx = touch.x - touch.prevX;
		if (dx > 50)
			dx = 50;
		if (dx < -50)
			dx = -50;
		m_dragOffset = Whole(m_dragOffset - dx);
		int n = static_cast<int>(m_host.ShownList().size());
		int current = m_host.CurrentIndex();
		if (m_dragOffset > 24)
		{
			if (current < n - 1)
			{
				m_host.SetCurrentIndex(current + 1);
				m_dragOffset -= 25;
			}
			else
				m_dragOffset = 0;
		}
		else if (m_dragOffset < -24)
		{
			if (current > 0)
			{
				m_host.SetCurrentIndex(current - 1);
				m_dragOffset += 50;
			}
			else
				m_dragOffset = 0;
		}
		break;
	}
	case 3: // ended
		m_fingerDown = false;
		if (state == StateAtRest && std::abs(Whole(touch.prevX - touch.x)) <= 14)
			Tap(touch);
		else
			m_dragOffset = 0;
		break;
	case 4: // cancelled
		m_dragOffset = 0;
		m_fingerDown = false;
		break;
	default:
		break;
	}
}

} // namespace igp
