#pragma once

// The builder the actor sprites of the bundle are drawn with: frames of one module each, drawn in
// code into one atlas picture, with their collision (rectangle 0) and attack (rectangle 1) boxes,
// and animations as lists of (frame, ticks). Also the few drawing helpers the actor writers share.

#include "SpriteAssets.h"
#include "SpriteWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bundle
{

using Draw = std::function<void(Canvas&, int x, int y, int w, int h)>;

//! Frames drawn one module each, the module's feet (bottom centre) at the frame's origin unless
//! an offset is given; animations as lists of (frame, ticks).
class ActorSpriteBuilder
{
public:
	ActorSpriteBuilder(const std::string& path, int atlasWidth) : m_atlas(1, atlasWidth)
	{
		m_asset.path = path;
		m_asset.sprite.images = {std::filesystem::path(Picture()).filename().string()};
	}

	//! A frame of w x h; collision box `col` and attack box `atk` relative to the origin.
	int Frame(int w, int h, Draw draw, SpriteBox col, SpriteBox atk, int originY = -1)
	{
		const int module = m_atlas.AddModule(m_asset.sprite, 0, w, h, std::move(draw));
		SpriteFrameDef frame;
		frame.fmodules.push_back({module, -w / 2, originY < 0 ? -h : -originY, 0});
		frame.rects = {col, atk};
		m_asset.sprite.frames.push_back(frame);
		return static_cast<int>(m_asset.sprite.frames.size()) - 1;
	}

	void Anim(const std::vector<std::pair<int, int>>& steps)
	{
		SpriteAnimDef anim;
		for (const auto& s : steps)
			anim.aframes.push_back({s.first, s.second});
		m_asset.sprite.anims.push_back(anim);
	}

	SpriteAsset Build()
	{
		m_asset.images.emplace_back(Picture(), m_atlas.Build(m_asset.sprite));
		FitFrameBoxes(m_asset.sprite);
		return m_asset;
	}

private:
	std::string Picture() const { return std::filesystem::path(m_asset.path).replace_extension(".png").string(); }

	SpriteAsset m_asset;
	AtlasBuilder m_atlas;
};

constexpr Argb kOutline = 0xFF2A1E16;

inline Argb Mix(Argb a, Argb b, double t)
{
	auto channel = [&](int shift) {
		const double x = ((a >> shift) & 0xFF) * (1.0 - t) + ((b >> shift) & 0xFF) * t;
		return static_cast<Argb>(std::lround(x)) << shift;
	};
	return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

//! A straight stroke `width` wide from (x0, y0) to (x1, y1) with round ends.
inline void FillLine(Canvas& c, double x0, double y0, double x1, double y1, double width, Argb colour)
{
	const double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
	const double r = width / 2.0;
	if (len > 0.0)
	{
		const double nx = -dy / len * r, ny = dx / len * r;
		c.FillTriangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, colour);
		c.FillTriangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, colour);
	}
	c.FillDisc(x0, y0, r, colour);
	c.FillDisc(x1, y1, r, colour);
}

//! `count` yellow stars circling flat around (cx, cy) at radius r, turned on by `turn` (radians):
//! a dazed figure's.
inline void DizzyStars(Canvas& c, double cx, double cy, double r, int count, double turn)
{
	for (int i = 0; i < count; ++i)
	{
		const double a = turn + 2 * 3.14159265358979323846 * i / count;
		const double sx = cx + r * std::cos(a), sy = cy + 0.4 * r * std::sin(a);
		c.FillTriangle(sx, sy - 6, sx - 5, sy + 3, sx + 5, sy + 3, 0xFFFFE040);
		c.FillTriangle(sx, sy + 6, sx - 5, sy - 3, sx + 5, sy - 3, 0xFFFFE040);
	}
}

inline Draw Blob(Argb colour, double shrink)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h / 2.0, std::min(w, h) / 2.0 * shrink, colour);
		c.FillDisc(x + w / 2.0 - w * 0.15, y + h / 2.0 - h * 0.15, std::min(w, h) * 0.12, Mix(colour, 0xFFFFFFFF, 0.4));
	};
}

} // namespace bundle
