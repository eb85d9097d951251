#pragma once

// The client's string tables, one per client language: "<name>.off" (a 16-bit count N and N
// 16-bit offsets into the ".bin" file; string k + 1 starts at offset k, string 0 at 0) and
// "<name>.bin" (zero-terminated strings, '|' for a line break), read through memory streams.

#include <memory>

namespace tslive
{

class StringManager
{
public:
	static constexpr int kLanguages = 6;
	//! String ids run from 0 to this.
	static constexpr int kLastId = 241;

	StringManager() = default;
	virtual ~StringManager() = default;

	//! Loads the six languages; returns 0.
	int load();
	//! Loads one language (0 to 5): 0, or -1 for another index. A missing or short table loads
	//! as far as it goes; texts it lacks read as "?".
	int load(int lang);
	//! The text of id in lang (-1: the client's current language). Ids outside 0 to 241, ids the
	//! table does not hold and languages not loaded give "?".
	const char* getString(int id, int lang = -1) const;
	//! The number of strings the language's table holds.
	int getCount(int lang) const;
	//! The resource name of a language ("EN", "JA", "DE", "FR", "IT", "SP").
	static const char* GetLanguageName(int lang);

private:
	struct Table
	{
		int count = 0;                         // strings held
		std::unique_ptr<unsigned[]> offsets;   // start of each string, count entries
		std::unique_ptr<char[]> text;          // the ".bin" bytes plus a final zero
		int textLength = 0;
	};
	Table m_tables[kLanguages];
};

//! getString of the running client's string tables ("?" without a client).
const char* GetString(int id, int lang = -1);

//! The word of a count, singular or plural, as the language (-1: the client's current one) takes
//! it: one takes the singular everywhere, and none the singular in French only ("0 vote", but
//! "0 votes", "0 voti", "0 Stimmen", "0 votos").
const char* GetCountWord(int count, int singularId, int pluralId, int lang = -1);

} // namespace tslive
