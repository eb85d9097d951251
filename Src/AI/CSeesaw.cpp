/*
 * Runs a board that either tilts from side to side or is pressed down like a spring, chosen by the
 * angle in its record. Contacts only raise flags for the hero and the companion; swaying works
 * from those flags, while the spring tests the heroes' boxes directly. The rest state leads to
 * pressing or swaying: pressing returns to rest once its release animation ends, while swaying
 * moves through its own phases and adds no check that leaves it. Activation must come before the
 * states run, because it reads the angle and length they depend on.
 */
#include "CSeesaw.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CDuzi.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"

#include <box2d/box2d.h>
#include <irrlicht/quaternion.h>

#include <cmath>
#include <cstdlib>

float CSeesaw::SEESAW_SWAY_SPEED_ANGLE = 360.0f;
float CSeesaw::SEESAW_SWAY_FLITTER_ANGLE = 5.0f;
float CSeesaw::SEESAW_PHYSICS_RECTIFICATION = 50.0f;
float CSeesaw::SEESAW_PRESS_ANGLE = -5.0f;
float CSeesaw::SEESAW_PRESS_ACTUAL_ANGLE = -3.0f;

namespace
{
constexpr float kDegToRad = 0.0174533f;
constexpr int kUponDrop = 20;
constexpr int kMaxPressers = 2;

CSeesaw* Board(CStateMachine* m)
{
	return ActorFamily::CastByTag<CSeesaw>(m, CSeesaw::TAG);
}

irr::core::position2d<irr::s32> Centre(const irr::core::rect<irr::s32>& r)
{
	return irr::core::position2d<irr::s32>((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2,
		(r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2);
}

// Every sound of the board is its marked one: each stops the one before and plays from the start.
void PlayMarked(CSeesaw* board, const char* name)
{
	board->playSound(name, false, true, true, 0);
}

CState* InitToPress(CStateMachine* m)
{
	CSeesaw* board = Board(m);
	if (!board->IsSpringBoard())
		return nullptr;
	for (int i = 0; i < ActorFamily::MainPlayerCount() && i < kMaxPressers; ++i)
		if (board->IsActorUpon(ActorFamily::MainPlayer(i)))
		{
			board->m_bPress[i] = true;
			return CSeesawStatePress::GetSingletonPtr();
		}
	return nullptr;
}

CState* InitToSway(CStateMachine* m)
{
	CSeesaw* board = Board(m);
	return !board->IsSpringBoard() && board->m_bHeroOn ? CSeesawStateSway::GetSingletonPtr() : nullptr;
}

CState* PressToInit(CStateMachine* m)
{
	return Board(m)->m_bReleaseEnded ? CSeesawStateInit::GetSingletonPtr() : nullptr;
}
} // namespace

CSeesaw::CSeesaw()
{
	m_type = TAG;
	m_needleProps = ShapeProperties();
	m_needleProps.m_pActor = this;
	m_needleProps.m_dirMask = 0;
	m_needleProps.m_damage = 0;
	CSeesaw::Init();
}

CSeesaw::~CSeesaw()
{
	CSeesaw::Release();
}

// The pool is made once and only emptied on later calls. Update and ReceiveMsg use it without a
// test, so after Release this must run again before either.
bool CSeesaw::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	m_pMsgPool->CleanMsgPool();
	RefreshLua();
	return true;
}

bool CSeesaw::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	return true;
}

void CSeesaw::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "seesaw_params"))
	{
		SEESAW_SWAY_SPEED_ANGLE = getConfigValue<float>("SEESAW_SWAY_SPEED_ANGLE", "seesaw_params");
		SEESAW_SWAY_FLITTER_ANGLE = getConfigValue<float>("SEESAW_SWAY_FLITTER_ANGLE", "seesaw_params");
		SEESAW_PHYSICS_RECTIFICATION = getConfigValue<float>("SEESAW_PHYSICS_RECTIFICATION", "seesaw_params");
	}
}

void CSeesaw::Activate()
{
	CActor::Activate();
	m_fConfigAngle = static_cast<float>(m_params[SEESAW_ANGLE]);
	// The angle must be stored first, since IsSpringBoard compares it. The comparison is exact: a
	// parameter of -5 converts to precisely the default press angle.
	if (IsSpringBoard())
		CalcAndSetPress(SEESAW_PRESS_ACTUAL_ANGLE);
	else
		m_fLength = static_cast<float>(GetFrameWidth(0));
	m_pDuzi = nullptr;
	ChangeState(CSeesawStateInit::GetSingletonPtr());
}

void CSeesaw::Update()
{
	CActor::Update();
	m_pMsgPool->CleanMsgPool();
}

irr::core::position2d<float> CSeesaw::GetPhysicsPos()
{
	const irr::core::position2d<irr::s32> c = Centre(GetActorColBoxInWorld());
	return irr::core::position2d<float>(static_cast<float>(c.X), static_cast<float>(c.Y));
}

void CSeesaw::CreatePhysics(b2World* world)
{
	if (m_pBody || !world)
		return;
	CreateBody(world);
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const float hw = static_cast<float>((box.LowerRightCorner.X - box.UpperLeftCorner.X) / 2);
	const float hh = static_cast<float>((box.LowerRightCorner.Y - box.UpperLeftCorner.Y) / 2);
	const float r = SEESAW_PHYSICS_RECTIFICATION;
	auto add = [&](const b2Vec2 (&corners)[4], irr::u16 category, ShapeProperties* props) {
		b2PolygonShape polygon;
		polygon.Set(corners, 4);
		b2FixtureDef fixture;
		fixture.shape = &polygon;
		fixture.density = 1.0f;
		fixture.filter.categoryBits = category;
		fixture.userData.pointer = reinterpret_cast<uintptr_t>(props);
		return m_pBody->CreateFixture(&fixture);
	};
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	// With y pointing down, a 200 x 20 box and the default rectification of 50 give hw 100 and hh
	// 10: the top edge lies at 0 and the bottom at 70, drawn in by 10 px on each side. The
	// rectification thus deepens the body below the surface.
	const b2Vec2 board[4] = {b2Vec2(-hw, -hh + 10), b2Vec2(hw, -hh + 10), b2Vec2(hw - 10, hh + r + 10), b2Vec2(-hw + 10, hh + r + 10)};
	m_pShape = add(board, 2, &m_shapeProps);
	// For the same box this zone spans -130 to -10, from well above the board down to just over
	// its surface.
	const b2Vec2 needle[4] = {b2Vec2(-hw, -hh - 120), b2Vec2(hw, -hh - 120), b2Vec2(hw, hh - 20), b2Vec2(-hw, hh - 20)};
	m_pNeedleShape = add(needle, 1, &m_needleProps);
	m_pBody->ResetMassData();
}

void CSeesaw::DestroyPhysics(b2World* world)
{
	CActor::DestroyPhysics(world);
	m_pNeedleShape = nullptr;
}

void CSeesaw::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!contact || (m_pNeedleShape && (contact->shape1 == m_pNeedleShape || contact->shape2 == m_pNeedleShape)))
		return;
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	const ShapeProperties* props = GetShapeProperties(shape);
	CActor* other = props ? props->m_pActor : nullptr;
	if (!other)
		return;
	// The normal from the board toward the other body: negative y when it lies above.
	const irr::core::vector2d<float> up = -ActorFamily::NormalTowardActor(shape, contact);
	if (other->GetType() == HERO_TAG)
	{
		// A hero lands only with his main shape, from above and moving down; a touch by another of
		// his fixtures, from the side or while rising leaves the flag alone.
		const bool lowerShape = other->m_pShape && shape != other->m_pShape;
		if (lowerShape || !(up.Y < 0.0f) || !(other->GetV().Y > 0.0f))
			return;
		// The first hero keeps the board: another cannot take over m_pBoundActor until the flag is
		// lowered.
		if (m_bHeroOn && m_pBoundActor && m_pBoundActor != other)
			return;
		m_bHeroOn = true;
		m_pBoundActor = other;
	}
	else if (other->GetType() == CDuzi::TAG)
	{
		if (!m_pDuzi)
			m_pDuzi = other;
		if (up.Y < 0.0f && other->GetV().Y > 0.0f)
			m_bDuziOn = true;
	}
}

bool CSeesaw::IsNeedleShape(b2Fixture* shape, int player) const
{
	return IsSpringBoard() && player >= 0 && player < kMaxPressers && m_bPress[player] && shape && shape == m_pNeedleShape;
}

// Lowers the actor's box by 20 px so that one standing just above the board still overlaps it,
// then demands that his centre lie within half the board's width and that he is not rising.
bool CSeesaw::IsActorUpon(CActor* actor)
{
	if (!actor || !actor->m_visible)
		return false;
	irr::core::rect<irr::s32> a = actor->GetActorColBoxInWorld();
	a.UpperLeftCorner.Y += kUponDrop;
	a.LowerRightCorner.Y += kUponDrop;
	const irr::core::rect<irr::s32> b = GetActorColBoxInWorld();
	if (!a.isRectCollided(b))
		return false;
	const irr::core::position2d<irr::s32> ca = Centre(a), cb = Centre(b);
	if (std::abs(ca.X - cb.X) >= b.getWidth() / 2)
		return false;
	// Subtracting the drop again compares the unshifted boxes: the feet must be above the board's
	// centre line. With the board's centre at 500 and an actor 80 high, a centre of 455 gives -45,
	// below -40, and passes; 465 gives -35 and fails.
	if (ca.Y - cb.Y - kUponDrop >= -(a.getHeight() / 2))
		return false;
	return actor->GetV().Y >= 0.0f;
}

// Not the exact opposite of IsActorUpon: there is no overlap or height test, so a hero already
// counted stays until he goes sideways past half the width or rises. At exactly half the width he
// is neither upon nor gone.
bool CSeesaw::IsActorLeave(CActor* actor)
{
	if (!actor || !actor->m_visible)
		return true;
	irr::core::rect<irr::s32> a = actor->GetActorColBoxInWorld();
	a.UpperLeftCorner.Y += kUponDrop;
	a.LowerRightCorner.Y += kUponDrop;
	const irr::core::rect<irr::s32> b = GetActorColBoxInWorld();
	if (std::abs(Centre(a).X - Centre(b).X) > b.getWidth() / 2)
		return true;
	return actor->GetV().Y < 0.0f;
}

float CSeesaw::DisBetweenActorAndCenter(int which)
{
	CActor* actor = which == 0 ? m_pBoundActor : m_pDuzi;
	if (!actor)
		return 0.0f;
	const float dx = static_cast<float>(Centre(actor->GetActorColBoxInWorld()).X - Centre(GetActorColBoxInWorld()).X);
	const int degrees = std::abs(static_cast<int>(m_fCurAngle));
	// Dividing by the cosine turns the horizontal gap into a length along the tilted board: 87 px
	// at 30 degrees gives about 100. The sign survives, negative meaning left of the centre, and a
	// missing actor counts as being at the centre.
	return dx / std::cos(static_cast<float>(degrees) * kDegToRad);
}

void CSeesaw::CalcAndSetDuzi()
{
	if (IsSpringBoard())
		m_fThrowAngle = 0.0f;
	else
	{
		m_fThrowAngle = m_fCurAngle + 90.0f;
		// The offset as a signed share of half the length: on a board 200 long, 50 px right of the
		// centre gives 0.5 and the right end 1. A zero length yields 0 instead of a division by
		// zero.
		m_fThrowFactor = m_fLength > 0.0f ? 2.0f * DisBetweenActorAndCenter(1) / m_fLength : 0.0f;
	}
}

void CSeesaw::SendMsgToDuzi()
{
	// The message carries the board itself, so its throw values are brought up to date before it
	// is sent.
	CalcAndSetDuzi();
	CDuzi* duzi = CDuzi::LevelCompanion();
	// A seesaw sends without testing where the companion stands, because the sway state has
	// already checked his flag and side.
	if (!duzi || !(IsActorUpon(duzi) || !IsSpringBoard()))
		return;
	MZ_MESSAGE_PACK pack(TAG, -1, 0, 0, this);
	duzi->ReceiveMsg(pack);
}

void CSeesaw::CalcAndSetSway(float degrees)
{
	irr::core::quaternion q;
	q.fromAngleAxis(degrees * kDegToRad, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	RenderFX& fx = GetRenderFX();
	fx.SetRotate(q);
	const irr::core::position2d<float> pivot = GetPhysicsPos();
	fx.m_pivotX = pivot.X;
	fx.m_pivotY = pivot.Y;
	m_angle = degrees * kDegToRad;
}

void CSeesaw::CalcAndSetPress(float degrees)
{
	m_angle = degrees * kDegToRad;
}

// Contacts only raise the flags, so this lowers them while the board sways: past its end, or
// moving up. Distances are cut to whole pixels, so on a board 200 long 100.9 still counts as on.
void CSeesaw::ClearCollideState()
{
	const float half = m_fLength / 2.0f;
	if (m_pBoundActor && (std::abs(static_cast<int>(DisBetweenActorAndCenter(0))) > half || m_pBoundActor->GetV().Y < 0.0f))
		m_bHeroOn = false;
	if (m_pDuzi && (std::abs(static_cast<int>(DisBetweenActorAndCenter(1))) > half || m_pDuzi->GetV().Y < 0.0f))
		m_bDuziOn = false;
}

void CSeesaw::ResetSwayState()
{
	m_fSwaySpeed = 0.0f;
	// Arms the single flick-back for the next swing.
	m_bBounce = true;
}

// ---------------------------------------------------------------------------------------------

CSeesawStateInit::CSeesawStateInit()
{
	AddCheck(InitToPress);
	AddCheck(InitToSway);
}

void CSeesawStateInit::Enter(CStateMachine* m)
{
	CSeesaw* board = Board(m);
	board->m_fCurAngle = board->m_fConfigAngle;
	if (board->IsSpringBoard())
	{
		board->SetAnimation(CSeesaw::ANIM_SPRING_REST, 1, true);
		board->m_bPress[0] = board->m_bPress[1] = false;
	}
	else
	{
		board->m_bHeroOn = board->m_bDuziOn = false;
		board->SetAnimation(CSeesaw::ANIM_SEESAW, 1, true);
		board->CalcAndSetSway(board->m_fConfigAngle);
	}
}

void CSeesawStateInit::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CSeesawStateInit::Exit(CStateMachine*) {}

CSeesawStatePress::CSeesawStatePress()
{
	AddCheck(PressToInit);
}

void CSeesawStatePress::Enter(CStateMachine* m)
{
	CSeesaw* board = Board(m);
	board->SetAnimation(CSeesaw::ANIM_PRESS, 1, true);
	board->m_bReleaseEnded = false;
	PlayMarked(board, "SFX/SCOOTER2");
}

void CSeesawStatePress::Update(CStateMachine* m)
{
	CSeesaw* board = Board(m);
	const int players = std::min(ActorFamily::MainPlayerCount(), kMaxPressers);
	if (board->m_anim == CSeesaw::ANIM_PRESS)
	{
		for (int i = 0; i < players; ++i)
		{
			CWormBase* hero = ActorFamily::MainPlayer(i);
			if (board->m_bPress[i])
				board->m_bPress[i] = !board->IsActorLeave(hero);
			else
				board->m_bPress[i] = board->IsActorUpon(hero);
		}
		if (!board->m_bPress[0] && !board->m_bPress[1])
		{
			board->SendMsgToDuzi();
			// Springs back from the depth it was pressed to.
			const float played = board->m_animTime;
			board->SetAnimation(CSeesaw::ANIM_RELEASE, 1, true);
			// The release starts at the mirror point of the press: left 120 ms into a 300 ms
			// press, it starts at 180 and has 120 to go. The time played is read before
			// SetAnimation and the total after it, so that each belongs to the right animation.
			board->SetAnimationTime(std::max(0.0f, board->GetCurrentAnimationTotalTime() - played));
			PlayMarked(board, "SFX/WORMHOP");
		}
	}
	else if (board->m_anim == CSeesaw::ANIM_RELEASE)
	{
		bool pressed = false;
		for (int i = 0; i < players; ++i)
			if (board->IsActorUpon(ActorFamily::MainPlayer(i)))
				pressed = board->m_bPress[i] = true;
		if (pressed)
		{
			// Pressed again on its way back: down again from the depth it had come back to.
			const float played = board->m_animTime;
			board->SetAnimation(CSeesaw::ANIM_PRESS, 1, true);
			board->SetAnimationTime(std::max(0.0f, board->GetCurrentAnimationTotalTime() - played));
			PlayMarked(board, "SFX/SCOOTER2");
			level_trace("level: seesaw %d pressed again as it springs back, %.0f of %.0f ms back\n", board->m_ID, played,
				board->GetCurrentAnimationTotalTime());
		}
		else if (board->HasEnded())
			board->m_bReleaseEnded = true;
	}
	CActorState::Update(m);
}

void CSeesawStatePress::Exit(CStateMachine*) {}

CSeesawStateSway::CSeesawStateSway() {}

void CSeesawStateSway::Enter(CStateMachine* m)
{
	CSeesaw* board = Board(m);
	board->m_nPhase = board->m_fConfigAngle > 0.0f ? CSeesaw::PHASE_REST_POSITIVE : CSeesaw::PHASE_REST_NEGATIVE;
	board->ResetSwayState();
}

void CSeesawStateSway::Update(CStateMachine* m)
{
	CSeesaw* b = Board(m);
	const float dt = static_cast<float>(GameClockStep()) / 1000.0f;
	const float a = static_cast<float>(std::abs(static_cast<int>(b->m_fConfigAngle)));
	const float d0 = b->DisBetweenActorAndCenter(0);
	const float d1 = b->DisBetweenActorAndCenter(1);
	const bool h = b->m_bHeroOn, c = b->m_bDuziOn;
	auto swingTo = [&](int phase, bool bounce, bool throwIt) {
		PlayMarked(b, "SFX/CLOSE2"); // a board turning over again clicks again
		level_trace("level: seesaw %d tips to the %s under the hero at %.0f%s\n", b->m_ID,
			phase == CSeesaw::PHASE_TO_NEGATIVE ? "left" : "right", b->m_pBoundActor ? b->m_pBoundActor->m_posX : 0.0f,
			bounce ? ", turned back in its swing" : "");
		b->m_nPhase = phase;
		if (bounce)
			b->m_bBounce = true;
		if (throwIt)
			b->SendMsgToDuzi();
	};
	auto advance = [&]() {
		// At the default 360 degrees per second, a 16 ms step turns the board by 5.76 degrees, so
		// it can overshoot its end; the rest branches then set the exact angle.
		b->m_fCurAngle += b->m_fSwaySpeed * dt;
		b->CalcAndSetSway(b->m_fCurAngle);
	};
	// While a hero is on, his side sets the direction every frame; once he is off, the last speed
	// stays and carries the swing to its end.
	if (h)
		b->m_fSwaySpeed = d0 <= 0.0f ? -CSeesaw::SEESAW_SWAY_SPEED_ANGLE : CSeesaw::SEESAW_SWAY_SPEED_ANGLE;
	switch (b->m_nPhase)
	{
	case CSeesaw::PHASE_REST_POSITIVE:
		if (h && d0 < 0.0f)
			swingTo(CSeesaw::PHASE_TO_NEGATIVE, false, c && d1 > 0.0f);
		break;
	case CSeesaw::PHASE_TO_NEGATIVE:
		if (h && d0 > 0.0f)
			swingTo(CSeesaw::PHASE_TO_POSITIVE, true, c && d1 < 0.0f);
		else if (b->m_fCurAngle <= -a)
		{
			if (b->m_bBounce)
			{
				// A swing from rest, or one turned back on its way, flicks back once from the end it reaches.
				level_trace("level: seesaw %d bounces back from its left end\n", b->m_ID);
				// With an angle of 20 and the default flitter of 5, reaching -20 puts the board
				// back to -15; it swings to the end once more and, the flag now being spent, comes
				// to rest.
				b->m_fCurAngle = -a + CSeesaw::SEESAW_SWAY_FLITTER_ANGLE;
				b->m_bBounce = false;
			}
			else
			{
				b->ResetSwayState();
				b->m_fCurAngle = -a;
				b->CalcAndSetSway(-a);
				b->m_nPhase = CSeesaw::PHASE_REST_NEGATIVE;
			}
		}
		else
			advance();
		break;
	case CSeesaw::PHASE_TO_POSITIVE:
		if (h && d0 < 0.0f)
			swingTo(CSeesaw::PHASE_TO_NEGATIVE, true, c && d1 > 0.0f);
		else if (b->m_fCurAngle >= a)
		{
			if (b->m_bBounce)
			{
				// A swing from rest, or one turned back on its way, flicks back once from the end it reaches.
				level_trace("level: seesaw %d bounces back from its right end\n", b->m_ID);
				b->m_fCurAngle = a - CSeesaw::SEESAW_SWAY_FLITTER_ANGLE;
				b->m_bBounce = false;
			}
			else
			{
				b->ResetSwayState();
				b->m_fCurAngle = a;
				b->CalcAndSetSway(a);
				b->m_nPhase = CSeesaw::PHASE_REST_POSITIVE;
				if (c && d1 < 0.0f)
					b->SendMsgToDuzi();
			}
		}
		else
			advance();
		break;
	case CSeesaw::PHASE_REST_NEGATIVE:
		if (h && d0 > 0.0f)
			swingTo(CSeesaw::PHASE_TO_POSITIVE, false, c && d1 < 0.0f);
		break;
	default:
		break;
	}
	// Runs after the phases, which work on the copies h and c taken at the top: a flag lowered
	// here takes effect in the next frame.
	b->ClearCollideState();
	CActorState::Update(m);
}

void CSeesawStateSway::Exit(CStateMachine*) {}
