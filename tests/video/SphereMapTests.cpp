// Sphere-map texture coordinates computed on the processor, in both mappings and for every
// screen orientation.

#include "SphereMapTexCoords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
// One vertex in an interleaved record, so the strides are exercised.
struct SVertex
{
	core::vector3df Pos;
	core::vector3df Normal;
	core::vector2df TCoords;
};

const u32 Stride = sizeof(SVertex);

core::vector2df simpleMap(const core::vector3df& normal, E_ORTHO_ORIENTATION o, bool normalize = false,
	const core::matrix4& m = core::matrix4())
{
	SVertex v{{0, 0, 0}, normal, {-7.0f, -7.0f}};
	computeSimpleSphereMapTexCoords(m, 0, 1, &v.Normal, Stride, &v.TCoords, Stride, normalize, o);
	return v.TCoords;
}

core::vector2df fullMap(const core::vector3df& pos, const core::vector3df& normal, const core::matrix4& modelView,
	const core::matrix4* normalMatrix = 0)
{
	SVertex v{pos, normal, {-7.0f, -7.0f}};
	computeSphereMapTexCoords(modelView, normalMatrix, 0, 1, &v.Pos, Stride, &v.Normal, Stride, &v.TCoords, Stride, EOO_NONE);
	return v.TCoords;
}
} // namespace

TEST(SphereMap, SimpleMappingTurnsWithTheOrientation)
{
	const struct
	{
		core::vector3df normal;
		E_ORTHO_ORIENTATION o;
		f32 u, v;
	} cases[] = {
		{{0, 0, 1}, EOO_NONE, 0.5f, 0.5f},
		{{0, 0, 1}, EOO_ROT90, 0.5f, 0.5f},
		{{0, 0, 1}, EOO_ROT180, 0.5f, 0.5f},
		{{0, 0, 1}, EOO_ROT270, 0.5f, 0.5f},
		{{1, 0, 0}, EOO_NONE, 1.0f, 0.5f},
		{{1, 0, 0}, EOO_ROT90, 0.5f, 0.0f},
		{{1, 0, 0}, EOO_ROT180, 1.0f, 0.5f},
		{{1, 0, 0}, EOO_ROT270, 0.5f, 1.0f},
		{{0, 1, 0}, EOO_ROT180, 0.5f, 0.0f},
	};
	for (const auto& c : cases)
	{
		const core::vector2df t = simpleMap(c.normal, c.o);
		EXPECT_FLOAT_EQ(t.X, c.u) << c.o;
		EXPECT_FLOAT_EQ(t.Y, c.v) << c.o;
	}

	// An unknown orientation writes nothing.
	EXPECT_FLOAT_EQ(simpleMap({1, 0, 0}, static_cast<E_ORTHO_ORIENTATION>(4)).X, -7.0f);
}

TEST(SphereMap, SimpleMappingNormalisesOnlyWhenAskedAndNeverAZeroNormal)
{
	EXPECT_FLOAT_EQ(simpleMap({4, 0, 0}, EOO_NONE, true).X, 1.0f);
	EXPECT_FLOAT_EQ(simpleMap({4, 0, 0}, EOO_NONE, false).X, 2.5f);
	const core::vector2df zero = simpleMap({0, 0, 0}, EOO_NONE, true);
	EXPECT_FLOAT_EQ(zero.X, 0.5f);
	EXPECT_FLOAT_EQ(zero.Y, 0.5f);

	// The matrix rotates the normal; its translation does not move it.
	core::matrix4 m;
	m.setRotationDegrees(core::vector3df(0, 0, 90));
	m.setTranslation(core::vector3df(5, 5, 5));
	const core::vector2df turned = simpleMap({1, 0, 0}, EOO_NONE, false, m);
	EXPECT_NEAR(turned.X, 0.5f, 1e-6f);
	EXPECT_NEAR(turned.Y, 1.0f, 1e-6f);
}

TEST(SphereMap, FullMappingReflectsTheEyeVector)
{
	const core::matrix4 identity;
	// Looking down -z at a surface that faces the eye reflects straight back: the map's centre.
	core::vector2df t = fullMap({0, 0, -1}, {0, 0, 1}, identity);
	EXPECT_NEAR(t.X, 0.5f, 1e-6f);
	EXPECT_NEAR(t.Y, 0.5f, 1e-6f);

	// e = (1, 0, 0) on a normal (0, 0, 1): r = e, m = 2 sqrt(2), s = 0.5 + 1 / (2 sqrt 2).
	t = fullMap({3, 0, 0}, {0, 0, 1}, identity);
	EXPECT_NEAR(t.X, 0.5f + 1.0f / (2.0f * std::sqrt(2.0f)), 1e-6f);
	EXPECT_NEAR(t.Y, 0.5f, 1e-6f);

	// A vertex at the eye (e of length 0) is used as it is: r = 0, m = 2.
	t = fullMap({0, 0, 0}, {0, 0, 1}, identity);
	EXPECT_NEAR(t.X, 0.5f, 1e-6f);
	EXPECT_NEAR(t.Y, 0.5f, 1e-6f);

	// Without a normal matrix the normal is rotated by the model-view matrix and not normalised;
	// with one it is normalised: n = (0, 0, 2) against n = (0, 0, 1).
	core::matrix4 scale;
	scale.setScale(core::vector3df(2, 2, 2));
	const core::vector2df raw = fullMap({1, 0, 0}, {0, 0, 1}, scale);
	const core::vector2df normalised = fullMap({1, 0, 0}, {0, 0, 1}, scale, &scale);
	EXPECT_NEAR(normalised.X, 0.5f + 1.0f / (2.0f * std::sqrt(2.0f)), 1e-6f);
	EXPECT_NEAR(raw.X, normalised.X, 1e-6f) << "e is perpendicular to n, so its length does not matter here";
	const core::vector2df tilted = fullMap({1, 0, 1}, {0, 0, 1}, scale);
	const core::vector2df tiltedNormalised = fullMap({1, 0, 1}, {0, 0, 1}, scale, &scale);
	EXPECT_GT(std::fabs(tilted.X - tiltedNormalised.X), 1e-3f);
}

TEST(SphereMap, WritesExactlyTheRequestedVertices)
{
	std::vector<SVertex> v(10);
	for (auto& x : v)
	{
		x.Normal.set(1, 0, 0);
		x.TCoords.set(-7.0f, -7.0f);
	}
	computeSimpleSphereMapTexCoords(core::matrix4(), 4, 8, &v[0].Normal, Stride, &v[0].TCoords, Stride, false, EOO_NONE);
	for (u32 i = 0; i < v.size(); ++i)
		EXPECT_FLOAT_EQ(v[i].TCoords.X, i >= 4 && i < 8 ? 1.0f : -7.0f) << i;

	computeSphereMapTexCoords(core::matrix4(), 0, 8, 4, &v[0].Pos, Stride, &v[0].Normal, Stride, &v[0].TCoords,
		Stride, EOO_NONE);
	EXPECT_FLOAT_EQ(v[0].TCoords.X, -7.0f) << "an end below the first vertex writes nothing";
}
