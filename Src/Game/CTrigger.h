#pragma once

// Triggers: axis-aligned rectangles of a level with a type bit, an id and a few parameters of
// their kind. The level runs every trigger its player-count and difficulty filter allows once a
// frame; each kind decides by itself when it acts: most hand themselves to the hero as a message
// (the tag is the type bit), others move the camera, end the level, keep a checkpoint or wake a
// boss. Actors link to triggers by id.
//
// The trigger file (XML) holds one element per trigger in list order:
//   <Triggers>
//   <Trigger Type="512">                       the type bit, decimal
//   <Box data="left,top,right,bottom" id="3" /> the rectangle in level pixels and the id
//   <Flag flag="0" />                          the player-count and difficulty filter
//   <lock dir="left" type="blocker" />         the kind's own elements follow
//   </Trigger>
//   </Triggers>
// Every number is checked when it is read: a value the level could not use (an id outside 0 to
// MAX_TRIGGER_ID, a rectangle beyond the world, a number outside 32 bits, a transfer to a level
// the table does not know, an unknown type) fails the read, and with it the level's loading.

#include <irrlicht/irrTypes.h>
#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>
#include <irrlicht/vector3d.h>

#include <string>

class CWormBase;
class RunningLevel;

namespace irr
{
namespace io
{
template <class char_type>
class IIrrXMLReader;
class IXMLWriter;
} // namespace io
} // namespace irr

typedef irr::io::IIrrXMLReader<wchar_t> TriggerXmlReader;

class CTrigger
{
public:
	//! Type bits of the kinds.
	enum TYPE : irr::s32
	{
		TYPE_CLIMB_UP = 256,
		TYPE_CAMERA_LOCK = 512,
		TYPE_ROLL_UP = 1024,
		TYPE_SWING = 8192,
		TYPE_LEVEL_END = 0x10000,
		TYPE_TRANSFER = 0x20000,
		TYPE_BOSS = 0x40000,
		TYPE_CHECK_POINT = 0x80000,
		TYPE_SUPER_JUMP = 0x100000,
		TYPE_VEHICLE_EXIT = 0x200000,
		TYPE_POSITION = 0x400000,
		TYPE_TREASURE_BOX = 0x800000,
		TYPE_FLYING_COW = 0x1000000
	};

	//! Ids link actors to triggers through 16-bit actor-record values.
	static constexpr int MAX_TRIGGER_ID = 32767;
	//! Rectangle coordinates stay within the physics world, so centres and sizes cannot overflow.
	static constexpr int MAX_COORDINATE = 1000000;
	//! How far from the centre CheckActivate reaches (inclusive).
	static constexpr float ACTIVATE_RANGE_X = 768.0f;
	static constexpr float ACTIVATE_RANGE_Y = 512.0f;

	//! Id 0, type 0, message kind -1, active, reset with the round, the link pin at the corner.
	explicit CTrigger(const irr::core::rect<irr::s32>& rect);
	virtual ~CTrigger() {}

	//! Switches the trigger on again (a round restart).
	virtual void Reset() { m_bActive = true; }
	//! One level frame of the kind.
	virtual void Update() = 0;
	//! Editor colours (ARGB): the rectangle and its centre lines; the link line and pin, a
	//! translucent yellow while the trigger is selected, else white.
	static constexpr irr::u32 EDITOR_RECT_COLOUR = 0xFF0000FFu;
	static constexpr irr::u32 EDITOR_PIN_SELECTED_COLOUR = 0xB4FFFF00u;
	static constexpr irr::u32 EDITOR_PIN_COLOUR = 0xFFFFFFFFu;

	//! Editor drawing: the rectangle with its centre lines in the world view, and with the link
	//! the line from its corner to the link pin and the pin, on screen.
	virtual void Draw(bool withLink);
	//! Writes "Box" and "Flag", each followed by a line break. Kinds write theirs after it.
	virtual void Save(irr::io::IXMLWriter* writer);
	//! Reads the current element: "Box" (rectangle and id) or "Flag"; other elements are left to
	//! the kinds. False, with the reason in *error, for a value the level cannot use.
	virtual bool Load(TriggerXmlReader* reader, std::string* error);
	//! Inactive, and (x, y) within the activation range of the centre.
	virtual bool CheckActivate(float x, float y);
	//! Inactive, or (x, y) beyond the activation range on some axis.
	virtual bool CheckInActivate(float x, float y);
	virtual void RefreshLua() {}
	virtual void SetActive(bool on) { m_bActive = on; }

	int GetTriggerSysFlag() const { return m_sysFlag; }
	void SetTriggerSysFlag(int flag) { m_sysFlag = flag; }
	//! The rectangles overlap with a positive area (touching edges do not count).
	bool IsColWithTrigger(const irr::core::rect<irr::s32>& box) const;
	//! The point, truncated to integers, lies inside the rectangle or on its edge.
	bool IsColWithTrigger(const irr::core::vector3d<float>& point) const;
	//! The pin around (x, y): (x - 5, y - 3, x + 5, y + 3).
	void debug_SetLinkerPinPos(int x, int y);
	//! The pin back above the rectangle's top-left corner (6 x 10).
	void debug_ResetLinkerPinPos();

	irr::core::position2d<irr::s32> Center() const { return m_rect.getCenter(); }

	bool m_bSelected;
	irr::s32 m_id;
	irr::s32 m_type;
	irr::s32 m_msgKind;
	irr::core::rect<irr::s32> m_rect;
	irr::core::rect<irr::s32> m_pinRect;
	irr::s32 m_sysFlag;
	bool m_bActive;
	bool m_bResetWithRound;
};

//! A position marker: a trigger that does nothing by itself. Its filter starts as its type bit.
class CTriggerPosition : public CTrigger
{
public:
	explicit CTriggerPosition(const irr::core::rect<irr::s32>& rect);
	void Update() override {}
};

//! The running level the triggers act in; null without one.
RunningLevel* TriggerLevel();
//! A hero body's collision box at its truncated position.
irr::core::rect<irr::s32> HeroBoxAtPosition(CWormBase* hero);

// Reading helpers shared by the kinds. Each reads an attribute of the current element as the
// file's decimal text (leading blanks and a sign allowed, whatever follows the digits ignored);
// a missing attribute or one without digits gives 0. False, with the reason, for a number
// outside the 32-bit range.
bool ReadTriggerInt(TriggerXmlReader* reader, const wchar_t* name, irr::s32& out, std::string* error);
//! The same, for the 32-bit unsigned values the writer stores with "%d" (-1 stands for 0xFFFFFFFF).
bool ReadTriggerU32(TriggerXmlReader* reader, const wchar_t* name, irr::u32& out, std::string* error);
//! Whether the current element has that name.
bool IsTriggerElement(TriggerXmlReader* reader, const wchar_t* name);
//! Stores the reason of a refused value and answers false.
bool TriggerDataError(std::string* error, const std::string& why);
