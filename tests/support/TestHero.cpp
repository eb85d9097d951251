/*
 * Turns the game keys into a speed and a position each frame, then lets ground contacts and slope
 * messages correct that position. CheckCollision and ReceiveMsg lift him out of the ground and
 * note it in m_bGroundSeen and m_landingSpeed; the next Update takes both over, clears them, and
 * decides from them on dust, jumping and animation. Y grows downward, so a jump is a negative
 * speed.
 */
#include "TestHero.h"

#include "CEffectManager.h"
#include "CLinePhysics.h"
#include "GSLevel.h"
#include "CMessagePool.h"
#include "CMySoundManager.h"
#include "Game.h"
#include "GameClock.h"
#include "Keyboard.h"
#include "Physics.h"
#include "Root.h"

#include <box2d/b2_fixture.h>

#include <cmath>

namespace
{

Keyboard* GameKeys()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetKeyBoard() : nullptr;
}

bool IsSlope(int kind)
{
	return kind == LINE_TYPE_4 || kind == LINE_TYPE_8 || kind == LINE_TYPE_16;
}

} // namespace

TestHero::TestHero()
{
	m_type = MZ_TAG_HERO;
}

void TestHero::InitActorColBox()
{
	// The base call comes first: m_pShapeDef must be set when it returns, and the box written
	// below has to be the last word.
	CActor::InitActorColBox();
	ActorShapeDef& def = *m_pShapeDef;
	def.m_vertexCount = 4;
	def.m_vertices[0].set(-18.0f, -70.0f);
	def.m_vertices[1].set(18.0f, -70.0f);
	def.m_vertices[2].set(18.0f, 0.0f);
	def.m_vertices[3].set(-18.0f, 0.0f);
}

void TestHero::Activate()
{
	CWormBase::Activate();
	m_bOnGround = false;
	m_bGroundSeen = false;
	m_testState = TEST_AIR;
	SetAnimation(TEST_AIR, -1, true);
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->AddActor(this, false, true);
}

void TestHero::InActivate()
{
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->RemoveActor(this);
	CWormBase::InActivate();
}

void TestHero::Update()
{
	if (!m_bActive)
		return;
	// The clock step is in milliseconds: 20 gives 0.02 s, a walk of 8.4 px.
	const float dt = static_cast<float>(GameClockStep()) / 1000.0f;
	// Takes over what was reported since the last update; without a new report he counts as in the
	// air next time.
	m_bOnGround = m_bGroundSeen;
	m_bGroundSeen = false;

	// A hard landing raises dust at his feet.
	if (m_bOnGround && m_landingSpeed >= LANDING_DUST_SPEED)
		if (RunningLevel* level = Game::m_Curlevel)
			if (level->m_pEffectManager)
				if (CEffect* dust = level->m_pEffectManager->GetEffect(CEffect::EFFECT_DUST))
					dust->Play(m_posX, m_posY, m_posZ, 0);
	// Cleared so that one landing raises dust once. From rest, a fall of about 69 px reaches the
	// 600 px/s needed.
	m_landingSpeed = 0.0f;

	Keyboard* keys = GameKeys();
	const bool left = keys && keys->IsKeyDown(GAME_KEY_LEFT);
	const bool right = keys && keys->IsKeyDown(GAME_KEY_RIGHT);
	// Both keys together cancel out, as neither does.
	m_vel.X = left == right ? 0.0f : (right ? WALK_SPEED : -WALK_SPEED);
	if (m_vel.X != 0.0f)
		SetFace2(m_vel.X > 0.0f);

	// An upward speed is kept, so ground still touched at take-off does not swallow the jump.
	if (m_bOnGround && m_vel.Y >= 0.0f)
		m_vel.Y = 0.0f;
	if (m_bOnGround && keys && keys->WasKeyPressed(GAME_KEY_JUMP))
	{
		m_vel.Y = -JUMP_SPEED;
		m_bOnGround = false;
		playSound("SFX/WORMHOP");
	}
	// Gravity also while standing: the small sink each frame keeps the ground contact alive.
	m_vel.Y += GRAVITY * dt;
	if (m_vel.Y > MAX_FALL)
		m_vel.Y = MAX_FALL;
	// Standing with a 20 ms step, he has 52 px/s here and sinks 1.04 px, which the ground then
	// takes back.
	SetPosition(m_posX + m_vel.X * dt, m_posY + m_vel.Y * dt, m_posZ);

	const TEST_STATE state = !m_bOnGround ? TEST_AIR : (m_vel.X != 0.0f ? TEST_WALK : TEST_STAND);
	if (state != m_testState)
	{
		m_testState = state;
		SetAnimation(state, -1, true);
	}
	CleanAttackerInfo();
	CActor::Update(static_cast<float>(GameClockStep()));
	if (m_pSounds)
		m_pSounds->MySoundUpdate();
}

void TestHero::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!shape || !contact || !m_bActive)
		return;
	const ShapeProperties* props = GetShapeProperties(shape);
	if (props && props->m_pActor)
		return; // another actor: the test hero walks through
	// Contacts of the same clock time share the push totals; a new time starts them from zero.
	const unsigned step = GameClockTime();
	if (step != m_pushStep)
	{
		m_pushStep = step;
		m_pushUp = m_pushDown = m_pushLeft = m_pushRight = 0.0f;
	}
	// The normal points from the first shape to the second: turned to point from the ground to him.
	irr::core::vector2d<float> out = contact->normal;
	if (contact->shape2 == shape)
		out = -out;
	const float depth = -contact->separation;
	if (depth <= 0.0f)
		return;
	// 0.7 splits the directions at about 45 degrees: steeper ground counts as a wall.
	if (out.Y < -0.7f)
	{
		// Ground below.
		if (depth > m_pushUp)
		{
			// Only the part beyond the deepest push so far is applied: depths 3 and then 5 move
			// him 3 and 2, not 8.
			m_posY -= depth - m_pushUp;
			m_pushUp = depth;
		}
		if (m_vel.Y > 0.0f)
		{
			if (m_vel.Y > m_landingSpeed)
				m_landingSpeed = m_vel.Y;
			m_vel.Y = 0.0f;
		}
		m_bGroundSeen = true;
	}
	else if (out.Y > 0.7f)
	{
		// Ground above: the jump ends.
		if (depth > m_pushDown)
		{
			m_posY += depth - m_pushDown;
			m_pushDown = depth;
		}
		if (m_vel.Y < 0.0f)
			m_vel.Y = 0.0f;
	}
	else if (out.X < 0.0f)
	{
		// Walls leave m_vel.X alone, since Update sets it afresh from the keys.
		if (depth > m_pushLeft)
		{
			m_posX -= depth - m_pushLeft;
			m_pushLeft = depth;
		}
	}
	else if (depth > m_pushRight)
	{
		m_posX += depth - m_pushRight;
		m_pushRight = depth;
	}
}

void TestHero::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	// While he rises, slopes are ignored, or they would pull him back at take-off.
	if (!m_bActive || pack.m_tag != MZ_TAG_LINE_SYSTEM || !IsSlope(pack.m_kind) || m_vel.Y < 0.0f)
		return;
	// d: how far the slope lies below his feet (negative: his feet went below it).
	const float d = static_cast<float>(pack.m_param1);
	const float fall = m_vel.Y * static_cast<float>(GameClockStep()) / 1000.0f;
	// On the ground he may be drawn down up to 24 px to follow a falling slope; in the air only 1
	// px, so he does not snap to it early. Standing with a 20 ms step, d from -25.04 to 24 is
	// accepted.
	const float below = m_bOnGround ? SLOPE_STEP : 1.0f;
	if (d <= below && d >= -(fall + SLOPE_STEP))
	{
		m_posY += d;
		if (m_vel.Y > m_landingSpeed)
			m_landingSpeed = m_vel.Y;
		m_vel.Y = 0.0f;
		m_bGroundSeen = true;
	}
}
