/*
 * Turns picture bytes into OpenGL ES textures by two routes that keep decoding apart from
 * uploading. A ".gtx" stream goes through ReadGtx, which checks the header, converts the palette
 * and flips rows in plain memory, and the stream constructor uploads the result. PNG bytes go
 * through DecodePNGTexture, and GenTextureFromPNGBuf uploads them for the other constructor. The
 * upload and delete steps need a current OpenGL context; the decoding steps do not. The palette
 * upload mode is shared by all pictures and read while one is loaded, so a change affects only
 * later loads.
 */
#include "CGLImage.h"

#include "TSLiveStream.h"
#include "VDApi.h"
#include "irrPngChunks.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace tslive
{

namespace
{

CGLImage::PaletteUpload g_paletteUpload = CGLImage::PaletteUpload::Auto;

bool IsPowerOfTwo(int n)
{
	// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, 96 & 95 is 64.
	// Zero would pass that test too, hence n > 0.
	return n > 0 && (n & (n - 1)) == 0;
}

// An RGB5A1 value as four 8-bit channels.
void ExpandRGB5A1(std::uint16_t v, unsigned char* rgba)
{
	const unsigned r = (v >> 11) & 0x1F, g = (v >> 6) & 0x1F, b = (v >> 1) & 0x1F;
	// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248
	// | 7 = 255, where a plain shift would stop at 248.
	rgba[0] = static_cast<unsigned char>((r << 3) | (r >> 2));
	rgba[1] = static_cast<unsigned char>((g << 3) | (g >> 2));
	rgba[2] = static_cast<unsigned char>((b << 3) | (b >> 2));
	rgba[3] = (v & 1) ? 255 : 0;
}

} // namespace

void CGLImage::SetPaletteUpload(PaletteUpload mode)
{
	g_paletteUpload = mode;
}

bool CGLImage::DriverHasPalettedTextures()
{
	const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
	// Without a string the answer is no, and the palettes are then expanded on the CPU.
	if (!extensions)
		return false;
	static const char kName[] = "GL_OES_compressed_paletted_texture";
	for (const char* p = std::strstr(extensions, kName); p; p = std::strstr(p + 1, kName))
	{
		const char after = p[sizeof(kName) - 1];
		// Only a whole word of the space-separated list counts; a longer extension name that
		// merely contains this one must not match.
		if ((p == extensions || p[-1] == ' ') && (after == 0 || after == ' '))
			return true;
	}
	return false;
}

std::uint16_t CGLImage::ConvertPaletteEntry(std::uint16_t e)
{
	if (e == 0xF81F)
		return 0xFFFE;
	// Red and the upper five bits of green keep their places, and green's lowest bit is dropped to
	// make room. Pure green 0x07E0 gives 0x07C0 | 1 = 0x07C1.
	return static_cast<std::uint16_t>((e & 0xFFC0) | ((e & 0x1F) << 1) | 1);
}

CGLImage::CGLImage() = default;

CGLImage::CGLImage(const char* data, int length)
{
	m_null = false;
	int side = 0;
	int unused = 0;
	m_texture = GenTextureFromPNGBuf(data, length, side, unused);
	SetSize(side, side, side * 4);
	// A 32-bit FNV-1a hash, so equal bytes get equal names. The cast to unsigned char keeps bytes
	// above 127 from being sign-extended into the upper bits of the sum.
	std::uint32_t sum = 2166136261u;
	for (int i = 0; data && i < length; ++i)
		sum = (sum ^ static_cast<unsigned char>(data[i])) * 16777619u;
	char name[32];
	std::snprintf(name, sizeof name, "png-%08x", static_cast<unsigned>(sum));
	m_name = name;
}

CGLImage::~CGLImage()
{
	if (!m_null && m_texture)
	{
		const GLuint name = m_texture;
		glDeleteTextures(1, &name);
	}
}

bool ReadGtx(CTSLiveStream& stream, bool flip, GtxPicture& out)
{
	out = GtxPicture();
	out.format = static_cast<unsigned>(stream.ReadUShortLE());
	out.type = static_cast<unsigned>(stream.ReadUShortLE());
	const int w = out.width = stream.ReadUShortLE();
	const int h = out.height = stream.ReadUShortLE();
	stream.Skip(4);
	// This comes before any size is computed: with both sides at most 2048, the largest picture
	// takes 2048 * 2048 * 4 bytes, which fits an int.
	if (!IsPowerOfTwo(w) || !IsPowerOfTwo(h) || w > CGLImage::kMaxSide || h > CGLImage::kMaxSide)
	{
		VD_WARNING_OUT("a picture has an unusable size, %d x %d", w, h);
		return false;
	}
	switch (out.format)
	{
	case CGLImage::kPalette4R5G6B5:
		// Two pixels share a byte, so a width of 1 would give a pitch of 0.
		if (w < 2)
			return false;
		out.bpp = 4, out.paletteEntries = 16, out.pitch = w / 2;
		break;
	case CGLImage::kPalette8R5G6B5:
		out.bpp = 8, out.paletteEntries = 256, out.pitch = w;
		break;
	case CGLImage::kRGB:
	case CGLImage::kRGBA:
		if (out.type == CGLImage::kByte || out.type == CGLImage::kUnsignedByte)
			out.bpp = 32, out.pitch = 4 * w;
		else
			out.bpp = 16, out.pitch = 2 * w;
		break;
	default:
		VD_WARNING_OUT("a picture has an unknown format, 0x%X", out.format);
		return false;
	}
	// Direct formats have no palette entries, so this is 0 and the conversion loop below does
	// nothing. A 4-bit picture of 64 x 64 needs 32 + 32 * 64 = 2080 bytes.
	const int paletteBytes = out.paletteEntries * 2;
	const int size = paletteBytes + out.pitch * h;
	out.data.resize(static_cast<size_t>(size));
	if (stream.Read(out.data.data(), size) != size)
	{
		VD_WARNING_OUT("a picture's data is cut short");
		return false;
	}
	for (int i = 0; i < out.paletteEntries; ++i)
	{
		const std::uint16_t e = CGLImage::ConvertPaletteEntry(
			static_cast<std::uint16_t>(out.data[2 * i] | (out.data[2 * i + 1] << 8)));
		out.data[2 * i] = static_cast<unsigned char>(e);
		out.data[2 * i + 1] = static_cast<unsigned char>(e >> 8);
	}
	if (flip)
	{
		const int pitch = out.pitch;
		std::vector<unsigned char> row(static_cast<size_t>(pitch));
		unsigned char* rows = out.data.data() + paletteBytes;
		// Rows are swapped from the outside inwards, after the palette, which stays in place. A
		// picture one row high is left as it is.
		for (int i = 0; i < h / 2; ++i)
		{
			unsigned char* a = rows + i * pitch;
			unsigned char* b = rows + (h - 1 - i) * pitch;
			std::memcpy(row.data(), a, static_cast<size_t>(pitch));
			std::memcpy(a, b, static_cast<size_t>(pitch));
			std::memcpy(b, row.data(), static_cast<size_t>(pitch));
		}
	}
	return true;
}

std::vector<unsigned char> ExpandPalettedGtx(const GtxPicture& picture)
{
	const int w = picture.width, h = picture.height, entries = picture.paletteEntries;
	std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
	if (!entries)
		return rgba;
	const unsigned char* indices = picture.data.data() + entries * 2;
	for (int p = 0; p < w * h; ++p)
	{
		// Rows have no padding, so p can run over the whole picture. In a 4-bit picture pixel 5 is
		// the low nibble of byte 2. An index cannot pass the palette, which has 16 or 256 entries.
		const int index = entries == 16 ? (indices[p / 2] >> ((p & 1) ? 0 : 4)) & 0x0F : indices[p];
		const std::uint16_t e = static_cast<std::uint16_t>(picture.data[2 * index] | (picture.data[2 * index + 1] << 8));
		ExpandRGB5A1(e, &rgba[static_cast<size_t>(p) * 4]);
	}
	return rgba;
}

CGLImage::CGLImage(CTSLiveStream& stream, bool flip)
{
	GtxPicture picture;
	const bool loaded = ReadGtx(stream, flip, picture);
	// Closed before the result is looked at, so a refused file is closed as well.
	stream.Close();
	m_format = static_cast<std::uint16_t>(picture.format);
	if (!loaded)
		return;
	m_null = false;
	m_bpp = static_cast<std::uint8_t>(picture.bpp);
	SetSize(picture.width, picture.height, picture.pitch);
	const int w = picture.width, h = picture.height;
	GLuint name = 0;
	glGenTextures(1, &name);
	glBindTexture(GL_TEXTURE_2D, name);
	if (picture.paletteEntries)
	{
		// ReadGtx has already converted the entries, so the upload must name the RGB5A1 format and
		// not the one in the file.
		const GLenum upload = picture.paletteEntries == 16 ? kPalette4RGB5A1 : kPalette8RGB5A1;
		if (g_paletteUpload == PaletteUpload::Auto && DriverHasPalettedTextures())
			glCompressedTexImage2D(GL_TEXTURE_2D, 0, upload, w, h, 0, static_cast<GLsizei>(picture.data.size()),
				picture.data.data());
		else
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
				ExpandPalettedGtx(picture).data());
	}
	else
	{
		glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(picture.format), w, h, 0, picture.format, picture.type,
			picture.data.data());
	}
	// Only level 0 is uploaded. OpenGL's default minifying filter wants mipmaps, and without this
	// the texture would count as incomplete.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	m_texture = name;
}

bool DecodePNGTexture(const char* data, int length, std::vector<unsigned char>& texture, int& side)
{
	side = 0;
	texture.clear();
	if (!data || length <= 0 ||
		irr::video::pngChunkProblem(reinterpret_cast<const unsigned char*>(data), static_cast<size_t>(length)))
		return false;
	png_image image;
	std::memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&image, data, static_cast<size_t>(length)))
		return false;
	const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
	// The size is known from the header here, so a huge picture is refused before its pixels are
	// allocated. Leaving at this point needs png_image_free to release the reader's state.
	if (w <= 0 || h <= 0 || w > 1024 || h > 1024)
	{
		png_image_free(&image);
		return false;
	}
	image.format = PNG_FORMAT_RGBA;
	std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
	{
		png_image_free(&image);
		return false;
	}
	// A picture of 100 x 40 gets a side of 128. The limit of 1024 above also bounds the side.
	side = 64;
	while (side < w || side < h)
		side *= 2;
	// Picture row r goes to texture row side - h + r: the region (0, 0, w, h) as the client
	// addresses it (y down from the last row) shows the picture upside down.
	texture.assign(static_cast<size_t>(side) * side * 4, 0);
	for (int r = 0; r < h; ++r)
	{
		unsigned char* out = &texture[(static_cast<size_t>(side - h + r) * side) * 4];
		const unsigned char* in = &pixels[static_cast<size_t>(r) * w * 4];
		for (int x = 0; x < w; ++x, in += 4, out += 4)
		{
			const unsigned a = in[3];
			for (int c = 0; c < 3; ++c)
				out[c] = static_cast<unsigned char>((in[c] * a + 127) / 255);
			out[3] = static_cast<unsigned char>(a);
		}
	}
	return true;
}

unsigned GenTextureFromPNGBuf(const char* data, int length, int& width, int& height)
{
	width = height = 0;
	std::vector<unsigned char> texture;
	int side = 0;
	if (!DecodePNGTexture(data, length, texture, side))
		return 0;
	GLuint name = 0;
	glGenTextures(1, &name);
	glBindTexture(GL_TEXTURE_2D, name);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	// The side of the texture is reported, not the size of the picture inside it.
	width = height = side;
	return name;
}

} // namespace tslive
