/*
 * Plays animations of a sprite that is shared through the sprite manager, while position, timing
 * and effects belong to each object. SetAnimation picks an animation and its number of plays,
 * Update passes elapsed milliseconds to AddTime, which steps the animation frame, and Draw paints
 * the result. An m_anim of -1 switches Draw to the fixed frame and stops AddTime. Texture choices
 * go to the shared sprite and so show in every object that uses it.
 */
#include "AnimObject2D.h"

#include "ASprite.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "Graphics.h"

#include <irrlicht/rect.h>

#include <algorithm>
#include <cmath>

AnimObject2D::AnimObject2D()
	: m_anim(-1), m_aframe(0), m_nextAFrame(0), m_aframeDuration(0.0f), m_frameId(0), m_timeInAFrame(0.0f),
	  m_animTime(0.0f), m_fps(DEFAULT_FPS), m_msPerTick(1000.0f / DEFAULT_FPS), m_loopCount(1), m_posX(0.0f),
	  m_posY(0.0f), m_posZ(0.0f), m_update(false), m_visible(true), m_drawFlags(0), m_trail(false)
{
}

AnimObject2D::~AnimObject2D()
{
	// Unload needs m_sprite to find the manager's entry, so the reference is released last. Other
	// holders keep the sprite, but a later Load of that name reads the file again.
	AnimObject2D::Unload();
	m_cache.clear();
	m_sprite.reset();
}

bool AnimObject2D::Load(const char* fileName, bool loadImages)
{
	GAME_ASSERT(fileName, "!\"AnimObject2D's bsprite not found.\"");
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	// A registered sprite is taken as it is; loadImages matters only when this call creates it.
	m_sprite = manager->GetASprite(fileName);
	if (!m_sprite)
		m_sprite = manager->CreateASprite(fileName, fileName, loadImages);
	if (!m_sprite)
	{
		// A missing or broken sprite is the game's resource error, shown by the application.
		debug_printf("AnimObject2D's bsprite %s not found.\n", fileName);
		SetResourceError(fileName, manager->GetCreateError().c_str());
		return false;
	}
	// This compares addresses, not text: the same name at another address is added again. Only the
	// pointer is stored, so the list does not keep the string alive.
	if (std::find(m_names.begin(), m_names.end(), fileName) == m_names.end())
		m_names.push_back(fileName);
	return true;
}

bool AnimObject2D::LoadSpr(const char* fileName)
{
	return Load(fileName, false);
}

bool AnimObject2D::SetImage(irr::video::ITexture* texture)
{
	if (!texture || !m_sprite)
		return false;
	m_sprite->SetCurTexForce(texture);
	return true;
}

bool AnimObject2D::SetImage(int image)
{
	return m_sprite && m_sprite->SetCurTexIdById(image);
}

bool AnimObject2D::SetImage(const irr::core::stringc& name)
{
	return m_sprite && m_sprite->SetCurTexIdByName(name.c_str());
}

void AnimObject2D::Unload()
{
	// At shut-down the manager may already be gone; it then holds nothing to remove.
	if (m_sprite && Singleton<ASpriteManager>::msSingleton)
		Singleton<ASpriteManager>::msSingleton->RemoveASprite(m_sprite);
	m_names.clear();
}

irr::video::ITexture* AnimObject2D::GetTexture() const
{
	return m_sprite ? m_sprite->GetCurTexPrt() : nullptr;
}

int AnimObject2D::GetNumAnimations() const
{
	return m_sprite ? m_sprite->GetNumberOfAnims() : 0;
}

void AnimObject2D::SetFps(float fps)
{
	// Written as a negated test so that NaN also falls back to the default.
	if (!(fps > 0.0f))
		fps = DEFAULT_FPS;
	m_fps = fps;
	m_msPerTick = 1000.0f / fps;
}

void AnimObject2D::SetAnimation(int anim, int loops, bool force)
{
	if (anim < 0 || anim >= GetNumAnimations())
		return;
	// A running animation is not restarted by a repeated request. With 1 play left, asking for 3
	// raises the count to 3, asking for 1 changes nothing, and a negative count makes it endless.
	// An endless one is cut short only by force or by another animation.
	if (force || anim != m_anim || m_loopCount == 0)
	{
		m_timeInAFrame = m_animTime = 0.0f;
		m_loopCount = loops;
		m_aframe = m_nextAFrame = 0;
		m_anim = anim;
		m_frameId = -1;
	}
	else if (m_loopCount >= 0 && (loops > m_loopCount || loops < 0))
		m_loopCount = loops;
}

void AnimObject2D::SetCurrentFrameID(int frame)
{
	m_frameId = frame;
	m_anim = -1;
}

void AnimObject2D::Update(float dt)
{
	if (m_update && m_loopCount != 0)
		AddTime(dt);
}

void AnimObject2D::TakeCacheEntry()
{
	// Pushing before trimming keeps the newest three entries. AddTime calls this before it
	// advances, so a full list has at its front the state of three calls ago.
	m_cache.push_back({m_posX, m_posY, m_posZ, m_renderFX, m_aframe, m_anim, m_drawFlags});
	if (m_cache.size() > TRAIL_LENGTH)
		m_cache.pop_front();
}

void AnimObject2D::AddTime(float dt)
{
	// The owner may set m_anim directly; an index the sprite lacks holds still.
	if (!m_sprite || m_loopCount == 0 || m_anim < 0 || m_anim >= m_sprite->GetNumberOfAnims())
		return;
	if (m_trail)
		TakeCacheEntry();
	if (!(dt > 0.0f))
		dt = 0.0f;
	const int count = m_sprite->GetNumberOfAFrames(m_anim);
	m_aframe = std::min(std::max(m_aframe, 0), count - 1);

	// Only a 0-tick frame that is current when the call starts holds the animation. One reached in
	// the loop below lasts 0 ms and is passed at once.
	const int ticks = m_sprite->GetAFrameTime(m_anim, m_aframe);
	if (ticks == 0)
		return;
	float duration = ticks * m_msPerTick;
	m_timeInAFrame += dt;
	m_animTime += dt;
	// One large dt can cross several frames, and the remainder carries over. At 46.875 ms per tick
	// a 2-tick frame lasts 93.75 ms, so 100 ms leaves 6.25 ms for the next frame.
	while (duration <= m_timeInAFrame)
	{
		const float left = m_timeInAFrame - duration;
		// Past the float's precision a step no longer shortens the time: stop there rather than
		// step for ever.
		if (duration > 0.0f && !(left < m_timeInAFrame))
			break;
		m_timeInAFrame = left;
		++m_aframe;
		if (m_aframe >= count)
		{
			// A negative count is never changed, which makes the animation endless.
			if (m_loopCount > 0)
				--m_loopCount;
			if (m_loopCount == 0)
			{
				// At the end the clock keeps just the time left over past the last frame, and that
				// frame stays current.
				m_animTime = m_timeInAFrame;
				m_aframe = count - 1;
				m_timeInAFrame = 0.0f;
				break;
			}
			m_aframe = 0;
		}
		duration = m_sprite->GetAFrameTime(m_anim, m_aframe) * m_msPerTick;
	}
	m_aframeDuration = duration;
	m_nextAFrame = m_aframe + 1;
	if (m_nextAFrame >= count)
		m_nextAFrame = m_loopCount != 0 ? 0 : count - 1;
}

void AnimObject2D::SetAnimationTime(float t)
{
	// Moving forward adds only the difference. Moving back replays from frame 0, and plays already
	// used up are not given back.
	if (m_animTime < t)
		AddTime(t - m_animTime);
	else if (m_animTime > t)
	{
		m_aframe = 0;
		m_timeInAFrame = m_animTime = 0.0f;
		if (t > 0.0f)
			AddTime(t);
	}
}

float AnimObject2D::GetCurrentAnimationTotalTime() const
{
	if (m_anim < 0 || m_anim >= GetNumAnimations())
		return 0.0f;
	// The range check above also covers a missing sprite, whose animation count is 0. The result
	// is one play: 8 ticks at 46.875 ms give 375 ms.
	return m_sprite->GetAnimDuration(m_anim) * m_msPerTick;
}

void AnimObject2D::PaintFrame(int frame, float x, float y, int flags)
{
	if (m_sprite)
		m_sprite->PaintFrame(frame, x, y, flags, nullptr, nullptr, &m_renderFX);
}

void AnimObject2D::PaintModule(int module, float x, float y, int flags)
{
	if (m_sprite)
		m_sprite->PaintModule(module, x, y, flags, nullptr, nullptr, &m_renderFX);
}

int AnimObject2D::GetFrameOffsetX(int frame) const
{
	if (!m_sprite)
		return 0;
	// The cast truncates towards zero, so -7 at scale 1.5 becomes -10.
	return static_cast<int>(m_sprite->GetFrameBoundingRect(frame, m_drawFlags).UpperLeftCorner.X * m_renderFX.GetScaleX());
}

int AnimObject2D::GetFrameOffsetY(int frame) const
{
	if (!m_sprite)
		return 0;
	return static_cast<int>(m_sprite->GetFrameBoundingRect(frame, m_drawFlags).UpperLeftCorner.Y * m_renderFX.GetScaleY());
}

int AnimObject2D::GetFrameWidth(int frame) const
{
	if (!m_sprite)
		return 0;
	return static_cast<int>(m_sprite->GetFrameBoundingRect(frame, 0).getWidth() * m_renderFX.GetScaleX());
}

int AnimObject2D::GetFrameHeight(int frame) const
{
	if (!m_sprite)
		return 0;
	return static_cast<int>(m_sprite->GetFrameBoundingRect(frame, 0).getHeight() * m_renderFX.GetScaleY());
}

void AnimObject2D::Draw()
{
	if (!m_visible)
		return;
	if (m_sprite && m_anim == -1)
		m_sprite->PaintFrame(m_frameId, m_posX, m_posY, m_drawFlags, nullptr, nullptr, &m_renderFX);
	else if (m_sprite && m_anim >= 0 && m_anim < m_sprite->GetNumberOfAnims())
	{
		const int last = m_sprite->GetNumberOfAFrames(m_anim) - 1;
		auto clamp = [last](int aframe) { return std::min(std::max(aframe, 0), last); };
		if (m_trail)
		{
			// A copy faded by how far the clock has gone into the current animation frame,
			// showing the oldest remembered animation frame.
			RenderFX faded = m_renderFX;
			const float started = m_animTime - m_timeInAFrame;
			// The clock is rounded down to a multiple of 16 ms. With clock 100, 40 ms into a 93.75
			// ms frame, it gives (96 - 60) / 93.75 = 0.384, turning alpha 255 into 97. Just after
			// a frame change it can be negative, which the tests below turn into alpha 0.
			const float fade = (16.0f * std::trunc(std::trunc(m_animTime) / 16.0f) - started) / m_aframeDuration;
			for (irr::u32& colour : faded.m_colors)
			{
				const float product = static_cast<float>(colour >> 24) * fade;
				irr::u32 alpha = 0;
				if (product >= 4294967295.0f)
					alpha = 0xFF;
				else if (product > 0.0f)
					alpha = static_cast<irr::u32>(product) & 0xFF;
				colour = (colour & 0x00FFFFFFu) | (alpha << 24);
			}
			// The list is empty until AddTime has run with the trail on. A remembered index may
			// come from another animation, so it is clamped to the current one before painting.
			const int aframe = m_cache.empty() ? m_aframe : m_cache.front().aframe;
			m_sprite->PaintAFrame(m_anim, clamp(aframe), m_posX, m_posY, m_drawFlags, nullptr, nullptr, &faded);
		}
		// Painted after the faded copy so that the current frame lies on top.
		m_sprite->PaintAFrame(m_anim, clamp(m_aframe), m_posX, m_posY, m_drawFlags, nullptr, nullptr, &m_renderFX);
	}
	// This runs even when neither branch above painted; only an invisible object leaves the mode
	// as it was.
	if (Graphics* graphics = Graphics::Current())
		graphics->m_materialMode = Graphics::MATERIAL_MODE_STANDARD;
}
