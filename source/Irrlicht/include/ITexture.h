#pragma once

#include <irrlicht/dimension2d.h>
#include <irrlicht/irrString.h>
#include <irrlicht/rect.h>

#include "EDriverTypes.h"
#include "IReferenceCounted.h"
#include "SColor.h"

namespace irr
{
namespace video
{

class CTextureManager;

//! Bits of a texture's state word: the low byte marks sampling parameters not yet sent to GL.
enum E_TEXTURE_STATE
{
	ETSB_DIRTY_MIN_FILTER = 0x01,
	ETSB_DIRTY_MAG_FILTER = 0x02,
	ETSB_DIRTY_WRAP_U = 0x04,
	ETSB_DIRTY_WRAP_V = 0x08,
	ETSB_DIRTY_ANISOTROPY = 0x10,
	ETSB_DIRTY_LOD_BIAS = 0x20,
	ETSB_DIRTY_MASK = 0xFF,
	ETSB_HAS_MIP_MAPS = 0x100,
	ETSB_RENDER_TARGET = 0x200
};

//! Filter indices of a texture (the GL driver maps them onto the GL filters in this order).
enum E_TEXTURE_FILTER
{
	ETF_NEAREST = 0,
	ETF_LINEAR,
	ETF_NEAREST_MIPMAP_NEAREST,
	ETF_LINEAR_MIPMAP_NEAREST,
	ETF_NEAREST_MIPMAP_LINEAR,
	ETF_LINEAR_MIPMAP_LINEAR
};

//! Wrap-mode indices of a texture (repeat, clamp, clamp to edge, clamp to border, mirror).
enum E_TEXTURE_WRAP
{
	ETW_REPEAT = 0,
	ETW_CLAMP,
	ETW_CLAMP_TO_EDGE,
	ETW_CLAMP_TO_BORDER,
	ETW_MIRROR
};

//! A texture of a video driver, found by its name. Besides the pixels a texture keeps a small
//! cache of its sampling parameters: each setter stores a changed value and marks it dirty, and
//! the driver sends the dirty ones to GL when it next binds the texture.
class ITexture : public virtual IReferenceCounted
{
public:
	//! The name is stored in lower case (only the letters A to Z change); null is the empty name.
	explicit ITexture(const c8* name);

	//! Pixels for reading or writing; unlock() takes writes over. Null when not possible.
	virtual void* lock(bool readOnly = false) = 0;
	virtual void unlock() = 0;
	//! The size of the source image or file, before any rounding to powers of two.
	virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
	//! The size of the pixels lock() gives.
	virtual const core::dimension2d<s32>& getSize() const = 0;
	//! The type of the driver that made the texture; a driver refuses textures of other types.
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	//! Bytes per row of the pixels lock() gives; 0 while the texture holds no pixels.
	virtual u32 getPitch() const = 0;
	//! Rebuilds the mip-map levels from level 0.
	virtual void regenerateMipMapLevels() = 0;
	//! Copies an area of the colour buffer into the texture; nothing by default.
	virtual void copyPixelsFromColorBuffer(const core::rect<s32>& area) {}

	~ITexture() override {}

	//! The texture's name (lower case unless the texture manager renamed it).
	const core::stringc& getName() const { return Name; }

	u8 getMinFilter() const { return MinFilter; }
	u8 getMagFilter() const { return MagFilter; }
	u8 getWrapU() const { return WrapU; }
	u8 getWrapV() const { return WrapV; }
	f32 getAnisotropy() const { return Anisotropy; }
	f32 getLODBias() const { return LODBias; }

	//! Each setter stores a changed value and marks it dirty; an equal value changes nothing.
	void setMinFilter(u8 filter) { setParameter(MinFilter, filter, ETSB_DIRTY_MIN_FILTER); }
	void setMagFilter(u8 filter) { setParameter(MagFilter, filter, ETSB_DIRTY_MAG_FILTER); }
	void setWrapU(u8 mode) { setParameter(WrapU, mode, ETSB_DIRTY_WRAP_U); }
	void setWrapV(u8 mode) { setParameter(WrapV, mode, ETSB_DIRTY_WRAP_V); }
	//! Both wrap modes.
	void setWrap(u8 mode)
	{
		setWrapU(mode);
		setWrapV(mode);
	}
	void setAnisotropy(f32 anisotropy) { setParameter(Anisotropy, anisotropy, ETSB_DIRTY_ANISOTROPY); }
	void setLODBias(f32 bias) { setParameter(LODBias, bias, ETSB_DIRTY_LOD_BIAS); }

	//! The sampling parameters changed since the driver last sent them (E_TEXTURE_STATE bits).
	u32 getDirtyParameters() const { return StateWord & ETSB_DIRTY_MASK; }
	//! Called by the driver once it has sent the dirty parameters.
	void clearDirtyParameters() const { StateWord &= ~static_cast<u32>(ETSB_DIRTY_MASK); }

	bool hasMipMaps() const { return (StateWord & ETSB_HAS_MIP_MAPS) != 0; }
	bool isRenderTarget() const { return (StateWord & ETSB_RENDER_TARGET) != 0; }
	void setIsRenderTarget(bool renderTarget) { setStateBit(ETSB_RENDER_TARGET, renderTarget); }

protected:
	void setHasMipMaps(bool mipMaps) { setStateBit(ETSB_HAS_MIP_MAPS, mipMaps); }

private:
	// Renaming keeps the manager's list sorted, so only the manager renames.
	friend class CTextureManager;
	void rename(const c8* name) { Name = name ? name : ""; }

	template <class T>
	void setParameter(T& field, T value, u32 dirtyBit)
	{
		if (field != value)
		{
			field = value;
			StateWord |= dirtyBit;
		}
	}

	void setStateBit(u32 bit, bool on)
	{
		if (on)
			StateWord |= bit;
		else
			StateWord &= ~bit;
	}

	core::stringc Name;
	u8 MinFilter;
	u8 MagFilter;
	u8 WrapU;
	u8 WrapV;
	f32 Anisotropy;
	f32 LODBias;
	mutable u32 StateWord;
};

inline ITexture::ITexture(const c8* name)
	: MinFilter(ETF_LINEAR), MagFilter(ETF_LINEAR), WrapU(ETW_REPEAT), WrapV(ETW_REPEAT), Anisotropy(1.0f),
	  LODBias(0.0f), StateWord(ETSB_DIRTY_MASK)
{
	if (name)
		for (const c8* c = name; *c; ++c)
			Name.append(static_cast<c8>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c));
}

} // end namespace video
} // end namespace irr
