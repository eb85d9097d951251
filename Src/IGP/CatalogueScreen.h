// The catalogue's views over the GL layer: the tab bar with its five tabs, the featured panel
// that shows the game in the middle of the row of covers (cycling screenshots, buy and video
// buttons, rank star), the table of all games and a game's information page, with the back
// buttons that close the catalogue.
#pragma once

#include "CatalogueCore.h"
#include "CatalogueReview.h"
#include "PlatformTextEntry.h"
#include "CatalogueWidgets.h"

#include <string>
#include <vector>

namespace igp
{

//! Tab ids the views write when a tab comes into view.
enum ViewId
{
	ViewBestSellers = 0,
	ViewWhatsNew = 1,
	ViewCatalogue = 2,
	ViewReview = 3,
	ViewForYou = 4,
};

class CatalogueScreen : public CatalogueViews
{
public:
	explicit CatalogueScreen(bool withGL);
	~CatalogueScreen() override;
	void Attach(Catalogue* core) { m_core = core; }

	//! Draws the views of the selected tab over what the core painted, and runs the screenshot
	//! cycle.
	void Draw(double now);
	//! A touch for the views; false when none of them takes it (the covers get it then).
	bool HandleTouch(const CatalogueTouch& touch, double now);

	// What the core asks.
	void CreateTabs() override;
	void SetTabsEnabled(bool enabled) override;
	void ShowSpinner(bool shown) override { m_spinner.animating = shown; }
	void ListsChanged() override;
	void SetBadge(int count) override;
	void ShowAlert(const std::string& title, const std::string& message, const std::string& button) override;
	void LinkFailed() override {}
	void Shown() override;
	void Closing() override;
	int SelectedTab() const override { return m_tab; }
	bool ShouldRender(int tab) const override;
	void GrayFeatured() override;
	void SetFeaturedGame(Game* game) override;
	void OpenGameInformation(int tab) override;

	// What the tests look at.
	void SelectTab(int tab);
	int SelectedViewId() const { return m_viewId; }
	Game* FeaturedGame() const { return m_currentGame; }
	int CurrentScreenshot() const { return m_currentScreenshot; }
	const Label& GameTitle() const { return m_gameTitle; }
	const Label& TitleLabel() const { return m_titleLabel; }
	const Label& BuyCaption() const { return m_buyCaption; }
	const Label& StarLabel() const { return m_starLabel; }
	const Button& BuyButton() const { return m_buyButton; }
	const Button& BackButton() const { return m_backButton; }
	const ImageView& Screenshot(bool landscape) const { return landscape ? m_shot : m_shotP; }
	Game* InfoGame() const { return m_infoGame; }
	const std::vector<std::string>& Alerts() const { return m_alerts; }
	const ReviewFields& Review() const { return m_review; }
	bool Posting() const { return m_post.Posting(); }
	//! The review form's fields: 0 nickname, 1 e-mail, 2 review text.
	const Label& Field(int i) const { return m_fields[i]; }
	const Button& SendButton() const { return m_sendButton; }
	const Button& GameButton() const { return m_gameButton; }
	int RowCount() const { return static_cast<int>(m_rows.size()); }
	const Label& RowName(int row) const { return m_rows[row]->name; }
	//! One screenshot step (every frame in the running catalogue).
	void ChangeScreen(double now);

private:
	struct Row
	{
		Rect frame;
		ImageView icon;
		Label name;
		Label price;
	};

	std::string Text(int id) const;
	std::string Window(int index) const;
	void BuildFeatured();
	void HideFeatured();
	void OpenLink(bool video);
	void Quit();
	void DrawFeatured(double now);
	void DrawCatalogue();
	void DrawInfo();
	bool TouchFeatured(const CatalogueTouch& t, double now);
	bool TouchCatalogue(const CatalogueTouch& t);
	bool TouchInfo(const CatalogueTouch& t);
	void OpenInfo(Game* game, const std::string& from);
	std::string Tag() const;

	Catalogue* m_core = nullptr;
	bool m_withGL;
	bool m_tabsMade = false;
	int m_tab = TabBestSellers;
	int m_viewId = ViewBestSellers;
	bool m_starShowed = false;
	bool m_isLoading = false;
	Game* m_currentGame = nullptr;
	int m_currentScreenshot = 0;
	double m_lastChange = 0;
	double m_now = 0;
	double m_lastShotTouch = 0;
	std::vector<std::string> m_alerts;

	TabBar m_tabBar;
	Spinner m_spinner;
	ImageView m_background;
	// The featured panel.
	ImageView m_header, m_line1, m_line2, m_star, m_shotBg, m_shotBgP, m_shot, m_shotP;
	Label m_starLabel, m_buyCaption, m_gameTitle, m_titleLabel;
	Button m_buyButton, m_videoButton, m_backButton;
	Spinner m_activity;
	// The catalogue table.
	std::vector<std::unique_ptr<Row>> m_rows;
	float m_scroll = 0;
	float m_touchStartY = 0;
	bool m_rowTouch = false;
	Label m_tableTitle;
	Button m_tableBack;
	// A game's information page (over the featured panel or the table).
	Game* m_infoGame = nullptr;
	std::string m_infoFrom;
	Label m_infoTitle, m_infoName, m_infoPrice, m_infoText;
	ImageView m_infoIcon;
	Button m_infoBack, m_infoBuy;
	// The review tab's form.
	void BuildReview();
	void DrawReview();
	bool TouchReview(const CatalogueTouch& t);
	void StepEditing();
	void BeginEditing(int field);
	void EndEditing();
	void ChooseNextGame();
	void PostReview();
	Label m_reviewTitle;
	Button m_reviewBack, m_gameButton, m_sendButton, m_okButton, m_checkbox;
	ImageView m_reviewLine, m_bigBox;
	Label m_nickCaption, m_mailCaption, m_checkCaption, m_textCaption;
	Label m_fields[3]; // nickname, e-mail, review text
	int m_fieldPrompt[3] = {27, 42, 29};
	int m_editing = -1;
	int m_gameChoice = -1;
	PlatformTextEntry m_entry;
	ReviewFields m_review;
	ReviewPost m_post;
	bool m_reviewPosted = false;
	Spinner m_reviewSpinner;
	// A message box.
	Label m_alertText;
	Button m_alertButton;
	bool m_alertShown = false;
};

} // namespace igp
