#pragma once

#include <irrlicht/irrArray.h>

#include "IMesh.h"
#include "IMeshBuffer.h"

namespace irr
{
namespace scene
{

//! A plain mesh: a list of mesh buffers (each grabbed) and a bounding box, which
//! recalculateBoundingBox() rebuilds from the buffers.
class SMesh : public IMesh
{
public:
	SMesh() { BoundingBox.reset(0.f, 0.f, 0.f); }

	//! Drops every buffer.
	~SMesh() override { clear(); }

	u32 getMeshBufferCount() const override { return MeshBuffers.size(); }

	IMeshBuffer* getMeshBuffer(u32 nr) const override { return nr < MeshBuffers.size() ? MeshBuffers[nr] : 0; }

	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			if (MeshBuffers[i]->getMaterial() == material)
				return MeshBuffers[i];
		return 0;
	}

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->getMaterial().setFlag(flag, newvalue);
	}

	//! Appends a buffer (grabbed); null is ignored. The box is not updated.
	void addMeshBuffer(IMeshBuffer* buffer)
	{
		if (!buffer)
			return;
		buffer->grab();
		MeshBuffers.push_back(buffer);
	}

	//! The union of the buffers' boxes; the point (0, 0, 0) without buffers.
	void recalculateBoundingBox()
	{
		if (MeshBuffers.empty())
		{
			BoundingBox.reset(0.f, 0.f, 0.f);
			return;
		}
		BoundingBox = MeshBuffers[0]->getBoundingBox();
		for (u32 i = 1; i < MeshBuffers.size(); ++i)
			BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
	}

	//! Drops every buffer and empties the list.
	void clear()
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->drop();
		MeshBuffers.clear();
		BoundingBox.reset(0.f, 0.f, 0.f);
	}

	core::array<IMeshBuffer*> MeshBuffers;
	core::aabbox3df BoundingBox;
};

} // end namespace scene
} // end namespace irr
