/*
 * Runs a fixed set of pooled shells whose m_update flag doubles as the "in flight" mark. Init must
 * come first, as it fills the slots; Play then takes a slot with the flag clear, Update moves it
 * and clears the flag once it drops below the view, and Draw skips the free ones. The spin angles
 * sit in a parallel array under the same index. Release empties the slots, and the destructor
 * calls it too.
 */
#include "BulletShell.h"

#include "CAttachActor.h"
#include "Game.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

namespace
{

constexpr int SHELL_ANIM = 7;
constexpr float SHELL_GRAVITY = 2200.0f;
constexpr float SHELL_SPIN_STEP = 0.5f;
constexpr float SHELL_OUT_OF_VIEW = 200.0f;

Physics* World()
{
	return Singleton<Physics>::GetSingletonPtr();
}

} // namespace

BulletShell::BulletShell()
{
	for (int i = 0; i < SHELL_COUNT; ++i)
	{
		m_shells[i] = nullptr;
		m_spins[i] = 0.0f;
	}
}

BulletShell::~BulletShell()
{
	Release();
}

bool BulletShell::Init()
{
	CAttachActorManager* pool = Singleton<CAttachActorManager>::GetSingletonPtr();
	for (int i = 0; i < SHELL_COUNT; ++i)
	{
		// A slot filled by an earlier Init is used again, so repeated calls take no further shells
		// from the pool.
		if (!m_shells[i])
			m_shells[i] = pool->CreateAttachActor();
		CAttachActor* shell = m_shells[i];
		if (!shell->Load("data/2d/lv_common/bonus.bsprite", true))
			return false;
		shell->Activate();
		shell->m_groundKind = ATTACH_GROUND_BOUNCE_KEEP_X;
		shell->SetAnimation(SHELL_ANIM, 1, true);
		shell->m_update = false;
		shell->m_visible = false;
		shell->m_autoAimMask = 0;
		shell->InitActorColBox();
		shell->ChangeState(ShellFlightState::GetSingletonPtr());
		World()->AddActor(shell);
		m_spins[i] = 0.0f;
	}
	return true;
}

bool BulletShell::Release()
{
	for (CAttachActor*& shell : m_shells)
	{
		if (!shell)
			continue;
		// Either singleton may already be gone when the destructor gets here, so each is tested
		// before use.
		if (Singleton<Physics>::msSingleton)
			World()->RemoveActor(shell);
		shell->ChangeState(nullptr);
		shell->m_bActive = false;
		if (Singleton<CAttachActorManager>::msSingleton)
			Singleton<CAttachActorManager>::msSingleton->ReleaseAttachActor(shell);
		// The loop variable is a reference, so this clears the slot itself and a second Release
		// skips it.
		shell = nullptr;
	}
	return true;
}

void BulletShell::Reset()
{
	for (int i = 0; i < SHELL_COUNT; ++i)
	{
		if (m_shells[i])
		{
			m_shells[i]->m_update = false;
			m_shells[i]->m_visible = false;
		}
		m_spins[i] = 0.0f;
	}
}

void BulletShell::Play(float x, float y, float z, irr::core::vector2d<float> direction)
{
	if (Math::Rand(0, 100, 0) <= 89)
		return;
	for (int i = 0; i < SHELL_COUNT; ++i)
	{
		CAttachActor* shell = m_shells[i];
		// With all seven in flight nothing is thrown; no shell is cut short for a new one.
		if (!shell || shell->m_update)
			continue;
		shell->m_update = true;
		shell->m_visible = true;
		shell->SetPosition(x, y, z);
		// A shot to the right (X = 1) with a roll of 100 gives -300, so the shell flies left.
		shell->SetV(static_cast<float>(Math::Rand(0, 400, 0) + 200) * -direction.X, 0.0f);
		shell->SetA(0.0f, SHELL_GRAVITY);
		m_spins[i] = -direction.X;
		return;
	}
}

void BulletShell::Update(float dt)
{
	float limit = SHELL_OUT_OF_VIEW;
	if (Game::m_Curlevel)
		limit += Game::m_Curlevel->m_camera.GetCameraRect().LowerRightCorner.Y;
	for (int i = 0; i < SHELL_COUNT; ++i)
	{
		CAttachActor* shell = m_shells[i];
		if (!shell || !shell->m_update)
			continue;
		// The qualified call runs the base update directly, past any override in the shell's own
		// class.
		shell->CActor::Update();
		// The step is per call and not scaled by dt. The angle grows away from zero, so the sign
		// set by Play lasts: -1, -1.5, -2. A zero start turns the positive way.
		m_spins[i] += m_spins[i] >= 0.0f ? SHELL_SPIN_STEP : -SHELL_SPIN_STEP;
		if (shell->m_posY > limit)
		{
			shell->m_update = false;
			shell->m_visible = false;
			// Play does not set these flags, so they are put back here for the next flight.
			shell->m_bMoving = true;
			shell->m_bHitFromAbove = false;
			shell->m_autoAimMask = 0;
		}
	}
}

void BulletShell::Draw()
{
	for (int i = 0; i < SHELL_COUNT; ++i)
	{
		CAttachActor* shell = m_shells[i];
		if (!shell || !shell->m_update || !shell->m_sprite)
			continue;
		irr::core::quaternion q;
		q.fromAngleAxis(m_spins[i], irr::core::vector3df(0.0f, 0.0f, 1.0f));
		RenderFX& fx = shell->GetRenderFX();
		fx.SetRotate(q);
		// The pivot follows the shell, so it turns about its own position.
		fx.m_pivotX = shell->m_posX;
		fx.m_pivotY = shell->m_posY;
		shell->AnimObject2D::Draw();
	}
}

int BulletShell::GetFlyingCount() const
{
	int count = 0;
	for (const CAttachActor* shell : m_shells)
		if (shell && shell->m_update)
			++count;
	return count;
}
