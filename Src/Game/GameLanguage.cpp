#include "Game.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "LangMgr.h"
#include "LanguageFrame.h"

int menu::LanguageFrame(const AnimObject2D* sprite, int englishFrame, int firstOtherFrame)
{
	const int language = LangMgr::GetLangId();
	if (!sprite || !sprite->GetASpritePtr() || language <= LangMgr::LANG_EN || language >= LangMgr::LANG_COUNT)
		return englishFrame;
	const int own = firstOtherFrame + language - 1;
	return own < sprite->GetASpritePtr()->GetNumberOfFrames() ? own : englishFrame;
}

// Sprites that carry one drawing per language keep them in language-id order.
int Game::AdjustAnimByLanguage(int anim)
{
	return anim + LangMgr::GetLangId();
}
