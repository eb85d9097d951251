/*
 * Runs a chain of linked platforms that drift left at a shared pace and return behind one another.
 * Loading a record stores two neighbour ids and elects the head; the first activation turns the
 * ids into pointers, and later returns place the platform behind its previous one and draw its
 * kind. The move state then calls Move, which keeps the drift going and passes a vertical wave
 * along. The head alone advances the shared clock that sets speed and thorn counts, so the statics
 * belong to the whole chain. When hit points run out, the dead state lets the platform fall and
 * then disables it.
 */
#include "CMaggotPlatform.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CTrigger.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "RunningLevel.h"

using namespace ActorFamily;

// The three INTERVAL values are points on the chain's clock in ms and must rise from LOW to HIGH:
// the stage tests run in that order, and a smaller later limit would skip a stage. Speeds are
// stored positive and negated by StageSpeed.
int CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL = 0;
float CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED = 0.0f;
int CMaggotPlatform::MAGGOT_PLATFORM_LOW_NORMAL = 0;
int CMaggotPlatform::MAGGOT_PLATFORM_LOW_THORN = 0;
int CMaggotPlatform::MAGGOT_PLATFORM_MID_INTERVAL = 0;
float CMaggotPlatform::MAGGOT_PLATFORM_MID_SPEED = 0.0f;
int CMaggotPlatform::MAGGOT_PLATFORM_MID_NORMAL = 0;
int CMaggotPlatform::MAGGOT_PLATFORM_MID_THORN = 0;
int CMaggotPlatform::MAGGOT_PLATFORM_HIGH_INTERVAL = 0;
float CMaggotPlatform::MAGGOT_PLATFORM_HIGH_SPEED = 0.0f;
int CMaggotPlatform::MAGGOT_PLATFORM_HIGH_NORMAL = 0;
int CMaggotPlatform::MAGGOT_PLATFORM_HIGH_THORN = 0;
float CMaggotPlatform::MAGGOT_PLATFORM_DISTANCE_X = 0.0f;
// Height of the wave above the start position; Move also uses a quarter and a half of it as
// thresholds.
float CMaggotPlatform::MAGGOT_PLATFORM_MAX_DISTANCE_Y = 0.0f;
float CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y = 0.0f;
float CMaggotPlatform::MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = 0.0f;

irr::u32 CMaggotPlatform::m_interval = 0;
int CMaggotPlatform::m_headNodeId = 0;
float CMaggotPlatform::m_preActorX = 0.0f;
int CMaggotPlatform::m_normalNum = 0;
int CMaggotPlatform::m_thornNum = 0;

namespace
{
// How far a falling dead platform may be from the camera's centre before it is gone.
const float kDeadReachX = 820.0f;
const float kDeadReachY = 540.0f;
} // namespace

void CMaggotPlatform::ResetChain()
{
	m_interval = 0;
	m_headNodeId = 0;
	m_preActorX = 0.0f;
	m_normalNum = 0;
	m_thornNum = 0;
}

CMaggotPlatform::CMaggotPlatform()
	: m_nPrePlatformId(-1), m_nBackPlatformId(-1), m_prePlatform(nullptr), m_backPlatform(nullptr), m_bInView(false),
	  m_bRecycle(false), m_bRecycled(false), m_bThorn(false)
{
	m_type = TAG;
}

CMaggotPlatform::~CMaggotPlatform()
{
	CMaggotPlatform::Release();
}

CMaggotPlatform* CMaggotPlatform::CastPointer(CStateMachine* machine)
{
	return CastByTag<CMaggotPlatform>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CMaggotPlatform::Init(const short* record)
{
	const bool loaded = LoadRecordFacing(this, record);
	m_nPrePlatformId = m_params[MAGGOT_PLATFORM_PREVIOUS];
	m_nBackPlatformId = m_params[MAGGOT_PLATFORM_BACK];
	Init();
	// The head is the platform with the smallest start x, and 0 stands for no candidate yet.
	// Loading start positions 900, 600 and 750 elects the first, then the second, and keeps it. On
	// a tie the platform loaded first stays head.
	if (m_preActorX == 0.0f || m_preActorX > m_initPos.X)
	{
		m_preActorX = m_initPos.X;
		m_headNodeId = m_ID;
	}
	return loaded;
}

// Leaves the platform disabled, so CheckActivate refuses it until m_bDisabled is cleared. With a
// single hit point, losing one is enough for the move state to hand over to the dead state.
bool CMaggotPlatform::Init()
{
	ResetStill(this);
	SetHP(1);
	m_normalNum = 0;
	m_thornNum = 0;
	m_bThorn = false;
	m_autoAimMask = 0;
	m_bDisabled = true;
	return true;
}

// Releasing one platform zeroes the shared clock and forgets the head's start x, so the next
// record loaded begins a new election.
bool CMaggotPlatform::Release()
{
	m_interval = 0;
	m_preActorX = 0.0f;
	return true;
}

void CMaggotPlatform::RefreshLua()
{
	// Static like the values it guards, so one flag serves all platforms.
	static bool bLoaded = false;
	const char* table = "maggot_platform_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	MAGGOT_PLATFORM_LOW_INTERVAL = getConfigValue<int>("MAGGOT_PLATFORM_LOW_INTERVAL", table);
	MAGGOT_PLATFORM_LOW_SPEED = getConfigValue<float>("MAGGOT_PLATFORM_LOW_SPEED", table);
	MAGGOT_PLATFORM_LOW_NORMAL = getConfigValue<int>("MAGGOT_PLATFORM_LOW_NORMAL", table);
	MAGGOT_PLATFORM_LOW_THORN = getConfigValue<int>("MAGGOT_PLATFORM_LOW_THORN", table);
	MAGGOT_PLATFORM_MID_INTERVAL = getConfigValue<int>("MAGGOT_PLATFORM_MID_INTERVAL", table);
	MAGGOT_PLATFORM_MID_SPEED = getConfigValue<float>("MAGGOT_PLATFORM_MID_SPEED", table);
	MAGGOT_PLATFORM_MID_NORMAL = getConfigValue<int>("MAGGOT_PLATFORM_MID_NORMAL", table);
	MAGGOT_PLATFORM_MID_THORN = getConfigValue<int>("MAGGOT_PLATFORM_MID_THORN", table);
	MAGGOT_PLATFORM_HIGH_INTERVAL = getConfigValue<int>("MAGGOT_PLATFORM_HIGH_INTERVAL", table);
	MAGGOT_PLATFORM_HIGH_SPEED = getConfigValue<float>("MAGGOT_PLATFORM_HIGH_SPEED", table);
	MAGGOT_PLATFORM_HIGH_NORMAL = getConfigValue<int>("MAGGOT_PLATFORM_HIGH_NORMAL", table);
	MAGGOT_PLATFORM_HIGH_THORN = getConfigValue<int>("MAGGOT_PLATFORM_HIGH_THORN", table);
	MAGGOT_PLATFORM_DISTANCE_X = getConfigValue<float>("MAGGOT_PLATFORM_DISTANCE_X", table);
	MAGGOT_PLATFORM_MAX_DISTANCE_Y = getConfigValue<float>("MAGGOT_PLATFORM_MAX_DISTANCE_Y", table);
	MAGGOT_PLATFORM_ACCELERATE_Y = getConfigValue<float>("MAGGOT_PLATFORM_ACCELERATE_Y", table);
	MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = getConfigValue<float>("MAGGOT_PLATFORM_DEAD_ACCELERATE_Y", table);
}

// Clearing m_bRecycle sends the next activation down the first-time branch, which starts from the
// record's position again. The clock and the thorn counters are shared, so resetting a single
// platform puts the whole chain back to its first stage.
void CMaggotPlatform::Reset()
{
	m_interval = 0;
	m_normalNum = 0;
	m_thornNum = 0;
	m_bActive = false;
	m_bReappear = true;
	m_bLinePhysics = false;
	m_bFaceRight = false;
	m_bInView = false;
	m_bRecycle = false;
	m_bRecycled = false;
	m_flags = 0;
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	m_bDisabled = true;
	m_bThorn = false;
}

void CMaggotPlatform::ResetActorState()
{
	ChangeState(CMaggotPlatformStateInit::GetSingletonPtr());
}

void CMaggotPlatform::Update()
{
	// If five platforms each added a 16 ms step, the clock would gain 80 ms a frame, so only the
	// elected one counts. The exact float comparison works because m_preActorX is a copy of this
	// same value.
	if (m_initPos.X == m_preActorX)
	{
		const float before = StageSpeed();
		m_interval += GameClockStep();
		if (StageSpeed() != before)
			level_trace("level: the maggot platforms speed up to %.0f px/s\n", -StageSpeed());
	}
	CActor::Update();
}

// HIGH_INTERVAL plays no part here: the top speed starts at MID_INTERVAL. With limits of 10000 and
// 20000 ms, a clock of 15000 gives the middle speed and 20000 the high one.
float CMaggotPlatform::StageSpeed()
{
	if (m_interval < static_cast<irr::u32>(MAGGOT_PLATFORM_LOW_INTERVAL))
		return -MAGGOT_PLATFORM_LOW_SPEED;
	if (m_interval < static_cast<irr::u32>(MAGGOT_PLATFORM_MID_INTERVAL))
		return -MAGGOT_PLATFORM_MID_SPEED;
	return -MAGGOT_PLATFORM_HIGH_SPEED;
}

// The counts run one stage behind the speed. With limits of 10000, 20000 and 30000 ms, a clock of
// 15000 gives the middle speed but still the LOW counts. Before 10000 both counts are 0, so no run
// of thorns can be loaded.
void CMaggotPlatform::StageCounts(int& normal, int& thorn)
{
	normal = thorn = 0;
	if (m_interval < static_cast<irr::u32>(MAGGOT_PLATFORM_LOW_INTERVAL))
		return;
	if (m_interval < static_cast<irr::u32>(MAGGOT_PLATFORM_MID_INTERVAL))
	{
		normal = MAGGOT_PLATFORM_LOW_NORMAL;
		thorn = MAGGOT_PLATFORM_LOW_THORN;
	}
	else if (m_interval < static_cast<irr::u32>(MAGGOT_PLATFORM_HIGH_INTERVAL))
	{
		normal = MAGGOT_PLATFORM_MID_NORMAL;
		thorn = MAGGOT_PLATFORM_MID_THORN;
	}
	else
	{
		normal = MAGGOT_PLATFORM_HIGH_NORMAL;
		thorn = MAGGOT_PLATFORM_HIGH_THORN;
	}
}

// Walks a repeating pattern of normals followed by thorns. From zeroed counters and stage counts
// of 2 and 2, the calls return false three times, since the first one only loads the pattern, then
// true, true, false, false, true, true.
bool CMaggotPlatform::NextIsThorn()
{
	int n = 0, t = 0;
	StageCounts(n, t);
	if (m_normalNum > 0)
	{
		--m_normalNum;
		return false;
	}
	// A count of 1 marks the last thorn of a run and 0 means no run was loaded. Both cases load
	// fresh counts, so a change of stage takes effect only at this point.
	if (m_thornNum == 0 || m_thornNum == 1)
	{
		const bool thorn = m_thornNum == 1;
		m_normalNum = n;
		m_thornNum = t;
		return thorn;
	}
	--m_thornNum;
	return true;
}

void CMaggotPlatform::FindNeighbours()
{
	m_prePlatform = nullptr;
	m_backPlatform = nullptr;
	RunningLevel* level = Level();
	if (level)
		for (irr::u32 i = 0; i < level->m_actors.size() && !(m_prePlatform && m_backPlatform); ++i)
		{
			CActor* actor = level->m_actors[i];
			// The actor list mixes classes, so this test must come before the casts below.
			if (actor->m_classID != CLASS_ID_MAGGOT_PLATFORM)
				continue;
			if (actor->m_ID == m_nPrePlatformId)
				m_prePlatform = static_cast<CMaggotPlatform*>(actor);
			// Not an else branch, because in a chain of two the same platform can be both the
			// previous and the back one.
			if (actor->m_ID == m_nBackPlatformId)
				m_backPlatform = static_cast<CMaggotPlatform*>(actor);
		}
	// Level data naming a platform the level lacks must not stop the game: the chain link is
	// reported and the platform follows and waits on itself.
	if (!m_prePlatform || !m_backPlatform)
		debug_printf("Maggot platform %d names a previous (%d) or back (%d) platform the level lacks.\n", m_ID,
			m_nPrePlatformId, m_nBackPlatformId);
	if (!m_prePlatform)
		m_prePlatform = this;
	if (!m_backPlatform)
		m_backPlatform = this;
}

void CMaggotPlatform::Activate()
{
	m_bActive = true;
	SetFace2(m_bInitFaceRight, true);
	SetCurrentFrameID(m_params[FRAME_ID]);
	m_bDisabled = false;
	m_update = true;
	m_visible = true;
	CleanAttackerInfo();
	ChangeState(CMaggotPlatformStateMove::GetSingletonPtr());
	if (m_bRecycle)
	{
		// A recycled platform may be activated several times before it is within range again. The
		// flag lets only the first of these move it and draw from the thorn pattern; otherwise one
		// return would use up several entries.
		if (!m_bRecycled)
		{
			m_bRecycled = true;
			m_bThorn = NextIsThorn();
			// Measured from where the previous platform is now, not from its start: with that one
			// at 1400 and a distance of 300, this one lands at 1700. The height is left alone.
			SetPosition(m_prePlatform->m_posX + MAGGOT_PLATFORM_DISTANCE_X, m_posY, 0.0f);
			if (m_bThorn)
				level_trace("level: maggot platform %d comes back with thorns at (%.0f, %.0f)\n", m_ID, m_posX, m_posY);
		}
	}
	else
	{
		// The neighbours must be resolved here, because the recycling branch reads m_prePlatform
		// without a null test.
		FindNeighbours();
		SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
		SetV(-MAGGOT_PLATFORM_LOW_SPEED, 0.0f);
		// Negative y points up, so just the head starts to rise; the others wait until Move hands
		// them the same acceleration.
		SetA(0.0f, m_ID == m_headNodeId ? -MAGGOT_PLATFORM_ACCELERATE_Y : 0.0f);
		ActivateCameraLock();
	}
	// Has to follow NextIsThorn, which settles m_bThorn for this return.
	SetAnimation(m_bThorn ? ANIM_THORN : ANIM_NORMAL, -1, true);
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
}

// m_bInView is left as it was, which is what lets CheckActivate answer true again for a platform
// that went out at the side.
void CMaggotPlatform::InActivate()
{
	m_bActive = false;
	m_bReappear = false;
	m_update = true;
	m_visible = true;
}

bool CMaggotPlatform::CheckActivate(float camX, float camY)
{
	if (m_bActive)
	{
		if (m_bDisabled)
			DestroyCameraLock();
		else
			m_bInView = true;
		return false;
	}
	if (m_bDisabled)
	{
		DestroyCameraLock();
		return false;
	}
	if (CActor::CheckActivate(camX, camY))
		m_bInView = true;
	// Uses the start position rather than the present one and compares heights only, so a platform
	// that has drifted out on the left still qualifies. A box that merely touches the band's edge
	// counts as outside.
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_initPos.X), static_cast<irr::s32>(m_initPos.Y));
	const irr::core::rect<float> band =
		GetGrownView(camX, camY, 0, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, 0, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
	if (static_cast<float>(box.LowerRightCorner.Y) <= band.UpperLeftCorner.Y ||
		static_cast<float>(box.UpperLeftCorner.Y) >= band.LowerRightCorner.Y)
		m_bInView = false;
	return m_bInView;
}

bool CMaggotPlatform::CheckInActivate(float camX, float camY)
{
	if (CActor::CheckInActivate(camX, camY))
	{
		// Only a platform that has been in view is marked for recycling; one that was not starts
		// again from its own position.
		m_bRecycle = m_bInView;
		return true;
	}
	// The platform is within range, so its next departure counts as a new one.
	m_bRecycled = false;
	return false;
}

// Builds a shape three box widths wide with its upper left corner cut off. A box from (0, 0) to
// (100, 100) gives y0 = 5 and h = 47, hence the corners (50, 5), (200, 5), (200, 147), (-100, 147)
// and (-100, 52). For an empty box it returns false and leaves the corners unset.
bool CMaggotPlatform::Outline(const irr::core::rect<irr::s32>& box, irr::core::vector2d<float>* corners)
{
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
	const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	const int W = r - l;
	const int y0 = t + (b - t) / 20;
	const int h = (b - y0) / 2;
	if (W <= 0 || b + h <= y0)
		return false;
	corners[0].set(static_cast<float>(l + W / 2), static_cast<float>(y0));
	corners[1].set(static_cast<float>(r + W), static_cast<float>(y0));
	corners[2].set(static_cast<float>(r + W), static_cast<float>(b + h));
	corners[3].set(static_cast<float>(l - W), static_cast<float>(b + h));
	corners[4].set(static_cast<float>(l - W), static_cast<float>(y0 + h));
	return true;
}

void CMaggotPlatform::InitActorColBox()
{
	irr::core::vector2d<float> corners[5];
	CActor::InitActorColBox();
	// A frame without a box keeps the default circle: the physics library refuses empty polygons.
	if (!Outline(GetActorColBox(), corners))
	{
		m_pShapeDef->m_categoryBits = m_bThorn ? CATEGORY_THORN : CATEGORY_NORMAL;
		return;
	}
	*m_pShapeDef = ActorShapeDef();
	m_pShapeDef->m_vertexCount = 5;
	for (int i = 0; i < 5; ++i)
		m_pShapeDef->m_vertices[i] = corners[i];
	// Comes after the assignment of a fresh definition, which would wipe an earlier value.
	m_pShapeDef->m_categoryBits = m_bThorn ? CATEGORY_THORN : CATEGORY_NORMAL;
}

void CMaggotPlatform::CreatePhysics(b2World* world)
{
	// The level builds the shape before the activation that may turn the platform to thorns.
	InitActorColBox();
	CActor::CreatePhysics(world);
	// Taken from m_bThorn as it stands now; a later change of that flag does not update the damage
	// by itself.
	m_shapeProps.m_damage = m_bThorn ? THORN_DAMAGE : 0;
}

void CMaggotPlatform::ActivateCameraLock()
{
	for (BoundTrigger& bound : m_bandTriggers)
		if (bound.trigger)
			bound.trigger->SetActive(true);
}

void CMaggotPlatform::DestroyCameraLock()
{
	for (BoundTrigger& bound : m_bandTriggers)
		if (bound.trigger)
			bound.trigger->SetActive(false);
}

// Offsets are measured from each platform's start height and are negative above it. With D = 80, a
// platform is pulled down once it is more than 80 above its start and lifts its previous one while
// more than 20 above. Below its start it comes to rest only if its back platform is less than 40
// above its own.
void CMaggotPlatform::Move()
{
	const float D = MAGGOT_PLATFORM_MAX_DISTANCE_Y;
	const float dy = m_posY - m_initPos.Y;
	const float s = StageSpeed();
	const float backDy = m_backPlatform ? m_backPlatform->m_posY - m_backPlatform->m_initPos.Y : 0.0f;
	if (dy > 0.0f && backDy > -0.5f * D)
	{
		SetA(0.0f, 0.0f);
		SetV(s, 0.0f);
	}
	else if (dy < -D)
		SetA(0.0f, MAGGOT_PLATFORM_ACCELERATE_Y);
	// Written every frame, so that a change of stage also reaches platforms in the middle of the
	// wave.
	m_vel.X = s;
	if (dy < -0.25f * D && m_prePlatform)
		m_prePlatform->SetA(0.0f, -MAGGOT_PLATFORM_ACCELERATE_Y);
}

bool CMaggotPlatform::IsFarFromCamera() const
{
	RunningLevel* level = Level();
	// Without a level there is no camera to measure from, so the platform counts as gone.
	if (!level)
		return true;
	const irr::core::vector2df cam = level->GetViewCentre();
	const irr::core::rect<float> reach(cam.X - kDeadReachX, cam.Y - kDeadReachY, cam.X + kDeadReachX, cam.Y + kDeadReachY);
	irr::core::rect<irr::s32> box = const_cast<CMaggotPlatform*>(this)->GetActorColBoxInWorld();
	// The whole box must lie beyond one edge. With the camera at (1000, 500) the reach spans x
	// from 180 to 1820 and y from -40 to 1040.
	return static_cast<float>(box.LowerRightCorner.X) < reach.UpperLeftCorner.X ||
		   static_cast<float>(box.UpperLeftCorner.X) > reach.LowerRightCorner.X ||
		   static_cast<float>(box.LowerRightCorner.Y) < reach.UpperLeftCorner.Y ||
		   static_cast<float>(box.UpperLeftCorner.Y) > reach.LowerRightCorner.Y;
}

// States

namespace
{

// Has no condition, so the init state hands over to the move state at its first check.
CState* InitCheck(CStateMachine*)
{
	return CMaggotPlatformStateMove::GetSingletonPtr();
}

CState* MoveCheck(CStateMachine* machine)
{
	return CMaggotPlatform::CastPointer(machine)->GetHP() < 1 ? CMaggotPlatformStateDead::GetSingletonPtr() : nullptr;
}

} // namespace

CMaggotPlatformStateInit::CMaggotPlatformStateInit()
{
	AddCheck(InitCheck);
}

void CMaggotPlatformStateInit::Enter(CStateMachine* machine)
{
	CMaggotPlatform::CastPointer(machine)->SetV(0.0f, 0.0f);
}

void CMaggotPlatformStateInit::Update(CStateMachine*) {}

CMaggotPlatformStateMove::CMaggotPlatformStateMove()
{
	AddCheck(MoveCheck);
}

void CMaggotPlatformStateMove::Enter(CStateMachine* machine)
{
	CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
	platform->m_update = true;
	platform->m_visible = true;
}

void CMaggotPlatformStateMove::Update(CStateMachine* machine)
{
	CMaggotPlatform::CastPointer(machine)->Move();
	CActorState::Update(machine);
}

CMaggotPlatformStateDead::CMaggotPlatformStateDead() {}

// Zeroing the velocity ends the drift, leaving only the vertical acceleration to move the
// platform. The camera lock is released at once, not when the fall is over.
void CMaggotPlatformStateDead::Enter(CStateMachine* machine)
{
	CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
	platform->SetV(0.0f, 0.0f);
	platform->SetA(0.0f, CMaggotPlatform::MAGGOT_PLATFORM_DEAD_ACCELERATE_Y);
	platform->DestroyCameraLock();
}

void CMaggotPlatformStateDead::Update(CStateMachine* machine)
{
	CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
	if (platform->m_bDisabled)
		return;
	if (platform->IsFarFromCamera())
	{
		platform->SetHP(0);
		// Also makes CheckActivate refuse the platform, which keeps a fallen one from being
		// recycled.
		platform->m_bDisabled = true;
		platform->m_update = false;
		platform->m_visible = false;
		return;
	}
	CActorState::Update(machine);
}

void CMaggotPlatformStateInit::Exit(CStateMachine*) {}
void CMaggotPlatformStateMove::Exit(CStateMachine*) {}
void CMaggotPlatformStateDead::Exit(CStateMachine*) {}
