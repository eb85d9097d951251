#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{

//! Driver types, in the engine's own numbering. The device is asked for a driver by the creation
//! type (0 or 9); a driver then reports its own type, which the game and the textures compare.
enum E_DRIVER_TYPE
{
	//! The null driver: everything but drawing; what tests and tools run on.
	EDT_NULL = 0,
	//! The shared OpenGL ES driver class before the concrete driver overrides its type.
	EDT_COMMON_GL = 8,
	//! The creation type that asks the device for the OpenGL ES 1 driver.
	EDT_OGLES1 = 9,
	//! What the OpenGL ES 1 driver and its textures answer.
	EDT_OPENGLES = 10
};

//! The transformation matrices a driver keeps: view, world, projection, and one texture matrix
//! per texture stage.
enum E_TRANSFORMATION_STATE
{
	ETS_VIEW = 0,
	ETS_WORLD,
	ETS_PROJECTION,
	ETS_TEXTURE_0,
	ETS_TEXTURE_1,
	ETS_TEXTURE_2,
	ETS_TEXTURE_3,
	ETS_COUNT
};

//! How the picture is turned between the engine's internal frame and the screen. A view-space
//! point (x, y) is shown at (x, y), (-y, x), (-x, -y) and (y, -x) respectively.
enum E_ORTHO_ORIENTATION
{
	EOO_NONE = 0,
	EOO_ROT90 = 1,
	EOO_ROT180 = 2,
	EOO_ROT270 = 3
};

//! Bits of the driver's option word (getOption, setOption). The first four exclude one another.
enum E_DRIVER_OPTION
{
	//! Store textures in 16 bits.
	EDO_TEXTURE_16_BIT = 1,
	//! Store textures in 32 bits.
	EDO_TEXTURE_32_BIT = 2,
	//! Textures optimised for quality.
	EDO_TEXTURE_QUALITY = 4,
	//! Textures optimised for speed.
	EDO_TEXTURE_SPEED = 8,
	//! Make mip maps for new textures.
	EDO_MIP_MAPS = 16,
	//! Store textures without alpha.
	EDO_NO_ALPHA_CHANNEL = 32,
	//! Keep depth writing on for transparent materials.
	EDO_ZWRITE_ON_TRANSPARENT = 64,
	//! Collect small draws in the batch buffer.
	EDO_BATCHING = 128,
	//! An unbatchable draw does not flush the batch first.
	EDO_NO_FLUSH_ON_UNBATCHABLE = 256
};

//! The texture-creation options that exclude one another.
const u32 EDO_TEXTURE_FORMAT_MASK = EDO_TEXTURE_16_BIT | EDO_TEXTURE_32_BIT | EDO_TEXTURE_QUALITY | EDO_TEXTURE_SPEED;

//! Buffers clearBuffers and swapBuffers clear; other bits are ignored.
enum E_CLEAR_BUFFER_FLAG
{
	ECBF_COLOR = 1,
	ECBF_DEPTH = 2
};

//! How long process-buffer memory lives.
enum E_PROCESS_BUFFER_TYPE
{
	//! For one draw: taken from the process-buffer heap and given back right after.
	EPBT_TEMPORARY = 0,
	//! Kept by a driver binding until the binding goes or releases it.
	EPBT_KEPT = 1
};

//! Answers of IVideoDriver::getProcessBuffer.
enum E_PROCESS_BUFFER_RESULT
{
	//! The arrays point into fresh or kept memory.
	EPBR_MEMORY = 4,
	//! The arrays point into compiled data.
	EPBR_COMPILED = 5,
	//! Nothing was given: an empty range, no components, or no memory.
	EPBR_NONE = 8,
	//! The binding keeps a buffer for another range and allocation was not asked.
	EPBR_OTHER_RANGE = 9,
	//! The binding already holds data for a temporary request, or holds nothing and allocation
	//! was not asked.
	EPBR_UNAVAILABLE = 16
};

} // end namespace video
} // end namespace irr
