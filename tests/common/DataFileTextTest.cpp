// Whole numbers in the data files' text: written in full or refused.

#include <gtest/gtest.h>

#include "DataFileText.h"

#include <climits>

TEST(WholeNumber, OnlyAWholeNumberWrittenInFullWithinItsBoundsIsRead)
{
	const struct
	{
		const wchar_t* text;
		// Both bounds are inclusive: INT_MAX and INT_MIN are read when they are the bounds
		// themselves, and one more than INT_MAX is refused.
		long long low, high;
		bool read;
		long long value;
	} cases[] = {
		{L"750", INT_MIN, INT_MAX, true, 750},
		{L" -42\t", INT_MIN, INT_MAX, true, -42},
		{L"+7", INT_MIN, INT_MAX, true, 7},
		{L"-0", 0, 10, true, 0},
		{L"2147483647", INT_MIN, INT_MAX, true, INT_MAX},
		{L"-2147483648", INT_MIN, INT_MAX, true, INT_MIN},
		{L"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN},
		{L"750abc", INT_MIN, INT_MAX, false, 0},
		{L"1e39", INT_MIN, INT_MAX, false, 0},
		{L"12.5", INT_MIN, INT_MAX, false, 0},
		{L"0x10", INT_MIN, INT_MAX, false, 0},
		{L"1 2", INT_MIN, INT_MAX, false, 0},
		{L"", INT_MIN, INT_MAX, false, 0},
		{L"  ", INT_MIN, INT_MAX, false, 0},
		{L"-", INT_MIN, INT_MAX, false, 0},
		{L"+-1", INT_MIN, INT_MAX, false, 0},
		{L"2147483648", INT_MIN, INT_MAX, false, 0},
		{L"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0},
		{L"99999999999999999999999", LLONG_MIN, LLONG_MAX, false, 0},
		{L"-1", 0, 10, false, 0},
	};
	for (const auto& c : cases)
	{
		// Starts at 0 for each case, and refused cases expect 0, so a refusal must not leave a
		// partial number behind, such as the 750 of "750abc".
		long long value = 0;
		EXPECT_EQ(ParseWholeNumber(c.text, c.low, c.high, value), c.read) << NumberTextForReport(c.text);
		EXPECT_EQ(value, c.value) << NumberTextForReport(c.text);
	}
	long long value = 5;
	// The cast picks the narrow text form, since a bare nullptr would not say which character type
	// is meant. Null is refused like any text without a number.
	EXPECT_FALSE(ParseWholeNumber(static_cast<const char*>(nullptr), 0, 1, value));
	EXPECT_TRUE(ParseWholeNumber("  31 ", 0, 100, value));
	EXPECT_EQ(value, 31);
}
