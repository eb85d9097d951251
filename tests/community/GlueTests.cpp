// The game's side of the community client: which of the client's text tables each game language
// opens.

#include "CTSLiveobject.h"
#include "LangMgr.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommunityGlue, EachGameLanguageOpensItsOwnClientTexts)
{
	const struct
	{
		int game, client;
	} cases[] = {
		{LangMgr::LANG_EN, 0}, {LangMgr::LANG_FR, 3}, {LangMgr::LANG_IT, 4},
		{LangMgr::LANG_DE, 2}, {LangMgr::LANG_ES, 5}, {LangMgr::LANG_JP, 1},
		{-1, 0}, {6, 0}, // no such language: English
	};
	for (const auto& c : cases)
		EXPECT_EQ(CTSLiveobject::ClientLanguage(c.game), c.client) << c.game;
}

} // namespace
