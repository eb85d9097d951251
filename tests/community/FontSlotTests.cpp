// The bundle's fourteen client fonts as the client root loads them (each with its slot's character
// spacing): every slot draws a title with each glyph whole and clear of the next one. The large
// fonts with negative spacing (the login form's button titles among them) rely on blank columns
// in their glyph modules.

#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CommunityTestUtil.h"
#include "PixelFont.h"
#include "TSLiveResFile.h"

#include <string>
#include <vector>

using namespace tslive;
using communitytest::DrawnRegion;
using communitytest::RecordingGraphics;

namespace
{

TEST(BundleFontSlots, TitlesDrawWithoutOverlappingGlyphs)
{
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_font.pak").c_str()));
	const std::string title = "LogIn-Register?";
	for (int slot = 0; slot < CTSLive::kFonts; ++slot)
	{
		SCOPED_TRACE("font slot " + std::to_string(slot));
		const std::string name = "font" + std::to_string(slot + 1) + ".bsprite";
		const CTSLiveResFile::Entry* entry = pack.FindRecord(name.c_str());
		ASSERT_NE(entry, nullptr);
		const int size = pack.GetRecordSize(entry);
		std::vector<char> bytes(static_cast<size_t>(size));
		ASSERT_EQ(pack.ReadRecord(entry, bytes.data(), static_cast<unsigned>(size)), size);
		CTSLiveASprite sprite;
		ASSERT_TRUE(sprite.Load(bytes.data(), size, 0));
		CTSLiveFont font;
		font.SetSprite(&sprite);
		font.SetCharSpacing(CTSLive::kFontCharSpacing[slot]);

		RecordingGraphics g;
		font.DrawString(&g, title.c_str(), 100, 50, 0);
		ASSERT_EQ(g.regions.size(), title.size());
		for (size_t i = 0; i < title.size(); ++i)
		{
			const bundle::PixelGlyph* glyph = bundle::FindPixelGlyph(static_cast<char32_t>(title[i]));
			ASSERT_NE(glyph, nullptr);
			const DrawnRegion& r = g.regions[i];
			EXPECT_GE(r.w, glyph->width) << title[i];
			if (i + 1 == title.size())
				break;
			// The next glyph starts after this one's ink and at most two blank columns later.
			const int advance = g.regions[i + 1].x - r.x;
			EXPECT_GE(advance, glyph->width) << title[i];
			EXPECT_LE(advance, glyph->width + 2) << title[i];
		}
	}
}

} // namespace
