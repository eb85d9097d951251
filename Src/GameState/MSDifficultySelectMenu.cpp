/*
 * Shows the difficulty rows and starts a new one-player game with the chosen one. Enter builds the
 * rows and the back button, Update serves both, and DoAction stores the row id as the difficulty
 * before calling new_game. That function fills the shared Game statics through prepare_level_start
 * and only then asks GSManager to change to the level state.
 */
#include "MSDifficultySelectMenu.h"

#include "GSMainMenu.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "MenuButtons.h"
#include "SignIn.h"

const char* MSDifficultySelectMenu::m_szClassName = "MSDifficultySelectMenu";

namespace
{
constexpr int kTitleText = 46;
constexpr int kFirstRowText = 47;
constexpr irr::u32 kRowFontColour = 0xFFFF7902;
} // namespace

void prepare_level_start(int level)
{
	Game::m_nextLevelId = level;
	Game::m_playerCount = 1;
	Game::CleanLevelData();
	Game::CleanStartPosition();
	Game::m_continueTimes = 1;
}

void new_game()
{
	signin::change_signin_params(signin::SI_PARAM{1, 2, 2, false});
	prepare_level_start(Game::GetLevelIdxByName(L"scrapTown"));
	Game::InitPlayers_Achievement(false, -1);
	Game::SetAchievementFirstStartLevel(0, L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
}

MSDifficultySelectMenu::MSDifficultySelectMenu() : m_pBackButton(nullptr)
{
	m_nItems = ITEM_MAX;
	m_nMaxVisible = ITEM_MAX;
	m_nCurItem = 0;
	m_nFirstVisible = 0;
	m_nLastVisible = ITEM_MAX - 1;
}

MSDifficultySelectMenu::~MSDifficultySelectMenu()
{
	m_pBackButton.reset();
}

void MSDifficultySelectMenu::Enter(bool)
{
	m_nFirstVisible = 0;
	m_nCursor = 0;
	m_nLastVisible = m_nMaxVisible - 1;
	// No row is current on entry, unlike the 0 set by the constructor.
	m_nCurItem = -1;
	// Rows are created once and kept for later entries; if creation fails, the page is left
	// without back button, title and row texts.
	if (!m_pItems && CreateItems(ITEM_MAX) != 0)
		return;
	if (!m_pBackButton)
	{
		m_pBackButton = std::make_unique<BackButton>();
		m_pBackButton->Initialize();
	}
	m_pTitle = menu::Text(kTitleText);
	// Row texts have consecutive ids, 47 to 50, in the order of the row ids that DoAction
	// receives.
	static const int kTexts[ITEM_MAX] = {kFirstRowText, kFirstRowText + 1, kFirstRowText + 2, kFirstRowText + 3};
	FillItems(kTexts, ITEM_MAX);
}

void MSDifficultySelectMenu::Exit()
{
	m_pBackButton.reset();
}

void MSDifficultySelectMenu::Update()
{
	if (m_pBackButton)
	{
		if (menu::ReleasedInBackCorner())
			m_pBackButton->OnClick();
		m_pBackButton->Update();
	}
	CMenuState::Update();
}

void MSDifficultySelectMenu::DoAction(int id, int)
{
	Game::SaveGameDifficulty(id);
	new_game();
}

void MSDifficultySelectMenu::Draw(const CMenuStateMachine*) const
{
	// Background and highlight belong to the main menu, so nothing can be drawn without it.
	if (!g_gsMainMenu)
		return;
	GFX_StartUIRender();
	g_gsMainMenu->DrawBackGround(true);
	Font* font = menu::GetFont(0);
	if (font)
		font->SetFontColor(kRowFontColour);
	DrawAllMenuItems(MM_DIFFICULTY_TITLE_X, MM_DIFFICULTY_TITLE_Y, MM_DIFFICULTY_ITEM_X, MM_DIFFICULTY_ITEM_Y,
		MM_DIFFICULTY_ITEM_VGAP, g_gsMainMenu->m_pDifficultyHighlight.get(), Font::ALIGN_LEFT, font);
	if (m_pBackButton)
		m_pBackButton->Draw(false);
	// Back to opaque white, so the row colour does not carry over to later text in this font.
	if (font)
		font->SetFontColor(0xFFFFFFFF);
	GFX_EndUIRender();
}
