/*
 * Runs the catalogue as a state machine that PaintIGP advances by one Update per painted frame.
 * The states go from loading through probing, configuring and reading to rest, and from rest into
 * rebuilding or link opening and back again. The host's interface is driven through m_views,
 * downloads through m_updater and link resolving through m_linkGrabber, with their results polled
 * between frames. m_games owns the game records, while the five lists built by BuildLists hold
 * plain pointers into it. Times come in from the caller as seconds.
 */
#include "CatalogueCore.h"

#include "CatalogueHelpers.h"
#include "CatalogueHost.h"
#include "DebugFlags.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <cstring>

namespace igp
{

// The values are GetCorner's results: 1 is the lower-left corner, 2 the lower-right.
const int DebugCornerSequence[8] = {1, 1, 2, 2, 1, 2, 1, 2};

namespace
{

Catalogue* s_instance = nullptr;

} // namespace

Catalogue* Catalogue::Instance()
{
	return s_instance;
}

Catalogue::Catalogue(const Options& options) : m_options(options)
{
	// Without a host interface the member m_noViews stands in, so the calls through m_views need
	// no null test.
	m_views = options.views ? options.views : &m_noViews;
	m_coverFlow.reset(new CoverFlow(*this));
	// The object built last becomes the instance; the destructor clears the pointer only if it
	// still names the object being destroyed.
	s_instance = this;
	Texture::SetHitTestsEnabled(true);
	// The install ping writes "dateI"; when it has not, the date is written now, so the
	// catalogue is never left without a way out.
	if (DocumentsFileExists("dateI") || !InstallDate().empty())
		SetState(StateLoading, 0.0);
	else
		trace(TraceLoading, "ERROR: the install date cannot be written\n");
}

Catalogue::~Catalogue()
{
	// Downloads stop and their threads are joined before anything they could touch goes away.
	if (m_updater)
		m_updater->CancelConnection();
	m_coverFlow.reset();
	// Goes before m_games, because UpdateGame and DownloadDemoFiles are handed plain pointers to
	// its records.
	m_updater.reset();
	m_linkGrabber.reset();
	m_bgTexture.reset();
	m_langTexture[0].reset();
	m_langTexture[1].reset();
	m_games.clear();
	m_strings.Free();
	if (s_instance == this)
		s_instance = nullptr;
}

// Restarts both the state's clock and its step counter, so multi-step states begin at step 0. A
// caller that wants the clock to run on passes the old m_stateStartTime, as OpenUrl does.
void Catalogue::SetState(int state, double now)
{
	if (state == StateAtRest)
	{
		m_views->SetTabsEnabled(true);
	}
	m_stateStartTime = now;
	m_state = state;
	m_stateStep = 0;
}

// Gates the state machine as well as the drawing, since PaintIGP returns before Update when this
// is false. Linking, closing and loading therefore go on whatever tab is selected, while the other
// states advance only on a featured tab whose view asks for rendering.
bool Catalogue::MustRender() const
{
	// Before the tabs exist (loading) there is nothing else on screen.
	if (m_state == StateLinking || m_state == StateClosing || m_state == StateLoading)
		return true;
	int tab = m_views->SelectedTab();
	if (tab == TabWhatsNew || tab == TabBestSellers || tab == TabForYou)
		return m_views->ShouldRender(tab);
	return false;
}

// Input stays off while m_linkOpened is set; StepLink clears that flag and enables input itself.
void Catalogue::ShowNotify()
{
	trace(TraceActivation, "ShowNotify!\n");
	if (!m_linkOpened)
		m_views->SetInputEnabled(true);
}

void Catalogue::HideNotify()
{
	trace(TraceActivation, "HideNotify!\n");
	m_views->SetInputEnabled(false);
	m_views->Deactivated();
}

// The casts cut toward zero, so the left edge reaches almost a point further: (50.9, 360) gives
// left 0 and below 10, hence 1. The right corner starts 50 points lower than the left one: (300,
// 399.9) gives below 49, hence 0.
int Catalogue::GetCorner(float x, float y)
{
	// The differences are cut to whole points first: (49.5, 349.5) is still in the lower-left
	// corner, (269.5, 400) in the lower-right one.
	const int left = static_cast<int>(x - 50), right = static_cast<int>(x - 270), below = static_cast<int>(y - 350);
	if (left <= 0 && below >= 0)
		return 1;
	if (right >= 0 && below >= 50)
		return 2;
	return 0;
}

// Only the start of a touch (phase 0) counts for the corner sequence, whatever the tab. The cover
// flow gets each phase, but only when the caller allows covers and a featured tab is selected.
void Catalogue::HandleTouch(const CatalogueTouch& touch, bool covers)
{
	if (touch.phase == 0)
		CheckDebugCorner(touch);
	if (covers && FeaturedSelected())
		m_coverFlow->HandleTouch(touch);
}

bool Catalogue::FeaturedSelected() const
{
	int tab = m_views->SelectedTab();
	return tab == TabWhatsNew || tab == TabBestSellers || tab == TabForYou;
}

// True when the game is the current cover of one of the three featured lists, whichever tab is
// selected. An index outside its list, as with an empty list, matches nothing.
bool Catalogue::NeedsScreenshotsForGame(const Game* game) const
{
	const std::vector<Game*>* lists[3] = {&m_wnList, &m_bsList, &m_fyList};
	for (int cover = 0; cover < 3; ++cover)
	{
		const std::vector<Game*>& list = *lists[cover];
		int i = m_coverIndex[cover];
		if (i >= 0 && i < static_cast<int>(list.size()) && list[i] == game)
			return true;
	}
	return false;
}

// The index refers to the selected tab's list. A cover whose splash is not loaded cannot be hit.
bool Catalogue::HitCover(int i, float x, float y) const
{
	const std::vector<Game*>& list = GetGameList();
	if (i < 0 || i >= static_cast<int>(list.size()) || !list[i] || !list[i]->m_splash)
		return false;
	return list[i]->m_splash->pointInRect(x, y);
}

void Catalogue::CheckDebugCorner(const CatalogueTouch& touch)
{
	int corner = GetCorner(touch.x, touch.y);
	// A wrong corner resets the count and does not start a new sequence: after 1, 1, 1 the count
	// is 0. After the eighth right tap the count stays at 8; the bound keeps the table from being
	// read past its end, and the next tap only resets it.
	if (m_tapIndex < 8 && corner == DebugCornerSequence[m_tapIndex])
	{
		if (++m_tapIndex == 8)
		{
			// In debug mode OpenUrl shows a link in an alert instead of following it.
			m_debugMode = !m_debugMode;
			m_views->ShowAlert("Cheat enabled", "Hold the buy button for 3 seconds before releasing to check links",
				m_strings.Get(StrAlertButton));
		}
	}
	else
		m_tapIndex = 0;
}

// Tabs not named here get the alphabetical list. The reference is to a member that BuildLists
// refills, so indexes taken from it should not be kept across a rebuild.
const std::vector<Game*>& Catalogue::GetGameList() const
{
	switch (m_views->SelectedTab())
	{
	case TabWhatsNew:
		return m_wnList;
	case TabBestSellers:
		return m_bsList;
	case TabForYou:
		return m_fyList;
	case TabCatalogue:
		return m_catalogList;
	default:
		return m_alphaList;
	}
}

int Catalogue::GetCoverIndex() const
{
	switch (m_views->SelectedTab())
	{
	case TabBestSellers:
		return 1;
	case TabForYou:
		return 2;
	default:
		return 0;
	}
}

int Catalogue::GetGameIndex() const
{
	int tab = m_views->SelectedTab();
	if (tab == TabWhatsNew || tab == TabBestSellers || tab == TabForYou)
		return m_coverIndex[GetCoverIndex()];
	return 0;
}

// The index is stored unchecked, so readers must test it against the list, as
// NeedsScreenshotsForGame does.
void Catalogue::SetCoverIndex(int cover, int index)
{
	if (cover >= 0 && cover < 3)
		m_coverIndex[cover] = index;
}

// Only the first m_gameCount records carry a configuration; the rest are blank spares.
std::vector<Game*> Catalogue::ActiveGames() const
{
	std::vector<Game*> games;
	for (int i = 0; i < m_gameCount; ++i)
		games.push_back(m_games[i].get());
	return games;
}

// Does one step per call, so the spinner is requested frames before the file reading begins. The
// last step moves on to probing.
void Catalogue::StepLoading(double now)
{
	switch (m_stateStep)
	{
	case 0:
		m_views->ShowSpinner(true);
		m_stateStep = 1;
		break;
	case 1:
		// This updater has no language or country; step 2 replaces it once both are known.
		m_updater.reset(new Updater("", ""));
		m_linkGrabber.reset(new LinkGrabber);
		m_stateStep = 2;
		break;
	case 2:
	{
		std::string data;
		if (ReadCatalogueFile("igpdata", 4096, data))
			ParseIgpData(data, m_igpData);
		m_identity.game = m_igpData.game;
		m_identity.version = m_igpData.version;
		int language = m_options.language;
		// An index outside the catalogue's languages gives English: with 5 languages, index 5 or
		// -1 becomes "en".
		m_identity.language = (language >= 0 && language < static_cast<int>(m_igpData.languages.size()))
			? m_igpData.languages[language]
			: std::string("en");
		std::string country = GetDeviceCountryCode();
		// Language and country become part of the configuration's file name, so a country code
		// that is not two characters long is replaced by "XX", as in IGPCFG_en_XX.
		m_identity.country = country.size() == 2 ? country : std::string("XX");
		m_updater.reset(new Updater(m_identity.language, m_identity.country));
		m_stateStep = 3;
		break;
	}
	case 3:
	{
		std::string window;
		std::string languageImages[2];
		// When the window pack is missing or does not parse, no backdrop is made, but
		// m_windowImages still gets WindowImageCount empty entries, so looking one up by its
		// number stays in range.
		if (ReadCatalogueFile("window", MaxPackSize, window) &&
			ParseWindow(window, static_cast<int>(m_igpData.languages.size()), m_options.language, m_windowImages,
				languageImages))
		{
			m_bgTexture.reset(new Texture(m_windowImages[WindowBackdrop], false, 0, m_options.withGL));
			for (int i = 0; i < 2; ++i)
				m_langTexture[i].reset(new Texture(languageImages[i], false, 0, m_options.withGL));
		}
		else
			m_windowImages.assign(WindowImageCount, std::string());
		m_games.clear();
		// ReadConfig fills these records in place by index, which relies on there being no more
		// configurations than MaxGames.
		for (int i = 0; i < MaxGames; ++i)
			m_games.emplace_back(new Game);
		if (!m_strings.LoadFromBundle(m_options.language))
			trace(TraceLoading, "The catalogue's texts are missing\n");
		m_views->CreateTabs();
		m_views->SetTabsEnabled(false);
		m_views->SetInputEnabled(false);
		// Starts the check whose result StateProbing waits for.
		m_linkGrabber->PokeConnectivity();
		SetState(StateProbing, now);
		break;
	}
	}
}

void Catalogue::ReadConfig()
{
	std::string name = "IGPCFG_" + m_identity.language + "_" + m_identity.country;
	if (!DocumentsFileExists(name))
		name = "IGPConfig";
	trace(TraceConfig, "Opened pack: %s\n", name.c_str());
	std::string data;
	std::vector<GameConfig> configs;
	ConfigStatus status = ConfigStatus::BadData;
	if (ReadCatalogueFile(name, MaxPackSize, data))
		status = ParseConfig(data, m_identity.country, configs);
	if (status != ConfigStatus::Ok && name != "IGPConfig")
	{
		// A downloaded configuration that does not read gives way to the application's own.
		trace(TraceConfig, "Old or invalid config file, version:\n");
		if (ReadWholeFile(BundlePath("IGPConfig"), MaxPackSize, data))
			status = ParseConfig(data, m_identity.country, configs);
	}
	// With no readable configuration the game count is 0 and the lists come out empty, but the
	// catalogue still reaches rest.
	if (status != ConfigStatus::Ok)
		configs.clear();
	m_gameCount = static_cast<int>(configs.size());
	trace(TraceConfig, "Loading %d games from %s\n", m_gameCount, name.c_str());
	for (int i = 0; i < m_gameCount; ++i)
	{
		trace(TraceConfig, "GameCode:%s\n", configs[i].code.c_str());
		m_games[i]->Configure(configs[i]);
	}
}

// Needs the prices ReadConfig has just set, and must run before SavePricesStates writes the flags.
// The comparison uses the "_old" configuration, or the bundled one if that cannot be read. "2.99"
// before and "1.99" now marks the game; an empty price on either side does not.
void Catalogue::SetPriceUpdatedValues()
{
	std::string name = "IGPCFG_" + m_identity.language + "_" + m_identity.country + "_old";
	std::string data;
	if (!ReadDocumentsFile(name, MaxPackSize, data) && !ReadWholeFile(BundlePath("IGPConfig"), MaxPackSize, data))
		return;
	std::vector<GameConfig> previous;
	if (ParseConfig(data, m_identity.country, previous) != ConfigStatus::Ok)
		return;
	// A price is new when the previous configuration offered the game at another price.
	for (const GameConfig& old : previous)
		for (int i = 0; i < m_gameCount; ++i)
		{
			Game* game = m_games[i].get();
			if (game->m_code == old.code && !old.price.empty() && !game->m_price.empty() && old.price != game->m_price)
				game->m_newPrice = true;
		}
}

// Writes each code followed by 1 or 0 for a new price, so codes ABCD and EFGH with only the first
// repriced give "ABCD1EFGH0". A game that is both new and repriced adds 2 to the badge.
void Catalogue::SavePricesStates()
{
	std::string text;
	m_newCount = 0;
	for (int i = 0; i < m_gameCount; ++i)
	{
		Game* game = m_games[i].get();
		text += game->m_code + (game->m_newPrice ? "1" : "0");
		if (game->m_newPrice)
			++m_newCount;
		game->m_isNew = DocumentsFileExists(NewMarkerName(game->m_code, m_identity.language));
		if (game->m_isNew)
			++m_newCount;
	}
	WriteDocumentsFile("priceUpdate_" + m_identity.language + "_" + m_identity.country, text);
	m_views->SetBadge(m_newCount >= 1 ? m_newCount : 0);
}

// The three featured lists also yield their starting cover. The alphabetical list is the same
// selection as the catalogue list, then sorted by name.
void Catalogue::BuildLists()
{
	std::vector<Game*> games = ActiveGames();
	m_coverIndex[0] = MakeListOfGamesAccordingToPrio(games, m_wnList, SlotWhatsNew, true, 0);
	m_coverIndex[1] = MakeListOfGamesAccordingToPrio(games, m_bsList, SlotBestSellers, false, 1);
	m_coverIndex[2] = MakeListOfGamesAccordingToPrio(games, m_fyList, SlotForYou, true, 2);
	MakeListOfGamesAccordingToPrio(games, m_catalogList, SlotCatalogue, false, -1);
	MakeListOfGamesAccordingToPrio(games, m_alphaList, SlotCatalogue, false, -1);
	SortByName(m_alphaList);
}

// Reading sorts the records once; a rebuild passes false and keeps their order. The lists are
// built last, from the reloaded records.
void Catalogue::LoadAll(bool sortGames)
{
	for (int i = 0; i < m_gameCount; ++i)
	{
		m_games[i]->CheckForStatus(m_pack, m_identity.language, m_identity.country);
		m_games[i]->LoadRes(m_packData, m_identity.language, m_options.withGL);
	}
	if (sortGames)
	{
		std::vector<Game*> order = ActiveGames();
		SortByName(order);
		// The records keep their owners; only the order of the first gameCount changes.
		std::vector<std::unique_ptr<Game>> sorted;
		// A pointer already moved out is null and cannot match again. Moving the owner does not
		// move the Game, so plain pointers to it stay valid.
		for (Game* game : order)
			for (auto& owned : m_games)
				if (owned.get() == game)
				{
					sorted.push_back(std::move(owned));
					break;
				}
		// The spares follow the configured records, so the first m_gameCount entries are still the
		// active ones: C, A, B, spare becomes A, B, C, spare.
		for (auto& owned : m_games)
			if (owned)
				sorted.push_back(std::move(owned));
		m_games = std::move(sorted);
	}
	BuildLists();
}

// Returns true when the frame has been used up, which makes Update leave the covers still. It
// starts at most one download per call: missing game records first, then demo files.
bool Catalogue::Refresh(double now)
{
	// A record that arrived is applied here, on the main thread, between frames.
	bool recordSaved = m_updater->Poll() == Updater::RecordSaved;
	if (recordSaved)
		Reinit();
	// Phases 1 and 4 are set below when nothing is left to start, and bring the next call here.
	// The lists are rebuilt only if m_reinitCount shows something to apply.
	if (recordSaved || m_refreshPhase == 1 || m_refreshPhase == 4)
	{
		if (m_reinitCount > 0)
		{
			m_reinitCount = 0;
			m_views->ShowSpinner(true);
			SetState(StateRebuilding, now);
		}
		m_refreshPhase = -1;
		return true;
	}
	if (m_updater->GetState() == Updater::Ready)
	{
		for (int i = 0; i < m_gameCount; ++i)
			if (!m_games[i]->m_available && !m_games[i]->m_url.empty())
			{
				if (m_updater->UpdateGame(m_games[i].get()))
					return true;
			}
		// Reached only when no game record download was started, and skipped while a demo is still
		// being fetched.
		if (!m_updater->DemoBusy())
			for (int i = 0; i < m_gameCount; ++i)
			{
				Game* game = m_games[i].get();
				if (game->hasDemo() && game->m_demoState == DemoNoFiles)
				{
					game->m_demoState = DemoDownloading;
					if (m_updater->DownloadDemoFiles(game))
						return true;
				}
			}
		if (m_refreshPhase == 0)
			m_refreshPhase = m_reinitCount > 0 ? 1 : 4;
	}
	return false;
}

void Catalogue::Update(double now)
{
	m_now = now;
	switch (m_state)
	{
	case StateLoading:
		StepLoading(now);
		break;
	case StateProbing:
		// Any outcome other than a probe still running moves on, so a missing connection does not
		// hold the catalogue here.
		if (m_linkGrabber->CurrentStatus() == LinkGrabber::Probing)
			break;
		m_updater->InitAndDownloadConfig(ConfigUrl(m_identity, CurrentDeviceFacts()));
		SetState(StateConfiguring, now);
		break;
	case StateConfiguring:
	{
		if (m_updater->Poll() == Updater::ConfigSaved)
			m_configDownloaded = true;
		int state = m_updater->GetState();
		// Failure also leads on to reading, because ReadConfig can fall back to a configuration
		// already stored. The time limit applies only while the updater is starting or
		// configuring: with a wait of 10 seconds, a state entered at 100.0 ends on the first frame
		// after 110.0.
		if (state == Updater::Failed || state == Updater::Ready)
			SetState(StateReading, now);
		else if ((state == Updater::Starting || state == Updater::Configuring) &&
			now - m_stateStartTime > m_options.configWaitSeconds)
			SetState(StateReading, now);
		break;
	}
	case StateReading:
		// The first frame only counts the step, so PaintIGP can draw the backdrop before the
		// reading below holds up the thread.
		if (m_stateStep == 0)
		{
			m_stateStep = 1;
			break;
		}
		ReadConfig();
		SetPriceUpdatedValues();
		SavePricesStates();
		// A missing or unreadable pack leaves an empty index, and the games are then loaded
		// without pack entries.
		if (!ReadWholeFile(BundlePath("textures"), MaxPackSize, m_packData) || !ParsePackIndex(m_packData, m_pack))
			m_pack.clear();
		UnpackDemoFiles();
		LoadAll(true);
		{
			// The host game's own short title: the name of its record in the pack.
			const int entry = PackIndexForHostGame(m_pack, m_identity.game, m_identity.language, m_identity.country);
			GameRecordData record;
			if (entry != -1 && ParseGameRecord(m_packData, m_pack[entry].offset, RecordIconAndTexts, record))
				m_mainShortTitle = record.name;
		}
		m_views->ListsChanged();
		SetState(StateAtRest, now);
		m_views->SetInputEnabled(true);
		m_views->Shown();
		m_views->ShowSpinner(false);
		break;
	case StateRebuilding:
		LoadAll(false);
		m_coverFlow->ListsRebuilt();
		SavePricesStates();
		m_views->ListsChanged();
		SetState(StateAtRest, now);
		m_views->ShowSpinner(false);
		break;
	case StateAtRest:
	case StateMoving:
		// A frame the refresh schedule ends (a download started, the lists to be rebuilt) moves
		// no covers.
		if (!Refresh(now) && FeaturedSelected())
			m_coverFlow->Step();
		break;
	case StateLinking:
		StepLink(now);
		break;
	default:
		break;
	}
}

void Catalogue::OpenBuyLink(Game* game, const std::string& originTag, bool leftSelected)
{
	OpenStoreLink(game, originTag, leftSelected, false);
}

void Catalogue::OpenVideoLink(Game* game, const std::string& originTag, bool leftSelected)
{
	OpenStoreLink(game, originTag, leftSelected, true);
}

void Catalogue::OpenStoreLink(Game* game, const std::string& originTag, bool leftSelected, bool video)
{
	if (!game)
		return;
	// The left choice links to the game's own code, the other to its demo code.
	std::string link = StoreLink(leftSelected ? game->m_code : game->m_demoCode, m_identity, CurrentDeviceFacts(),
		originTag, video);
	// The link names the install's identifier: the trace names the game only.
	trace(TraceRecords, video ? "VideoLink for %s\n" : "BuyLink for %s\n", game->m_code.c_str());
	OpenUrl(link, m_debugMode, StrLinkFailed);
}

void Catalogue::OpenUrl(const std::string& url, bool showOnly, int failureStringId)
{
	// One link at a time: a request is ignored until StepLink has finished the previous one.
	// Showing the link in an alert frees the gate at once.
	if (!m_linkIdle)
		return;
	m_linkIdle = false;
	if (showOnly)
	{
		m_views->ShowAlert(m_identity.version, url, m_strings.Get(StrAlertButton));
		m_linkIdle = true;
		return;
	}
	// Saved before SetState overwrites it, since StepLink returns to this state on success and on
	// failure.
	m_prevState = m_state;
	SetState(StateLinking, m_stateStartTime);
	m_linkErrorText = failureStringId;
	m_views->SetInputEnabled(false);
	m_linkGrabber->GetRedirectLink(url);
}

void Catalogue::StepLink(double now)
{
	m_views->ShowSpinner(true);
	m_linkGrabber->Step(now);
	int status = m_linkGrabber->CurrentStatus();
	// Idle counts as a failure because OpenUrl has already started a request. Any other unfinished
	// status just waits for the next frame.
	if (status == LinkGrabber::Failed || status == LinkGrabber::Idle)
	{
		SetState(m_prevState, now);
		m_views->ShowAlert("", m_strings.Get(m_linkErrorText), m_strings.Get(StrAlertButton));
		m_views->LinkFailed();
		m_linkIdle = true;
		m_views->ShowSpinner(false);
		m_views->SetInputEnabled(true);
	}
	else if (status == LinkGrabber::Received)
	{
		if (!m_linkOpened)
		{
			const std::string link = m_linkGrabber->GetFinalLink();
			const PlatformLinkOpening opening = OpenLink(link);
			// Only Opened sets the flag. NoBrowser shows the link to the player; any other result
			// is only traced.
			m_linkOpened = opening == PlatformLinkOpening::Opened;
			level_trace("catalogue: link resolved and handed to the opener (%s)\n",
				m_linkOpened ? "opened" : "not opened");
			// Without a browser the player gets the link to open another way.
			if (opening == PlatformLinkOpening::NoBrowser)
			{
				m_views->ShowAlert("", NoBrowserMessage() + "\n" + link, m_strings.Get(StrAlertButton));
				m_views->LinkFailed();
			}
		}
		// The browser opens beside the game, which stays active: the catalogue goes back to
		// where it was instead of waiting for the application to come back.
		SetState(m_prevState, now);
		m_linkOpened = false;
		m_linkIdle = true;
		m_views->ShowSpinner(false);
		m_views->SetInputEnabled(true);
	}
}

namespace
{

// glOrthof multiplies the current matrix, so the identity must be loaded first. Bottom is 240 and
// top -215, which makes y grow downward. Leaves the modelview matrix current.
void SetOrientationOrtho()
{
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glViewport(0, 0, 320, 480);
	glMatrixMode(GL_PROJECTION);
	glOrthof(-160, 160, 240, -215, 410, 620);
	glMatrixMode(GL_MODELVIEW);
}

void SetOrientation()
{
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glMatrixMode(GL_PROJECTION);
	// Multiplied in before the frustum, these act on the projected picture: it shrinks to 0.6 and
	// moves by 0.6 * -1.05 = -0.63 of half the height, about 151 of 240 pixels down. Placed after
	// glFrustumf they would change the geometry instead.
	glScalef(0.6f, 0.6f, 0.6f);
	glTranslatef(0.0f, -1.05f, 0.0f);
	glFrustumf(-160, 160, 240, -240, 410, 620);
	glViewport(0, 0, 320, 480);
	glMatrixMode(GL_MODELVIEW);
}

} // namespace

void Catalogue::PaintCovers()
{
	const std::vector<Game*>& list = GetGameList();
	int n = static_cast<int>(list.size());
	if (n > CoverFlow::MaxCovers)
		n = CoverFlow::MaxCovers;
	// PaintOrder decides which cover is drawn over which. The index it yields selects both the
	// game and its pose.
	for (int i : CoverFlow::PaintOrder(n, GetGameIndex()))
	{
		Game* game = list[i];
		if (!game || !game->m_splash)
			continue;
		CoverFlow::PaintCover(*game->m_splash, m_coverFlow->Pose(i));
	}
}

void Catalogue::Draw(bool covers)
{
	if (!m_options.withGL)
		return;
	if (m_bgTexture)
	{
		// The backdrop is flat and goes first; the perspective is then set for the covers painted
		// over it.
		SetOrientationOrtho();
		m_bgTexture->paint(0, 25, 0, 1.0f, 0, 1.0f, 1.0f, false);
		SetOrientation();
	}
	if (covers)
		PaintCovers();
}

// Returns 1 when the host should close the catalogue and 0 to go on.
int Catalogue::PaintIGP(double now)
{
	if (m_state == StateInert || m_state == StateInert1)
		return 1; // an object that could not start closes instead of holding the screen
	if (!MustRender())
		return 0;
	if (m_options.withGL)
	{
		glEnable(GL_TEXTURE_2D);
		SetOrientation();
	}
	// Runs before the switch below, so a state entered in this frame is already drawn in it.
	Update(now);
	if (m_options.withGL)
		SetOrientationOrtho();
	int tab = m_views->SelectedTab();
	bool featured = tab == TabWhatsNew || tab == TabBestSellers || tab == TabForYou;
	switch (m_state)
	{
	case StateReading:
	case StateRebuilding:
	case StateProbing:
	case StateConfiguring:
		Draw(false);
		break;
	case StateAtRest:
	case StateMoving:
	case StateLinking:
		if (featured)
			Draw(true);
		break;
	case StateClosing:
		// Closing takes three frames: the first shuts things down and sets step 1, the second
		// makes it 2, and the third reaches 3 and returns 1. The updater may be null, as it exists
		// only from loading step 1 on.
		if (m_stateStep == 0)
		{
			m_views->ShowSpinner(false);
			if (m_updater)
				m_updater->CancelConnection();
			Texture::SetHitTestsEnabled(false);
			m_views->Closing();
			m_views->SetTabsEnabled(false);
			m_stateStep = 1;
		}
		else if (++m_stateStep >= 3)
			return 1;
		break;
	default:
		break;
	}
	if (m_options.withGL)
	{
		// Each frame that gets this far ends with the flat projection, whatever the drawing above
		// left set.
		SetOrientationOrtho();
		glViewport(0, 0, 320, 480);
	}
	return 0;
}

} // namespace igp
