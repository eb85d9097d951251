#pragma once

#include "IMaterialRenderer.h"

namespace irr
{
namespace video
{

//! The renderer the null driver registers for every built-in material type: it sets nothing and
//! reads no vertex components, so that the ids of the built-in types exist.
class CNullMaterialRenderer : public IMaterialRenderer
{
public:
	u32 getVertexAttributeMask() const override { return 0; }
};

} // end namespace video
} // end namespace irr
