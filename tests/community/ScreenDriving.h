#pragma once

// Driving a whole client in screen tests: sprites whose frames can be read back from what is
// drawn (frame f of the sprite numbered s is one 1 x 1 module at (f, s), so a recording graphics
// object sees (f, s) as the region's source), and running the client a frame at a time.

#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CommunityFormats.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace communitytest
{

inline std::unique_ptr<tslive::CTSLiveASprite> FrameSprite(int s, int frames = 300)
{
	bundle::ClientSpriteDef def;
	for (int f = 0; f < frames; ++f)
	{
		def.modules.push_back({f, s, 1, 1});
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

//! A root whose five shared sprites are FrameSprites.
class FrameSpriteRoot : public tslive::CTSLive
{
public:
	using tslive::CTSLive::CTSLive;
	tslive::CTSLiveASprite* GetASprite(int i) override
	{
		if (i < 0 || i >= kSprites)
			return nullptr;
		if (!sprites[i])
			sprites[i] = FrameSprite(i);
		return sprites[i].get();
	}
	std::unique_ptr<tslive::CTSLiveASprite> sprites[kSprites];
};

//! One frame of the client, then a millisecond for the servers' threads.
inline void RunFrame(tslive::CTSLive& root)
{
	root.Update();
	std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

//! Frames until done says so (10 s at most); whether it did.
inline bool RunFramesUntil(tslive::CTSLive& root, const std::function<bool()>& done)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (std::chrono::steady_clock::now() < end)
	{
		if (done())
			return true;
		RunFrame(root);
	}
	return done();
}

} // namespace communitytest
