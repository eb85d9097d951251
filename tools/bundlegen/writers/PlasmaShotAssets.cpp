#include "PlasmaShotAssets.h"

#include "SpriteWriter.h"

#include <algorithm>
#include <filesystem>

namespace bundle
{

int PlasmaShotLength(int frame)
{
	// A quarter of the reach per frame, full from the fourth frame on.
	return plasmashot::kReach * std::min(frame + 1, 4) / 4;
}

SpriteAsset MakePlasmaShotSprite()
{
	using namespace plasmashot;
	SpriteAsset asset;
	asset.path = kPath;
	SpriteDef& sprite = asset.sprite;
	const std::string picture = std::filesystem::path(kPath).replace_extension(".png").string();
	sprite.images = {std::filesystem::path(picture).filename().string()};
	AtlasBuilder atlas(1, 1024);
	const int h = kThickness, tip = kThickness / 2;
	const Argb glow = 0xFF60C0FF, core = 0xFFE8F8FF;
	SpriteAnimDef anim;
	for (int f = 0; f < kFrames; ++f)
	{
		const int length = PlasmaShotLength(f);
		// The body: a glowing band, brighter in its middle, fading in toward the muzzle.
		const int body = atlas.AddModule(sprite, 0, length, h, [=](Canvas& c, int x, int y, int w, int hh) {
			c.FillRect(x, y + hh / 4, x + w, y + hh * 3 / 4, glow);
			c.FillRect(x + w / 8, y + hh * 3 / 8, x + w, y + hh * 5 / 8, core);
			c.FillTriangle(x, y + hh / 4.0, x + w / 8.0, y + hh * 3 / 8.0, x, y + hh * 3 / 4.0, glow);
		});
		// The head: a pointed bolt, flickering between a full and a ringed glow.
		const bool ring = f % 2 == 1;
		const int head = atlas.AddModule(sprite, 0, tip, h, [=](Canvas& c, int x, int y, int w, int hh) {
			c.FillTriangle(x, y, x + w, y + hh / 2.0, x, y + hh, glow);
			if (ring)
				c.FillRing(x, y + hh / 2.0, hh / 6.0, hh / 3.0, core);
			else
				c.FillTriangle(x, y + hh / 4.0, x + w * 0.7, y + hh / 2.0, x, y + hh * 3 / 4.0, core);
		});
		SpriteFrameDef frame;
		frame.fmodules.push_back({body, 0, -h / 2, 0});
		frame.fmodules.push_back({head, length, -h / 2, 0});
		frame.rects.push_back({0, -h / 2, length + tip, h / 2});
		sprite.frames.push_back(frame);
		anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, kTicks});
	}
	sprite.anims.push_back(anim);
	asset.images.emplace_back(picture, atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

} // namespace bundle
