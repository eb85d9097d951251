#include "HeroShots.h"

#include "ASprite.h"
#include "CEffect.h"
#include "CEffectManager.h"
#include "CWeaponInfo.h"
#include "CWorm.h"

#include <cmath>

namespace
{

constexpr MZ_MESSAGE_TAG TAG_SNOWMAN = 0x4000001Fu;

typedef irr::core::vector2d<float> V2;

// Whether the segment from a to b crosses the vertical line x = c strictly, going the way the
// segment runs.
bool CrossesX(const V2& a, const V2& b, float c)
{
	return (a.X < c && c < b.X) || (a.X > c && c > b.X);
}

bool CrossesY(const V2& a, const V2& b, float c)
{
	return (a.Y < c && c < b.Y) || (a.Y > c && c > b.Y);
}

} // namespace

bool CWeaponInfo::CheckAttackedWhip(CWorm* hero, CAttackable* target)
{
	if (!hero || !target || !hero->HasAttackBox())
		return false;
	return hero->GetAttackBoxInWorld().isRectCollided(target->GetActorColBoxInWorld());
}

int CWeaponInfo::CheckAttackedShoot(CWorm* hero, CAttackable* target, irr::core::vector2d<float>& point, WP_ATTACK_TYPE type)
{
	point.set(0.0f, 0.0f);
	if (!hero || !target)
		return SHOT_MISS;

	// The muzzle: module 0 of the first frame of the hero's animation, at his position and flip.
	V2 muzzle(std::trunc(hero->m_posX), std::trunc(hero->m_posY));
	hero->GetMuzzle(hero->m_anim, 0, !hero->IsFace2Right(), muzzle);

	V2 d(0.0f, 0.0f);
	float halfWidth = 0.0f, length = 0.0f;
	V2 start = muzzle;
	if (type == WP_ATTACK_GUN)
	{
		d = hero->m_shootDir;
		halfWidth = static_cast<float>(WEAPON_SHOOT_H);
		length = static_cast<float>(WEAPON_SHOOT_W);
	}
	else if (type == WP_ATTACK_PLASMA)
	{
		// The beam is the hero's big-shot effect: its length runs between modules 0 and 1 of the
		// beam sprite's current frame.
		CBigShootEffect* beam = hero->m_pEffects ? dynamic_cast<CBigShootEffect*>(
			hero->m_pEffects->GetEffect(CEffect::EFFECT_BIG_SHOOT)) : nullptr;
		AnimObject2D* a = beam && !beam->m_anims.empty() ? beam->m_anims[0] : nullptr;
		const ASprite* sprite = a ? a->m_sprite.get() : nullptr;
		if (sprite && a->m_anim >= 0 && a->m_anim < sprite->GetNumberOfAnims() &&
			a->m_aframe < sprite->GetNumberOfAFrames(a->m_anim) &&
			sprite->GetFrame(sprite->GetFrameFromAFrame(a->m_anim, a->m_aframe)).numFModules >= 2)
		{
			int x0, y0, x1, y1;
			sprite->GetModulePosInAFrame(x0, y0, a->m_anim, a->m_aframe, 0, static_cast<int>(a->m_posX),
				static_cast<int>(a->m_posY), a->m_drawFlags);
			sprite->GetModulePosInAFrame(x1, y1, a->m_anim, a->m_aframe, 1, static_cast<int>(a->m_posX),
				static_cast<int>(a->m_posY), a->m_drawFlags);
			d.set(beam->m_dirX, beam->m_dirY);
			halfWidth = 2.0f * static_cast<float>(WEAPON_SHOOT_H);
			length = std::fabs(static_cast<float>(x1 - x0));
			const float k = std::trunc(static_cast<float>(x0) - a->m_posX);
			if (d.getLengthSQ() > 0.0f)
				d.normalize();
			start.set(std::trunc(muzzle.X + k * d.X), std::trunc(muzzle.Y + k * d.Y));
		}
	}
	if (d.getLengthSQ() > 0.0f)
		d.normalize();

	// The rectangle: S to E along d, half width h across it; all corners in whole pixels.
	const V2 n(-d.Y, d.X);
	const V2 s(std::trunc(start.X), std::trunc(start.Y));
	const V2 e(std::trunc(s.X + length * d.X), std::trunc(s.Y + length * d.Y));
	const V2 h(std::trunc(halfWidth * n.X), std::trunc(halfWidth * n.Y));
	const V2 A = s - h, B = e - h, C = s + h, D = e + h;
	m_shootCorners[0].set(static_cast<irr::s32>(A.X), static_cast<irr::s32>(A.Y));
	m_shootCorners[1].set(static_cast<irr::s32>(B.X), static_cast<irr::s32>(B.Y));
	m_shootCorners[2].set(static_cast<irr::s32>(C.X), static_cast<irr::s32>(C.Y));
	m_shootCorners[3].set(static_cast<irr::s32>(D.X), static_cast<irr::s32>(D.Y));

	const irr::core::rect<irr::s32> box = target->GetActorColBoxInWorld();
	const float l = static_cast<float>(box.UpperLeftCorner.X), t = static_cast<float>(box.UpperLeftCorner.Y);
	const float r = static_cast<float>(box.LowerRightCorner.X), b = static_cast<float>(box.LowerRightCorner.Y);
	const V2 centre((l + r) / 2.0f, (t + b) / 2.0f);
	const bool snowman = target->GetType() == TAG_SNOWMAN;

	const bool flatX = std::fabs(d.X) <= 0.01f, flatY = std::fabs(d.Y) <= 0.01f;
	if (flatX && flatY)
		return SHOT_MISS;

	if (flatY)
	{
		// Horizontal: a long edge crossing the near side hits there; one crossing only the far
		// side started inside the box and hits its centre.
		const bool right = d.X > 0.0f;
		const float nearX = right ? l : r, farX = right ? r : l;
		const int nearCode = right ? SHOT_LEFT : SHOT_RIGHT;
		int farCode = right ? SHOT_RIGHT : SHOT_LEFT;
		if (snowman)
			farCode = right ? SHOT_LEFT : SHOT_RIGHT;
		auto inY = [t, b](const V2& p, const V2& q) { return t < p.Y && q.Y < b; };
		const V2* edges[2][2] = {{&A, &B}, {&C, &D}};
		for (auto& edge : edges)
			if (CrossesX(*edge[0], *edge[1], nearX) && inY(*edge[0], *edge[1]))
			{
				point.set(nearX, edge[0]->Y);
				return nearCode;
			}
		for (auto& edge : edges)
			if (CrossesX(*edge[0], *edge[1], farX) && inY(*edge[0], *edge[1]))
			{
				point = centre;
				return farCode;
			}
		return SHOT_MISS;
	}

	if (flatX)
	{
		// Vertical: the near edge first (the bottom going up, the top going down), then the far one.
		const bool up = d.Y < 0.0f;
		const float nearY = up ? b : t, farY = up ? t : b;
		const int nearCode = up ? SHOT_BOTTOM : SHOT_TOP, farCode = up ? SHOT_TOP : SHOT_BOTTOM;
		const V2* edges[2][2] = {{&A, &B}, {&C, &D}};
		for (float y : {nearY, farY})
			for (auto& edge : edges)
				if (l < edge[0]->X && edge[0]->X < r && CrossesY(*edge[0], *edge[1], y))
				{
					point.set(edge[0]->X, y);
					return y == nearY ? nearCode : farCode;
				}
		return SHOT_MISS;
	}

	// Diagonal: the box edges in an order fixed by the direction, each tried with AB then CD.
	const MyLine2d<float> top(l, t, r, t), left(l, t, l, b), bottom(l, b, r, b), rightEdge(r, t, r, b);
	struct Edge
	{
		const MyLine2d<float>* line;
		int code;
	};
	const bool goingRight = d.X > 0.0f, goingDown = d.Y > 0.0f;
	const int farRight = snowman ? SHOT_LEFT : SHOT_RIGHT, farLeft = snowman ? SHOT_RIGHT : SHOT_LEFT;
	Edge order[4];
	if (goingRight && goingDown)
		order[0] = {&top, SHOT_TOP}, order[1] = {&left, SHOT_LEFT}, order[2] = {&bottom, SHOT_BOTTOM},
		order[3] = {&rightEdge, farRight};
	else if (goingRight)
		order[0] = {&left, SHOT_LEFT}, order[1] = {&bottom, SHOT_BOTTOM}, order[2] = {&top, SHOT_TOP},
		order[3] = {&rightEdge, farRight};
	else if (goingDown)
		order[0] = {&top, SHOT_TOP}, order[1] = {&rightEdge, SHOT_RIGHT}, order[2] = {&bottom, SHOT_BOTTOM},
		order[3] = {&left, farLeft};
	else
		order[0] = {&bottom, SHOT_BOTTOM}, order[1] = {&rightEdge, SHOT_RIGHT}, order[2] = {&top, SHOT_TOP},
		order[3] = {&left, farLeft};
	const MyLine2d<float> ab(A.X, A.Y, B.X, B.Y), cd(C.X, C.Y, D.X, D.Y);
	for (const Edge& edge : order)
		for (const MyLine2d<float>* shot : {&ab, &cd})
		{
			V2 hit;
			if (shot->intersectWith(*edge.line, hit))
			{
				point = hit;
				return edge.code;
			}
		}
	point.set(0.0f, 0.0f);
	return SHOT_MISS;
}
