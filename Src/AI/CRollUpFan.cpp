/*
 * Starts animation 0 on activation and passes updates on to the base only while active.
 */
#include "CRollUpFan.h"

CRollUpFan::CRollUpFan()
{
	m_type = TAG;
	m_autoAimMask = 0;
}

bool CRollUpFan::Init()
{
	m_autoAimMask = 0;
	return true;
}

void CRollUpFan::Activate()
{
	CActor::Activate();
	m_update = true;
	m_visible = true;
	SetAnimation(0, -1, true);
}

void CRollUpFan::Update()
{
	if (m_bActive)
		CActor::Update();
}
