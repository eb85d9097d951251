// Stands in for the level state until the level runtime exists.
#include "GSLevel.h"

GSLevel::GSLevel()
	: m_loadingStep(-1), m_bShowTutorial(false), m_bTutorialDone(false), m_pHintDialog(nullptr), m_bHintReady(false),
	  m_bHintShown(false), m_pTextEffect(nullptr), m_bPlayerDying(false), m_round(0), m_bFlyingCowShown(false),
	  m_maxTriggerId(0), m_pPad(nullptr), m_pLinePhysics(nullptr), m_maxDepth(-1),
	  m_spaceObjectManagerIndex(-1), m_bLevelEnded(false), m_nextLevel(-1), m_endTransition(-1), m_bEndSave(false)
{
	m_stateId = GSManager::GS_LEVEL;
}

GSLevel::~GSLevel()
{
	ReleaseAllTriggers();
	ReleaseAllActors();
	ReleaseHintsAndTexts();
}

void GSLevel::EndLevel(int nextLevel, int transition, bool save)
{
	m_bLevelEnded = true;
	m_nextLevel = nextLevel;
	m_endTransition = transition;
	m_bEndSave = save;
}

void GSLevel::RenderLayer(int layer, bool force) const
{
	m_renderLayerCalls.push_back(irr::core::position2d<int>(layer, force ? 1 : 0));
}

void GSLevel::PlayLevelEffect(int type, float x, float y, float z, int flags)
{
	m_effectCalls.push_back({type, x, y, z, flags});
}
