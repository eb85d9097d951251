#include "SpaceRaceAssets.h"

#include "ActorSpriteBuilder.h"
#include "EffectAssets.h"
#include "FireCatAssets.h"
#include "HeroAssets.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

// The hero on his rocket, seen from behind as they race into the tunnel: the rocket's tail with
// its fins at the bottom, the worm sitting on it. `lean` tilts both (radians), `spin` turns them
// further every frame (the tumble), `wave` rocks the worm (cheering), `grey` greys the rocket and
// the worm (a lost race).
struct Rocket
{
	double lean = 0.0, spin = 0.0, wave = 0.0;
	bool grey = false;
};

FigureDraw RocketRider(Rocket r)
{
	return [r](Canvas& c, double x, double y, int frame) {
		const double a = r.lean + r.spin * frame;
		const double cs = std::cos(a), sn = std::sin(a);
		// Points turn about the rocket's middle, 18 units above the origin.
		auto at = [&](double lx, double ly, double& px, double& py) {
			px = x + lx * cs - (ly + 18) * sn;
			py = y - 18 + lx * sn + (ly + 18) * cs;
		};
		const Argb hull = r.grey ? 0xFF808890 : 0xFFD8DCE4, fin = r.grey ? 0xFF606068 : 0xFFD04030;
		double px, py, qx, qy, ux, uy;
		for (int side = -1; side <= 1; side += 2)
		{
			at(side * 14, -10, px, py);
			at(side * 30, 2, qx, qy);
			at(side * 10, 0, ux, uy);
			c.FillTriangle(px, py, qx, qy, ux, uy, fin);
		}
		at(0, -18, px, py);
		c.FillDisc(px, py, 19, Mix(hull, 0xFF000000, 0.3));
		c.FillDisc(px, py, 16, hull);
		c.FillDisc(px, py, 8, 0xFF303038);
		WormFigure w;
		w.scale = 0.46;
		w.angle = a + r.wave * (frame % 2 ? 1.0 : -1.0);
		if (r.grey)
		{
			w.suit = 0xFF7A8090;
			w.suitEdge = 0xFF4A5060;
		}
		at(0, -34, px, py);
		DrawWormFigure(c, px, py, w);
	};
}

} // namespace

SpriteAsset MakeFlyWormSprite()
{
	// 1, 3 ... 13: the tilt steps (13 upright); 7 also dying; 14 the victory fly-off, 15 the
	// defeat fly-off, 16 the defeat; 17 and 18 the tumble (about a second and a half).
	const SpriteBox body{-36, -60, 36, 0}, art{-40, -74, 40, 4};
	auto rider = [art](int frames, int ticks, SpriteBox box, Rocket r) {
		return AnimSpec{frames, ticks, 0xff60c060u, box, false, 0, RocketRider(r), art};
	};
	std::vector<AnimSpec> anims(19, rider(1, 2, body, Rocket()));
	for (int k = 0; k < 7; ++k)
	{
		Rocket tilted;
		tilted.lean = -0.13 * (6 - k);
		anims[2 * k + 1] = rider(2, 2, {-36 + (6 - k) * 3, -60, 36 - (6 - k) * 3, 0}, tilted);
	}
	Rocket cheering;
	cheering.wave = 0.25;
	anims[14] = rider(2, 3, body, cheering);
	Rocket beaten;
	beaten.grey = true;
	beaten.lean = 0.3;
	anims[15] = rider(2, 3, body, beaten);
	beaten.lean = 0.0;
	beaten.spin = 0.1;
	anims[16] = rider(4, 4, body, beaten);
	Rocket tumbling;
	tumbling.spin = 2.0 * 3.14159265358979 / 6.0;
	anims[17] = anims[18] = rider(6, 5, body, tumbling);
	SpriteAsset asset = MakeShapesSprite("data/2d/lv02/zov_rocket.bsprite", anims);
	// The body is also what bumps into the raven (rectangle 1).
	for (SpriteFrameDef& frame : asset.sprite.frames)
		if (frame.rects.size() == 1)
			frame.rects.push_back(frame.rects[0]);
	return asset;
}

SpriteAsset MakeSpaceSprite()
{
	// Frames come one per animation step in animation order: 0 the HUD's ruler, 1 the raven's
	// marker, 2 and 4 the heroes' markers, 3 the bubble icon's size; 5 and 6 the rings (race and
	// final stretch); 10 rock (and debris), 11 bubble, 12 shield, 13 speed ball, 14 its overlay;
	// 15 to 17 the clouds; 25 the bubble icon; frame 108 the shield icon's size.
	std::vector<AnimSpec> anims(26, AnimSpec{1, 2, 0xff8080ffu, {-16, -16, 16, 16}, true, 0});
	anims[0] = {1, 1, 0xffc0c0d0u, {0, 0, 12, 300}, false, 0};
	anims[1] = {1, 1, 0xff302850u, {0, 0, 24, 24}, true, 0};
	anims[2] = {1, 1, 0xff60c060u, {0, 0, 24, 24}, true, 0};
	anims[3] = {1, 1, 0xff60c0ffu, {0, 0, 48, 48}, true, 0};
	anims[4] = {1, 1, 0xffc0c060u, {0, 0, 24, 24}, true, 0};
	anims[5] = {1, 2, 0xff4060a0u, {-160, -160, 160, 160}, true, 0};
	anims[6] = {1, 2, 0xffa0a040u, {-160, -160, 160, 160}, true, 0};
	anims[10] = {2, 3, 0xff806040u, {-40, -40, 40, 40}, true, 0};
	anims[11] = {2, 3, 0xff60c0ffu, {-24, -24, 24, 24}, true, 0};
	anims[12] = {2, 3, 0xff40ff80u, {-28, -28, 28, 28}, true, 0};
	anims[13] = {2, 3, 0xffff8020u, {-28, -28, 28, 28}, true, 0};
	anims[14] = {3, 2, 0xffffd040u, {-40, -40, 40, 40}, true, 0};
	anims[15] = {1, 1, 0xff301848u, {-300, -200, 300, 200}, true, 0};
	anims[16] = {1, 1, 0xff183048u, {-260, -180, 260, 180}, true, 0};
	anims[17] = {1, 1, 0xff402030u, {-240, -240, 240, 240}, true, 0};
	anims[4 + 21] = {1, 2, 0xff60c0ffu, {0, 0, 48, 48}, true, 0};
	// Pad to frame 108, the shield icon's size.
	int frames = 0;
	for (const AnimSpec& a : anims)
		frames += a.frames;
	anims.push_back({109 - frames, 1, 0xff40ff80u, {0, 0, 56, 56}, true, 0});
	return MakeShapesSprite("data/2d/lv02/space.bsprite", anims);
}

std::vector<SpriteAsset> SpaceRaceSprites()
{
	std::vector<AnimSpec> raven(3, AnimSpec{2, 3, 0xff302850u, {-48, -40, 48, 30}, false, 0});
	raven[1].colour = 0xff6040a0u;
	raven[2] = {6, 2, 0xffa04040u, {-48, -40, 48, 30}, false, 0};
	std::vector<AnimSpec> stars(27, AnimSpec{2, 4, 0xffffffe0u, {-6, -6, 6, 6}, true, 0});
	return {MakeFlyWormSprite(), MakeSpaceSprite(), MakeShapesSprite("data/2d/lv02/zaz_uded.bsprite", raven),
		MakeEffectSprite("data/2d/lv02/effect_rocket.bsprite", 4, 2, 40, 0xFFFFA030),
		MakeShapesSprite("data/2d/lv_common/star.bsprite", stars)};
}

std::vector<std::vector<int16_t>> SpaceLevelActors(const PlayableLevelLayout& l, int slots)
{
	if (l.levelType != 2)
		return {};
	using namespace spacerace;
	auto actor = [slots](int classId, int id, int x, int y, int extra = 0) {
		return ActorValues(slots, {{0, classId}, {1, id}, {2, x}, {3, y}, {4, 0}, {5, 0}, {6, 0}, {8, extra}});
	};
	// The manager first (its x is the tunnel's bottom), the raven, the backdrops, then the rows of
	// the tunnel: a rock at the bottom every row, a bubble on the right every other row, a
	// shield and a speed ball on the right early on; then forty rings.
	std::vector<std::vector<int16_t>> actors = {actor(34, 300, kManagerX, 0), actor(22, 301, 0, 0),
		actor(31, 302, 0, 0), actor(41, 303, 0, 0), actor(134, 304, 0, 0)};
	for (int i = 0; i < 12; ++i)
		actors.push_back(actor(123, 310 + i, -600 + (i * 389) % 1200, -340 + (i * 211) % 680, i % 4));
	int id = 330;
	for (int row = 0; row < kRows; ++row)
	{
		const int y = kFirstRow - row * kRowStep;
		actors.push_back(actor(16, id++, kManagerX, y));
		if (row % 2 == 1)
			actors.push_back(actor(17, id++, kManagerX + 400, y - 10));
	}
	actors.push_back(actor(19, id++, kManagerX + 420, kFirstRow - 3 * kRowStep - 12));
	actors.push_back(actor(18, id++, kManagerX + 420, kFirstRow - 6 * kRowStep - 12));
	for (int i = 0; i < 40; ++i)
		actors.push_back(actor(23, id++, 0, 0));
	return actors;
}

bool WriteSpaceRaceAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : SpaceRaceSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
