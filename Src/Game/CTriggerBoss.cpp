/*
 * Runs a wake-up that spans several frames. Update tests the visible living heroes against the
 * rectangle, and once the condition holds it latches m_bTriggered, so they may walk away while the
 * delay runs down. When the delay, and a warning text if there is one, are over, FindBoss looks up
 * the actor by id and Update activates it. Firing clears both m_bActive and the latch. Save and
 * Load leave the shared elements to CTrigger and handle two of their own.
 */
#include "CTriggerBoss.h"

#include "CActor.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "RunningLevel.h"

#include "IXMLReader.h"
#include "IXMLWriter.h"

#include <algorithm>
#include <vector>

CTriggerBoss::CTriggerBoss(const irr::core::rect<irr::s32>& rect)
	: CTrigger(rect), m_bossId(-1), m_bWarning(false), m_textId(0), m_triggerType(BY_TOUCH), m_bReactivate(false),
	  m_bMultiPlayerTrigger(false), m_delayTime(0), m_bTriggered(false)
{
	m_type = TYPE_BOSS;
}

CActor* CTriggerBoss::FindBoss() const
{
	RunningLevel* level = TriggerLevel();
	if (!level)
		return nullptr;
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		if (level->m_actors[i]->m_ID == m_bossId)
			return level->m_actors[i];
	return nullptr;
}

void CTriggerBoss::ActivateBossHint()
{
	if (Game::GetDifficulty() == 3)
		return;
	// A boss found here proves that a level is running, so TriggerLevel() needs no second null
	// check.
	CActor* boss = FindBoss();
	if (boss && boss->m_classID != -1)
		TriggerLevel()->StartHintDialog(boss->m_classID, m_bossId);
}

// Needs a running level, which Update has checked before it calls this. One axis is enough, and
// the full view size counts, not half of it: with a view 800 wide, the camera must be at least 800
// + 800 = 1600 pixels left or right of the centre.
bool CTriggerBoss::IsCameraFarAway() const
{
	const Camera& camera = TriggerLevel()->m_camera;
	const irr::core::position2d<irr::s32> c = Center();
	const float dx = camera.m_x - static_cast<float>(c.X);
	const float dy = camera.m_y - static_cast<float>(c.Y);
	const float w = static_cast<float>(camera.GetCameraWidth());
	const float h = static_cast<float>(camera.GetCameraHeight());
	return dx >= w + REACTIVATE_DISTANCE || dx <= -REACTIVATE_DISTANCE - w || dy >= h + REACTIVATE_DISTANCE ||
		dy <= -REACTIVATE_DISTANCE - h;
}

void CTriggerBoss::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!level)
		return;
	if (!m_bActive)
	{
		if (!m_bReactivate || !IsCameraFarAway())
			return;
		// The frame that arms the trigger goes straight on to test the heroes.
		m_bActive = true;
	}

	// The players who met the condition this frame.
	std::vector<CWormBase*> met;
	// The list starts empty each frame, so with the multi-player flag all the players needed must
	// meet the condition in the same frame.
	const auto addOnce = [&met](CWormBase* hero) {
		if (std::find(met.begin(), met.end(), hero) == met.end())
			met.push_back(hero);
	};
	// With three players and one game over, two must be in the list. A player who is dead or
	// invisible but not game over is skipped by the loop below yet still counted here, so the
	// trigger waits for him.
	const auto everyoneMet = [&]() {
		return static_cast<int>(met.size()) >= level->GetMainPlayerCount() - level->GetMainPlayerGameOverCount();
	};

	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
	{
		CWormBase* hero = level->GetMainPlayer(i);
		if (!level->IsMainPlayerAlive(i) || !hero->m_visible)
			continue;
		const irr::core::rect<irr::s32> box = HeroBoxAtPosition(hero);
		if (m_triggerType == BY_TOUCH && IsColWithTrigger(box))
		{
			// Taken before the latch can change, so the warning and the hint come only in the
			// frame that sets it, not in each frame of the delay.
			const bool wasTriggered = m_bTriggered;
			if (!hero->IsBare())
			{
				if (m_bMultiPlayerTrigger)
				{
					addOnce(hero);
					if (everyoneMet())
						m_bTriggered = true;
					else if (!m_bTriggered)
						continue;
				}
				else
					m_bTriggered = true;
				if (!wasTriggered)
				{
					if (m_bWarning)
					{
						// Load caps the text id at MAX_TEXT_ID, so the product is at most
						// 6,000,000 and fits an int.
						level->SetTextEffect(m_textId * 6);
						if (m_textId == 0)
							CSoundManager::GetSingletonPtr()->PlaySound("SFX/WARNING", 0, false);
					}
					ActivateBossHint();
				}
			}
			else if (m_bMultiPlayerTrigger)
			{
				// A bare hero only asks for the hint; he never wakes the boss.
				addOnce(hero);
				if (everyoneMet())
					ActivateBossHint();
			}
			else
				ActivateBossHint();
		}
		else if (m_triggerType == BY_STRIKE && hero->HasAttackBox() && IsColWithTrigger(hero->GetAttackBoxInWorld()))
		{
			// A strike shows no warning text and opens no hint; it only sets the latch.
			if (m_bMultiPlayerTrigger)
			{
				addOnce(hero);
				if (everyoneMet())
					m_bTriggered = true;
			}
			else
				m_bTriggered = true;
		}
		if (m_bTriggered)
			break;
	}

	if (!m_bTriggered)
		return;
	// The delay only ever counts down, so it cannot wrap around.
	const irr::s32 step = static_cast<irr::s32>(std::min<irr::u32>(GameClockStep(), 0x7FFFFFFF));
	// Zero still waits. A delay of 100 with steps of 40 goes 60, 20, -20 and fires in the third
	// frame; a delay of 0 fires in the frame of the touch if no warning text is running.
	m_delayTime = m_delayTime < INT32_MIN + step ? INT32_MIN : m_delayTime - step;
	// The delay runs while the warning text is showing, so the longer of the two decides, not
	// their sum.
	if ((m_bWarning && !level->HasTextEffectEnded()) || m_delayTime >= 0)
		return;
	CActor* boss = FindBoss();
	// Without a matching actor the trigger stays active and latched, and looks again next frame.
	if (!boss)
		return;
	level_trace("level: boss trigger %d wakes actor %d\n", m_id, m_bossId);
	if (m_triggerType == BY_TOUCH)
		level->ActivateActor(boss, false);
	boss->ActivateByTrigger();
	m_bActive = false;
	m_bTriggered = false;
}

void CTriggerBoss::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	writer->writeElement(L"bossid", true, L"data", std::to_wstring(m_bossId).c_str(), L"warning", m_bWarning ? L"1" : L"0",
		L"textid", std::to_wstring(m_textId).c_str(), L"type", std::to_wstring(m_triggerType).c_str(), L"reactivate",
		m_bReactivate ? L"1" : L"0");
	writer->writeLineBreak();
	writer->writeElement(L"delaytime", true, L"data", std::to_wstring(m_delayTime).c_str(), L"multiPlayerTrigger",
		m_bMultiPlayerTrigger ? L"1" : L"0");
	writer->writeLineBreak();
}

// A missing attribute reads as 0, so an absent type means BY_TOUCH and an absent boss id becomes
// 0, not the constructor's -1. Members read before a refused value keep what they were given.
bool CTriggerBoss::Load(TriggerXmlReader* reader, std::string* error)
{
	irr::s32 flag = 0;
	if (IsTriggerElement(reader, L"bossid"))
	{
		if (!ReadTriggerInt(reader, L"data", m_bossId, error) || !ReadTriggerInt(reader, L"warning", flag, error))
			return false;
		m_bWarning = flag != 0;
		if (!ReadTriggerInt(reader, L"textid", m_textId, error))
			return false;
		if (m_textId < 0 || m_textId > MAX_TEXT_ID)
			return TriggerDataError(error, "a boss trigger's text id is out of range");
		if (!ReadTriggerInt(reader, L"type", m_triggerType, error) || !ReadTriggerInt(reader, L"reactivate", flag, error))
			return false;
		m_bReactivate = flag != 0;
		return true;
	}
	if (IsTriggerElement(reader, L"delaytime"))
	{
		if (!ReadTriggerInt(reader, L"data", m_delayTime, error) || !ReadTriggerInt(reader, L"multiPlayerTrigger", flag, error))
			return false;
		m_bMultiPlayerTrigger = flag != 0;
		return true;
	}
	return CTrigger::Load(reader, error);
}
