/*
 * Runs a conveyor belt that throws scrap pieces up over its far edge, rolls them down its band and
 * takes them back once they have fallen far enough. The belt's update counts clock time, starts a
 * piece from the free list or a clone of the template, then updates the pieces in play. The
 * pieces' state moves each one by comparing its height with the band, and hands it back through
 * its owner pointer. Handing back only queues the piece; it leaves the active list and the physics
 * after the walk. The band is read from the scene node's vertices, so the node must be placed
 * first. Here y grows downwards.
 */
#include "CConveyBelt.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "Root.h"
#include "RunningLevel.h"

#include "ISceneManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ActorFamily;

// Defaults shared by all belts, in force until the script table replaces them. A negative y speed
// points up.
float CConveyBelt::STUFF_INIT_VELOCITY_Y = -800.0f;
float CConveyBelt::STUFF_BROKEN_VELOCITY_X = 500.0f;
float CConveyBelt::STUFF_BROKEN_VELOCITY_Y = -200.0f;
float CConveyBelt::STUFF_INTERVAL_SLICE_NUM = 10.0f;
float CConveyBelt::STUFF_INACTIVE_POS_Y = 1800.0f;

namespace
{

irr::scene::ISceneManager* SceneManager()
{
	// Null while there is no root; the belt then gets no scene node and Init(record) fails.
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetSceneManager() : nullptr;
}

} // namespace

CConveyBelt::CConveyBelt()
	: m_pStuffTemplate(nullptr), m_nSpawnTimer(0), m_fRollSpeed(0.0f), m_BeltBox(0.0f, 0.0f, 0.0f, 0.0f),
	  m_vBeltPos(0.0f, 0.0f, 0.0f), m_property{}
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
	CConveyBelt::Init();
}

CConveyBelt::~CConveyBelt()
{
	CConveyBelt::Release();
}

// The layout, position and roll speed are read on every call into this belt, while the shared
// tuning below is read only when ReadTuningNow allows it. If the table check fails, everything
// keeps its present value.
void CConveyBelt::RefreshLua(BeltProperty_t& property)
{
	const char* table = "conveybelt_property";
	if (!HasScriptFunction(table))
		return;
	property.sliceNum = getConfigValue<int>("SLICE_NUM", table);
	property.cylinderSlice = getConfigValue<int>("CYLINDER_SLICE", table);
	property.leftIncline = getConfigValue<float>("INCLINE_RATE", table);
	property.rightIncline = -property.leftIncline;
	property.cylinderRadius = getConfigValue<float>("CYLINDER_RADIO", table);
	property.beltWidth = getConfigValue<float>("BELT_WIDTH", table);
	property.sliceHeight = getConfigValue<float>("SLICE_HEIGHT", table);
	m_vBeltPos.set(getConfigValue<float>("POSITION_X", table), getConfigValue<float>("POSITION_Y", table), 0.0f);
	m_fRollSpeed = getConfigValue<float>("ROLL_SPEED", table);

	static bool bLoaded = false;
	if (!ReadTuningNow(bLoaded, table))
		return;
	STUFF_INIT_VELOCITY_Y = getConfigValue<float>("STUFF_INIT_VELOCITY_Y", table);
	STUFF_BROKEN_VELOCITY_X = getConfigValue<float>("STUFF_BROKEN_VELOCITY_X", table);
	STUFF_BROKEN_VELOCITY_Y = getConfigValue<float>("STUFF_BROKEN_VELOCITY_Y", table);
	STUFF_INTERVAL_SLICE_NUM = getConfigValue<float>("STUFF_INTERVAL_SLICE_NUM", table);
	STUFF_INACTIVE_POS_Y = getConfigValue<float>("STUFF_INACTIVE_POS_Y", table);
}

bool CConveyBelt::Init()
{
	CActor::Init();
	RefreshLua(m_property);
	m_update = true;
	// The template and the node are each made only if missing, so calling Init again neither leaks
	// nor doubles them.
	if (!m_pStuffTemplate)
		if (CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr())
		{
			m_pStuffTemplate = pool->CreateAttachActor();
			m_pStuffTemplate->m_pOwner = this;
		}
	if (m_BeltNodes.empty())
		if (irr::scene::ISceneManager* smgr = SceneManager())
		{
			CConveyBeltSceneNode* node = new (irr::EMH_DEFAULT) CConveyBeltSceneNode(smgr->getRootSceneNode(), smgr, -1,
				GameClock(), &m_property, irr::core::position2d<irr::s32>(0, 0), 0);
			node->SetSpeed(m_fRollSpeed);
			m_BeltNodes.push_back(node);
			// Gives up the creation reference; the scene root keeps the node alive and m_BeltNodes
			// holds a bare pointer, so Release must empty the list once it has removed the nodes.
			node->drop();
		}
	return true;
}

bool CConveyBelt::Release()
{
	for (CConveyBeltSceneNode* node : m_BeltNodes)
		node->remove();
	m_BeltNodes.clear();
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	// A piece must be inactive before it goes back to the shared pool. If the pool is already
	// gone, the pointers are simply forgotten.
	auto giveBack = [pool](CAttachActor* piece) {
		if (!piece || !pool)
			return;
		if (piece->m_bActive)
			piece->InActivate();
		pool->ReleaseAttachActor(piece);
	};
	for (CAttachActor* piece : m_ActiveStuff)
		giveBack(piece);
	for (CAttachActor* piece : m_FreeStuff)
	{
		// A recycled piece may still wait in the removal queue: give it back once.
		if (std::find(m_ActiveStuff.begin(), m_ActiveStuff.end(), piece) == m_ActiveStuff.end())
			giveBack(piece);
	}
	giveBack(m_pStuffTemplate);
	m_ActiveStuff.clear();
	m_FreeStuff.clear();
	m_StuffToRemove.clear();
	m_pStuffTemplate = nullptr;
	return true;
}

bool CConveyBelt::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	if (!m_pStuffTemplate || !m_pStuffTemplate->Init(record))
		return false;
	// The actor's position does not place the belt: the strip goes to m_vBeltPos, and the band and
	// the spawn range come from the node.
	m_initPos.set(7000.0f, 2000.0f);
	SetPosition(7000.0f, 1000.0f, 0.0f);
	if (m_BeltNodes.empty())
		return false;
	CConveyBeltSceneNode* node = m_BeltNodes[0];
	node->setPosition(m_vBeltPos, true);
	irr::video::ITexture* texture = m_sprite ? m_sprite->GetTex(0) : nullptr;
	if (!texture)
		return false;
	node->SetTexture(texture);
	TakeBandFromNode();
	return true;
}

void CConveyBelt::TakeBandFromNode()
{
	// The node keeps the belt's corners with y pointing up: 0 and 1 the far end of the strip (its
	// top edge, narrower), 2 and 3 its near end (the bottom edge, the full belt width). The band
	// runs from the top edge down to the bottom one, as wide as the bottom edge.
	const irr::video::S3DVertex* v = m_BeltNodes[0]->GetShapeVertices();
	// Negating y turns the node's upward axis into the level's downward one: a far edge at -900
	// and a near edge at -1200 give a band from 900 to 1200.
	m_BeltBox = irr::core::rect<float>(v[2].Pos.X, -v[0].Pos.Y, v[3].Pos.X, -v[3].Pos.Y);
}

// Gives the ends of the narrower far edge, where pieces start, not the width of m_BeltBox. Without
// a node both are 0.
void CConveyBelt::GetRange(float& left, float& right) const
{
	if (m_BeltNodes.empty())
	{
		left = right = 0.0f;
		return;
	}
	const irr::video::S3DVertex* v = m_BeltNodes[0]->GetShapeVertices();
	left = v[0].Pos.X;
	right = v[1].Pos.X;
}

bool CConveyBelt::CheckInActivate(float camX, float camY)
{
	const irr::core::rect<irr::s32> box(static_cast<irr::s32>(m_BeltBox.UpperLeftCorner.X),
		static_cast<irr::s32>(m_BeltBox.UpperLeftCorner.Y), static_cast<irr::s32>(m_BeltBox.LowerRightCorner.X),
		static_cast<irr::s32>(m_BeltBox.LowerRightCorner.Y));
	const irr::core::rect<float> view = GetGrownView(camX, camY, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
	// Touching edges count as inside, so the belt goes inactive only when its whole band has left
	// the grown view.
	const bool inside = static_cast<float>(box.LowerRightCorner.X) >= view.UpperLeftCorner.X &&
		static_cast<float>(box.UpperLeftCorner.X) <= view.LowerRightCorner.X &&
		static_cast<float>(box.LowerRightCorner.Y) >= view.UpperLeftCorner.Y &&
		static_cast<float>(box.UpperLeftCorner.Y) <= view.LowerRightCorner.Y;
	return !inside;
}

// Milliseconds the belt needs to roll STUFF_INTERVAL_SLICE_NUM slices, with the slice height cut
// to a whole number. A height of 20.7, 10 slices and a speed of 500 give 20 * 10 / 0.5 = 400.
irr::u32 CConveyBelt::SpawnInterval() const
{
	// A stopped belt, or an interval past the counter's range, never spawns.
	const float perMs = m_fRollSpeed / 1000.0f;
	// Written as a negation so that NaN is caught along with zero and backward speeds.
	if (!(perMs > 0.0f))
		return std::numeric_limits<irr::u32>::max();
	const float interval = static_cast<float>(static_cast<int>(m_property.sliceHeight)) * STUFF_INTERVAL_SLICE_NUM / perMs;
	if (!(interval >= 0.0f))
		return 0;
	// Converting a float beyond the range of u32 is undefined, so the limit is tested before the
	// cast.
	if (interval >= static_cast<float>(std::numeric_limits<irr::u32>::max()))
		return std::numeric_limits<irr::u32>::max();
	return static_cast<irr::u32>(interval);
}

// Clones only when no returned piece is free. The caller must put the result in m_ActiveStuff, or
// Release cannot find it.
CAttachActor* CConveyBelt::GetAttachActor()
{
	if (!m_FreeStuff.empty())
	{
		CAttachActor* piece = m_FreeStuff.back();
		m_FreeStuff.pop_back();
		return piece;
	}
	return m_pStuffTemplate ? m_pStuffTemplate->Clone() : nullptr;
}

void CConveyBelt::PutAttachActorToPool(CAttachActor* piece)
{
	if (!piece)
		return;
	if (piece->m_bActive)
		piece->InActivate();
	// The active list is left alone because the caller may be inside the update walk. Until
	// UpdateActiveActorList runs, the piece is in both lists; returning it twice would let two
	// spawns share it.
	m_StuffToRemove.push_back(piece);
	m_FreeStuff.push_back(piece);
}

// Must run before the next spawn: a stale entry in the queue would pull a reused piece out of play
// again.
void CConveyBelt::UpdateActiveActorList()
{
	Physics* physics = Singleton<Physics>::msSingleton;
	for (CAttachActor* piece : m_StuffToRemove)
	{
		if (physics)
			physics->RemoveActor(piece);
		m_ActiveStuff.remove(piece);
	}
	m_StuffToRemove.clear();
}

void CConveyBelt::ResetStuff(CAttachActor* piece)
{
	float left = 0.0f, right = 0.0f;
	GetRange(left, right);
	// The 1 makes the right end reachable: from 100 to 300 the span is 201 and x falls on 100 to
	// 300. A span of 0 or less would break the modulo, so x is then the left end.
	const int span = static_cast<int>(right - left + 1.0f);
	const float x = left + static_cast<float>(span > 0 ? Math::Rand() % span : 0);
	// Starts one cylinder radius above the far edge and flies up first; gravity then brings it
	// down onto the band.
	piece->SetPosition(x, m_BeltBox.UpperLeftCorner.Y - GetBeltCylinderRadio(), 0.0f);
	piece->SetV(0.0f, STUFF_INIT_VELOCITY_Y);
	piece->SetA(0.0f, G_ACCELERATE);
	piece->m_bMoving = true;
	piece->m_autoAimMask = 0xffffffffu;
	piece->m_bHitFromAbove = false;
}

// Null for an actor that is not an attached piece, or whose owner is not a belt.
CConveyBelt* CConveyBelt::OwnerOf(CActor* piece)
{
	CAttachActor* attach = dynamic_cast<CAttachActor*>(piece);
	return attach ? dynamic_cast<CConveyBelt*>(attach->m_pOwner) : nullptr;
}

void CConveyBelt::Update()
{
	const irr::u32 interval = SpawnInterval();
	// An interval already reached, such as 0, spawns without adding this step.
	bool spawn = m_nSpawnTimer >= interval;
	if (!spawn)
	{
		m_nSpawnTimer += GameClockStep();
		spawn = m_nSpawnTimer >= interval;
	}
	if (spawn)
	{
		if (CAttachActor* piece = GetAttachActor())
		{
			m_ActiveStuff.push_back(piece);
			piece->Activate();
			if (Physics* physics = Singleton<Physics>::msSingleton)
				physics->AddActor(piece);
			piece->ChangeState(CConveyStuffInitState::GetSingletonPtr());
		}
		// Time past the interval is dropped, not carried over: with 400, a timer at 423 restarts
		// from 0. It also restarts when no piece could be had.
		m_nSpawnTimer = 0;
	}
	// A piece may be recycled during its own update: walk a copy.
	const std::vector<CAttachActor*> pieces(m_ActiveStuff.begin(), m_ActiveStuff.end());
	for (CAttachActor* piece : pieces)
		piece->Update();
	UpdateActiveActorList();
	CActor::Update();
}

void CConveyBelt::Draw()
{
	// The belt is drawn first so that the pieces appear on top of it.
	for (CConveyBeltSceneNode* node : m_BeltNodes)
		node->render(nullptr);
	for (CAttachActor* piece : m_ActiveStuff)
		piece->Draw();
}

// ---------------------------------------------------------------------------------------------
// Scrap pieces

void CConveyStuffInitState::Enter(CStateMachine* machine)
{
	CAttachActor* piece = static_cast<CAttachActor*>(CActorState::GetActor(machine));
	CConveyBelt* belt = CConveyBelt::OwnerOf(piece);
	// Any frame but the last; a sprite of one frame (or none) shows frame 0.
	const int frames = piece->m_sprite ? piece->m_sprite->GetNumberOfFrames() : 0;
	piece->SetCurrentFrameID(frames > 1 ? Math::Rand() % (frames - 1) : 0);
	if (belt)
		belt->ResetStuff(piece);
}

// Height alone picks the phase. With a band from 900 to 1200, a piece at 850 keeps flying under
// gravity, one at 1000 rolls and one at 1250 falls again. Exactly on an edge it keeps the motion
// it had.
void CConveyStuffInitState::Update(CStateMachine* machine)
{
	CAttachActor* piece = static_cast<CAttachActor*>(CActorState::GetActor(machine));
	CConveyBelt* belt = CConveyBelt::OwnerOf(piece);
	if (!belt)
		return;
	const irr::core::rect<float> band = belt->GetAABBBox();
	RunningLevel* level = Level();
	const float viewBottom = level ? level->m_camera.GetCameraRect().LowerRightCorner.Y : 0.0f;
	// Both limits must be passed. With the line at 1800, a view ending at 2000 keeps a piece at
	// 1900 in play, while one ending at 1500 lets it go just past 1800.
	if (piece->m_posY > viewBottom && piece->m_posY > CConveyBelt::STUFF_INACTIVE_POS_Y)
	{
		belt->ResetStuff(piece);
		belt->PutAttachActorToPool(piece);
		// A returned piece skips the rest, including the base state's update.
		return;
	}
	// Below the view but not yet past the line where the belt takes it back: it stays in play.
	if (piece->m_posY > viewBottom)
		level_trace("level: conveyor belt %d's piece goes on below the view at (%d, %d)\n", belt->m_ID,
			static_cast<int>(piece->m_posX), static_cast<int>(piece->m_posY));
	if (piece->m_posY > band.UpperLeftCorner.Y && piece->m_posY < band.LowerRightCorner.Y)
	{
		// Gravity is switched off and the speed fixed on every update here, so the piece rolls
		// evenly however fast it landed.
		piece->SetA(0.0f, 0.0f);
		piece->SetV(0.0f, belt->m_fRollSpeed);
		for (int i = 0; i < MainPlayerCount(); ++i)
		{
			CWormBase* hero = MainPlayer(i);
			if (piece->GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld()))
			{
				AttackHero(hero, piece, CConveyBelt::ATTACK_ON_BAND);
				level_trace("level: conveyor belt %d's piece on the band hurts player %d\n", belt->m_ID, i);
			}
		}
	}
	else if (piece->m_posY > band.LowerRightCorner.Y)
	{
		// Off the near edge gravity returns, and the piece keeps its rolling speed unless it has
		// been hit.
		piece->SetA(0.0f, G_ACCELERATE);
		if (piece->HasAttacker())
		{
			CWormBase* hero = MainPlayer(0);
			const bool right = hero && hero->IsFace2Right();
			piece->SetV(right ? CConveyBelt::STUFF_BROKEN_VELOCITY_X : -CConveyBelt::STUFF_BROKEN_VELOCITY_X,
				-CConveyBelt::STUFF_BROKEN_VELOCITY_Y);
			// Setting the flag instead of toggling it keeps the piece upside down if this branch
			// runs again.
			piece->m_drawFlags |= ASprite::FLAG_FLIP_Y;
			level_trace("level: conveyor belt %d's piece knocked away to the %s\n", belt->m_ID, right ? "right" : "left");
		}
		piece->TryToAttack();
	}
	CActorState::Update(machine);
}
