// Stands in for the level state until the level runtime exists.
#include "GSLevel.h"

#include "CActor.h"

GSLevel::GSLevel()
	: m_loadingStep(-1), m_bShowTutorial(false), m_pPad(nullptr), m_pLinePhysics(nullptr),
	  m_bLevelEnded(false), m_nextLevel(-1), m_endTransition(-1), m_bEndSave(false)
{
	m_stateId = GSManager::GS_LEVEL;
}

void GSLevel::EndLevel(int nextLevel, int transition, bool save)
{
	m_bLevelEnded = true;
	m_nextLevel = nextLevel;
	m_endTransition = transition;
	m_bEndSave = save;
}

void GSLevel::InActivateActor(CActor* actor)
{
	if (actor)
		actor->m_bActive = false;
}

void GSLevel::RenderLayer(int layer, bool force) const
{
	m_renderLayerCalls.push_back(irr::core::position2d<int>(layer, force ? 1 : 0));
}
