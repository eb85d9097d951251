/*
 * Turns the centre of a rectangle into scroll limits for the level camera. Each frame Update
 * compares the camera's view with the rectangle, and on overlap ComputeLock derives the limits
 * from direction, type and view size. Save and Load translate the direction through one shared
 * word table.
 */
#include "CTriggerCameraLock.h"

#include "RunningLevel.h"

#include "IXMLReader.h"
#include "IXMLWriter.h"

#include <cwchar>

namespace
{

struct DirectionWord
{
	CTriggerCameraLock::LOCK_CAMERA_DIRECTION dir;
	const wchar_t* word;
};

// Save and Load both search this table, so a new direction needs only a row here to be written and
// read back.
constexpr DirectionWord kDirectionWords[] = {
	{CTriggerCameraLock::LOCK_RIGHT, L"right"},
	{CTriggerCameraLock::LOCK_LEFT, L"left"},
	{CTriggerCameraLock::LOCK_UP, L"up"},
	{CTriggerCameraLock::LOCK_DOWN, L"down"},
};

} // namespace

CTriggerCameraLock::CTriggerCameraLock(const irr::core::rect<irr::s32>& rect)
	: CTrigger(rect), m_direction(LOCK_NONE), m_lockType(LOCK_BLOCKER)
{
	m_type = TYPE_CAMERA_LOCK;
}

// Returns the bits that say which sides of the lock count; sides not chosen by a blocker stay 0. A
// locker places a whole view against the centre: with centre (1000, 500), view 800 x 480 and
// LOCK_LEFT, left is 1000 and right 1800. Top 500 and bottom 980 are filled in too, but the result
// names only left and right.
int CTriggerCameraLock::ComputeLock(float w, float h, irr::core::rect<float>& lock) const
{
	const irr::core::position2d<irr::s32> centre = Center();
	const float cx = static_cast<float>(centre.X), cy = static_cast<float>(centre.Y);
	lock = irr::core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f);
	float& left = lock.UpperLeftCorner.X;
	float& top = lock.UpperLeftCorner.Y;
	float& right = lock.LowerRightCorner.X;
	float& bottom = lock.LowerRightCorner.Y;
	const int dir = m_direction;

	if (m_lockType == LOCK_BLOCKER)
	{
		if (dir & LOCK_DOWN)
			bottom = cy;
		if (dir & LOCK_UP)
			top = cy;
		if (dir & LOCK_LEFT)
			left = cx;
		if (dir & LOCK_RIGHT)
			right = cx;
		return dir;
	}
	if (m_lockType == LOCK_LOCKER)
	{
		if (dir & LOCK_DOWN)
		{
			bottom = cy;
			top = cy - h;
		}
		else
		{
			top = cy;
			bottom = cy + h;
		}
		if (dir & LOCK_LEFT)
		{
			left = cx;
			right = cx + w;
		}
		else
		{
			right = cx;
			left = cx - w;
		}
		// Horizontal bits win: a locker with both LOCK_LEFT and LOCK_UP holds only the horizontal
		// axis.
		if (dir & (LOCK_LEFT | LOCK_RIGHT))
			return LOCK_LEFT | LOCK_RIGHT;
		if (dir & (LOCK_UP | LOCK_DOWN))
			return LOCK_UP | LOCK_DOWN;
	}
	return 0;
}

void CTriggerCameraLock::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!m_bActive || !level)
		return;
	Camera& camera = level->m_camera;
	const irr::core::rect<float> view = camera.GetCameraRect();
	const irr::core::rect<irr::s32> viewInt(static_cast<irr::s32>(view.UpperLeftCorner.X),
		static_cast<irr::s32>(view.UpperLeftCorner.Y), static_cast<irr::s32>(view.LowerRightCorner.X),
		static_cast<irr::s32>(view.LowerRightCorner.Y));
	if (!IsColWithTrigger(viewInt))
		return;
	irr::core::rect<float> lock;
	// Width and height come from the truncated view, so the lines keep whole-pixel distances.
	const int bits = ComputeLock(static_cast<float>(viewInt.getWidth()), static_cast<float>(viewInt.getHeight()), lock);
	camera.SetCameraLockMode(bits, lock);
}

void CTriggerCameraLock::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	// The match is exact, so a combination such as LOCK_LEFT | LOCK_UP finds no word and writes no
	// element.
	for (const DirectionWord& d : kDirectionWords)
		if (d.dir == m_direction)
		{
			writer->writeElement(L"lock", true, L"dir", d.word, L"type", m_lockType == LOCK_BLOCKER ? L"blocker" : L"locker");
			writer->writeLineBreak();
			return;
		}
}

bool CTriggerCameraLock::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"lock"))
		return CTrigger::Load(reader, error);
	const wchar_t* dir = reader->getAttributeValueSafe(L"dir");
	for (const DirectionWord& d : kDirectionWords)
		if (std::wcscmp(dir, d.word) == 0)
			m_direction = d.dir;
	const wchar_t* type = reader->getAttributeValueSafe(L"type");
	if (std::wcscmp(type, L"blocker") == 0)
		m_lockType = LOCK_BLOCKER;
	else if (std::wcscmp(type, L"locker") == 0)
		m_lockType = LOCK_LOCKER;
	return true;
}
