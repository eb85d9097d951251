// The catalogue's easing curves, triangle hit test, e-mail check, trace and text.

#include <gtest/gtest.h>

#include "CatalogueHelpers.h"
#include "CatalogueText.h"

#include <algorithm>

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

// Text for the views: UTF-8 decoding that never reads past the string, and lines rasterised
// with the Japanese face standing in for glyphs the Latin one lacks.
TEST(CatalogueText, Utf8DecodingReplacesWhatIsMalformed)
{
	struct Case
	{
		std::string text;
		std::vector<uint32_t> code;
	};
	const Case cases[] = {
		{"Ab", {'A', 'b'}},
		{"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
		{"\xE3\x82\xB2", {0x30B2}},
		{"\xF0\x9F\x8E\xAE", {0x1F3AE}},
		{"\xE3\x82", {0xFFFD}},           // cut short at the end: one part of a character
		{"\xC0\xAF", {0xFFFD, 0xFFFD}},   // overlong
		{"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
		{"\xFFx", {0xFFFD, 'x'}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(igp::DecodeUtf8(c.text), c.code) << c.text;
}

TEST(CatalogueText, LinesRenderAndShrinkToFit)
{
	igp::TextRenderer& text = igp::TextRenderer::Get();
	ASSERT_TRUE(text.Ready()) << "the system's fonts are installed with the build's dependencies";
	igp::TextBitmap latin, japanese;
	ASSERT_TRUE(text.Render("Buy now", 15, true, latin));
	EXPECT_EQ(latin.coverage.size(), static_cast<std::size_t>(latin.width) * latin.height);
	EXPECT_GT(*std::max_element(latin.coverage.begin(), latin.coverage.end()), 128);
	ASSERT_TRUE(text.Render("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", 15, false, japanese));
	EXPECT_GT(*std::max_element(japanese.coverage.begin(), japanese.coverage.end()), 128);
	EXPECT_FALSE(text.Render("", 15, false, latin));

	int wide = text.Measure("Lantern Reef", 22, true);
	EXPECT_GT(wide, 60);
	int fitted = text.FitSize("Lantern Reef", 22, 6, wide / 2, true);
	EXPECT_LT(fitted, 22);
	EXPECT_LE(text.Measure("Lantern Reef", fitted, true), wide / 2);
	EXPECT_EQ(text.FitSize("Lantern Reef", 22, 6, wide, true), 22);
}

// An italic line leans to the right: a bar's bottom row stays, every row above it moves right
// by the slope for each row up, a fraction of a column shared between two columns.
TEST(CatalogueText, ItalicLinesLeanRight)
{
	igp::TextBitmap bar;
	bar.width = 3;
	bar.height = 11;
	bar.coverage.assign(33, 0);
	for (int y = 0; y < 11; ++y)
		bar.coverage[static_cast<std::size_t>(y) * 3] = 200;
	const igp::TextBitmap leant = igp::Slanted(bar, 0.2f);
	ASSERT_EQ(leant.height, 11);
	ASSERT_EQ(leant.width, 5) << "room for the top row's two columns";
	auto at = [&leant](int x, int y) { return static_cast<int>(leant.coverage[static_cast<std::size_t>(y) * leant.width + x]); };
	const struct
	{
		int x, y, coverage;
	} points[] = {{0, 10, 200}, {1, 10, 0}, {1, 5, 200}, {0, 5, 0}, {2, 0, 200}, {0, 0, 0}, {0, 7, 80}, {1, 7, 120}};
	for (const auto& p : points)
		EXPECT_EQ(at(p.x, p.y), p.coverage) << p.x << ", " << p.y;
}

// Without the Latin fonts the Japanese face draws everything, regular and bold; the renderer
// then holds one face in three roles and must free it once (the sanitizers catch a second free
// when the renderer goes). Without any font nothing is drawn and nothing is freed.
TEST(CatalogueText, TheJapaneseFaceStandsInForMissingLatinFaces)
{
	const std::string missing = "/nonexistent/fonts/DejaVuSans.ttf";
	const igp::TextRenderer::FontFiles system = igp::TextRenderer::DefaultFontFiles();
	{
		igp::TextRenderer text({{missing}, {missing}, system.fallback});
		ASSERT_TRUE(text.Ready()) << "IPA Gothic is installed with the build's dependencies";
		igp::TextBitmap regular, bold, japanese;
		ASSERT_TRUE(text.Render("Buy now", 15, false, regular));
		ASSERT_TRUE(text.Render("Buy now", 15, true, bold));
		EXPECT_EQ(regular.coverage, bold.coverage) << "one face draws both";
		EXPECT_GT(*std::max_element(regular.coverage.begin(), regular.coverage.end()), 128);
		ASSERT_TRUE(text.Render("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", 15, true, japanese));
		EXPECT_GT(text.LineHeight(15, true), 0);
	}
	{
		// Only the bold face: it stands in for the regular one.
		igp::TextRenderer text({{missing}, system.bold, {missing}});
		ASSERT_TRUE(text.Ready());
		EXPECT_EQ(text.Measure("Buy now", 15, false), text.Measure("Buy now", 15, true));
	}
	igp::TextRenderer none({{missing}, {missing}, {missing}});
	EXPECT_FALSE(none.Ready());
	igp::TextBitmap out;
	EXPECT_FALSE(none.Render("Buy now", 15, false, out));
	EXPECT_EQ(none.Measure("Buy now", 15, false), 0);
}
