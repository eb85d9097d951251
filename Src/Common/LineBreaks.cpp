#include "LineBreaks.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace
{

enum class Kind
{
	Other,    // Latin letters, digits, anything not Japanese
	Hiragana,
	Katakana,
	Kanji,
	Opening,  // never ends a line
	Closing,  // never starts one; a line may break after it
	Trailing, // never starts a line: small kana, long-vowel and repeat marks
	Space,    // the ideographic space
};

bool In(char32_t c, const char32_t* list, std::size_t count)
{
	return std::find(list, list + count, c) != list + count;
}

Kind KindOf(char32_t c)
{
	static const char32_t opening[] = {U'(', U'[', U'{', U'\u3008', U'\u300A', U'\u300C', U'\u300E', U'\u3010',
		U'\u3014', U'\u3016', U'\u3018', U'\uFF08', U'\uFF3B', U'\uFF5B'};
	static const char32_t closing[] = {U')', U']', U'}', U'.', U',', U':', U';', U'!', U'?', U'\u3001', U'\u3002',
		U'\u3009', U'\u300B', U'\u300D', U'\u300F', U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\uFF01', U'\uFF09',
		U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D', U'\u30FB'};
	static const char32_t trailing[] = {U'\u3041', U'\u3043', U'\u3045', U'\u3047', U'\u3049', U'\u3063', U'\u3083',
		U'\u3085', U'\u3087', U'\u308E', U'\u3095', U'\u3096', U'\u30A1', U'\u30A3', U'\u30A5', U'\u30A7', U'\u30A9',
		U'\u30C3', U'\u30E3', U'\u30E5', U'\u30E7', U'\u30EE', U'\u30F5', U'\u30F6', U'\u30FC', U'\u3005', U'\u309B',
		U'\u309C', U'\u309D', U'\u309E', U'\u30FD', U'\u30FE'};
	if (In(c, opening, std::size(opening)))
		return Kind::Opening;
	if (In(c, closing, std::size(closing)))
		return Kind::Closing;
	if (In(c, trailing, std::size(trailing)))
		return Kind::Trailing;
	if (c == U'\u3000')
		return Kind::Space;
	if (c >= 0x3041 && c <= 0x309F)
		return Kind::Hiragana;
	if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
		return Kind::Katakana;
	if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
		c == 0x3006 || c == 0x3007)
		return Kind::Kanji;
	return Kind::Other;
}

bool Japanese(char32_t c)
{
	return c >= 0x3000 && KindOf(c) != Kind::Other;
}

bool Stop(char32_t c)
{
	static const char32_t stops[] = {U'\u3001', U'\u3002', U'\uFF01', U'\uFF0C', U'\uFF0E', U'\uFF1F'};
	return In(c, stops, std::size(stops));
}

bool Honorific(char32_t c)
{
	return c == U'\u304A' || c == U'\u3054'; // お, ご
}

} // namespace

bool MayBreakBefore(char32_t twoBefore, char32_t before, char32_t at, char32_t after)
{
	if (!before || !at)
		return false;
	const Kind b = KindOf(before), a = KindOf(at);
	if (a == Kind::Closing || a == Kind::Trailing || b == Kind::Opening)
		return false;
	if (!Japanese(before) && !Japanese(at))
		return false; // Latin text breaks at its spaces
	// After a full stop or comma a new phrase starts; after a closing bracket too, unless a
	// particle follows it.
	if (Stop(before) || b == Kind::Space || a == Kind::Opening || (b == Kind::Closing && a != Kind::Hiragana))
		return true;
	// An honorific お or ご starts the word it stands before (お知らせ, ご確認).
	if (Honorific(at) && KindOf(after) == Kind::Kanji)
		return true;
	if (a == Kind::Hiragana)
		return false; // particles and endings keep to the word before them
	if (b != Kind::Hiragana || Honorific(before))
		return false; // inside a word of kanji and katakana, or after its honorific
	// One kana between two kanji belongs to a compound (受け取る, 申し込み).
	return !(a == Kind::Kanji && KindOf(twoBefore) == Kind::Kanji);
}
