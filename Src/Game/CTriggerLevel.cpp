/*
 * Polls the main players' world boxes on each Update and turns an overlap into an effect on the
 * whole level: ending it, storing a restart point, or raising a flag on it. None of the updates
 * acts without a running level. Where a trigger has a file element of its own, Save writes the
 * base elements first, and Load handles that one element and passes others to CTrigger::Load.
 */
#include "CTriggerLevel.h"

#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameRecords.h"
#include "RunningLevel.h"
#include "Typeable.h"

#include "IXMLReader.h"
#include "IXMLWriter.h"

// -----------------------------------------------------------------------------------------------
// Level end

CTriggerLevelEnd::CTriggerLevelEnd(const irr::core::rect<irr::s32>& rect) : CTrigger(rect)
{
	m_type = TYPE_LEVEL_END;
}

void CTriggerLevelEnd::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!level)
		return;
	// Stays false when every player is game over, so a level with nobody left in play is not ended
	// here.
	bool anyone = false;
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
	{
		if (level->IsMainPlayerGameOver(i))
			continue;
		// One player outside settles the frame: with two in play and one in the rectangle, nothing
		// happens.
		if (!IsColWithTrigger(level->GetMainPlayer(i)->GetActorColBoxInWorld()))
			return;
		anyone = true;
	}
	if (anyone)
		level->EndLevel(Game::GetCurLevelId() + 1, 1, true);
}

// -----------------------------------------------------------------------------------------------
// Checkpoint

CTriggerCheckPoint::CTriggerCheckPoint(const irr::core::rect<irr::s32>& rect) : CTrigger(rect), m_index(0)
{
	m_type = TYPE_CHECK_POINT;
}

// There is no latch, so the point is saved again on every update while a hero stands in the
// rectangle.
void CTriggerCheckPoint::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!level)
		return;
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
	{
		CWormBase* hero = level->GetMainPlayer(i);
		if (!level->IsMainPlayerAlive(i) || hero->GetType() != MZ_TAG_HERO ||
			!IsColWithTrigger(hero->GetActorColBoxInWorld()))
			continue;
		const irr::core::position2d<irr::s32> c = Center();
		MAINPLAYER_CHECK_POINT point;
		point.checkPointID = m_id;
		point.m_x = static_cast<float>(c.X);
		point.m_y = static_cast<float>(c.Y);
		point.m_bBare = hero->IsBare();
		if (!Game::IsCheckPointActivated(m_id, -1))
			level_trace("level: checkpoint trigger %d reached by player %d\n", m_id, i);
		// Every slot gets the same point, including players who are dead or elsewhere. The return
		// below makes the lowest-numbered hero inside decide the bare state.
		for (int p = 0; p < level->GetMainPlayerCount(); ++p)
			Game::SaveCheckPoint(p, &point);
		return;
	}
}

void CTriggerCheckPoint::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	writer->writeElement(L"index", true, L"data", std::to_wstring(m_index).c_str());
	writer->writeLineBreak();
}

bool CTriggerCheckPoint::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"index"))
		return CTrigger::Load(reader, error);
	return ReadTriggerInt(reader, L"data", m_index, error);
}

// -----------------------------------------------------------------------------------------------
// Flying cow

CTriggerFlyingCow::CTriggerFlyingCow(const irr::core::rect<irr::s32>& rect)
	: CTrigger(rect), m_bTriggered(false), m_bTriggeredInFile(false)
{
	m_type = TYPE_FLYING_COW;
}

void CTriggerFlyingCow::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!m_bActive || m_bTriggered || !level)
		return;
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
		if (IsColWithTrigger(level->GetMainPlayer(i)->GetActorColBoxInWorld()))
		{
			m_bTriggered = true;
			level->m_bFlyingCowShown = true;
			return;
		}
}

void CTriggerFlyingCow::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	writer->writeElement(L"triggered", true, L"data", m_bTriggeredInFile ? L"1" : L"0");
	writer->writeLineBreak();
}

bool CTriggerFlyingCow::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"triggered"))
		return CTrigger::Load(reader, error);
	irr::s32 value = 0;
	if (!ReadTriggerInt(reader, L"data", value, error))
		return false;
	// Play changes only m_bTriggered afterwards, so Save can still write the loaded value. A
	// nonzero value keeps Update from ever firing.
	m_bTriggered = m_bTriggeredInFile = value != 0;
	return true;
}
