/*
 * Gives a level's trigger rectangles their shared behaviour: reading and writing them as XML, hit
 * tests, the distance tests for switching on and off, and the editor's drawing. Load handles the
 * one element the reader stands on, so a trigger is built up over several calls: Box brings the
 * rectangle and id, Flag the flag word. The reading helpers report failure by returning false with
 * an optional text, which Load passes on to its caller.
 */
#include "CTrigger.h"

#include "CWormBase.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Root.h"
#include "RunningLevel.h"

#include "IVideoDriver.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"

#include "DataFileText.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace
{

// A number attribute: absent reads 0; present, it is a whole number within [low, high].
bool ReadNumber(TriggerXmlReader* reader, const wchar_t* name, long long low, long long high, long long& value,
	std::string* error)
{
	// Set before the test, because an absent attribute succeeds without any parsing.
	value = 0;
	const wchar_t* text = reader->getAttributeValue(name);
	if (!text || ParseWholeNumber(text, low, high, value))
		return true;
	return TriggerDataError(error, "a trigger's " + NumberTextForReport(name) + " \"" + NumberTextForReport(text) +
			"\" is not a whole number of 32 bits");
}

const irr::video::SColor kRectColour(CTrigger::EDITOR_RECT_COLOUR);
const irr::video::SColor kPinSelectedColour(CTrigger::EDITOR_PIN_SELECTED_COLOUR);
const irr::video::SColor kPinColour(CTrigger::EDITOR_PIN_COLOUR);

} // namespace

RunningLevel* TriggerLevel()
{
	return Game::m_Curlevel;
}

irr::core::rect<irr::s32> HeroBoxAtPosition(CWormBase* hero)
{
	irr::core::rect<irr::s32> box = hero->GetActorColBox();
	// The position loses its fraction before the box is moved: at x = 99.9 a box from -20 to 20
	// becomes 79 to 119.
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(hero->m_posX), static_cast<irr::s32>(hero->m_posY));
	return box;
}

bool TriggerDataError(std::string* error, const std::string& why)
{
	// The result is false in every case, so a caller can report and fail in one return statement;
	// a null error just drops the text.
	if (error)
		*error = why;
	return false;
}

bool IsTriggerElement(TriggerXmlReader* reader, const wchar_t* name)
{
	return std::wcscmp(reader->getNodeName(), name) == 0;
}

bool ReadTriggerInt(TriggerXmlReader* reader, const wchar_t* name, irr::s32& out, std::string* error)
{
	long long value = 0;
	if (!ReadNumber(reader, name, INT_MIN, INT_MAX, value, error))
		return false;
	// Reached for an absent attribute too, which therefore overwrites out with 0; after an error
	// out keeps its old value.
	out = static_cast<irr::s32>(value);
	return true;
}

bool ReadTriggerU32(TriggerXmlReader* reader, const wchar_t* name, irr::u32& out, std::string* error)
{
	long long value = 0;
	// The range spans the signed and the unsigned spelling of a word: -1 and 4294967295 load as
	// the same value.
	if (!ReadNumber(reader, name, INT_MIN, UINT_MAX, value, error))
		return false;
	// Negative values are what "%d" writes for the upper half of the range.
	out = static_cast<irr::u32>(value < 0 ? value + 0x100000000LL : value);
	return true;
}

// -----------------------------------------------------------------------------------------------

CTrigger::CTrigger(const irr::core::rect<irr::s32>& rect)
	: m_bSelected(false), m_id(0), m_type(0), m_msgKind(-1), m_rect(rect), m_sysFlag(0), m_bActive(true),
	  m_bResetWithRound(true)
{
	debug_ResetLinkerPinPos();
}

void CTrigger::debug_ResetLinkerPinPos()
{
	// The pin stands on the top left corner: for a corner at (100, 200) it covers (100, 190) to
	// (106, 200). It holds absolute coordinates and does not follow m_rect, so a new rectangle
	// needs this call again.
	m_pinRect = irr::core::rect<irr::s32>(m_rect.UpperLeftCorner.X, m_rect.UpperLeftCorner.Y - 10,
		m_rect.UpperLeftCorner.X + 6, m_rect.UpperLeftCorner.Y);
}

void CTrigger::debug_SetLinkerPinPos(int x, int y)
{
	m_pinRect = irr::core::rect<irr::s32>(x - 5, y - 3, x + 5, y + 3);
}

// Touching edges do not count: a box starting at x = 100 misses a trigger that ends at 100. The
// point test below does include the edges.
bool CTrigger::IsColWithTrigger(const irr::core::rect<irr::s32>& box) const
{
	return box.UpperLeftCorner.X < m_rect.LowerRightCorner.X && m_rect.UpperLeftCorner.X < box.LowerRightCorner.X &&
		box.UpperLeftCorner.Y < m_rect.LowerRightCorner.Y && m_rect.UpperLeftCorner.Y < box.LowerRightCorner.Y;
}

bool CTrigger::IsColWithTrigger(const irr::core::vector3d<float>& point) const
{
	// Dropping the fraction widens the right and bottom edges by almost one unit: x = 100.9 still
	// hits a trigger ending at 100. Z is ignored.
	const int x = static_cast<int>(point.X);
	const int y = static_cast<int>(point.Y);
	return x >= m_rect.UpperLeftCorner.X && x <= m_rect.LowerRightCorner.X && y >= m_rect.UpperLeftCorner.Y &&
		y <= m_rect.LowerRightCorner.Y;
}

bool CTrigger::CheckActivate(float x, float y)
{
	const irr::core::position2d<irr::s32> c = Center();
	// Only answers the question and leaves m_bActive alone. The distance runs from the centre,
	// whatever the size of the rectangle, and the exact limit still counts as near, matching the
	// strict comparison in CheckInActivate.
	return !m_bActive && std::fabs(x - static_cast<float>(c.X)) <= ACTIVATE_RANGE_X &&
		std::fabs(y - static_cast<float>(c.Y)) <= ACTIVATE_RANGE_Y;
}

bool CTrigger::CheckInActivate(float x, float y)
{
	const irr::core::position2d<irr::s32> c = Center();
	// Also true for a trigger that is already inactive, so true does not by itself mean a change.
	return !m_bActive || std::fabs(x - static_cast<float>(c.X)) > ACTIVATE_RANGE_X ||
		std::fabs(y - static_cast<float>(c.Y)) > ACTIVATE_RANGE_Y;
}

void CTrigger::Draw(bool withLink)
{
	Root* root = Singleton<Root>::msSingleton;
	irr::video::IVideoDriver* driver = root ? root->m_driver : nullptr;
	if (!driver)
		return;
	// The editor's world view has y upwards.
	const float l = static_cast<float>(m_rect.UpperLeftCorner.X), r = static_cast<float>(m_rect.LowerRightCorner.X);
	const float t = -static_cast<float>(m_rect.UpperLeftCorner.Y), b = -static_cast<float>(m_rect.LowerRightCorner.Y);
	const float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
	// Four edges, then a horizontal and a vertical line through the centre.
	const irr::core::vector3df lines[6][2] = {
		{{l, t, 0}, {r, t, 0}}, {{r, t, 0}, {r, b, 0}}, {{r, b, 0}, {l, b, 0}}, {{l, b, 0}, {l, t, 0}},
		{{l, cy, 0}, {r, cy, 0}}, {{cx, t, 0}, {cx, b, 0}}};
	for (const auto& line : lines)
		driver->draw3DLine(line[0], line[1], kRectColour);
	if (!withLink)
		return;

	RunningLevel* level = TriggerLevel();
	const float camX = level ? level->m_camera.m_x : 0.0f;
	const float camY = level ? level->m_camera.m_y : 0.0f;
	// The camera position is the middle of the screen; taking off half a screen gives the top left
	// corner, which turns world coordinates into screen ones for the 2D calls. Y is not negated
	// here, unlike in the 3D lines above.
	const irr::core::position2d<irr::s32> origin(static_cast<irr::s32>(camX - LOGIC_SCREEN_WIDTH / 2.0f),
		static_cast<irr::s32>(camY - LOGIC_SCREEN_HEIGHT / 2.0f));
	const irr::video::SColor colour = m_bSelected ? kPinSelectedColour : kPinColour;
	driver->draw2DLine(m_rect.UpperLeftCorner - origin, m_pinRect.getCenter() - origin, colour);
	irr::core::rect<irr::s32> pin = m_pinRect;
	pin -= origin;
	driver->draw2DRectangle(colour, pin);
}

void CTrigger::Save(irr::io::IXMLWriter* writer)
{
	// Left, top, right, bottom: the order in which Load reads the four numbers back.
	const std::wstring box = std::to_wstring(m_rect.UpperLeftCorner.X) + L"," + std::to_wstring(m_rect.UpperLeftCorner.Y) +
		L"," + std::to_wstring(m_rect.LowerRightCorner.X) + L"," + std::to_wstring(m_rect.LowerRightCorner.Y);
	writer->writeElement(L"Box", true, L"data", box.c_str(), L"id", std::to_wstring(m_id).c_str());
	writer->writeLineBreak();
	writer->writeElement(L"Flag", true, L"flag", std::to_wstring(m_sysFlag).c_str());
	writer->writeLineBreak();
}

bool CTrigger::Load(TriggerXmlReader* reader, std::string* error)
{
	if (IsTriggerElement(reader, L"Box"))
	{
		// Up to four whole numbers separated by commas; the numbers a short list lacks (all four
		// for a blank one) stay 0.
		irr::s32 values[4] = {0, 0, 0, 0};
		const std::wstring text = reader->getAttributeValueSafe(L"data");
		size_t from = 0;
		const bool blank = text.find_first_not_of(L" \t") == std::wstring::npos;
		for (int i = 0; i < 4 && !blank; ++i)
		{
			// The fourth item takes all the remaining text, so a fifth number is not silently cut
			// off but reaches ParseWholeNumber together with its comma.
			const size_t comma = i < 3 ? text.find(L',', from) : std::wstring::npos;
			const std::wstring item = text.substr(from, comma == std::wstring::npos ? std::wstring::npos : comma - from);
			long long value = 0;
			// Parsed over the full 64-bit range first, so that a number that is merely too large
			// gets the message about the world's bounds.
			if (!ParseWholeNumber(item.c_str(), LLONG_MIN, LLONG_MAX, value))
				return TriggerDataError(error, "a trigger's rectangle \"" + NumberTextForReport(text.c_str()) +
						"\" is not a list of whole numbers");
			if (value < -MAX_COORDINATE || value > MAX_COORDINATE)
				return TriggerDataError(error, "a trigger's rectangle reaches beyond the level's world");
			values[i] = static_cast<irr::s32>(value);
			if (comma == std::wstring::npos)
				break;
			from = comma + 1;
		}
		// A list of "10,20" gives (10, 20, 0, 0). The corners are stored as written, without
		// sorting, and the hit tests rely on left before right and top before bottom. The pin is
		// derived from the rectangle, hence the reset after it.
		m_rect = irr::core::rect<irr::s32>(values[0], values[1], values[2], values[3]);
		debug_ResetLinkerPinPos();
		irr::s32 id = 0;
		if (!ReadTriggerInt(reader, L"id", id, error))
			return false;
		if (id < 0 || id > MAX_TRIGGER_ID)
			return TriggerDataError(error, "a trigger's id is outside 0 to 32767");
		m_id = id;
		return true;
	}
	if (IsTriggerElement(reader, L"Flag"))
		return ReadTriggerInt(reader, L"flag", m_sysFlag, error);
	// Elements of other names are accepted and change nothing.
	return true;
}

// -----------------------------------------------------------------------------------------------

CTriggerPosition::CTriggerPosition(const irr::core::rect<irr::s32>& rect) : CTrigger(rect)
{
	m_type = TYPE_POSITION;
	// This is only the starting value: a Flag element loaded later replaces m_sysFlag, while
	// m_type stays.
	m_sysFlag = TYPE_POSITION;
}
