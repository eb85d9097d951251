/*
 * Keeps incoming packs in arrival order and finds them by sender tag and kind bits. Floats travel
 * bit for bit inside the integer parameter words, so the reader must know which form a message
 * uses.
 */
#include "CMessagePool.h"

#include <cstring>

float MZ_MESSAGE_PACK::GetParam1Float() const
{
	float f;
	std::memcpy(&f, &m_param1, sizeof f);
	return f;
}

float MZ_MESSAGE_PACK::GetParam2Float() const
{
	float f;
	std::memcpy(&f, &m_param2, sizeof f);
	return f;
}

irr::s32 MZ_MESSAGE_PACK::FloatWord(float value)
{
	irr::s32 word;
	std::memcpy(&word, &value, sizeof word);
	return word;
}

void CMessagePool::ReceiveMsg(const MZ_MESSAGE_PACK& pack)
{
	m_packs.push_back(pack);
}

MZ_MESSAGE_PACK* CMessagePool::GetMsg(int n, MZ_MESSAGE_TAG tag, int kindMask)
{
	if (n < 0)
		return nullptr;
	for (MZ_MESSAGE_PACK& pack : m_packs)
	{
		if (!MatchMessageTag(tag, pack.m_tag) || (pack.m_kind & kindMask) == 0)
			continue;
		// Only matching packs count down n: n = 1 passes over the first match and returns the
		// second.
		if (n-- == 0)
			return &pack;
	}
	return nullptr;
}

int CMessagePool::GetMsgCount(MZ_MESSAGE_TAG tag) const
{
	int count = 0;
	for (const MZ_MESSAGE_PACK& pack : m_packs)
		if (MatchMessageTag(tag, pack.m_tag))
			++count;
	return count;
}
