#pragma once

#include "IMeshManipulator.h"

namespace irr
{
namespace scene
{

//! The driver's mesh manipulator.
class CMeshManipulator : public IMeshManipulator
{
public:
	void flipSurfaces(IMeshBuffer* buffer) const override;
	void flipSurfaces(IMesh* mesh) const override;
	void setVertexColors(IMeshBuffer* buffer, video::SColor color) const override;
	void setVertexColors(IMesh* mesh, video::SColor color) const override;
};

} // end namespace scene
} // end namespace irr
