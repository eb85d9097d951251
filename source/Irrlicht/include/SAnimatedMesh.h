#pragma once

#include <irrlicht/irrArray.h>

#include "IAnimatedMesh.h"

namespace irr
{
namespace scene
{

//! An animated mesh over a list of frame meshes (each grabbed). The buffer operations answer
//! for frame 0; the box is its own, which recalculateBoundingBox() rebuilds from the frames.
class SAnimatedMesh : public IAnimatedMesh
{
public:
	//! With a first frame when mesh is not null.
	explicit SAnimatedMesh(IMesh* mesh = 0, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) : Type(type)
	{
		Box.reset(0.f, 0.f, 0.f);
		addMesh(mesh);
		recalculateBoundingBox();
	}

	//! Drops every frame mesh.
	~SAnimatedMesh() override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->drop();
	}

	u32 getFrameCount() const override { return Meshes.size(); }

	//! Null when frame is not below the frame count.
	IMesh* getMesh(s32 frame, s32 /*detailLevel*/ = 255, s32 /*startFrameLoop*/ = -1, s32 /*endFrameLoop*/ = -1) override
	{
		if (frame < 0 || static_cast<u32>(frame) >= Meshes.size())
			return 0;
		return Meshes[frame];
	}

	//! Appends a frame (grabbed); null is ignored. The box is not updated.
	void addMesh(IMesh* mesh)
	{
		if (!mesh)
			return;
		mesh->grab();
		Meshes.push_back(mesh);
	}

	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }

	//! The union of the frames' boxes; the point (0, 0, 0) without frames.
	void recalculateBoundingBox()
	{
		if (Meshes.empty())
		{
			Box.reset(0.f, 0.f, 0.f);
			return;
		}
		Box = Meshes[0]->getBoundingBox();
		for (u32 i = 1; i < Meshes.size(); ++i)
			Box.addInternalBox(Meshes[i]->getBoundingBox());
	}

	E_ANIMATED_MESH_TYPE getMeshType() const override { return Type; }

	u32 getMeshBufferCount() const override { return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount(); }

	IMeshBuffer* getMeshBuffer(u32 nr) const override { return Meshes.empty() ? 0 : Meshes[0]->getMeshBuffer(nr); }

	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		return Meshes.empty() ? 0 : Meshes[0]->getMeshBuffer(material);
	}

	//! Sets the flag on every frame.
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->setMaterialFlag(flag, newvalue);
	}

	core::array<IMesh*> Meshes;
	core::aabbox3df Box;
	E_ANIMATED_MESH_TYPE Type;
};

} // end namespace scene
} // end namespace irr
