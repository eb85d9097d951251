/*
 * Covers the screen that was on top with a dimming layer and a message box, takes every touch for
 * itself, and on a press unwinds the screen stack to the login screen before it stops the
 * keep-alives and logs the services out.
 */
#include "TSLiveStateDisconnect.h"

#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLivePlayerServices.h"

namespace tslive
{

TSLiveStateDisconnect::TSLiveStateDisconnect(TSLiveStateHandler* handler, TSLiveState* below)
	: TSLiveState(handler, true), m_below(below)
{
	// The base class may have made a box already; one is made here just when it did not.
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
	m_messageBox->SetText(GetString(kTextId));
	m_messageBox->SetTitle(GetString(kTitleId));
}

TSLiveState* TSLiveStateDisconnect::Make(TSLiveStateHandler* handler, TSLiveState* below)
{
	return new TSLiveStateDisconnect(handler, below);
}

bool TSLiveStateDisconnect::HandleEvent(_event e)
{
	if (e.kind != CTSLiveTouchpad::kPress || !m_handler)
		return true;
	// Back to the login screen, the bottom of the stack; should the stack run out first, the
	// client ends on the next frame.
	TSLiveState* top = m_handler->GetCurState();
	while (top && top->State() != kLogin)
	{
		if (!m_handler->PopTSLiveState(false))
			break;
		top = m_handler->GetCurState();
	}
	if (TSLivePlayerServices* services = TSLivePlayerServices::Get())
		services->Login().StopKeepAlive();
	if (m_services)
		m_services->Logout();
	return true;
}

void TSLiveStateDisconnect::Paint()
{
	// The covered screen comes first, so that the dimming falls on it and the box stays bright on
	// top.
	if (m_below)
		m_below->Paint();
	if (CTSLiveGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr)
		DimScreen(g);
	if (m_messageBox)
		m_messageBox->Repaint(m_handler);
}

} // namespace tslive
