#include "CImageLoaderJPG.h"

#include "CImage.h"
#include "IReadFile.h"
#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace irr
{
namespace video
{

using namespace imageio;

namespace
{
// Progressive pictures may have any number of scans, each a full pass over the picture; far
// more than any encoder writes only makes decoding slow.
const int MaxScans = 500;

enum EJpegResult
{
	JPEG_OK = 0,
	JPEG_DAMAGED,
	JPEG_TOO_LARGE
};

// libjpeg reports errors through error_exit, which must not return: it jumps back into
// decode(), past libjpeg's own frames only.
struct SJpegError
{
	jpeg_error_mgr manager;
	std::jmp_buf jump;
};

struct SJpegProgress
{
	jpeg_progress_mgr manager;
};

void jpegErrorExit(j_common_ptr cinfo)
{
	std::longjmp(reinterpret_cast<SJpegError*>(cinfo->err)->jump, 1);
}

// Warnings about damaged data are not fatal: libjpeg fills in what is missing.
void jpegOutputMessage(j_common_ptr) {}

void jpegProgress(j_common_ptr cinfo)
{
	if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
		std::longjmp(reinterpret_cast<SJpegError*>(cinfo->err)->jump, 1);
}

struct SJpegPicture
{
	u8* pixels; // R8G8B8 rows, from the engine's allocator
	s32 width;
	s32 height;
};

// Decodes a whole JPEG in memory. Only plain data lives in this frame, so the jump back from
// libjpeg's error handler skips no destructor.
EJpegResult decode(const u8* data, unsigned long size, SJpegPicture* picture)
{
	jpeg_decompress_struct cinfo;
	SJpegError error;
	SJpegProgress progress;
	u8* volatile pixels = 0;
	u8* volatile cmykRow = 0;

	std::memset(&cinfo, 0, sizeof(cinfo));
	cinfo.err = jpeg_std_error(&error.manager);
	error.manager.error_exit = jpegErrorExit;
	error.manager.output_message = jpegOutputMessage;
	if (setjmp(error.jump))
	{
		jpeg_destroy_decompress(&cinfo);
		delete[] pixels;
		delete[] cmykRow;
		return JPEG_DAMAGED;
	}

	jpeg_create_decompress(&cinfo);
	std::memset(&progress, 0, sizeof(progress));
	progress.manager.progress_monitor = jpegProgress;
	cinfo.progress = &progress.manager;
	jpeg_mem_src(&cinfo, data, size);
	jpeg_read_header(&cinfo, TRUE);
	if (!sideAllowed(cinfo.image_width, cinfo.image_height))
	{
		jpeg_destroy_decompress(&cinfo);
		return JPEG_TOO_LARGE;
	}

	const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
	cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
	jpeg_start_decompress(&cinfo);

	const u32 width = cinfo.output_width;
	const u32 height = cinfo.output_height;
	const u32 pitch = width * 3;
	pixels = new (EMH_DEFAULT) u8[static_cast<size_t>(pitch) * height];
	if (cmyk)
		cmykRow = new (EMH_DEFAULT) u8[static_cast<size_t>(width) * 4];
	// Pictures carrying the APP14 colour marker store CMYK inverted.
	const bool inverted = cinfo.saw_Adobe_marker;

	while (cinfo.output_scanline < height)
	{
		const u32 line = cinfo.output_scanline;
		JSAMPROW target = cmyk ? cmykRow : pixels + static_cast<size_t>(line) * pitch;
		if (jpeg_read_scanlines(&cinfo, &target, 1) != 1)
			break;
		if (!cmyk)
			continue;
		u8* out = pixels + static_cast<size_t>(line) * pitch;
		for (u32 x = 0; x < width; ++x)
		{
			const u8* p = cmykRow + x * 4;
			const u32 k = inverted ? p[3] : 255u - p[3];
			for (u32 c = 0; c < 3; ++c)
				out[x * 3 + c] = static_cast<u8>((inverted ? p[c] : 255u - p[c]) * k / 255);
		}
	}
	jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	delete[] cmykRow;

	picture->pixels = pixels;
	picture->width = static_cast<s32>(width);
	picture->height = static_cast<s32>(height);
	return JPEG_OK;
}
} // namespace

bool CImageLoaderJPG::isALoadableFileExtension(const c8* fileName) const
{
	return hasExtension(fileName, ".jpg") || hasExtension(fileName, ".jpeg");
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 head[3] = {0, 0, 0};
	return file && file->read(head, 3) == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

IImage* CImageLoaderJPG::loadImage(io::IReadFile* file) const
{
	std::vector<u8> bytes;
	if (!readRest(file, bytes))
	{
		refuse("JPEG file could not be read whole", file);
		return 0;
	}
	if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8)
	{
		refuse("Not a JPEG file", file);
		return 0;
	}

	SJpegPicture picture = {0, 0, 0};
	switch (decode(bytes.data(), static_cast<unsigned long>(bytes.size()), &picture))
	{
	case JPEG_OK:
		break;
	case JPEG_TOO_LARGE:
		refuse("JPEG image size not supported", file);
		return 0;
	default:
		refuse("JPEG file damaged or not supported", file);
		return 0;
	}
	return new (EMH_DEFAULT) CImage(ECF_R8G8B8, core::dimension2d<s32>(picture.width, picture.height),
		picture.pixels, true, true);
}

IImageLoader* createImageLoaderJPG()
{
	return new (EMH_DEFAULT) CImageLoaderJPG();
}

} // end namespace video
} // end namespace irr
