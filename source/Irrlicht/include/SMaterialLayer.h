#pragma once

#include <irrlicht/matrix4.h>

#include "ITexture.h"
#include "irrAlloc.h"

namespace irr
{
namespace video
{

//! One texture stage of a material: a texture (grabbed while held) and an optional texture
//! matrix on the heap (null stands for the identity).
class SMaterialLayer
{
public:
	SMaterialLayer() : Texture(0), TextureMatrix(0) {}

	SMaterialLayer(const SMaterialLayer& other) : Texture(0), TextureMatrix(0) { *this = other; }

	~SMaterialLayer()
	{
		delete TextureMatrix;
		if (Texture)
			Texture->drop();
	}

	//! Takes the other layer's texture (grabbed) and a copy of its matrix, reusing this layer's
	//! matrix memory where it can.
	SMaterialLayer& operator=(const SMaterialLayer& other)
	{
		if (this == &other)
			return *this;
		setTexture(other.Texture);
		if (other.TextureMatrix)
			setTextureMatrix(*other.TextureMatrix);
		else
		{
			delete TextureMatrix;
			TextureMatrix = 0;
		}
		return *this;
	}

	//! Grabs the new texture, then drops the old one.
	void setTexture(ITexture* texture)
	{
		if (texture)
			texture->grab();
		if (Texture)
			Texture->drop();
		Texture = texture;
	}

	ITexture* getTexture() const { return Texture; }

	//! Copies the matrix into the layer, allocating the layer's matrix when it has none.
	void setTextureMatrix(const core::matrix4& matrix)
	{
		if (TextureMatrix)
			*TextureMatrix = matrix;
		else
			TextureMatrix = new (EMH_DEFAULT) core::matrix4(matrix);
	}

	//! The layer's matrix; null stands for the identity.
	const core::matrix4* getTextureMatrix() const { return TextureMatrix; }

	//! Layers differ when their textures differ. With equal textures they are equal when either
	//! matrix is missing or both are the same; otherwise any differing element counts.
	bool operator!=(const SMaterialLayer& other) const
	{
		if (Texture != other.Texture)
			return true;
		if (TextureMatrix == other.TextureMatrix || !TextureMatrix || !other.TextureMatrix)
			return false;
		for (s32 i = 0; i < 16; ++i)
			if ((*TextureMatrix)[i] != (*other.TextureMatrix)[i])
				return true;
		return false;
	}

	bool operator==(const SMaterialLayer& other) const { return !(*this != other); }

	ITexture* Texture;
	core::matrix4* TextureMatrix;
};

} // end namespace video
} // end namespace irr
