#include "SMaterial.h"

#include <cstdint>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
const u32 HashSeed = 1973;

// h = h * 13 + byte, for the four bytes of a word, least significant first.
u32 hashWord(u32 h, u32 word)
{
	for (u32 i = 0; i < 4; ++i)
		h = h * 13 + ((word >> (8 * i)) & 0xFF);
	return h;
}

u32 floatBits(f32 value)
{
	u32 bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

// A colour's bytes red, green, blue, alpha are its word's bytes from the least significant.
u32 colorBits(SColor color)
{
	return color.getRed() | (color.getGreen() << 8) | (color.getBlue() << 16) | (color.getAlpha() << 24);
}

// Flag bits 1 to 4 (Lighting, diffuse batchable, NormalizeNormals, FogEnable) go into the key.
const u32 KeyFlagMask = 0x1E;
// Flag bits 0 to 4 mark the type-and-flag part stale; the others the state hash.
const u32 LowFlagMask = 0x1F;
} // namespace

void SMaterial::setFlag(E_MATERIAL_FLAG flag, bool value)
{
	if (flag & EMF_COLOR_MATERIAL)
	{
		if (((SortKey & 1) != 0) != value)
		{
			SortKey = value ? (SortKey | 1) : (SortKey & ~1u);
			checkIfDiffuseIsBatchable();
		}
		return;
	}

	if (value == ((Flags & flag) != 0))
		return;
	DirtyBits |= (flag & LowFlagMask) ? EMD_TYPE_AND_FLAGS : EMD_STATE;
	if (value)
		Flags |= flag;
	else
		Flags &= ~static_cast<u32>(flag);
	if (flag & EMF_LIGHTING)
		checkIfDiffuseIsBatchable();
}

void SMaterial::setMaterialTypeParam(u32 index, f32 value)
{
	f32* params[] = {&MaterialTypeParam, &MaterialTypeParam2, &MaterialTypeParam3, &MaterialTypeParam4};
	if (index >= 1 && index <= 4)
		setField(*params[index - 1], value, EMD_STATE);
}

f32 SMaterial::getMaterialTypeParam(u32 index) const
{
	const f32 params[] = {MaterialTypeParam, MaterialTypeParam2, MaterialTypeParam3, MaterialTypeParam4};
	return index >= 1 && index <= 4 ? params[index - 1] : 0.0f;
}

void SMaterial::checkIfDiffuseIsBatchable()
{
	const bool batchable = !(Flags & EMF_LIGHTING) || (SortKey & 1) || DiffuseColor == AmbientColor;
	if (batchable == ((Flags & EMF_DIFFUSE_IS_BATCHABLE) != 0))
		return;
	if (batchable)
		Flags |= EMF_DIFFUSE_IS_BATCHABLE;
	else
		Flags &= ~static_cast<u32>(EMF_DIFFUSE_IS_BATCHABLE);
	DirtyBits |= EMD_TYPE_AND_FLAGS;
}

void SMaterial::updateHashValue() const
{
	if (!(DirtyBits & (EMD_TYPE_AND_FLAGS | EMD_TEXTURES | EMD_STATE)))
		return;

	if (DirtyBits & EMD_TYPE_AND_FLAGS)
	{
		const u32 type = static_cast<u32>(MaterialType);
		SortKey = (SortKey & 0x00FFFFFF) | ((Flags & KeyFlagMask) << 23) | (((14 * type) & 0xF) << 28);
	}

	if (DirtyBits & EMD_TEXTURES)
	{
		// Any stable 32-bit identity of a texture sorts and compares the same; the low half of
		// its address is one.
		u32 h = HashSeed;
		for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
			h = hashWord(h, static_cast<u32>(reinterpret_cast<std::uintptr_t>(TextureLayer[i].Texture)));
		SortKey = (SortKey & 0xFF000FFF) | (((h >> 8) & 0xFFF) << 12);
	}

	if (DirtyBits & EMD_STATE)
	{
		u32 h = hashWord(HashSeed, Flags & ~LowFlagMask);
		const u32 words[] = {ZBuffer, colorBits(AmbientColor), colorBits(EmissiveColor), colorBits(SpecularColor),
			floatBits(Shininess), floatBits(Thickness), floatBits(MaterialTypeParam), floatBits(MaterialTypeParam2),
			floatBits(MaterialTypeParam3), floatBits(MaterialTypeParam4)};
		for (u32 word : words)
			h = hashWord(h, word);
		SortKey = (SortKey & 0xFFFFF001) | ((h >> 8) & 0xFFE);
	}

	DirtyBits &= ~static_cast<u32>(EMD_TYPE_AND_FLAGS | EMD_TEXTURES | EMD_STATE);
}

bool SMaterial::operator!=(const SMaterial& other) const
{
	updateHashValue();
	other.updateHashValue();
	if (SortKey != other.SortKey)
		return true;
	if (MaterialType != other.MaterialType || AmbientColor != other.AmbientColor ||
		DiffuseColor != other.DiffuseColor || EmissiveColor != other.EmissiveColor ||
		SpecularColor != other.SpecularColor || Shininess != other.Shininess || Thickness != other.Thickness ||
		Flags != other.Flags || ZBuffer != other.ZBuffer || MaterialTypeParam != other.MaterialTypeParam ||
		MaterialTypeParam2 != other.MaterialTypeParam2 || MaterialTypeParam3 != other.MaterialTypeParam3 ||
		MaterialTypeParam4 != other.MaterialTypeParam4)
		return true;
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (TextureLayer[i] != other.TextureLayer[i])
			return true;
	return false;
}

} // end namespace video
} // end namespace irr
