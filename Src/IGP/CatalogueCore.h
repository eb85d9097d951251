// The catalogue's core: one object that lives while game state 9 shows, loads the catalogue's
// files and downloads, keeps the games and the five lists the tabs show, runs the catalogue's
// state machine a frame at a time, resolves store and video links, and draws the GL layer
// (backdrop and covers) under its views. The views (tabs, tables, forms) are drawn by a layer of
// their own that the core talks to through CatalogueViews.
#pragma once

#include "CatalogueCoverFlow.h"
#include "CatalogueFiles.h"
#include "CatalogueGame.h"
#include "CatalogueLinks.h"
#include "CatalogueStrings.h"
#include "CatalogueTexture.h"
#include "CatalogueUpdater.h"

#include <memory>
#include <string>
#include <vector>

namespace igp
{

//! One touch in the catalogue's portrait points (320 by 480, y down): phase 0 began, 1 moved,
//! 2 stationary, 3 ended, 4 cancelled; previous and current location; tap count.
struct CatalogueTouch
{
	int phase = 0;
	float prevX = 0;
	float prevY = 0;
	float x = 0;
	float y = 0;
	int tapCount = 0;
};

//! The catalogue's states.
enum CatalogueState
{
	StateLoading = -1,
	StateInert = 0,
	StateInert1 = 1,
	StateReading = 2,
	StateRebuilding = 3,
	StateProbing = 4,
	StateConfiguring = 5,
	StateAtRest = 6,
	StateMoving = 7,
	StateLinking = 8,
	StateClosing = 9,
};

//! The tabs in the tab bar's order.
enum CatalogueTab
{
	TabBestSellers = 0,
	TabForYou = 1,
	TabWhatsNew = 2,
	TabCatalogue = 3,
	TabReview = 4,
};

//! What the core asks of its views; every call comes on the main thread. The defaults do
//! nothing, so the core runs without views (headless tests).
class CatalogueViews
{
public:
	virtual ~CatalogueViews() {}
	//! The tab views are made (loading step 3); all tabs start disabled.
	virtual void CreateTabs() {}
	virtual void SetTabsEnabled(bool) {}
	virtual void SetInputEnabled(bool) {}
	virtual void ShowSpinner(bool) {}
	//! The lists changed: the catalogue and review tables take them again.
	virtual void ListsChanged() {}
	//! The catalogue tab's badge: count of 1 or more, else none.
	virtual void SetBadge(int) {}
	virtual void ShowAlert(const std::string& /*title*/, const std::string& /*message*/, const std::string& /*button*/) {}
	//! A link request failed: the information view stops its loading animation.
	virtual void LinkFailed() {}
	//! The featured views may take input (state 6 reached).
	virtual void Shown() {}
	//! The catalogue closes: timers stop, views are removed, titles blanked.
	virtual void Closing() {}
	//! The catalogue's tab bar lost the application's focus (unhighlight icons).
	virtual void Deactivated() {}
	//! The selected tab.
	virtual int SelectedTab() const { return TabWhatsNew; }
	//! Whether the selected featured view needs the GL layer this frame.
	virtual bool ShouldRender(int /*tab*/) const { return true; }
	//! The featured views lose their screenshots while a new game's load (grey screen).
	virtual void GrayFeatured() {}
	//! The featured views show this game (null: none), its screenshots as far as loaded.
	virtual void SetFeaturedGame(Game*) {}
	//! A tap on the middle cover: the featured tab given opens the game's information.
	virtual void OpenGameInformation(int /*tab*/) {}
};

class Catalogue : private CoverFlowHost
{
public:
	struct Options
	{
		int language = 0;               //!< the game's language index, 0 to 5
		CatalogueViews* views = nullptr;
		bool withGL = true;             //!< a GL context is current: textures and drawing
		double configWaitSeconds = 16.0; //!< longest wait for the configuration download
	};

	explicit Catalogue(const Options& options);
	~Catalogue();
	//! The one live catalogue, or null.
	static Catalogue* Instance();

	//! One frame: the state machine step and the GL layer; 1 on the third frame of closing.
	int PaintIGP(double now);
	//! The state machine step alone.
	void Update(double now);
	void SetState(int state, double now);
	int GetState() const { return m_state; }
	int GetStateStep() const { return m_stateStep; }
	bool MustRender() const;
	void ShowNotify();
	void HideNotify();
	//! A touch: the debug corner sequence on every beginning touch, then the cover flow's.
	void HandleTouch(const CatalogueTouch& touch, bool covers = true);
	//! 1 lower-left corner, 2 lower-right corner, 0 elsewhere.
	static int GetCorner(float x, float y);
	bool GetCheatState() const { return m_debugMode; }
	//! The background refresh asks for a rebuild (a record arrived).
	void Reinit() { ++m_reinitCount; }

	// Games and lists.
	int GameCount() const { return m_gameCount; }
	Game* GetGame(int i) const { return (i >= 0 && i < m_gameCount) ? m_games[i].get() : nullptr; }
	const std::vector<Game*>& WhatsNewList() const { return m_wnList; }
	const std::vector<Game*>& BestSellersList() const { return m_bsList; }
	const std::vector<Game*>& ForYouList() const { return m_fyList; }
	const std::vector<Game*>& CatalogueList() const { return m_catalogList; }
	const std::vector<Game*>& AlphaList() const { return m_alphaList; }
	//! By the selected tab: the list, its count, the current index, the cover.
	const std::vector<Game*>& GetGameList() const;
	int GetGameCount() const { return static_cast<int>(GetGameList().size()); }
	int GetGameIndex() const;
	int GetCoverIndex() const;
	int CoverIndex(int cover) const { return m_coverIndex[cover]; }
	void SetCoverIndex(int cover, int index);
	int NewCount() const { return m_newCount; }
	//! Counts new prices and fresh downloads, writes "priceUpdate_<lang>_<country>" and sets the
	//! badge. The views call it again after removing a game's download marker.
	void SavePricesStates();

	// Links.
	void OpenBuyLink(Game* game, const std::string& originTag, bool leftSelected);
	void OpenVideoLink(Game* game, const std::string& originTag, bool leftSelected);
	void OpenUrl(const std::string& url, bool showOnly, int failureStringId);
	bool LinkIdle() const { return m_linkIdle; }

	// What the views draw from.
	const StringTable& Strings() const { return m_strings; }
	const Identity& GetIdentity() const { return m_identity; }
	//! The game's language index, 0 to 5.
	int Language() const { return m_options.language; }
	const std::string& MainShortTitle() const { return m_mainShortTitle; }
	//! The 27 interface images of "window" (PNG bytes; empty when missing).
	const std::vector<std::string>& WindowImages() const { return m_windowImages; }
	Texture* Backdrop() const { return m_bgTexture.get(); }
	Texture* LanguageTexture(int i) const { return m_langTexture[i].get(); }
	const std::string& PackData() const override { return m_packData; }
	Updater* GetUpdater() const { return m_updater.get(); }
	LinkGrabber* GetLinkGrabber() const { return m_linkGrabber.get(); }
	bool ConfigDownloaded() const { return m_configDownloaded; }
	CoverFlow& Covers() { return *m_coverFlow; }
	//! Whether a game is the current one of a featured tab (it keeps its screenshots).
	bool NeedsScreenshotsForGame(const Game* game) const;

private:
	void StepLoading(double now);
	void ReadConfig();
	void SetPriceUpdatedValues();
	void LoadAll(bool sortGames);
	void BuildLists();
	//! The refresh schedule of states 6 and 7 (records, then free-version files, then the lists
	//! rebuilt); true when it ends the frame's update there.
	bool Refresh(double now);
	void StepLink(double now);
	void OpenStoreLink(Game* game, const std::string& originTag, bool leftSelected, bool video);
	void PaintCovers();
	void Draw(bool covers);
	std::vector<Game*> ActiveGames() const;
	bool FeaturedSelected() const;
	void CheckDebugCorner(const CatalogueTouch& touch);

	// What the cover flow needs of the core.
	const std::vector<Game*>& ShownList() const override { return GetGameList(); }
	int CurrentIndex() const override { return GetGameIndex(); }
	void SetCurrentIndex(int index) override { SetCoverIndex(GetCoverIndex(), index); }
	int SelectedFeatured() const override { return m_views->SelectedTab(); }
	int State() const override { return m_state; }
	void ChangeState(int state) override { SetState(state, m_now); }
	bool NeedsScreenshots(const Game* game) const override { return NeedsScreenshotsForGame(game); }
	std::vector<Game*> AllGames() const override { return ActiveGames(); }
	bool HitCover(int i, float x, float y) const override;
	void GrayFeatured() override { m_views->GrayFeatured(); }
	void SetFeaturedGame(Game* game) override { m_views->SetFeaturedGame(game); }
	void OpenGameInformation(int tab) override { m_views->OpenGameInformation(tab); }

	Options m_options;
	CatalogueViews m_noViews;
	CatalogueViews* m_views;
	double m_stateStartTime = 0;
	int m_state = StateInert;
	int m_prevState = StateInert;
	int m_stateStep = 0;
	int m_newCount = 0;
	bool m_configDownloaded = false;
	int m_reinitCount = 0;
	int m_refreshPhase = 0;
	bool m_debugMode = false;
	bool m_linkIdle = true;
	bool m_linkOpened = false;
	int m_tapIndex = 0;
	int m_linkErrorText = 0;
	bool m_inputEnabled = false;
	int m_coverIndex[3] = {0, 0, 0};

	Identity m_identity;
	IgpData m_igpData;
	std::string m_mainShortTitle;
	StringTable m_strings;
	std::vector<std::string> m_windowImages;
	std::unique_ptr<Texture> m_bgTexture;
	std::unique_ptr<Texture> m_langTexture[2];
	std::vector<std::unique_ptr<Game>> m_games;
	int m_gameCount = 0;
	std::vector<PackEntry> m_pack;
	std::string m_packData;
	std::vector<Game*> m_wnList, m_bsList, m_fyList, m_catalogList, m_alphaList;
	std::unique_ptr<Updater> m_updater;
	std::unique_ptr<LinkGrabber> m_linkGrabber;
	double m_now = 0;
	// Last: its screenshot thread is joined before the games go.
	std::unique_ptr<CoverFlow> m_coverFlow;
};

//! The eight corner classes that toggle the debug mode.
extern const int DebugCornerSequence[8];

} // namespace igp
