// Stands in for the dialog box until the level runtime exists.
#pragma once

#include "GameClock.h"

class CActor;

//! A message box of the level. It holds no sprite or resource yet.
class mzDialogBox
{
public:
	virtual ~mzDialogBox() {}

	//! Releases the dialog's sprite object and its resource.
	void Release() {}
	void Show() { m_bShow = true; }
	void Hide() { m_bShow = false; }
	bool IsShow() const { return m_bShow; }

	bool m_bShow = false;
};

//! The help dialog; the application releases it at shut-down.
extern mzDialogBox g_HelpDialog;

//! The boss hint panel: which bosses have a hint, the boss it explains, its countdown and
//! whether it opens by itself. It lays out and paints nothing yet; Refresh and Draw are counted,
//! and Draw runs the countdown of an automatic hint as the panel will.
class mzBossHintDialog : public mzDialogBox
{
public:
	//! False for a negative class id or a class without a hint (nothing changes then); true and
	//! the class kept otherwise.
	bool SetBossID(int classId)
	{
		static const int kHintClasses[] = {24, 25, 26, 28, 30, 44, 68, 72, 92, 97, 98, 133, 135, 138};
		if (classId < 0)
			return false;
		for (int id : kHintClasses)
			if (id == classId)
			{
				m_bossClassId = classId;
				return true;
			}
		return false;
	}
	//! Sets the dialog up again for the same boss at the next draw.
	void Refresh() { ++m_refreshCount; }
	//! In auto-show mode the countdown falls by the frame step during the second half of every
	//! game-clock second, never below 0.
	void Draw()
	{
		++m_drawCount;
		if (m_bAutoShow && m_countdown > 0.0f && GameClockTime() % 1000 >= 500)
		{
			m_countdown -= static_cast<float>(GameClockStep());
			if (m_countdown < 0.0f)
				m_countdown = 0.0f;
		}
	}

	float m_countdown = 1000.0f; //!< ms
	CActor* m_boss = nullptr;
	int m_bossClassId = -1;
	bool m_bAutoShow = false;
	int m_refreshCount = 0;
	int m_drawCount = 0;
};
