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

//! What a game shows on the paid side (its own edition) or the free side (its free edition).
struct Edition
{
	std::string name, description, icon, price;
	int rating = 0;
	int reviews = 0;
};
Edition EditionOf(const Game& game, bool paid);
//! The size of a page's title: 22 points, 20 for a title of more than 18 characters.
int TitleFontSize(const std::string& title);
//! Star j (0 to 4) of a rating of 0 to 10 in half stars: 0 full, 1 half, 2 empty.
int StarKind(int rating, int j);
//! Position in the list of the (row + 1)-th game with a free edition; 0 when there is none.
int FreeEditionPosition(const std::vector<Game*>& list, int row);
int FreeEditionCount(const std::vector<Game*>& list);
//! A game's name as the review form's game button shows it: whole when it is at most 220 points
//! wide in bold 18, else shortened two characters at a time until it is, then "..." added.
std::string FitGameName(const std::string& name);
//! The review form's game button's size, fixed by the prompt it first shows: bold 18 for a prompt
//! of more than 10 characters, else bold 20.
int GameButtonFontSize(const std::string& prompt);
//! The review form's e-mail size: bold 14, bold 12 for an address of more than 38 characters.
int EmailFontSize(const std::string& address);

class CatalogueScreen : public CatalogueViews
{
public:
	//! A row of the catalogue table.
	struct Row
	{
		Rect frame;
		int position = 0;
		ImageView holder, icon, newMark, arrow;
		ImageView stars[5];
		Label name, reviews, price;
	};
	explicit CatalogueScreen(bool withGL);
	~CatalogueScreen() override;
	void Attach(Catalogue* core) { m_core = core; }

	//! Draws the views of the selected tab over what the core painted, and runs the screenshot
	//! cycle.
	void Draw(double now);
	//! A touch for the views; false when none of them takes it (the covers get it then).
	bool HandleTouch(const CatalogueTouch& touch, double now);
	//! The player's "back" key: what the back button on show does when tapped (an open
	//! alert takes its button instead); nothing while the catalogue loads or closes, or while
	//! the page on show has no back button yet.
	void Back(double now);

	// What the core asks.
	void CreateTabs() override;
	void SetTabsEnabled(bool enabled) override;
	//! Off while the catalogue loads, resolves a link or has lost the application's focus:
	//! touches and the back key then reach neither the views nor the covers.
	void SetInputEnabled(bool enabled) override { m_inputEnabled = enabled; }
	bool InputEnabled() const { return m_inputEnabled; }
	void ShowSpinner(bool shown) override { m_spinner.animating = shown; }
	void ListsChanged() override;
	void SetBadge(int count) override;
	void ShowAlert(const std::string& title, const std::string& message, const std::string& button) override;
	void LinkFailed() override { m_infoSpinner.animating = false; }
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
	const Button& OkButton() const { return m_okButton; }
	const Button& GameButton() const { return m_gameButton; }
	bool AlertShown() const { return m_alertShown; }
	const Label& AlertText() const { return m_alertText; }
	//! The review form's panel, and the captions of its fields (numbered as the fields).
	const ImageView& ReviewBox() const { return m_bigBox; }
	const Label& Caption(int i) const { return i == 0 ? m_nickCaption : i == 1 ? m_mailCaption : m_textCaption; }
	//! The consent to mail: its box and its caption.
	const Button& Checkbox() const { return m_checkbox; }
	const Label& CheckCaption() const { return m_checkCaption; }
	const Button& AlertButton() const { return m_alertButton; }
	int RowCount() const { return static_cast<int>(m_rows.size()); }
	const Label& RowName(int row) const { return m_rows[row]->name; }
	const Row& TableRow(int row) const { return *m_rows[row]; }
	//! The free/paid switch: true on its left (paid) side.
	bool LeftSelected() const { return m_leftSelected; }
	const Button& SwitchButton() const { return m_changeTable; }
	const Label& PaidCaption() const { return m_paidLabel; }
	const Label& FreeCaption() const { return m_freeLabel; }
	//! The review form's game picker's title.
	const Label& PickerTitle() const { return m_pickerTitle; }
	const Label& ReviewTitle() const { return m_reviewTitle; }
	//! The pages' background, and the game picker's.
	const ImageView& Background(bool picker) const { return picker ? m_pickerBackground : m_background; }
	const Button& PickerBackButton() const { return m_pickerBack; }
	//! The switch's action: to the other side.
	void ChangeTable();
	//! Opens the game at a position of the catalogue list on the information page.
	void PushGameInfo(int position);
	// The information page.
	const Label& InfoName() const { return m_infoName; }
	const Label& InfoReviews() const { return m_infoReviews; }
	const Label& InfoBuyCaption() const { return m_infoBuyCaption; }
	const Label& InfoDescription() const { return m_infoText; }
	const ImageView& InfoIcon() const { return m_infoIcon; }
	const ImageView& InfoReflection() const { return m_infoReflection; }
	const ImageView& InfoScreenshot() const { return m_infoShot; }
	const ImageView& InfoStar(int i) const { return m_infoStars[i]; }
	const Button& InfoBuyButton() const { return m_infoBuy; }
	const Button& InfoVideoButton() const { return m_infoVideo; }
	const Button& InfoBackButton() const { return m_infoBack; }
	float InfoScroll() const { return m_infoScroll.scroll; }
	float InfoContentHeight() const { return m_infoContentHeight; }
	const std::string& InfoFrom() const { return m_infoFrom; }
	bool InfoSpinning() const { return m_infoSpinner.animating; }
	//! A tab change waits for its view to appear (the next frame); the back buttons wait too.
	bool ChangingView() const { return m_isChangingView; }
	// The review form's game picker.
	bool PickerShown() const { return m_pickerShown; }
	int PickerRowCount() const;
	std::string PickerRowText(int row) const;
	void PickRow(int row);
	void PopPicker();
	//! One screenshot step (every frame in the running catalogue).
	void ChangeScreen(double now);

private:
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
	void FillInfo();
	void OpenInfoLink(bool video);
	void ReloadTable();
	void SetSwitchSide(bool left);
	void FillRow(Row& row, int r);
	void ViewAppeared();
	void DrawPicker();
	bool TouchPicker(const CatalogueTouch& t);
	std::string Tag() const;

	Catalogue* m_core = nullptr;
	bool m_withGL;
	bool m_tabsMade = false;
	bool m_inputEnabled = true;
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
	ImageView m_background, m_pickerBackground;
	// The featured panel.
	ImageView m_header, m_line1, m_line2, m_star, m_shotBg, m_shotBgP, m_shot, m_shotP;
	Label m_starLabel, m_buyCaption, m_gameTitle, m_titleLabel;
	Button m_buyButton, m_videoButton, m_backButton;
	Spinner m_activity;
	// The catalogue table.
	std::vector<std::unique_ptr<Row>> m_rows;
	ScrollList m_table;
	Label m_tableTitle;
	Button m_tableBack;
	bool m_leftSelected = true;
	Button m_changeTable;
	ImageView m_selection, m_tableLine;
	bool m_selectionMirrored = false;
	Label m_paidLabel, m_freeLabel;
	bool m_isChangingView = false;
	// A game's information page (over the featured panel or the table).
	Game* m_infoGame = nullptr;
	std::string m_infoFrom;
	Label m_infoTitle, m_infoName, m_infoReviews, m_infoBuyCaption, m_infoText;
	ImageView m_infoIcon, m_infoReflection, m_infoShot, m_infoStars[5];
	Button m_infoBack, m_infoBuy, m_infoVideo;
	Spinner m_infoSpinner;
	bool m_infoPaid = true;
	ScrollList m_infoScroll;
	float m_infoContentHeight = 0;
	// The review tab's form.
	void BuildReview();
	void DrawReview();
	bool TouchReview(const CatalogueTouch& t);
	void StepEditing();
	// What the field being edited takes of the entry's text.
	std::string TypedText();
	// Shows a field's text (its prompt when empty and not being typed in).
	void ShowField(int field, const std::string& text, bool editing);
	void BeginEditing(int field);
	void EndEditing();
	// The field being typed in gives up the typing (its text already taken).
	void StopEditing();
	// What the field being typed in fills.
	std::string& EditedText();
	// Raises the review text over the other fields while it is typed, or puts everything back.
	void RaiseReviewText(bool raised);
	void SetGameButton(const std::string& title);
	void PostReview();
	// Hides the alert; after the thanks for a posted review the review text is the prompt again.
	void DismissAlert();
	Label m_reviewTitle;
	Button m_reviewBack, m_gameButton, m_sendButton, m_okButton, m_checkbox;
	ImageView m_reviewLine, m_bigBox;
	Label m_nickCaption, m_mailCaption, m_checkCaption, m_textCaption;
	Label m_fields[3]; // nickname, e-mail, review text
	int m_fieldPrompt[3] = {27, 42, 29};
	int m_editing = -1;
	int m_gameChoice = -1;
	bool m_pickerShown = false;
	Label m_pickerTitle;
	Button m_pickerBack;
	ScrollList m_picker;
	PlatformTextEntry m_entry;
	ReviewFields m_review;
	ReviewPost m_post;
	bool m_reviewPosted = false;
	bool m_reviewSentAlert = false; // the alert up thanks for a posted review
	Spinner m_reviewSpinner;
	// A message box.
	Label m_alertText;
	Button m_alertButton;
	bool m_alertShown = false;
};

} // namespace igp
