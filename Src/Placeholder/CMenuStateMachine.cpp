// Stands in for the menu-page stack until the front end exists.
#include "CMenuStateMachine.h"

CMenuStateMachine::CMenuStateMachine() : m_pCurState(nullptr), m_pPrevState(nullptr), m_nPendingPops(0)
{
}

CMenuStateMachine::~CMenuStateMachine()
{
	m_menuStateStack.clear();
}

void CMenuStateMachine::PushState(CMenuState* page)
{
	m_menuStateStack.push_back(page);
	// The page becomes current before Enter runs, so GetCurrentState called from there already
	// answers the new page.
	m_pPrevState = m_pCurState;
	m_pCurState = page;
	page->Enter(false);
}

void CMenuStateMachine::PopState()
{
	++m_nPendingPops;
}

void CMenuStateMachine::ClearAllState()
{
	while (!m_menuStateStack.empty())
	{
		m_pCurState = m_menuStateStack.getLast();
		m_pCurState->Exit();
		delete m_pCurState;
		m_menuStateStack.erase(m_menuStateStack.size() - 1);
	}
	m_pCurState = nullptr;
}

void CMenuStateMachine::PopMenuState()
{
	// The count is read again on each pass, so a pop requested inside Exit or Enter is carried out
	// in this same call. With pages A and B and three requests, the first deletes B and resumes A,
	// the second deletes A and leaves no current page, and the third only lowers the count.
	while (m_nPendingPops > 0)
	{
		if (!m_menuStateStack.empty())
		{
			CMenuState* top = m_menuStateStack.getLast();
			top->Exit();
			delete top;
			m_menuStateStack.erase(m_menuStateStack.size() - 1);
			if (!m_menuStateStack.empty())
			{
				m_pCurState = m_menuStateStack.getLast();
				m_pCurState->Enter(true);
			}
			else
			{
				m_pCurState = nullptr;
			}
		}
		--m_nPendingPops;
	}
}
