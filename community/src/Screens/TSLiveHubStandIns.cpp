/*
 * Paints a plain placeholder page; the four makers differ only in the state number and name they
 * pass to the shared constructor. Paint works from the back forwards: cleared screen, background
 * sprite, centred text, then whatever the base class adds.
 */
#include "TSLiveHubStandIns.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "TSVondrelChatRoom.h"

namespace tslive
{

TSLiveStateStandIn::TSLiveStateStandIn(TSLiveStateHandler* handler, int state, const char* name)
	: TSLiveState(handler, true), m_state(state), m_name(name ? name : "")
{
	EnableGo(false);
}

void TSLiveStateStandIn::Paint()
{
	m_handler->ClearScreen();
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (g)
	{
		// The root can run without sprites or fonts, so each is tested on its own and a missing
		// one just leaves its part undrawn.
		if (CTSLiveASprite* bg = m_handler->GetASprite(0))
			bg->PaintFrame(g, 0, 0, 0, 0);
		if (CTSLiveFont* font = m_handler->GetFont(3))
			font->DrawString(g, (m_name + " - not built yet").c_str(), 240, 160, kAnchorHCenter | kAnchorVCenter);
	}
	TSLiveState::Paint();
}

TSLiveState* TSLiveStateStandIn::MakeFriends(TSLiveStateHandler* handler)
{
	return new TSLiveStateStandIn(handler, kFriends, "Friends");
}

TSLiveState* TSLiveStateStandIn::MakeMessages(TSLiveStateHandler* handler)
{
	return new TSLiveStateStandIn(handler, kMessages, "Messages");
}

TSLiveState* TSLiveStateStandIn::MakeProfile(TSLiveStateHandler* handler)
{
	return new TSLiveStateStandIn(handler, kProfile, "Profile");
}

TSLiveState* TSLiveStateStandIn::MakeTrophies(TSLiveStateHandler* handler)
{
	return new TSLiveStateStandIn(handler, kTrophies, "Trophies");
}

} // namespace tslive
