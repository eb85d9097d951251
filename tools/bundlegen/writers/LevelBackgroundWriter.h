#pragma once

// Level background files: the layered scenery of a platform level in memory and the encoder that
// lays it out as the game reads it, with the screen-block index computed from the quads. The
// bundle's backgrounds and the tests' fixtures are both made with it.
//
// File layout as written: header, texture count, layer count; the texture names (length, then
// UTF-16 units); each layer's texture index, float count and quads (x, y, z = 0, u, v per
// vertex); the four bounds; then, unless the grid is left out, the layer values, the layer
// groups, the grid (columns, rows, origin, block size) and every layer's block lists
// (layer-major, block-minor). Quad positions are in world-pass units (y up); the grid is in
// level units (y down).

#include <optional>
#include <string>
#include <vector>

namespace bundle
{

//! One vertex of a background quad: position in world-pass units (x right, y up) and texture
//! coordinates.
struct BackgroundVertex
{
	float x = 0.0f;
	float y = 0.0f;
	float u = 0.0f;
	float v = 0.0f;
};

//! A quad's four vertices: top-left, top-right, bottom-right, bottom-left as seen on screen.
struct BackgroundQuad
{
	BackgroundVertex v[4];
};

struct BackgroundLayerDef
{
	int textureIndex = 0;
	std::vector<BackgroundQuad> quads;
	int value = 0;
	int group = 0;
	//! Per block (column + row x columns), the quad numbers listed for it.
	std::vector<std::vector<int>> blocks;
	//! When set, written as the float count instead of 20 per quad.
	std::optional<int> floatCountOverride;
};

struct LevelBackgroundDef
{
	int header = 1;
	//! Texture names as the game looks them up (paths below the application folder).
	std::vector<std::string> textures;
	std::vector<BackgroundLayerDef> layers;
	//! Left, (right), top, (bottom): the game scales the first and third by 16/7 into the level's
	//! left and top edges; the others are stored only.
	float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	//! False: the file ends after the bounds (no layer values, groups or grid).
	bool withGrid = true;
	int columns = 0;
	int rows = 0;
	float originX = 0.0f;
	float originY = 0.0f;
	float blockWidth = 0.0f;
	float blockHeight = 0.0f;
};

//! The level's scale of the left and top bounds.
constexpr float kBackgroundBoundsScale = 16.0f / 7.0f;

//! A quad over the level rectangle [left, right) x [top, bottom) (level units, y down) showing the
//! texture rectangle (u0, v0)-(u1, v1) upright.
BackgroundQuad LevelRectQuad(float left, float top, float right, float bottom, float u0, float v0, float u1,
	float v1);

//! Lays a grid of columns x rows blocks from (originX, originY) over the level and lists for every
//! block and layer the quads that a view of viewWidth x viewHeight level units can show while its
//! centre lies in the block (the block grown by half the view on each side).
void ComputeBlockLists(LevelBackgroundDef& def, float originX, float originY, float blockWidth, float blockHeight,
	int columns, int rows, float viewWidth, float viewHeight);

//! The whole file. Values are written as they are given, so tests can write broken files too.
std::vector<unsigned char> EncodeLevelBackground(const LevelBackgroundDef& def);

} // namespace bundle
