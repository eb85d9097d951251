#pragma once

// Test sprites that tell what was drawn: frame f of such a sprite is one 1 x 1 module at (f, row)
// of its picture, so the source position of each drawn region names the frame and the sprite.

#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CommunityFormats.h"

#include <memory>

namespace communitytest
{

//! A sprite of frames 0 to frames - 1 drawing the module at (f, row), and two one-frame animations.
inline std::unique_ptr<tslive::CTSLiveASprite> MakeFrameNamingSprite(int row, int frames = 300)
{
	bundle::ClientSpriteDef def;
	for (int f = 0; f < frames; ++f)
	{
		def.modules.push_back({f, row, 1, 1});
		def.frameModules.push_back({f, 0, 0, 0});
		def.frames.push_back({f, 1});
	}
	for (int a = 0; a < 2; ++a)
	{
		def.animFrames.push_back({a, 1, 0, 0, 0});
		def.anims.push_back({a, 1});
	}
	const bundle::Bytes bytes = bundle::WriteClientSprite(def);
	auto sprite = std::make_unique<tslive::CTSLiveASprite>();
	sprite->Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
	return sprite;
}

//! A client root whose five shared sprites are frame-naming sprites (sprite s draws row s).
class FrameSpriteRoot : public tslive::CTSLive
{
public:
	using tslive::CTSLive::CTSLive;
	tslive::CTSLiveASprite* GetASprite(int i) override
	{
		if (i < 0 || i >= kSprites)
			return nullptr;
		if (!sprites[i])
			sprites[i] = MakeFrameNamingSprite(i);
		return sprites[i].get();
	}
	std::unique_ptr<tslive::CTSLiveASprite> sprites[kSprites];
};

} // namespace communitytest
