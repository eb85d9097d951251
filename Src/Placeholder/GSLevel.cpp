// Stands in for the level state until the level runtime exists.
#include "GSLevel.h"

#include "BackGroundEffectManager.h"
#include "CEffectManager.h"
#include "CForegroundAnimManager.h"

// Builds and tears down the level state, and records what callers ask of it instead of acting on
// it. The constructor creates three managers, two of them given the address of m_camera, and the
// destructor deletes them after the triggers, backdrops, actors and texts are released. EndLevel,
// RenderLayer and GiveBonusAtom just store their arguments in members.
GSLevel::GSLevel()
	: m_pFarBackground(nullptr), m_pFarBackgroundAnim(nullptr), m_pFlyingCow(nullptr), m_bFlyingCowShown(false),
	  m_farBackgroundPhase(0.0f), m_pLevelNode(nullptr), m_pLightning(nullptr), m_pBackGroundEffectManager(nullptr),
	  m_pForegroundManager(nullptr), m_pEffectManager(nullptr), m_loadingStep(-1), m_bShowTutorial(false),
	  m_bTutorialDone(false), m_pHintDialog(nullptr), m_bHintReady(false), m_bHintShown(false), m_pTextEffect(nullptr),
	  m_bPlayerDying(false), m_round(0), m_maxTriggerId(0), m_pPad(nullptr), m_pLinePhysics(nullptr), m_maxDepth(-1),
	  m_spaceObjectManagerIndex(-1), m_bLevelEnded(false), m_nextLevel(-1), m_endTransition(-1), m_bEndSave(false)
{
	m_stateId = GSManager::GS_LEVEL;
	m_pBackGroundEffectManager = new BackGroundEffectManager(&m_camera);
	m_pEffectManager = new CEffectManager();
	m_pForegroundManager = new CForegroundAnimManager(&m_camera);
}

GSLevel::~GSLevel()
{
	ReleaseAllTriggers();
	ReleaseBackdrops();
	ReleaseAllActors();
	ReleaseHintsAndTexts();
	// m_camera is a member, so it is destroyed after this body and outlives the managers that were
	// given its address.
	delete m_pEffectManager;
	delete m_pForegroundManager;
	delete m_pBackGroundEffectManager;
}

void GSLevel::EndLevel(int nextLevel, int transition, bool save)
{
	// No state change happens here, and a second call overwrites the first.
	m_bLevelEnded = true;
	m_nextLevel = nextLevel;
	m_endTransition = transition;
	m_bEndSave = save;
}

void GSLevel::RenderLayer(int layer, bool force) const
{
	m_renderLayerCalls.push_back(irr::core::position2d<int>(layer, force ? 1 : 0));
}

void GSLevel::GiveBonusAtom(CActor* player, int x, int y)
{
	m_bonusAtoms.push_back({player, x, y});
}
