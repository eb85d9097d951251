#include "LevelBackgroundAssets.h"

#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

// A rectangle of a texture in pixels, turned into texture coordinates half a texel inside its
// edges so nearest sampling never reaches the neighbouring cell.
struct Cell
{
	int x, y, w, h;
};

struct Uv
{
	float u0, v0, u1, v1;
};

Uv CellUv(const Canvas& canvas, const Cell& c)
{
	const float tw = static_cast<float>(canvas.Width());
	const float th = static_cast<float>(canvas.Height());
	return {(c.x + 0.5f) / tw, (c.y + 0.5f) / th, (c.x + c.w - 0.5f) / tw, (c.y + c.h - 0.5f) / th};
}

BackgroundQuad RectQuad(float left, float top, float right, float bottom, const Uv& uv)
{
	return LevelRectQuad(left, top, right, bottom, uv.u0, uv.v0, uv.u1, uv.v1);
}

std::u32string U32(const std::string& ascii)
{
	return std::u32string(ascii.begin(), ascii.end());
}

// ---------------------------------------------------------------------------------------------
// Pictures

constexpr Argb kHill = 0xFF4A3B5C;
constexpr Argb kHillRidge = 0xFF6B5A80;
constexpr Argb kDirt = 0xFF6B4226;
constexpr Argb kDirtDark = 0xFF4E2F1A;
constexpr Argb kMoss = 0xFF7FB03A;
constexpr Argb kRust = 0xFFC0642A;
constexpr Argb kRustDark = 0xFF7A3A16;
constexpr Argb kSteel = 0xFF5C6770;
constexpr Argb kWindow = 0xFFF2D857;
constexpr Argb kBoard = 0xFFE8C170;
constexpr Argb kBoardEdge = 0xFF3B2A14;
constexpr Argb kInk = 0xFF1E1E28;

// Distant heaps of scrap: a ridge of peaks that repeats every 256 pixels, with a lighter crest.
// The bottom edge is solid so the heaps stand on the ground.
Canvas FarPicture()
{
	Canvas c(256, 128);
	const int peaks[][2] = {{0, 70}, {40, 30}, {90, 60}, {140, 18}, {200, 56}, {256, 70}};
	for (size_t i = 0; i + 1 < sizeof(peaks) / sizeof(peaks[0]); ++i)
	{
		const double x0 = peaks[i][0], y0 = peaks[i][1], x1 = peaks[i + 1][0], y1 = peaks[i + 1][1];
		c.FillTriangle(x0, y0, x1, y1, x1, 128, kHill);
		c.FillTriangle(x0, y0, x1, 128, x0, 128, kHill);
		c.FillTriangle(x0, y0 - 3, x1, y1 - 3, x1, y1 + 1, kHillRidge);
		c.FillTriangle(x0, y0 - 3, x1, y1 + 1, x0, y0 + 1, kHillRidge);
	}
	return c;
}

// The tile atlas of the scenery.
const Cell kGroundCell{0, 0, 128, 128};
const Cell kGirderCell{128, 0, 128, 32};
const Cell kCrateCell{128, 48, 64, 64};
const Cell kPostCell{208, 48, 16, 64};
const Cell kTowerCell{0, 128, 64, 128};
const Cell kSpikeCell{64, 128, 64, 32};

Canvas TilePicture()
{
	Canvas c(256, 256);
	// Ground: dirt with darker stones and a mossy top edge.
	c.FillRect(0, 0, 128, 128, kDirt);
	for (int i = 0; i < 12; ++i)
		c.FillDisc(10 + (i * 37) % 110, 30 + (i * 53) % 90, 4 + i % 3, kDirtDark);
	c.FillRect(0, 0, 128, 14, kMoss);
	c.FillRect(0, 14, 128, 18, kDirtDark);

	// Girder: a rusty beam with struts leaning right, so a mirrored picture shows.
	c.FillRect(128, 0, 256, 32, kRust);
	c.FillRect(128, 0, 256, 5, kRustDark);
	c.FillRect(128, 27, 256, 32, kRustDark);
	for (int x = 128; x < 256; x += 32)
		c.FillTriangle(x + 4, 27, x + 12, 27, x + 28, 5, kRustDark);

	// Crate: planks with a cross brace and the letter "M".
	c.FillRect(128, 48, 192, 112, kRust);
	c.FillRect(128, 48, 192, 52, kRustDark);
	c.FillRect(128, 108, 192, 112, kRustDark);
	c.FillRect(128, 48, 132, 112, kRustDark);
	c.FillRect(188, 48, 192, 112, kRustDark);
	c.DrawText(152, 66, 3, U32("M"), kInk);

	// Sign post.
	c.FillRect(208, 48, 224, 112, kBoardEdge);

	// Spikes: a row of steel points on a bar, lit on their left sides.
	for (int i = 0; i < 4; ++i)
	{
		const double x = 64 + 16 * i;
		c.FillTriangle(x, 154, x + 16, 154, x + 8, 128, 0xFF8A929C);
		c.FillTriangle(x, 154, x + 8, 154, x + 8, 128, 0xFFC8D0D8);
	}
	c.FillRect(64, 152, 128, 160, 0xFF4A4F56);

	// Tower: steel with lit windows and an antenna on top.
	c.FillRect(8, 160, 56, 256, kSteel);
	c.FillRect(30, 130, 34, 160, kSteel);
	c.FillDisc(32, 132, 4, 0xFFE04040);
	for (int row = 0; row < 4; ++row)
		for (int col = 0; col < 2; ++col)
			c.FillRect(16 + col * 20, 172 + row * 20, 28 + col * 20, 184 + row * 20, kWindow);
	return c;
}

// Sign boards 64 x 32, four to a row: board i says i (kilometre-like markers along the level).
constexpr int kSignCount = 17;

Cell SignCell(int i)
{
	return {(i % 4) * 64, (i / 4) * 32, 64, 32};
}

Canvas SignPicture()
{
	Canvas c(256, 256);
	for (int i = 0; i < kSignCount; ++i)
	{
		const Cell s = SignCell(i);
		c.FillRect(s.x + 1, s.y + 1, s.x + s.w - 1, s.y + s.h - 1, kBoardEdge);
		c.FillRect(s.x + 4, s.y + 4, s.x + s.w - 4, s.y + s.h - 4, kBoard);
		const std::u32string text = U32(std::to_string(i));
		const int w = Canvas::TextWidth(2, text) - 2;
		c.DrawText(s.x + (s.w - w) / 2, s.y + 9, 2, text, kInk);
	}
	return c;
}

// The background's textures named by its pictures, its level size in the bounds, and its layers
// with their textures and groups.
void SetUpBackground(LevelBackgroundAsset& asset, float width, float height, const std::vector<int>& textures,
	const std::vector<int>& groups)
{
	LevelBackgroundDef& bg = asset.background;
	for (const auto& image : asset.images)
		bg.textures.push_back(image.first);
	bg.bounds[0] = 0.0f;
	bg.bounds[1] = width / kBackgroundBoundsScale;
	bg.bounds[2] = 0.0f;
	bg.bounds[3] = height / kBackgroundBoundsScale;
	bg.layers.resize(textures.size());
	for (size_t i = 0; i < textures.size(); ++i)
	{
		bg.layers[i].textureIndex = textures[i];
		bg.layers[i].group = groups[i];
		bg.layers[i].value = static_cast<int>(i);
	}
}

// Distant heaps, 1024 x 512, side by side on the ground.
void AddHeaps(BackgroundLayerDef& layer, const Canvas& far, float width, float ground)
{
	const Uv farUv = CellUv(far, {0, 0, 256, 128});
	for (float x = 0.0f; x < width; x += 1024.0f)
		layer.quads.push_back(RectQuad(x, ground - 512.0f, x + 1024.0f, ground, farUv));
}

// The ground, 256 x 256 tiles from its top down to the bottom edge, open over each gap (left,
// right): a tile a gap cuts keeps the part of its picture beside the gap.
void AddGround(BackgroundLayerDef& layer, const Canvas& tiles, float width, float height, float ground,
	const std::vector<std::pair<int, int>>& gaps = {})
{
	const Uv groundUv = CellUv(tiles, kGroundCell);
	for (float y = ground; y < height; y += 256.0f)
		for (float x = 0.0f; x < width; x += 256.0f)
		{
			std::vector<std::pair<float, float>> spans = {{x, x + 256.0f}};
			for (const auto& gap : gaps)
			{
				std::vector<std::pair<float, float>> kept;
				for (const auto& span : spans)
				{
					if (span.first < static_cast<float>(gap.first))
						kept.push_back({span.first, std::min(span.second, static_cast<float>(gap.first))});
					if (span.second > static_cast<float>(gap.second))
						kept.push_back({std::max(span.first, static_cast<float>(gap.second)), span.second});
				}
				spans = kept;
			}
			for (const auto& span : spans)
			{
				Uv uv = groundUv;
				const float du = groundUv.u1 - groundUv.u0;
				uv.u0 = groundUv.u0 + du * (span.first - x) / 256.0f;
				uv.u1 = groundUv.u0 + du * (span.second - x) / 256.0f;
				layer.quads.push_back(RectQuad(span.first, y, span.second, y + 256.0f, uv));
			}
		}
}

// The block grid of 1080 x 720 blocks over the level, listed for a view zoomed out to 1620 x 1080.
void AddBlocks(LevelBackgroundDef& bg, float width, float height)
{
	const int columns = static_cast<int>(std::ceil(width / 1080.0f));
	const int rows = static_cast<int>(std::ceil(height / 720.0f));
	ComputeBlockLists(bg, 0.0f, 0.0f, 1080.0f, 720.0f, columns, rows, 1620.0f, 1080.0f);
}

} // namespace

LevelBackgroundAsset MakeScrapTownBackground()
{
	constexpr float kLevelWidth = 17600.0f;
	constexpr float kLevelHeight = 2400.0f;
	constexpr float ground = kScrapTownGroundTop;

	LevelBackgroundAsset asset;
	asset.path = "data/levels/scrapTown/scrapTown_bg.bin";
	const std::string folder = "data/levels/scrapTown/";
	asset.images = {{folder + "scrap_far.png", FarPicture()}, {folder + "scrap_tiles.png", TilePicture()},
		{folder + "scrap_signs.png", SignPicture()}};
	const Canvas& far = asset.images[0].second;
	const Canvas& tiles = asset.images[1].second;
	const Canvas& signs = asset.images[2].second;

	enum
	{
		HEAPS,
		TOWERS,
		GROUND,
		POSTS,
		BOARDS
	};
	SetUpBackground(asset, kLevelWidth, kLevelHeight, {0, 1, 1, 1, 2}, {0, 0, 1, 2, 2});
	LevelBackgroundDef& bg = asset.background;
	AddHeaps(bg.layers[HEAPS], far, kLevelWidth, ground);

	// Towers every 1600 units from 300, each with two crates at its foot.
	const Uv towerUv = CellUv(tiles, kTowerCell);
	const Uv crateUv = CellUv(tiles, kCrateCell);
	for (float x = 300.0f; x < kLevelWidth; x += 1600.0f)
	{
		bg.layers[TOWERS].quads.push_back(RectQuad(x, ground - 512.0f, x + 128.0f, ground + 16.0f, towerUv));
		bg.layers[TOWERS].quads.push_back(RectQuad(x + 160.0f, ground - 112.0f, x + 272.0f, ground, crateUv));
		bg.layers[TOWERS].quads.push_back(RectQuad(x + 190.0f, ground - 208.0f, x + 270.0f, ground - 112.0f, crateUv));
	}

	// The ground down to the bottom edge, and girders floating above it.
	AddGround(bg.layers[GROUND], tiles, kLevelWidth, kLevelHeight, ground);
	const Uv girderUv = CellUv(tiles, kGirderCell);
	for (float x = 900.0f; x < kLevelWidth; x += 1300.0f)
	{
		const float top = ground - 300.0f - std::fmod(x, 3.0f) * 60.0f;
		for (int segment = 0; segment < 3; ++segment)
			bg.layers[GROUND].quads.push_back(
				RectQuad(x + segment * 192.0f, top, x + (segment + 1) * 192.0f, top + 48.0f, girderUv));
	}

	// The spikes of the ground that hurts, standing on it.
	const Uv spikeUv = CellUv(tiles, kSpikeCell);
	for (int x = kScrapTownSpikesLeft; x < kScrapTownSpikesRight; x += 50)
		bg.layers[GROUND].quads.push_back(RectQuad(static_cast<float>(x), ground - 40.0f,
			static_cast<float>(std::min(x + 50, kScrapTownSpikesRight)), ground + 4.0f, spikeUv));

	// Numbered boards on posts.
	const Uv postUv = CellUv(tiles, kPostCell);
	for (int i = 0; i < kSignCount; ++i)
	{
		const float x = kScrapTownFirstSignX + i * kScrapTownSignSpacing;
		bg.layers[POSTS].quads.push_back(RectQuad(x - 8.0f, ground - 150.0f, x + 8.0f, ground + 10.0f, postUv));
		bg.layers[BOARDS].quads.push_back(
			RectQuad(x - 96.0f, ground - 230.0f, x + 96.0f, ground - 134.0f, CellUv(signs, SignCell(i))));
	}

	AddBlocks(bg, kLevelWidth, kLevelHeight);
	return asset;
}

namespace
{
Canvas Tinted(const Canvas& in, Argb tint)
{
	if (tint == 0xFFFFFFFFu)
		return in;
	Canvas out(in.Width(), in.Height());
	for (int y = 0; y < in.Height(); ++y)
		for (int x = 0; x < in.Width(); ++x)
		{
			const Argb p = in.Pixel(x, y);
			if ((p >> 24) == 0)
				continue;
			auto channel = [p, tint](int shift) { return (((p >> shift) & 0xFF) * ((tint >> shift) & 0xFF) / 255) << shift; };
			out.FillRect(x, y, x + 1, y + 1, (p & 0xFF000000u) | channel(16) | channel(8) | channel(0));
		}
	return out;
}
} // namespace

LevelBackgroundAsset MakeScrapStyleBackground(const std::string& name, float width, float height, float ground,
	const std::vector<std::pair<int, int>>& girders, const std::vector<int>& cratePiles, Argb tint,
	const std::vector<std::pair<int, int>>& gaps, const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>& slopes,
	const std::vector<GroundPiece>& pieces)
{
	LevelBackgroundAsset asset;
	const std::string folder = "data/levels/" + name + "/";
	asset.path = folder + name + "_bg.bin";
	asset.images = {{folder + name + "_far.png", Tinted(FarPicture(), tint)}, {folder + name + "_tiles.png", Tinted(TilePicture(), tint)}};
	const Canvas& far = asset.images[0].second;
	const Canvas& tiles = asset.images[1].second;

	enum
	{
		HEAPS,
		CRATES,
		GROUND
	};
	SetUpBackground(asset, width, height, {0, 1, 1}, {0, 0, 1});
	LevelBackgroundDef& bg = asset.background;
	AddHeaps(bg.layers[HEAPS], far, width, ground);
	const Uv crateUv = CellUv(tiles, kCrateCell);
	for (int px : cratePiles)
	{
		const float x = static_cast<float>(px);
		bg.layers[CRATES].quads.push_back(RectQuad(x, ground - 112.0f, x + 112.0f, ground, crateUv));
		bg.layers[CRATES].quads.push_back(RectQuad(x + 30.0f, ground - 208.0f, x + 110.0f, ground - 112.0f, crateUv));
	}
	AddGround(bg.layers[GROUND], tiles, width, height, ground, gaps);
	const Uv girderUv = CellUv(tiles, kGirderCell);
	for (const auto& g : girders)
		for (int segment = 0; segment < 3; ++segment)
			bg.layers[GROUND].quads.push_back(RectQuad(static_cast<float>(g.first + segment * 192),
				static_cast<float>(g.second), static_cast<float>(g.first + (segment + 1) * 192), static_cast<float>(g.second + 48),
				girderUv));
	// A slope: the ground's picture in narrow strips, each from the slope's top down to the ground
	// and taking its own columns of the 256-wide tile, so that the grass of the tile's top follows
	// the slope without a kink.
	const Uv groundUv = CellUv(tiles, kGroundCell);
	auto addPiece = [&](float left, float topLeft, float right, float topRight, float bottom) {
		auto topAt = [&](float x) { return topLeft + (topRight - topLeft) * (x - left) / (right - left); };
		for (float x0 = left; x0 < right;)
		{
			const float x1 = std::min(right, (std::floor(x0 / 64.0f) + 1.0f) * 64.0f);
			const float tile = std::floor(x0 / 256.0f) * 256.0f;
			Uv uv = groundUv;
			uv.u0 = groundUv.u0 + (groundUv.u1 - groundUv.u0) * (x0 - tile) / 256.0f;
			uv.u1 = groundUv.u0 + (groundUv.u1 - groundUv.u0) * (x1 - tile) / 256.0f;
			BackgroundQuad q = RectQuad(x0, topAt(x0), x1, bottom, uv);
			q.v[1].y = -topAt(x1); // the strip's right top corner follows the top's own line
			bg.layers[GROUND].quads.push_back(q);
			x0 = x1;
		}
	};
	for (const auto& slope : slopes)
		addPiece(static_cast<float>(slope.first.first), static_cast<float>(slope.first.second),
			static_cast<float>(slope.second.first), static_cast<float>(slope.second.second), static_cast<float>(slope.second.second));
	for (const GroundPiece& piece : pieces)
		addPiece(static_cast<float>(piece.left), static_cast<float>(piece.topLeft), static_cast<float>(piece.right),
			static_cast<float>(piece.topRight), static_cast<float>(piece.bottom));

	AddBlocks(bg, width, height);
	return asset;
}

std::vector<LevelBackgroundAsset> BundleLevelBackgrounds()
{
	return {MakeScrapTownBackground()};
}

bool WriteLevelBackgroundAsset(const LevelBackgroundAsset& asset, const std::string& appDir, std::string& error)
{
	const fs::path root(appDir);
	if (!WriteBytes((root / asset.path).string(), EncodeLevelBackground(asset.background)))
	{
		error = "cannot write " + asset.path;
		return false;
	}
	for (const auto& image : asset.images)
	{
		const std::vector<unsigned char> png = EncodePng(image.second);
		if (png.empty() || !WriteBytes((root / image.first).string(), png))
		{
			error = "cannot write " + image.first;
			return false;
		}
	}
	return true;
}

bool WriteLevelBackgrounds(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const LevelBackgroundAsset& asset : BundleLevelBackgrounds())
		if (!WriteLevelBackgroundAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
