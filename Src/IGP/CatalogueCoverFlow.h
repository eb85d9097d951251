// The featured tabs' row of covers: where each cover of the shown list stands, how a drag moves
// the row and a tap picks a cover, the per-frame easing towards the rest layout, and the
// background loading of the current game's screenshots for the featured views.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace igp
{

class Game;
class Texture;
struct CatalogueTouch;

//! What the cover flow reads from and writes to the catalogue around it; every call comes on
//! the main thread.
class CoverFlowHost
{
public:
	virtual ~CoverFlowHost() {}
	//! The list the selected featured tab shows.
	virtual const std::vector<Game*>& ShownList() const = 0;
	//! The selected featured tab's current position, and setting it.
	virtual int CurrentIndex() const = 0;
	virtual void SetCurrentIndex(int index) = 0;
	//! The selected featured tab (the controller whose list is shown).
	virtual int SelectedFeatured() const = 0;
	virtual int State() const = 0;
	virtual void ChangeState(int state) = 0;
	//! Whether the game of a list position is what the three featured tabs show now.
	virtual bool NeedsScreenshots(const Game* game) const = 0;
	//! Every game the catalogue holds.
	virtual std::vector<Game*> AllGames() const = 0;
	//! The catalogue's pack, for games whose record sits in it.
	virtual const std::string& PackData() const = 0;
	//! Whether a window point hits the cover of list position i as last painted.
	virtual bool HitCover(int i, float x, float y) const = 0;
	// The featured views.
	virtual void GrayFeatured() = 0;
	virtual void SetFeaturedGame(Game* game) = 0;
	virtual void OpenGameInformation(int featured) = 0;
};

//! Where one cover stands: position, angle about the vertical axis in degrees, scale and fade.
struct CoverPose
{
	float x = 0;
	float y = 0;
	float angle = 0;
	float scale = 1.0f;
	float fade = 1.0f;
};

class CoverFlow
{
public:
	static const int MaxCovers = 100;

	explicit CoverFlow(CoverFlowHost& host);
	//! Waits for a screenshot load still running.
	~CoverFlow();
	CoverFlow(const CoverFlow&) = delete;
	CoverFlow& operator=(const CoverFlow&) = delete;

	//! Rest x of position i when current is in the middle (y is always 0).
	static float RestX(int i, int current);
	//! Positions 0 to current-1, then n-1 down to current+1, then current: nearer covers are
	//! drawn over farther ones and the current one over all.
	static std::vector<int> PaintOrder(int n, int current);
	//! Paints a cover's picture where its pose stands, in the current projection, with its
	//! reflection: as bright as its fade, and opaque from 0.8 far out to whole in the middle.
	static void PaintCover(Texture& splash, const CoverPose& pose);

	//! Every position of the shown list at rest, without the fade's margin.
	void InitCoverStartPositions();
	//! One frame of states 6 and 7: screenshot request and hand-over, drag decay, settling and
	//! easing.
	void Step();
	//! A touch in states 6 and 7 (others are ignored).
	void HandleTouch(const CatalogueTouch& touch);

	const CoverPose& Pose(int i) const { return m_pose[i]; }
	int DragOffset() const { return m_dragOffset; }
	bool FingerDown() const { return m_fingerDown; }
	bool Loading() const { return m_loading.load(); }
	//! Waits for the screenshot load started last (tests; the destructor does it too).
	void WaitForScreenshots();
	//! Drops the screenshots of every game no featured tab shows.
	void FreeScreenshots();
	//! The lists were built again: every cover back at rest, and the current game's screenshots
	//! asked for anew at the next step, as another game may now stand at the current place.
	void ListsRebuilt();

private:
	void RequestScreenshots(Game* game);
	void Tap(const CatalogueTouch& touch);

	CoverFlowHost& m_host;
	CoverPose m_pose[MaxCovers];
	int m_dragOffset = 0;
	bool m_fingerDown = false;
	int m_lastController = -1;
	int m_wantedScreenshots = 0;
	std::atomic<int> m_shownScreenshots{-1};
	std::atomic<bool> m_loading{false};
	std::atomic<bool> m_ready{false};
	std::thread m_loader;
};

} // namespace igp
