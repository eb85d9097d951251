// The level's life and death: heroes reborn beside the others, the death sequence and the restart
// at the checkpoints, the bungee duel's rounds, the level's end with its achievements, saves,
// fly-away and trophy screen, and the next game state.
#include "GSLevel.h"

#include "AnimObject2D.h"
#include "BonusManager.h"
#include "CActor.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CTrigger.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Font.h"
#include "FontManager.h"
#include "GSManager.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "InGameMediaPlayer.h"
#include "LangMgr.h"
#include "Math.h"
#include "Mouse.h"
#include "Root.h"
#include "ScreenFade.h"
#include "UInterface.h"

#include "SColor.h"

#include <string>

namespace
{

constexpr float kRebirthDelayMs = 500.0f;
constexpr int kStartLives = 9;
constexpr int kRoundEndingMs = 1500;
constexpr unsigned kRoundFadeInMs = 500; // as a try lifts the dark screen for its new round
constexpr int kFlyAwayKind = 1024;
constexpr float kFlyAwayLimitMs = 4000.0f; // the longest wait for the heroes to fly away
constexpr unsigned kAchievementTimeLimitMs = 2700000; // 45 minutes over every main level
constexpr int kAchievementCount = 20;

// The trophy screen: its texts, the OK area (logical screen) and when each part appears.
constexpr int kTextTrophyTitle = 232;
// The banners of the bungee duel's second and third rounds.
constexpr int kRoundTitleText = 149;
constexpr int kTextTrophyFirst = 233;
constexpr int kTextOk = 57;
const irr::core::rect<int> kTrophyOkArea(126, 251, 391, 306);
constexpr int kTrophyFramesBeforeOk = 100;

// Whether the pointer is on the trophy screen's OK button. The area is in the logical screen
// (480 x 320, where the pointer keeps its points), not in the design screen the button is drawn
// in: there it covers the button at the bottom centre.
bool OnTrophyOk(const Mouse& mouse)
{
	return kTrophyOkArea.isPointInside(irr::core::position2d<int>(mouse.m_cursorX, mouse.m_cursorY));
}

// One font colour per character of the trophy screen's titles, drawn once.
const int* TitleColours()
{
	static int colours[16];
	static bool drawn = false;
	if (!drawn)
	{
		for (int& c : colours)
			c = Math::Rand() % 8;
		drawn = true;
	}
	return colours;
}

bool IsLevelNamed(const wchar_t* name)
{
	const int index = Game::GetLevelIdxByName(name);
	return index >= 0 && index == Game::GetCurLevelId();
}

CSoundManager* Sounds()
{
	return Singleton<CSoundManager>::msSingleton;
}

void StopAllSounds()
{
	if (CSoundManager* sound = Sounds())
		sound->StopSound(0, -1);
}

void PlaySfx(const char* name)
{
	if (CSoundManager* sound = Sounds())
		sound->PlaySound(name, 0, true);
}

InGameMediaPlayer* MusicPlayer()
{
	return Singleton<InGameMediaPlayer>::msSingleton;
}

// The first achievement 0 to 19 of the set; -1 none.
int FirstAchievement(const ACHIEVEMENT& set)
{
	for (int id = 0; id < kAchievementCount; ++id)
		if (set.GetAchievement(static_cast<E_ACHIVEMENT>(id)))
			return id;
	return -1;
}

bool Held(int id)
{
	return Game::GetGameAchievement(0, id);
}

// The achievement a finished (or left) level wins; -1 none.
int ChooseAchievement(const GSLevel& level)
{
	static const wchar_t* const kWorldEnds[] = {
		L"scrapTown", L"fireCatBoss", L"underWater_2", L"bungee_03", L"lab_03", L"doggy", L"organ", L"thorn_02"};
	const Achievement& player0 = Game::playersAchievement[0];
	if (IsLevelNamed(L"scrapTown") && !Held(1))
		return 1;
	if (IsLevelNamed(L"space_1") && level.GetMainPlayerCount() > 0 && level.GetMainPlayer(0)->IsSpaceRaceWon() && !Held(3))
		return 3;
	// The last race's trophy goes to its winner only, as the first race's does.
	if (IsLevelNamed(L"space_7") && level.GetMainPlayerCount() > 0 && level.GetMainPlayer(0)->IsSpaceRaceWon() && !Held(11))
		return 11;
	if (!Held(16) && !player0.m_bDied2)
		for (const wchar_t* name : kWorldEnds)
			if (IsLevelNamed(name))
				return 16;
	if (!IsLevelNamed(L"thorn_02"))
		return -1;
	Game::SaveLevelBestTime(Game::GetMainLevelIdByLevel(Game::GetCurLevelId()), Game::m_mainLevelTimeForRecord);
	if (Game::GetDifficulty() == 2 && !Held(14))
		return 14;
	if (Game::GetDifficulty() == 3 && !Held(15))
		return 15;
	if (player0.m_levelName == irr::core::stringw(L"scrapTown") && Game::GetZovNeverDead(-1) && !Held(17))
		return 17;
	if (Game::GetLevelBestTimeTotal() <= kAchievementTimeLimitMs && !Held(18))
		return 18;
	return -1;
}

void ChangeState(GSManager::GameStateName state)
{
	GSManager::GetSingletonPtr()->ChangeGameState(state, nullptr, true);
}

} // namespace

// -----------------------------------------------------------------------------------------------
// Death and rebirth

bool GSLevel::UpdateDeathAndRebirth(float dt)
{
	const int n = GetMainPlayerCount();
	// A level without heroes (a special stage whose body is not in the game) has no one to lose.
	if (n == 0)
		return false;
	int active = 0, alive = 0;
	for (int i = 0; i < n; ++i)
	{
		CWormBase* hero = m_mainPlayers[i];
		if (n > 1)
		{
			MAINPLAYER_REBIRTH_POINT point = {};
			if (hero->CreateRebirthPointData(&point, false))
				Game::SaveRebirthPoint(i + 1 < n ? i + 1 : 0, &point);
		}
		if (hero->m_bActive)
			++active;
		if (hero->m_bActive || hero->m_lives >= 1)
			++alive;
	}

	if (Game::m_curLevelType == LEVEL_TYPE_BUNGEE)
	{
		if (active == 0)
		{
			m_bResetRound = true;
			if (GetMainPlayerGameOverCount() == n)
			{
				EndLevel(Game::GetCurLevelId(), -1, false);
				return true;
			}
		}
		return false;
	}

	if (active == 0)
	{
		ResetLevel(alive > 0);
		return false;
	}
	for (int i = 0; i < n; ++i)
	{
		if (m_mainPlayers[i]->m_bActive)
		{
			m_rebirthTimers[i] = kRebirthDelayMs;
			continue;
		}
		if (m_rebirthTimers[i] > 0.0f)
			m_rebirthTimers[i] -= dt;
		if (m_rebirthTimers[i] <= 0.0f)
			PlayerRebirth(i);
	}
	return false;
}

void GSLevel::PlayerRebirth(int i)
{
	if (i < 0 || i >= GetMainPlayerCount())
		return;
	CWormBase* hero = m_mainPlayers[i];
	if (hero->m_bActive || hero->m_lives < 1)
		return;
	hero->m_lives = hero->m_lives > 0 ? hero->m_lives - 1 : 0;
	InActivateActor(hero);
	hero->Rebirth();
	ActivateActor(hero, true);
	Game::LoadRebirthPoint(i);
	level_trace("level: player %d reborn at (%.0f, %.0f), %d lives left\n", i, hero->m_posX, hero->m_posY, hero->m_lives);
}

void GSLevel::ResetLevel(bool keepProgress)
{
	if (!m_bPlayerDying)
	{
		m_bRestartMusic = false;
		for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
			if (m_mainPlayers[i]->IsDieAnimNeeded())
				m_bRestartMusic = true;
		if (m_bRestartMusic)
			StopAllSounds();
		level_trace("level: every hero is down, the death sequence starts (%s)\n",
			keepProgress ? "lives left" : "no life left");
		for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
			level_trace("level: player %u died at (%.0f, %.0f) with %d lives\n", i, m_mainPlayers[i]->m_posX,
				m_mainPlayers[i]->m_posY, m_mainPlayers[i]->m_lives);
	}
	m_bPlayerDying = true;
	m_bKeepProgress = keepProgress;
}

void GSLevel::ResetLevel()
{
	if (m_bRestartMusic)
	{
		if (CSoundManager* sound = Sounds())
			sound->PlaySoundAsBG((std::string("MUSIC/") + Game::m_curLevelBG_Sound.c_str()).c_str(), -1);
		m_bMusicStarted = true;
		m_bRestartMusic = false;
	}
	InactivateAll();
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		m_actors[i]->Reset();
	ResetTriggersWithRound();
	if (m_pBonusManager)
		m_pBonusManager->Reset();
	for (int i = 0; i < GetMainPlayerCount(); ++i)
	{
		CWormBase* hero = m_mainPlayers[i];
		if (m_bKeepProgress)
		{
			if (hero->m_lives < 1)
				continue; // out of lives: he stays down
			--hero->m_lives;
			ActivateActor(hero, true);
			Game::LoadCheckPoint(hero->m_playerIndex);
		}
		else
		{
			Game::ResetPlayerData(i);
			hero->m_lives = kStartLives;
			ActivateActor(hero, true);
		}
		level_trace("level: restart, player %d at (%.0f, %.0f) with %d lives\n", i, hero->m_posX, hero->m_posY, hero->m_lives);
	}
	if (!m_bKeepProgress)
	{
		Game::CleanRebirthPointData();
		Game::CleanCheckPointData(-1);
	}
	m_bKeepProgress = false;
	RePositionCamera();
}

bool GSLevel::UpdateDeathSequence(float dt)
{
	if (m_bPlayerDying)
	{
		// The level restarts (or ends) once the death animation is over.
		if (!UInterface::UpdateZovDie(dt))
			return true;
		m_bPlayerDying = false;
		if (GetMainPlayerGameOverCount() == GetMainPlayerCount())
		{
			level_trace("level: game over\n");
			EndLevel(Game::GetCurLevelId(), -1, false);
		}
		else
			ResetLevel();
	}
	if (m_bResetRound)
	{
		ResetRound();
		m_bResetRound = false;
	}
	if (m_bRoundEnding)
	{
		m_roundEndingTime += static_cast<int>(dt);
		if (m_roundEndingTime > kRoundEndingMs)
		{
			m_roundEndingTime = 0;
			m_bRoundEnding = false;
		}
	}
	return false;
}

void GSLevel::ResetRound()
{
	InactivateAll();
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		if (!IsMainPlayer(m_actors[i]))
			m_actors[i]->Reset();
	ResetTriggersWithRound();
	if (m_pBonusManager)
		m_pBonusManager->Reset();
	bool back = false;
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
	{
		CWormBase* hero = m_mainPlayers[i];
		if (hero->m_bDisabled)
		{
			if (hero->m_lives < 1)
				continue;
			--hero->m_lives;
		}
		hero->Reset();
		ActivateActor(hero, true);
		back = true;
	}
	// A try lifts the dark screen as it asks for the new round, but one that ends while the
	// rival's rope is worn to its last step asks for none, and the level starts the round itself
	// once no hero is left in play: the round that follows must not be played on a dark screen.
	Root* root = Root::GetSingletonPtr();
	if (back && root && root->m_application)
		if (FadeInOut* fade = root->m_application->GetFade(); fade && fade->m_mode == FadeInOut::FADE_OUT)
			fade->fadeIn(kRoundFadeInMs);
}

void GSLevel::EndRound()
{
	++m_round;
	m_bRoundEnding = true;
	m_roundEndingTime = 0;
}

int GSLevel::s_duelRestartLevel = -1;
int GSLevel::s_duelRestartRound = 0;

int GSLevel::RoundLevel(int round)
{
	// A table that lists the duel's rounds as levels of their own has "bungee_02" and
	// "bungee_03" right after "bungee_01"; ours plays the three rounds in one level, whose
	// followers are other levels.
	static const wchar_t* const kRoundLevels[3] = {L"bungee_01", L"bungee_02", L"bungee_03"};
	const int first = Game::GetLevelIdxByName(kRoundLevels[0]);
	if (first < 0 || round < 0 || round > 2)
		return -1;
	return Game::GetLevelIdxByName(kRoundLevels[round]) == first + round ? first + round : -1;
}

const wchar_t* GSLevel::RoundTitle(int round)
{
	// Each round named by its own level's title, or by the menu texts when it has none.
	if (round < 1 || round > 2 || Game::GetLevelIdxByName(L"bungee_01") < 0)
		return nullptr;
	const int level = RoundLevel(round);
	return level >= 0 ? Game::GetLevelMenuTitle(level) : LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kRoundTitleText + round - 1);
}

int GSLevel::DuelRestartTarget() const
{
	const int level = RoundLevel(m_round);
	if (level >= 0)
		return level;
	s_duelRestartLevel = Game::GetCurLevelId();
	s_duelRestartRound = m_round;
	return s_duelRestartLevel;
}

void GSLevel::DrawRoundTitle() const
{
	if (!m_bRoundEnding || Game::m_curLevelType != LEVEL_TYPE_BUNGEE)
		return;
	const wchar_t* title = RoundTitle(m_round);
	Font* font = FontManager::GetSingletonPtr()->GetFont(FontManager::FONT_M);
	if (!title || !font)
		return;
	GFX_StartUIRender();
	font->DrawText(title, SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 4.0f, Font::ALIGN_CENTER);
	GFX_EndUIRender();
}

// -----------------------------------------------------------------------------------------------
// The level's end

bool GSLevel::IsMainLevelEnd() const
{
	const int next = Game::m_nextLevelId;
	if (next < 0 || next >= Game::m_totalLevelNumber)
		return true;
	if (!Game::IsLevelSelectable(next))
		return false;
	return Game::GetMainLevelIdByLevel(Game::GetCurLevelId()) != Game::GetMainLevelIdByLevel(next);
}

void GSLevel::EndLevel(int nextLevelId, int endValue, bool won, EndOutcome outcome)
{
	// An achievement first, when the game has a save to hold it: its trophy screen ends the level
	// with these values when it is dismissed. (Without a saved game the achievement call would
	// end the level by calling back here, again and again.)
	GSManager* states = GSManager::GetSingletonPtr();
	const GameState* current = states ? states->GetCurrentState() : nullptr;
	const bool inMenu = current && current->GetStateId() == GSManager::GS_IGM_MENU;
	if (!inMenu && Game::m_saveData[0].m_bHasGame)
	{
		const int achievement = ChooseAchievement(*this);
		if (achievement >= 0 && !Held(achievement))
		{
			level_trace("level: achievement %d won\n", achievement);
			Game::SaveGameAchievement(0, achievement, nextLevelId, endValue, won, true);
			return;
		}
	}
	// The level-end trigger asks again every frame a hero stands in it: one trace line. An end
	// without a fly-away (-1, the value m_endValue starts with) is news until the level has ended.
	const bool news = !m_bLevelEnded && (endValue == -1 || m_endValue != endValue);
	StopAllSounds();
	Game::FlushAchieveData();
	m_bLevelWon = won;
	if (endValue == -1)
	{
		m_bLevelEnded = true;
		m_endValue = -1;
	}
	else
	{
		if (news)
			m_flyAwayTime = 0.0f;
		m_endValue = endValue;
	}
	Game::m_nextLevelId = nextLevelId;
	if (news)
	{
		const char* told = outcome == END_GAME_FINISHED ? "won: the game is finished"
													   : (outcome == END_RACE_LOST ? "lost to the raven" : (won ? "won" : "lost"));
		level_trace("level: ends toward level %d (%s%s)\n", nextLevelId, told, endValue == -1 ? "" : ", the heroes fly away first");
	}
}

void GSLevel::UpdateFlyAway()
{
	if (m_endValue == -1)
		return;
	bool onGround = false, flown = false;
	for (int i = 0; i < GetMainPlayerCount(); ++i)
	{
		if (IsMainPlayerGameOver(i))
			continue;
		CWormBase* hero = m_mainPlayers[i];
		if (hero->IsFlyAway())
		{
			flown = true;
			continue;
		}
		onGround = true;
		MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(1), kFlyAwayKind, m_endValue, 0, nullptr);
		hero->ReceiveMsg(pack);
	}
	// A hero who cannot fly out (a body without the state that takes him away, or one held by
	// another) does not keep the level from ending.
	m_flyAwayTime += static_cast<float>(GameClockStep());
	const bool overdue = m_flyAwayTime > kFlyAwayLimitMs;
	if ((!onGround && flown) || overdue)
	{
		m_bLevelEnded = true;
		m_endValue = -1;
		level_trace(overdue && onGround ? "level: the heroes did not fly away in time: the level ends\n"
										: "level: the heroes have flown away\n");
	}
}

void GSLevel::UpdateLevelEnd()
{
	Game::CleanRebirthPointData();
	Game::CleanCheckPointData(-1);
	const int current = Game::GetCurLevelId();
	const int next = Game::m_nextLevelId;
	if (m_bLevelWon)
	{
		for (int i = 0; i < GetMainPlayerCount(); ++i)
			if (IsMainPlayerGameOver(i))
			{
				Game::ResetPlayerData(i);
				PlayerRebirth(i);
			}
		const float time = static_cast<float>(Game::m_mainLevelTimeForRecord);
		if (!Game::IsMainLevelLeftBy(next))
		{
			Game::SaveGameFinishSubLevel(current, 123, time);
			Game::SaveLevelData(false);
			level_trace("level: saved the heroes for the next part of the main level\n");
		}
		else
		{
			Game::SaveLevelData(true);
			// Every player's results first, then one write of the file.
			bool recorded = false;
			for (int p = 0; p < Game::GetMaxLocalLoadPlayers(); ++p)
			{
				Game::SetEvaluatedCurScores_Achievement(p, Game::m_curLevelPassTimeThres, Game::m_mainLevelTimeForRecord);
				recorded = Game::SaveGameFinishLevel(current, Game::GetEvaluatedCurScores_Achievement(0), time, next, next, p,
							   false) ||
					recorded;
			}
			const char* what = !recorded ? "the finished main level is not saved: there is no saved game"
				: Game::FlushSaveGameData() ? "saved the finished main level"
											: "the finished main level could not be saved";
			level_trace("level: %s (score %d, %u ms)\n", what, Game::GetEvaluatedCurScores_Achievement(0),
				Game::m_mainLevelTimeForRecord);
		}
		if (IsMainLevelEnd())
			m_bMainLevelEnd = true;
		const int delayed = FirstAchievement(Game::m_achieveDelayedShow);
		if (delayed >= 0)
		{
			m_trophyIndex = delayed;
			Game::m_bShowTrophyGot = true;
			m_trophyFrames = 0;
			level_trace("level: trophy %d shown\n", delayed);
			return;
		}
		level_trace("level: next game state %d (summary)\n", GSManager::GS_SUMMARY);
		ChangeState(GSManager::GS_SUMMARY);
		return;
	}
	GSManager::GameStateName state = GSManager::GS_MAIN_MENU;
	if (Game::m_curLevelType != LEVEL_TYPE_ENDING && next >= 0 && next < Game::m_totalLevelNumber)
		state = GetMainPlayerGameOverCount() == GetMainPlayerCount() ? GSManager::GS_CONTINUE : GSManager::GS_LEVEL;
	level_trace("level: next game state %d\n", static_cast<int>(state));
	ChangeState(state);
}

// -----------------------------------------------------------------------------------------------
// The trophy screen

void GSLevel::UpdateTrophyShow()
{
	if (m_trophyIndex == -1)
	{
		m_trophyIndex = FirstAchievement(Game::m_achieveJustGot);
		m_trophyFrames = 0;
		if (m_trophyIndex != -1)
			level_trace("level: trophy %d shown\n", m_trophyIndex);
		else
		{
			Game::m_bShowTrophyGot = false;
			if (InGameMediaPlayer* player = MusicPlayer())
				player->SwitchState(player->m_prevState);
			if (Game::m_enterNextLevelIdByTrophyScreen != -1)
			{
				const int next = Game::m_enterNextLevelIdByTrophyScreen;
				Game::m_enterNextLevelIdByTrophyScreen = -1;
				EndLevel(next, Game::m_enterNextLevelAnimType, Game::m_enterNextLevelNeedSave);
			}
			return;
		}
	}
	Root* root = Singleton<Root>::msSingleton;
	Mouse* mouse = root ? root->GetMouse() : nullptr;
	if (m_trophyFrames > kTrophyFramesBeforeOk && mouse && mouse->WasButtonReleased(0) && OnTrophyOk(*mouse))
	{
		const E_ACHIVEMENT id = static_cast<E_ACHIVEMENT>(m_trophyIndex);
		Game::m_achieveJustGot.EraseAchievement(id);
		Game::m_achieveDelayedShow.EraseAchievement(id);
		level_trace("level: trophy %d closed\n", m_trophyIndex);
		m_trophyIndex = -1;
		PlaySfx("SFX/BROWSE");
		return;
	}
	if (m_trophyFrames == 0)
		PlaySfx("SFX/OHYEAH1");
	++m_trophyFrames;
}

void GSLevel::DrawTrophyGot() const
{
	if (m_trophyIndex == -1)
		return;
	if (InGameMediaPlayer* player = MusicPlayer())
		if (player->IsPlaying())
			player->SwitchState(0);
	Graphics* g = Graphics::Current();
	if (!g)
		return;
	const int frames = m_trophyFrames;
	const int* colours = TitleColours();
	FontManager* fonts = FontManager::GetSingletonPtr();
	g->StartUIRender();
	g->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(128, 0, 0, 0), 0.0f, false);
	Font* title = fonts->GetFont(FontManager::FONT_M);
	if (frames > 20 && title)
		if (const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextTrophyTitle))
			title->DrawText(text, SCREEN_WIDTH / 2.0f, 60.0f, Font::ALIGN_CENTER, -1, colours, 16);
	const bool blinkOn = (GameClockTime() % 1000) > 500;
	if (frames > 40 && (frames <= kTrophyFramesBeforeOk || blinkOn) && m_pTrophyIcons)
		m_pTrophyIcons->PaintFrame(m_trophyIndex, (SCREEN_WIDTH - 128) / 2.0f, SCREEN_HEIGHT / 2.0f - 220.0f, 0);
	Font* body = fonts->GetFont(FontManager::FONT_T);
	int consumed = 0;
	if (frames > 60 && body)
		if (const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextTrophyFirst + 2 * m_trophyIndex))
		{
			body->SetScale(1.5f);
			body->DrawPage(text, SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f - 60.0f, Font::ALIGN_CENTER, SCREEN_WIDTH - 280, 0, consumed);
			body->SetScale(1.0f);
		}
	if (frames > 80 && body)
		if (const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextTrophyFirst + 1 + 2 * m_trophyIndex))
			body->DrawPage(text, SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f + 80.0f, Font::ALIGN_CENTER, SCREEN_WIDTH - 200, 0, consumed);
	if (frames > kTrophyFramesBeforeOk)
	{
		Root* root = Singleton<Root>::msSingleton;
		Mouse* mouse = root ? root->GetMouse() : nullptr;
		const bool pressed = mouse && mouse->IsButtonDown(0) && OnTrophyOk(*mouse);
		if (m_pMenuSprite)
			m_pMenuSprite->PaintFrame(pressed ? 5 : 4, 300.0f, SCREEN_HEIGHT / 2.0f + 250.0f, 0);
		Font* ok = LangMgr::IsJapanese() ? fonts->GetFontEn(FontManager::FONT_M) : title;
		if (ok)
			if (const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextOk))
				ok->DrawText(text, SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f + 250.0f, Font::ALIGN_CENTER, -1, colours, 16);
	}
	g->EndUIRender();
}

void GSLevel::TakeAllLives()
{
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
	{
		CWormBase* hero = m_mainPlayers[i];
		if (!hero || hero->m_bDisabled)
			continue;
		hero->m_lives = 0;
		hero->m_bDisabled = true;
		InActivateActor(hero);
	}
}
