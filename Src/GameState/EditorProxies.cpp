/*
 * Moves values between editor text and live level objects. SetTrigger, SetPhyBox and
 * SetMyAttributes rebuild a proxy's attribute list for the object at hand, getObjectProperties
 * joins that list to the standard rows of the proxy's kind, and GetStringProp and SetStringProp
 * then read or write one value by name. Where an override knows a name it reads the object itself;
 * other names fall back to the attribute list, so a write must refresh that list too or the old
 * value shows again. Triggers and actors are held by plain pointers, which must be replaced or set
 * to null before the object dies, while ground polygons and lines are looked up through the
 * Physics singleton on each call.
 */
#include "EditorProxies.h"

#include "ActorRecord.h"
#include "CActor.h"
#include "CTrigger.h"
#include "CTriggerBoss.h"
#include "CTriggerCameraLock.h"
#include "CTriggerHandOver.h"
#include "EditorView.h"
#include "GSLevel.h"
#include "Game.h"
#include "Physics.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace
{
// Runs parallel to kTriggerTypeTags: row i here names the trigger whose m_type equals tag i. Add,
// remove or reorder entries in both tables together, or the star lands on the wrong name.
const wchar_t* const kTriggerTypes[] = {L"Climb", L"CameraLock", L"Transfer", L"Swing", L"Boss", L"Super Jump",
	L"Vehicle Exit", L"Check Point", L"Roll Up", L"Position", L"TreasureBox", L"Level End", L"Flying Cow"};
const int kTriggerTypeTags[] = {256, 512, 0x20000, 8192, 0x40000, 0x100000, 0x200000, 0x80000, 1024, 0x400000,
	0x800000, 0x10000, 0x1000000};
// Row order matters here and in the tables below, because row numbers are stored as values. A lock
// type is its row, while a lock direction is 1 << row, so "Up" in row 2 is stored as 4.
const wchar_t* const kLockTypes[] = {L"Blocker", L"Locker"};
const wchar_t* const kLockDirections[] = {L"Right", L"Left", L"Up", L"Down"};
const wchar_t* const kBoxTypes[] = {L"Ground", L"Tyre", L"Slide", L"Solid", L"Slide Down", L"Hurt", L"Cover",
	L"Transfer", L"Slide down fast", L"Roller"};
const wchar_t* const kLineTypes[] = {L"Wall", L"Path", L"Slope", L"Slope_auto", L"Slope_manu", L"Pure"};
const wchar_t* const kBonusTypes[] = {L"HP_SMALL", L"HP_FULL", L"LIFE", L"BULLET", L"ION", L"MISSILE", L"STAR",
	L"CAMERA_ROOT", L"ELECT_HOOT", L"WORM CAN BLUE", L"WORM CAN YELLOW", L"WORM CAN RED"};
const wchar_t* const kBossTexts[] = {L"waring", L"cow launched", L"very cool", L"zazuded won the race", L"finish him",
	L"go.go..go..."};
// Row number equals bit number in a ground polygon's direction mask: "Right" is bit 0 (1), "Down"
// is bit 2 (4) and "Up_Right" is bit 7 (128).
const wchar_t* const kDirectionNames[] = {L"Right", L"Down_Right", L"Down", L"Down_Left", L"Left", L"Up_Left", L"Up",
	L"Up_Right"};
// Row i stands for filter bit 4 + i, above the four bits of the player count. DifficultyBit relies
// on this order and on there being four rows.
const wchar_t* const kDifficulty[] = {L"Easy", L"Normal", L"Hard", L"Original"};

// The rows of a list, the current one marked with a star. One function for every table, not a copy
// per table size: the compiler folded such copies into one and then took the reads of a table for
// reads past the end of one of another size.
std::vector<std::wstring> ChoiceRows(const wchar_t* const* rows, size_t count, int current)
{
	std::vector<std::wstring> out;
	// A current value outside the table, such as -1, matches no row, so the list comes back
	// complete but without a star.
	for (size_t i = 0; i < count; ++i)
		out.push_back((static_cast<int>(i) == current ? L"*" : L"") + std::wstring(rows[i]));
	return out;
}

// Takes the row count from the array type, so a caller cannot pass a count that disagrees with its
// table.
template <size_t N>
std::vector<std::wstring> Choices(const wchar_t* const (&rows)[N], int current)
{
	return ChoiceRows(rows, N, current);
}

// Compares the whole text exactly, so the value must be the bare row name; "*Solid" would not
// match "Solid" and gives -1.
template <size_t N>
int RowOf(const wchar_t* const (&rows)[N], const std::wstring& value)
{
	for (size_t i = 0; i < N; ++i)
		if (value == rows[i])
			return static_cast<int>(i);
	return -1;
}

std::vector<std::wstring> One(const std::wstring& s)
{
	return std::vector<std::wstring>(1, s);
}

std::wstring Number(int v)
{
	return std::to_wstring(v);
}

// Gives the mask of a difficulty name: Easy 16, Normal 32, Hard 64, Original 128. The 0 for other
// names doubles as the test for "not a difficulty", which the filter functions and GetBoolProp
// use.
int DifficultyBit(const std::wstring& name)
{
	for (int i = 0; i < 4; ++i)
		if (name == kDifficulty[i])
			return 1 << (4 + i);
	return 0;
}

// Reads the text as 8-bit characters with the C library's scanner.
int Scan(const std::wstring& text, const char* format, int* a, int* b = nullptr, int* c = nullptr, int* d = nullptr)
{
	// Characters outside ASCII become '?', which no number format accepts, so scanning stops
	// there. Targets not reached by then keep what they held, which is why the callers set them to
	// 0 first.
	std::string narrow;
	for (wchar_t ch : text)
		narrow += ch < 128 ? static_cast<char>(ch) : '?';
	return std::sscanf(narrow.c_str(), format, a, b, c, d);
}

// Record slots an actor class shows besides the ones every actor shows.
struct SlotClasses
{
	// An inclusive slot range and up to six class ids that show it. Unused places in the id array
	// are filled with 0.
	int first, last;
	int classes[6];
};
// The ranges do not overlap, and SlotShown lets the first one that contains the slot decide. A
// class that needs a slot must therefore be added to the existing row of that slot; a second row
// for it would not be reached.
const SlotClasses kSlotClasses[] = {{8, 8, {1}}, {10, 11, {13, 110}}, {12, 12, {14}}, {13, 14, {47}}, {17, 20, {49}},
	{21, 21, {63}}, {22, 22, {1}}, {23, 23, {74, 115}}, {24, 24, {74}}, {25, 25, {74, 110, 115}}, {26, 27, {69}},
	{28, 29, {101}}, {30, 34, {73, 142}}, {35, 35, {82, 83, 54, 117, 135, 132}}, {36, 36, {67}}, {37, 37, {77}},
	{39, 44, {103}}, {45, 45, {102}}, {46, 46, {59}}, {47, 54, {108}}, {55, 56, {121}}, {57, 61, {120}},
	{62, 62, {113}}, {63, 63, {119}}, {64, 64, {124, 125}}, {65, 65, {116, 124, 125}}};

bool SlotShown(int slot, int classId)
{
	// The flags slot is kept out of the plain number list because the player count and difficulty
	// properties already show its bits one by one.
	if (slot == EX_FLAGS)
		return false;
	if (slot <= 4 || slot == 6 || slot == 7 || slot == 9 || slot == 15 || slot == 16 || slot == 38 || slot == 66)
		return true;
	// Slot 11, for example, falls in the range 10 to 11 and is shown for classes 13 and 110 only.
	// Class 0 is refused explicitly, since it would otherwise match the zeros that pad the shorter
	// id lists. A slot in no range is hidden.
	for (const SlotClasses& s : kSlotClasses)
		if (slot >= s.first && slot <= s.last)
			return std::find(std::begin(s.classes), std::end(s.classes), classId) != std::end(s.classes) && classId != 0;
	return false;
}

// The shared player-count and difficulty filter (a trigger's system flag, an actor's EX_FLAGS).
bool ReadFilter(const std::wstring& name, int flags, std::vector<std::wstring>& out)
{
	// With flags 50 (32 + 16 + 2) the player count reads 2, Easy and Normal read 1, Hard and
	// Original read 0. A false return leaves out alone and tells the caller to try its own names.
	if (name == L"Player Count")
		out = One(Number(flags & 15));
	else if (DifficultyBit(name))
		out = One(Number((flags & DifficultyBit(name)) ? 1 : 0));
	else
		return false;
	return true;
}

bool WriteFilter(const std::wstring& name, const std::wstring& value, int& flags)
{
	// Only the bits that belong to the name change; the rest of the word is kept. The player count
	// is cut to four bits, so 18 is stored as 2. On false the flags are untouched.
	if (name == L"Player Count")
		flags = (flags & ~15) | (stringToInt(value) & 15);
	else if (int bit = DifficultyBit(name))
		flags = stringToInt(value) != 0 ? (flags | bit) : (flags & ~bit);
	else
		return false;
	return true;
}

// "Level <name>" for every row of the level table, at most 31 characters each.
std::vector<std::wstring> TransferLevelChoices(int current)
{
	std::vector<std::wstring> out;
	for (int i = 0; i < Game::m_totalLevelNumber; ++i)
	{
		// The cut is made before the star is added, so the current row can be 32 characters long.
		// "Level " uses six of the 31, which leaves 25 for the name.
		const std::wstring row = (i == current ? L"*" : L"") + (L"Level " + std::wstring(Game::GetLevelName(i))).substr(0, 31);
		out.push_back(row);
	}
	return out;
}

Physics* EditPhysics()
{
	// Can be null, so each caller tests the result before using it.
	return Singleton<Physics>::msSingleton;
}
} // namespace

// --- strings -------------------------------------------------------------------------------------

std::wstring point2DToString(const irr::core::position2d<int>* p)
{
	return Number(p->X) + L"," + Number(p->Y);
}

std::wstring rectToString(const irr::core::rect<int>* r)
{
	// Order is left, top, right, bottom, the same order stringToRect reads. The trigger property
	// "Rect" uses another form, width and height only.
	return Number(r->UpperLeftCorner.X) + L"," + Number(r->UpperLeftCorner.Y) + L"," + Number(r->LowerRightCorner.X) +
		L"," + Number(r->LowerRightCorner.Y);
}

irr::core::position2d<int> stringToPoint2D(const std::wstring& s)
{
	// A missing part stays 0: "12" gives (12, 0). The comma must follow the first number directly,
	// while blanks after it are skipped by the scanner.
	int x = 0, y = 0;
	Scan(s, "%d,%d", &x, &y);
	return irr::core::position2d<int>(x, y);
}

irr::core::rect<int> stringToRect(const std::wstring& s)
{
	int a = 0, b = 0, c = 0, d = 0;
	Scan(s, "%d,%d,%d,%d", &a, &b, &c, &d);
	return irr::core::rect<int>(a, b, c, d);
}

int stringToInt(const std::wstring& s)
{
	int v = 0;
	Scan(s, "%d", &v);
	return v;
}

// --- the base ------------------------------------------------------------------------------------

std::vector<std::wstring> ObjectProxy::GetStringProp(const std::wstring& name) const
{
	// Reads the copy kept in the attribute list, not the object, so it is only as fresh as the
	// last rebuild or FindAttribute update. A position is joined as "x,y"; other types show value
	// alone.
	for (const ProxyAttribute& a : m_attributes)
		if (a.name == name)
			return One(a.type == EAT_POSITION2D ? Number(a.value) + L"," + Number(a.value2) : Number(a.value));
	return One(L"");
}

bool ObjectProxy::SetStringProp(const std::wstring&, const std::wstring&, int)
{
	// True here does not mean that something was written. The overrides also return true for
	// unknown names and refused values.
	return true;
}

void ObjectProxy::AddAttribute(const std::wstring& name, int type, int value, int value2)
{
	// Does not look for an existing entry of the same name, and lookups stop at the first match,
	// so the list has to be cleared before it is filled for another object.
	m_attributes.push_back(ProxyAttribute{name, type, value, value2});
}

ProxyAttribute* ObjectProxy::FindAttribute(const std::wstring& name)
{
	// The pointer leads into the vector and is valid only until the list is next cleared or
	// extended, so use it at once.
	for (ProxyAttribute& a : m_attributes)
		if (a.name == name)
			return &a;
	return nullptr;
}

void getObjectProperties(std::vector<Property>& out, const ObjectProxy* proxy)
{
	// Appends to out without clearing it. The standard rows are fixed per kind, need no selected
	// object, and come before the custom ones.
	switch (proxy->m_kind)
	{
	case ObjectProxy::KIND_TRIGGER:
		for (const auto& p : {Property(L"$Type", EAT_INT, false, true), Property(L"Rect", EAT_RECT, false, true),
				 Property(L"ID", EAT_INT, false, true), Property(L"Player Count", EAT_INT, false, true),
				 Property(L"Easy", EAT_BOOL, false, true), Property(L"Normal", EAT_BOOL, false, true),
				 Property(L"Hard", EAT_BOOL, false, true), Property(L"Original", EAT_BOOL, false, true)})
			out.push_back(p);
		break;
	case ObjectProxy::KIND_ACTOR:
		for (const auto& p : {Property(L"Player Count", EAT_INT, false, true), Property(L"Easy", EAT_BOOL, false, true),
				 Property(L"Normal", EAT_BOOL, false, true), Property(L"Hard", EAT_BOOL, false, true),
				 Property(L"Original", EAT_BOOL, false, true), Property(L"Kill Me U Got Score:", EAT_INT, false, true)})
			out.push_back(p);
		break;
	default:
		out.push_back(Property(L"$Type", EAT_INT, false, true));
		break;
	}
	for (const ProxyAttribute& a : proxy->m_attributes)
		out.push_back(Property(a.name, a.type, true, false));
}

std::vector<Property> getSelectionProperties(const ObjectProxy* proxy)
{
	std::vector<Property> out;
	// A null proxy gives an empty property list.
	if (proxy)
		getObjectProperties(out, proxy);
	return out;
}

// --- triggers ------------------------------------------------------------------------------------

std::vector<std::wstring> TriggerObjectProxy::GetStringType()
{
	return std::vector<std::wstring>(std::begin(kTriggerTypes), std::end(kTriggerTypes));
}

void TriggerObjectProxy::SetTrigger(CTrigger* trigger)
{
	// Passing null detaches the proxy: the list is emptied and later reads and writes do nothing
	// to a trigger.
	m_trigger = trigger;
	m_attributes.clear();
	if (!trigger)
		return;
	// The casts below are unchecked and trust m_type, so a trigger's type value must agree with
	// its real class. Roll up and super jump share one parameter class and so one case.
	switch (trigger->m_type)
	{
	case CTrigger::TYPE_CLIMB_UP:
		AddAttribute(L"Climb From Left Side", EAT_BOOL, static_cast<CTriggerClimbUp*>(trigger)->m_bClimbFromLeft);
		break;
	case CTrigger::TYPE_CAMERA_LOCK:
		AddAttribute(L"$Lock Type", EAT_INT, static_cast<CTriggerCameraLock*>(trigger)->GetLockType());
		AddAttribute(L"$Lock Direction", EAT_INT, static_cast<CTriggerCameraLock*>(trigger)->GetLockDirection());
		break;
	case CTrigger::TYPE_ROLL_UP:
	case CTrigger::TYPE_SUPER_JUMP:
		AddAttribute(L"speed", EAT_INT, static_cast<CTriggerJumpParam*>(trigger)->m_speed);
		break;
	case CTrigger::TYPE_SWING:
		AddAttribute(L"param", EAT_INT, static_cast<CTriggerSwing*>(trigger)->m_param);
		break;
	case CTrigger::TYPE_TRANSFER:
	{
		const CTriggerTransfer* transfer = static_cast<CTriggerTransfer*>(trigger);
		AddAttribute(L"$Level ID", EAT_INT, transfer->m_targetLevel);
		AddAttribute(L"Transfer Position", EAT_POSITION2D, transfer->m_targetX, transfer->m_targetY);
		// The unsigned time is shown as signed, so a value with all bits set is listed as -1.
		AddAttribute(L"Trigger Time", EAT_INT, static_cast<irr::s32>(transfer->m_time));
		break;
	}
	case CTrigger::TYPE_BOSS:
	{
		const CTriggerBoss* boss = static_cast<CTriggerBoss*>(trigger);
		AddAttribute(L"boss Id", EAT_INT, boss->m_bossId);
		AddAttribute(L"delay time", EAT_INT, boss->m_delayTime);
		AddAttribute(L"Is Warning", EAT_BOOL, boss->m_bWarning);
		AddAttribute(L"$Text ID", EAT_INT, boss->m_textId);
		AddAttribute(L"Trigger Type", EAT_INT, boss->m_triggerType);
		AddAttribute(L"Reactivate", EAT_BOOL, boss->m_bReactivate);
		AddAttribute(L"multiPlayerTrigger", EAT_BOOL, boss->m_bMultiPlayerTrigger);
		break;
	}
	default:
		break;
	}
}

std::vector<std::wstring> TriggerObjectProxy::GetStringProp(const std::wstring& name) const
{
	if (!m_trigger)
		return One(L"");
	std::vector<std::wstring> out;
	// The filter names come first because they apply to each trigger type; the type-specific names
	// follow, and the attribute list is the last resort.
	if (ReadFilter(name, m_trigger->GetTriggerSysFlag(), out))
		return out;
	if (name == L"Rect")
		return One(Number(m_trigger->m_rect.getWidth()) + L"," + Number(m_trigger->m_rect.getHeight()));
	if (name == L"ID")
		return One(Number(m_trigger->m_id));
	if (name == L"$Type")
	{
		// A type missing from the tag table makes find return the end, which is row 13, one past
		// the last name, so no row gets the star.
		const int* tag = std::find(std::begin(kTriggerTypeTags), std::end(kTriggerTypeTags), m_trigger->m_type);
		return Choices(kTriggerTypes, static_cast<int>(tag - std::begin(kTriggerTypeTags)));
	}
	if (m_trigger->m_type == CTrigger::TYPE_CAMERA_LOCK)
	{
		const CTriggerCameraLock* lock = static_cast<CTriggerCameraLock*>(m_trigger);
		if (name == L"$Lock Type")
			return Choices(kLockTypes, lock->GetLockType());
		if (name == L"$Lock Direction")
		{
			// Turns the direction bit back into its row: 8 becomes row 3, "Down". A value that is
			// not one of the four single bits leaves -1 and no star.
			int row = -1;
			for (int i = 0; i < 4; ++i)
				if ((1 << i) == lock->GetLockDirection())
					row = i;
			return Choices(kLockDirections, row);
		}
	}
	if (m_trigger->m_type == CTrigger::TYPE_BOSS && name == L"$Text ID")
		return Choices(kBossTexts, static_cast<CTriggerBoss*>(m_trigger)->m_textId);
	if (m_trigger->m_type == CTrigger::TYPE_TRANSFER)
	{
		const CTriggerTransfer* transfer = static_cast<CTriggerTransfer*>(m_trigger);
		if (name == L"$Level ID")
			return TransferLevelChoices(transfer->m_targetLevel);
		if (name == L"Transfer Position")
		{
			const irr::core::position2d<int> target(transfer->m_targetX, transfer->m_targetY);
			return One(point2DToString(&target));
		}
		// The trigger file writes the time the same way, so "never" (all bits set) reads -1.
		if (name == L"Trigger Time")
			return One(Number(static_cast<irr::s32>(transfer->m_time)));
	}
	// The kinds' other values are read from the trigger itself, so they show what it holds now.
	if ((name == L"speed") && (m_trigger->m_type == CTrigger::TYPE_ROLL_UP || m_trigger->m_type == CTrigger::TYPE_SUPER_JUMP))
		return One(Number(static_cast<CTriggerJumpParam*>(m_trigger)->m_speed));
	if (name == L"param" && m_trigger->m_type == CTrigger::TYPE_SWING)
		return One(Number(static_cast<CTriggerSwing*>(m_trigger)->m_param));
	if (m_trigger->m_type == CTrigger::TYPE_BOSS)
	{
		const CTriggerBoss* boss = static_cast<CTriggerBoss*>(m_trigger);
		if (name == L"boss Id")
			return One(Number(boss->m_bossId));
		if (name == L"delay time")
			return One(Number(boss->m_delayTime));
		if (name == L"Trigger Type")
			return One(Number(boss->m_triggerType));
	}
	// The boolean names of the climb, boss and other custom attributes end here and are answered
	// from the list, which is why SetStringProp updates it after a write.
	return ObjectProxy::GetStringProp(name);
}

bool TriggerObjectProxy::GetBoolProp(const std::wstring& name) const
{
	// Answers for the four difficulty names only; other names, custom booleans included, give
	// false here and are read through GetStringProp.
	return m_trigger && DifficultyBit(name) && (m_trigger->GetTriggerSysFlag() & DifficultyBit(name));
}

bool TriggerObjectProxy::SetStringProp(const std::wstring& name, const std::wstring& value, int index)
{
	if (!m_trigger)
		return true;
	// Works on a copy of the flags and stores it only if the name was a filter name.
	int flags = m_trigger->GetTriggerSysFlag();
	if (WriteFilter(name, value, flags))
	{
		m_trigger->SetTriggerSysFlag(flags);
		return true;
	}
	if (name == L"Rect")
	{
		// Changes the size and keeps the upper left corner: with the corner at (50, 60), "200,100"
		// puts the lower right corner at (250, 160).
		const irr::core::position2d<int> size = stringToPoint2D(value);
		m_trigger->m_rect.LowerRightCorner = m_trigger->m_rect.UpperLeftCorner + size;
		return true;
	}
	// Booleans must arrive as numbers. "1" is on, but a word such as "true" holds no number, reads
	// as 0 and means off.
	const bool on = stringToInt(value) != 0;
	switch (m_trigger->m_type)
	{
	case CTrigger::TYPE_CLIMB_UP:
		if (name == L"Climb From Left Side")
			static_cast<CTriggerClimbUp*>(m_trigger)->m_bClimbFromLeft = on;
		break;
	case CTrigger::TYPE_CAMERA_LOCK:
	{
		// Choices are taken from index, not from the text, and an index outside the table leaves
		// the trigger as it was. The direction is stored as a bit, so row 1 is written as 2.
		CTriggerCameraLock* lock = static_cast<CTriggerCameraLock*>(m_trigger);
		if (name == L"$Lock Type" && index >= 0 && index < 2)
			lock->SetLockType(static_cast<CTriggerCameraLock::LOCK_CAMERA_TYPE>(index));
		if (name == L"$Lock Direction" && index >= 0 && index < 4)
			lock->SetLockDirection(static_cast<CTriggerCameraLock::LOCK_CAMERA_DIRECTION>(1 << index));
		break;
	}
	case CTrigger::TYPE_ROLL_UP:
	case CTrigger::TYPE_SUPER_JUMP:
		if (name == L"speed")
			static_cast<CTriggerJumpParam*>(m_trigger)->m_speed = stringToInt(value);
		break;
	case CTrigger::TYPE_SWING:
		if (name == L"param")
			static_cast<CTriggerSwing*>(m_trigger)->m_param = stringToInt(value);
		break;
	case CTrigger::TYPE_BOSS:
	{
		CTriggerBoss* boss = static_cast<CTriggerBoss*>(m_trigger);
		if (name == L"boss Id")
			boss->m_bossId = stringToInt(value);
		else if (name == L"delay time")
			boss->m_delayTime = stringToInt(value);
		else if (name == L"Trigger Type")
			boss->m_triggerType = stringToInt(value);
		else if (name == L"Is Warning")
			boss->m_bWarning = on;
		else if (name == L"Reactivate")
			boss->m_bReactivate = on;
		else if (name == L"multiPlayerTrigger")
			boss->m_bMultiPlayerTrigger = on;
		else if (name == L"$Text ID" && index >= 0 && index < 6)
			boss->m_textId = index;
		break;
	}
	case CTrigger::TYPE_TRANSFER:
	{
		CTriggerTransfer* transfer = static_cast<CTriggerTransfer*>(m_trigger);
		if (name == L"$Level ID")
		{
			// Only a row of the level table: the trigger file names the target by its level name.
			if (index < 0 || index >= Game::m_totalLevelNumber)
				return true;
			transfer->m_targetLevel = index;
		}
		else if (name == L"Transfer Position")
		{
			// Kept inside the world the trigger file reader accepts, so the saved file loads again.
			const irr::core::position2d<int> p = stringToPoint2D(value);
			// The list gets the clamped pair, and the early return keeps the common step at the
			// end from replacing value with the unclamped first number.
			transfer->m_targetX = std::clamp(p.X, -CTrigger::MAX_COORDINATE, CTrigger::MAX_COORDINATE);
			transfer->m_targetY = std::clamp(p.Y, -CTrigger::MAX_COORDINATE, CTrigger::MAX_COORDINATE);
			if (ProxyAttribute* a = FindAttribute(name))
			{
				a->value = transfer->m_targetX;
				a->value2 = transfer->m_targetY;
			}
			return true;
		}
		else if (name == L"Trigger Time")
			transfer->m_time = static_cast<irr::u32>(stringToInt(value));
		break;
	}
	default:
		break;
	}
	// Common last step for the names that did not return early: the list entry takes the number
	// from the text. Names that are no attribute, such as "ID", find nothing and change nothing.
	if (ProxyAttribute* a = FindAttribute(name))
		a->value = stringToInt(value);
	return true;
}

irr::core::vector3df TriggerObjectProxy::GetPosition() const
{
	// Gives the mouse position in the level, not the trigger's own place, and needs no trigger.
	// Handing the result to SetPosition centres the trigger there.
	const irr::core::position2d<int> p = EditorView::MouseLevel();
	return irr::core::vector3df(static_cast<float>(p.X), static_cast<float>(p.Y), 0.0f);
}

void TriggerObjectProxy::SetPosition(const irr::core::vector3df& p)
{
	if (!m_trigger)
		return;
	irr::core::rect<int>& r = m_trigger->m_rect;
	// Both sizes must be read before the corners move, because r refers to the trigger's own
	// rectangle. With width 101 and X 200 the sides become 150 and 251: the size is kept and the
	// odd unit goes to the right.
	const int w = r.getWidth(), h = r.getHeight();
	r.UpperLeftCorner.set(static_cast<int>(p.X) - w / 2, static_cast<int>(p.Y) - h / 2);
	r.LowerRightCorner.set(r.UpperLeftCorner.X + w, r.UpperLeftCorner.Y + h);
}

// --- ground polygons and lines -------------------------------------------------------------------

void PhyBoxObjectProxy::SetPhyBox()
{
	m_attributes.clear();
	short record[64] = {};
	Physics* physics = EditPhysics();
	// The field count is tested before the call because the record has room for 64 values only. If
	// any test fails the list stays empty.
	if (!physics || physics->GetFieldCount() > 64 || !physics->GetGroundBoxProperty(record))
		return;
	// Splits the mask in record[1] into one boolean per direction; 5, for example, turns on
	// "Right" and "Down".
	for (int bit = 0; bit < 8; ++bit)
		AddAttribute(kDirectionNames[bit], EAT_BOOL, (record[1] >> bit) & 1);
	AddAttribute(L"Param", EAT_INT, record[3]);
}

std::vector<std::wstring> PhyBoxObjectProxy::GetStringProp(const std::wstring& name) const
{
	short record[64] = {};
	Physics* physics = EditPhysics();
	// Type and parameter are fetched afresh on each read, while the directions come from the list
	// that SetPhyBox filled. Without a picked polygon the type choices are listed with no star.
	const bool picked = physics && physics->GetFieldCount() <= 64 && physics->GetGroundBoxProperty(record);
	if (name == L"$Type")
		return Choices(kBoxTypes, picked ? record[2] : -1);
	if (name == L"Param" && picked)
		return One(Number(record[3]));
	return ObjectProxy::GetStringProp(name);
}

bool PhyBoxObjectProxy::SetStringProp(const std::wstring& name, const std::wstring& value, int)
{
	Physics* physics = EditPhysics();
	if (!physics)
		return true;
	if (name == L"$Type")
	{
		// The row is found from the text here, and the index argument is ignored, unlike in the
		// trigger choices. An unknown name gives -1 and is not passed on.
		const int row = RowOf(kBoxTypes, value);
		if (row >= 0)
			physics->SetSelectedGroundBoxProperty(static_cast<short>(row));
	}
	else if (name == L"Param")
		physics->SetSelectedGroundBoxDamage(static_cast<short>(stringToInt(value)));
	else
		for (int bit = 0; bit < 8; ++bit)
			if (name == kDirectionNames[bit])
			{
				// Sends one direction as an on/off value and its single-bit mask. The list entry
				// must follow, since GetStringProp reads directions from there.
				physics->SetSelectedGroundBoxDirection(stringToInt(value) != 0 ? 1 : 0, static_cast<short>(1 << bit));
				if (ProxyAttribute* a = FindAttribute(name))
					a->value = stringToInt(value) != 0;
			}
	return true;
}

irr::core::vector3df PhyBoxObjectProxy::GetPosition() const
{
	const Physics* physics = EditPhysics();
	return physics ? irr::core::vector3df(static_cast<float>(physics->m_pickPos.X), static_cast<float>(physics->m_pickPos.Y), 0.0f)
				   : irr::core::vector3df();
}

std::vector<std::wstring> PhyLineObjectProxy::GetStringProp(const std::wstring& name) const
{
	// The type field starts at -1, so without a Physics object no line type is starred, rather
	// than row 0.
	short record[4] = {0, 0, -1, 0};
	if (name != L"$Type")
		return ObjectProxy::GetStringProp(name);
	if (Physics* physics = EditPhysics())
		physics->GetLineProperty(record);
	return Choices(kLineTypes, record[2]);
}

bool PhyLineObjectProxy::SetStringProp(const std::wstring& name, const std::wstring& value, int)
{
	// Like the ground polygon, a line takes its type from the text; text that is not a row name
	// leaves it unchanged.
	const int row = RowOf(kLineTypes, value);
	if (name == L"$Type" && row >= 0)
		if (Physics* physics = EditPhysics())
			physics->SetSelectedLineProperty(static_cast<short>(row));
	return true;
}

irr::core::vector3df PhyLineObjectProxy::GetPosition() const
{
	const Physics* physics = EditPhysics();
	return physics ? irr::core::vector3df(static_cast<float>(physics->m_pickPos.X), static_cast<float>(physics->m_pickPos.Y), 0.0f)
				   : irr::core::vector3df();
}

// --- actors --------------------------------------------------------------------------------------

void ActorObjectProxy::SetMyAttributes(CActor* actor)
{
	m_actor = actor;
	m_attributes.clear();
	if (!actor)
		return;
	// Slots are chosen by the actor's class at this moment. The bound 66 is the highest slot
	// SlotShown accepts, so a new slot above it needs a change in both places.
	for (int slot = 0; slot <= 66; ++slot)
		if (SlotShown(slot, actor->m_classID))
			AddAttribute(ActorParamNames[slot], EAT_INT, actor->m_params[slot]);
}

std::vector<std::wstring> ActorObjectProxy::GetStringProp(const std::wstring& name) const
{
	if (!m_actor)
		return One(L"");
	std::vector<std::wstring> out;
	// The slot is a signed 16-bit value; the cast to unsigned keeps a set top bit from spreading
	// into the upper half of the int.
	if (ReadFilter(name, static_cast<irr::u16>(m_actor->m_params[EX_FLAGS]), out))
		return out;
	if (name == L"Kill Me U Got Score:")
		return One(Number(m_actor->m_params[KILLSCORE]));
	// Searches the names of all slots, not just those shown for the class, and reads the actor's
	// present value.
	for (int slot = 0; slot < ACTOR_PARAM_NAME_COUNT; ++slot)
		if (name == ActorParamNames[slot])
			return One(Number(m_actor->m_params[slot]));
	return ObjectProxy::GetStringProp(name);
}

bool ActorObjectProxy::GetBoolProp(const std::wstring& name) const
{
	return m_actor && DifficultyBit(name) && (static_cast<irr::u16>(m_actor->m_params[EX_FLAGS]) & DifficultyBit(name));
}

bool ActorObjectProxy::SetStringProp(const std::wstring& name, const std::wstring& value, int)
{
	if (!m_actor)
		return true;
	int flags = static_cast<irr::u16>(m_actor->m_params[EX_FLAGS]);
	if (WriteFilter(name, value, flags))
	{
		// Filter edits change the record only and return before the Init call further down.
		m_actor->m_params[EX_FLAGS] = static_cast<irr::s16>(flags);
		return true;
	}
	if (name == L"Kill Me U Got Score:")
	{
		// The score is set for the actor's whole class through the current level, not in this
		// actor's record here. With no level running the edit is dropped.
		if (GSLevel* level = GSLevel::Current())
			level->debug_SetClassKillScore(m_actor->m_classID, stringToInt(value));
		return true;
	}
	for (int slot = 0; slot < ACTOR_PARAM_NAME_COUNT; ++slot)
		if (name == ActorParamNames[slot] && slot != EX_FLAGS)
		{
			// The number is cut to 16 bits, so 70000 ends up as 4464.
			m_actor->m_params[slot] = static_cast<irr::s16>(stringToInt(value));
			// The actor takes its record again at once.
			irr::s16 record[ACTOR_RECORD_SIZE];
			// Init gets a separate copy, so its input stays the same even if it rewrites m_params.
			// The list entry is read back afterwards and thus shows what the actor really holds.
			std::copy(std::begin(m_actor->m_params), std::end(m_actor->m_params), record);
			m_actor->Init(record);
			if (ProxyAttribute* a = FindAttribute(name))
				a->value = m_actor->m_params[slot];
		}
	return true;
}

irr::core::vector3df ActorObjectProxy::GetPosition() const
{
	// The cast through int drops any fraction of the position; without an actor the result is the
	// zero vector.
	return m_actor ? irr::core::vector3df(static_cast<float>(static_cast<int>(m_actor->m_posX)),
						 static_cast<float>(static_cast<int>(m_actor->m_posY)), 0.0f)
				   : irr::core::vector3df();
}

std::vector<std::wstring> BonusObjectProxy::GetStringType()
{
	return std::vector<std::wstring>(std::begin(kBonusTypes), std::end(kBonusTypes));
}

// --- the New window's actor names ----------------------------------------------------------------

namespace
{
struct NamedClass
{
	const wchar_t* name;
	int id;
};
// The list's order; -1 for names no class answers to.
const NamedClass kActorNames[] = {{L"Dog", 13}, {L"Raven", 14}, {L"SpaceIndicator", 20}, {L"SpaceZazuded", 22},
	{L"Chunk", 25}, {L"GarbageTruckBoss", 24}, {L"Zazuded", 26}, {L"ConveyBelt", 27}, {L"SnowMan", 30},
	{L"FireCat", 28}, {L"Shadow", 35}, {L"Wheel", 39}, {L"Refrigerator", 45}, {L"Supercow", 46}, {L"Zovo", 44},
	{L"PinkOrgan", 32}, {L"MuscleCat", 33}, {L"RedMonster", 36}, {L"BigMouse", 37}, {L"Switch", 66},
	{L"BlueDoor", 67}, {L"GemTransfer", 47}, {L"OfficeWorker", 38}, {L"GateControl", 43}, {L"Gate", 42},
	{L"BungeeWorm", 48}, {L"Fire", 49}, {L"Submarine", 50}, {L"BombCat", 51}, {L"Pillar", 53}, {L"Armor", 54},
	{L"Platform", 56}, {L"Valve", 59}, {L"GreenOrganWorm", 60}, {L"Centipede", 62}, {L"LongTongue", 63},
	{L"Honeycomb", 64}, {L"Vulnus", 70}, {L"Maggot", 68}, {L"MaggotPlatform", 69}, {L"ThornStar", -1},
	{L"LucencyWall", 101}, {L"SlidePlatform", 102}, {L"Queen", 72}, {L"QueenPlatform", 73}, {L"TransferBelt", 74},
	{L"JumpBrain", 75}, {L"LevinBall", 76}, {L"EyeWindow", 77}, {L"IronCage", 78}, {L"Volt", 79}, {L"Duzi", 80},
	{L"DuziDoor", 94}, {L"Machine", 95}, {L"Plant", 96}, {L"Ufo", 99}, {L"Roller", 110}, {L"StairSwitch", 82},
	{L"PumpMonkey", 83}, {L"MoveHook", 81}, {L"Seesaw", 84}, {L"Launcher", 85}, {L"Fan", 88}, {L"Tower", 89},
	{L"IronFish", 86}, {L"JumpBall_1", 87}, {L"Check Point", 90}, {L"BottleMonkey", 93}, {L"OrganWheel", 91},
	{L"OrganBoss", 92}, {L"EggCock", 97}, {L"FlyChicken", 98}, {L"LaserCamera", 108}, {L"Spider", 103},
	{L"Roll Up Fan", 112}, {L"SoftwareDiskPlatform", 115}, {L"ElectLightening", 113}, {L"BombCapacitor", 116},
	{L"FishTank", 118}, {L"DvdTower", 117}, {L"DvdTowerManager", 121}, {L"ElectFan", 120}, {L"ElectSwitch", 119},
	{L"ElectBee", 122}, {L"Granny", -1}, {L"LaserMouse", -1}, {L"RollMouse", -1}, {L"Wall", -1},
	{L"ElectHoneycomb", -1}, {L"MotherSpider", -1}, {L"BabySpider", -1}, {L"MusicCat", -1}, {L"TrackPoint", -1},
	{L"LocustManager", -1}, {L"UsbSnake", 139}, {L"DiskCirclePlatform", -1}, {L"Beauty", 143}, {L"ZovFinal", 144},
	{L"LavaFinal", 145}, {L"ArrowRoad", 146}};
} // namespace

int stringToActorClassID(const std::wstring& name)
{
	// Needs the exact name, including case. A result of -1 can mean an unknown name or a listed
	// one without a class, such as "Granny", so callers must test for it before creating an actor.
	for (const NamedClass& n : kActorNames)
		if (name == n.name)
			return n.id;
	return -1;
}

const std::vector<std::wstring>& ActorCombinList()
{
	// Built once, on the first call, and kept until the program ends, so the returned reference
	// stays valid. Names with id -1 are included, which keeps each row in step with kActorNames.
	static const std::vector<std::wstring> list = [] {
		std::vector<std::wstring> out;
		for (const NamedClass& n : kActorNames)
			out.push_back(n.name);
		return out;
	}();
	return list;
}
