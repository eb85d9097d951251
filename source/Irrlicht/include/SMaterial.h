#pragma once

#include "EMaterialFlags.h"
#include "EMaterialTypes.h"
#include "SColor.h"
#include "SMaterialLayer.h"

namespace irr
{
namespace video
{

//! Texture stages of a material.
const u32 MATERIAL_MAX_TEXTURES = 4;

//! Dirty bits of SMaterial::DirtyBits: which part of the sort key is stale.
enum E_MATERIAL_DIRTY
{
	//! Material type and key flag bits.
	EMD_TYPE_AND_FLAGS = 0x1,
	//! Texture hash.
	EMD_TEXTURES = 0x2,
	//! State hash (the other flags, the depth function, colours and parameters).
	EMD_STATE = 0x4
};

//! The material every draw carries. Beside the usual fields it keeps a packed 32-bit sort key,
//! recomputed lazily from dirty bits, so that materials are compared and sorted cheaply:
//! bit 0 the colour-material switch, bits 1 to 11 a hash of the render state, bits 12 to 23 a
//! hash of the textures, bits 24 to 27 flag bits 1 to 4, bits 28 to 31 the low four bits of
//! 14 x material type. Change fields through the setters, which mark the key stale; code that
//! writes a field directly must or the matching E_MATERIAL_DIRTY bit into DirtyBits itself.
class SMaterial
{
public:
	//! Solid, lit, smooth, depth-tested and -written, back faces culled, white colours.
	SMaterial()
		: SortKey(1), MaterialType(EMT_SOLID),
		  Flags(EMF_GOURAUD_SHADING | EMF_LIGHTING | EMF_DIFFUSE_IS_BATCHABLE | EMF_ZBUFFER | EMF_ZWRITE_ENABLE |
			  EMF_BACK_FACE_CULLING),
		  ZBuffer(3), AmbientColor(255, 255, 255, 255), EmissiveColor(0, 0, 0, 0), SpecularColor(255, 255, 255, 255),
		  Shininess(0.0f), Thickness(1.0f), MaterialTypeParam(0.0f), MaterialTypeParam2(0.0f),
		  MaterialTypeParam3(0.0f), MaterialTypeParam4(0.0f), DiffuseColor(255, 255, 255, 255), DirtyBits(0xFC)
	{
	}

	// Copies keep every field, the sort key and the dirty bits included; the layers copy their
	// textures (grabbed) and matrices.
	SMaterial(const SMaterial& other) = default;
	SMaterial& operator=(const SMaterial& other) = default;

	//! Sets or clears a flag. The value EMF_COLOR_MATERIAL switches the colour-material bit of the
	//! key instead of a flag bit.
	void setFlag(E_MATERIAL_FLAG flag, bool value);

	//! Whether any bit of the flag is set; EMF_COLOR_MATERIAL answers the colour-material bit.
	bool getFlag(E_MATERIAL_FLAG flag) const
	{
		if (flag & EMF_COLOR_MATERIAL)
			return (SortKey & 1) != 0;
		return (Flags & flag) != 0;
	}

	//! Layer i's texture (a layer above 3 is ignored); marks the texture hash stale when it changes.
	void setTexture(u32 i, ITexture* texture)
	{
		if (i >= MATERIAL_MAX_TEXTURES || TextureLayer[i].Texture == texture)
			return;
		DirtyBits |= EMD_TEXTURES;
		TextureLayer[i].setTexture(texture);
	}

	ITexture* getTexture(u32 i) const { return i < MATERIAL_MAX_TEXTURES ? TextureLayer[i].Texture : 0; }

	//! Layer i's texture matrix (a layer above 3 is ignored).
	void setTextureMatrix(u32 i, const core::matrix4& matrix)
	{
		if (i >= MATERIAL_MAX_TEXTURES)
			return;
		DirtyBits |= 16 + i;
		TextureLayer[i].setTextureMatrix(matrix);
	}

	//! Layer i's texture matrix; null stands for the identity (and for a layer above 3).
	const core::matrix4* getTextureMatrix(u32 i) const
	{
		return i < MATERIAL_MAX_TEXTURES ? TextureLayer[i].TextureMatrix : 0;
	}

	void setMaterialType(E_MATERIAL_TYPE type) { setField(MaterialType, type, EMD_TYPE_AND_FLAGS); }
	//! The low three bits index the depth functions; the other bits are kept.
	void setZBufferFunc(u32 func) { setField(ZBuffer, (ZBuffer & ~7u) | (func & 7u), EMD_STATE); }
	u32 getZBufferFunc() const { return ZBuffer & 7u; }
	void setAmbientColor(SColor color) { setField(AmbientColor, color, EMD_STATE); }
	void setEmissiveColor(SColor color) { setField(EmissiveColor, color, EMD_STATE); }
	void setSpecularColor(SColor color) { setField(SpecularColor, color, EMD_STATE); }
	//! The diffuse colour is no part of the key; run checkIfDiffuseIsBatchable afterwards when
	//! lighting may use it.
	void setDiffuseColor(SColor color) { DiffuseColor = color; }
	void setShininess(f32 value) { setField(Shininess, value, EMD_STATE); }
	void setThickness(f32 value) { setField(Thickness, value, EMD_STATE); }
	//! Renderer parameter 1 to 4 (other indices are ignored).
	void setMaterialTypeParam(u32 index, f32 value);
	f32 getMaterialTypeParam(u32 index) const;

	//! Recomputes EMF_DIFFUSE_IS_BATCHABLE: set when lighting is off, the colour-material bit is
	//! set, or the diffuse colour equals the ambient colour.
	void checkIfDiffuseIsBatchable();

	//! Brings the stale parts of the sort key up to date.
	void updateHashValue() const;

	//! The sort key, brought up to date.
	u32 getSortKey() const
	{
		updateHashValue();
		return SortKey;
	}

	//! Compares the keys first, then type, colours, shininess, thickness, flags, depth function,
	//! parameters and layers.
	bool operator!=(const SMaterial& other) const;
	bool operator==(const SMaterial& other) const { return !(*this != other); }

	//! Packed key; bit 0 is the colour-material switch.
	mutable u32 SortKey;
	E_MATERIAL_TYPE MaterialType;
	SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
	//! E_MATERIAL_FLAG bits.
	u32 Flags;
	//! Depth function: the low three bits index the driver's depth-function table.
	u32 ZBuffer;
	SColor AmbientColor;
	SColor EmissiveColor;
	SColor SpecularColor;
	f32 Shininess;
	//! Point size and line width.
	f32 Thickness;
	//! Renderer parameters ("Param1", "Param2", then two more for the game's renderers).
	f32 MaterialTypeParam;
	f32 MaterialTypeParam2;
	f32 MaterialTypeParam3;
	f32 MaterialTypeParam4;
	SColor DiffuseColor;
	//! E_MATERIAL_DIRTY bits; bits 3 to 7 are kept but read by nothing.
	mutable u32 DirtyBits;

private:
	template <class T>
	void setField(T& field, T value, u32 dirty)
	{
		if (field != value)
		{
			field = value;
			DirtyBits |= dirty;
		}
	}
};

} // end namespace video
} // end namespace irr
