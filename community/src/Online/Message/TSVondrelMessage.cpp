/*
 * Builds the mailbox requests as '|'-separated texts and turns the replies into counts, a header
 * list and one message text. A send method adds its fields to Head(id) and passes the text to
 * SendByGet; once the reply has been parsed, OnUpdateSuccess stores its content by request number
 * and then reports to the observer. Received and sent headers share m_list, and both kinds of
 * message text share m_body, so a later reply replaces what an earlier one left. The getters read
 * that state by list index.
 */
#include "TSVondrelMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tslive
{

std::string TSVondrelConvertTime(const char* utc)
{
	std::tm t{};
	if (!utc || std::sscanf(utc, "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
					 &t.tm_sec) != 6)
		return {};
	// struct tm counts years from 1900 and months from 0, so "2012-3-4 ..." becomes 112 and 2.
	t.tm_year -= 1900;
	t.tm_mon -= 1;
	// timegm reads the fields as UTC, where mktime would take them as the device's own zone and
	// shift the result twice.
	const std::time_t when = timegm(&t);
	std::tm local{};
	if (when == static_cast<std::time_t>(-1) || !localtime_r(&when, &local))
		return {};
	// strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
	// so the empty string is returned instead.
	char out[128];
	return std::strftime(out, sizeof out, "%F %T", &local) ? std::string(out) : std::string();
}

std::string TSVondrelTypeList(int types, int limit)
{
	std::string out;
	// With types 37 (32 + 4 + 1) the result is "1,4,32"; with limit 16 the loop ends before 32 and
	// gives "1,4". No set bit within the limit gives an empty list.
	for (int bit = 1; bit <= limit; bit <<= 1)
	{
		if (types & bit)
			out += (out.empty() ? "" : ",") + std::to_string(bit);
	}
	return out;
}

void TSVondrelMessage::SendGetMessageCount(int types, int r)
{
	// -1 means no type filter: the t field is left out, and here r goes with it, so r has no
	// effect in that case.
	if (types == -1)
		SendByGet(Head(74) + "|");
	else
		SendByGet(Head(74) + Format("|t|%s|r|%d|", TSVondrelTypeList(types).c_str(), r));
}

void TSVondrelMessage::SendGetMessageHeader(int types, int r, int a, int c)
{
	if (types == -1)
		SendByGet(Head(75) + Format("|r|%d|a|%d|c|%d|", r, a, c));
	else
		SendByGet(Head(75) + Format("|t|%s|r|%d|a|%d|c|%d|", TSVondrelTypeList(types).c_str(), r, a, c));
}

void TSVondrelMessage::SendGetMySentMessageHeader(int types, int a, int c)
{
	// Sent messages are listed with limit 16, so type 32 is dropped from the mask.
	if (types == -1)
		SendByGet(Head(92) + Format("|a|%d|c|%d|", a, c));
	else
		SendByGet(Head(92) + Format("|t|%s|a|%d|c|%d|", TSVondrelTypeList(types, 16).c_str(), a, c));
}

void TSVondrelMessage::SendReadMessage(int id)
{
	// Remembered when the request is made, not when the reply comes, so getCurrentMsgPosition can
	// already find the row while the text is loading.
	m_currentId = id;
	SendByGet(Head(76) + Format("|m|%d|", id));
}

void TSVondrelMessage::SendReadMySentMessage(int id)
{
	m_currentId = id;
	SendByGet(Head(93) + Format("|m|%d|", id));
}

void TSVondrelMessage::SendDeleteMessage(int id)
{
	SendByGet(Head(78) + Format("|m|%d|", id));
}

void TSVondrelMessage::SendDeleteMySentMessage(int id)
{
	SendByGet(Head(94) + Format("|m|%d|", id));
}

void TSVondrelMessage::SendOnlineMessage(const char* receiver, int type, const char* l, const char* o, int length)
{
	// Type 1 cannot be sent from here. length serves as a check for an empty message and does not
	// go into the request.
	if (!receiver || !*receiver || !l || !o || length == 0 || type == 1 || !TSVondrelIsSafeValue(receiver) ||
		!TSVondrelIsSafeValue(l) || !TSVondrelIsSafeValue(o))
	{
		Refuse(77);
		return;
	}
	SendByGet(Head(77) + Format("|t|%d|l|%s|o|%s|n|%s|", type, l, o, receiver));
}

void TSVondrelMessage::clearMsgCount()
{
	// The rows of a two-dimensional array lie one after another, so one fill over 6 * 3 = 18
	// numbers covers them.
	std::fill(&m_counts[0][0], &m_counts[0][0] + kTypes * 3, 0);
}

void TSVondrelMessage::clearMessageList()
{
	m_list.clear();
}

int TSVondrelMessage::getMsgCount(int type, int k) const
{
	if (k < 0 || k > 2)
		return -1;
	for (int row = 0; row < kTypes; ++row)
	{
		// The type is a single bit: 8 is row 3, while a combined mask such as 3 matches no row and
		// gives -1.
		if (type == 1 << row)
			return m_counts[row][k];
	}
	return -1;
}

const TSVondrelMessage::Header* TSVondrelMessage::At(int i) const
{
	// The pointer leads into m_list and holds until the list is next cleared or refilled; the same
	// goes for the texts the getters return.
	return i >= 0 && i < getMsgListCount() ? &m_list[static_cast<std::size_t>(i)] : nullptr;
}

int TSVondrelMessage::getMsgID(int i) const
{
	return At(i) ? At(i)->id : -1;
}

const char* TSVondrelMessage::getMsgTitle(int i) const
{
	return At(i) ? At(i)->title.c_str() : nullptr;
}

void TSVondrelMessage::setMsgTitle(int i, const std::string& title)
{
	if (i >= 0 && i < getMsgListCount())
		m_list[static_cast<std::size_t>(i)].title = title;
}

const char* TSVondrelMessage::getMsgSender(int i) const
{
	return At(i) ? At(i)->sender.c_str() : nullptr;
}

int TSVondrelMessage::getMsgReadState(int i) const
{
	// An index outside the list reads as 0, which is also the value of a header whose read flag is
	// not set.
	return At(i) ? At(i)->read : 0;
}

int TSVondrelMessage::getMsgType(int i) const
{
	return At(i) ? At(i)->type : -1;
}

std::string TSVondrelMessage::getMsgCreatedTime(int i) const
{
	return At(i) ? TSVondrelConvertTime(At(i)->created.c_str()) : std::string();
}

int TSVondrelMessage::getCurrentMsgPosition() const
{
	// Searches for the id last asked for by either read method; -1 when the present list does not
	// hold it.
	for (int i = 0; i < getMsgListCount(); ++i)
	{
		if (m_list[static_cast<std::size_t>(i)].id == m_currentId)
			return i;
	}
	return -1;
}

void TSVondrelMessage::OnUpdateSuccess(int id)
{
	// RestFields is const and leaves the parse position where it was, so RestOfReply below still
	// returns the whole rest.
	const std::vector<std::string> f = RestFields();
	if (id == 74 || id == 91)
	{
		// Cleared first, so rows the reply does not bring count as 0.
		clearMsgCount();
		for (int row = 0; row < kTypes && row < static_cast<int>(f.size()); ++row)
		{
			// The row follows from the field's place in the reply; its piece 0 is skipped.
			// "1^3^5^8" as the first field gives row 0 the numbers 3, 5 and 8. Padding to four
			// pieces keeps a short record within bounds, its absent numbers reading as 0.
			std::vector<std::string> s = TSVondrelSplit(Cut(f[static_cast<std::size_t>(row)], 31), '^');
			s.resize(std::max<std::size_t>(s.size(), 4));
			for (int k = 0; k < 3; ++k)
				m_counts[row][k] = std::atoi(Cut(s[static_cast<std::size_t>(k) + 1], 7).c_str());
		}
	}
	else if (id == 75 || id == 92)
	{
		m_list.clear();
		const bool sent = id == 92;
		// The list holds the records that are there, never more than announced.
		const std::size_t announced = f.size() > 1 ? static_cast<std::size_t>(std::max(0, std::atoi(f[1].c_str()))) : 0;
		// The announced number was raised to at least 0 before the cast, as a negative one would
		// turn into a huge size_t and lift the limit.
		const std::size_t limit = std::min<std::size_t>(announced, kMaxMessages);
		// Field 1 is the announced number and the records begin at field 3. With 2 announced and
		// five present, two are kept.
		for (std::size_t i = 3; i < f.size() && m_list.size() < limit; ++i)
		{
			std::vector<std::string> s = TSVondrelSplit(Cut(f[i], 255), '^');
			s.resize(std::max<std::size_t>(s.size(), 7));
			Header h;
			h.id = std::atoi(s[0].c_str());
			if (sent)
			{
				// A sent record carries no type and orders its pieces differently: id, title,
				// text, sender, created, read. A received one is id, type, title, sender, text,
				// created, read.
				h.type = 0;
				h.title = Cut(s[1], 127);
				h.text = Cut(s[2], 127);
				h.sender = Cut(s[3], 127);
				h.created = Cut(s[4], 127);
				h.read = std::atoi(s[5].c_str()) != 0;
			}
			else
			{
				h.type = std::atoi(s[1].c_str());
				h.title = Cut(s[2], 255);
				h.sender = Cut(s[3], 127);
				h.text = Cut(s[4], 127);
				h.created = Cut(s[5], 127);
				h.read = std::atoi(s[6].c_str()) != 0;
			}
			m_list.push_back(std::move(h));
		}
	}
	else if (id == 76 || id == 93)
		m_body = RestOfReply();
	// Reported last, so the observer's callback already finds the new state. Numbers without a
	// branch above, such as 78, are just reported.
	ReportSuccess(id);
}

} // namespace tslive
