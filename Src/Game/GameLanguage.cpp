#include "Game.h"

#include "LangMgr.h"

// Sprites that carry one drawing per language keep them in language-id order.
int Game::AdjustAnimByLanguage(int anim)
{
	return anim + LangMgr::GetLangId();
}
