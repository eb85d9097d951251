/*
 * Shows one texture of a list on a node, choosing the index from the elapsed time. The list holds
 * one reference for each entry, taken in setTextures and given back in clearTextures; the
 * constructor, deserializeAttributes and the destructor all go through these two, so the counts
 * stay balanced.
 */
#include "CSceneNodeAnimatorTexture.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame,
	bool loop, u32 startTimeMs)
	: TimePerFrame(static_cast<u32>(core::max_(timePerFrame, 0))), Loop(loop), StartTime(startTimeMs)
{
	setDebugName("CSceneNodeAnimatorTexture");
	setTextures(textures);
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture()
{
	clearTextures();
}

// The argument must not be the Textures member itself, because that is emptied before the copying
// starts.
void CSceneNodeAnimatorTexture::setTextures(const core::array<video::ITexture*>& textures)
{
	clearTextures();
	for (u32 i = 0; i < textures.size(); ++i)
	{
		// Null entries are left out and later frames move up, so the other methods can use the
		// entries unchecked.
		if (!textures[i])
			continue;
		textures[i]->grab();
		Textures.push_back(textures[i]);
	}
}

void CSceneNodeAnimatorTexture::clearTextures()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		Textures[i]->drop();
	Textures.clear();
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || Textures.empty())
		return;

	const u32 count = Textures.size();
	const u32 elapsed = timeMs - StartTime;
	u32 frame;
	// With 3 textures at 100 ms and 350 ms elapsed, 350 / 100 is 3: a single run stays on frame 2,
	// a loop is back at frame 0. Testing TimePerFrame for 0 first guards the division.
	if (!Loop && (TimePerFrame == 0 || elapsed / TimePerFrame >= count))
		frame = count - 1;
	else if (TimePerFrame == 0)
		frame = 0; // no time per frame: a loop cannot advance
	else
		frame = (elapsed / TimePerFrame) % count;
	node->setMaterialTexture(0, Textures[frame]);
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone()
{
	// The copy's constructor grabs the textures again, so each animator owns its references.
	return new (EMH_DEFAULT) CSceneNodeAnimatorTexture(Textures, static_cast<s32>(TimePerFrame), Loop, StartTime);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addInt("TimePerFrame", static_cast<s32>(TimePerFrame));
	out->addBool("Loop", Loop);
	for (u32 i = 0; i < Textures.size(); ++i)
	{
		core::stringc name = "Texture";
		name += static_cast<s32>(i + 1);
		out->addTexture(name.c_str(), Textures[i]);
	}
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	TimePerFrame = static_cast<u32>(core::max_(in->getAttributeAsInt("TimePerFrame"), 0));
	Loop = in->getAttributeAsBool("Loop");
	core::array<video::ITexture*> textures;
	for (u32 i = 1; i <= in->getAttributeCount(); ++i)
	{
		core::stringc name = "Texture";
		name += static_cast<s32>(i);
		if (!in->existsAttribute(name.c_str()))
			break;
		textures.push_back(in->getAttributeAsTexture(name.c_str()));
	}
	setTextures(textures);
}

} // end namespace scene
} // end namespace irr
