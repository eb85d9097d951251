/*
 * Decides, frame by frame, which heroes and actors get to know of a trigger they have reached.
 * Most kinds loop over the main players through ForEachMainPlayer, test a box or point against the
 * rectangle plus a condition of their own, and pass themselves on with AddTrigger. The super jump
 * also messages armour actors, the vehicle exit messages the vehicle instead of its rider, and the
 * transfer first adds up how long its pad has been held. Each Load shown here takes its own
 * element and gives the rest to CTrigger.
 */
#include "CTriggerHandOver.h"

#include "CActor.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "RunningLevel.h"

#include "IXMLReader.h"
#include "IXMLWriter.h"

#include <cmath>
#include <cwchar>

namespace
{

// Calls fn(hero, index) for every main player of the running level.
template <class Fn>
void ForEachMainPlayer(Fn fn)
{
	RunningLevel* level = TriggerLevel();
	if (!level)
		return;
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
		if (CWormBase* hero = level->GetMainPlayer(i))
			fn(hero, i);
}

void WriteNumberElement(irr::io::IXMLWriter* writer, const wchar_t* element, const wchar_t* attribute, int value)
{
	// The temporary string lives until the call returns, so passing its c_str() is valid.
	writer->writeElement(element, true, attribute, std::to_wstring(value).c_str());
	writer->writeLineBreak();
}

// A level coordinate of the file: a whole number; false beyond the world.
bool ReadCoordinate(TriggerXmlReader* reader, const wchar_t* name, irr::s32& out, std::string* error)
{
	// Read into a local first, so a refused coordinate leaves the caller's value unchanged.
	irr::s32 value = 0;
	if (!ReadTriggerInt(reader, name, value, error))
		return false;
	if (value < -CTrigger::MAX_COORDINATE || value > CTrigger::MAX_COORDINATE)
		return TriggerDataError(error, "a transfer's target lies beyond the level's world");
	out = value;
	return true;
}

} // namespace

// -----------------------------------------------------------------------------------------------
// Climb up

CTriggerClimbUp::CTriggerClimbUp(const irr::core::rect<irr::s32>& rect) : CTrigger(rect), m_bClimbFromLeft(true)
{
	m_type = TYPE_CLIMB_UP;
}

void CTriggerClimbUp::Update()
{
	if (!m_bActive)
		return;
	const irr::core::position2d<irr::s32> centre = Center();
	const int side = m_bClimbFromLeft ? -1 : 1;
	ForEachMainPlayer([&](CWormBase* hero, int) {
		// The hero must stand on the side he climbs from. Climbing from the left with the centre
		// at 100, a hero at 90 gives -1 * -1 = 1 and passes; at 110 the product is -1. At 100.7
		// the position truncates to 100, the sign is 0 and he is not handed the trigger.
		const int s = SignOf(static_cast<int>(hero->m_posX) - centre.X);
		if (IsColWithTrigger(HeroBoxAtPosition(hero)) &&
			hero->IsFaceToThis(static_cast<float>(centre.X), static_cast<float>(centre.Y)) && side * s > 0.9)
			hero->AddTrigger(this);
	});
}

void CTriggerClimbUp::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	writer->writeElement(L"climbdir", true, L"data", m_bClimbFromLeft ? L"true" : L"false");
	writer->writeLineBreak();
}

bool CTriggerClimbUp::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"climbdir"))
		return CTrigger::Load(reader, error);
	// Whatever is not exactly "true", a missing attribute included, means climbing from the right.
	m_bClimbFromLeft = std::wcscmp(reader->getAttributeValueSafe(L"data"), L"true") == 0;
	return true;
}

// -----------------------------------------------------------------------------------------------
// Jump triggers: roll up and super jump

CTriggerJumpParam::CTriggerJumpParam(const irr::core::rect<irr::s32>& rect, irr::s32 type) : CTrigger(rect), m_speed(0)
{
	m_type = type;
}

void CTriggerJumpParam::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	WriteNumberElement(writer, L"JumpParam", L"speed", m_speed);
}

bool CTriggerJumpParam::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"JumpParam"))
		return CTrigger::Load(reader, error);
	return ReadTriggerInt(reader, L"speed", m_speed, error);
}

void CTriggerRollUp::Update()
{
	if (!m_bActive)
		return;
	ForEachMainPlayer([&](CWormBase* hero, int) {
		// Only a hero in the air gets it; walking through the rectangle does nothing.
		if (IsColWithTrigger(hero->GetActorColBoxInWorld()) && !hero->IsOnGround())
			hero->AddTrigger(this);
	});
}

// -----------------------------------------------------------------------------------------------
// Swing

CTriggerSwing::CTriggerSwing(const irr::core::rect<irr::s32>& rect) : CTrigger(rect), m_param(0)
{
	m_type = TYPE_SWING;
}

void CTriggerSwing::Update()
{
	const int cx = Center().X;
	ForEachMainPlayer([&](CWormBase* hero, int) {
		if (!hero->HasAttackBox())
			return;
		// Taken from the hero's body, not from his lash: the side he hangs on decides whether he
		// can swing.
		const int s = SignOf(static_cast<int>(hero->m_posX) - cx);
		if (!IsColWithTrigger(hero->GetAttackBoxInWorld()))
			return;
		if (s != 0)
		{
			hero->AddTrigger(this);
			// Set for the player whose lash caught this point, and only where the file gives the
			// parameter 1.
			if (m_param == 1)
				Game::SetAchievementCaribouMeet(hero->GetAchievementPlayer());
		}
		else
		{
			// Right under the centre his hand is on neither side of it: no way round to swing.
			level_trace("level: player %d's lash meets the swing point at its centre (%d) and catches nothing\n",
				hero->m_playerIndex, cx);
		}
	});
}

void CTriggerSwing::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	WriteNumberElement(writer, L"Param", L"param", m_param);
}

bool CTriggerSwing::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"Param"))
		return CTrigger::Load(reader, error);
	return ReadTriggerInt(reader, L"param", m_param, error);
}

void CTriggerSuperJump::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!m_bActive || !level)
		return;
	ForEachMainPlayer([&](CWormBase* hero, int) {
		if (IsColWithTrigger(hero->GetActorColBoxInWorld()))
			hero->AddTrigger(this);
	});
	// Armour actors have no part in the hero loop, so they get the same trigger as a message, with
	// the type bit as its tag and the trigger itself as the last argument.
	const irr::core::array<CActor*>& active = level->GetActiveActorList();
	for (irr::u32 i = 0; i < active.size(); ++i)
	{
		CActor* actor = active[i];
		if (actor->GetType() == ARMOR_TAG && IsColWithTrigger(actor->GetActorColBoxInWorld()))
		{
			MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(TYPE_SUPER_JUMP), m_msgKind, -1, -1, this);
			actor->ReceiveMsg(pack);
		}
	}
}

// -----------------------------------------------------------------------------------------------
// Vehicle exit

CTriggerVehicleExit::CTriggerVehicleExit(const irr::core::rect<irr::s32>& rect) : CTrigger(rect)
{
	m_type = TYPE_VEHICLE_EXIT;
}

void CTriggerVehicleExit::Update()
{
	ForEachMainPlayer([&](CWormBase* hero, int) {
		CActor* vehicle = hero->m_pBoundActor;
		if (!vehicle)
			return;
		// The centre of the vehicle's box has to be inside, so a vehicle that merely touches the
		// rectangle with its front is not told to let go yet.
		const irr::core::position2d<irr::s32> c = vehicle->GetActorColBoxInWorld().getCenter();
		if (IsColWithTrigger(irr::core::vector3d<float>(static_cast<float>(c.X), static_cast<float>(c.Y), 0.0f)))
		{
			MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(TYPE_VEHICLE_EXIT), EXIT_KIND, 0, 0, this);
			vehicle->ReceiveMsg(pack);
		}
	});
}

// -----------------------------------------------------------------------------------------------
// Transfer

CTriggerTransfer::CTriggerTransfer(const irr::core::rect<irr::s32>& rect)
	: CTrigger(rect), m_targetLevel(0), m_time(1000), m_targetX(-1), m_targetY(-1), m_waited(0)
{
	m_type = TYPE_TRANSFER;
}

void CTriggerTransfer::SetActive(bool on)
{
	// Switching on starts a fresh wait; otherwise time gathered before the trigger was switched
	// off would count towards the next transfer.
	if (on)
		m_waited = 0;
	CTrigger::SetActive(on);
}

// Without m_bAnyHero, every player who is not game over must be inside and waiting, running or
// squatting, and one who is not resets the wait. With it, a single hero inside keeps the count
// going. The time must be held without a break, as each frame that fails the test sets m_waited
// back to 0.
void CTriggerTransfer::Update()
{
	RunningLevel* level = TriggerLevel();
	if (!m_bActive || !level)
		return;
	bool anyone = false;
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
	{
		if (level->IsMainPlayerGameOver(i))
			continue;
		CWormBase* hero = level->GetMainPlayer(i);
		if (m_bAnyHero)
		{
			// One living hero inside is enough, whatever he is doing. A hero it has carried off
			// is outside, so the count stops instead of carrying him again every frame.
			anyone = anyone || IsColWithTrigger(hero->GetActorColBoxInWorld());
			continue;
		}
		if (!IsColWithTrigger(hero->GetActorColBoxInWorld()) || !hero->IsWaitRunOrSquat())
		{
			m_waited = 0;
			return;
		}
		anyone = true;
	}
	// Reached when no hero is inside in the any-hero mode, or when all players are game over and
	// the loop skipped each of them.
	if (!anyone)
	{
		m_waited = 0;
		return;
	}
	// Saturates instead of wrapping, so a pad held for ages still counts as held.
	const irr::u32 step = GameClockStep();
	// Comparing with NEVER - step tests for the limit before adding, so the sum itself cannot
	// overflow.
	m_waited = m_waited > NEVER - step ? NEVER : m_waited + step;
	// The wait must exceed m_time: with 1000 and steps of 16, 62 frames give 992 and the 63rd
	// gives 1008, which fires. All main players are handed the trigger, even those outside the
	// rectangle. m_waited is not cleared here, so this repeats each frame until the condition
	// breaks.
	if (m_time != NEVER && m_waited > m_time)
		ForEachMainPlayer([&](CWormBase* hero, int) { hero->AddTrigger(this); });
}

void CTriggerTransfer::Save(irr::io::IXMLWriter* writer)
{
	CTrigger::Save(writer);
	// The target is stored by name, so Load can find it again even if its index in the level table
	// has changed. The time is cast to signed so that 0xFFFFFFFF is written as -1, the form
	// ReadTriggerU32 accepts.
	writer->writeElement(L"transferparam", true, L"id", Game::GetLevelName(m_targetLevel), L"x",
		std::to_wstring(m_targetX).c_str(), L"y", std::to_wstring(m_targetY).c_str(), L"time",
		std::to_wstring(static_cast<irr::s32>(m_time)).c_str());
	writer->writeLineBreak();
}

bool CTriggerTransfer::Load(TriggerXmlReader* reader, std::string* error)
{
	if (!IsTriggerElement(reader, L"transferparam"))
		return CTrigger::Load(reader, error);
	const wchar_t* name = reader->getAttributeValueSafe(L"id");
	const int target = Game::GetLevelIdxByName(name);
	if (target < 0)
	{
		// The name goes into a narrow error text, so it is cut to 64 characters, and those outside
		// printable ASCII (32 to 126) become '?'.
		std::string narrow;
		for (const wchar_t* c = name; *c && narrow.size() < 64; ++c)
			narrow += (*c >= 32 && *c < 127) ? static_cast<char>(*c) : '?';
		return TriggerDataError(error, "a transfer names the level \"" + narrow + "\", which the level table does not know");
	}
	m_targetLevel = target;
	// Reading stops at the first refused value, so *error keeps the reason for that one.
	return ReadCoordinate(reader, L"x", m_targetX, error) && ReadCoordinate(reader, L"y", m_targetY, error) &&
		ReadTriggerU32(reader, L"time", m_time, error);
}
