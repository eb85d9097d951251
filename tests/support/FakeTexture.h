#pragma once

// The tests' stand-in texture: a name, a size and a driver type, without pixels or a GL side. The
// suites that look at what would be drawn or made use it, and so do the driver suites for a
// texture that claims another driver (or this one) but has no GL side.

#include "ITexture.h"

namespace mwtest
{

class FakeTexture : public irr::video::ITexture
{
public:
	explicit FakeTexture(const irr::c8* name, irr::core::dimension2d<irr::s32> size = {16, 16},
		irr::video::E_DRIVER_TYPE type = irr::video::EDT_NULL)
		: ITexture(name), Size(size), Type(type)
	{
	}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const irr::core::dimension2d<irr::s32>& getOriginalSize() const override { return Size; }
	const irr::core::dimension2d<irr::s32>& getSize() const override { return Size; }
	irr::video::E_DRIVER_TYPE getDriverType() const override { return Type; }
	irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
	irr::u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	irr::core::dimension2d<irr::s32> Size;
	irr::video::E_DRIVER_TYPE Type;
};

} // namespace mwtest
