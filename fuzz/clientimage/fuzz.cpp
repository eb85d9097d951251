// Community client pictures and sprites: the ".gtx" reader (both row orders, the palette
// expansion), the PNG decoder of downloaded pictures, and the ".bsprite" reader with every frame
// and animation painted into a graphics object that only records.

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "TSLiveStream.h"

#include <vector>

namespace
{

class NullGraphics : public tslive::CTSLiveGraphicsGL
{
public:
	void DrawRegion_NoClip_NoTranslat(tslive::CTSLiveImage*, int, int, int w, int h, int, int, int, unsigned) override
	{
		area += static_cast<long long>(w) * h;
	}
	long long area = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	for (bool flip : {false, true})
	{
		tslive::CTSLiveMemoryStream stream(data, static_cast<int>(size));
		tslive::GtxPicture picture;
		if (tslive::ReadGtx(stream, flip, picture) && picture.paletteEntries)
			tslive::ExpandPalettedGtx(picture);
	}
	std::vector<unsigned char> texture;
	int side = 0;
	tslive::DecodePNGTexture(reinterpret_cast<const char*>(data), static_cast<int>(size), texture, side);

	tslive::CTSLiveASprite sprite;
	if (sprite.Load(reinterpret_cast<const char*>(data), static_cast<int>(size), 0))
	{
		NullGraphics g;
		for (int f = 0; f < sprite.GetFrameCount() && f < 64; ++f)
			for (int flags = 0; flags < 8; ++flags)
				sprite.PaintFrame(&g, f, 10, 10, flags);
		for (int a = 0; a < sprite.GetAnimationCount() && a < 64; ++a)
			for (int k = 0; k < 4; ++k)
				sprite.PaintAFrame(&g, a, k, 10, 10, k, 1, 1);
		tslive::CTSLiveFont font;
		font.SetSprite(&sprite);
		const char* text = "Hello w\xC3\xB6rld \xE2\x82\xAC 12|3\n\xE9 long text that wraps";
		font.InitPage(text, 40);
		font.DrawPage(&g, text, 0, 0, 0x20, 3);
		font.DrawNumber(&g, -1234567, 100, 0, 8);
		font.DrawString(&g, text, 0, 0, 1, 30);
	}
	return 0;
}
