#pragma once

// The client's pictures: OpenGL ES textures made from ".gtx" files (the sprites' pictures) or from
// PNG bytes (avatars and icons). Drawing addresses a picture with x to the right and y down from
// the texture's last row, so the first data row of a ".gtx" file is the picture's bottom row, and
// a PNG picture lies upside down in its region (the screens draw it mirrored vertically).

#include <cstdint>
#include <string>
#include <vector>

namespace tslive
{

class CTSLiveStream;

//! A ".gtx" picture read and prepared for upload: palette entries converted to RGB5A1, rows
//! flipped when asked. data holds the palette (paletteEntries u16 values) and then the rows.
struct GtxPicture
{
	unsigned format = 0;
	unsigned type = 0;
	int width = 0;
	int height = 0;
	int bpp = 0;
	int pitch = 0;
	int paletteEntries = 0;
	std::vector<unsigned char> data;
};

//! Reads a ".gtx" file at the stream's position without OpenGL: false for an unknown format, a
//! side that is not a power of two from 1 to 2048, or less data than the header announces.
bool ReadGtx(CTSLiveStream& stream, bool flip, GtxPicture& out);
//! The RGBA pixels of a paletted picture (4-bit pictures hold the left pixel in the high nibble).
std::vector<unsigned char> ExpandPalettedGtx(const GtxPicture& picture);
//! Decodes PNG bytes into the RGBA texture GenTextureFromPNGBuf uploads: side x side pixels, the
//! picture upside down at the origin, premultiplied. False when the bytes are no picture or it is
//! larger than 1024 pixels a side.
bool DecodePNGTexture(const char* data, int length, std::vector<unsigned char>& rgba, int& side);

class CTSLiveImage
{
public:
	virtual ~CTSLiveImage() = default;

	void SetSize(int w, int h, int pitch)
	{
		m_width = static_cast<std::int16_t>(w);
		m_height = static_cast<std::int16_t>(h);
		m_pitch = static_cast<std::int16_t>(pitch);
	}
	int GetWidth() const { return m_width; }
	int GetHeight() const { return m_height; }
	int GetPitch() const { return m_pitch; }
	int GetBitsPerPixel() const { return m_bpp; }
	unsigned GetSourceFormat() const { return m_format; }
	unsigned GetTexture() const { return m_texture; }
	//! What the draw record calls the picture: a sprite's its file, a PNG picture "png-" and a
	//! checksum of its bytes.
	const std::string& GetName() const { return m_name; }
	void SetName(const std::string& name) { m_name = name; }

protected:
	std::string m_name;
	std::uint16_t m_format = 0;
	std::uint8_t m_bpp = 0;
	std::int16_t m_width = 0;
	std::int16_t m_height = 0;
	std::int16_t m_pitch = 0;
	std::uint32_t m_texture = 0;
};

class CGLImage : public CTSLiveImage
{
public:
	//! How paletted pictures reach OpenGL: as compressed paletted textures when the driver has
	//! GL_OES_compressed_paletted_texture (Auto), or always expanded to RGBA on the CPU.
	enum class PaletteUpload
	{
		Auto,
		ExpandOnCpu
	};
	static void SetPaletteUpload(PaletteUpload mode);
	//! Whether the current context takes paletted textures as they are.
	static bool DriverHasPalettedTextures();

	//! The largest side a ".gtx" or PNG picture may have.
	static constexpr int kMaxSide = 2048;

	//! An empty picture: null, no texture.
	CGLImage();
	//! A texture from PNG bytes (GenTextureFromPNGBuf): not null; size 0 by 0 and no texture when
	//! the bytes are no picture.
	CGLImage(const char* data, int length);
	//! A texture from a ".gtx" file at the stream's position; the stream is closed afterwards. A
	//! file with an unknown format, a size that is not a power of two from 1 to 2048, or less
	//! data than its header announces gives a null picture without a texture.
	CGLImage(CTSLiveStream& stream, bool flip);
	~CGLImage() override;

	CGLImage(const CGLImage&) = delete;
	CGLImage& operator=(const CGLImage&) = delete;

	bool IsNull() const { return m_null; }

	// ".gtx" formats and types.
	static constexpr unsigned kPalette4R5G6B5 = 0x8B92;
	static constexpr unsigned kPalette8R5G6B5 = 0x8B97;
	static constexpr unsigned kPalette4RGB5A1 = 0x8B94;
	static constexpr unsigned kPalette8RGB5A1 = 0x8B99;
	static constexpr unsigned kRGB = 0x1907;
	static constexpr unsigned kRGBA = 0x1908;
	static constexpr unsigned kByte = 0x1400;
	static constexpr unsigned kUnsignedByte = 0x1401;

	//! The palette entry as uploaded: magenta (0xF81F) becomes transparent 0xFFFE, every other
	//! R5G6B5 value the RGB5A1 value with blue moved up one bit and the alpha bit set.
	static std::uint16_t ConvertPaletteEntry(std::uint16_t e);

private:
	bool m_null = true;
};

//! Decodes PNG bytes into a new RGBA texture (linear filtering) whose side is the smallest power
//! of two from 64 up that holds the picture (pictures larger than 1024 are refused); the picture
//! lies at the region's origin upside down as the client draws it, with premultiplied alpha.
//! Returns the texture name and its side in width and height; 0 (sizes 0) when the bytes are no
//! picture.
unsigned GenTextureFromPNGBuf(const char* data, int length, int& width, int& height);

} // namespace tslive
