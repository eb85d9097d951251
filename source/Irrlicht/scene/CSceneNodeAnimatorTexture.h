#pragma once

#include <irrlicht/irrArray.h>

#include "ISceneNodeAnimator.h"

namespace irr
{
namespace video
{
class ITexture;
}
namespace scene
{

//! Flips through a list of textures on its node's first texture layer, one per time per frame,
//! once (then it keeps the last) or again and again. The textures are held (grabbed).
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop,
		u32 startTimeMs);
	~CSceneNodeAnimatorTexture() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }

	//! "TimePerFrame", "Loop", then "Texture1", "Texture2" ...
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back; the textures run until the first number that is missing.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	const core::array<video::ITexture*>& getTextures() const { return Textures; }

private:
	void setTextures(const core::array<video::ITexture*>& textures);
	void clearTextures();

	core::array<video::ITexture*> Textures;
	u32 TimePerFrame;
	bool Loop;
	u32 StartTime;
};

} // end namespace scene
} // end namespace irr
