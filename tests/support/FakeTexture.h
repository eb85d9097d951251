#pragma once

#include "ITexture.h"

namespace mwtest
{

//! A texture that is only a name and a size, for tests that look at what would be drawn.
class FakeTexture : public irr::video::ITexture
{
public:
	explicit FakeTexture(const irr::c8* name, irr::core::dimension2d<irr::s32> size = {16, 16})
		: ITexture(name), Size(size)
	{
	}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const irr::core::dimension2d<irr::s32>& getOriginalSize() const override { return Size; }
	const irr::core::dimension2d<irr::s32>& getSize() const override { return Size; }
	irr::video::E_DRIVER_TYPE getDriverType() const override { return irr::video::EDT_NULL; }
	irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
	irr::u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	irr::core::dimension2d<irr::s32> Size;
};

} // namespace mwtest
