#include "CatalogueScreen.h"

#include "CatalogueHelpers.h"
#include "CatalogueText.h"
#include "DebugFlags.h"
#include "DrawRecord.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>

namespace igp
{

namespace
{

// Interface images of "window", by their place in the file.
enum WindowImage
{
	ImgArrowUp = 0,
	ImgBuy = 1,
	ImgBack = 2,
	ImgVideo = 3,
	ImgBackground = 5,
	ImgBsTab = 6,
	ImgWnTab = 7,
	ImgCatalogueTab = 8,
	ImgReviewTab = 9,
	ImgShotFrame = 10,
	ImgLine = 14,
	ImgStar = 15,
	ImgHeader = 16,
	ImgOk = 17,
	ImgFyTab = 19,
	ImgRatingStar = 20, // full, half and empty star
	ImgIconHolder = 23,
	ImgSelection = 24,
	ImgShotFrameP = 25,
	ImgNewIcon = 26,
};

const int LabelFontSize = 17;
// The smallest size a caption shrinks to before it wraps (the tab bar's titles are drawn at 10 on
// a darker ground; the switch's captions sit on its picture).
const int ReadableCaptionSize = 13;
const Rect InfoScrollArea{0, 160, 320, 280};
const float PickerRowHeight = 44;
const Rect PickerArea{0, 68, 320, 362};
// The highest an alert's box reaches, below the screen's top edge.
const float AlertTop = 10;

const float RowHeight = 70;
const Rect TableArea{0, 80, 320, 350};

void Set(Widget& w, float x, float y, float width, float height)
{
	w.frame = {x, y, width, height};
}

void Style(Label& label, int size, bool bold, const Colour& colour, bool shrink)
{
	label.size = size;
	label.bold = bold;
	label.colour = colour;
	label.shrinkToFit = shrink;
}

bool Featured(int tab)
{
	return tab == TabWhatsNew || tab == TabBestSellers || tab == TabForYou;
}

int ViewIdOf(int tab)
{
	switch (tab)
	{
	case TabBestSellers:
		return ViewBestSellers;
	case TabForYou:
		return ViewForYou;
	case TabWhatsNew:
		return ViewWhatsNew;
	case TabCatalogue:
		return ViewCatalogue;
	default:
		return ViewReview;
	}
}

std::string Number(int n)
{
	char text[16];
	std::snprintf(text, sizeof text, "%d", n);
	return text;
}

std::string ReviewCount(int n, const std::string& one, const std::string& many)
{
	return Number(n) + " " + (n == 1 ? one : many);
}

//! Removes the game's fresh-download marker and its new-price flag.
void ClearNewPrice(Game& game, const std::string& language)
{
	game.m_newPrice = false;
	std::string marker = NewMarkerName(game.m_code, language);
	if (DocumentsFileExists(marker))
		RemoveDocumentsFile(marker);
}

} // namespace

Edition EditionOf(const Game& game, bool paid)
{
	Edition e;
	e.name = paid ? game.m_name : game.m_demoName;
	e.description = paid ? game.m_description : game.m_demoDescription;
	e.icon = paid ? game.m_icon : game.m_demoIcon;
	e.price = paid ? game.m_price : game.m_demoPrice;
	e.rating = paid ? game.m_rating : game.m_demoRating;
	e.reviews = paid ? game.m_reviewCount : game.m_demoReviewCount;
	return e;
}

int TitleFontSize(const std::string& title)
{
	// Characters, not bytes: a title of seven Japanese characters is a short one.
	return DecodeUtf8(title).size() > 18 ? 20 : 22;
}

int StarKind(int rating, int j)
{
	if (rating >= 2 * j + 2)
		return 0;
	return rating + 1 == 2 * j + 2 ? 1 : 2;
}

int FreeEditionCount(const std::vector<Game*>& list)
{
	int n = 0;
	for (const Game* game : list)
		n += game && game->hasDemoAndFiles();
	return n;
}

int FreeEditionPosition(const std::vector<Game*>& list, int row)
{
	int seen = 0;
	for (std::size_t i = 0; i < list.size(); ++i)
		if (list[i] && list[i]->hasDemoAndFiles() && seen++ == row)
			return static_cast<int>(i);
	return 0;
}

CatalogueScreen::CatalogueScreen(bool withGL)
	: m_withGL(withGL), m_table(TableArea, RowHeight), m_infoScroll(InfoScrollArea, 0),
	  m_picker(PickerArea, PickerRowHeight)
{
	Set(m_spinner, 140, 260, 40, 40);
	m_spinner.animating = true;
}

CatalogueScreen::~CatalogueScreen()
{
	m_post.Cancel();
	trace(TraceGrabberRelease, "Releasing CatalogViewController\n");
	trace(TraceGrabberRelease, "Releasing GameInformationViewController\n");
	trace(TraceGrabberRelease, "Releasing ReviewWriteViewController\n");
	// The featured panel's two screenshot views.
	trace(TraceGrabberRelease, "Releasing ScreenshotView\n");
	trace(TraceGrabberRelease, "Releasing ScreenshotView\n");
}

std::string CatalogueScreen::Text(int id) const
{
	return m_core ? m_core->Strings().Get(id) : std::string();
}

std::string CatalogueScreen::Window(int index) const
{
	if (!m_core)
		return std::string();
	const std::vector<std::string>& images = m_core->WindowImages();
	return index >= 0 && index < static_cast<int>(images.size()) ? images[index] : std::string();
}

void CatalogueScreen::CreateTabs()
{
	// Tabs in the bar's order: "BS", "FY", "WN", the catalogue, the review form.
	m_tabBar.SetItems(5);
	const int titles[5] = {0, 1, 3, 2, 5};
	const int icons[5] = {ImgBsTab, ImgFyTab, ImgWnTab, ImgCatalogueTab, ImgReviewTab};
	for (int i = 0; i < 5; ++i)
	{
		m_tabBar.SetTitle(i, Text(titles[i]));
		m_tabBar.items[i]->icon.SetImage(Window(icons[i]));
		m_tabBar.items[i]->enabled = false;
	}
	m_tabBar.onSelect = [this](int tab) {
		// A tab the player picks is changing until the next frame; the back buttons wait for it.
		m_isChangingView = m_core && m_core->GetState() == StateAtRest;
		SelectTab(tab);
	};
	// The pages' background image lies at its own size from the screen's top left; the review
	// form's game picker stretches it over the whole screen.
	const std::string background = Window(ImgBackground);
	int width = 0, height = 0;
	std::vector<uint8_t> pixels;
	if (background.empty() || !DecodeImage(background, width, height, pixels))
		width = height = 0;
	Set(m_background, 0, 0, static_cast<float>(width), static_cast<float>(height));
	m_background.SetImage(background);
	Set(m_pickerBackground, 0, 0, 320, 480);
	m_pickerBackground.SetImage(background);
	BuildFeatured();

	// The catalogue table's page: title, back button, the free/paid switch and its captions.
	Set(m_tableTitle, 85, 9, 230, 25);
	Style(m_tableTitle, 22, true, TitleGrey, false);
	m_tableTitle.SetText(Text(13));
	Set(m_tableBack, 10, 5, 62, 61);
	m_tableBack.image.SetImage(Window(ImgBack));
	m_tableBack.action = [this] { Quit(); };
	Set(m_changeTable, 76, 41, 204, 33);
	Set(m_selection, 76, 41, 204, 33);
	m_selection.SetImage(Window(ImgSelection));
	m_changeTable.action = [this] { ChangeTable(); };
	// The captions shrink to fit their side of the switch, but not below a readable size: a
	// longer caption takes two lines in the switch's height instead. Their frames start a unit
	// above the switch and end two short of its bottom: lines are centred with the room above
	// their capitals, so the letters stand in the middle of the switch's picture and a second
	// line's tails stay clear of its bottom edge.
	Set(m_paidLabel, 86, 40, 80, 32);
	Style(m_paidLabel, LabelFontSize - 1, true, White, true);
	m_paidLabel.SetText(Text(49));
	Set(m_freeLabel, 184, 40, 80, 32);
	Style(m_freeLabel, LabelFontSize - 1, true, CatalogueRed, true);
	m_freeLabel.SetText(Text(50));
	for (Label* caption : {&m_paidLabel, &m_freeLabel})
	{
		caption->lines = 2;
		caption->readableSize = ReadableCaptionSize;
	}
	Set(m_tableLine, 0, 78, 320, 2);
	m_tableLine.SetImage(Window(ImgLine));
	SetSwitchSide(true);

	// The information page.
	std::string infoTitle = Text(16);
	Set(m_infoTitle, 85, 9, 230, 25);
	Style(m_infoTitle, TitleFontSize(infoTitle), true, TitleGrey, false);
	m_infoTitle.SetText(infoTitle);
	Set(m_infoBack, 10, 5, 62, 61);
	m_infoBack.image.SetImage(Window(ImgBack));
	m_infoBack.action = [this] {
		m_infoSpinner.animating = false;
		m_infoGame = nullptr;
	};
	Set(m_infoIcon, 10, 70, 63, 63);
	Set(m_infoName, 90, 46, 200, 48);
	Style(m_infoName, 14, true, Colour{0, 0, 0, 1}, false);
	m_infoName.centred = false;
	// The scrolling part's content, in its own coordinates.
	Set(m_infoText, 0, 5, 320, 400);
	Style(m_infoText, 12, false, Colour{0, 0, 0, 1}, false);
	m_infoText.centred = false;
	m_infoText.lines = 0;
	m_infoText.top = true;
	m_infoText.inset = 5; // a text view's margins: the description is measured 310 wide
	const Rect& icon = m_infoIcon.frame;
	Set(m_infoReflection, icon.x, icon.y + icon.h, icon.w, icon.h * 0.4f);
	m_infoReflection.alpha = 0.4f;
	for (int i = 0; i < 5; ++i)
	{
		Set(m_infoStars[i], 92 + 18.0f * i, 90, 15, 14);
		m_infoStars[i].SetImage(Window(ImgRatingStar));
	}
	Set(m_infoReviews, 190, 88, 100, 20);
	Style(m_infoReviews, LabelFontSize - 6, false, CatalogueRed, false);
	m_infoReviews.centred = false;
	Set(m_infoBuy, 198, 107, 103, 51);
	m_infoBuy.image.SetImage(Window(ImgBuy));
	m_infoBuy.action = [this] { OpenInfoLink(false); };
	Set(m_infoVideo, 85, 107, 103, 51);
	m_infoVideo.image.SetImage(Window(ImgVideo));
	m_infoVideo.action = [this] { OpenInfoLink(true); };
	const Rect& buy = m_infoBuy.frame;
	Set(m_infoBuyCaption, buy.x + 43, buy.y + buy.h / 2 - 26, buy.w - 51, 60);
	Style(m_infoBuyCaption, 15, true, CatalogueRed, true);
	m_infoBuyCaption.SetText(Text(14));

	BuildReview();

	Set(m_alertText, 20, 190, 280, 60);
	Style(m_alertText, 15, true, White, true);
	// A message too long for one line at a readable size takes as many as it needs.
	m_alertText.lines = 0;
	m_alertText.readableSize = 13;
	m_alertText.inset = 8;
	m_alertText.background = Colour{0.15f, 0.15f, 0.2f, 0.95f};
	Set(m_alertButton, 110, 255, 100, 40);
	m_alertButton.background = Colour{0.3f, 0.3f, 0.4f, 1};
	Style(m_alertButton.caption, 15, true, White, true);
	m_alertButton.action = [this] { DismissAlert(); };

	m_tabsMade = true;
	SelectTab(TabBestSellers);
}

void CatalogueScreen::BuildFeatured()
{
	Set(m_header, 0, 6, 320, 43);
	m_header.SetImage(Window(ImgHeader));
	Set(m_activity, 43.5f, 73.6f, 32, 32);
	m_activity.animating = true;
	Set(m_buyButton, 211, 46, 103, 51);
	m_buyButton.image.SetImage(Window(ImgBuy));
	Set(m_line1, 0, 240, 320, 2);
	Set(m_line2, 0, 268, 320, 2);
	m_line1.SetImage(Window(ImgLine));
	m_line2.SetImage(Window(ImgLine));
	Set(m_star, 11, 303, 116, 111);
	m_star.SetImage(Window(ImgStar));
	Set(m_starLabel, 55, 339, 35, 40);
	Style(m_starLabel, 40, false, White, true);
	m_starLabel.italic = true;
	const Rect& buy = m_buyButton.frame;
	Set(m_buyCaption, buy.x + 44, buy.y + buy.h / 2 - 26, buy.w - 52, 60);
	Style(m_buyCaption, 15, true, CatalogueRed, true);
	m_buyCaption.SetText(Text(14));
	Set(m_videoButton, 211, 186, 103, 51);
	m_videoButton.image.SetImage(Window(ImgVideo));
	Set(m_shotBg, 0, 56, 320, 174);
	m_shotBg.SetImage(Window(ImgShotFrame));
	Set(m_shotBgP, 90, 56, 135, 174);
	m_shotBgP.SetImage(Window(ImgShotFrameP));
	Set(m_shot, 32, 58, 256, 170);
	Set(m_shotP, 93, 58, 130, 170);
	Set(m_gameTitle, 10, 242, 300, 26);
	Style(m_gameTitle, 18, true, White, true);
	Set(m_titleLabel, 85, 9, 230, 25);
	Style(m_titleLabel, 22, true, TitleGrey, true);
	Set(m_backButton, 10, 5, 62, 61);
	m_backButton.image.SetImage(Window(ImgBack));
	m_backButton.enabled = false;
	m_backButton.alpha = 0;
	m_buyButton.action = [this] { OpenLink(false); };
	m_videoButton.action = [this] { OpenLink(true); };
	m_backButton.action = [this] { Quit(); };
	m_currentGame = nullptr;
	m_isLoading = false;
	HideFeatured();
}

void CatalogueScreen::HideFeatured()
{
	m_buyButton.alpha = 0;
	m_videoButton.alpha = 0;
	m_buyCaption.alpha = 0;
	for (Widget* w : std::initializer_list<Widget*>{&m_shotBg, &m_shotBgP, &m_shot, &m_shotP, &m_line1, &m_line2,
			 &m_header, &m_star, &m_starLabel})
		w->hidden = true;
}

void CatalogueScreen::Shown()
{
	m_buyButton.alpha = 1;
	m_videoButton.alpha = 1;
	m_buyCaption.alpha = 1;
	for (Widget* w : std::initializer_list<Widget*>{&m_line1, &m_line2, &m_header, &m_star, &m_starLabel})
		w->hidden = false;
	m_starShowed = true;
}

void CatalogueScreen::SetTabsEnabled(bool enabled)
{
	for (auto& item : m_tabBar.items)
		item->enabled = enabled;
	if (enabled)
	{
		m_backButton.enabled = true;
		m_backButton.alpha = 1;
	}
}

void CatalogueScreen::ListsChanged()
{
	ReloadTable();
}

void CatalogueScreen::SetSwitchSide(bool left)
{
	m_leftSelected = left;
	m_selectionMirrored = !left;
	m_paidLabel.colour = left ? White : CatalogueRed;
	m_freeLabel.colour = left ? CatalogueRed : White;
}

void CatalogueScreen::ChangeTable()
{
	SetSwitchSide(!m_leftSelected);
	ReloadTable();
	// The other side's list starts at its first row.
	if (!m_rows.empty())
		m_table.scroll = 0;
}

void CatalogueScreen::ReloadTable()
{
	// A reload keeps the table where the player scrolled it; only a shorter list pulls it back,
	// so that its last row still ends at the table's bottom.
	m_rows.clear();
	const float scrolled = m_table.scroll;
	m_table.scroll = 0;
	if (!m_core)
		return;
	const std::vector<Game*>& list = m_core->CatalogueList();
	int count = m_leftSelected ? static_cast<int>(list.size()) : FreeEditionCount(list);
	for (int r = 0; r < count; ++r)
	{
		std::unique_ptr<Row> row(new Row);
		row->position = m_leftSelected ? r : FreeEditionPosition(list, r);
		FillRow(*row, r);
		m_rows.push_back(std::move(row));
	}
	const float bottom = std::max(0.0f, RowHeight * static_cast<float>(count) - m_table.area.h);
	m_table.scroll = std::min(scrolled, bottom);
}

void CatalogueScreen::FillRow(Row& row, int r)
{
	const Game& game = *m_core->CatalogueList()[row.position];
	Edition e = EditionOf(game, m_leftSelected);
	Style(row.name, LabelFontSize - 1, true, CatalogueRed, false);
	row.name.centred = false;
	row.name.truncateTail = true;
	row.name.SetText(Number(r + 1) + ". " + e.name);
	Style(row.reviews, LabelFontSize - 6, false, CatalogueRed, false);
	row.reviews.centred = false;
	row.reviews.SetText(ReviewCount(e.reviews, Text(48), Text(47)));
	row.reviews.hidden = game.m_noRatings;
	Style(row.price, LabelFontSize - 2, true, CatalogueRed, true);
	row.price.SetText(e.price.empty() ? Text(14) : e.price);
	for (int j = 0; j < 5; ++j)
	{
		row.stars[j].SetImage(Window(ImgRatingStar + StarKind(e.rating, j)));
		row.stars[j].hidden = game.m_noRatings;
	}
	row.holder.SetImage(Window(ImgIconHolder));
	row.icon.SetImage(e.icon);
	row.newMark.SetImage(Window(ImgNewIcon));
	row.newMark.hidden = !game.m_isNew;
	row.arrow.SetImage(Window(ImgArrowUp));
}

void CatalogueScreen::SetBadge(int count)
{
	if (m_tabBar.items.size() < 4)
		return;
	Label& badge = m_tabBar.items[TabCatalogue]->badge;
	badge.hidden = count < 1;
	badge.SetText(count < 1 ? std::string() : Number(count));
}

void CatalogueScreen::ShowAlert(const std::string& title, const std::string& message, const std::string& button)
{
	m_alerts.push_back(title + "|" + message + "|" + button);
	// The title stands on its own line above the message, as an alert's title does.
	m_alertText.SetText(title.empty() ? message : title + "\n" + message);
	// The box grows upwards from above its button to hold the text's lines (and, once it reaches
	// the screen's top, pushes the button down instead): a text that fits one
	// line at a readable size keeps its lines (the title's and the message's) at that size, a
	// longer one wraps at the full size.
	TextRenderer& renderer = TextRenderer::Get();
	const Label& text = m_alertText;
	const int width = static_cast<int>(text.frame.w - 2 * text.inset);
	const int oneLine = renderer.FitSize(text.Text(), text.size, text.readableSize, width, text.bold);
	const int drawn = renderer.Measure(text.Text(), oneLine, text.bold) <= width ? oneLine : text.size;
	const int rows = static_cast<int>(renderer.Wrap(text.Text(), drawn, text.bold, width).size());
	const float height = std::max(60.0f, static_cast<float>(rows * renderer.LineHeight(text.size, text.bold) + 12));
	const float top = std::max(AlertTop, 250 - height);
	Set(m_alertText, 20, top, 280, height);
	Set(m_alertButton, 110, top + height + 5, 100, 40);
	m_alertButton.caption.SetText(button);
	m_alertShown = true;
}

void CatalogueScreen::DismissAlert()
{
	m_alertShown = false;
	// The thanks for a posted review: once it is read the form asks for the next review.
	if (m_reviewSentAlert)
	{
		m_reviewSentAlert = false;
		m_review.text.clear();
		m_fields[2].SetText(Text(29));
	}
}

void CatalogueScreen::Closing()
{
	trace(TraceGrabberRelease, "Killing timer\n");
	EndEditing();
	m_post.Cancel();
	HideFeatured();
	m_backButton.alpha = 0;
	m_titleLabel.SetText(" ");
	m_gameTitle.SetText("");
	m_infoGame = nullptr;
	m_rows.clear();
	DismissAlert();
	for (auto& item : m_tabBar.items)
	{
		item->enabled = false;
		item->title.SetText(" ");
	}
	m_tabBar.alpha = 0;
}

bool CatalogueScreen::ShouldRender(int tab) const
{
	return Featured(tab) && !m_infoGame;
}

void CatalogueScreen::SelectTab(int tab)
{
	if (tab < 0 || tab > TabReview)
		return;
	EndEditing();
	// The page left open in a tab closes when the tab comes back; the spinner stops with it.
	m_infoGame = nullptr;
	m_infoSpinner.animating = false;
	m_pickerShown = false;
	m_tab = tab;
	m_tabBar.selected = tab;
	ViewAppeared();
}

void CatalogueScreen::ViewAppeared()
{
	m_viewId = ViewIdOf(m_tab);
	if (m_tab == TabCatalogue)
	{
		SetSwitchSide(true);
		ReloadTable();
	}
	else
		m_leftSelected = true;
	// The rank star belongs to the "BS" tab: it goes when that tab's view disappears.
	bool star = m_viewId == ViewBestSellers && m_starShowed;
	m_star.hidden = !star;
	m_starLabel.hidden = !star;
}

void CatalogueScreen::GrayFeatured()
{
	m_isLoading = true;
	m_shot.SetImage(std::string());
	m_shotP.SetImage(std::string());
}

void CatalogueScreen::SetFeaturedGame(Game* game)
{
	if (!game)
	{
		if (m_core && m_core->ForYouList().empty() && m_viewId == ViewForYou)
		{
			m_gameTitle.SetText("");
			m_buyCaption.SetText("");
			m_titleLabel.SetText(Text(1));
		}
		return;
	}
	m_currentGame = game;
	m_currentScreenshot = 0;
	if (game->IsLandscape(0))
		m_shot.alpha = 0;
	else
		m_shotP.alpha = 0;
	(game->IsLandscape(0) ? m_shot : m_shotP).SetImage(game->Screenshot(0));
	m_activity.animating = false;
	m_isLoading = false;
	m_lastChange = m_now;
	m_buyCaption.SetText(game->m_price.empty() ? Text(14) : game->m_price);
	m_buyCaption.colour = CatalogueRed;
	if (m_core)
	{
		const std::vector<Game*>& list = m_core->GetGameList();
		int index = m_core->GetGameIndex();
		if (index >= 0 && index < static_cast<int>(list.size()) && list[index])
			m_gameTitle.SetText(list[index]->m_name);
		if (!m_starLabel.hidden)
			m_starLabel.SetText(Number(index + 1));
	}
	m_titleLabel.SetText(Text(m_viewId == ViewWhatsNew ? 3 : m_viewId == ViewForYou ? 1 : 10));
}

void CatalogueScreen::ChangeScreen(double now)
{
	m_now = now;
	m_isChangingView = false;
	// The link the page asked for is resolved (or failed): its spinner stops.
	if (m_infoSpinner.animating && m_core && m_core->LinkIdle() && m_core->GetState() != StateLinking)
		m_infoSpinner.animating = false;
	if (!m_currentGame)
		return;
	if (m_isLoading)
	{
		m_shot.alpha = 1;
		m_shotP.alpha = 1;
		return;
	}
	bool landscape = m_currentGame->IsLandscape(m_currentScreenshot);
	m_shotBgP.hidden = landscape;
	m_shotP.hidden = landscape;
	m_shotBg.hidden = !landscape;
	m_shot.hidden = !landscape;
	double t = now - m_lastChange;
	if (t > 4.0)
	{
		m_lastChange = now;
		m_currentScreenshot = (m_currentScreenshot + 1) % 3;
		bool next = m_currentGame->IsLandscape(m_currentScreenshot);
		(next ? m_shot : m_shotP).SetImage(m_currentGame->Screenshot(m_currentScreenshot));
	}
	t = now - m_lastChange;
	ImageView& shown = m_currentGame->IsLandscape(m_currentScreenshot) ? m_shot : m_shotP;
	float ramp = static_cast<float>(t > 3.0 ? t - 3.0 : t);
	shown.alpha = t > 3.0 ? lineal(ramp, 1.0f, 1.0f, 0.0f) : lineal(ramp, 1.0f, 0.0f, 1.0f);
}

std::string CatalogueScreen::Tag() const
{
	switch (m_viewId)
	{
	case ViewWhatsNew:
		return "WN";
	case ViewBestSellers:
		return "BS";
	case ViewForYou:
		return "FY";
	default:
		return std::string();
	}
}

void CatalogueScreen::OpenLink(bool video)
{
	if (m_isLoading || !m_core || !m_currentGame)
		return;
	std::string tag = Tag();
	if (tag.empty())
		return;
	if (video)
		m_core->OpenVideoLink(m_currentGame, tag, true);
	else
		m_core->OpenBuyLink(m_currentGame, tag, true);
}

void CatalogueScreen::Quit()
{
	if (!m_core)
		return;
	if (Featured(m_tab))
		systemLog("FREE MEM !!!! %lld", FreeMemoryBytes());
	// The featured tabs also wait for a tab change the player made.
	if (m_core->GetState() == StateLinking || (Featured(m_tab) && m_isChangingView))
		return;
	m_backButton.enabled = false;
	SelectTab(TabBestSellers);
	for (auto& item : m_tabBar.items)
		item->enabled = false;
	m_core->SetState(StateClosing, m_now);
}

void CatalogueScreen::OpenGameInformation(int tab)
{
	if (!m_currentGame || !m_core)
		return;
	const char* from = tab == TabBestSellers ? "BS&ctg=INFO" : tab == TabForYou ? "FY&ctg=INFO" : "WN&ctg=INFO";
	m_core->Covers().FreeScreenshots();
	m_currentGame->LoadScreenshots(m_core->PackData());
	OpenInfo(m_currentGame, from);
	// The featured path leaves the new mark of the table's row: only opening the game from the
	// table clears it, although the marker file goes (and with it the mark of the next visit).
	bool isNew = m_currentGame->m_isNew;
	ClearNewPrice(*m_currentGame, m_core->GetIdentity().language);
	m_core->SavePricesStates();
	m_currentGame->m_isNew = isNew;
	ReloadTable();
}

void CatalogueScreen::OpenInfoLink(bool video)
{
	if (!m_core || !m_infoGame)
		return;
	// The page spins until the link is resolved, except in the debug mode, which only shows it.
	if (!m_core->GetCheatState())
	{
		Set(m_infoSpinner, 144, 224, 32, 32);
		m_infoSpinner.animating = true;
	}
	if (video)
		m_core->OpenVideoLink(m_infoGame, m_infoFrom, m_infoPaid);
	else
		m_core->OpenBuyLink(m_infoGame, m_infoFrom, m_infoPaid);
}

void CatalogueScreen::PushGameInfo(int position)
{
	if (!m_core)
		return;
	const std::vector<Game*>& list = m_core->CatalogueList();
	if (position < 0 || position >= static_cast<int>(list.size()))
		return;
	Game* game = list[position];
	m_core->Covers().FreeScreenshots();
	game->LoadScreenshots(m_core->PackData());
	OpenInfo(game, std::string());
	ClearNewPrice(*game, m_core->GetIdentity().language);
	if (game->m_isNew)
	{
		game->m_isNew = false;
		ReloadTable();
	}
	m_core->SavePricesStates();
}

void CatalogueScreen::OpenInfo(Game* game, const std::string& from)
{
	m_infoGame = game;
	m_infoFrom = from.substr(0, 11);
	m_infoPaid = m_leftSelected;
	FillInfo();
}

void CatalogueScreen::FillInfo()
{
	const Game& game = *m_infoGame;
	Edition e = EditionOf(game, m_infoPaid);
	m_infoScroll.scroll = 0;
	for (int i = 0; i < 5; ++i)
	{
		m_infoStars[i].hidden = game.m_noRatings;
		m_infoStars[i].SetImage(Window(ImgRatingStar + StarKind(e.rating, i)));
	}
	m_infoReviews.hidden = game.m_noRatings;
	// A name that fits one line sits lower than one of two lines.
	m_infoName.SetText(e.name);
	TextExtent name = MeasureText(e.name, m_infoName.size, m_infoName.bold, 195, 50);
	bool oneLine = name.h < 24;
	Set(m_infoName, 90, oneLine ? 55.0f : 46.0f, 200, 48);
	m_infoName.lines = oneLine ? 1 : 2;
	m_infoReviews.SetText(ReviewCount(e.reviews, Text(48), Text(47)));
	m_infoBuyCaption.SetText(e.price.empty() ? Text(14) : e.price);
	m_infoBuyCaption.colour = CatalogueRed;
	m_infoText.SetText(e.description);
	m_infoIcon.SetImage(e.icon);
	std::string shot = game.Screenshot(0);
	m_infoShot.SetImage(shot);
	const Rect& icon = m_infoIcon.frame;
	int rows = static_cast<int>(icon.h * 0.4f);
	m_infoReflection.SetPixels(ReflectedImage(e.icon, static_cast<int>(icon.w), static_cast<int>(icon.h), rows),
		static_cast<int>(icon.w), rows);
	TextExtent text = MeasureText(e.description, m_infoText.size, m_infoText.bold, 310, 3000);
	systemLog("Text Size = %f:%f:", text.w, text.h);
	Set(m_infoText, 0, 2, 320, text.h + 40);
	int w = 0, h = 0;
	std::vector<uint8_t> pixels;
	if (shot.empty() || !DecodeImage(shot, w, h, pixels))
		w = h = 0;
	const Rect& desc = m_infoText.frame;
	Set(m_infoShot, 160 - w / 2.0f, desc.y + desc.h + 25, static_cast<float>(w), static_cast<float>(h));
	m_infoContentHeight = m_infoShot.frame.y + m_infoShot.frame.h + 10;
}

void CatalogueScreen::Draw(double now)
{
	m_now = now;
	ChangeScreen(now);
	StepEditing();
	if (!m_withGL)
		return;
	m_spinner.now = now;
	m_activity.now = now;
	BeginViewDrawing();
	glEnable(GL_TEXTURE_2D);
	if (!m_tabsMade || !m_core || m_core->GetState() == StateLoading)
	{
		m_spinner.Draw(true);
		return;
	}
	if (m_infoGame)
		DrawInfo();
	else if (Featured(m_tab))
		DrawFeatured(now);
	else if (m_tab == TabCatalogue)
		DrawCatalogue();
	else if (m_pickerShown)
		DrawPicker();
	else
		DrawReview();
	m_tabBar.Draw(true);
	m_spinner.Draw(true);
	if (m_alertShown)
	{
		FillRect({0, 0, 320, 480}, Colour{0, 0, 0, 0.5f}, 1);
		m_alertText.Draw(true);
		m_alertButton.Draw(true);
	}
}

void CatalogueScreen::DrawFeatured(double /*now*/)
{
	// Back to front; the frames lie over the screenshots. The screenshots take turns and fade
	// from the moment the featured game's record arrived, which depends on how fast the server
	// answered: the draw record leaves them out.
	{
		const irr::video::DrawRecordLeftOut leftOut("featured-screenshot");
		m_shot.Draw(true);
		m_shotP.Draw(true);
	}
	for (const Widget* w : std::initializer_list<const Widget*>{&m_shotBg, &m_shotBgP, &m_line1,
			 &m_line2, &m_header, &m_star, &m_starLabel, &m_buyButton, &m_buyCaption, &m_videoButton, &m_backButton,
			 &m_gameTitle, &m_titleLabel, &m_activity})
		w->Draw(true);
}

namespace
{

//! Drawing limited to a band of the portrait screen (GL counts rows from the bottom).
struct Clip
{
	explicit Clip(const Rect& r)
	{
		glEnable(GL_SCISSOR_TEST);
		glScissor(static_cast<GLint>(r.x), static_cast<GLint>(480 - r.y - r.h), static_cast<GLsizei>(r.w),
			static_cast<GLsizei>(r.h));
	}
	~Clip() { glDisable(GL_SCISSOR_TEST); }
};

} // namespace

void CatalogueScreen::DrawCatalogue()
{
	m_background.Draw(true);
	m_header.Draw(true);
	m_tableTitle.Draw(true);
	m_tableBack.Draw(true);
	{
		// The selection image, mirrored on the free side, under both captions.
		glPushMatrix();
		if (m_selectionMirrored)
		{
			const Rect& f = m_selection.frame;
			glTranslatef(2 * f.x + f.w, 0, 0);
			glScalef(-1, 1, 1);
		}
		m_selection.Draw(true);
		glPopMatrix();
	}
	m_paidLabel.Draw(true);
	m_freeLabel.Draw(true);
	m_tableLine.Draw(true);
	Clip clip(m_table.area);
	for (std::size_t r = 0; r < m_rows.size(); ++r)
	{
		Row& row = *m_rows[r];
		float y = m_table.Top(static_cast<int>(r));
		if (y + RowHeight < TableArea.y || y > TableArea.y + TableArea.h)
			continue;
		row.frame = {0, y, 320, RowHeight};
		Set(row.holder, 2, y + 2, 64, 64);
		Set(row.icon, 6, y + 6, 57, 57);
		Set(row.newMark, 42, y, 43, 23);
		Set(row.name, 73, y + 23, 170, 20);
		Set(row.price, 245, y + 23, 50, 20);
		Set(row.reviews, 170, y + 46, 100, 20);
		for (int j = 0; j < 5; ++j)
			Set(row.stars[j], 73 + 18.0f * j, y + 46, 15, 14);
		// Each row is a cell of its own, white as the platform's cells are, under the red texts.
		FillRect({0, y, 320, RowHeight - 1}, White, 1);
		FillRect({0, y + RowHeight - 1, 320, 1}, Colour{0.5f, 0.5f, 0.5f, 1}, 1);
		// Stars and review count in front of the icon and its new mark.
		for (const Widget* w : std::initializer_list<const Widget*>{&row.name, &row.price, &row.holder, &row.icon,
				 &row.newMark, &row.reviews, &row.stars[0], &row.stars[1], &row.stars[2], &row.stars[3], &row.stars[4]})
			w->Draw(true);
		Set(row.arrow, 300, y + 28, 14, 14);
		row.arrow.Draw(true);
	}
}

void CatalogueScreen::DrawInfo()
{
	m_background.Draw(true);
	m_header.Draw(true);
	m_infoTitle.Draw(true);
	m_infoBack.Draw(true);
	{
		Clip clip(m_infoScroll.area);
		glPushMatrix();
		glTranslatef(0, m_infoScroll.area.y - m_infoScroll.scroll, 0);
		m_infoText.Draw(true);
		m_infoShot.Draw(true);
		glPopMatrix();
	}
	for (const Widget* w : std::initializer_list<const Widget*>{&m_infoIcon, &m_infoReflection, &m_infoName,
			 &m_infoStars[0], &m_infoStars[1], &m_infoStars[2], &m_infoStars[3], &m_infoStars[4], &m_infoReviews,
			 &m_infoBuy, &m_infoBuyCaption, &m_infoVideo, &m_infoSpinner})
		w->Draw(true);
}

bool CatalogueScreen::TouchFeatured(const CatalogueTouch& t, double now)
{
	for (Button* b : {&m_backButton, &m_buyButton, &m_videoButton})
		if (b->Touch(t.phase, t.x, t.y, t.tapCount))
			return true;
	const ImageView& shot = m_shot.hidden ? m_shotP : m_shot;
	if (t.phase == 0 && !shot.hidden && shot.frame.Contains(t.x, t.y))
	{
		OpenGameInformation(m_tab);
		m_lastShotTouch = now;
		return true;
	}
	return false;
}

bool CatalogueScreen::TouchCatalogue(const CatalogueTouch& t)
{
	if (m_tableBack.Touch(t.phase, t.x, t.y, t.tapCount) || m_changeTable.Touch(t.phase, t.x, t.y, t.tapCount))
		return true;
	bool taken = false;
	int row = m_table.Touch(t.phase, t.x, t.y, t.prevY, static_cast<int>(m_rows.size()), taken);
	if (row >= 0)
		PushGameInfo(m_rows[row]->position);
	return taken;
}

bool CatalogueScreen::TouchInfo(const CatalogueTouch& t)
{
	for (Button* b : {&m_infoBack, &m_infoBuy, &m_infoVideo})
		if (b->Touch(t.phase, t.x, t.y, t.tapCount))
			return true;
	// The lower part scrolls over the description and the screenshot.
	bool taken = false;
	m_infoScroll.Touch(t.phase, t.x, t.y, t.prevY, 0, taken, m_infoContentHeight);
	return t.y < 431; // the page covers everything above the tab bar
}

bool CatalogueScreen::HandleTouch(const CatalogueTouch& t, double now)
{
	m_now = now;
	if (!m_tabsMade || !m_core)
		return false;
	if (!m_inputEnabled)
		return true;
	if (m_alertShown)
	{
		m_alertButton.Touch(t.phase, t.x, t.y, t.tapCount);
		return true;
	}
	if (m_tabBar.Touch(t.phase, t.x, t.y, t.tapCount))
		return true;
	int state = m_core->GetState();
	if (state == StateLoading || state == StateClosing)
		return true;
	if (m_infoGame)
		return TouchInfo(t);
	if (Featured(m_tab))
		return TouchFeatured(t, now);
	if (m_tab == TabCatalogue)
		return TouchCatalogue(t);
	if (m_pickerShown)
		return TouchPicker(t);
	return TouchReview(t);
}

void CatalogueScreen::Back(double now)
{
	m_now = now;
	if (!m_tabsMade || !m_core || !m_inputEnabled)
		return;
	if (m_alertShown)
	{
		m_alertButton.action();
		return;
	}
	const int state = m_core->GetState();
	if (state == StateLoading || state == StateClosing)
		return;
	Button* back = m_infoGame      ? &m_infoBack
		: Featured(m_tab)          ? &m_backButton
		: m_tab == TabCatalogue    ? &m_tableBack
		: m_pickerShown            ? &m_pickerBack
								   : &m_reviewBack;
	if (back->enabled && back->Shown() && back->action)
		back->action();
}

namespace
{

const Colour CaptionOrange{234 / 255.0f, 94 / 255.0f, 14 / 255.0f, 1};
const Colour EntryBrown{145 / 255.0f, 98 / 255.0f, 71 / 255.0f, 1};
// The e-mail takes more than the longest address there is: one longer is kept whole, for the
// send button to refuse, never cut to a different address that would pass.
const std::size_t FieldBytes[3] = {64, 1024, 1024};
// The one-line fields' text shrinks no smaller than this before it is cut; so do the send and OK
// buttons' captions.
const int ReadableFieldSize = 12;
// The send and OK buttons' pictures: their faces start 3 points in from the left edge and end 5
// before the right one (the rim, and the shadow on the right); the send button's envelope runs
// from 11 to 51 points in. Their captions keep a margin from the rims, and the send caption stands
// as far right of the envelope as the envelope stands right of the face's edge, so that a long
// word reads as a word beside the picture rather than running into it.
const float ButtonFaceLeft = 3;
const float ButtonFaceRight = 5;
const float SendEnvelopeLeft = 11;
const float SendEnvelopeRight = 51;
const float CaptionMargin = 3;
const float EnvelopeMargin = SendEnvelopeLeft - ButtonFaceLeft;
// The review text's first line starts this far into its frame: below the top edge of the well
// the review box draws for it; the well holds this many lines at 14 points. Its lines start, and
// wrap, this far inside the frame's sides, so that the letters stand as far inside the well's
// left edge as below its top edge (6 points: the frame starts 3 points inside the well, and a
// capital's top stands 3 points below its line's top).
const float ReviewTextMargin = 8;
const float ReviewTextInset = 3;
const int ReviewLines = 4;
// The review text's height, and its height while it is typed (raised over the other fields).
const float ReviewHeight = 107;
const float ReviewTypedHeight = 90;

} // namespace

void CatalogueScreen::BuildReview()
{
	Set(m_reviewTitle, 85, 9, 230, 25);
	std::string title = Text(15);
	Style(m_reviewTitle, TitleFontSize(title), true, TitleGrey, true);
	m_reviewTitle.SetText(title);
	Set(m_reviewBack, 10, 5, 62, 61);
	m_reviewBack.image.SetImage(Window(ImgBack));
	m_reviewBack.action = [this] {
		if (m_reviewPosted)
			return;
		EndEditing();
		Quit();
	};
	Set(m_gameButton, 15, 67, 290, 30);
	m_gameButton.background = Colour{1, 1, 1, 0.9f};
	// The button's size is chosen once, by its first title: every game's name is then fitted to it.
	Style(m_gameButton.caption, GameButtonFontSize(Text(45)), true, CatalogueRed, true);
	m_gameButton.caption.SetText(Text(45));
	m_gameButton.action = [this] {
		EndEditing();
		m_pickerShown = true;
		m_picker.scroll = 0;
	};
	// The game picker over the form.
	// The title shrinks to the width between the back button and the screen's right edge: some
	// languages' words for it are wider than that at the title size.
	Set(m_pickerTitle, 85, 9, 230, 25);
	Style(m_pickerTitle, m_core && m_core->Language() == 1 ? 18 : 22, true, TitleGrey, true);
	m_pickerTitle.SetText(Text(45));
	Set(m_pickerBack, 10, 5, 62, 61);
	m_pickerBack.image.SetImage(Window(ImgBack));
	m_pickerBack.action = [this] { PopPicker(); };
	Set(m_sendButton, 178, 102, 130, 54);
	m_sendButton.image.SetImage(Window(4));
	m_sendButton.action = [this] { PostReview(); };
	Set(m_okButton, 13, 102, 67, 54);
	m_okButton.image.SetImage(Window(ImgOk));
	// The captions stand inside the buttons' faces, clear of their rims and of the envelope on the
	// send button, each at the largest size up to bold 18 at which it fits there (a long word for
	// OK leaves the send caption as large as it is in the other languages).
	Label* buttonCaptions[2] = {&m_sendButton.caption, &m_okButton.caption};
	const int buttonTexts[2] = {17, 19};
	const float captionLeft[2] = {SendEnvelopeRight + EnvelopeMargin, ButtonFaceLeft + CaptionMargin};
	for (int i = 0; i < 2; ++i)
	{
		Label& caption = *buttonCaptions[i];
		const Rect& button = i == 0 ? m_sendButton.frame : m_okButton.frame;
		Set(caption, button.x + captionLeft[i], button.y, button.w - captionLeft[i] - ButtonFaceRight - CaptionMargin,
			button.h);
		caption.SetText(Text(buttonTexts[i]));
		int size = 18;
		while (size > ReadableFieldSize && TextRenderer::Get().Measure(caption.Text(), size, true) > caption.frame.w)
			--size;
		Style(caption, size, true, CatalogueRed, true);
	}
	m_okButton.alpha = 0;
	m_okButton.action = [this] { EndEditing(); };
	Set(m_reviewLine, 0, 163, 320, 2);
	m_reviewLine.SetImage(Window(ImgLine));
	Set(m_bigBox, 17, 171, 291, 224);
	m_bigBox.SetImage(Window(18));
	const int captionTexts[3] = {6, 40, 8};
	Label* captions[3] = {&m_nickCaption, &m_mailCaption, &m_textCaption};
	const float captionY[3] = {178, 213, 282};
	for (int i = 0; i < 3; ++i)
	{
		Set(*captions[i], 30, captionY[i], 260, 25);
		Style(*captions[i], 14, true, CaptionOrange, false);
		captions[i]->centred = false;
		captions[i]->SetText(Text(captionTexts[i]));
		Style(m_fields[i], 14, true, EntryBrown, true);
		m_fields[i].centred = false;
		m_fields[i].SetText(Text(m_fieldPrompt[i]));
	}
	// The two one-line fields start after their captions, their text on the captions' line.
	for (int i = 0; i < 2; ++i)
	{
		float a = static_cast<float>(static_cast<int>(TextRenderer::Get().Measure(captions[i]->Text(), 14, true) + 35));
		a = std::min(a, 200.0f);
		Set(m_fields[i], a, captionY[i], 290 - a, 25);
		m_fields[i].readableSize = ReadableFieldSize;
		ShowField(i, std::string(), false);
	}
	// The e-mail's size goes with its length instead.
	m_fields[1].shrinkToFit = false;
	Set(m_fields[2], 30, 299, 260, ReviewHeight);
	// The review text wraps in its well from the top, a text view's margin below the well's top
	// edge (the review caption's last rows stand just above that edge); the consent caption takes
	// two lines.
	m_fields[2].lines = ReviewLines;
	m_fields[2].top = true;
	m_fields[2].insetTop = ReviewTextMargin;
	m_fields[2].inset = ReviewTextInset;
	m_fields[2].shrinkToFit = false;
	Set(m_checkCaption, 60, 235, 230, 50);
	Style(m_checkCaption, 14, true, EntryBrown, false);
	m_checkCaption.lines = 2;
	m_checkCaption.centred = false;
	m_checkCaption.SetText(Text(30));
	Set(m_checkbox, 30, 249, 19, 19);
	m_checkbox.image.SetImage(Window(12));
	m_checkbox.action = [this] {
		m_review.useMail = !m_review.useMail;
		m_checkbox.image.SetImage(Window(m_review.useMail ? 12 : 13));
	};
	Set(m_reviewSpinner, 144, 224, 32, 32);
}

int CatalogueScreen::PickerRowCount() const
{
	return m_core ? static_cast<int>(m_core->AlphaList().size()) + 2 : 0;
}

std::string CatalogueScreen::PickerRowText(int row) const
{
	if (row == 0)
		return Text(39);
	if (row == 1)
		return m_core ? m_core->MainShortTitle() : std::string();
	const std::vector<Game*>& games = m_core->AlphaList();
	return row - 2 < static_cast<int>(games.size()) ? games[row - 2]->m_name : std::string();
}

std::string FitGameName(const std::string& name)
{
	// The name must leave 70 points of the game button free (its arrow and margins), measured in
	// bold 18: a longer one loses two characters at a time and ends in "...".
	const int room = 290 - 70;
	TextRenderer& text = TextRenderer::Get();
	if (text.Measure(name, 18, true) <= room)
		return name;
	std::string fitted = name;
	while (!fitted.empty() && text.Measure(fitted, 18, true) > room)
		for (int dropped = 0; dropped < 2 && !fitted.empty(); ++dropped)
		{
			std::size_t end = fitted.size() - 1;
			while (end > 0 && (static_cast<unsigned char>(fitted[end]) & 0xC0) == 0x80)
				--end;
			fitted.erase(end);
		}
	return fitted + "...";
}

int GameButtonFontSize(const std::string& prompt)
{
	return DecodeUtf8(prompt).size() > 10 ? 18 : 20;
}

void CatalogueScreen::SetGameButton(const std::string& title)
{
	m_gameButton.caption.SetText(title);
}

void CatalogueScreen::PickRow(int row)
{
	// All games, the host game, then the games by name.
	if (!m_core || row < 0 || row >= PickerRowCount())
		return;
	m_review.gameChosen = true;
	if (row == 0)
	{
		m_review.gameCode = "ALLG";
		SetGameButton(Text(39));
	}
	else if (row == 1)
	{
		m_review.gameCode = m_core->GetIdentity().game;
		SetGameButton(FitGameName(m_core->MainShortTitle()));
	}
	else
	{
		Game* game = m_core->AlphaList()[row - 2];
		m_review.gameCode = game->m_code;
		SetGameButton(FitGameName(game->m_name));
	}
	m_pickerShown = false;
}

void CatalogueScreen::PopPicker()
{
	// Back without a choice: the button asks for a game again.
	m_review.gameChosen = false;
	SetGameButton(Text(45));
	m_pickerShown = false;
}

void CatalogueScreen::DrawPicker()
{
	m_pickerBackground.Draw(true);
	m_header.Draw(true);
	m_pickerBack.Draw(true);
	m_pickerTitle.Draw(true);
	Clip clip(PickerArea);
	Label row;
	Style(row, 17, true, CatalogueRed, true);
	row.centred = false;
	for (int r = 0; r < PickerRowCount(); ++r)
	{
		float y = m_picker.Top(r);
		if (y + PickerRowHeight < PickerArea.y || y > PickerArea.y + PickerArea.h)
			continue;
		FillRect({10, y + 1, 300, PickerRowHeight - 2}, Colour{1, 1, 1, 0.9f}, 1);
		Set(row, 20, y, 280, PickerRowHeight);
		row.SetText(PickerRowText(r));
		row.Draw(true);
	}
}

bool CatalogueScreen::TouchPicker(const CatalogueTouch& t)
{
	if (m_pickerBack.Touch(t.phase, t.x, t.y, t.tapCount))
		return true;
	bool taken = false;
	int row = m_picker.Touch(t.phase, t.x, t.y, t.prevY, PickerRowCount(), taken);
	if (row >= 0)
		PickRow(row);
	return true;
}

void CatalogueScreen::BeginEditing(int field)
{
	EndEditing();
	m_editing = field;
	std::string current = m_fields[field].Text();
	if (current == Text(m_fieldPrompt[field]))
		current.clear();
	m_entry.Begin(current, FieldBytes[field], field == 2, false);
	m_okButton.alpha = 1;
	if (field == 2)
		RaiseReviewText(true);
}

void CatalogueScreen::RaiseReviewText(bool raised)
{
	// While the review is typed the nickname, the e-mail and the consent give way, and the review
	// takes their place under the buttons, above where the phone's keyboard comes up; when the
	// typing ends they come back and the review goes down under them again. Hidden, they take no
	// touches.
	for (Widget* w : std::initializer_list<Widget*>{&m_nickCaption, &m_fields[0], &m_mailCaption, &m_fields[1],
			 &m_checkCaption})
		w->alpha = raised ? 0.0f : 1.0f;
	m_checkbox.hidden = raised;
	m_textCaption.frame.y = raised ? m_nickCaption.frame.y : m_checkCaption.frame.y + m_checkCaption.frame.h - 3;
	Rect& review = m_fields[2].frame;
	review.y = raised ? m_nickCaption.frame.y + m_nickCaption.frame.h - 10 : m_textCaption.frame.y + 17;
	review.h = raised ? ReviewTypedHeight : ReviewHeight;
}

int EmailFontSize(const std::string& address)
{
	return DecodeUtf8(address).size() > 38 ? 12 : 14;
}

void CatalogueScreen::ShowField(int i, const std::string& text, bool editing)
{
	Label& field = m_fields[i];
	field.SetText(editing ? text + "_" : text.empty() ? Text(m_fieldPrompt[i]) : text);
	// Being typed in, a field too small for its text shows the end of it; else its start.
	field.keepEnd = editing;
	if (i == 2)
		return;
	field.truncateTail = !editing;
	if (i == 1)
		field.size = EmailFontSize(editing ? text : field.Text());
}

std::string CatalogueScreen::TypedText()
{
	if (m_editing != 0)
		return m_entry.Text();
	// The nickname takes no more typing once its text fills the field (less 5 points): what is
	// added, a key or a whole word at once, goes in a character at a time while there is room.
	// Deleting always goes.
	const std::string& before = m_review.nickname;
	const Label& field = m_fields[m_editing];
	const std::string& typed = m_entry.Text();
	if (typed.size() <= before.size() || typed.compare(0, before.size(), before) != 0)
		return typed;
	TextRenderer& renderer = TextRenderer::Get();
	std::string taken = before;
	while (taken.size() < typed.size() && renderer.Measure(taken, field.size, field.bold) < field.frame.w - 5)
	{
		std::size_t next = taken.size() + 1;
		while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0) == 0x80)
			++next;
		taken = typed.substr(0, next);
	}
	while (m_entry.GetState() == PlatformTextEntry::State::Editing && m_entry.Text().size() > taken.size())
		m_entry.DeleteBack();
	return taken;
}

std::string& CatalogueScreen::EditedText()
{
	return m_editing == 0 ? m_review.nickname : m_editing == 1 ? m_review.email : m_review.text;
}

void CatalogueScreen::StepEditing()
{
	if (m_editing < 0)
		return;
	std::string typed = TypedText();
	if (m_entry.GetState() == PlatformTextEntry::State::Editing)
	{
		EditedText() = typed;
		ShowField(m_editing, typed, true);
		return;
	}
	if (m_entry.GetState() == PlatformTextEntry::State::Confirmed)
		EditedText() = typed;
	StopEditing();
}

void CatalogueScreen::EndEditing()
{
	if (m_editing < 0)
		return;
	EditedText() = TypedText();
	StopEditing();
}

void CatalogueScreen::StopEditing()
{
	ShowField(m_editing, EditedText(), false);
	m_entry.End();
	if (m_editing == 2)
		RaiseReviewText(false);
	m_editing = -1;
	m_okButton.alpha = 0;
}

void CatalogueScreen::PostReview()
{
	if (m_post.Posting())
		return;
	EndEditing();
	int failed = CheckReview(m_review, m_core->Strings());
	if (failed)
	{
		ShowAlert(Text(35), Text(failed), Text(StrAlertButton));
		return;
	}
	m_reviewPosted = true;
	SetTabsEnabled(false);
	m_reviewSpinner.animating = true;
	bool started = m_post.Send(ReviewBody(m_review, m_core->GetIdentity(), CurrentDeviceFacts()),
		[this](bool finished, const std::string&) {
			m_reviewPosted = false;
			m_reviewSpinner.animating = false;
			SetTabsEnabled(true);
			if (finished)
			{
				ShowAlert(Text(38), Text(37), Text(StrAlertButton));
				m_reviewSentAlert = true;
				level_trace("catalogue: review posted\n");
			}
			else
				ShowAlert(Text(35), Text(36), Text(StrAlertButton));
		});
	if (!started)
	{
		m_reviewPosted = false;
		m_reviewSpinner.animating = false;
		SetTabsEnabled(true);
		ShowAlert(Text(35), Text(36), Text(StrAlertButton));
	}
}

void CatalogueScreen::DrawReview()
{
	m_background.Draw(true);
	m_header.Draw(true);
	for (const Widget* w : std::initializer_list<const Widget*>{&m_reviewTitle, &m_reviewBack, &m_gameButton,
			 &m_sendButton, &m_okButton, &m_reviewLine, &m_bigBox, &m_nickCaption, &m_mailCaption, &m_checkCaption,
			 &m_textCaption, &m_fields[0], &m_fields[1], &m_fields[2], &m_checkbox, &m_reviewSpinner})
		w->Draw(true);
}

bool CatalogueScreen::TouchReview(const CatalogueTouch& t)
{
	if (m_reviewPosted)
		return true; // the form takes no touches while its review is sent
	for (Button* b : {&m_reviewBack, &m_gameButton, &m_sendButton, &m_okButton, &m_checkbox})
		if (b->Touch(t.phase, t.x, t.y, t.tapCount))
			return true;
	if (t.phase == 3)
		for (int i = 0; i < 3; ++i)
			if (m_fields[i].Shown() && m_fields[i].frame.Contains(t.x, t.y))
			{
				if (m_editing != i)
					BeginEditing(i);
				return true;
			}
	return true;
}

} // namespace igp
