// Stands in for the level state until the level runtime exists.
#include "GSLevel.h"

GSLevel::GSLevel()
	: m_loadingStep(-1), m_bShowTutorial(false), m_pPad(nullptr), m_pLinePhysics(nullptr),
	  m_bLevelEnded(false), m_nextLevel(-1)
{
	m_stateId = GSManager::GS_LEVEL;
}

void GSLevel::EndLevel(int nextLevel, int, bool)
{
	m_bLevelEnded = true;
	m_nextLevel = nextLevel;
}
