// The catalogue's easing curves, triangle hit test, e-mail check and trace.

#include <gtest/gtest.h>

#include "CatalogueHelpers.h"

#include <cmath>

using namespace igp;

TEST(CatalogueHelpers, EasingCurvesHoldTheirEnds)
{
	struct Case
	{
		float got, want;
	} cases[] = {
		{lineal(2, 1, 0, 10), 10},
		{lineal(-1, 1, 0, 10), 0},
		{lineal(0.5f, 1, 0, 10), 5},
		{parabolic(0.5f, 1, 0, 1), 0.75f},
		{parabolic(-3, 1, 0, 1), 0},
		{parabolic(1, 1, 0, 1), 1},
		{parabolic(5, 1, 2, 4), 4},
		{blendDif(600, 0), 100},
		{blendDif(-600, 0), -100},
		{blendDif(-30, 0), -10},
		{blendDif(NAN, 0), 100},
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(c.got, c.want);
}

TEST(CatalogueHelpers, PointOnAnEdgeIsInsideAndOneUnitOutIsNot)
{
	EXPECT_TRUE(pointInTriangle(50, 0, 0, 0, 100, 0, 0, 100));
	EXPECT_TRUE(pointInTriangle(10, 10, 0, 0, 100, 0, 0, 100));
	EXPECT_FALSE(pointInTriangle(51, 51, 0, 0, 100, 0, 0, 100));
	EXPECT_FALSE(pointInTriangle(-1, 50, 0, 0, 100, 0, 0, 100));
	EXPECT_FLOAT_EQ(Triangle_Area(0, 0, 4, 0, 0, 3), 6);
}

TEST(CatalogueHelpers, EmailAddresses)
{
	struct Case
	{
		const char* address;
		bool valid;
	} cases[] = {
		{"ann@example.org", true},
		{"ann@example", false},
		{"ann.@example.org", false},
		{".ann@example.org", true},
		{"\"ann lee\"@example.org", true},
		{"\"ann lee\".x@example.org", true},
		{"\"ann lee\"x@example.org", false},
		{"\"unclosed@example.org", false},
		{"ann lee@example.org", false},
		{"ann@exa mple.org", false},
		{"ann@example..org", false},
		{"ann@.example.org", false},
		{"ann@example.org.", true},
		{"@example.org", false},
		{"ann@", false},
		{"ann", false},
		{"an(n@example.org", false},
		{"a\"b@example.org", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(spc_email_isvalid(c.address), c.valid) << c.address;
	EXPECT_FALSE(spc_email_isvalid(nullptr));
}

TEST(CatalogueHelpers, TraceNamesItsCategoryAndSilencesTheQuietOnes)
{
	EXPECT_EQ(TraceLine(TraceRecords, "hello\n"), "[Debug 5]hello\n");
	EXPECT_EQ(TraceLine(TraceDownload, "x"), "[Debug 1]x");
	EXPECT_EQ(TraceLine(TraceActivation, "x"), "[Debug 9]x");
	EXPECT_EQ(TraceLine(TraceTexture, "x"), "");
	EXPECT_EQ(TraceLine(TraceLinkGrabber, "x"), "");
	EXPECT_EQ(TraceLine(TraceLoading, "x"), "");
}
