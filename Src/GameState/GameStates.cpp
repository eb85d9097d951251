/*
 * Ties the game state ids to functions that create their classes, and wraps the level editor in
 * plain functions that the application can call as hooks. RegisterGameStates passes both on.
 */
#include "GameStates.h"

#include "CApplication.h"
#include "GSContinue.h"
#include "GSIGMMenu.h"
#include "GSIGP.h"
#include "GSLegal.h"
#include "GSLevel.h"
#include "GSLogo.h"
#include "GSMainMenu.h"
#include "GSManager.h"
#include "GSSplash.h"
#include "GSSummary.h"
#include "GSTSLive.h"
#include "IGMEditor.h"

namespace
{
// Each instantiation is an ordinary function, so its address can stand in the constexpr table;
// every call returns a new heap object.
template <class State>
GameState* Make()
{
	return new State();
}

struct StateEntry
{
	GSManager::GameStateName id;
	GSManager::StateMaker maker;
};

constexpr StateEntry kStates[] = {
	{GSManager::GS_LOGO, Make<GSLogo>},
	{GSManager::GS_LEGAL, Make<GSLegal>},
	{GSManager::GS_SPLASH, Make<GSSplash>},
	{GSManager::GS_MAIN_MENU, Make<GSMainMenu>},
	{GSManager::GS_IGM_MENU, Make<GSIGMMenu>},
	{GSManager::GS_LEVEL, Make<GSLevel>},
	{GSManager::GS_CONTINUE, Make<GSContinue>},
	{GSManager::GS_SUMMARY, Make<GSSummary>},
	{GSManager::GS_IGP, Make<GSIGP>},
	{GSManager::GS_TSLIVE, Make<GSTSLive>},
};
bool EditorEvent(const irr::SEvent& event)
{
	// GetIGMEditor creates the editor on demand, so whichever hook runs first, event or drawing,
	// builds it.
	return GetIGMEditor()->OnEvent(event);
}

void RenderEditor()
{
	GetIGMEditor()->Render();
}
} // namespace

void RegisterGameStates()
{
	for (const StateEntry& entry : kStates)
		GSManager::RegisterState(entry.id, entry.maker);

	EditorHooks editor;
	editor.onEvent = &EditorEvent;
	editor.render = &RenderEditor;
	editor.release = &ReleaseIGMEditor;
	SetEditorHooks(editor);
}
