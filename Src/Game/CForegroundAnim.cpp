/*
 * Keeps pools of looping sprites moving around the camera's view. Play does the first fill; after
 * that Update shifts the instances Play queued, moves the running ones, stops those CheckInactive
 * reports, lets UpdateAnimBuffer start replacements and then advances the animations. The derived
 * classes differ in where they start, refill and stop instances, while ActiveAnim is the common
 * way to claim a slot. World positions live in the sprite objects and screen-relative ones in
 * m_screenPos; a set m_update flag marks a slot as taken.
 */
#include "CForegroundAnim.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "Camera.h"
#include "DebugFlags.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Math.h"

#include <cmath>
#include <functional>

namespace
{

// How far outside the view the world-placed clouds are kept and refilled.
constexpr float kCloudBand = 400.0f;
// The same for the lava's screen-placed bubbles, and where they leave.
constexpr float kLavaBand = 50.0f;
constexpr float kLavaMargin = 100.0f;
// How far below the view the laboratory chains are kept filled.
constexpr float kLabBelow = 100.0f;

int RandRange(int a, int b)
{
	return Math::Rand(a, b, 0);
}

} // namespace

CForegroundAnim::CForegroundAnim(const Camera* camera)
	: m_velocity(), m_screenPos(), m_anims(), m_intervalMin(0), m_intervalMax(0), m_posMin(0.0f), m_posMax(0.0f),
	  m_posV0(0.0f), m_layer(FOREGROUND_LAYER_FRONT), m_lastIndex(0), m_camera(camera)
{
	GAME_ASSERT(camera, "camera");
	for (AnimObject2D*& a : m_anims)
	{
		a = new AnimObject2D();
		a->m_update = false;
	}
}

CForegroundAnim::~CForegroundAnim()
{
	for (AnimObject2D* a : m_anims)
		delete a;
}

bool CForegroundAnim::Load(const char* file, FOREGROUND_LAYER layer)
{
	for (AnimObject2D* a : m_anims)
		if (!file || !a->Load(file, true))
			return false;
	m_layer = layer;
	const int n = m_anims[0]->GetNumAnimations();
	if (n <= 0)
		return false;
	m_animProbability.clear();
	// The share is a whole-number division: three animations get 33 each, 99 in all. A draw beyond
	// the sum falls to animation 0 in ActiveAnim.
	for (int k = 0; k < n; ++k)
		m_animProbability.push_back(static_cast<float>(100u / static_cast<unsigned>(n)));
	return true;
}

// With four animations and 40 percent for one, the other three get (100 - 40) / 3 = 20 each. A
// later call shares everything out again.
bool CForegroundAnim::SetAnimProbability(int anim, float percent)
{
	const int n = static_cast<int>(m_animProbability.size());
	if (anim < 0 || anim >= n)
		return false;
	// With one animation there is nothing to share out.
	if (n > 1)
		for (int k = 0; k < n; ++k)
			m_animProbability[k] = (100.0f - percent) / static_cast<float>(n - 1);
	m_animProbability[anim] = percent;
	return true;
}

bool CForegroundAnim::IsRunning(int i) const
{
	return m_anims[i]->m_update;
}

int CForegroundAnim::GetRunningCount() const
{
	int n = 0;
	for (int i = 0; i < POOL_SIZE; ++i)
		n += IsRunning(i) ? 1 : 0;
	return n;
}

CForegroundAnim::View CForegroundAnim::GetView() const
{
	const irr::core::rect<float> r = m_camera->GetCameraRect();
	const float left = r.UpperLeftCorner.X, top = r.UpperLeftCorner.Y;
	const float right = r.LowerRightCorner.X, bottom = r.LowerRightCorner.Y;
	return {left, top, right, bottom, right - left, bottom - top};
}

int CForegroundAnim::FrameWidth(int i) const
{
	return m_anims[i]->GetFrameWidth(0);
}

int CForegroundAnim::FrameHeight(int i) const
{
	return m_anims[i]->GetFrameHeight(0);
}

int CForegroundAnim::RandInterval() const
{
	return RandRange(static_cast<int>(m_intervalMin), static_cast<int>(m_intervalMax));
}

// Claims the lowest idle slot, then walks the probabilities, subtracting each share the draw
// passes. With shares 20, 50, 30 and a draw of 65, 65 is not below 20 and becomes 45, which is
// below 50, so animation 1 plays.
int CForegroundAnim::ActiveAnim()
{
	int index = -1;
	for (int i = 0; i < POOL_SIZE && index < 0; ++i)
		if (!IsRunning(i))
			index = i;
	if (index < 0)
		return -1;
	int r = Math::Rand(99);
	int anim = -1;
	for (irr::u32 k = 0; k < m_animProbability.size() && anim < 0; ++k)
	{
		if (static_cast<float>(r) < m_animProbability[k])
			anim = static_cast<int>(k);
		else
			r = static_cast<int>(static_cast<float>(r) - m_animProbability[k]);
	}
	AnimObject2D* a = m_anims[index];
	a->SetAnimation(anim < 0 ? 0 : anim, -1, true);
	a->m_update = true;
	SetAnimInitPosition(index, m_posMin, m_posMax);
	return index;
}

// Keeps the height ActiveAnim gave the instance and replaces its x, setting screen and world x
// together so that both describe the same spot.
void CForegroundAnim::StartAtScreenX(float screenX)
{
	const int a = ActiveAnim();
	if (a < 0)
		return;
	m_screenPos[a].X = screenX;
	m_anims[a]->m_posX = GetView().left + screenX;
	m_anims[a]->m_posZ = 0.0f;
}

void CForegroundAnim::Update()
{
	// Instances placed by Play get the camera position added here before they are moved or tested
	// for leaving. Emptying the queue keeps the shift from repeating in the next frame.
	if (!m_cameraQueue.empty())
	{
		const float cx = static_cast<float>(m_camera->GetCameraPosX());
		const float cy = static_cast<float>(m_camera->GetCameraPosY());
		for (irr::u32 k = 0; k < m_cameraQueue.size(); ++k)
		{
			AnimObject2D* a = m_anims[m_cameraQueue[k]];
			a->m_posY += cy;
			a->m_posX += cx;
			a->m_posZ = 0.0f;
		}
		m_cameraQueue.set_used(0);
	}
	const float dt = static_cast<float>(GameClockStep());
	for (int i = 0; i < POOL_SIZE; ++i)
		if (IsRunning(i))
		{
			UpdateAnimPosition(i, m_velocity[i], dt);
			if (CheckInactive(i))
				m_anims[i]->m_update = false;
		}
	// The refill follows the stops so that a replacement can take a slot freed in the same frame.
	UpdateAnimBuffer();
	for (AnimObject2D* a : m_anims)
		if (a->m_update)
			a->Update(dt);
}

void CForegroundAnim::Draw()
{
	const View v = GetView();
	const float halfW = std::trunc(v.w / 2.0f), halfH = std::trunc(v.h / 2.0f);
	for (int i = 0; i < POOL_SIZE; ++i)
	{
		if (!IsRunning(i))
			continue;
		AnimObject2D* a = m_anims[i];
		if (m_layer != FOREGROUND_LAYER_FAR)
		{
			a->Draw();
			continue;
		}
		// The far layer draws relative to the view's centre, with m_screenPos.Y counted upwards
		// from the bottom edge. In a 480 x 320 view, (480, 100) becomes (480 - 240, 160 - 100) =
		// (240, 60). The world position is put back because later movement starts from it.
		const float x = a->m_posX, y = a->m_posY, z = a->m_posZ;
		a->SetPosition(m_screenPos[i].X - halfW, halfH - m_screenPos[i].Y, 0.0f);
		a->Draw();
		a->SetPosition(x, y, z);
	}
}

// Spreads the first instances over the view plus 400 pixels on both sides. With a view 480 wide
// the band is 1280; at speed 40 and an interval of 8000, travel is 320, so 4 fit and a count of 6
// is cut to 4. The loop makes up to twice that many starts, at most ten, so the second half lies
// beyond the band's right end.
void CForegroundAnim::Play(int count)
{
	if (count <= 0)
		return;
	const View v = GetView();
	const float left = v.left - kCloudBand, band = v.w + 2.0f * kCloudBand;
	const int r = RandInterval();
	const float travel = std::fabs(m_v.X) * static_cast<float>(r) / 1000.0f;
	// How many fit into the band at one interval's travel apart, at most count.
	const float fit = travel > 0.0f ? band / travel : static_cast<float>(count);
	const int k = fit >= static_cast<float>(count) ? count : static_cast<int>(fit);
	if (k <= 0)
		return;
	const int spacing = static_cast<int>(band / static_cast<float>(k));
	for (int i = 0; i < 2 * k && i <= 9; ++i)
	{
		const int a = ActiveAnim();
		if (a < 0)
			continue;
		m_screenPos[a].X = static_cast<float>(i) * band / static_cast<float>(k) + static_cast<float>(Math::Rand(spacing));
		m_anims[a]->m_posX = left + m_screenPos[a].X;
		m_anims[a]->m_posZ = 0.0f;
		Queue(a);
	}
}

// A speed of 30 and a step of 33 move the instance by 30 x 33 / 1000 = 0.99. m_screenPos stays
// untouched here.
void CForegroundAnim::UpdateAnimPosition(int index, const irr::core::vector2d<float>& velocity, float dt)
{
	AnimObject2D* a = m_anims[index];
	a->m_posY += velocity.Y * dt / 1000.0f;
	a->m_posX += velocity.X * dt / 1000.0f;
	a->m_posZ = 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Clouds

namespace
{

// A cloud's start: a height above the view's bottom drawn from the range, the drift slower the
// higher it starts (with no height of zero drift given, every cloud drifts at the near speed).
void PlaceCloud(CForegroundAnim& f, int i, float posMin, float posMax, float screenX, float worldX, float viewBottom,
	float viewH)
{
	AnimObject2D* a = f.m_anims[i];
	f.m_screenPos[i].X = screenX;
	f.m_screenPos[i].Y = static_cast<float>(RandRange(static_cast<int>(viewH * posMin), static_cast<int>(viewH * posMax)));
	a->SetPosition(worldX, viewBottom - f.m_screenPos[i].Y, 0.0f);
	// The height is a fraction of the view. With a view 320 high, a start height of 80, m_posV0 of
	// 1 and a speed of -40, it is 0.25 and the drift is -40 x 0.75 = -30. At m_posV0 itself the
	// cloud stands still, and above it the drift changes sign.
	const float height = viewH > 0.0f ? f.m_screenPos[i].Y / viewH : 0.0f;
	f.m_velocity[i].X = f.m_posV0 != 0.0f ? f.m_v.X * (f.m_posV0 - height) / f.m_posV0 : f.m_v.X;
}

// The world-placed clouds keep one waiting beyond each side of the view, within the band.
void RefillCloudBand(CForegroundAnim& f, float left, float right, float w, int r,
	const std::function<void(float)>& start)
{
	// Starting from the view's own edges makes an empty pool count as no cloud on either side, so
	// both sides get a start.
	float minX = left, maxX = right;
	for (int i = 0; i < CForegroundAnim::POOL_SIZE; ++i)
	{
		if (!f.IsRunning(i))
			continue;
		const float x = f.m_anims[i]->m_posX;
		if (x < minX)
			minX = x;
		else if (x > maxX)
			maxX = x;
	}
	// Travel keeps the sign of the speed. At -40 and r = 2000 it is -80, so the starts land at
	// screen x -480 and w + 480.
	const float travel = static_cast<float>(r) * f.m_v.X / 1000.0f;
	if (left - minX < kCloudBand)
		start(travel - kCloudBand);
	if (maxX - right < kCloudBand)
		start((kCloudBand - travel) + w);
}

} // namespace

void CCloudForeground::SetAnimInitPosition(int index, float posMin, float posMax)
{
	const View v = GetView();
	const float halfW = static_cast<float>(FrameWidth(index) / 2);
	PlaceCloud(*this, index, posMin, posMax, v.w + halfW, v.right + halfW, v.bottom, v.h);
}

void CCloudForeground::UpdateAnimBuffer()
{
	const View v = GetView();
	RefillCloudBand(*this, v.left, v.right, v.w, RandInterval(), [this](float x) { StartAtScreenX(x); });
}

bool CCloudForeground::CheckInactive(int index)
{
	const AnimObject2D* a = m_anims[index];
	float w = 0.0f;
	if (a->m_sprite && a->m_anim >= 0)
		w = static_cast<float>(a->m_sprite->GetAnimFrameBoundingRect(a->m_anim, 0, 0).getWidth());
	const View v = GetView();
	return a->m_posX < v.left - w || a->m_posX > v.right + w;
}

// The y is rebuilt from the view's bottom edge, so the cloud keeps its height on the screen when
// the camera moves vertically, and a y speed has no effect.
void CCloudForeground::UpdateAnimPosition(int index, const irr::core::vector2d<float>& velocity, float dt)
{
	AnimObject2D* a = m_anims[index];
	const float dx = velocity.X * dt / 1000.0f;
	m_screenPos[index].X += dx;
	a->m_posX += dx;
	a->m_posY = GetView().bottom - m_screenPos[index].Y;
	a->m_posZ = 0.0f;
}

// Works on screen x, so a camera scrolling sideways causes no refill by itself. At a speed of -20
// and an interval of 1000, travel is -20 and the starts lie at -70 and w + 70: past the 50-pixel
// band, inside the 100-pixel limit of CheckInactive.
void CLavaForeground::UpdateAnimBuffer()
{
	const View v = GetView();
	float minS = 0.0f, maxS = v.w;
	for (int i = 0; i < POOL_SIZE; ++i)
	{
		if (!IsRunning(i))
			continue;
		const float s = m_screenPos[i].X;
		if (s < minS)
			minS = s;
		else if (s > maxS)
			maxS = s;
	}
	const float travel = static_cast<float>(RandInterval()) * m_v.X / 1000.0f;
	if (minS > -kLavaBand)
		StartAtScreenX(travel - kLavaBand);
	if (maxS - v.w < kLavaBand)
		StartAtScreenX((v.w + kLavaBand) - travel);
}

namespace
{
bool OutsideScreenBand(float screenX, float viewW)
{
	return screenX < -kLavaMargin || screenX > viewW + kLavaMargin;
}
} // namespace

bool CLavaForeground::CheckInactive(int index)
{
	return OutsideScreenBand(m_screenPos[index].X, GetView().w);
}

// ---------------------------------------------------------------------------------------------
// Floating clouds

void CFloatCloudForeground::Play(int count)
{
	if (count <= 0)
		return;
	const View v = GetView();
	// The slots divide the view itself, not the wider band: a width of 480 and a count of 4 make
	// them 120 wide, and the third begins at 240.
	const int spacing = static_cast<int>(v.w / static_cast<float>(count));
	for (int i = 0; i < count && i <= 9; ++i)
	{
		const int a = ActiveAnim();
		if (a < 0)
			continue;
		m_screenPos[a].X = static_cast<float>(i) * v.w / static_cast<float>(count) + static_cast<float>(Math::Rand(spacing));
		m_anims[a]->m_posX = v.left + m_screenPos[a].X;
		m_anims[a]->m_posZ = 0.0f;
		Queue(a);
	}
}

void CFloatCloudForeground::SetAnimInitPosition(int index, float posMin, float posMax)
{
	const View v = GetView();
	PlaceCloud(*this, index, posMin, posMax, 0.0f, v.right + static_cast<float>(FrameWidth(index) / 2), v.bottom, v.h);
}

void CFloatCloudForeground::UpdateAnimBuffer()
{
	const View v = GetView();
	RefillCloudBand(*this, v.left, v.right, v.w, RandInterval(), [this](float x) { StartAtScreenX(x); });
}

bool CFloatCloudForeground::CheckInactive(int index)
{
	const AnimObject2D* a = m_anims[index];
	float w = 0.0f;
	if (a->m_sprite && a->m_anim >= 0)
		w = static_cast<float>(a->m_sprite->GetAnimFrameBoundingRect(a->m_anim, 0, 0).getWidth());
	// Refilling can place a cloud one interval's travel beyond the 400-pixel band. Taking the
	// longest interval here keeps such a cloud from being stopped on its next update.
	const float margin = std::fabs(m_v.X * static_cast<float>(m_intervalMax) / 1000.0f) + kCloudBand;
	const View v = GetView();
	const bool leftOut = a->m_posX < v.left - w - margin, rightOut = !leftOut && a->m_posX > v.right + w + margin;
	if (leftOut || rightOut)
		level_trace("level: a floating cloud leaves the view on the %s at (%.0f, %.0f)\n", leftOut ? "left" : "right",
			a->m_posX, a->m_posY);
	return leftOut || rightOut;
}

// ---------------------------------------------------------------------------------------------
// Laboratory

void CLabBallForeground::Play(int count)
{
	// A negative count turns the chain off, because UpdateAnimBuffer does nothing while
	// m_lastIndex is negative. Other counts, 0 included, start at most one ball, which becomes the
	// last link.
	if (count < 0)
	{
		m_lastIndex = count;
		return;
	}
	const int a = ActiveAnim();
	m_lastIndex = a;
	if (a < 0)
		return;
	m_anims[a]->m_posY = GetView().bottom + static_cast<float>(FrameHeight(a));
	m_anims[a]->m_posZ = 0.0f;
	Queue(a);
}

void CLabBallForeground::SetAnimInitPosition(int index, float posMin, float posMax)
{
	const View v = GetView();
	AnimObject2D* a = m_anims[index];
	// The y given here already meets the ball's leaving test, so the code that calls ActiveAnim
	// must set another one before the next update.
	a->SetPosition(static_cast<float>(RandRange(static_cast<int>(v.w * posMin), static_cast<int>(v.w * posMax))),
		v.top - static_cast<float>(FrameHeight(index) / 2), 0.0f);
	m_velocity[index] = m_v;
}

void CLabBallForeground::UpdateAnimBuffer()
{
	if (m_lastIndex < 0)
		return;
	const AnimObject2D* last = m_anims[m_lastIndex];
	// Read before ActiveAnim, which may hand back the last ball's own slot and move it.
	const float lastY = last->m_posY;
	if (lastY + static_cast<float>(FrameHeight(m_lastIndex) / 2) > GetView().bottom + kLabBelow)
		return;
	const int a = ActiveAnim();
	if (a < 0)
		return;
	m_lastIndex = a;
	const float r = static_cast<float>(RandInterval());
	// With an upward speed of -50 and r = 2000, a last y of 300 puts the new ball at 300 + 100 =
	// 400.
	m_anims[a]->m_posY = lastY - r * m_v.Y / 1000.0f;
	m_anims[a]->m_posZ = 0.0f;
}

bool CLabBallForeground::CheckInactive(int index)
{
	return m_anims[index]->m_posY <= GetView().top - static_cast<float>(FrameHeight(index) / 2);
}

void CLabFrameForeground::Play(int count)
{
	const View v = GetView();
	const int h0 = FrameHeight(0);
	// A frame without height stacks no differently from any count.
	int k = count;
	if (h0 > 0 && v.h / static_cast<float>(h0) + 1.0f < static_cast<float>(count))
		k = static_cast<int>(v.h / static_cast<float>(h0) + 1.0f);
	for (int i = 0; i < k && i <= 9; ++i)
	{
		const int a = ActiveAnim();
		if (a < 0)
			continue;
		m_anims[a]->m_posY = v.top + static_cast<float>(i * FrameHeight(a));
		m_anims[a]->m_posZ = 0.0f;
		Queue(a);
	}
}

void CLabFrameForeground::UpdateAnimBuffer()
{
	if (m_lastIndex < 0)
		return;
	const AnimObject2D* last = m_anims[m_lastIndex];
	const int lastH = FrameHeight(m_lastIndex);
	if (last->m_posY + static_cast<float>(lastH / 2) > GetView().bottom + kLabBelow)
		return;
	// Saved before ActiveAnim, which can reuse that slot and overwrite both. The saved x replaces
	// the drawn one so that the new frame lines up with the last.
	const float lastX = last->m_posX, lastY = last->m_posY;
	const int a = ActiveAnim();
	if (a < 0)
		return;
	m_lastIndex = a;
	m_anims[a]->SetPosition(lastX, lastY + static_cast<float>(lastH), 0.0f);
}

bool CLabFrameForeground::CheckInactive(int index)
{
	return m_anims[index]->m_posY < GetView().top - static_cast<float>(FrameHeight(index));
}

// ---------------------------------------------------------------------------------------------
// Static overlay

void CStaticForeground::Draw()
{
	for (int i = 0; i < POOL_SIZE; ++i)
	{
		if (!IsRunning(i))
			continue;
		AnimObject2D* a = m_anims[i];
		// The picture goes to the screen's centre whatever the layer or camera; the stored
		// position is changed just for this call.
		const float x = a->m_posX, y = a->m_posY, z = a->m_posZ;
		a->SetPosition(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT / 2), 0.0f);
		a->Draw();
		a->SetPosition(x, y, z);
	}
}

void CStaticForeground::UpdateAnimBuffer()
{
	// ActiveAnim takes the lowest idle slot, so a start made here lands in slot 0.
	if (!IsRunning(0))
		ActiveAnim();
}

bool CStaticForeground::CheckInactive(int index)
{
	return OutsideScreenBand(m_screenPos[index].X, GetView().w);
}

void CStaticForeground::UpdateAnimPosition(int index, const irr::core::vector2d<float>&, float)
{
	// Screen x is held at 0, which lies inside the band CheckInactive tests, so the picture keeps
	// running.
	m_screenPos[index].X = 0.0f;
	m_anims[index]->SetPosition(0.0f, 0.0f, 0.0f);
}
