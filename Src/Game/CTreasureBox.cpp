/*
 * Turns strikes on a treasure box into bonuses, and into enemies once its supply is used up. Each
 * bonus actor adds a hidden record to the level's bonus manager when it is constructed; activation
 * shows the record, SetPosition moves it along, and the end of the lifetime or destruction hides
 * it again. The box owns its treasures, updates them itself and adds them to the physics world,
 * while CheckCollision lays them on the ground or carries them along.
 */
#include "CTreasureBox.h"

#include "ASprite.h"
#include "ActorRecord.h"
#include "BonusManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"
#include "ShapeProperties.h"

#include <algorithm>
#include <cstring>

namespace
{

// Category bits of ground that carries (a conveyor) and of ground that holds a treasure up.
constexpr irr::u16 kConveyorGround = 0x100;
constexpr irr::u16 kSolidGround = 0x1F7E;

BonusManager* LevelBonuses()
{
	return Game::m_Curlevel ? Game::m_Curlevel->GetBonusManager() : nullptr;
}

// The hero's gravity from the tuning; its compiled value without scripts or a usable entry.
float TreasureGravity()
{
	constexpr float kCompiledGravity = 3000.0f;
	if (!L)
		return kCompiledGravity;
	const int gravity = getConfigValue<int>("WORM_G", "wormcfg01");
	return gravity > 0 ? static_cast<float>(gravity) : kCompiledGravity;
}

} // namespace

// -----------------------------------------------------------------------------------------------
// Bonus actor

CBonusActor::CBonusActor(int kind) : m_kind(kind), m_bonusIndex(-1), m_lifeTime(0.0f)
{
	m_type = 0;
	Init();
}

CBonusActor::~CBonusActor()
{
	Record().state = 0;
}

stBonus& CBonusActor::Record() const
{
	static stBonus detached;
	BonusManager* bonuses = LevelBonuses();
	if (!bonuses || m_bonusIndex < 0)
	{
		// One static object serves every actor without a record, so it is reset on each call:
		// earlier writes to it are lost, and callers need no null test.
		detached = stBonus();
		detached.state = 0;
		return detached;
	}
	return bonuses->GetDynamicBonus(m_bonusIndex);
}

bool CBonusActor::Init()
{
	CActor::Init();
	m_update = true;
	if (BonusManager* bonuses = LevelBonuses())
	{
		stBonus record;
		record.classId = m_kind;
		record.x = static_cast<int>(m_posX);
		record.y = static_cast<int>(m_posY);
		record.state = 0;
		m_bonusIndex = bonuses->AddDynamicBonus(record);
	}
	return true;
}

bool CBonusActor::LoadRes()
{
	if (!Load(SPRITE_FILE, true))
		return false;
	const int anim = BonusManager::IsValidClass(m_kind) ? BonusManager::m_animIds[m_kind] : 0;
	SetAnimation(anim, 1, true);
	SetCurrentFrameID(0);
	if (m_sprite)
		m_box = m_sprite->GetAnimFrameBoundingRect(anim, 0, 0);
	return true;
}

void CBonusActor::Activate()
{
	CActor::Activate();
	Record().state = 1;
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CBonusActor::SetPosition(float x, float y, float z)
{
	stBonus& record = Record();
	// The cast drops the fraction: x = 100.7 with a left edge of -12 stores 112.
	record.x = static_cast<int>(x - static_cast<float>(m_box.UpperLeftCorner.X));
	record.y = static_cast<int>(y - static_cast<float>(m_box.UpperLeftCorner.Y));
	CActor::SetPosition(x, y, z);
}

void CBonusActor::Update()
{
	m_lifeTime += static_cast<float>(GameClockStep());
	if (m_lifeTime > LIFE_TIME_MS)
	{
		Record().state = 0;
		m_bDisabled = true;
	}
	CActor::Update();
}

void CBonusActor::InitActorColBox()
{
	CActor::InitActorColBox();
	const float w = static_cast<float>(m_box.getWidth()), h = static_cast<float>(m_box.getHeight());
	if (w <= 0.0f || h <= 0.0f)
		return;
	// The circle touches the bottom edge of the box: corners (0, 0) and (40, 60) give radius 20
	// and centre (20, 40). LoadRes must have filled m_box before.
	m_pShapeDef->m_radius = std::min(w, h) / 2.0f;
	m_pShapeDef->m_center.set(static_cast<float>(m_box.UpperLeftCorner.X) + w / 2.0f,
		static_cast<float>(m_box.LowerRightCorner.Y) - m_pShapeDef->m_radius);
}

void CBonusActor::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!shape || !contact)
		return;
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	const ShapeProperties* owner = GetShapeProperties(shape);
	const irr::u16 category = GetShapeCategory(shape);
	// The solid mask 0x1F7E contains the conveyor bit 0x100 too, so this test has to come first.
	// The conveyor's m_damage is read as a speed per second: 200 with a step of 20 ms moves the
	// treasure by 4.
	if (category & kConveyorGround)
	{
		const float speed = owner ? static_cast<float>(owner->m_damage) : 0.0f;
		SetPosition(m_posX + speed * static_cast<float>(GameClockStep()) / 1000.0f, m_posY, 0.0f);
		return;
	}
	// Only the ground holds it up: a body passing over it (the hero) never pushes it down.
	const float s = contact->separation;
	if (!(category & kSolidGround) || s == 0.0f || (owner && owner->m_pActor))
		return;
	// The normal as seen from the ground: pointing out of it toward the treasure.
	irr::core::vector2d<float> n = contact->normal;
	if (contact->shape2 == shape)
		n = -n;
	// Y grows downwards, so a floor's normal has a Y near -1. Anything flatter than -0.5 is a wall
	// or ceiling: the treasure stops and is pushed out along the whole normal. On a floor only the
	// vertical part is corrected, so slopes do not shift it sideways: s = -2 with n.Y = -1 lifts
	// it by 2.
	if (n.Y >= -0.5f)
	{
		m_vel.set(0.0f, 0.0f);
		SetPosition(m_posX - s * n.X, m_posY - s * n.Y, 0.0f);
	}
	else
	{
		m_vel.Y = 0.0f;
		SetPosition(m_posX, m_posY - s * n.Y, 0.0f);
	}
}

bool CBonusActor::Release()
{
	Record().state = 0;
	return CActor::Release();
}

// -----------------------------------------------------------------------------------------------
// Treasure box

CTreasureBox::CTreasureBox(const irr::core::rect<irr::s32>& rect) : CTrigger(rect), m_given(0), m_bStruck(false)
{
	m_type = TYPE_TREASURE_BOX;
}

CTreasureBox::~CTreasureBox()
{
	Physics* physics = Singleton<Physics>::msSingleton;
	for (size_t i = m_treasures.size(); i-- > 0;)
	{
		// The body leaves the physics world while its actor still exists. The deletion then writes
		// to the bonus record, so Game::m_Curlevel must be null or still have a usable bonus
		// manager at this point.
		if (physics && m_treasures[i]->m_pBody)
			physics->RemoveActor(m_treasures[i]);
		delete m_treasures[i];
	}
	m_treasures.clear();
}

void CTreasureBox::Update()
{
	RunningLevel* level = TriggerLevel();
	if (m_bActive && level)
		for (int i = 0; i < level->GetMainPlayerCount(); ++i)
		{
			CWormBase* hero = level->GetMainPlayer(i);
			if (!hero->HasAttackBox())
			{
				m_bStruck = false;
				continue;
			}
			if (!m_bStruck && IsColWithTrigger(hero->GetAttackBoxInWorld()))
			{
				PutOutTreasure();
				m_bStruck = true;
			}
		}
	for (CBonusActor* treasure : m_treasures)
		treasure->Update();
}

bool CTreasureBox::PutOutTreasure()
{
	RunningLevel* level = TriggerLevel();
	const int players = level ? level->GetMainPlayerCount() : 1;
	// With two players the first ten strikes give treasure and the eleventh lets out an enemy;
	// without a level one player is assumed.
	if (m_given >= TREASURES_PER_PLAYER * players)
	{
		AddShadow();
		return true;
	}
	if (CBonusActor* treasure = GetBonusTreasure())
	{
		const irr::core::position2d<irr::s32> c = Center();
		treasure->Activate();
		// The circle and the record's offset both come from m_box, which GetBonusTreasure has
		// loaded by now. Shape and position are set before the actor joins the physics world.
		treasure->InitActorColBox();
		treasure->SetPosition(static_cast<float>(c.X), static_cast<float>(c.Y), 0.0f);
		treasure->SetA(0.0f, TreasureGravity());
		if (Physics* physics = Singleton<Physics>::msSingleton)
			if (physics->GetWorld())
				physics->AddActor(treasure);
		level_trace("level: treasure box %d gives bonus %d\n", m_id, treasure->m_kind);
	}
	++m_given;
	return true;
}

CBonusActor* CTreasureBox::GetBonusTreasure()
{
	CBonusActor* treasure = new CBonusActor(Math::Rand(5));
	if (!treasure->LoadRes())
	{
		delete treasure;
		return nullptr;
	}
	m_treasures.push_back(treasure);
	return treasure;
}

void CTreasureBox::AddShadow()
{
	RunningLevel* level = TriggerLevel();
	if (!level)
		return;
	irr::s16 record[ACTOR_RECORD_SIZE];
	// Fields not set below reach LoadActor as -1. A box centred on (1000, 400) puts the enemy at
	// (850, 500).
	for (irr::s16& v : record)
		v = -1;
	const irr::core::position2d<irr::s32> c = Center();
	record[CLASS_ID] = ENEMY_CLASS;
	record[POSX] = static_cast<irr::s16>(c.X + ENEMY_OFFSET_X);
	record[POSY] = static_cast<irr::s16>(c.Y + ENEMY_OFFSET_Y);
	record[EX_FLAGS] = 0;
	record[FRAME_ID] = 0;
	record[HP_ID] = 100;
	level->LoadActor(record);
	level_trace("level: treasure box %d is empty and lets out an enemy\n", m_id);
}
