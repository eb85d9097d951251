/*
 * Paints the signed-in player's name over the background sprite, and on a click of item 0 logs out
 * the chat first and the player services after it. The click then goes on to the base class.
 */
#include "TSLiveStateHubStandIn.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "TSLivePlayerServices.h"

namespace tslive
{

TSLiveStateHubStandIn::TSLiveStateHubStandIn(TSLiveStateHandler* handler) : TSLiveState(handler, true)
{
	EnableGo(false);
}

void TSLiveStateHubStandIn::OnMenuItemClicked(int id)
{
	if (id == 0)
	{
		if (TSLivePlayerServices* s = TSLivePlayerServices::Get())
		{
			s->Chat().Logout();
			s->Login().SendLogout();
		}
	}
	TSLiveState::OnMenuItemClicked(id);
}

void TSLiveStateHubStandIn::Paint()
{
	m_handler->ClearScreen();
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	if (CTSLiveASprite* bg = m_handler->GetASprite(0))
		bg->PaintFrame(g, 0, 0, 0, 0);
	TSLivePlayerServices* s = TSLivePlayerServices::Get();
	// Without font 3 or the player services the name is left out.
	if (CTSLiveFont* font = m_handler->GetFont(3); font && s)
		font->DrawString(g, s->User().getUserName(), 240, 140, kAnchorHCenter | kAnchorVCenter);
	TSLiveState::Paint();
}

} // namespace tslive
