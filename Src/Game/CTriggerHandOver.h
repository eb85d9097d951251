#pragma once

// The triggers that hand themselves to the hero: when their condition holds they queue
// themselves in the hero's messages (CWormBase::AddTrigger, tag = the type bit), and the hero's
// state checks pick them up and read their parameters from the trigger. A message lives for one
// hero update, so a trigger that keeps acting hands itself over again every frame. Two of them
// talk to other actors instead: the super jump also lifts lying suits, the vehicle exit tells the
// vehicle a hero rides to let him off.
//
// File elements, after "Box" and "Flag":
//   climb up       <climbdir data="true|false" />
//   roll up        <JumpParam speed="n" />
//   swing          <Param param="n" />
//   super jump     <JumpParam speed="n" />
//   vehicle exit   none
//   transfer       <transferparam id="levelName" x="n" y="n" time="ms" />

#include "CTrigger.h"

class CActor;
class CWormBase;

//! The hero climbs up over an edge: he stands in the rectangle on the climbing side of its centre
//! and faces the wall.
class CTriggerClimbUp : public CTrigger
{
public:
	explicit CTriggerClimbUp(const irr::core::rect<irr::s32>& rect);
	void Update() override;
	void Save(irr::io::IXMLWriter* writer) override;
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	bool m_bClimbFromLeft;
};

//! A trigger that starts a jump: its speed comes from the element "JumpParam".
class CTriggerJumpParam : public CTrigger
{
public:
	CTriggerJumpParam(const irr::core::rect<irr::s32>& rect, irr::s32 type);
	void Save(irr::io::IXMLWriter* writer) override;
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	irr::s32 m_speed;
};

//! The hero in the air inside the rectangle rolls up with the trigger's speed.
class CTriggerRollUp : public CTriggerJumpParam
{
public:
	explicit CTriggerRollUp(const irr::core::rect<irr::s32>& rect) : CTriggerJumpParam(rect, TYPE_ROLL_UP) {}
	void Update() override;
};

//! A whip strike into the rectangle (not exactly at its centre x) swings the hero; with param 1
//! it also counts for the achievement of meeting the caribou. Acts whether active or not.
class CTriggerSwing : public CTrigger
{
public:
	explicit CTriggerSwing(const irr::core::rect<irr::s32>& rect);
	void Update() override;
	void Save(irr::io::IXMLWriter* writer) override;
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	irr::s32 m_param;
};

//! Throws the hero up with the trigger's speed, and lifts every awake suit (tag 0x80000800) in
//! the rectangle.
class CTriggerSuperJump : public CTriggerJumpParam
{
public:
	static constexpr irr::u32 ARMOR_TAG = 0x80000800u;

	explicit CTriggerSuperJump(const irr::core::rect<irr::s32>& rect) : CTriggerJumpParam(rect, TYPE_SUPER_JUMP) {}
	void Update() override;
};

//! A vehicle whose box centre enters the rectangle with a hero on it gets {0x200000, 1024, 0, 0,
//! the trigger} and lets him off. Acts whether active or not.
class CTriggerVehicleExit : public CTrigger
{
public:
	static constexpr irr::s32 EXIT_KIND = 1024;

	explicit CTriggerVehicleExit(const irr::core::rect<irr::s32>& rect);
	void Update() override;
};

//! A transfer pad: once every player who is not game over has stood, run or squatted on it for
//! longer than its time, it hands itself to every main player each frame; the hero then travels
//! to the target level and place. A time of 0xFFFFFFFF never fires.
class CTriggerTransfer : public CTrigger
{
public:
	static constexpr irr::u32 NEVER = 0xFFFFFFFFu;

	explicit CTriggerTransfer(const irr::core::rect<irr::s32>& rect);
	void Update() override;
	//! Switching on starts the waiting again.
	void SetActive(bool on) override;
	//! "transferparam" with the target level's name from the level table.
	void Save(irr::io::IXMLWriter* writer) override;
	//! "transferparam": a name the level table does not know is a data error.
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	irr::s32 m_targetLevel;
	irr::u32 m_time;
	irr::s32 m_targetX;
	irr::s32 m_targetY;
	irr::u32 m_waited;
	//! Set by a boss whose death opens the way on: the count runs while any living hero's box
	//! overlaps the rectangle, whatever his state, and at its end the trigger goes to every main
	//! player still in the game.
	bool m_bAnyHero = false;
};

//! -1, 0 or 1.
inline int SignOf(int v)
{
	return (v > 0) - (v < 0);
}
