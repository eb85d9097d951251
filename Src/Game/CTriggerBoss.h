#pragma once

// The boss trigger wakes a boss (or any waiting actor, named by its record id) when the players
// reach or strike its rectangle: it may show a warning text and sound, prepares the boss's hint
// dialog, waits its delay (and the warning text), then activates the actor and calls its
// ActivateByTrigger. With the multi-player flag it waits until every player who is not game
// over has met the condition. After firing it switches itself off; with reactivation it arms
// again once the camera has gone far away.
//
// File elements, after "Box" and "Flag":
//   <bossid data="id" warning="0|1" textid="n" type="0|2" reactivate="0|1" />
//   <delaytime data="ms" multiPlayerTrigger="0|1" />

#include "CTrigger.h"

class CActor;

class CTriggerBoss : public CTrigger
{
public:
	enum TRIGGER_TYPE
	{
		BY_TOUCH = 0, //!< a hero in his suit touches the rectangle
		BY_STRIKE = 2 //!< a hero's attack box strikes it; other values never fire
	};
	//! How far beyond the view size the camera centre must go before a reactivating trigger arms.
	static constexpr float REACTIVATE_DISTANCE = 800.0f;
	//! Text ids whose warning animation (id x 6 plus the language) cannot overflow.
	static constexpr int MAX_TEXT_ID = 1000000;

	explicit CTriggerBoss(const irr::core::rect<irr::s32>& rect);

	void Update() override;
	void Save(irr::io::IXMLWriter* writer) override;
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	//! Opens the boss's hint, unless the difficulty is 3 or no actor carries the boss id.
	void ActivateBossHint();
	//! The first actor of the level with the boss id; null when none.
	CActor* FindBoss() const;

	irr::s32 m_bossId;
	bool m_bWarning;
	irr::s32 m_textId;
	irr::s32 m_triggerType;
	bool m_bReactivate;
	bool m_bMultiPlayerTrigger;
	irr::s32 m_delayTime;
	bool m_bTriggered;

private:
	//! Whether the camera has moved far enough away for a reactivating trigger to arm.
	bool IsCameraFarAway() const;
};
