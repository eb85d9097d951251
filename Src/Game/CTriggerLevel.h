#pragma once

// Triggers that act on the level rather than on the hero: the level end finishes the level once
// every player who is not game over stands in it, the checkpoint keeps a restart point for every
// player when the hero touches it, and the flying cow starts the level's one-off cow animation
// the first time a player enters it.
//
// File elements, after "Box" and "Flag":
//   level end     none
//   checkpoint    <index data="n" />
//   flying cow    <triggered data="0|1" />

#include "CTrigger.h"

class CTriggerLevelEnd : public CTrigger
{
public:
	explicit CTriggerLevelEnd(const irr::core::rect<irr::s32>& rect);
	//! Whether active or not: ends the level toward the next one (transition 1, saving) when
	//! every player who is not game over overlaps the rectangle in this frame.
	void Update() override;
};

class CTriggerCheckPoint : public CTrigger
{
public:
	explicit CTriggerCheckPoint(const irr::core::rect<irr::s32>& rect);
	//! Whether active or not: the first living platform hero in the rectangle saves the point
	//! (this trigger's id, the rectangle's centre, his bare state) for every player slot.
	void Update() override;
	void Save(irr::io::IXMLWriter* writer) override;
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	irr::s32 m_index; //!< stored and written back only
};

class CTriggerFlyingCow : public CTrigger
{
public:
	explicit CTriggerFlyingCow(const irr::core::rect<irr::s32>& rect);
	//! Active and not yet triggered: a player entering the rectangle sends the cow flying, once.
	void Update() override;
	//! Writes the state the file gave, not whether the cow has flown since: saving a level in
	//! the editor after the flight must not keep the cow grounded for good.
	void Save(irr::io::IXMLWriter* writer) override;
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	bool m_bTriggered;
	bool m_bTriggeredInFile;
};
